/*
 * Moves a node in a straight line from where it stood at onStart(), to a fixed point or by an
 * offset; from t = 1 on it takes the exact end, free of interpolation rounding.
 */
#include "pine/MoveActions.h"

#include "pine/Node.h"

namespace pine {

void MoveTo::onStart(Node& target) {
    start_ = target.position();
}

void MoveTo::update(Node& target, double t) {
    if (t >= 1.0)
        target.setPosition(end_);
    else
        target.setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

void MoveBy::onStart(Node& target) {
    start_ = target.position();
}

void MoveBy::update(Node& target, double t) {
    const Vec2 end = start_ + delta_;
    if (t >= 1.0)
        target.setPosition(end);
    else
        target.setPosition(lerp(start_.x, end.x, t), lerp(start_.y, end.y, t));
}

}  // namespace pine
