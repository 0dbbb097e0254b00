#pragma once
// A button the way every screen makes them: one image item in a one-item menu of its own, so
// that it can be enabled, hidden or tinted alone. Held by handles: the screen owns the nodes.

#include <string>

#include "pine/Menu.h"
#include "pine/MenuItem.h"

struct ImageButton {
    enum class Source { AtlasFrame, PictureFile };

    pine::Handle<pine::Menu> menu;
    pine::Handle<pine::MenuItem> item;

    // Adds a menu at the parent's origin holding one item at `position`; pressed = tinted.
    static ImageButton add(pine::Node& parent, const std::string& picture, pine::Vec2 position, int z,
                           pine::MenuItem::Callback callback, Source source = Source::AtlasFrame);

    void setTouchEnabled(bool on);
    void setVisible(bool on) const;
    bool isVisible() const;
    bool isTouchEnabled() const;
    // Does what a completed tap on the button does, only when a tap could press it (running,
    // shown with its parents, touch-enabled, its item enabled). True when it was pressed.
    bool press() const;
    // Tints the whole button (menu and item).
    void setColor(pine::Color3 c) const;
};
