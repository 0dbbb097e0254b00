/*
 * Fills the window with one colour, draws a centred panel over it and counts touches.
 */
#include "screens/PlaceholderScreen.h"

#include "pine/ColorLayer.h"
#include "pine/Stage.h"

std::unique_ptr<pine::Scene> PlaceholderScreen::scene() {
    auto scene = std::make_unique<pine::Scene>();
    scene->add(std::make_unique<PlaceholderScreen>());
    return scene;
}

// The panel follows the window size: at 1200 x 720 it is 600 x 216, placed at 300, 252.
PlaceholderScreen::PlaceholderScreen() {
    setTouchEnabled(true);
    const pine::Size win = pine::Stage::shared().windowSize();
    add(std::make_unique<pine::ColorLayer>(pine::Color4{46, 120, 70, 255}));
    auto panel = std::make_unique<pine::ColorLayer>(pine::Color4{250, 220, 120, 255},
                                                    pine::Size{win.width * 0.5f, win.height * 0.3f});
    panel->setPosition(win.width * 0.25f, win.height * 0.35f);
    add(std::move(panel));
}

// The position is ignored, so touches on and off the panel count alike.
bool PlaceholderScreen::onTouchBegan(const pine::Touch&) {
    ++taps_;
    return true;
}
