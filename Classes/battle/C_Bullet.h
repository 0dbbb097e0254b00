#pragma once
// A shot in flight, or a beam standing on its turret. The battle owns it in Bullet_List and it
// refers to its turret and target by serial (Battery_Num, MB_Monster, MB_Prop), looked up in the
// battle's lists every frame; a target that has gone is simply not found.
//
// Steps are per frame, not per second: Bullet_Speed is design units a frame at the plain pace,
// times the battle's pace (the game seconds a frame holds: twice under speed-up).

#include "pine/Geometry.h"
#include "pine/JsonWriter.h"
#include "pine/Sprite.h"

class C_Monster;
class C_Prop;
class C_Battle_World;

inline constexpr float Bullet_Step_Unset = -9999.0f;

class C_Bullet {
  public:
    pine::Handle<pine::Sprite> Bullet_Sprite;  // empty once removed
    int MB_Type = 0;                           // 0 no target (flies straight), 1 monster, 2 prop
    int Battery_ID = 0;
    int Battery_Level = 0;
    int Battery_Num = 0;  // serial of the turret that fired it
    int Bullet_Buff = 0;
    int Bullet_Num = 0;  // serial
    int MB_Monster = 0;  // serial, 0 none
    int MB_Prop = 0;     // serial, 0 none
    float Bullet_Speed = 0.0f;
    float Speed_X = Bullet_Step_Unset;
    float Speed_Y = Bullet_Step_Unset;
    float Bullet_Angle = 0.0f;
    float Bullet_ATK = 0.0f;  // per hit; per second for a beam
    float Bullet_HitR = 0.0f;
    bool Hit_Remove = false;  // ends at its first hit
    bool Is_Live = false;
    bool Is_Show = false;
    bool Is_Dead = false;
    bool Is_BOOM = false;
    bool Is_Rotate = false;
    bool Is_Move = false;
    bool Is_ChiXu = false;   // beam
    float Step_Pace = 1.0f;  // the pace Speed_X and Speed_Y were worked out for
    bool Is_NotEditor = false;

    bool Is_Flying() const { return Is_Show && Is_Live && !Is_Dead; }
    bool Is_Finished() const { return Is_Dead && !Is_Show && !Is_Live; }

    pine::Vec2 Position() const;
    // One frame's step toward its target in the world at `pace` (a beam turns and stretches
    // instead).
    void MoveToMB(const C_Battle_World& world, float pace);
    // Step of length `speed` along `angle` (degrees clockwise from up), reduced into (-180, 180].
    static void Speed_Count(float speed, float angle, float& stepX, float& stepY);
    bool Hit_Monster(const C_Monster& monster) const;
    bool Hit_Prop(const C_Prop& prop) const;
    bool Bullet_Out() const;
    void Bullet_Remove();
    // Beam: turns to the target and stretches to reach it.
    void Bullet_XuanZhuan(const C_Battle_World& world);
    // Turns the picture toward the point; returns the angle. A point on the bullet keeps the
    // picture as it is.
    float Bullet_XuanZhuan_2(pine::Vec2 point);
    // Stops aiming at a target that has gone and flies on along its current step.
    void MB_Lost();

    void Dump(pine::JsonWriter& json) const;

  private:
    void Step_Toward(pine::Vec2 target, float pace);
    void Step_Rescale(float pace);
};
