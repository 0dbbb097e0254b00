#include "common/ImageButton.h"

ImageButton ImageButton::add(pine::Node& parent, const std::string& picture, pine::Vec2 position, int z,
                             pine::MenuItem::Callback callback, Source source) {
    auto item = source == Source::AtlasFrame ? pine::MenuItem::fromFrame(picture, std::move(callback))
                                             : pine::MenuItem::fromFile(picture, std::move(callback));
    item->setPosition(position);
    // Taken before the move below, since item gives up its pointer to the menu and the handle
    // still needs it.
    pine::MenuItem* rawItem = item.get();
    auto* menu = parent.add(pine::Menu::with(std::move(item)), z);
    return {pine::Handle<pine::Menu>(menu->handle()), pine::Handle<pine::MenuItem>(rawItem->handle())};
}

void ImageButton::setTouchEnabled(bool on) {
    if (auto* m = menu.get()) m->setTouchEnabled(on);
}

void ImageButton::setVisible(bool on) const {
    if (auto* m = menu.get()) m->setVisible(on);
}

bool ImageButton::isVisible() const {
    auto* m = menu.get();
    return m && m->isVisible();
}

bool ImageButton::isTouchEnabled() const {
    auto* m = menu.get();
    return m && m->isTouchEnabled();
}

void ImageButton::setColor(pine::Color3 c) const {
    if (auto* m = menu.get()) m->setColor(c);
}

bool ImageButton::press() const {
    pine::Menu* m = menu.get();
    pine::MenuItem* i = item.get();
    // The null tests come first because the later ones dereference both pointers. Touch is
    // switched on the menu but enabling belongs to the item, so both are asked.
    if (!m || !i || !m->isRunning() || !m->isTouchEnabled() || !i->isEnabled() || !i->isVisibleInTree())
        return false;
    i->activate();
    return true;
}
