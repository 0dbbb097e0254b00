/*
 * Shows one of up to three pictures for a clickable item and runs a callback on activation. The
 * setters record the state in enabled_, pressed_ and hovered_ and then call refresh, which derives
 * the visibility of each sprite from it. A change to one of these flags shows only after refresh
 * has run.
 */
#include "pine/MenuItem.h"

namespace pine {

namespace {
// How much of the picture the hover highlight adds on top of it.
constexpr Color3 kHoverGlow{56, 56, 56};
}  // namespace

MenuItem::MenuItem(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> pressed,
                   std::unique_ptr<Sprite> disabled, Callback callback)
    : callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
    // The item takes ownership of each sprite as a child; the raw pointers kept from here serve to
    // switch them, and null marks a picture that was not given.
    auto place = [this](std::unique_ptr<Sprite> s) -> Sprite* {
        if (!s) return nullptr;
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        return add(std::move(s));
    };
    normal_ = place(std::move(normal));
    pressedSprite_ = place(std::move(pressed));
    disabled_ = place(std::move(disabled));
    // hitTest uses this size, so the normal picture sets the touch area even while another one is
    // shown.
    if (normal_) setContentSize(normal_->contentSize());
    refresh();
}

std::unique_ptr<MenuItem> MenuItem::fromFrame(const std::string& frameName, Callback callback) {
    auto pressed = Sprite::fromFrame(frameName);
    pressed->setColor(kPressedTint);
    return std::make_unique<MenuItem>(Sprite::fromFrame(frameName), std::move(pressed), nullptr,
                                      std::move(callback));
}

std::unique_ptr<MenuItem> MenuItem::fromFrames(const std::string& normalFrame,
                                               const std::string& pressedFrame, Callback callback) {
    return std::make_unique<MenuItem>(Sprite::fromFrame(normalFrame), Sprite::fromFrame(pressedFrame),
                                      nullptr, std::move(callback));
}

std::unique_ptr<MenuItem> MenuItem::fromFile(const std::string& path, Callback callback) {
    auto pressed = Sprite::fromFile(path);
    pressed->setColor(kPressedTint);
    return std::make_unique<MenuItem>(Sprite::fromFile(path), std::move(pressed), nullptr,
                                      std::move(callback));
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    // Otherwise an item disabled in the middle of a press would look pressed when enabled again.
    if (!on) pressed_ = false;
    refresh();
}

void MenuItem::setPressed(bool on) {
    pressed_ = on && enabled_;
    refresh();
}

void MenuItem::setHovered(bool on) {
    hovered_ = on;
    // Made on the first hover and kept; later hovers only switch its visibility in refresh.
    if (on && !highlight_ && normal_ && normal_->frame()) {
        // The same picture added on top, faint: brighter without a second set of art.
        auto glow = std::make_unique<Sprite>(normal_->frame());
        glow->setAnchorPoint({0, 0});
        glow->setPosition(0, 0);
        glow->setBlendMode(BlendMode::Additive);
        glow->setColor(kHoverGlow);
        highlight_ = add(std::move(glow));
    }
    refresh();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    auto cb = callback_;  // the callback may replace itself
    cb(*this);
}

bool MenuItem::hitTest(Vec2 windowPoint) const {
    const Vec2 local = toNodeSpace(windowPoint);
    const Size s = contentSize();
    // Compared in the item's own space, where the rectangle starts at 0, 0 whatever the anchor
    // point.
    return Rect(0, 0, s.width, s.height).contains(local);
}

void MenuItem::refresh() {
    // Without disabled art a disabled item keeps its normal picture. The two flags exclude each
    // other through enabled_, so at most one of the three pictures is visible.
    const bool showDisabled = !enabled_ && disabled_;
    const bool showPressed = enabled_ && pressed_ && pressedSprite_;
    if (normal_) normal_->setVisible(!showDisabled && !showPressed);
    if (pressedSprite_) pressedSprite_->setVisible(showPressed);
    if (disabled_) disabled_->setVisible(showDisabled);
    // An item without pressed art keeps its highlight during a press, as showPressed stays false.
    if (highlight_) highlight_->setVisible(hovered_ && enabled_ && !showPressed);
}

}  // namespace pine
