#pragma once
// The battle's keys, each pressing the button it stands for (same handler, same sound), and
// refused whenever that button could not be tapped (disabled, hidden, a lesson step):
//   Space, P   pause / resume; from the battle menu, close it and resume
//   F, Tab     speed-up
//   U, S       upgrade / sell the turret whose ring is open
//   1..9       the build menu's entries while it is open
// Escape stays the Back key (the battle menu), handled by C_Fight::onBackKey.

#include "pine/Key.h"

class C_Fight;

class BattleHotkeys {
  public:
    // True when the key is one of the battle's (used or refused).
    static bool Key_Pressed(C_Fight& fight, pine::Key key);
    // The window lost the focus: the battle pauses as its pause button would, so that coming
    // back finds it paused until the player resumes. While the button is off (the countdown, a
    // lesson step) the pause waits for it, every step, until the player is back.
    static void Focus_Lost(C_Fight& fight);
    static void Focus_Gained(C_Fight& fight);
    // The key legend beside the battle-menu window, shown and hidden with it.
    static void Legend_Add(C_Fight& fight);
};
