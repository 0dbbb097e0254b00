#pragma once
// The monsters of the waves and the hero they walk to: spawning a wave hidden at the path starts,
// releasing and walking, deaths and escapes, the hero's life, and the tap that forces a monster
// as target.

#include "pine/Sprite.h"

class C_Fight;
class C_Battery;
class C_Monster;
class C_Prop;
class C_Bullet;
namespace pine {
class ProgressBar;
}

class C_Wave {
  public:
    explicit C_Wave(C_Fight& fight) : Fight(fight) {}
    C_Wave(const C_Wave&) = delete;
    C_Wave& operator=(const C_Wave&) = delete;

    // Creates all monsters of wave The_BoCi, hidden at their path starts.
    void Monster_Creat();
    void ADD_Monster(int monsterId, bool boss, bool elite, int monsterPath, float monsterLife,
                     float monsterSpeed, int deadGold, int z);
    void Monster_Update(float dt);
    void Monster_MoveOut();
    void Monster_Dead();
    void Monster_End(C_Monster& monster, bool killed);
    void Hero_DH(int life);
    void Hero_LifeCount(int life);
    void Hero_LifeCount_2(int digit, pine::Vec2 position);
    void Hero_Editor();
    void Editor_MonsterOut(pine::Vec2 point, bool boss, bool elite);
    void Editor_MonsterDead(pine::Vec2 point);
    // Design point; true when an active monster was tapped.
    bool Chouse_Monster_PD(pine::Vec2 point);
    pine::Handle<pine::Sprite> Hero_Sprite;
    pine::Handle<pine::Sprite> Hero_LifeShow;

  private:
    C_Fight& Fight;
};
