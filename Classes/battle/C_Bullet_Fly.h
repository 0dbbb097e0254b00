#pragma once
// The bullets' share of the frame: creating shots, beams and blasts, their flight and hits, area
// damage, and letting go of targets that have gone.

#include <vector>
#include "battle/C_Battle_World.h"
#include "pine/Geometry.h"

class C_Fight;
class C_Battery;
class C_Monster;
class C_Prop;
class C_Bullet;
namespace pine {
class ProgressBar;
}

class C_Bullet_Fly {
  public:
    explicit C_Bullet_Fly(C_Fight& fight) : Fight(fight) {}
    C_Bullet_Fly(const C_Bullet_Fly&) = delete;
    C_Bullet_Fly& operator=(const C_Bullet_Fly&) = delete;

    void ADD_Bullet(C_Battery& battery, float angle);
    void Bullet_UpDate(float dt);
    void Bullet_Hit_Updata(C_Bullet& bullet);
    bool ChuanTouBullet_IsHit_TheMonst(const C_Monster& monster, const C_Bullet& bullet) const;
    bool ChuanTouBullet_IsHit_TheProp(const C_Prop& prop, const C_Bullet& bullet) const;
    void Bullet_BOOM(pine::Vec2 point);
    // Area damage of the turret with this serial (it may have been sold meanwhile).
    void FanWei_Fire_HuiDiao(int batteryNum);
    void Bullet_Dead();
    void Monster_Dead_Bullet_Remove(C_Monster& monster);
    void Prop_Dead_Bullet_Remove(C_Prop& prop);
    std::vector<C_Monster_Box> Bullet_Hit_Boxes;

  private:
    C_Fight& Fight;
};
