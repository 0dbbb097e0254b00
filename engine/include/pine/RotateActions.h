#pragma once
// Turns of a node, in degrees clockwise.

#include "pine/IntervalAction.h"

namespace pine {

// Turns to an angle the shortest way round (at most 180 degrees; exactly 180 turns clockwise)
// and ends with the rotation set to exactly that angle, as given.
class RotateTo : public IntervalAction {
  public:
    RotateTo(double duration, float degrees) : IntervalAction(duration), end_(degrees) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

  private:
    double start_ = 0.0;
    double turn_ = 0.0;
    float end_;
};

// Turns by an angle from where the node is when the action starts; 1080 turns three times.
class RotateBy : public IntervalAction {
  public:
    RotateBy(double duration, float degrees) : IntervalAction(duration), delta_(degrees) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

  private:
    float start_ = 0.0f;
    float delta_;
};

}  // namespace pine
