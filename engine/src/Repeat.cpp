/*
 * Runs one action again and again, a set number of times or for ever. A step's result below zero
 * means still running; otherwise it is the time left unused, which goes straight into the next
 * round, so no time is lost between rounds.
 */
#include "pine/Repeat.h"

#include <algorithm>
#include <limits>

namespace pine {

Repeat::Repeat(std::unique_ptr<Action> action, unsigned times) : action_(std::move(action)), times_(times) {
    if (action_) adopt(*action_);
}

void Repeat::start(Node& target) {
    done_ = 0;
    if (action_ && times_ > 0) action_->start(target);
}

double Repeat::step(Node& target, double dt) {
    // With no action or zero times there is nothing to run, and the whole dt is handed back.
    if (!action_ || done_ >= times_) return std::max(dt, 0.0);
    double remaining = dt;
    for (;;) {
        const double left = action_->step(target, remaining);
        if (left < 0.0) return -1.0;
        // Counted before the restart, so the last round is not started once more. Two rounds of
        // 0.3 in a step of 1.0 leave 0.4.
        if (++done_ == times_) return left;
        action_->start(target);
        if (halted(target)) return -1.0;
        remaining = left;
    }
}

double Repeat::duration() const {
    return action_ ? action_->duration() * times_ : 0.0;
}

RepeatForever::RepeatForever(std::unique_ptr<Action> action) : action_(std::move(action)) {
    if (action_) adopt(*action_);
}

void RepeatForever::start(Node& target) {
    if (action_) action_->start(target);
}

double RepeatForever::step(Node& target, double dt) {
    if (!action_) return -1.0;
    double remaining = dt;
    for (;;) {
        const double left = action_->step(target, remaining);
        if (left < 0.0) return -1.0;
        action_->start(target);
        if (halted(target)) return -1.0;
        // A round that used no time would spin here for ever; it runs again next step.
        if (remaining - left <= kTimeEpsilon) return -1.0;
        remaining = left;
    }
}

double RepeatForever::duration() const {
    return std::numeric_limits<double>::infinity();
}

}  // namespace pine
