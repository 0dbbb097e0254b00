#include "pine/Clock.h"

namespace pine {

std::shared_ptr<const Clock> Clock::plain() {
    static const auto clock = std::make_shared<const Clock>(1.0);
    return clock;
}

}  // namespace pine
