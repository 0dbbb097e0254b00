#pragma once
// A destructible object of the battlefield. It covers one to nine cells (its footprint, by kind)
// and blocks building until shot down. The battle owns it in Prop_List and refers to it by
// Prop_Num; its pictures belong to the scene tree.

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/C_Hit_Record.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/JsonWriter.h"
#include "pine/Sprite.h"

namespace pine {
class ProgressBar;
}

class C_Prop {
  public:
    bool Prop_Chouse = false;                // the player's forced target
    pine::Handle<pine::Sprite> Prop_Sprite;  // empty once destroyed
    float Prop_Life = 0.0f;
    float Prop_LifeMax = 0.0f;
    float Prop_HitW = 0.0f;  // hit half extents, also added to a turret's range
    float Prop_HitH = 0.0f;
    int Prop_X = 0;  // anchor cell
    int Prop_Y = 0;
    int Prop_Num = 0;  // serial
    int Prop_Gold = 0;
    int Prop_ID = 0;  // kind = footprint
    int Buff_ID = 0;  // only the burn (1) is ever put on a prop; 0 none
    int Buff_Level = 0;
    float Buff_Time = 0.0f;
    pine::Handle<pine::Sprite> Buff_Sprite;
    float Prop_Kard = 0.0f;  // chance 0..1 of a card drop
    std::array<int, Scene_Prop_Kards> Prop_KardID{-1, -1, -1, -1, -1, -1};
    pine::Vec2 Prop_Point;  // picture position, design units
    pine::Handle<pine::ProgressBar> Life_Bar;
    float Life_Bar_Time = 0.0f;
    pine::Handle<pine::Sprite> Editor_Pic;
    pine::Handle<pine::Sprite> Editor_Sprite;
    C_Hit_Record Hit_Bullet;
    int Dead_Tag = 0;          // reward on destruction: 0 none, 1 turrets, 2 time
    bool Is_Finished = false;  // destroyed and paid: the next sweep erases it
    std::map<int, _Scene_Battery_Struct> Dead_Batterys;

    // Cells (column, row) covered by a prop of `kind` anchored at (column, row); rows grow
    // downwards from the anchor.
    static std::vector<std::pair<int, int>> FootPrint(int kind, int column, int row);

    // Puts the picture at Prop_Point on the parent as Prop_Sprite, with its hidden life bar.
    void ADD_Prop(pine::Node& parent, int z, std::unique_ptr<pine::Sprite> picture);
    // Runs the burn, if any.
    void Prop_Buff(float dt);
    void Prop_Editor_Pic(int batteryKind);
    void Prop_Editor();
    void Prop_Editor_Remove();
    // Life bar at Prop_Life / Prop_LifeMax.
    void Life_Bar_Show();

    bool Hit_Bullet_Has(int bulletNum) const { return Hit_Bullet.Has(bulletNum); }
    void Hit_Bullet_Add(int bulletNum) { Hit_Bullet.Add(bulletNum); }

    void Dump(pine::JsonWriter& json) const;
};
