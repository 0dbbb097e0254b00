#pragma once
// The player's forced target: one monster or one prop at a time, tapped on the battlefield, that
// every turret in range shoots first. It keeps serials only, looked up in the battle world, and
// the marker picture that hangs from the target's picture.

#include "pine/Sprite.h"

class C_Battle_World;
class C_Monster;
class C_Prop;

class C_MB_Target {
  public:
    int MB_Monster = 0;         // serial, 0 none
    int MB_Prop = 0;            // serial, 0 none
    int MB_Num = -1;            // serial last marked: -1 none chosen, 0 once the chosen one has gone
    bool MB_Prop_True = false;  // the last marked was a prop
    pine::Handle<pine::Sprite> MB_Sprite;

    // Nothing forced: the marker goes, the marked monster or prop is no longer marked.
    void clear(C_Battle_World& world);
    // The monster (or prop) becomes the forced target, marked with the marker at `scale`; any
    // earlier one is let go of.
    void Choose_Monster(C_Battle_World& world, C_Monster& monster, float scale);
    void Choose_Prop(C_Battle_World& world, C_Prop& prop);
    // The monster or prop leaves the battle (killed, escaped, destroyed): the forced target goes
    // with it and MB_Num keeps 0 to tell so.
    void Monster_Gone(const C_Monster& monster);
    void Prop_Gone(C_Prop& prop);

    C_Monster* Monster(const C_Battle_World& world) const;
    C_Prop* Prop(const C_Battle_World& world) const;

  private:
    void Marker_Show(pine::Sprite& picture, float scale);
    void Marker_Remove();
};
