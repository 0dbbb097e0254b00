#include "pine/InstantActions.h"

#include <algorithm>

#include "pine/Node.h"

namespace pine {

double InstantAction::step(Node& target, double dt) {
    // Read before apply: a callback may stop this action, after which only the stack is ours.
    const double left = std::max(dt, 0.0);
    apply(target);
    return left;
}

void CallFunc::apply(Node& target) {
    if (fn_) fn_(target);
}

void Show::apply(Node& target) {
    target.setVisible(true);
}

void Hide::apply(Node& target) {
    target.setVisible(false);
}

void RemoveSelf::apply(Node& target) {
    target.removeFromParent();
}

}  // namespace pine
