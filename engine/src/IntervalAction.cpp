/*
 * Turns elapsed time into progress from 0 to 1 for timed actions. step returns -1 while running
 * and the unused time once done.
 */
#include "pine/IntervalAction.h"

#include <algorithm>

namespace pine {

IntervalAction::IntervalAction(double duration) : duration_(std::max(duration, 0.0)) {}

void IntervalAction::start(Node& target) {
    elapsed_ = 0.0;
    onStart(target);
}

double IntervalAction::step(Node& target, double dt) {
    elapsed_ += std::max(dt, 0.0);
    // A duration of 0 ends here, before the division. With duration 1.0, elapsed 0.9 and dt 0.3,
    // about 0.2 is left over.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(target, 1.0);
        return std::max(elapsed_ - duration_, 0.0);
    }
    update(target, elapsed_ / duration_);
    return -1.0;
}

void IntervalAction::onStart(Node&) {}

void IntervalAction::update(Node&, double) {}

float IntervalAction::lerp(float a, float b, double t) {
    const double da = static_cast<double>(a);
    return static_cast<float>(da + (static_cast<double>(b) - da) * t);
}

}  // namespace pine
