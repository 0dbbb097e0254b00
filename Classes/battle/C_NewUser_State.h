#pragma once
// Where the first-play lessons stand: which lesson runs and its step. The parts read it to act as
// the lesson wants (and move the step where a lesson's wait begins); the step machine itself,
// C_NewUser, moves it on when the battle tells it a step is done.

class C_NewUser_State {
  public:
    // NewUser_Step: the step the lesson performs next (-1: no lesson). Performing a step shows its
    // hand and caption, unlocks what it needs and moves on to the step that waits for the player.
    enum Step : int {
        // The building lesson (chapter 1 level 1); the card lesson starts here too.
        Step_First = 0,          // the cell to build on
        Step_Build_Menu = 1,     // tapped: the build menu opens, the hand on its button
        Step_Built = 2,          // built: the hand on the new turret
        Step_Ring = 3,           // waits for the tap on the turret
        Step_Upgrade = 4,        // tapped: the ring, the hand on its upgrade
        Step_Upgraded = 5,       // the upgrade is made: coins, then the first wave
        Step_Building_Done = 6,  // the building lesson leaves the battle to the player
        // The card lesson (chapter 1 level 2).
        Step_Card_Ring = 20,         // built, the turret tapped: the hand on the upgrade card
        Step_Card_Used = 21,         // upgraded by the card: the hand on the turret again
        Step_Move_Ring = 22,         // tapped: the hand on the relocation card
        Step_Move_Card = 23,         // pressed: the hand on the target cell
        Step_Move_Target = 24,       // waits for the tap on the target cell
        Step_Moved = 25,             // moved: the first wave
        Step_Waves = 26,             // the waves run until the repair step
        Step_Repair = 30,            // the hero is down to 4 lives: paused, the repair card shows
        Step_Repaired = 31,          // repaired: the battle goes on
        Step_Wait_Second_Wave = 32,  // the secret weapon waits for the second wave
        Step_Secret_Weapon = 33,     // its button is unlocked and the lesson waits for the press
        Step_Done = 34,              // the card lesson is over
    };

    // The card lesson keeps the secret weapon locked until its own step unlocks it.
    bool Locks_Secret_Weapon() const { return NewUser_Prop && NewUser_Step < Step_Secret_Weapon; }

    bool NewUser_True = false;  // the lesson decides every tap
    bool NewUser_Prop = false;  // the card lesson runs
    bool NewUser_Boost = false;
    bool NewUser_Wait = false;
    bool NewUser_Ready = true;
    int NewUser_Step = -1;
    bool NewUser_Gift = false;
    bool NewUser_Gift_Done = false;
    bool NewUser_Gift_Show = false;  // the gift's caption is on screen
};
