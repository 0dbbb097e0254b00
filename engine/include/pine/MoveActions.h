#pragma once
// Straight-line moves of a node's position, in its parent's space.

#include "pine/Geometry.h"
#include "pine/IntervalAction.h"

namespace pine {

// Moves to a position; ends exactly on it.
class MoveTo : public IntervalAction {
  public:
    MoveTo(double duration, Vec2 target) : IntervalAction(duration), end_(target) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

  private:
    Vec2 start_;
    Vec2 end_;
};

// Moves by an offset from where the node is when the action starts.
class MoveBy : public IntervalAction {
  public:
    MoveBy(double duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

  private:
    Vec2 start_;
    Vec2 delta_;
};

}  // namespace pine
