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
    // The shots at a destroyed prop are called off: the forced target lets go of its serial (the
    // marker and the prop's own flag are Prop_Gone's).
    void Prop_Shots_Gone(int serial) {
        if (MB_Prop_ == serial) MB_Prop_ = 0;
    }

    C_Monster* Monster(const C_Battle_World& world) const;
    C_Prop* Prop(const C_Battle_World& world) const;

    int MB_Monster() const { return MB_Monster_; }  // serial, 0 none
    int MB_Prop() const { return MB_Prop_; }        // serial, 0 none
    // Serial last marked: -1 none chosen, 0 once the chosen one has gone.
    int MB_Num() const { return MB_Num_; }
    bool MB_Prop_True() const { return MB_Prop_True_; }  // the last marked was a prop
    const pine::Handle<pine::Sprite>& MB_Sprite() const { return MB_Sprite_; }

  private:
    int MB_Monster_ = 0;
    int MB_Prop_ = 0;
    int MB_Num_ = -1;
    bool MB_Prop_True_ = false;
    pine::Handle<pine::Sprite> MB_Sprite_;

    void Marker_Show(pine::Sprite& picture, float scale);
    void Marker_Remove();
};
