#pragma once
// The two first-play lessons of the battle, one step machine over the running C_Fight: the
// building lesson (chapter 1 level 1: build on a given cell, upgrade, then the first wave) and
// the card lesson (chapter 1 level 2: upgrade card, relocation card, then repair and the secret
// weapon during the waves). Each step rebuilds the overlay (a pulsing hand and a caption) and
// unlocks only the controls it needs. The battle owns it and reaches its state under the old
// NewUser_* names.

#include <memory>

#include "pine/Node.h"
#include "pine/Sprite.h"

class C_Fight;

class C_NewUser {
  public:
    // The cell both lessons build on, and the card lesson's relocation target.
    static constexpr int Cell_Column = 3;
    static constexpr int Cell_Row = 3;
    static constexpr int Target_Column = 12;
    static constexpr int Target_Row = 3;

    // The steps the rest of the battle starts or waits for (NewUser_Step; -1: no lesson).
    enum Step : int {
        Step_First = 0,              // both lessons start here
        Step_Upgraded = 5,           // building lesson: the upgrade is made, the first wave comes next
        Step_Repair = 30,            // card lesson: the hero is down to 4 lives, the repair card shows
        Step_Wait_Second_Wave = 32,  // repaired: the secret weapon waits for the second wave
        Step_Secret_Weapon = 33,     // its button is unlocked and the lesson waits for the press
        Step_Done = 34,              // the card lesson is over
    };

    explicit C_NewUser(C_Fight& fight) : Fight(fight) {}
    C_NewUser(const C_NewUser&) = delete;
    C_NewUser& operator=(const C_NewUser&) = delete;

    bool NewUser_True = false;  // the lesson decides every tap
    bool NewUser_Prop = false;  // the card lesson runs
    bool NewUser_Boost = false;
    bool NewUser_Wait = false;
    bool NewUser_Ready = true;
    int NewUser_Step = -1;
    bool NewUser_Gift = false;
    bool NewUser_Gift_Done = false;
    bool NewUser_Gift_Show = false;         // the gift's caption is on screen
    pine::Handle<pine::Node> NewUser_Node;  // the lesson overlay, on the battle layer at z 18

    // The card lesson keeps the secret weapon locked until its own step unlocks it.
    bool Locks_Secret_Weapon() const { return NewUser_Prop && NewUser_Step < Step_Secret_Weapon; }
    // Rebuilds the overlay and performs the current step, usually moving it on.
    void Set();
    // The lesson's rule for a tap on the battlefield while it holds the taps (NewUser_True);
    // true when the tap was taken.
    bool Touch(int column, int row);
    // The building lesson's card gift, when the last wave of its battle is beaten: one card of
    // each kind, saved at once, a caption for 3 s, then the battle goes on to its victory.
    // Repeated calls while the caption shows do nothing.
    void Gift();
    // The lessons' pointing hand: anchored at its top-left corner, pulsing forever.
    static std::unique_ptr<pine::Sprite> Hand(pine::Vec2 at);

  private:
    C_Fight& Fight;
};
