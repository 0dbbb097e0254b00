#include "pine/MenuItem.h"

namespace pine {

MenuItem::MenuItem(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> pressed,
                   std::unique_ptr<Sprite> disabled, Callback callback)
    : callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
    auto place = [this](std::unique_ptr<Sprite> s) -> Sprite* {
        if (!s) return nullptr;
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        return add(std::move(s));
    };
    normal_ = place(std::move(normal));
    pressedSprite_ = place(std::move(pressed));
    disabled_ = place(std::move(disabled));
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
    if (!on) pressed_ = false;
    refresh();
}

void MenuItem::setPressed(bool on) {
    pressed_ = on && enabled_;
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
    return Rect(0, 0, s.width, s.height).contains(local);
}

void MenuItem::refresh() {
    const bool showDisabled = !enabled_ && disabled_;
    const bool showPressed = enabled_ && pressed_ && pressedSprite_;
    if (normal_) normal_->setVisible(!showDisabled && !showPressed);
    if (pressedSprite_) pressedSprite_->setVisible(showPressed);
    if (disabled_) disabled_->setVisible(showDisabled);
}

}  // namespace pine
