/*
 * Runs several actions side by side on one target and ends with the last of them. step() gives -1
 * while a child runs, then the time left over; done_ holds a flag per action, and start() clears
 * it for another run.
 */
#include "pine/Spawn.h"

#include <algorithm>
#include <limits>

namespace pine {

Spawn::Spawn(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {
    // Nulls go before the loop dereferences them and before done_ takes its size.
    std::erase(actions_, nullptr);
    for (auto& a : actions_) adopt(*a);
    done_.assign(actions_.size(), false);
}

void Spawn::start(Node& target) {
    std::fill(done_.begin(), done_.end(), false);
    for (auto& a : actions_) a->start(target);
}

double Spawn::step(Node& target, double dt) {
    bool running = false;
    // Of those ending in this step, the longest has the least time left over.
    double left = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (done_[i]) continue;
        const double l = actions_[i]->step(target, dt);
        if (l >= 0.0) {
            done_[i] = true;
            left = std::min(left, l);
        } else {
            running = true;
        }
        if (halted(target)) return -1.0;
    }
    if (running) return -1.0;
    // With nothing left to step, all of dt is handed back, raised to zero since a negative result
    // means still running. Leftovers of 0.3 and 0.1 give 0.1.
    return left == std::numeric_limits<double>::infinity() ? std::max(dt, 0.0) : left;
}

double Spawn::duration() const {
    double longest = 0.0;
    for (const auto& a : actions_) longest = std::max(longest, a->duration());
    return longest;
}

}  // namespace pine
