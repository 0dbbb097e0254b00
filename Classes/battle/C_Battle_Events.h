#pragma once
// What a part tells the battle instead of calling into it; the battle (C_Fight) does what follows.

class C_Battle_Events {
  public:
    virtual ~C_Battle_Events() = default;
    // The player's pause and resume (the pause button, a lesson step that stops the battle): the
    // battle's clock, the beam loops and the bar's holders stop and go on together.
    virtual void Pause_Battle() = 0;
    virtual void Resume_Battle() = 0;
    // A window over the field holds the battle (as a pause does) and lets it go; a battle that
    // is ending stays held.
    virtual void Hold_Battle() = 0;
    virtual void Release_Battle() = 0;
    // The field is empty and another wave is due (or one is already announced); a lesson asks
    // for its first wave the same way.
    virtual void Wave_Wanted() = 0;
    // What the running lesson step waits for was done (a turret built or upgraded, a card used,
    // the hero down to the repair step's lives): the lesson moves on.
    virtual void Lesson_Step_Done() = 0;
    // The building lesson's battle has beaten its last wave: the card gift comes before the victory.
    virtual void Lesson_Gift_Due() = 0;
    // An end window is up: the battle stops for good and nothing under the window takes a tap.
    virtual void Battle_Over() = 0;
    // Retry: a new battle of the same level replaces this one.
    virtual void Battle_Again() = 0;
};
