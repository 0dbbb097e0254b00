/*
 * Turns a node over time, to an angle by the shorter way or by a fixed amount.
 */
#include "pine/RotateActions.h"

#include <cmath>

#include "pine/Node.h"

namespace pine {

void RotateTo::onStart(Node& target) {
    start_ = static_cast<double>(target.rotation());
    double turn = std::fmod(static_cast<double>(end_) - start_, 360.0);
    // From 350 to 10 the difference is -340, which becomes +20.
    if (turn > 180.0)
        turn -= 360.0;
    else if (turn <= -180.0)
        turn += 360.0;
    turn_ = turn;
}

void RotateTo::update(Node& target, double t) {
    // Ends on end_ itself, not on 370.
    target.setRotation(t >= 1.0 ? end_ : static_cast<float>(start_ + turn_ * t));
}

void RotateBy::onStart(Node& target) {
    start_ = target.rotation();
}

void RotateBy::update(Node& target, double t) {
    const float end = start_ + delta_;
    target.setRotation(t >= 1.0 ? end : lerp(start_, end, t));
}

}  // namespace pine
