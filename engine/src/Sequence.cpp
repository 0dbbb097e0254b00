#include "pine/Sequence.h"

#include <algorithm>

namespace pine {

Sequence::Sequence(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
    for (auto& a : actions_) adopt(*a);
}

void Sequence::start(Node& target) {
    current_ = 0;
    if (!actions_.empty()) actions_.front()->start(target);
}

double Sequence::step(Node& target, double dt) {
    if (current_ >= actions_.size()) return std::max(dt, 0.0);
    double remaining = dt;
    for (;;) {
        const double left = actions_[current_]->step(target, remaining);
        if (left < 0.0) return -1.0;
        if (++current_ == actions_.size()) return left;
        // Started before the check so that a node that left the stage resumes in a sound state.
        actions_[current_]->start(target);
        if (halted(target)) return -1.0;
        remaining = left;
    }
}

double Sequence::duration() const {
    double total = 0.0;
    for (const auto& a : actions_) total += a->duration();
    return total;
}

}  // namespace pine
