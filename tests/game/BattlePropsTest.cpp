// What destroyed props pay, the prop as forced target, the all-props-cleared record and the
// new-turret window before a victory, on the levels of fixtures/props.

#include <gtest/gtest.h>

#include "BattleTest.h"

#include <cstdlib>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "pine/Stage.h"
#include "pine/Store.h"

namespace {

constexpr float kDt = pine::kStepSecondsF;

struct Props : BattleTest {
    Props() : BattleTest("props") {}
    void SetUp() override {
        BattleTest::SetUp();
        ALL_GuanQia_1 = 9;  // no first-play lesson
        ALL_ZhangJie = 1;
        ALL_TiaoZhan_Open = false;
        ALL_Monster_Open.fill(false);
        ALL_Monster_OpenNum = 0;
        for (auto& chapter : ALL_GaunQia_DaoJuClear) chapter.fill(false);
        ALL_TiaoZhan_DaoJuClear.fill(false);
        srand48(7);
    }
    void TearDown() override {
        BattleTest::TearDown();
        ALL_GuanQia_1 = 5;
        ALL_TiaoZhan_Open = false;
        ALL_Monster_Open.fill(false);
    }
    // The tap's own frame only.
    static void tapCell(int column, int row) { BattleTest::tapCell(column, row, 1); }
    static C_Prop& prop(C_Fight& fight, int serial) { return *fight.World().Find_Prop(serial); }
};

}  // namespace

TEST_F(Props, AGoldPropPaysDoubleAndFreesItsNineCells) {
    C_Fight& fight = begun(7);
    ASSERT_EQ(fight.World().Props().size(), 3u);
    for (int c = 4; c <= 6; ++c)
        for (int r = 3; r <= 5; ++r) EXPECT_TRUE(cell(fight, c, r).Prop_True) << c << "," << r;
    const int gold = fight.State().Gold();
    prop(fight, 1).Prop_Life = 0;
    frames(1);
    EXPECT_EQ(fight.State().Gold(), gold + 30);
    ASSERT_FALSE(fight.World().Pop_Ups().empty());
    // Two digits on the pop-up, above the picture's centre.
    pine::Sprite& popUp = *fight.World().Pop_Ups().back()->GetGold_Node.get();
    EXPECT_EQ(popUp.children().size(), 2u);
    EXPECT_GT(popUp.position().y, 270.0f);
    for (int c = 4; c <= 6; ++c)
        for (int r = 3; r <= 5; ++r) {
            EXPECT_TRUE(cell(fight, c, r).Empty_True) << c << "," << r;
            EXPECT_FALSE(cell(fight, c, r).Prop_True);
        }
    EXPECT_EQ(fight.World().Find_Prop(1), nullptr);
    EXPECT_FALSE(fight.Props().Is_Kard_Get);  // Kard 0 never drops
}

TEST_F(Props, ACardDropSkipsOwnedCardsAndItsWindowHoldsEveryTapUntilItFlies) {
    ALL_Monster_Open[2] = true;  // card 3 owned
    ALL_Monster_OpenNum = 1;
    C_Fight& fight = begun(7);
    // Both card props go in one frame: only the first drops.
    prop(fight, 2).Prop_Life = 0;
    prop(fight, 3).Prop_Life = 0;
    frames(1);
    ASSERT_TRUE(fight.Props().Is_Kard_Get);
    EXPECT_EQ(fight.Props().Kard_Get_ID, 5);
    EXPECT_TRUE(ALL_Monster_Open[4]);
    EXPECT_FALSE(ALL_Monster_Open[6]);
    EXPECT_FALSE(ALL_Monster_Open[20]);
    EXPECT_EQ(ALL_Monster_OpenNum, 2);
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_Monster_Open_4", false));
    EXPECT_EQ(pine::Store::shared().getInt("ALL_Monster_OpenNum", -1), 2);
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_FALSE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    ASSERT_TRUE(fight.Props().Kard_Node);

    // The first tap sends the card away instead of opening the build menu; taps meanwhile do
    // nothing more.
    frames(60);
    tapCell(2, 5);
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    frames(30);
    tapCell(2, 5);
    EXPECT_TRUE(fight.Props().Is_Kard_Get);
    EXPECT_GT(stepsUntil([&] { return !fight.Props().Is_Kard_Get; }, 45), 0);
    frames(1);
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Props().Kard_Node);
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    tapCell(2, 5);
    EXPECT_TRUE(fight.Build().Is_Battery_Creat());
}

TEST_F(Props, TheTwentiethCardOpensTheChallengeAndEndsTheDrops) {
    for (int k = 0; k < 20; ++k) ALL_Monster_Open[static_cast<std::size_t>(k)] = true;
    ALL_Monster_OpenNum = 20;
    C_Fight& fight = begun(7);
    prop(fight, 3).Prop_Life = 0;  // cards 7 (owned) and 21
    frames(1);
    EXPECT_TRUE(ALL_TiaoZhan_Open);
    EXPECT_EQ(ALL_ZhangJie, 4);
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_TiaoZhan_Open", false));
    EXPECT_EQ(pine::Store::shared().getInt("ALL_ZhangJie", -1), 4);
    // The drop of that prop still runs.
    EXPECT_EQ(fight.Props().Kard_Get_ID, 21);
    EXPECT_TRUE(ALL_Monster_Open[20]);
    tapCell(2, 5);
    frames(70);
    ASSERT_FALSE(fight.Props().Is_Kard_Get);

    ALL_Monster_Open[4] = false;  // card 5 missing again: still no drop
    prop(fight, 2).Prop_Life = 0;
    frames(1);
    EXPECT_FALSE(fight.Props().Is_Kard_Get);
    EXPECT_FALSE(ALL_Monster_Open[4]);
}

TEST_F(Props, RewardPropsPlaceTheirTurretsAndAddBossTime) {
    {
        C_Fight& fight = begun(8);
        prop(fight, 2).Prop_Life = 0;
        frames(1);
        const _Map_ShuZu_Struct& c = cell(fight, 10, 1);
        EXPECT_TRUE(c.Battery_True);
        ASSERT_FALSE(fight.World().Batteries().empty());
        const C_Battery& turret = *fight.World().Batteries().back();
        EXPECT_EQ(turret.Battery_ID, 5);
        EXPECT_EQ(turret.Battery_Level, 2);
        EXPECT_EQ(c.Battery_Num, turret.Battery_Num);
    }
    pine::Stage::shared().reset();
    {
        C_Fight& fight = begun(1, 3, 5);
        const float before = fight.Top_Bar().Boss_Time();
        const std::size_t popUps = fight.World().Pop_Ups().size();
        prop(fight, 1).Prop_Life = 0;
        frames(1);
        EXPECT_NEAR(fight.Top_Bar().Boss_Time(), before + 5.0f - kDt, 1e-4);
        EXPECT_EQ(fight.World().Pop_Ups().size(), popUps + 1);
        EXPECT_TRUE(cell(fight, 6, 6).Empty_True);
        EXPECT_TRUE(cell(fight, 6, 5).Empty_True);  // 2 tall
    }
}

TEST_F(Props, ATappedPropIsTheForcedTargetOfTurretsInRangeUntilTappedAgain) {
    C_Fight& fight = begun(8);
    C_Battery& near = *BattleSetup::Map(fight).ADD_Battery(1, C_Battle_Map::Cell_Centre(5, 5), 1, true);
    C_Battery& far = *BattleSetup::Map(fight).ADD_Battery(1, C_Battle_Map::Cell_Centre(0, 6), 1, true);
    far.MB_Type = 2;  // left over from an earlier forced prop
    far.MB_Prop = 2;
    const int nearNum = near.Battery_Num;
    const int farNum = far.Battery_Num;

    tapCell(6, 5);
    const C_Prop& target = prop(fight, 1);
    EXPECT_TRUE(target.Prop_Chouse);
    EXPECT_EQ(fight.Target().MB_Prop(), 1);
    EXPECT_EQ(fight.Target().MB_Num(), 1);
    EXPECT_TRUE(fight.Target().MB_Prop_True());
    EXPECT_TRUE(fight.Target().MB_Sprite());
    EXPECT_EQ(fight.World().Find_Battery(nearNum)->MB_Type, 2);
    EXPECT_EQ(fight.World().Find_Battery(nearNum)->MB_Prop, 1);
    EXPECT_EQ(fight.World().Find_Battery(farNum)->MB_Type, 0);
    EXPECT_EQ(fight.World().Find_Battery(farNum)->MB_Prop, 0);
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    EXPECT_FALSE(fight.Build().Is_Operation());

    tapCell(6, 5);
    EXPECT_FALSE(target.Prop_Chouse);
    EXPECT_EQ(fight.Target().MB_Prop(), 0);
    EXPECT_FALSE(fight.Target().MB_Sprite());
    EXPECT_EQ(fight.World().Find_Battery(nearNum)->MB_Type, 0);
}

TEST_F(Props, TheClearedRecordIsWrittenOnlyWhenEveryPropOfAnAdventureLevelIsGone) {
    {
        C_Fight& fight = begun(8);
        // One of the two props is left, so even three frames later nothing may be recorded.
        prop(fight, 2).Prop_Life = 0;
        frames(3);
        EXPECT_FALSE(ALL_GaunQia_DaoJuClear[0][7]);
        prop(fight, 1).Prop_Life = 0;
        frames(1);
        EXPECT_FALSE(ALL_GaunQia_DaoJuClear[0][7]);  // the frame after the last one went
        frames(1);
        // Both indices count from 0: chapter 1 level 8 is [0][7], and the stored key pads each to
        // two digits, 00_07.
        EXPECT_TRUE(ALL_GaunQia_DaoJuClear[0][7]);
        EXPECT_TRUE(pine::Store::shared().getBool("ALL_GaunQia_DaoJuClear_00_07", false));
        EXPECT_EQ(windows(fight), 1);  // the banner
        frames(150);
        EXPECT_EQ(windows(fight), 0);
    }
    pine::Stage::shared().reset();
    {
        // No props at all: cleared as soon as the battle runs.
        begun(9);
        frames(1);
        EXPECT_TRUE(ALL_GaunQia_DaoJuClear[0][8]);
    }
    pine::Stage::shared().reset();
    {
        // Outside the adventure levels, clearing the props must write neither record and show no
        // banner.
        C_Fight& fight = begun(1, 1, 4);
        prop(fight, 1).Prop_Life = 0;
        frames(3);
        EXPECT_FALSE(ALL_TiaoZhan_DaoJuClear[0]);
        EXPECT_FALSE(ALL_GaunQia_DaoJuClear[0][0]);
        EXPECT_EQ(windows(fight), 0);
    }
}

TEST_F(Props, TurretKindsUnlockedByAdventureLevels) {
    struct Case {
        int chapter, level, kind;
    };
    for (const Case c :
         {Case{1, 1, 0}, Case{1, 2, 3}, Case{1, 5, 6}, Case{1, 6, 0}, Case{2, 1, 7}, Case{2, 6, 12},
          Case{2, 7, 0}, Case{3, 1, 13}, Case{3, 6, 18}, Case{3, 15, 0}, Case{4, 1, 0}})
        EXPECT_EQ(C_End_Window::Battery_Open_Kind(c.chapter, c.level), c.kind) << c.chapter << "-" << c.level;
}

TEST_F(Props, ANewTurretWindowComesBeforeTheVictoryAndItsTapBringsIt) {
    ALL_BatteryOpen_Num = 2;
    C_Fight& fight = begun(2);
    fight.World().Monsters()[0]->Is_Move = true;
    fight.World().Monsters()[0]->Monster_Life = 0;
    ASSERT_GT(stepsUntil([&] { return fight.End().Is_Battery_Open; }, 10), 0);
    EXPECT_EQ(ALL_BatteryOpen_Num, 3);
    EXPECT_EQ(pine::Store::shared().getInt("ALL_BatteryOpen_Num", -1), 3);
    EXPECT_TRUE(fight.End().Battery_Open_Sprite);
    EXPECT_TRUE(fight.Clock().Is_Paused());
    frames(120);
    EXPECT_FALSE(fight.End().Vic_Sprite);

    tapCell(2, 5);
    EXPECT_FALSE(fight.End().Is_Battery_Open);
    EXPECT_FALSE(fight.End().Battery_Open_Sprite);
    EXPECT_TRUE(fight.End().Vic_Sprite);
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());

    // The kind is open now: the same level wins straight away.
    pine::Stage::shared().reset();
    C_Fight& again = begun(2);
    again.World().Monsters()[0]->Is_Move = true;
    again.World().Monsters()[0]->Monster_Life = 0;
    EXPECT_GT(stepsUntil([&] { return static_cast<bool>(again.End().Vic_Sprite); }, 60), 0);
    EXPECT_FALSE(again.End().Is_Battery_Open);
    EXPECT_EQ(ALL_BatteryOpen_Num, 3);
}

TEST_F(Props, ACardDroppedAsTheVictoryBeginsIsKeptWithoutAWindow) {
    C_Fight& fight = begun(7);
    fight.World().Monsters()[0]->Is_Move = true;
    fight.World().Monsters()[0]->Monster_Life = 0;
    frames(1);  // the kill; the next frame finds no monster left and begins the victory
    ASSERT_FALSE(fight.State().Is_Over());
    prop(fight, 2).Prop_Life = 0;
    frames(1);
    ASSERT_TRUE(fight.State().Is_Over());
    const int id = fight.Props().Kard_Get_ID;
    ASSERT_TRUE(id == 3 || id == 5) << id;
    EXPECT_TRUE(ALL_Monster_Open[static_cast<std::size_t>(id - 1)]);
    EXPECT_FALSE(fight.Props().Is_Kard_Get);
    EXPECT_GT(stepsUntil([&] { return static_cast<bool>(fight.End().Vic_Sprite); }, 60), 0);
    EXPECT_EQ(windows(fight), 1);
}
