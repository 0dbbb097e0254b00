#pragma once
// The bullets' share of the frame: creating shots, beams and blasts, their flight and hits, area
// damage, and letting go of targets that have gone.

#include <vector>

#include "battle/C_Battle_World.h"
#include "pine/Geometry.h"
#include "pine/NodeHandle.h"

class C_Battery;
class C_Beam_Sounds;
class C_Battle_Clock;
class C_Battle_Random;
class C_Bullet;
class C_MB_Target;
class C_Monster;
class C_Prop;
class C_Top_Bar;

namespace pine {
class Node;
}

class C_Bullet_Fly {
  public:
    // `field`: the battlefield layer the shots and blasts are drawn on; the top bar shows the
    // boss's life.
    C_Bullet_Fly(C_Battle_World& world, C_Beam_Sounds& beams, C_MB_Target& target,
                 const C_Battle_Clock& clock, C_Battle_Random& dice, const pine::Handle<pine::Node>& field,
                 C_Top_Bar& top)
        : World(world), Beams(beams), Target(target), Clock(clock), Dice(dice), Field(field), Top(top) {}
    C_Bullet_Fly(const C_Bullet_Fly&) = delete;
    C_Bullet_Fly& operator=(const C_Bullet_Fly&) = delete;

    // A shot (or beam, or the picture of an area blast) of the turret, leaving at `angle`.
    void ADD_Bullet(C_Battery& battery, float angle);
    // Every flying bullet moves and tests its hits, beams burn; then the sweep.
    void Bullet_UpDate(float dt);
    // One bullet's hit test, outside the frame.
    void Bullet_Hit_Updata(C_Bullet& bullet);
    // A piercing bullet has hit this monster (prop) already.
    bool ChuanTouBullet_IsHit_TheMonst(const C_Monster& monster, const C_Bullet& bullet) const;
    bool ChuanTouBullet_IsHit_TheProp(const C_Prop& prop, const C_Bullet& bullet) const;
    void Bullet_BOOM(pine::Vec2 point);
    // Area damage of the turret with this serial (it may have been sold meanwhile).
    void FanWei_Fire_HuiDiao(int batteryNum);
    // Shots that left the field end; the sweep erases them with the finished ones.
    void Bullet_Dead();
    // The bullets and turrets aiming at a monster (prop) that goes let go of it.
    void Monster_Dead_Bullet_Remove(C_Monster& monster);
    void Prop_Dead_Bullet_Remove(C_Prop& prop);

    // The frame's gathered hit boxes, kept to save their allocation.
    std::vector<C_Monster_Box> Bullet_Hit_Boxes;

  private:
    void Boss_Bar_Show(const C_Monster& monster);
    void Monster_Damage(C_Monster& monster, float damage);
    void Monster_Hit(C_Bullet& bullet, C_Monster& monster);
    void Prop_Hit(C_Bullet& bullet, C_Prop& prop);
    void Bullet_Hit_Test(C_Bullet& bullet, const std::vector<C_Monster_Box>& boxes);

    C_Battle_World& World;
    C_Beam_Sounds& Beams;
    C_MB_Target& Target;
    const C_Battle_Clock& Clock;
    C_Battle_Random& Dice;
    const pine::Handle<pine::Node>& Field;
    C_Top_Bar& Top;
};
