/*
 * Scales a node over time, to given factors or by multiplying the scale it has at the start.
 */
#include "pine/ScaleActions.h"

#include "pine/Node.h"

namespace pine {
void ScaleTo::onStart(Node& target) {
    startX_ = target.scaleX();
    startY_ = target.scaleY();
}

// The last update sets the end values directly, so rounding leaves no remainder.
void ScaleTo::update(Node& target, double t) {
    if (t >= 1.0)
        target.setScale(endX_, endY_);
    else
        target.setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

void ScaleBy::onStart(Node& target) {
    startX_ = target.scaleX();
    startY_ = target.scaleY();
}

void ScaleBy::update(Node& target, double t) {
    const float endX = startX_ * fx_;
    const float endY = startY_ * fy_;
    if (t >= 1.0)
        target.setScale(endX, endY);
    else
        target.setScale(lerp(startX_, endX, t), lerp(startY_, endY, t));
}

}  // namespace pine
