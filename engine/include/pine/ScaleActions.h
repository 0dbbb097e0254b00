#pragma once
// Changes of a node's horizontal and vertical scale.

#include "pine/IntervalAction.h"

namespace pine {

// Scales to the given factors; ends exactly on them.
class ScaleTo : public IntervalAction {
  public:
    ScaleTo(double duration, float s) : ScaleTo(duration, s, s) {}
    ScaleTo(double duration, float sx, float sy) : IntervalAction(duration), endX_(sx), endY_(sy) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

  private:
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_, endY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public IntervalAction {
  public:
    ScaleBy(double duration, float f) : ScaleBy(duration, f, f) {}
    ScaleBy(double duration, float fx, float fy) : IntervalAction(duration), fx_(fx), fy_(fy) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

  private:
    float startX_ = 1.0f, startY_ = 1.0f;
    float fx_, fy_;
};

}  // namespace pine
