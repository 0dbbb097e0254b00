#include "battle/C_Battle_Map.h"

#include <algorithm>
#include <cstddef>

#include "battle/C_Battery.h"
#include "battle/C_Battery_Fire.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Bullet.h"
#include "battle/C_MB_Target.h"
#include "battle/C_Map_Table.h"
#include "battle/C_Monster.h"
#include "battle/C_NewUser_State.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "data/Level_Limits.h"
#include "data/XmlRead.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/TileMap.h"

// A level limit that differs from the battle's own stops the build, so the grid and the kLooks
// table cannot drift from the data limits.
static_assert(Map_Columns == Level_Grid_Columns && Map_Rows == Level_Grid_Rows);
static_assert(Battery_Kinds == Level_Turret_Kinds);

namespace {

// Used without a test against the grid, so each pair must lie inside it.
constexpr std::pair<int, int> kFenceCells[] = {{0, 0}, {1, 0}, {2, 0}, {10, 0}, {11, 0}, {12, 0}};

bool Inside(int column, int row) {
    return column >= 0 && column < Map_Columns && row >= 0 && row < Map_Rows;
}

// Level-1 pictures of each kind; higher levels come from the turret table.
struct Battery_Look {
    const char* base;  // null: no base picture
    const char* head;
    const char* fire;  // second firing frame (the head frame is the first); null: no firing animation
    bool spins;        // head turns on its own, bullets spin
    bool spinningBullets;
};

// Indexed by kind, with a filler entry 0. Kind 3 alone turns on its own; it has no firing frame,
// so Battery_Fire never plays the animation that would stop the head's actions and with them the
// spin.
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

// Call only after Inside: a negative value would turn into a huge index.
std::size_t Cell_Index(int v) {
    return static_cast<std::size_t>(v);
}

pine::Handle<pine::Sprite> Hold(pine::Sprite* s) {
    return s ? pine::Handle<pine::Sprite>(s->handle()) : pine::Handle<pine::Sprite>();
}

}  // namespace

// Compares only the first two points: greater X gives 2, smaller X 4, smaller Y 3, greater Y 1,
// the same cell 0. X is tested first, so (2,3) to (5,4) gives 2. Path_Show turns its arrows by
// these codes.
int C_Battle_Map::Path_Direction(const _Scene_Path& path) {
    const _Scene_Point_Struct& a = path[0];
    const _Scene_Point_Struct& b = path[1];
    if (b.X > a.X) return 2;
    if (b.X < a.X) return 4;
    if (b.Y < a.Y) return 3;
    if (b.Y > a.Y) return 1;
    return 0;
}

// Left of the grid or below it, column and row are not written, so the caller must set them
// beforehand, as ADD_Battery does with -1. Without the sign test the cast would truncate a point
// half a cell left of the grid to column 0. Results may still lie beyond the far edges, so test
// them with Inside.
void C_Battle_Map::ShuZu_Count(pine::Vec2 point, int& column, int& row) {
    const float x = point.x - Map_Left;
    if (x >= 0 && point.y >= 0) {
        // Far off the grid (a preset cell at the int limits) is just off the grid: no cast overflows.
        constexpr float kFar = 1.0e6f;
        column = static_cast<int>(std::min(x / Map_Cell, kFar));
        row = static_cast<int>(std::min(point.y / Map_Cell, kFar));
    }
}

// Cell 0,0 has its centre at 40, 30. Cells off the grid are accepted too. ADD_Battery turns the
// point back into its cell, so this and ShuZu_Count must change together.
pine::Vec2 C_Battle_Map::Cell_Centre(int column, int row) {
    return {static_cast<float>(column) * Map_Cell + 40.0f, static_cast<float>(row) * Map_Cell + 30.0f};
}

void C_Battle_Map::BackGround_ADD() {
    const int number = ALL_LS_Scene_XML.Get_BackGround(ALL_GuanQia_Num);
    pine::Node* game = In.Field.get();
    if (game && number >= 1 && number <= 3) {
        auto back = pine::Sprite::fromFile("Back/" + std::to_string(number) + ".png");
        back->setPosition(400, 240);
        BackGround = pine::Handle<pine::Sprite>(game->add(std::move(back), 0)->handle());
    }
    // Corner ornaments sit on the window, outside the letterboxed battlefield.
    const float inset = 27.5f * In.Scale;
    struct Corner {
        float x, y;
        bool flipX, flipY;
    };
    const Corner corners[] = {{inset, In.Win_Size.height - inset, false, false},
                              {In.Win_Size.width - inset, In.Win_Size.height - inset, true, false},
                              {In.Win_Size.width - inset, inset, true, true},
                              {inset, inset, false, true}};
    for (const Corner& c : corners) {
        auto coner = pine::Sprite::fromFile("Back/Coner.png");
        coner->setScale(In.Scale);
        coner->setPosition(c.x, c.y);
        coner->setFlipX(c.flipX);
        coner->setFlipY(c.flipY);
        In.Battle.add(std::move(coner), 10);
    }
}

void C_Battle_Map::Map_Show() {
    pine::Node* game = In.Field.get();
    if (!game) return;
    ALL_LS_Map_Table.Map_XML_Load();
    const int chapter = ALL_MoShi == 3 ? 5 : ALL_ZhangJie_Num;
    const _Map_Level_Struct* entry = ALL_LS_Map_Table.Find(chapter, ALL_GuanQia_Num);
    const std::string file = entry ? entry->Map_File : C_Map_Table::Map_File_Of(chapter, ALL_GuanQia_Num);
    const bool fence = entry ? entry->Fence : C_Map_Table::Fence_Of(chapter, ALL_GuanQia_Num);

    auto map = pine::TileMap::fromFile(file);
    map->setAnchorPoint({0.5f, 0.5f});
    map->setPosition(400, 240);
    Tiled_Map = pine::Handle<pine::Node>(game->add(std::move(map), 1)->handle());

    if (entry) {
        for (const auto& [c, r] : entry->Blocked)
            if (Inside(c, r))
                Map_ShuZu_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].Map_True = false;
    }
    if (fence) {
        auto picture = pine::Sprite::fromFile("Help_Num/Map_Fence.png");
        picture->setPosition(400, 31);
        game->add(std::move(picture), 1);
        for (const auto& [c, r] : kFenceCells)
            Map_ShuZu_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].Map_True = false;
    }

    ADD_Prop();
    Init_Battery();
    Thouse_True_Psprite();

    if (ALL_MoShi == 3) return;
    Begin_Title[0].reset();
    Begin_Title[1].reset();
    const _Scene_Path* paths[] = {&In.Path_1, &In.Path_2};
    for (std::size_t i = 0; i < 2; ++i) {
        const _Scene_Point_Struct& start = (*paths[i])[0];
        if (start.X < 0) continue;
        auto marker = pine::Sprite::fromFile("Help_Num/Begin_Title.png");
        marker->setAnchorPoint({0.5f, 0});
        marker->setPosition(Cell_Centre(start.X, start.Y));
        Begin_Title[i] = pine::Handle<pine::Sprite>(game->add(std::move(marker), 12)->handle());
    }
}

void C_Battle_Map::Thouse_True_Psprite() {
    pine::Node* game = In.Field.get();
    // The building lesson frames the one cell it wants built on, and no other.
    if (!game || (In.Lesson.NewUser_True() && !In.Lesson.NewUser_Prop())) return;
    for (int c = 0; c < Map_Columns; ++c) {
        for (int r = 0; r < Map_Rows; ++r) {
            const _Map_ShuZu_Struct& cell =
                Map_ShuZu_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            if (!cell.Map_True || !cell.Empty_True || cell.Prop_True || cell.Battery_True) continue;
            auto frame = pine::Sprite::fromFile("Help_Num/ChouseKuang.png");
            frame->setPosition(Cell_Centre(c, r));
            game->add(std::move(frame), 2)
                ->runAction(
                    pine::sequence(pine::repeat(pine::sequence(pine::fadeIn(0.5), pine::fadeOut(0.5)), 3),
                                   pine::callFunc([this](pine::Node& n) { Path_DH_HuiDiao(n); })));
        }
    }
}

// The three arrows light up one after another along the first segment. They hang from one
// unfaded holder turned to the direction: opacity passes down the tree, so the later arrows
// cannot be children of the first one without going dark whenever it fades out.
void C_Battle_Map::Path_Show(int direction, int path) {
    pine::Node* game = In.Field.get();
    if (!game) return;
    const _Scene_Point_Struct& start = path == 1 ? In.Path_1[0] : In.Path_2[0];
    auto holder = std::make_unique<pine::Node>();
    holder->setPosition(Cell_Centre(start.X, start.Y));
    switch (direction) {
        case 1:
            holder->setRotation(-90);
            break;
        case 3:
            holder->setRotation(90);
            break;
        case 4:
            holder->setRotation(180);
            break;
        default:
            break;
    }
    pine::Node* chain = game->add(std::move(holder), 2);

    auto first = pine::Sprite::fromFile("Help_Num/JT_1.png");
    // Where the first arrow's own origin (its bottom-left corner) lies in the holder.
    const pine::Vec2 corner{-first->contentSize().width / 2, -first->contentSize().height / 2};
    pine::Sprite* one = chain->add(std::move(first), 0);
    auto later = [&](const char* file, pine::Vec2 at) {
        auto s = pine::Sprite::fromFile(file);
        s->setPosition(corner + at);
        s->setVisible(false);
        return chain->add(std::move(s), 1);
    };
    pine::Sprite* two = later("Help_Num/JT_2.png", {60, 29});
    pine::Sprite* three = later("Help_Num/JT_3.png", {98.5f, 29});

    const pine::Handle<pine::Node> whole(chain->handle());
    one->runAction(pine::sequence(
        pine::repeat(
            pine::sequence(pine::fadeIn(0.1), pine::delay(0.3), pine::fadeOut(0.1), pine::delay(0.2)), 3),
        pine::callFunc([this, whole](pine::Node&) {
            if (pine::Node* n = whole.get()) Path_DH_HuiDiao(*n);
        })));
    auto reveal = [this] { return pine::callFunc([this](pine::Node& n) { Path_DH_FadeOut(n); }); };
    two->runAction(pine::repeat(pine::sequence(pine::delay(0.1), reveal(), pine::fadeIn(0.1),
                                               pine::delay(0.3), pine::fadeOut(0.1), pine::delay(0.1)),
                                3));
    three->runAction(pine::repeat(
        pine::sequence(pine::delay(0.2), reveal(), pine::fadeIn(0.1), pine::delay(0.3), pine::fadeOut(0.1)),
        3));
}

void C_Battle_Map::Path_DH_FadeOut(pine::Node& node) {
    node.setVisible(true);
}

// Removes the node it is given: a free-cell frame itself, but for the arrows their holder.
void C_Battle_Map::Path_DH_HuiDiao(pine::Node& node) {
    node.removeFromParent();
}

C_Battery* C_Battle_Map::ADD_Battery(int kind, pine::Vec2 position, int level, bool free) {
    pine::Node* game = In.Field.get();
    if (!game || kind < 1 || kind > Battery_Kinds) return nullptr;
    // Paid once it stands; never built on credit.
    const int price = free ? 0 : In.Price[static_cast<std::size_t>(kind)];
    if (!In.State.Can_Afford(price)) return nullptr;
    GameSound::play("Music/Sound_AddBattery.mp3");
    const Battery_Look& look = kLooks[kind];

    auto battery = std::make_unique<C_Battery>();
    C_Battery& b = *battery;
    b.Battery_ID = kind;
    b.Battery_Editor = ALL_LS_Battery_XML.Get_Editor(kind) ? 1 : 0;
    b.Is_NotRotate = look.spins;
    b.Is_Rotate_Bullet = look.spinningBullets;
    b.Is_Fire_DH = look.fire != nullptr;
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
    head->setWarmTurns(true);
    pine::Sprite* headSprite = game->add(std::move(head), 4);
    b.Battery_Sprite = Hold(headSprite);
    grow(*headSprite);
    if (b.Is_NotRotate) headSprite->runAction(pine::repeatForever(pine::rotateBy(2, 360)));

    auto badge = pine::Sprite::fromFile("Help_Num/Battery_LevelUp_DiTu.png");
    badge->setPosition(position + pine::Vec2{0, 35});
    auto arrow = pine::Sprite::fromFile("Help_Num/Battery_LevelUp_JT.png");
    arrow->setPosition(13, 21);
    arrow->runAction(
        pine::repeatForever(pine::sequence(pine::moveTo(0.2, {13, 17}), pine::moveTo(0.2, {13, 21}))));
    badge->add(std::move(arrow));
    b.LevelUp_Sprite = Hold(game->add(std::move(badge), 5));

    b.Battery_Num = In.World.Battery_Count;
    b.FanWei_Tag = In.World.Battery_Count + 1000;
    In.World.Battery_Count += 1;

    int column = -1;
    int row = -1;
    ShuZu_Count(position, column, row);
    Cell_Take(column, row, kind, b.Battery_Num);

    b.Battery_ATK = static_cast<float>(ALL_LS_Battery_XML.Get_Battery_ATK(kind, level));
    b.CD_Time = ALL_LS_Battery_XML.Get_Battery_CDTime(kind, level);
    b.Battery_Buff = My_Truncate(ALL_LS_Battery_XML.Get_Battery_BUFF(kind, level));
    b.Battery_R = ALL_LS_Battery_XML.Get_Battery_R(kind, level);
    b.Fire_Type = My_Truncate(ALL_LS_Battery_XML.Get_Battery_Fire(kind, level));
    b.Bullet_Num = ALL_LS_Battery_XML.Get_Battery_Bullet_Num(kind, level);
    b.LevelUp_Gold = ALL_LS_Battery_XML.Get_Battery_LevelUp_Gold(kind, level);
    b.Battery_Level = level;
    b.Fire_Time = 0;
    if (In.State.Gold() < b.LevelUp_Gold) b.LevelUp_Sprite.get()->setVisible(false);

    b.FanWei_Show();
    Battery_MB_Set(b);

    In.World.Add_Battery(std::move(battery));
    In.State.Spend(price);
    return &b;
}

// A tapped monster or prop in range becomes the new turret's target at once.
void C_Battle_Map::Battery_MB_Set(C_Battery& battery) {
    if (const C_Monster* monster = In.Target.Monster(In.World);
        monster && C_Battery_Fire::Battery_Fire_PD(battery, *monster)) {
        battery.MB_Type = 1;
        battery.MB_Monster = In.Target.MB_Monster();
        battery.MB_Prop = 0;
        return;
    }
    if (const C_Prop* prop = In.Target.Prop(In.World);
        prop && prop->Prop_Sprite && C_Battery_Fire::Battery_Fire_PD_Prop(battery, *prop)) {
        battery.MB_Type = 2;
        battery.MB_Prop = In.Target.MB_Prop();
        battery.MB_Monster = 0;
        if (!battery.Is_NotRotate && battery.Fire_Type != 1 && battery.Battery_ID != 10)
            battery.Battery_XuanZhuan(In.World);
    }
}

void C_Battle_Map::Init_Battery() {
    if (!ALL_LS_Scene_XML.Get_Battery_IsTrue(ALL_GuanQia_Num)) return;
    std::map<int, _Scene_Battery_Struct> preset;
    ALL_LS_Scene_XML.Get_Battery(ALL_GuanQia_Num, preset);
    for (const auto& [index, entry] : preset)
        Prop_Dead_AddBattery(entry.BatteryID, entry.Level, entry.X, entry.Y);
}

void C_Battle_Map::Prop_Dead_AddBattery(int kind, int level, int column, int row) {
    C_Battery* battery = ADD_Battery(kind, Cell_Centre(column, row), 1, true);
    if (!battery) return;
    for (int l = 1; l < std::min(level, Level_Turret_Levels); ++l) battery->Level_Up(In.World);
}

void C_Battle_Map::ADD_Prop() {
    pine::Node* game = In.Field.get();
    if (!game) return;
    std::map<int, _Scene_Prop_Struct> props;
    ALL_LS_Scene_XML.Get_Prop(ALL_GuanQia_Num, props);
    for (const auto& [index, record] : props) {
        Place_Prop(record.ID, record.X, record.Y, In.World.Prop_Count);
        auto prop = std::make_unique<C_Prop>();
        prop->Prop_Life = prop->Prop_LifeMax = record.Life;
        prop->Prop_Kard = record.Kard;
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
        prop->Prop_Num = In.World.Prop_Count;
        prop->ADD_Prop(*game, 2, pine::Sprite::fromFrame(record.PictrueName));
        In.World.Add_Prop(std::move(prop));
        In.World.Prop_Count += 1;
    }
}

void C_Battle_Map::Place_Prop(int kind, int column, int row, int serial) {
    for (const auto& [c, r] : C_Prop::FootPrint(kind, column, row)) {
        if (!Inside(c, r)) continue;
        _Map_ShuZu_Struct& cell = Map_ShuZu_[Cell_Index(c)][Cell_Index(r)];
        cell.Empty_True = false;
        cell.Prop_True = true;
        cell.Prop_ID = kind;
        cell.Prop_Num = serial;
    }
}

void C_Battle_Map::Cell_Take(int column, int row, int kind, int serial) {
    if (!Inside(column, row)) return;
    _Map_ShuZu_Struct& cell = Map_ShuZu_[Cell_Index(column)][Cell_Index(row)];
    cell.Battery_True = true;
    cell.Battery_ID = kind;
    cell.Battery_Num = serial;
    cell.Empty_True = false;
    cell.Prop_True = false;
    cell.Map_True = true;
}

void C_Battle_Map::Cell_Free(int column, int row) {
    if (!Inside(column, row)) return;
    _Map_ShuZu_Struct& cell = Map_ShuZu_[Cell_Index(column)][Cell_Index(row)];
    cell.Battery_True = false;
    cell.Empty_True = true;
    cell.Map_True = true;  // a turret only ever stands on buildable ground
    cell.Prop_True = false;
    cell.Battery_ID = cell.Battery_Num = cell.Prop_ID = cell.Prop_Num = 0;
}

void C_Battle_Map::Remove_Prop(int kind, int column, int row) {
    for (const auto& [c, r] : C_Prop::FootPrint(kind, column, row)) {
        if (!Inside(c, r)) continue;
        _Map_ShuZu_Struct& cell = Map_ShuZu_[Cell_Index(c)][Cell_Index(r)];
        cell.Empty_True = true;
        cell.Prop_True = false;
        cell.Prop_ID = 0;
        cell.Prop_Num = 0;
    }
}

void C_Battle_Map::Grid_Reset() {
    for (int c = 0; c < Map_Columns; ++c) {
        for (int r = 0; r < Map_Rows; ++r) {
            _Map_ShuZu_Struct& cell = Map_ShuZu_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            cell = _Map_ShuZu_Struct{};
            cell.X = c;
            cell.Y = r;
        }
    }
}
