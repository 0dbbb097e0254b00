/*
 * Follows one touch across the menu's items: touchBegan presses the item under it, touchMoved
 * hands the press from item to item, and touchEnded activates the one still pressed. pressed_
 * carries that item between the calls and is tested for null before use.
 */
#include "pine/Menu.h"

namespace pine {

Menu::Menu() = default;

std::unique_ptr<Menu> Menu::with(std::unique_ptr<MenuItem> item) {
    auto menu = std::make_unique<Menu>();
    menu->addChild(std::move(item));
    return menu;
}

MenuItem* Menu::itemAt(Vec2 windowPoint) {
    const auto& kids = children();
    // Front-most first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(windowPoint)) return item;
    }
    return nullptr;
}

MenuItem* Menu::tappableAt(Vec2 windowPoint) {
    if (!isRunning() || !touchEnabled_ || !isVisibleInTree()) return nullptr;
    return itemAt(windowPoint);
}

bool Menu::touchBegan(const Touch& touch) {
    MenuItem* item = tappableAt(touch.location);
    if (!item) return false;
    item->setPressed(true);
    pressed_ = Handle<MenuItem>(item->handle());
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    MenuItem* now = itemAt(touch.location);
    MenuItem* before = pressed_.get();
    if (now == before) return;
    if (before) before->setPressed(false);
    if (now) now->setPressed(true);
    // Off every item the press is empty but the touch goes on, so sliding back presses an item
    // again.
    pressed_ = now ? Handle<MenuItem>(now->handle()) : Handle<MenuItem>();
}

void Menu::touchEnded(const Touch& touch) {
    MenuItem* item = pressed_.get();
    // Cleared before activate, so a callback that calls into this menu finds no press left over.
    pressed_.reset();
    if (!item) return;
    item->setPressed(false);
    // Tested again because the item may have been hidden or moved since it was pressed.
    if (touchEnabled_ && item->isRunning() && item->isVisibleInTree() && item->hitTest(touch.location))
        item->activate();
}

void Menu::touchCancelled() {
    if (MenuItem* item = pressed_.get()) item->setPressed(false);
    pressed_.reset();
}

}  // namespace pine
