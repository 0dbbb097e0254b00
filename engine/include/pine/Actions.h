/*
 * Builds timed and instant actions on the heap and hands each back as a unique_ptr of its concrete
 * type, so the caller is the sole owner until it passes the action on. Wrapping factories take
 * their children by value and move them in, which leaves the caller's pointers null. The concrete
 * pointers convert to unique_ptr<Action> where children are stored together, and the virtual
 * destructor of Action lets them be destroyed through that type.
 */
#pragma once
// Short factories for timed actions, so that game code reads as what it does:
//
//   node->runAction(pine::sequence(pine::moveTo(0.5, {400, 240}), pine::delay(0.2),
//                                  pine::callFunc([](pine::Node& n) { n.removeFromParent(); })));
//
// Durations are seconds of game time, angles degrees clockwise, opacity 0..255.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "pine/Action.h"
#include "pine/Animate.h"
#include "pine/Blink.h"
#include "pine/FadeActions.h"
#include "pine/InstantActions.h"
#include "pine/IntervalAction.h"
#include "pine/MoveActions.h"
#include "pine/Repeat.h"
#include "pine/RotateActions.h"
#include "pine/ScaleActions.h"
#include "pine/Sequence.h"
#include "pine/Spawn.h"

namespace pine {

inline std::unique_ptr<MoveTo> moveTo(double d, Vec2 p) {
    return std::make_unique<MoveTo>(d, p);
}
inline std::unique_ptr<MoveBy> moveBy(double d, Vec2 delta) {
    return std::make_unique<MoveBy>(d, delta);
}
inline std::unique_ptr<ScaleTo> scaleTo(double d, float s) {
    return std::make_unique<ScaleTo>(d, s);
}
inline std::unique_ptr<ScaleTo> scaleTo(double d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy);
}
inline std::unique_ptr<ScaleBy> scaleBy(double d, float f) {
    return std::make_unique<ScaleBy>(d, f);
}
inline std::unique_ptr<ScaleBy> scaleBy(double d, float fx, float fy) {
    return std::make_unique<ScaleBy>(d, fx, fy);
}
inline std::unique_ptr<RotateTo> rotateTo(double d, float degrees) {
    return std::make_unique<RotateTo>(d, degrees);
}
inline std::unique_ptr<RotateBy> rotateBy(double d, float degrees) {
    return std::make_unique<RotateBy>(d, degrees);
}
inline std::unique_ptr<FadeIn> fadeIn(double d) {
    return std::make_unique<FadeIn>(d);
}
inline std::unique_ptr<FadeOut> fadeOut(double d) {
    return std::make_unique<FadeOut>(d);
}
// The opacity narrows to eight bits at the call, so a computed 300 arrives as 44; clamp before
// calling.
inline std::unique_ptr<FadeTo> fadeTo(double d, std::uint8_t opacity) {
    return std::make_unique<FadeTo>(d, opacity);
}
// The duration covers all the rounds together: blink(1.0, 4) gives rounds of 0.25 s, each hidden
// for 0.125 s and then shown for 0.125 s.
inline std::unique_ptr<Blink> blink(double d, unsigned times) {
    return std::make_unique<Blink>(d, times);
}
inline std::unique_ptr<Delay> delay(double d) {
    return std::make_unique<Delay>(d);
}

// std::function needs a copyable callable, so a lambda that captures a unique_ptr does not compile
// here.
inline std::unique_ptr<CallFunc> callFunc(std::function<void(Node&)> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
inline std::unique_ptr<Show> show() {
    return std::make_unique<Show>();
}
inline std::unique_ptr<Hide> hide() {
    return std::make_unique<Hide>();
}
inline std::unique_ptr<RemoveSelf> removeSelf() {
    return std::make_unique<RemoveSelf>();
}

inline std::unique_ptr<Animate> animate(std::vector<SpriteFramePtr> frames, double delayPerFrame, bool loop,
                                        bool restoreOriginal = false) {
    return std::make_unique<Animate>(std::move(frames), delayPerFrame, loop, restoreOriginal);
}

inline std::unique_ptr<Repeat> repeat(std::unique_ptr<Action> action, unsigned times) {
    return std::make_unique<Repeat>(std::move(action), times);
}
inline std::unique_ptr<RepeatForever> repeatForever(std::unique_ptr<Action> action) {
    return std::make_unique<RepeatForever>(std::move(action));
}

// For a list built at run time. It has to be filled with push_back and moved in, because a braced
// list would copy its elements and unique_ptr cannot be copied.
inline std::unique_ptr<Sequence> sequence(std::vector<std::unique_ptr<Action>> actions) {
    return std::make_unique<Sequence>(std::move(actions));
}
template <std::derived_from<Action>... Ts>
std::unique_ptr<Sequence> sequence(std::unique_ptr<Ts>... actions) {
    // The comma fold pushes left to right, so the steps run in argument order even though C++ may
    // evaluate the arguments themselves in another order.
    std::vector<std::unique_ptr<Action>> list;
    list.reserve(sizeof...(Ts));
    (list.push_back(std::move(actions)), ...);
    // Picks the vector overload, since a vector cannot match the unique_ptr parameters of this
    // template; there is no recursion.
    return sequence(std::move(list));
}

inline std::unique_ptr<Spawn> spawn(std::vector<std::unique_ptr<Action>> actions) {
    return std::make_unique<Spawn>(std::move(actions));
}
template <std::derived_from<Action>... Ts>
std::unique_ptr<Spawn> spawn(std::unique_ptr<Ts>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    list.reserve(sizeof...(Ts));
    (list.push_back(std::move(actions)), ...);
    return spawn(std::move(list));
}

// Sets the tag and passes the action on: node->runAction(pine::tagged(pine::moveTo(...), kMoveTag)).
template <std::derived_from<Action> T>
std::unique_ptr<T> tagged(std::unique_ptr<T> action, int tag) {
    // A null action passes through untagged instead of being dereferenced.
    if (action) action->setTag(tag);
    return action;
}

}  // namespace pine
