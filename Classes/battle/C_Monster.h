#pragma once
// A monster of a running battle. The battle owns it in Monster_List and refers to it by
// Monster_Num; its pictures belong to the scene tree (Monster_Layer).
//
// The walk of a path segment is the engine's move action on the picture, run under Move_Tag. The
// engine drops an action once it ends, so the monster keeps what it needs to tell a finished
// segment from one it stopped itself (a stopping effect, a pause).

#include <array>
#include <string>
#include <vector>

#include "battle/C_Hit_Record.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/JsonWriter.h"
#include "pine/ProgressBar.h"
#include "pine/Sprite.h"

// A path point, column and row, as the monster walks it.
struct _Monster_Point_Struct {
    float X = -1.0f;
    float Y = -1.0f;
};

inline constexpr float Monster_Walk_Delay = 0.15f;  // seconds per walk frame

class C_Monster {
  public:
    pine::Handle<pine::Sprite> Monster_Sprite;  // empty once removed
    // The segment's move: issued and not dropped. Move_Stopped: stopped on purpose (it has not
    // finished, it waits to be re-issued). Move_Target: where it goes, design units.
    bool Move_Action = false;
    bool Move_Stopped = false;
    pine::Vec2 Move_Target;
    static constexpr int Move_Tag = 1;
    float Monster_Speed = 0.0f;  // design units per second
    float Monster_Life = 0.0f;
    float Monster_LifeMax = 0.0f;
    float Move_Time = 0.0f;      // seconds left on the segment, for information
    float Life_Bar_Time = 0.0f;  // the life bar shows while > 0
    float Monster_HitW = 0.0f;   // hit-box half extents, scaled with the picture
    float Monster_HitH = 0.0f;
    float Move_All_Time = 0.0f;  // game seconds since release
    int DeadGold = 0;
    // Slot A status effect (kinds 2..6) and slot B (the burn).
    int Buff_ID = -1;
    int Buff_Level = 0;
    float Buff_Time = 0.0f;
    pine::Handle<pine::Sprite> Buff_Sprite;
    float Buff_Speed = 1.0f;
    int Buff1_True = 0;
    int Buff1_Level = 0;
    float Buff1_Time = 0.0f;
    pine::Handle<pine::Sprite> Buff1_Sprite;
    int Path_Index = 1;  // the point walked to
    int Monster_ID = 0;
    int Monster_Num = 0;  // serial
    std::array<_Monster_Point_Struct, Scene_Path_Points> Monster_Path{};
    bool Is_Live = false;
    bool Is_Remove = false;
    bool Is_Move = false;
    bool Is_BOSS = false;
    bool Is_Elite = false;
    bool Monster_Chouse = false;  // the player's forced target
    bool Out_True = false;        // reached the end of its path
    bool Is_Finished = false;     // its death or escape was dealt with: the next sweep erases it
    pine::Vec2 Dead_Point;
    pine::Handle<pine::ProgressBar> Life_Bar;
    pine::Handle<pine::Sprite> Editor_Pic;     // short hit picture
    pine::Handle<pine::Sprite> Editor_Sprite;  // beam-hit marker
    C_Hit_Record Hit_Bullet;

    // Active: released, walking, not removed. Only active monsters walk, are targeted and hit.
    bool Is_Active() const { return Is_Move && Is_Live && !Is_Remove; }
    // Middle of the body, where turrets aim and bullets hit: the picture stands on its anchor at a
    // tenth of its height, so the feet raised by 0.4 of the drawn height.
    static pine::Vec2 Body_Centre(const pine::Sprite& picture);

    // Copies the path up to its first point with a negative column.
    void Path_Set(const _Scene_Path& path);
    // Points the path holds.
    int Path_Length() const;
    bool Path_Has(int index) const;
    // Grid point to design units: cell centre.
    static pine::Vec2 Point_To_Design(_Monster_Point_Struct point);

    // Picture at path point 0 on `parent` (z 1001 for a boss), hidden, with its walk, shadow and
    // hidden life bar; then faces its first segment.
    void ADD_Monster(int monsterId, bool boss, pine::Node& parent, int z);
    // One monster's frame; the pass over them all is C_Wave::Monster_Update.
    void Monster_UpDate(float dt);
    // Walks to the path point `index` at the monster's own speed.
    void Move_To(int index);
    float Move_Time_Count(pine::Vec2 target) const;
    // The segment ended on its own.
    bool Move_Finished() const;
    void Monster_MoveEnd();
    void Monster_Turn();
    void Remove_Monster();
    // factor <= 0 stands still; otherwise re-issues the segment at factor x speed x Buff_Speed.
    void Monster_JianSu(float factor);

    // Status effects (their own issue): the frame's effects, and re-applying slot A's movement
    // part after the move was re-issued.
    void BUFF(float dt);
    void Monster_Buff(int kind);

    // Hit pictures.
    void Monster_Editor_Pic(int batteryKind);
    void Monster_Editor();
    void Monster_Editor_Remove();
    void Life_Bar_Show();

    bool Hit_Bullet_Has(int bulletNum) const { return Hit_Bullet.Has(bulletNum); }
    void Hit_Bullet_Add(int bulletNum) { Hit_Bullet.Add(bulletNum); }

    void Dump(pine::JsonWriter& json) const;

  private:
    void Walk_Start(float delay);
    void Move_Run(float duration);
    int Move_Last_Index() const;
};
