#pragma once
// Where the first-play lessons stand: which lesson runs and its step. The parts read it to act as
// the lesson wants (and move the step where a lesson's wait begins); the step machine itself,
// C_NewUser, moves it on when the battle tells it a step is done.

class C_NewUser_State {
  public:
    // The steps the rest of the battle starts or waits for (NewUser_Step; -1: no lesson).
    enum Step : int {
        Step_First = 0,              // both lessons start here
        Step_Upgraded = 5,           // building lesson: the upgrade is made, the first wave comes next
        Step_Repair = 30,            // card lesson: the hero is down to 4 lives, the repair card shows
        Step_Wait_Second_Wave = 32,  // repaired: the secret weapon waits for the second wave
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
