#pragma once
// Actions that take no time: they act on their first step and hand back all of its time, so
// inside a sequence they happen at the exact moment the action before them ends.

#include <functional>

#include "pine/Action.h"

namespace pine {

class InstantAction : public Action {
  public:
    void start(Node&) override {}
    double step(Node& target, double dt) final;
    double duration() const final { return 0.0; }

  protected:
    virtual void apply(Node& target) = 0;
};

// Calls a function with the node. The function may do anything to the node, including stopping
// its actions (this one too) and removing it.
class CallFunc : public InstantAction {
  public:
    explicit CallFunc(std::function<void(Node&)> fn) : fn_(std::move(fn)) {}

  protected:
    void apply(Node& target) override;

  private:
    std::function<void(Node&)> fn_;
};

class Show : public InstantAction {
  protected:
    void apply(Node& target) override;
};

class Hide : public InstantAction {
  protected:
    void apply(Node& target) override;
};

// Takes the node out of its parent; the engine destroys it at the end of the step.
class RemoveSelf : public InstantAction {
  protected:
    void apply(Node& target) override;
};

}  // namespace pine
