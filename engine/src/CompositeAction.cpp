/*
 * Links nested composites to their outer one, so that halted can walk outwards and notice a stop
 * at any enclosing level.
 */
#include "pine/CompositeAction.h"

#include "pine/Node.h"

namespace pine {

void CompositeAction::adopt(Action& child) {
    if (auto* inner = dynamic_cast<CompositeAction*>(&child)) inner->outer_ = this;
}

bool CompositeAction::halted(const Node& target) const {
    if (!target.isRunning()) return true;
    for (const CompositeAction* a = this; a != nullptr; a = a->outer_)
        if (a->isStopped()) return true;
    return false;
}

}  // namespace pine
