#include "pine/FadeActions.h"

#include <cmath>

#include "pine/Node.h"

namespace pine {

void FadeTo::onStart(Node& target) {
    start_ = target.opacity();
}

void FadeTo::update(Node& target, double t) {
    if (t >= 1.0) {
        target.setOpacity(end_);
        return;
    }
    const double o = start_ + (end_ - start_) * t;
    target.setOpacity(static_cast<std::uint8_t>(std::lround(o)));
}

// Only the first step shows the jump to the starting opacity: a start alone must change nothing.
void FadeIn::onStart(Node&) {
    start_ = 0;
}

void FadeOut::onStart(Node&) {
    start_ = 255;
}

}  // namespace pine
