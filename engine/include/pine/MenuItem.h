#pragma once
// A button made of pictures: the normal picture, shown pressed while a touch is on it, and an
// optional disabled picture. Its callback runs when a touch that began on it ends on it.

#include <functional>
#include <memory>

#include "pine/Node.h"
#include "pine/Sprite.h"

namespace pine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem&)>;

    MenuItem(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> pressed,
             std::unique_ptr<Sprite> disabled, Callback callback);
    // Normal picture from an atlas frame; pressed = the same frame tinted kPressedTint.
    static std::unique_ptr<MenuItem> fromFrame(const std::string& frameName, Callback callback);
    static std::unique_ptr<MenuItem> fromFrames(const std::string& normalFrame,
                                                const std::string& pressedFrame, Callback callback);
    static std::unique_ptr<MenuItem> fromFile(const std::string& path, Callback callback);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isPressed() const { return pressed_; }
    void setPressed(bool on);
    // The mouse pointer rests on the item: a slight highlight over the normal picture. Only the
    // look changes, never what a tap does.
    bool isHovered() const { return hovered_; }
    void setHovered(bool on);
    // Runs the callback (the engine calls it on a completed tap).
    void activate();
    void setCallback(Callback cb) { callback_ = std::move(cb); }

    Sprite* normalSprite() const { return normal_; }
    Sprite* pressedSprite() const { return pressedSprite_; }
    // True when the window point lies on the item's content box.
    bool hitTest(Vec2 windowPoint) const;

  private:
    void refresh();
    Sprite* normal_ = nullptr;
    Sprite* pressedSprite_ = nullptr;
    Sprite* disabled_ = nullptr;
    Sprite* highlight_ = nullptr;  // made on the first hover
    Callback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace pine
