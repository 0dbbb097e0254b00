#pragma once
// Where the first-play lessons stand: which lesson runs and its step. The parts read it to act as
// the lesson wants, and move the step through the operations below where a lesson's wait begins
// or ends; the step machine itself, C_NewUser, moves it on when the battle tells it a step is done.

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

    enum Lesson { No_Lesson, Building_Lesson, Card_Lesson };
    // A new battle: `lesson` runs from its first step (the building lesson ends with a gift, the
    // card lesson's first wave is boosted), or none does.
    void Start(Lesson lesson);
    // The card lesson: the hero is down to 4 lives, the repair step is due and waits for the
    // second wave; the second wave came; the secret weapon was used, the lesson is over.
    void Repair_Due();
    void Second_Wave_Came() { NewUser_Wait_ = false; }
    void Secret_Weapon_Used() { NewUser_Step_ = Step_Done; }

    // The card lesson keeps the secret weapon locked until its own step unlocks it.
    bool Locks_Secret_Weapon() const { return NewUser_Prop_ && NewUser_Step_ < Step_Secret_Weapon; }

    bool NewUser_True() const { return NewUser_True_; }  // the lesson decides every tap
    bool NewUser_Prop() const { return NewUser_Prop_; }  // the card lesson runs
    bool NewUser_Boost() const { return NewUser_Boost_; }
    bool NewUser_Wait() const { return NewUser_Wait_; }
    bool NewUser_Ready() const { return NewUser_Ready_; }
    int NewUser_Step() const { return NewUser_Step_; }
    bool NewUser_Gift() const { return NewUser_Gift_; }
    bool NewUser_Gift_Done() const { return NewUser_Gift_Done_; }
    bool NewUser_Gift_Show() const { return NewUser_Gift_Show_; }  // the gift's caption is on screen

  private:
    // The step machine moves the steps; the tests put a lesson at a step through BattleSetup.
    friend class C_NewUser;
    friend struct BattleSetup;

    bool NewUser_True_ = false;
    bool NewUser_Prop_ = false;
    bool NewUser_Boost_ = false;
    bool NewUser_Wait_ = false;
    bool NewUser_Ready_ = true;
    int NewUser_Step_ = -1;
    bool NewUser_Gift_ = false;
    bool NewUser_Gift_Done_ = false;
    bool NewUser_Gift_Show_ = false;
};

inline void C_NewUser_State::Start(Lesson lesson) {
    *this = C_NewUser_State{};
    NewUser_True_ = lesson != No_Lesson;
    NewUser_Prop_ = lesson == Card_Lesson;
    NewUser_Boost_ = lesson == Card_Lesson;
    NewUser_Gift_ = lesson == Building_Lesson;
    NewUser_Step_ = lesson != No_Lesson ? Step_First : -1;
}

inline void C_NewUser_State::Repair_Due() {
    NewUser_Wait_ = true;
    NewUser_Ready_ = false;
    NewUser_Step_ = Step_Repair;
}
