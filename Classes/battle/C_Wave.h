#pragma once
// The monsters of the waves and the hero they walk to: spawning a wave hidden at the path starts,
// releasing and walking, deaths and escapes, the hero's life, and the tap that forces a monster
// as target.

#include "data/C_XML_SceneLoad.h"
#include "pine/Sprite.h"

class C_Battle_Events;
class C_Battle_State;
class C_Battle_World;
class C_Bullet_Fly;
class C_MB_Target;
class C_Monster;
class C_NewUser_State;

class C_Wave {
  public:
    // What the waves reach: the world, the forced target, the score, the bullets aiming at a
    // monster that goes, the lesson (its hooks on lives and waves), the field and monster layers,
    // the level's paths and the hero's point, the time since the last release, whether a wave is
    // announced; and the battle, told when the field is empty and a wave is due.
    struct Inputs {
        C_Battle_World& World;
        C_MB_Target& Target;
        C_Battle_State& State;
        C_Bullet_Fly& Fly;
        C_NewUser_State& Lesson;
        const pine::Handle<pine::Node>& Field;
        const pine::Handle<pine::Node>& Monster_Layer;
        const _Scene_Path& Path_1;
        const _Scene_Path& Path_2;
        const pine::Vec2& Hero_Point;
        float& Out_Time;
        const bool& Is_Wave_Wait;
        C_Battle_Events& Events;
    };
    explicit C_Wave(const Inputs& inputs) : In(inputs) {}
    C_Wave(const C_Wave&) = delete;
    C_Wave& operator=(const C_Wave&) = delete;

    // --- spawning and the frame ------------------------------------------------------------
    // Creates all monsters of wave The_BoCi, hidden at their path starts.
    void Monster_Creat();
    // One monster of the level's wave table; `z` orders the queue (the first one on top).
    void ADD_Monster(int monsterId, bool boss, bool elite, int monsterPath, float monsterLife,
                     float monsterSpeed, int deadGold, int z);
    // The monsters' share of the frame: releases, deaths, then walking and effects.
    void Monster_Update(float dt);
    // No monster left: the next wave, the lesson's gift or the victory; else the next release.
    void Monster_MoveOut();
    // Deals with every killed or escaped monster, then sweeps.
    void Monster_Dead();
    // One death or escape: the forced target, the reward or the hero's life, the pictures.
    void Monster_End(C_Monster& monster, bool killed);

    // --- the hero --------------------------------------------------------------------------
    // The hero's picture for `life` (it changes at 10, 9 and 6), the defeat at 0, the card
    // lesson's repair step at 4.
    void Hero_DH(int life);
    // The life count above the hero.
    void Hero_LifeCount(int life);
    void Hero_LifeCount_2(int digit, pine::Vec2 position);
    void Hero_Editor();

    // --- effects and taps ------------------------------------------------------------------
    void Editor_MonsterOut(pine::Vec2 point, bool boss, bool elite);
    void Editor_MonsterDead(pine::Vec2 point);
    // Design point; true when an active monster was tapped (it becomes the forced target, or
    // stops being it on a second tap).
    bool Chouse_Monster_PD(pine::Vec2 point);

    pine::Handle<pine::Sprite> Hero_Sprite;
    pine::Handle<pine::Sprite> Hero_LifeShow;

  private:
    Inputs In;
};
