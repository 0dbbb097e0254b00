#pragma once
// Base of the actions that step other actions (sequence, spawn, repeats).
//
// A child's callback may stop the actions of its own node or remove the node. The engine marks
// only the top-level action stopped, so each composite knows the composites around it and stops
// stepping children as soon as any of them is stopped or the node has left the stage.

#include <memory>

#include "pine/Action.h"
#include "pine/IntervalAction.h"

namespace pine {

class CompositeAction : public Action {
  public:
    CompositeAction() = default;
    // Children point back at this object, so it stays where it was built.
    CompositeAction(const CompositeAction&) = delete;
    CompositeAction& operator=(const CompositeAction&) = delete;

  protected:
    // Call for every child this action takes.
    void adopt(Action& child);
    // True when nothing more may run in this step.
    bool halted(const Node& target) const;

  private:
    const CompositeAction* outer_ = nullptr;
};

}  // namespace pine
