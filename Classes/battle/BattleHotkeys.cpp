#include "battle/BattleHotkeys.h"

#include <cstddef>

#include "battle/C_Fight.h"

namespace {

constexpr const char* kPauseWhenAway = "BattleHotkeys.PauseWhenAway";

bool Menu_Window_Shown(const C_Fight& fight) {
    const pine::Sprite* window = fight.Menu.Menu_DiTu.get();
    return window && window->isVisibleInTree();
}

void Pause_Or_Resume(C_Fight& fight) {
    if (Menu_Window_Shown(fight)) {
        // The window's close button, then the pause button if the battle was paused by it.
        if (fight.Menu.Menu_DiTu_BTN[4].press() && fight.Is_KeyPause) fight.Top_Bar.Pause_BTN.press();
        return;
    }
    fight.Top_Bar.Pause_BTN.press();
}

}  // namespace

bool BattleHotkeys::Key_Pressed(C_Fight& fight, pine::Key key) {
    using pine::Key;
    switch (key) {
        case Key::Space:
        case Key::P:
            Pause_Or_Resume(fight);
            return true;
        case Key::F:
        case Key::Tab:
            fight.Top_Bar.JiaSu_BTN.press();
            return true;
        case Key::U:
            if (fight.Is_Operation) fight.Build.LevelUp_BTN.press();
            return true;
        case Key::S:
            if (fight.Is_Operation) fight.Build.Sell_BTN.press();
            return true;
        default:
            break;
    }
    const int digit = pine::keyDigit(key);
    if (digit < 1) return false;
    if (fight.Is_Battery_Creat) fight.Build.Battery_BTN[static_cast<std::size_t>(digit - 1)].press();
    return true;
}

void BattleHotkeys::Focus_Lost(C_Fight& fight) {
    if (fight.Is_KeyPause || fight.Top_Bar.Pause_BTN.press()) return;
    const pine::Handle<C_Fight> self(fight.handle());
    fight.schedule(
        kPauseWhenAway,
        [self](float) {
            C_Fight* f = self.get();
            if (!f) return;
            // Paused meanwhile (or ending): nothing left to do.
            if (f->State.Is_Over() || f->Is_KeyPause || f->Top_Bar.Pause_BTN.press())
                f->unschedule(kPauseWhenAway);
        },
        0);
}

void BattleHotkeys::Focus_Gained(C_Fight& fight) {
    fight.unschedule(kPauseWhenAway);
}

void BattleHotkeys::Legend_Add(C_Fight& fight) {
    pine::Sprite* window = fight.Menu.Menu_DiTu.get();
    if (!window) return;
    auto legend = pine::Sprite::fromFrame("Key_Legend.png");
    // Right of the 270 x 330 window, in the free band before the screen's edge.
    legend->setPosition(395, 165);
    window->add(std::move(legend), 1);
}
