#pragma once
// What a part tells the battle instead of calling into it; the battle (C_Fight) does what follows.

class C_Battle_Events {
  public:
    virtual ~C_Battle_Events() = default;
    // A window over the field holds the battle (its clock, the beam loops, the bar's holders) and
    // lets it go; a battle that is ending stays held.
    virtual void Hold_Battle() = 0;
    virtual void Release_Battle() = 0;
    // The field is empty and another wave is due (or one is already announced).
    virtual void Wave_Wanted() = 0;
};
