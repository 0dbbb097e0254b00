#pragma once
// A turret of a running battle. The battle owns it in Battery_List and refers to it by
// Battery_Num; it refers to its target by serial (MB_Monster, MB_Prop), looked up in the battle's
// lists each time, so a target that has gone simply is not found.

#include <vector>

#include "pine/Geometry.h"
#include "pine/JsonWriter.h"
#include "pine/Sprite.h"
#include "pine/SpriteFrame.h"

class C_Monster;
class C_Prop;
class C_Bullet;
class C_Battle_World;

inline constexpr int Battery_Kinds = 18;

// Fire kinds (Fire_Type); any other value fires ordinary shots.
inline constexpr int Fire_FanWei = 1;    // area blast around the turret
inline constexpr int Fire_ChuanTou = 3;  // piercing
inline constexpr int Fire_ChiXu = 4;     // beam
inline constexpr int Fire_ZhiXian = 5;   // straight, ignores the target once fired

// The kind whose head never turns to its target.
inline constexpr int Battery_Never_Aims = 10;

class C_Battery {
  public:
    pine::Handle<pine::Sprite> Battery_DiTu;    // base
    pine::Handle<pine::Sprite> Battery_Sprite;  // head: range tests and aim start here
    pine::Handle<pine::Sprite> FanWei_Sprite;   // range circle, child of the head
    pine::Handle<pine::Sprite> LevelUp_Sprite;  // upgrade badge
    int MB_Type = 0;                            // 0 none, 1 monster, 2 prop
    int MB_Monster = 0;                         // serial, 0 none
    int MB_Prop = 0;                            // serial, 0 none
    int Battery_Level = 1;
    int LevelUp_Gold = 0;
    int Bullet_Num = 1;    // bullets per shot
    int Battery_Buff = 0;  // effect kind its hits apply, 0 none
    int Fire_Type = 0;
    int Battery_Num = 0;       // serial
    int Battery_ID = 0;        // kind 1..18
    int FanWei_Tag = 0;        // tag of its pending area damage: Battery_Num + 1000
    float Battery_ATK = 0.0f;  // per hit; per second for beams
    float Battery_R = 0.0f;    // range radius, design units
    float Battery_Angle = 0.0f;
    float Fire_Time = 0.0f;  // seconds since the last shot
    float CD_Time = 0.0f;
    bool Is_Follow = true;  // bullets take the turret's target
    bool Is_Rotate_Bullet = false;
    bool Is_NotRotate = false;  // neither head nor bullets turn; only the angle is kept
    bool Is_Fire_DH = true;
    bool Is_Live = true;
    bool Is_Sold = false;                       // the next sweep erases it
    std::vector<pine::SpriteFramePtr> Fire_DH;  // firing frames, once at 0.05 s each
    int Battery_Editor = 0;                     // 1: its hits show no hit picture

    // Head position, design units.
    pine::Vec2 Head_Point() const;
    // The monster's body (or the prop) is within range of the head.
    bool Reaches(const C_Monster& monster) const;
    bool Reaches(const C_Prop& prop) const;
    // Aims at the current target, looked up in the world.
    void Battery_XuanZhuan(const C_Battle_World& world);
    // Turns the head to the point and keeps the angle; returns it. A point on the head itself
    // has no direction: head and angle stay as they were.
    float Battery_XuanZhuan_2(pine::Vec2 point);
    // Keeps the angle to the point, leaving the head as it is.
    float Battery_Bullet_NotRemove_XuanZhuan(pine::Vec2 point);
    // Plays the firing frames once, after stopping the head's actions.
    void Fire_DH_Play();

    // The hidden range circle, centred on the head and behind it, scaled to the range.
    void FanWei_Show();
    // One level up: stats and pictures from the table; aims again at its target in the world.
    void Level_Up(const C_Battle_World& world);
    // Sold or cleared away: its pictures go, and its pending area blast, an action of the battle
    // layer under FanWei_Tag; its targets are dropped; no gold. The next sweep erases it.
    void Sell(pine::Node& battle);

    void Dump(pine::JsonWriter& json) const;
};
