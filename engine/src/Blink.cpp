/*
 * Hides the target for the first half of each round and shows it for the second, then restores its
 * starting visibility.
 */
#include "pine/Blink.h"

#include <cmath>

#include "pine/Node.h"

namespace pine {

void Blink::onStart(Node& target) {
    wasVisible_ = target.isVisible();
}

void Blink::update(Node& target, double t) {
    if (t >= 1.0 || times_ == 0) {
        target.setVisible(wasVisible_);
        return;
    }
    const double round = 1.0 / times_;
    target.setVisible(std::fmod(t, round) >= round / 2.0);
}

}  // namespace pine
