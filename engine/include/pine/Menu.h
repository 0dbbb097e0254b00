#pragma once
// Holds menu items and takes touches for them. A menu that is visible (with its ancestors),
// running and touch-enabled takes a touch that begins on one of its visible, enabled items and
// swallows it; menus are asked before layers, front-most first.

#include <memory>

#include "pine/MenuItem.h"
#include "pine/Node.h"
#include "pine/Touch.h"

namespace pine {

class Menu : public Node {
  public:
    Menu();
    // A menu holding one item at the menu's origin.
    static std::unique_ptr<Menu> with(std::unique_ptr<MenuItem> item);

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }

    // The item a touch at this window point would press, or null.
    MenuItem* itemAt(Vec2 windowPoint);
    // The item a touch beginning here would press, taking the menu's own state into account.
    MenuItem* tappableAt(Vec2 windowPoint);

    // Touch protocol, used by the Stage.
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled();

  private:
    bool touchEnabled_ = true;
    Handle<MenuItem> pressed_;
};

}  // namespace pine
