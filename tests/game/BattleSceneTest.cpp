#include <gtest/gtest.h>

#include "BattleTest.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "battle/C_GetGold.h"
#include "battle/C_Map_Table.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "pine/JsonWriter.h"
#include "pine/ProgressBar.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"

namespace {

struct Battle : BattleTest {
    Battle() : BattleTest("battle") {}
    void SetUp() override {
        BattleTest::SetUp();
        ALL_TheScene = 5;
    }
    static void window(pine::Size size) {
        pine::Stage::shared().setWindowSize(size);
        ALL_w = size.width / 800;
        ALL_h = size.height / 480;
    }
    // Named in the driver's order; its pictures arrive at the first step.
    static C_Fight& open(int mode, int chapter, int level) { return openFirst(mode, chapter, level); }
    // The countdown's backdrop.
    static pine::Node* countdown(C_Fight& f) {
        for (const auto& child : f.Game_Layer()->children())
            if (child->zOrder() == 16) return child.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(Battle, SceneHoldsTheBattleThenHiddenHelpAndSettings) {
    C_Fight& fight = open(2, 1, 3);
    const auto& layers = pine::Stage::shared().runningScene()->children();
    // An assertion that stops the test, because the next lines index all three layers.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].get(), &fight);
    EXPECT_EQ(layers[1].get(), C_Fight::GetHelpLayer());
    EXPECT_EQ(layers[2].get(), C_Fight::GetSetLayer());
    EXPECT_FALSE(layers[1]->isVisible());
    EXPECT_FALSE(layers[2]->isVisible());
    EXPECT_TRUE(fight.isBackKeyEnabled());
    EXPECT_EQ(ALL_TheScene, 5);
}

TEST_F(Battle, LoadingCountsElevenOrFifteenCompletionsOnItsBar) {
    struct Case {
        int mode, chapter, level, all;
    };
    for (const Case& c : {Case{2, 1, 3, 11}, Case{1, 4, 1, 15}, Case{3, 5, 1, 15}}) {
        SCOPED_TRACE(c.mode);
        C_Fight& fight = open(c.mode, c.chapter, c.level);
        EXPECT_EQ(fight.Load_All(), c.all);
        EXPECT_FALSE(fight.Root_Node());
        // Every completion but the last moves the bar by the integer part of its share.
        pine::ProgressBar* bar = fight.Load_Bar().get();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->percentage(), 0.0f);
        std::vector<int> shown;
        for (int n = 1; n < c.all; ++n) {
            fight.Load_HuiDiao();
            shown.push_back(static_cast<int>(bar->percentage()));
        }
        EXPECT_EQ(shown.front(), 100 / c.all);  // 9 of 11, 6 of 15
        EXPECT_EQ(shown[2], c.all == 11 ? 27 : 20);
        EXPECT_EQ(shown.back(), (c.all - 1) * 100 / c.all);
        EXPECT_FALSE(fight.Root_Node());
        fight.Load_HuiDiao();
        EXPECT_TRUE(fight.Root_Node());
        EXPECT_FALSE(fight.Load_Bar());
        pine::Stage::shared().reset();
    }
}

TEST_F(Battle, TheRealLoadsEndInTheBattleAtTheFirstStep) {
    C_Fight& fight = open(2, 1, 3);
    EXPECT_EQ(pine::TextureCache::shared().pendingAsync(), 11u);
    frames(1);
    EXPECT_EQ(fight.Load_Num(), 11);
    EXPECT_TRUE(fight.Game_Layer());
    EXPECT_EQ(fight.State().Gold(), 500);
    EXPECT_EQ(fight.State().All_BoCi(), 2);
    EXPECT_EQ(fight.State().Hero_Life(), 10);
    EXPECT_EQ(fight.Battery_Price()[1], 80);
    EXPECT_EQ(fight.Battery_Price()[16], 240);
}

TEST_F(Battle, CountdownLaunchesTheFirstWaveAfterThreeAndAHalfSecondsAndItsMonstersAfterThreeMore) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    EXPECT_FALSE(fight.isTouchEnabled());
    // The countdown's first step is the one that built the battle: 3, then 2 at 1 s, 1 at 2 s,
    // shrinking from 3 s, the wave at 3.5 s.
    pine::Node* backdrop = countdown(fight);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_EQ(backdrop->childCount(), 4u);
    const pine::NodeHandle three = backdrop->children()[0]->handle();
    pine::Node* two = backdrop->children()[1].get();
    pine::Node* one = backdrop->children()[2].get();
    EXPECT_TRUE(three.get()->isVisible());
    EXPECT_FALSE(two->isVisible());
    frames(58);  // 59 steps: 0.983 s
    EXPECT_FALSE(two->isVisible());
    frames(1);
    EXPECT_TRUE(two->isVisible());
    EXPECT_FALSE(three.alive());
    frames(59);
    EXPECT_FALSE(one->isVisible());
    frames(1);
    EXPECT_TRUE(one->isVisible());
    frames(60);  // 3 s: the shrink starts
    EXPECT_FLOAT_EQ(backdrop->scale(), 1.0f);
    frames(1);
    EXPECT_LT(backdrop->scale(), 1.0f);
    const int begin = 181 + stepsUntil([&] { return fight.State().The_BoCi() == 1; });
    EXPECT_EQ(begin, 210);
    EXPECT_TRUE(fight.Is_Wave_Wait());
    EXPECT_FALSE(fight.Is_Begin());
    EXPECT_TRUE(fight.isTouchEnabled());
    EXPECT_FALSE(fight.isUpdateScheduled());
    const int second = stepsUntil([&] { return fight.Is_Begin(); });
    EXPECT_EQ(second, 186);  // 3.1 s
    EXPECT_FALSE(fight.Is_Wave_Wait());
    EXPECT_TRUE(fight.isUpdateScheduled());
}

TEST_F(Battle, TheWaveCounterShowsAWaveBeforeTheFirstOneIsLaunched) {
    struct Case {
        int mode, chapter, level;
        bool counter;
    };
    for (const Case c : {Case{2, 1, 3, true}, Case{1, 4, 1, true}, Case{3, 5, 1, false}}) {
        C_Fight& fight = open(c.mode, c.chapter, c.level);
        frames(1);
        ASSERT_EQ(fight.State().The_BoCi(), 0);
        // Boss battles have a clock instead of the wave counter.
        EXPECT_EQ(fight.Top_Bar().All_BoCi_Number().head() != nullptr, c.counter) << c.mode;
        pine::Sprite* wave = fight.Top_Bar().BoCi_Number().head();
        ASSERT_EQ(wave != nullptr, c.counter) << c.mode;
        if (!wave) continue;
        EXPECT_EQ(wave->position(), (pine::Vec2{415, 33}));  // the one-digit place: 0
        EXPECT_EQ(wave->childCount(), 0u);
        stepsUntil([&] { return fight.State().The_BoCi() == 1; });
        EXPECT_EQ(fight.Top_Bar().BoCi_Number().head()->position(), (pine::Vec2{415, 33}));
    }
}

TEST_F(Battle, ASecondGameBeginBeforeItsSecondHalfLaunchesNothing) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    countdown(fight)->removeFromParent();  // the waves are launched by hand here
    fight.Game_Begin();
    frames(60);
    fight.Game_Begin();
    EXPECT_EQ(fight.State().The_BoCi(), 1);
    EXPECT_EQ(stepsUntil([&] { return fight.Is_Begin(); }), 126);
    EXPECT_EQ(fight.State().The_BoCi(), 1);
    EXPECT_FALSE(fight.Is_Wave_Wait());
    EXPECT_EQ(fight.runningActionCount(), 0u);  // no second launch pending
    EXPECT_EQ(fight.World().Monsters().size(), 2u);
    // Once it has landed, the next call launches the next wave.
    fight.Game_Begin();
    EXPECT_EQ(fight.State().The_BoCi(), 2);
}

TEST_F(Battle, ScreenPointsMapToCellsWithTheMarginsOfTheGrid) {
    struct Case {
        float x, y;
        int column, row;
    };
    const Case cases[] = {
        {9.0f, 100.0f, -1, -1}, {10.0f, 100.0f, 0, 1},   {789.9f, 100.0f, 12, 1}, {400.0f, 419.9f, 6, 6},
        {400.0f, 420.0f, 6, 7}, {400.0f, -0.1f, -1, -1}, {69.99f, 59.99f, 0, 0},  {70.0f, 60.0f, 1, 1},
    };
    for (const Case& c : cases) {
        int column = -1;
        int row = -1;
        C_Battle_Map::ShuZu_Count({c.x, c.y}, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

TEST_F(Battle, LetterboxedTouchesLandOnTheSameCells) {
    // 1200 x 720 fills the window; 1440 x 720 has bars of 120 on the left and right, and
    // 1200 x 900 bars of 90 above and below, at the same scale.
    struct Case {
        pine::Size window;
        bool onX;
        float offset;
    };
    for (const Case& c :
         {Case{{1200, 720}, false, 0}, Case{{1440, 720}, true, 120}, Case{{1200, 900}, false, 90}}) {
        window(c.window);
        C_Fight& fight = open(2, 1, 3);
        EXPECT_FLOAT_EQ(fight.Scale_W(), 1.5f);
        EXPECT_EQ(fight.Offset_X_True(), c.onX);
        EXPECT_FLOAT_EQ(fight.Offset_Len(), c.offset);
        for (pine::Vec2 design : {pine::Vec2{10, 0}, pine::Vec2{405, 250}, pine::Vec2{789, 419}}) {
            const pine::Vec2 screen{design.x * 1.5f + (c.onX ? c.offset : 0),
                                    design.y * 1.5f + (c.onX ? 0 : c.offset)};
            const pine::Vec2 back = fight.WindowToLuoJi(screen);
            EXPECT_NEAR(back.x, design.x, 1e-3);
            EXPECT_NEAR(back.y, design.y, 1e-3);
        }
        pine::Stage::shared().reset();
    }
}

TEST_F(Battle, MapShowBlocksTheLevelsCellsAndTheFenceAndFlashesOnlyFreeOnes) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    // Roads of the table, the fence's corners, nothing else.
    EXPECT_FALSE(cell(fight, 0, 3).Map_True);
    EXPECT_FALSE(cell(fight, 4, 2).Map_True);
    EXPECT_FALSE(cell(fight, 12, 5).Map_True);
    for (int c : {0, 1, 2, 10, 11, 12}) EXPECT_FALSE(cell(fight, c, 0).Map_True) << c;
    EXPECT_TRUE(cell(fight, 3, 0).Map_True);
    EXPECT_TRUE(cell(fight, 0, 6).Map_True);
    int blocked = 0;
    for (int c = 0; c < Map_Columns; ++c)
        for (int r = 0; r < Map_Rows; ++r) blocked += cell(fight, c, r).Map_True ? 0 : 1;
    EXPECT_EQ(blocked, 22 + 6);

    // The flashing frames are the z-2 pictures that are gone after their 3 s.
    pine::Node& game = *fight.Game_Layer().get();
    const auto before = at_z(game, 2);
    frames(181);
    const auto after = at_z(game, 2);
    std::set<std::pair<float, float>> flashed;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(flashed, flashed.begin()));
    std::set<std::pair<float, float>> free;
    for (int c = 0; c < Map_Columns; ++c) {
        for (int r = 0; r < Map_Rows; ++r) {
            const _Map_ShuZu_Struct& k = cell(fight, c, r);
            if (k.Map_True && k.Empty_True && !k.Prop_True && !k.Battery_True) {
                const pine::Vec2 p = C_Battle_Map::Cell_Centre(c, r);
                free.insert({p.x, p.y});
            }
        }
    }
    EXPECT_EQ(flashed, free);
    EXPECT_EQ(free.size(), static_cast<std::size_t>(91 - 28 - 9 - 1 - 1));  // prop 3 x 3, prop, turret
}

TEST_F(Battle, ALevelMissingFromTheTableKeepsItsChaptersFenceAndNoOtherBlock) {
    C_Fight& fight = open(2, 1, 4);
    frames(1);
    int blocked = 0;
    for (int c = 0; c < Map_Columns; ++c)
        for (int r = 0; r < Map_Rows; ++r) blocked += cell(fight, c, r).Map_True ? 0 : 1;
    EXPECT_EQ(blocked, 6);
    C_Fight& challenge = open(1, 4, 1);
    frames(1);
    EXPECT_TRUE(challenge.Map().Cell(0, 0).Map_True);  // no fence
    EXPECT_FALSE(challenge.Map().Cell(0, 5).Map_True);
}

TEST_F(Battle, StartMarkersStandOnEachPathStartExceptInBossMode) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    ASSERT_TRUE(fight.Map().Begin_Title[0]);
    ASSERT_TRUE(fight.Map().Begin_Title[1]);
    EXPECT_EQ(fight.Map().Begin_Title[0]->position(), C_Battle_Map::Cell_Centre(0, 3));
    EXPECT_EQ(fight.Map().Begin_Title[1]->position(), C_Battle_Map::Cell_Centre(12, 5));
    EXPECT_EQ(fight.Map().Begin_Title[0]->anchorPoint(), pine::Vec2(0.5f, 0));

    C_Fight& single = open(2, 1, 4);
    frames(1);
    EXPECT_TRUE(single.Map().Begin_Title[0]);
    EXPECT_FALSE(single.Map().Begin_Title[1]);

    C_Fight& boss = open(3, 5, 1);
    frames(1);
    EXPECT_FALSE(boss.Map().Begin_Title[0]);
    EXPECT_EQ(boss.State().All_BoCi(), 1);
    EXPECT_FLOAT_EQ(boss.Top_Bar().Boss_Time(), 90.0f);
}

TEST_F(Battle, PathArrowsPointAlongTheFirstSegmentAndLeaveAfterTwoPointOneSeconds) {
    EXPECT_EQ(C_Battle_Map::Path_Direction({{{0, 3}, {4, 3}}}), 2);
    EXPECT_EQ(C_Battle_Map::Path_Direction({{{5, 3}, {4, 3}}}), 4);
    EXPECT_EQ(C_Battle_Map::Path_Direction({{{3, 6}, {3, 2}}}), 3);
    EXPECT_EQ(C_Battle_Map::Path_Direction({{{3, 1}, {3, 2}}}), 1);

    C_Fight& fight = open(2, 1, 4);  // starts downwards
    frames(1);
    pine::Node& game = *fight.Game_Layer().get();
    const std::size_t before = game.childCount();
    fight.Game_Begin();
    EXPECT_TRUE(fight.Path1_Show());
    EXPECT_FALSE(fight.Path2_Show());
    ASSERT_EQ(game.childCount(), before + 1);
    pine::Node* chain = nullptr;
    for (const auto& child : game.children())
        if (child->zOrder() == 2 && child->childCount() == 3) chain = child.get();
    ASSERT_NE(chain, nullptr);
    EXPECT_FLOAT_EQ(chain->rotation(), 90.0f);
    EXPECT_EQ(chain->position(), C_Battle_Map::Cell_Centre(3, 6));
    const pine::NodeHandle held = chain->handle();
    ASSERT_EQ(chain->childCount(), 3u);
    pine::Node* second = chain->children()[1].get();
    EXPECT_FALSE(second->isVisible());
    frames(6);  // 0.1 s: the second lights up
    EXPECT_TRUE(second->isVisible());
    frames(119);  // 2.083 s
    EXPECT_TRUE(held.alive());
    frames(2);  // 2.117 s
    EXPECT_FALSE(held.alive());
}

TEST_F(Battle, WavesShowEachPathsArrowsTheFirstTimeItIsUsed) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    fight.Game_Begin();  // wave 1 walks path 1 only
    EXPECT_TRUE(fight.Path1_Show());
    EXPECT_FALSE(fight.Path2_Show());
    stepsUntil([&] { return !fight.Is_Wave_Wait(); });
    fight.Game_Begin();
    EXPECT_TRUE(fight.Path2_Show());
}

TEST_F(Battle, HeroPointIsTheLastPointOfPathOneUnlessItFillsAllFifty) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    EXPECT_TRUE(fight.Hero_Point_True());
    EXPECT_EQ(fight.Hero_Point(), pine::Vec2(12 * 60 + 40, 1 * 60 + 30));
    C_Fight& full = open(2, 1, 5);
    frames(1);
    EXPECT_EQ(full.Path_1()[49].X, 49 % 13);
    EXPECT_FALSE(full.Hero_Point_True());
}

TEST_F(Battle, SpeedUpDoublesTheFrameForEveryTimer) {
    C_Fight& fight = open(3, 5, 1);
    frames(1);
    ASSERT_GT(stepsUntil([&] {
                  return !fight.World().Monsters().empty() && fight.World().Monsters()[0]->Is_Active();
              }),
              0);
    C_Monster& monster = *fight.World().Monsters()[0];
    // Out of reach of the walk, so it never fires and its clock only runs.
    C_Battery& battery = *BattleSetup::Map(fight).ADD_Battery(1, C_Battle_Map::Cell_Centre(6, 0), 1, true);
    auto popUp = std::make_unique<C_GetGold>();
    popUp->Get_Gold(30, {100, 100}, *fight.Game_Layer().get(), 14);
    popUp->GetGold_Time = 0.7f;
    BattleSetup::World(fight).Add_GetGold(std::move(popUp));

    struct Clocks {
        float out, walked, fire, boss, popUp;
    };
    auto read = [&] {
        return Clocks{fight.Out_Time(), monster.Move_All_Time, battery.Fire_Time, fight.Top_Bar().Boss_Time(),
                      fight.World().Pop_Ups().front()->GetGold_Time};
    };
    auto expectAdvanced = [&](const Clocks& from, float by) {
        const Clocks now = read();
        EXPECT_NEAR(now.out - from.out, by, 1e-5);
        EXPECT_NEAR(now.walked - from.walked, by, 1e-5);
        EXPECT_NEAR(now.fire - from.fire, by, 1e-5);
        EXPECT_NEAR(from.boss - now.boss, by, 1e-4);
        EXPECT_NEAR(from.popUp - now.popUp, by, 1e-5);
    };
    // The battle's clock gives each step twice the game time.
    speed_up(fight, true);
    Clocks before = read();
    frames(1);
    expectAdvanced(before, 2.0f * pine::kStepSecondsF);
    speed_up(fight, false);
    before = read();
    frames(1);
    expectAdvanced(before, pine::kStepSecondsF);
}

TEST_F(Battle, PopUpsLiveTheirTimeThenOneMoreFrame) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    auto popUp = std::make_unique<C_GetGold>();
    popUp->Get_Gold(30, {100, 100}, *fight.Game_Layer().get(), 14);
    popUp->GetGold_Time = 0.05f;
    const pine::NodeHandle node = popUp->GetGold_Node.raw();
    BattleSetup::World(fight).Add_GetGold(std::move(popUp));
    fight.GetGold_Update(0.02f);
    fight.GetGold_Update(0.02f);
    fight.GetGold_Update(0.02f);  // 0.05 - 0.06 < 0
    EXPECT_FALSE(fight.World().Pop_Ups()[0]->Is_Finished);
    fight.GetGold_Update(0.02f);
    EXPECT_TRUE(fight.World().Pop_Ups()[0]->Is_Finished);  // the frame's sweep erases it
    frames(1);
    EXPECT_FALSE(node.alive());
}

TEST_F(Battle, PropsCoverTheirFootprintAndPresetTurretsStandFreeAtTheirLevel) {
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(C_Prop::FootPrint(1, 3, 3), (Cells{{3, 3}}));
    EXPECT_EQ(C_Prop::FootPrint(20, 3, 3), (Cells{{3, 3}, {4, 3}}));
    EXPECT_EQ(C_Prop::FootPrint(21, 3, 3), (Cells{{3, 3}, {3, 2}}));
    EXPECT_EQ(C_Prop::FootPrint(6, 3, 3).size(), 6u);
    EXPECT_EQ(C_Prop::FootPrint(7, 3, 3), (Cells{{3, 3}}));
    Cells nine = C_Prop::FootPrint(9, 4, 5);
    std::sort(nine.begin(), nine.end());
    EXPECT_EQ(nine, (Cells{{4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}, {6, 3}, {6, 4}, {6, 5}}));

    C_Fight& fight = open(2, 1, 3);
    frames(1);
    ASSERT_EQ(fight.World().Props().size(), 2u);
    for (int c = 5; c <= 7; ++c) {
        for (int r = 3; r <= 5; ++r) {
            EXPECT_TRUE(cell(fight, c, r).Prop_True);
            EXPECT_FALSE(cell(fight, c, r).Empty_True);
            EXPECT_EQ(cell(fight, c, r).Prop_Num, 1);
            EXPECT_EQ(cell(fight, c, r).Prop_ID, 9);
        }
    }
    EXPECT_EQ(cell(fight, 10, 3).Prop_Num, 2);
    EXPECT_EQ(fight.World().Props()[1]->Prop_Sprite->position(), pine::Vec2(640, 212));

    ASSERT_EQ(fight.World().Batteries().size(), 1u);
    const C_Battery& preset = *fight.World().Batteries().front();
    EXPECT_EQ(preset.Battery_Level, 2);
    EXPECT_FLOAT_EQ(preset.Battery_ATK, 20);
    EXPECT_FLOAT_EQ(preset.Battery_R, 120);
    EXPECT_EQ(preset.LevelUp_Gold, 600);
    EXPECT_EQ(preset.Battery_Num, 1);
    EXPECT_EQ(preset.FanWei_Tag, 1001);
    EXPECT_EQ(fight.State().Gold(), 500);  // free
    const _Map_ShuZu_Struct& k = cell(fight, 2, 5);
    EXPECT_TRUE(k.Battery_True);
    EXPECT_EQ(k.Battery_Num, 1);
    EXPECT_FALSE(k.Empty_True);
    // 500 gold is short of the 600 upgrade: no badge.
    EXPECT_FALSE(preset.LevelUp_Sprite->isVisible());
    EXPECT_EQ(preset.Battery_Sprite->position(), C_Battle_Map::Cell_Centre(2, 5));
    EXPECT_FLOAT_EQ(preset.FanWei_Sprite->scale(), 120.0f / 150.0f);
}

TEST_F(Battle, BuildingPaysAndRaisingStopsAtLevelThree) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    C_Battery* built = BattleSetup::Map(fight).ADD_Battery(1, C_Battle_Map::Cell_Centre(3, 6), 1, false);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(fight.State().Gold(), 420);
    EXPECT_EQ(built->Battery_Num, 2);
    EXPECT_TRUE(built->LevelUp_Sprite->isVisible());  // 420 >= 100
    EXPECT_EQ(built->Fire_DH.size(), 2u);
    EXPECT_TRUE(cell(fight, 3, 6).Battery_True);
    EXPECT_EQ(fight.World().Find_Battery(2), built);

    const pine::NodeHandle oldHead = built->Battery_Sprite.raw();
    built->Level_Up(fight.World());
    built->Level_Up(fight.World());
    EXPECT_EQ(built->Battery_Level, 3);
    EXPECT_FLOAT_EQ(built->Battery_R, 150);
    EXPECT_EQ(built->Bullet_Num, 3);
    EXPECT_FALSE(built->LevelUp_Sprite->isVisible());
    EXPECT_EQ(built->Battery_Sprite->position(), C_Battle_Map::Cell_Centre(3, 6));
    EXPECT_EQ(built->Battery_Sprite->zOrder(), 4);
    built->Level_Up(fight.World());
    EXPECT_EQ(built->Battery_Level, 3);
    frames(1);
    EXPECT_FALSE(oldHead.alive());

    // A spinning kind turns on its own and has no firing frames.
    C_Battery* spinner = BattleSetup::Map(fight).ADD_Battery(3, C_Battle_Map::Cell_Centre(9, 6), 1, true);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->Is_NotRotate);
    EXPECT_TRUE(spinner->Is_Rotate_Bullet);
    EXPECT_FALSE(spinner->Is_Fire_DH);
    EXPECT_EQ(spinner->Battery_Sprite->runningActionCount(), 2u);  // growing, turning
}

TEST_F(Battle, ADestroyedPropFreesItsCellsItsReferencesAndPaysItsTurrets) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    C_Prop& small = *fight.World().Props()[1];
    BattleSetup::Target(fight).Choose_Prop(BattleSetup::World(fight), small);
    small.Prop_Life = 0;
    const pine::NodeHandle picture = small.Prop_Sprite.raw();
    BattleSetup::Props(fight).Prop_Update(0.02f);
    EXPECT_EQ(fight.World().Find_Prop(2), nullptr);  // finished: gone for lookups at once
    BattleSetup::World(fight).Sweep();
    EXPECT_EQ(fight.World().Props().size(), 1u);
    EXPECT_NE(fight.World().Find_Prop(1), nullptr);
    EXPECT_EQ(fight.Target().MB_Prop(), 0);
    EXPECT_EQ(fight.Target().Prop(fight.World()), nullptr);
    EXPECT_FALSE(picture.get() && picture.get()->parent());
    // Its reward turret stands on the freed cell.
    const _Map_ShuZu_Struct& k = cell(fight, 10, 3);
    EXPECT_FALSE(k.Prop_True);
    EXPECT_EQ(k.Prop_Num, 0);
    EXPECT_TRUE(k.Battery_True);
    EXPECT_EQ(fight.World().Batteries().size(), 2u);
}

TEST_F(Battle, GridTableReadsRowsFromTheTop) {
    C_Map_Table table;
    // The first Row is row 6 and the last is row 0, so the two marks land at (0, 6) and (12, 0).
    // In level 4, the row after Y="1" is the next one down, row 0, and short rows are accepted.
    ASSERT_TRUE(table.Map_XML_Parse(R"(<Grids><Level Chapter="5" ID="2">
        <Row>#............</Row><Row/><Row/><Row/><Row/><Row/><Row>............#</Row></Level>
        <Level Chapter="5" ID="4"><Row Y="1">.#</Row><Row>..#</Row><Row Y="9">#</Row></Level></Grids>)"));
    const _Map_Level_Struct* entry = table.Find(5, 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Map_File, "Map/Boss_2.tmx");
    EXPECT_TRUE(entry->Fence);  // boss level 2, by the list
    EXPECT_EQ(entry->Blocked, (std::vector<std::pair<int, int>>{{0, 6}, {12, 0}}));
    EXPECT_EQ(table.Find(5, 3), nullptr);
    // Rows say which they are; one without Y follows the one before; rows off the grid count nothing.
    EXPECT_EQ(table.Find(5, 4)->Blocked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 0}}));
    EXPECT_EQ(C_Map_Table::Map_File_Of(2, 15), "Map/ZhangJie_2_15.tmx");
    EXPECT_EQ(C_Map_Table::Map_File_Of(4, 30), "Map/tiaozhan_30.tmx");
    EXPECT_FALSE(C_Map_Table::Fence_Of(4, 11));
    EXPECT_TRUE(C_Map_Table::Fence_Of(4, 29));
    // A failed parse returns false and leaves the entries read earlier in place.
    EXPECT_FALSE(table.Map_XML_Parse("<broken"));
    EXPECT_NE(table.Find(5, 2), nullptr);  // kept
}

TEST_F(Battle, AWholeBattleRunsThroughItsWavesAndStopsItsFrame) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    int most = 0;
    const int steps = stepsUntil(
        [&] {
            most = std::max(most, static_cast<int>(fight.World().Monsters().size()));
            return fight.State().Is_Over();
        },
        6000);
    ASSERT_GT(steps, 0);
    EXPECT_EQ(most, 2);  // one wave at a time
    EXPECT_EQ(fight.State().The_BoCi(), 2);
    EXPECT_TRUE(fight.World().Monsters().empty());
    EXPECT_EQ(fight.timeScale(), 0.0);  // the battle's clock stands
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_FALSE(fight.isTouchEnabled());
    EXPECT_GT(fight.World().Bullet_Count, 0);  // the preset turret fired
    EXPECT_GE(fight.State().Hero_Life(), 7);   // three monsters in all
}

TEST_F(Battle, TheLastLifeEndsTheFrame) {
    C_Fight& fight = open(2, 1, 6);
    frames(1);
    ASSERT_GT(stepsUntil([&] { return fight.State().Is_Defeated(); }, 6000), 0);
    EXPECT_EQ(fight.State().Hero_Life(), 0);
    EXPECT_TRUE(fight.State().Is_Over());
    EXPECT_EQ(fight.timeScale(), 0.0);  // the battle's clock stands
    const std::size_t left = fight.World().Monsters().size();
    frames(120);
    EXPECT_EQ(fight.World().Monsters().size(), left);  // nothing walks on
}

TEST_F(Battle, FootprintsAndBuildsOffTheGridWriteNothingOutsideIt) {
    C_Fight& fight = open(2, 1, 4);
    frames(1);
    // A 3 x 3 footprint anchored in the corner reaches two columns and a row past the grid.
    BattleSetup::Map(fight).Place_Prop(9, 12, 0, 99);
    EXPECT_TRUE(fight.Map().Cell(12, 0).Prop_True);
    EXPECT_EQ(fight.Map().Cell(12, 0).Prop_Num, 99);
    BattleSetup::Map(fight).Remove_Prop(9, 12, 0);
    EXPECT_FALSE(fight.Map().Cell(12, 0).Prop_True);
    EXPECT_EQ(BattleSetup::Map(fight).ADD_Battery(19, C_Battle_Map::Cell_Centre(3, 3), 1, false), nullptr);
    EXPECT_EQ(BattleSetup::Map(fight).ADD_Battery(0, C_Battle_Map::Cell_Centre(3, 3), 1, false), nullptr);
    // A turret put beside the grid stands there but marks no cell.
    ASSERT_NE(BattleSetup::Map(fight).ADD_Battery(1, {900, 600}, 1, true), nullptr);
    for (const auto& column : fight.Map().Cells())
        for (const _Map_ShuZu_Struct& k : column) EXPECT_FALSE(k.Battery_True);
}

TEST_F(Battle, DumpNamesTheMembersAndHoldsTheWholeGrid) {
    C_Fight& fight = open(2, 1, 3);
    frames(1);
    pine::JsonWriter json;
    fight.Dump(json);
    const std::string& text = json.str();
    // The fragments include values and punctuation, so they also pin the starting state: one prop
    // and one turret at least, no monsters and no bullets.
    for (const char* key :
         {"\"Gold\":500", "\"Hero_Life\":10", "\"The_BoCi\":0", "\"All_BoCi\":2", "\"Is_Pause\":false",
          "\"Is_JiaSu\":false", "\"Is_Begin\":false", "\"Battery_List\":[{", "\"Monster_List\":[]",
          "\"Bullet_List\":[]", "\"Prop_List\":[{", "\"Map_ShuZu\":[[{\"X\":0,\"Y\":0,"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    std::size_t cells = 0;
    // Each cell writes this key once, so counting it gives the number of cells, 13 * 7. Searching
    // on from at + 1 keeps the loop moving past each match.
    for (std::size_t at = text.find("\"Empty_True\""); at != std::string::npos;
         at = text.find("\"Empty_True\"", at + 1))
        ++cells;
    EXPECT_EQ(cells, 91u);
}
