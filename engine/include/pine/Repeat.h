#pragma once
// Repeats: an action run a number of times, or forever. Each round restarts the inner action and
// hands it the time the previous round left over.

#include <memory>

#include "pine/CompositeAction.h"

namespace pine {

class Repeat : public CompositeAction {
  public:
    // A null action or 0 times ends on the first step. Rounds of a zero-length action all run in
    // that first step.
    Repeat(std::unique_ptr<Action> action, unsigned times);

    void start(Node& target) override;
    double step(Node& target, double dt) override;
    double duration() const override;
    // Rounds finished since the last start.
    unsigned roundsDone() const { return done_; }

  private:
    std::unique_ptr<Action> action_;
    unsigned times_;
    unsigned done_ = 0;
};

// Never ends; its duration is infinite. A round that takes no time (a callback alone) runs once
// per step.
class RepeatForever : public CompositeAction {
  public:
    explicit RepeatForever(std::unique_ptr<Action> action);

    void start(Node& target) override;
    double step(Node& target, double dt) override;
    double duration() const override;

  private:
    std::unique_ptr<Action> action_;
};

}  // namespace pine
