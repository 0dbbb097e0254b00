#include "BattleTest.h"

#include <cstddef>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Monster.h"
#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/MenuItem.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

void BattleTest::SetUp() {
    GameTest::SetUp();
    // Nothing saved by an earlier test can answer for this one.
    pine::Store::openShared({});
    oldRoot_ = pine::Assets::root();
    pine::Assets::setRoot(std::filesystem::path(TD_FIXTURES) / fixtures_);
    pine::TextureCache::shared().setDeterministic(true);
    // Drained here so that a battle opened later finds only its own loads pending.
    pine::TextureCache::shared().pump();  // loads asked for by earlier tests
    pine::Stage::shared().reset();
    ALL_LS_Hiddens_XML.Hidden_XML_Load();
    pine::Stage::shared().setWindowSize({1200, 720});
    ALL_w = ALL_h = kScale;
    ALL_Sound = false;
    ALL_GuanQia_1 = 5;            // no first-play lesson
    ALL_PropKard_NewUser = true;  // nor the item cards' lesson
    ALL_BatteryOpen_Num = Battery_Kinds;
    ALL_BatteryChouse_ID = {1, 0, 0, 0, 0, 0, 0, 0, 0};
}

// The scene goes first and leftover loads are drained while the store and the fixture root are
// still in place.
void BattleTest::TearDown() {
    pine::Stage::shared().reset();
    pine::TextureCache::shared().pump();
    pine::Store::closeShared();
    pine::Assets::setRoot(oldRoot_);
    ALL_MoShi = 2;
    ALL_TheScene = 1;  // screens built later read it
}

// scene() takes no arguments, so the choice travels through these globals and must be set before
// it is called.
void BattleTest::launch(int mode, int chapter, int level) {
    ALL_MoShi = mode;
    ALL_ZhangJie_Num = chapter;
    ALL_GuanQia_Num = level;
    pine::Stage::shared().runWithScene(C_Fight::scene());
}

C_Fight& BattleTest::openFirst(int mode, int chapter, int level) {
    pine::Stage::shared().reset();
    launch(mode, chapter, level);
    return *BattleSetup::Fight();
}

C_Fight& BattleTest::open(int level, int mode, int chapter) {
    launch(mode, chapter, level);
    pine::Stage::shared().step();
    return *BattleSetup::Fight();
}

C_Fight& BattleTest::begun(int level, int mode, int chapter) {
    C_Fight& fight = open(level, mode, chapter);
    EXPECT_GT(stepsUntil([&] { return fight.Is_Begin(); }), 0);
    return fight;
}

void BattleTest::frames(int n) {
    for (int i = 0; i < n; ++i) pine::Stage::shared().step();
}

// Steps before it tests, so a condition that already holds still costs one step and returns 1,
// never 0.
int BattleTest::stepsUntil(const std::function<bool()>& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
        pine::Stage::shared().step();
        if (done()) return n;
    }
    return -1;
}

void BattleTest::tap(pine::Vec2 design, int settle) {
    // Cell (3, 6) has its centre at (220, 390) and is touched at (330, 585). This holds only for
    // the window of SetUp.
    const pine::Vec2 window{design.x * kScale, design.y * kScale};
    pine::Stage::shared().touchBegan(window);
    pine::Stage::shared().touchEnded(window);
    frames(settle);
}

void BattleTest::tapCell(int column, int row, int settle) {
    tap(C_Battle_Map::Cell_Centre(column, row), settle);
}

void BattleTest::press(const ImageButton& button, int settle) {
    const pine::MenuItem& item = *button.item.get();
    // The position is relative to the parent, which converts it to window units, so no kScale is
    // applied.
    const pine::Vec2 window = item.parent()->toWorldSpace(item.position());
    pine::Stage::shared().touchBegan(window);
    pine::Stage::shared().touchEnded(window);
    frames(settle);
}

const _Map_ShuZu_Struct& BattleTest::cell(const C_Fight& fight, int column, int row) {
    return fight.Map().Cell(column, row);
}

// Direct children only; two at the same position count once.
std::set<std::pair<float, float>> BattleTest::at_z(pine::Node& node, int z) {
    std::set<std::pair<float, float>> out;
    for (const auto& child : node.children())
        if (child->zOrder() == z) out.insert({child->position().x, child->position().y});
    return out;
}

int BattleTest::windows(C_Fight& fight) {
    int n = 0;
    for (const auto& child : fight.Game_Layer()->children())
        if (child->zOrder() == 18) ++n;
    return n;
}

void BattleTest::set_gold(C_Fight& fight, int gold) {
    const int now = fight.State().Gold();
    if (gold > now)
        BattleSetup::State(fight).Earn(gold - now);
    else
        BattleSetup::State(fight).Spend(now - gold);
}

void BattleTest::speed_up(C_Fight& fight, bool on) {
    if (fight.Clock().Is_Speed_Up() != on) BattleSetup::Top_Bar(fight).Menu_JiaSu();
}

void BattleTest::set_lives(C_Fight& fight, int lives) {
    BattleSetup::State(fight).Restore_Lives();
    while (BattleSetup::State(fight).Hero_Life() > lives) BattleSetup::State(fight).Lose_Life();
}

void BattleTest::erase_monsters(C_Fight& fight) {
    for (const auto& monster : fight.World().Monsters()) monster->Is_Finished = true;
    BattleSetup::World(fight).Sweep();
}

void BattleTest::erase_bullets(C_Fight& fight) {
    for (const auto& bullet : fight.World().Bullets()) bullet->Bullet_Remove();
    BattleSetup::World(fight).Sweep();
}
