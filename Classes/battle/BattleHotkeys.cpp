#include "battle/BattleHotkeys.h"

#include <cstddef>

#include "battle/C_Battle_Menu.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Build_Menu.h"
#include "battle/C_Top_Bar.h"

namespace {

constexpr const char* kPauseWhenAway = "BattleHotkeys.PauseWhenAway";

}  // namespace

bool BattleHotkeys::Menu_Window_Shown() const {
    const pine::Sprite* window = In.Menu.Menu_DiTu.get();
    return window && window->isVisibleInTree();
}

void BattleHotkeys::Pause_Or_Resume() {
    if (Menu_Window_Shown()) {
        // The window's close button, then the pause button if the battle was paused by it.
        if (In.Menu.Menu_DiTu_BTN[4].press() && In.Top.Is_KeyPause()) In.Top.Pause_BTN().press();
        return;
    }
    In.Top.Pause_BTN().press();
}

bool BattleHotkeys::Key_Pressed(pine::Key key) {
    using pine::Key;
    switch (key) {
        case Key::Space:
        case Key::P:
            Pause_Or_Resume();
            return true;
        case Key::F:
        case Key::Tab:
            In.Top.JiaSu_BTN().press();
            return true;
        case Key::U:
            if (In.Build.Is_Operation()) In.Build.LevelUp_BTN.press();
            return true;
        case Key::S:
            if (In.Build.Is_Operation()) In.Build.Sell_BTN.press();
            return true;
        default:
            break;
    }
    const int digit = pine::keyDigit(key);
    if (digit < 1) return false;
    if (In.Build.Is_Battery_Creat()) In.Build.Battery_BTN[static_cast<std::size_t>(digit - 1)].press();
    return true;
}

void BattleHotkeys::Focus_Lost() {
    if (In.Top.Is_KeyPause() || In.Top.Pause_BTN().press() || In.State.Is_Over()) return;
    // Until Battle_Over at the latest. On the battle layer: it goes with the battle.
    In.Battle.schedule(
        kPauseWhenAway,
        [this](float) {
            // Paused meanwhile: nothing left to do.
            if (In.Top.Is_KeyPause() || In.Top.Pause_BTN().press()) In.Battle.unschedule(kPauseWhenAway);
        },
        0);
}

void BattleHotkeys::Focus_Gained() {
    In.Battle.unschedule(kPauseWhenAway);
}

void BattleHotkeys::Battle_Over() {
    In.Battle.unschedule(kPauseWhenAway);
}

void BattleHotkeys::Legend_Add(pine::Sprite* menuWindow) {
    if (!menuWindow) return;
    auto legend = pine::Sprite::fromFrame("Key_Legend.png");
    // Right of the 270 x 330 window, in the free band before the screen's edge.
    legend->setPosition(395, 165);
    menuWindow->add(std::move(legend), 1);
}
