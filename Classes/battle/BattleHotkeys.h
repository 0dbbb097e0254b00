#pragma once
// The battle's keys, each pressing the button it stands for (same handler, same sound), and
// refused whenever that button could not be tapped (disabled, hidden, a lesson step):
//   Space, P   pause / resume; from the battle menu, close it and resume
//   F, Tab     speed-up
//   U, S       upgrade / sell the turret whose ring is open
//   1..9       the build menu's entries while it is open
// Escape stays the Back key (the battle menu), handled by C_Fight::onBackKey.

#include "pine/Key.h"
#include "pine/Node.h"
#include "pine/Sprite.h"

class C_Battle_Menu;
class C_Battle_State;
class C_Build_Menu;
class C_Top_Bar;

class BattleHotkeys {
  public:
    // The buttons the keys press (the bar's, the battle menu's, the build menu's and the ring's)
    // the score (whether the battle is over) and the battle layer, on which a pause waits for its
    // button.
    struct Inputs {
        C_Top_Bar& Top;
        C_Battle_Menu& Menu;
        C_Build_Menu& Build;
        const C_Battle_State& State;
        pine::Node& Battle;
    };
    explicit BattleHotkeys(const Inputs& inputs) : In(inputs) {}
    BattleHotkeys(const BattleHotkeys&) = delete;
    BattleHotkeys& operator=(const BattleHotkeys&) = delete;

    // True when the key is one of the battle's (used or refused).
    bool Key_Pressed(pine::Key key);
    // The window lost the focus: the battle pauses as its pause button would, so that coming
    // back finds it paused until the player resumes. While the button is off (the countdown, a
    // lesson step) the pause waits for it, every step, until the player is back or the battle
    // is over.
    void Focus_Lost();
    void Focus_Gained();
    void Battle_Over();
    // The key legend beside the battle-menu window, shown and hidden with it.
    static void Legend_Add(pine::Sprite* menuWindow);

  private:
    bool Menu_Window_Shown() const;
    void Pause_Or_Resume();

    Inputs In;
};
