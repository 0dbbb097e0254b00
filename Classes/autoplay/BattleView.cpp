#include "autoplay/BattleView.h"

#include <algorithm>
#include <cstddef>

#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "common/AllGlobals.h"
#include "data/TurretFigures.h"
#include "pine/MenuItem.h"

namespace {

// Where a node's own origin is drawn, in window units.
pine::Vec2 Window_Of(const pine::Node& node) {
    // A node's position is relative to its parent, so the parent does the conversion. A node
    // without a parent is taken to be in window units already.
    const pine::Node* parent = node.parent();
    return parent ? parent->toWorldSpace(node.position()) : node.position();
}

bool Shown(const pine::Handle<pine::Sprite>& sprite) {
    const pine::Sprite* s = sprite.get();
    return s && s->isVisibleInTree();
}

// A ring or build button: where it is, whether it is drawn at full size and whether its grey
// cover is over it.
BattleView::Button Button_Of(const ImageButton& button, const pine::Handle<pine::Sprite>& cover, bool ready) {
    // A button without an item gives the default view. A button that takes no touch counts as
    // greyed even without a cover, and the scale test allows for rounding just below 1.
    BattleView::Button b;
    const pine::MenuItem* item = button.item.get();
    if (!item) return b;
    b.shown = item->isVisibleInTree();
    b.greyed = Shown(cover) || !button.isTouchEnabled();
    b.ready = ready && item->scale() >= 0.999f;
    b.at = Window_Of(*item);
    return b;
}

std::vector<pine::Vec2> Road_Of(const _Scene_Path& path) {
    std::vector<pine::Vec2> corners;
    for (const _Scene_Point_Struct& p : path) {
        // A negative X ends the path, and whatever follows is ignored. A path that starts with one
        // gives an empty road, which read() leaves out.
        if (p.X < 0) break;
        corners.push_back(C_Battle_Map::Cell_Centre(p.X, p.Y));
    }
    return corners;
}

}  // namespace

pine::Vec2 BattleView::windowPoint(const C_Fight& fight, pine::Vec2 design) {
    const pine::Node* game = fight.Game_Layer().get();
    return game ? game->toWorldSpace(design) : design;
}

BattleView BattleView::read(const C_Fight& fight) {
    BattleView v;
    v.inBattle = fight.isRunning() && fight.Game_Layer().get() != nullptr;
    if (!v.inBattle) return v;
    v.started = fight.Is_Begin();
    v.paused = fight.Clock().Is_Paused();
    v.over = fight.State().Is_Over();
    v.defeated = fight.State().Is_Defeated();
    v.mode = ALL_MoShi;
    v.gold = fight.State().Gold();
    v.lives = fight.State().Hero_Life();
    v.wave = fight.State().The_BoCi();
    v.waves = fight.State().All_BoCi();
    v.bossTime = fight.Top_Bar().Boss_Time();
    v.speedUpOn = fight.Clock().Is_Speed_Up();
    v.windowShown = fight.Props().Is_Kard_Get || fight.End().Is_Battery_Open;
    v.lesson = fight.Lesson_State().NewUser_True();

    for (int c = 0; c < Map_Columns; ++c)
        for (int r = 0; r < Map_Rows; ++r) {
            const _Map_ShuZu_Struct& cell = fight.Map().Cell(c, r);
            const pine::Vec2 centre = C_Battle_Map::Cell_Centre(c, r);
            const Cell seen{c, r, centre, windowPoint(fight, centre)};
            if (cell.Map_True && cell.Empty_True && !cell.Prop_True && !cell.Battery_True)
                v.freeCells.push_back(seen);
        }
    for (const auto& battery : fight.World().Batteries()) {
        if (battery->Is_Sold || !battery->Is_Live) continue;
        const pine::Vec2 head = battery->Head_Point();
        int c = -1, r = -1;
        C_Battle_Map::ShuZu_Count(head, c, r);
        const pine::Vec2 centre = C_Battle_Map::Cell_Centre(c, r);
        v.turrets.push_back({{c, r, centre, windowPoint(fight, centre)},
                             battery->Battery_ID,
                             battery->Battery_Level,
                             Shown(battery->LevelUp_Sprite)});
    }
    const pine::Node* game = fight.Game_Layer().get();
    for (const auto& monster : fight.World().Monsters()) {
        const pine::Sprite* s = monster->Monster_Sprite.get();
        if (!monster->Is_Active() || !s || !s->isVisibleInTree()) continue;
        const float share =
            monster->Monster_LifeMax > 0 ? monster->Monster_Life / monster->Monster_LifeMax : 1.0f;
        v.monsters.push_back({game->toNodeSpace(Window_Of(*s)), share, monster->Is_BOSS});
    }
    for (const _Scene_Path* path : {&fight.Path_1(), &fight.Path_2()})
        if (auto road = Road_Of(*path); !road.empty()) v.roads.push_back(std::move(road));

    const C_Build_Menu& build = fight.Build();
    for (const int kind : build.Battery_BTN_ID())
        if (kind > 0 && kind <= Battery_Kinds) v.loadout.push_back(kind);
    v.kinds.resize(static_cast<std::size_t>(Battery_Kinds) + 1);
    for (int k = 1; k <= Battery_Kinds; ++k) {
        Kind& kind = v.kinds[static_cast<std::size_t>(k)];
        kind.price = fight.Battery_Price()[static_cast<std::size_t>(k)];
        for (int l = 1; l <= 3; ++l) {
            const auto i = static_cast<std::size_t>(l);
            const TurretFigures shown = TurretFigures::of(k, l);
            kind.fire[i] = shown.damagePerSecond();
            kind.reach[i] = static_cast<float>(shown.range);
            kind.effect = shown.effect > 0;
            if (l < 3) kind.upgradePrice[i] = TurretFigures::of(k, l + 1).price;
        }
    }
    const pine::Node* menu = fight.Battery_Creat_Node().get();
    v.buildMenuOpen = fight.Build().Is_Battery_Creat() && menu && menu->isVisibleInTree();
    if (v.buildMenuOpen) {
        const bool ready = menu->scale() >= 0.999f;
        for (std::size_t j = 0; j < build.Battery_BTN_ID().size(); ++j) {
            const int kind = build.Battery_BTN_ID()[j];
            if (kind <= 0 || kind > Battery_Kinds) break;
            v.buildMenu.push_back({kind, fight.Battery_Price()[static_cast<std::size_t>(kind)],
                                   Button_Of(build.Battery_BTN[j], build.Battery_FG[j], ready)});
        }
    }
    v.ringOpen = fight.Build().Is_Operation();
    if (v.ringOpen) {
        v.upgrade = Button_Of(build.LevelUp_BTN, build.LevelUp_FG, true);
        v.sell = Button_Of(build.Sell_BTN, {}, true);
        if (const C_Battery* open = fight.World().Find_Battery(build.Operation_Num()))
            v.upgradePrice = open->LevelUp_Gold;
    }
    v.speedUp = Button_Of(fight.Top_Bar().JiaSu_BTN(), {}, true);
    // The middle of the field's bottom row: the road's fence corners, never a button.
    v.fieldAt = windowPoint(fight, {400.0f, 20.0f});
    return v;
}
