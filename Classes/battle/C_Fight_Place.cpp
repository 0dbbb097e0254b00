// Turrets and props put on the grid: built, preset by the level, or covering cells.

#include <algorithm>
#include <cstddef>

#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Fight.h"
#include "battle/C_GetGold.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "data/Level_Limits.h"
#include "data/XmlRead.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/ProgressBar.h"

// Puts turrets and props on the map and takes props off again. ADD_Battery is the shared way in
// for bought, preset and prop-dropped turrets, while ADD_Prop fills the level's props from the
// scene data. Both write their serial numbers into Map_ShuZu, so grid and lists have to change
// together. Prop_Update then runs each frame and, when a prop's life is gone, frees its cells
// before paying rewards, because a reward may be a turret standing on those same cells.
static_assert(Map_Columns == Level_Grid_Columns && Map_Rows == Level_Grid_Rows);
// Turret kinds index kLooks directly, so the limit used by the level data has to agree with the
// one that sizes the table.
static_assert(Battery_Kinds == Level_Turret_Kinds);

namespace {

// Level-1 pictures of each kind; higher levels come from the turret table.
struct Battery_Look {
    const char* base;  // null: no base picture
    const char* head;
    const char* fire;  // second firing frame (the head frame is the first); null: no firing animation
    bool spins;        // head turns on its own, bullets spin
    bool spinningBullets;
};

// Indexed by kind, with an unused row 0 because kinds start at 1. Raising Battery_Kinds without
// adding a row still compiles, but leaves that kind with null picture names, and ADD_Battery uses
// head without a check.
constexpr Battery_Look kLooks[Battery_Kinds + 1] = {
    {nullptr, "", nullptr, false, false},
    {"Battery_1_DiTu.png", "Battery_1_1_1.png", "Battery_1_1_2.png", false, false},
    {"Battery_2_DiTu.png", "Battery_2_1_1.png", "Battery_2_1_2.png", false, false},
    {"Battery_3_DiTu.png", "Battery_3_1.png", nullptr, true, true},
    {nullptr, "Battery_4_1_1.png", "Battery_4_1_2.png", false, false},
    {"Battery_5_DiTu.png", "Battery_5_1.png", nullptr, false, false},
    {"Battery_6_DiTu.png", "Battery_6_1_1.png", "Battery_6_1_2.png", false, false},
    {"Battery_7_1_DiTu.png", "Battery_7_1_1.png", "Battery_7_1_2.png", false, false},
    {"Battery_8_DiTu.png", "Battery_8_1_1.png", "Battery_8_1_2.png", false, false},
    {"Battert_9_DiTu.png", "Battert_9_1_1.png", "Battert_9_1_2.png", false, false},
    {"Battery_10_DiTu.png", "Battery_10_1_1.png", "Battery_10_1_2.png", false, false},
    {"Battery_11_DiTu.png", "Battery_11_1.png", nullptr, false, false},
    {"Battery_12_DiTu.png", "Battery_12_1_1.png", "Battery_12_1_2.png", false, false},
    {"Battery_13_DiTu.png", "Battery_13_1_1.png", "Battery_13_1_2.png", false, false},
    {"Battery_14_DiTu.png", "Battery_14_1_1.png", "Battery_14_1_2.png", false, false},
    {"Battery_15_DiTu.png", "Battery_15_1.png", nullptr, false, true},
    {"Battery_16_DiTu.png", "Battery_16_1_1.png", "Battery_16_1_2.png", false, false},
    {"Battery_17_DiTu.png", "Battery_17_1.png", nullptr, false, false},
    {"Battery_18_DiTu.png", "Battery_18_1_1.png", "Battery_18_1_2.png", false, false},
};

std::size_t Cell_Index(int v) {
    return static_cast<std::size_t>(v);
}

// Guards the array accesses below. Footprints may reach over the map's edge, and such cells are
// skipped, not clamped.
bool Inside(int column, int row) {
    return column >= 0 && column < Map_Columns && row >= 0 && row < Map_Rows;
}

// Turns a possibly null sprite into a handle, so callers can store the result without testing it
// first.
pine::Handle<pine::Sprite> Hold(pine::Sprite* s) {
    return s ? pine::Handle<pine::Sprite>(s->handle()) : pine::Handle<pine::Sprite>();
}

}  // namespace

// Adds the hidden range circle behind the turret's head. It is scaled by range over 150, so a
// range of 225 shows it at 1.5 times its own size. It needs Battery_Sprite and Battery_R to be
// set.
void C_Fight::Battery_FanWei_Show(C_Battery& battery) {
    pine::Sprite* head = battery.Battery_Sprite.get();
    if (!head) return;
    auto circle = pine::Sprite::fromFile("Help_Num/Fire_FanWei.png");
    circle->setPosition(head->contentSize().width / 2, head->contentSize().height / 2);
    circle->setScale(battery.Battery_R / 150.0f);
    circle->setVisible(false);
    battery.FanWei_Sprite = Hold(head->add(std::move(circle), -1));
}

// Builds a turret at the given level and returns it, or null for an unknown kind or a missing
// layer. Battery_List owns the result, so the pointer holds only as long as the turret stays in
// that list. With free set, no gold is taken.
C_Battery* C_Fight::ADD_Battery(int kind, pine::Vec2 position, int level, bool free) {
    pine::Node* game = Game_Layer.get();
    if (!game || kind < 1 || kind > Battery_Kinds) return nullptr;
    GameSound::play("Music/Sound_AddBattery.mp3");
    const Battery_Look& look = kLooks[kind];

    auto battery = std::make_unique<C_Battery>();
    C_Battery& b = *battery;
    b.Battery_ID = kind;
    b.Battery_Editor = ALL_LS_Battery_XML.Get_Editor(kind) ? 1 : 0;
    b.Is_NotRotate = look.spins;
    b.Is_Rotate_Bullet = look.spinningBullets;
    b.Is_Fire_DH = look.fire != nullptr;
    // The firing picture comes first and the head picture second, so one pass through the pair
    // ends on the resting look.
    if (b.Is_Fire_DH)
        b.Fire_DH = {pine::FrameCache::shared().frameOrPlaceholder(look.fire),
                     pine::FrameCache::shared().frameOrPlaceholder(look.head)};

    // Both grow from a flat line to full width.
    auto grow = [](pine::Sprite& s) {
        s.setScale(0, 1);
        s.runAction(pine::scaleTo(0.2, 1, 1));
    };
    if (look.base) {
        auto base = pine::Sprite::fromFrame(look.base);
        base->setPosition(position);
        b.Battery_DiTu = Hold(game->add(std::move(base), 2));
        grow(*b.Battery_DiTu.get());
    }
    auto head = pine::Sprite::fromFrame(look.head);
    head->setPosition(position);
    // Draw order on the layer is base 2, head 4, badge 5, so the head covers its base and the
    // upgrade badge lies on top.
    pine::Sprite* headSprite = game->add(std::move(head), 4);
    b.Battery_Sprite = Hold(headSprite);
    grow(*headSprite);
    // Runs beside the growing action: one changes the angle, the other the scale. A full turn
    // takes two seconds.
    if (b.Is_NotRotate) headSprite->runAction(pine::repeatForever(pine::rotateBy(2, 360)));

    auto badge = pine::Sprite::fromFile("Help_Num/Battery_LevelUp_DiTu.png");
    badge->setPosition(position + pine::Vec2{0, 35});
    auto arrow = pine::Sprite::fromFile("Help_Num/Battery_LevelUp_JT.png");
    arrow->setPosition(13, 21);
    arrow->runAction(
        pine::repeatForever(pine::sequence(pine::moveTo(0.2, {13, 17}), pine::moveTo(0.2, {13, 21}))));
    badge->add(std::move(arrow));
    // The badge is added to the layer and not to the head, so it stays upright when the head
    // turns. The arrow is its child and bobs by 4 units.
    b.LevelUp_Sprite = Hold(game->add(std::move(badge), 5));

    b.Battery_Num = Battery_Count;
    // Derived from the same serial before the counter moves on: turret 7 gets tag 1007.
    b.FanWei_Tag = Battery_Count + 1000;
    Battery_Count += 1;

    int column = -1;
    int row = -1;
    ShuZu_Count(position, column, row);
    // The cell is claimed only when the position maps onto the grid. Clearing Empty_True marks it
    // as taken, and Battery_Num leads from the cell back to the turret.
    if (Inside(column, row)) {
        _Map_ShuZu_Struct& cell = Map_ShuZu[Cell_Index(column)][Cell_Index(row)];
        cell.Battery_True = true;
        cell.Battery_ID = kind;
        cell.Battery_Num = b.Battery_Num;
        cell.Empty_True = false;
        cell.Prop_True = false;
        cell.Map_True = true;
    }

    // All values come from the table row for this kind and level. They are set before the range
    // circle and the first target, which read Battery_R and Fire_Type.
    b.Battery_ATK = static_cast<float>(ALL_LS_Battery_XML.Get_Battery_ATK(kind, level));
    b.CD_Time = ALL_LS_Battery_XML.Get_Battery_CDTime(kind, level);
    b.Battery_Buff = My_Truncate(ALL_LS_Battery_XML.Get_Battery_BUFF(kind, level));
    b.Battery_R = ALL_LS_Battery_XML.Get_Battery_R(kind, level);
    b.Fire_Type = My_Truncate(ALL_LS_Battery_XML.Get_Battery_Fire(kind, level));
    b.Bullet_Num = ALL_LS_Battery_XML.Get_Battery_Bullet_Num(kind, level);
    b.LevelUp_Gold = ALL_LS_Battery_XML.Get_Battery_LevelUp_Gold(kind, level);
    b.Battery_Level = level;
    b.Fire_Time = 0;
    if (Gold < b.LevelUp_Gold) b.LevelUp_Sprite.get()->setVisible(false);

    Battery_FanWei_Show(b);
    Battery_MB_Set(b);

    // Moving the unique_ptr hands over ownership but does not move the turret itself, so b stays
    // valid for the return below.
    Battery_List.push_back(std::move(battery));
    // The price is taken without a test here, so whether the player can afford the turret is for
    // the caller to settle. Prices are indexed by kind, starting at 1.
    if (!free) {
        Gold -= Battery_Price[static_cast<std::size_t>(kind)];
        Gold_Show(Gold);
    }
    return &b;
}

// A tapped monster or prop in range becomes the new turret's target at once.
void C_Fight::Battery_MB_Set(C_Battery& battery) {
    // A marked monster is tried before a marked prop, and setting one target clears the other,
    // which keeps MB_Type in line with the number beside it. When neither is within reach, the
    // turret keeps the state it came with.
    if (const C_Monster* monster = MB_Monster_Get(); monster && Battery_Fire_PD(battery, *monster)) {
        battery.MB_Type = 1;
        battery.MB_Monster = MB_Monster;
        battery.MB_Prop = 0;
        return;
    }
    if (const C_Prop* prop = MB_Prop_Get();
        prop && prop->Prop_Sprite && Battery_Fire_PD_Prop(battery, *prop)) {
        battery.MB_Type = 2;
        battery.MB_Prop = MB_Prop;
        battery.MB_Monster = 0;
        // The head is turned to the prop at once, except for heads that spin by themselves, fire
        // type 1 and kind 10.
        if (!battery.Is_NotRotate && battery.Fire_Type != 1 && battery.Battery_ID != 10)
            battery.Battery_XuanZhuan();
    }
}

// Places the turrets a level starts with. They go through the same path as turrets left by props,
// so they cost nothing.
void C_Fight::Init_Battery() {
    if (!ALL_LS_Scene_XML.Get_Battery_IsTrue(ALL_GuanQia_Num)) return;
    std::map<int, _Scene_Battery_Struct> preset;
    ALL_LS_Scene_XML.Get_Battery(ALL_GuanQia_Num, preset);
    for (const auto& [index, entry] : preset)
        Prop_Dead_AddBattery(entry.BatteryID, entry.Level, entry.X, entry.Y);
}

// Builds at level 1 and then upgrades step by step, so that Level_Up does its work for each level.
// Level 3 means two upgrades; level 1 or less means none, and anything above Level_Turret_Levels
// stops at that limit.
void C_Fight::Prop_Dead_AddBattery(int kind, int level, int column, int row) {
    C_Battery* battery = ADD_Battery(kind, Cell_Centre(column, row), 1, true);
    if (!battery) return;
    for (int l = 1; l < std::min(level, Level_Turret_Levels); ++l) battery->Level_Up();
}

// Creates the level's props and marks every cell they cover. The cells and the prop take the same
// Prop_Count, so the counter goes up only at the end of each round.
void C_Fight::ADD_Prop() {
    pine::Node* game = Game_Layer.get();
    if (!game) return;
    std::map<int, _Scene_Prop_Struct> props;
    ALL_LS_Scene_XML.Get_Prop(ALL_GuanQia_Num, props);
    for (const auto& [index, record] : props) {
        // One prop can cover several cells, and all of them get the same serial, so any of the
        // cells leads to the same prop.
        for (const auto& [c, r] : C_Prop::FootPrint(record.ID, record.X, record.Y)) {
            if (!Inside(c, r)) continue;
            _Map_ShuZu_Struct& cell = Map_ShuZu[Cell_Index(c)][Cell_Index(r)];
            cell.Empty_True = false;
            cell.Prop_True = true;
            cell.Prop_ID = record.ID;
            cell.Prop_Num = Prop_Count;
        }
        auto prop = std::make_unique<C_Prop>();
        prop->Prop_Life = prop->Prop_LifeMax = record.Life;
        prop->Prop_Kard = record.Kard;
        // The card list ends at its first zero or negative id: from 4, 9, 0, 7 only 4 and 9 are
        // taken over.
        for (std::size_t k = 0; k < record.KardID.size() && record.KardID[k] > 0; ++k)
            prop->Prop_KardID[k] = record.KardID[k];
        prop->Dead_Tag = record.Dead_Tag;
        prop->Dead_Batterys = record.Batterys;
        prop->Prop_Gold = record.Gold;
        prop->Prop_HitW = record.HitW;
        prop->Prop_HitH = record.HitH;
        prop->Prop_ID = record.ID;
        prop->Prop_Point = {record.PointX, record.PointY};
        prop->Prop_X = record.X;
        prop->Prop_Y = record.Y;
        prop->Prop_Num = Prop_Count;
        // The prop's own set-up comes after the fields are filled in, with its life, position and
        // hit size already known.
        prop->ADD_Prop(*game, 2, pine::Sprite::fromFrame(record.PictrueName));
        Prop_List.push_back(std::move(prop));
        Prop_Count += 1;
    }
}

// Undoes the marking made by ADD_Prop and must be given the same kind and cell, since the
// footprint is worked out again from them. The turret fields of the cells are left alone.
void C_Fight::Remove_Prop(int kind, int column, int row) {
    for (const auto& [c, r] : C_Prop::FootPrint(kind, column, row)) {
        if (!Inside(c, r)) continue;
        _Map_ShuZu_Struct& cell = Map_ShuZu[Cell_Index(c)][Cell_Index(r)];
        cell.Empty_True = true;
        cell.Prop_True = false;
        cell.Prop_ID = 0;
        cell.Prop_Num = 0;
    }
}

// Bars, burns and destruction. Destroying frees the cells and every reference to the prop and
// pays its rewards; the cleared banner waits for the frame after the last prop went.
void C_Fight::Prop_Update(float dt) {
    pine::Node* game = Game_Layer.get();
    // Tested before the loop, so the banner comes one frame after the last prop was erased. The
    // range tests protect the table lookup: chapter 1 level 3 reads entry [0][2].
    if (Prop_List.empty() && ALL_MoShi == 2 && ALL_ZhangJie_Num >= 1 &&
        ALL_ZhangJie_Num <= ALL_Chapter_Count && ALL_GuanQia_Num >= 1 &&
        ALL_GuanQia_Num <= ALL_ChapterLevel_Count) {
        bool& cleared =
            ALL_GaunQia_DaoJuClear[Cell_Index(ALL_ZhangJie_Num - 1)][Cell_Index(ALL_GuanQia_Num - 1)];
        // Setting the flag stops the banner from starting again on each later frame, as the list
        // stays empty.
        if (!cleared) {
            Prop_Clear_Show();
            cleared = true;
        }
    }
    for (std::size_t i = 0; i < Prop_List.size();) {
        C_Prop& prop = *Prop_List[i];
        pine::Sprite* picture = prop.Prop_Sprite.get();
        // A prop without a picture is passed over entirely, so its life is not looked at and it
        // stays in the list.
        if (!picture) {
            ++i;
            continue;
        }
        prop.Prop_Buff(dt);
        if (pine::ProgressBar* bar = prop.Life_Bar.get()) {
            // Life_Bar_Time counts down the seconds the bar stays up; once it runs out the bar is
            // hidden, not removed.
            if (prop.Life_Bar_Time > 0) {
                prop.Life_Bar_Time -= dt;
                bar->setVisible(true);
            } else {
                bar->setVisible(false);
            }
        }
        // The hit effect lasts as long as a live, visible, lasting bullet is aimed at this prop.
        // MB_Type 2 marks prop targets, so a monster with the same number does not count.
        if (prop.Editor_Sprite) {
            bool beamed = false;
            for (const auto& bullet : Bullet_List) {
                if (bullet->Is_ChiXu && bullet->Is_Show && bullet->Is_Live && !bullet->Is_Dead &&
                    bullet->MB_Type == 2 && bullet->MB_Prop == prop.Prop_Num) {
                    beamed = true;
                    break;
                }
            }
            if (!beamed) prop.Prop_Editor_Remove();
        }
        if (prop.Prop_Life > 0) {
            ++i;
            continue;
        }

        GameSound::play("Music/Sound_SellBattery.mp3");
        // The marked target is this prop, so the marker goes as well. MB_Num becomes 0, which
        // keeps the next test from setting it to -1.
        if (MB_Prop == prop.Prop_Num) {
            MB_Prop = 0;
            MB_Num = 0;
            if (pine::Sprite* marker = MB_Sprite.get()) marker->removeFromParent();
            MB_Sprite.reset();
        }
        if (MB_Num > 0 && MB_Prop_True && MB_Num == prop.Prop_Num) {
            MB_Sprite.reset();
            MB_Num = -1;
        }
        if (prop.Prop_Chouse) {
            prop.Prop_Chouse = false;
            MB_Prop = 0;
        }
        // The picture is still needed for this effect and for the positions of the time and gold
        // pop-ups, so it is removed only after the rewards.
        Editor_MonsterDead(picture->position());
        // The cells must be freed before turrets are dropped. Afterwards, it would mark a cell as
        // empty with a new turret standing on it.
        Remove_Prop(prop.Prop_ID, prop.Prop_X, prop.Prop_Y);
        // Only one card window can be open. When two props go in the same frame and the first
        // shows a card, the second gives none.
        if (!Is_Kard_Get) Prop_Dead_KardGet(prop);
        if (prop.Dead_Tag == 1) {
            for (const auto& [key, entry] : prop.Dead_Batterys)
                Prop_Dead_AddBattery(entry.BatteryID, entry.Level, entry.X, entry.Y);
        } else if (prop.Dead_Tag == 2) {
            Prop_Dead_Time(prop);
        }
        if (prop.Prop_Gold > 0) {
            // Prop gold is doubled like kill gold.
            const int gold = 2 * prop.Prop_Gold;
            if (game) {
                pine::Vec2 at = picture->position();
                at.y += picture->contentSize().height / 2.0f;
                // Holds the pop-up inside the visible area, with the same limits as for kills: a
                // prop at x = 20 shows its gold at 40.
                at = {std::clamp(at.x, 40.0f, 760.0f), std::clamp(at.y, 15.0f, 425.0f)};
                auto popUp = std::make_unique<C_GetGold>();
                popUp->Get_Gold(gold, at, *game, 14);
                popUp->GetGold_Time = 0.7f;
                GetGold_List.push_back(std::move(popUp));
            }
            Gold += gold;
            Gold_Show(Gold);
        }
        picture->removeFromParent();
        prop.Prop_Sprite.reset();
        // Needs the prop to identify its bullets, so it comes before the erase, which destroys the
        // prop. i stays put because the next prop moves into this place.
        Prop_Dead_Bullet_Remove(prop);
        Prop_List.erase(Prop_List.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
