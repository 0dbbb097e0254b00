// The first-play lessons on the real chapter 1 levels 1 and 2, driven through the stage as a
// player would: each step refuses a wrong input, takes the right one and unlocks only what the
// next step needs; the card gift at the end of the first level; what is saved and when.

#include <gtest/gtest.h>

#include <unistd.h>
#include "RealLevelsTest.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "battle/C_NewUser.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/Log.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

namespace {

// Waits are counted in stage steps, not real time, so 3 * kSecond is 180 calls of step().
constexpr int kSecond = 60;  // steps

struct Lesson : RealLevelsTest {
    // Chapter 1, `level`, as the level select hands it over, up to the end of the countdown.
    static C_Fight& open(int level, std::array<int, 9> loadout) {
        ALL_MoShi = 2;
        ALL_ZhangJie_Num = 1;
        ALL_GuanQia_Num = level;
        ALL_BatteryChouse_ID = loadout;
        ALL_TheScene = 5;
        pine::Stage::shared().reset();
        pine::Stage::shared().runWithScene(C_Fight::scene());
        C_Fight& fight = *BattleSetup::Fight();
        for (int n = 0; n < 10 * kSecond && fight.Lesson_State().NewUser_Step() <= 0; ++n)
            pine::Stage::shared().step();
        return fight;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) pine::Stage::shared().step();
    }
    static void tapCell(int column, int row) {
        const pine::Vec2 c = C_Battle_Map::Cell_Centre(column, row);
        pine::Stage::shared().touchBegan({c.x * kScale, c.y * kScale});
        pine::Stage::shared().touchEnded({c.x * kScale, c.y * kScale});
        frames(20);
    }
    static void press(const ImageButton& button) {
        const pine::MenuItem& item = *button.item.get();
        const pine::Vec2 window = item.parent()->toWorldSpace(item.position());
        pine::Stage::shared().touchBegan(window);
        pine::Stage::shared().touchEnded(window);
        frames(20);
    }
    static bool until(const std::function<bool()>& done, int seconds) {
        for (int n = 0; n < seconds * kSecond; ++n) {
            if (done()) return true;
            pine::Stage::shared().step();
        }
        return done();
    }
    static int stored(const std::string& key) { return pine::Store::shared().getInt(key, -1); }
};

// The holders a step may lock, by name, for the tables.
using Holder_Of = const ImageButton& (*)(C_Fight&);
const std::map<std::string, Holder_Of> kHolders{
    {"MiMi", [](C_Fight& f) -> const ImageButton& { return f.Kards().MiMi_BTN(); }},
    {"XiuFu", [](C_Fight& f) -> const ImageButton& { return f.Kards().XiuFu_BTN(); }},
    {"Pause", [](C_Fight& f) -> const ImageButton& { return f.Top_Bar().Pause_BTN(); }},
    {"JiaSu", [](C_Fight& f) -> const ImageButton& { return f.Top_Bar().JiaSu_BTN(); }},
    {"Menu", [](C_Fight& f) -> const ImageButton& { return f.Top_Bar().Menu_BTN(); }},
    {"LevelUp", [](C_Fight& f) -> const ImageButton& { return f.Build().LevelUp_BTN; }},
    {"Sell", [](C_Fight& f) -> const ImageButton& { return f.Build().Sell_BTN; }},
    {"ShengJi", [](C_Fight& f) -> const ImageButton& { return f.Build().ShengJi_BTN; }},
    {"BanQian", [](C_Fight& f) -> const ImageButton& { return f.Build().BanQian_BTN; }},
};

using Input = std::function<void(C_Fight&)>;

Input Cell(int column, int row) {
    return [=](C_Fight&) { Lesson::tapCell(column, row); };
}
Input Button(const char* holder) {
    return [=](C_Fight& f) { Lesson::press(kHolders.at(holder)(f)); };
}
Input Build(std::size_t number) {
    return [=](C_Fight& f) { Lesson::press(f.Build().Battery_BTN[number]); };
}

// One row of a lesson. The next step is written out because the numbers jump, for example from 2
// to 20 or from 3 to 5.
struct Move {
    int step;                                           // the step waiting for the input
    Input refused;                                      // a wrong input: nothing changes
    Input accepted;                                     // the input the step waits for
    int next;                                           // the step after it
    std::vector<std::pair<std::string, bool>> holders;  // touch state afterwards
};

void Walk(C_Fight& fight, const std::vector<Move>& moves) {
    for (const Move& m : moves) {
        SCOPED_TRACE("step " + std::to_string(m.step));
        ASSERT_EQ(fight.Lesson_State().NewUser_Step(), m.step);
        const std::size_t turrets = fight.World().Batteries().size();
        const int gold = fight.State().Gold();
        m.refused(fight);
        EXPECT_EQ(fight.Lesson_State().NewUser_Step(), m.step);
        EXPECT_EQ(fight.World().Batteries().size(), turrets);
        EXPECT_EQ(fight.State().Gold(), gold);
        EXPECT_EQ(fight.State().The_BoCi(), 0);
        m.accepted(fight);
        EXPECT_EQ(fight.Lesson_State().NewUser_Step(), m.next);
        for (const auto& [name, on] : m.holders)
            EXPECT_EQ(kHolders.at(name)(fight).isTouchEnabled(), on) << name;
    }
}

}  // namespace

TEST_F(Lesson, TheLessonCellsAreFreeForBuildingOnBothLevels) {
    for (int level : {1, 2}) {
        C_Fight& fight = open(level, {1, 2, 0, 0, 0, 0, 0, 0, 0});
        for (auto [c, r] : {std::pair{C_NewUser::Cell_Column, C_NewUser::Cell_Row},
                            std::pair{C_NewUser::Target_Column, C_NewUser::Target_Row}}) {
            const _Map_ShuZu_Struct& cell = fight.Map().Cell(c, r);
            EXPECT_TRUE(cell.Map_True && cell.Empty_True) << "level " << level << " cell " << c << "," << r;
        }
    }
}

TEST_F(Lesson, TheBuildingLessonTakesOnlyItsInputsAndLaunchesTheFirstWaveThreeSecondsAfterTheUpgrade) {
    C_Fight& fight = open(1, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(fight.Lesson_State().NewUser_True());
    EXPECT_FALSE(fight.Lesson_State().NewUser_Prop());
    ASSERT_TRUE(fight.Lesson().NewUser_Node);
    EXPECT_EQ(fight.Lesson().NewUser_Node->scaleX(), fight.Scale_W());
    for (const char* name : {"MiMi", "XiuFu", "Pause", "JiaSu", "Menu"})
        EXPECT_FALSE(kHolders.at(name)(fight).isTouchEnabled()) << name;

    Walk(fight, {
                    {1, Cell(7, 3), Cell(3, 3), 2, {}},
                    {2, Cell(7, 3), Build(0), 3, {}},
                    {3, Cell(4, 3), Cell(3, 3), 5, {{"Sell", false}, {"LevelUp", true}}},
                    {5, Button("Sell"), Button("LevelUp"), 6, {{"Sell", true}}},
                });
    EXPECT_FALSE(fight.Lesson_State().NewUser_True());
    EXPECT_EQ(fight.World().Batteries().front()->Battery_Level, 2);
    EXPECT_EQ(fight.World().Batteries().front()->Head_Point(), C_Battle_Map::Cell_Centre(3, 3));

    // The upgrade's tap settled for 20 steps; the wave comes 3 s after the upgrade.
    frames(3 * kSecond - 21);
    EXPECT_EQ(fight.State().The_BoCi(), 0);
    EXPECT_TRUE(fight.Lesson().NewUser_Node);
    frames(2);
    EXPECT_EQ(fight.State().The_BoCi(), 1);
    EXPECT_FALSE(fight.Lesson().NewUser_Node);
    EXPECT_TRUE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    // The normal taps are back.
    tapCell(7, 3);
    EXPECT_TRUE(fight.Build().Is_Battery_Creat());
}

TEST_F(Lesson, TheCardLessonWalksTheUpgradeAndRelocationCardsBeforeItsFirstWave) {
    ALL_GuanQia_1 = 1;
    C_Fight& fight = open(2, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(fight.Lesson_State().NewUser_Prop());
    // Every card of the lesson has a stock to spend, in memory only.
    EXPECT_EQ(ALL_BattTopKard_Num, 1);
    EXPECT_EQ(ALL_ChaiQianKard_Num, 1);
    EXPECT_EQ(stored("ALL_BattTopKard_Num"), 0);

    Walk(fight,
         {
             {1, Cell(12, 3), Cell(3, 3), 2, {}},
             {2, Cell(3, 3), Build(1), 20, {}},
             {20,
              Cell(12, 3),
              Cell(3, 3),
              21,
              {{"ShengJi", true}, {"LevelUp", false}, {"Sell", false}, {"BanQian", false}, {"MiMi", false}}},
             {21, Button("LevelUp"), Button("ShengJi"), 22, {}},
             {22,
              Cell(7, 3),
              Cell(3, 3),
              23,
              {{"BanQian", true}, {"ShengJi", false}, {"LevelUp", false}, {"Sell", false}}},
             {23, Button("ShengJi"), Button("BanQian"), 24, {}},
             {24, Cell(7, 3), Cell(12, 3), 26, {{"Pause", true}, {"MiMi", false}}},
         });
    const C_Battery& turret = *fight.World().Batteries().front();
    EXPECT_EQ(turret.Battery_ID, 2);
    EXPECT_EQ(turret.Battery_Level, 3);
    EXPECT_EQ(turret.Head_Point(), C_Battle_Map::Cell_Centre(12, 3));
    EXPECT_EQ(stored("ALL_BattTopKard_Num"), 0);
    EXPECT_EQ(stored("ALL_ChaiQianKard_Num"), 0);
    // Step 25 launches at once and hands the taps back; the lesson itself goes on.
    EXPECT_EQ(fight.State().The_BoCi(), 1);
    EXPECT_FALSE(fight.Lesson_State().NewUser_True());
    EXPECT_TRUE(fight.Lesson_State().NewUser_Prop());
    EXPECT_FALSE(stored("ALL_PropKard_NewUser") == 1);
}

// The card lesson's second half, with and without the pause button pressed during the repair step.
TEST_F(Lesson, TheRepairAndSecretWeaponStepsFollowTheHeroAndTheSecondWave) {
    for (bool keyPause : {false, true}) {
        SCOPED_TRACE(keyPause ? "paused by the button" : "paused by the lesson");
        C_SaveData::ALL_Init();
        ALL_Sound = false;
        ALL_GuanQia_1 = 1;
        ALL_PropKard_NewUser = false;
        C_Fight& fight = open(2, {1, 2, 0, 0, 0, 0, 0, 0, 0});
        Walk(fight, {{1, Cell(12, 3), Cell(3, 3), 2, {}},
                     {2, Cell(3, 3), Build(0), 20, {}},
                     {20, Cell(12, 3), Cell(3, 3), 21, {}},
                     {21, Cell(12, 3), Button("ShengJi"), 22, {}},
                     {22, Cell(12, 3), Cell(3, 3), 23, {}},
                     {23, Cell(12, 3), Button("BanQian"), 24, {}},
                     {24, Cell(11, 3), Cell(12, 3), 26, {}}});
        // The first wave's monsters have 2000 life: they walk through.
        ASSERT_TRUE(until([&] { return fight.World().Monsters().size() == 8u; }, 10));
        frames(1);
        for (const auto& m : fight.World().Monsters()) EXPECT_EQ(m->Monster_LifeMax, 2000.0f);
        ASSERT_TRUE(until([&] { return fight.State().Hero_Life() == 4; }, 120));
        EXPECT_EQ(fight.Lesson_State().NewUser_Step(), 31);
        EXPECT_TRUE(fight.Clock().Is_Paused());
        EXPECT_TRUE(fight.Kards().XiuFu_BTN().isTouchEnabled());
        for (const char* name : {"MiMi", "LevelUp", "Sell", "ShengJi", "BanQian"})
            EXPECT_FALSE(kHolders.at(name)(fight).isTouchEnabled()) << name;

        if (keyPause) press(fight.Top_Bar().Pause_BTN());
        press(fight.Kards().XiuFu_BTN());
        EXPECT_EQ(fight.State().Hero_Life(), 10);
        EXPECT_EQ(fight.Lesson_State().NewUser_Step(), 32);
        EXPECT_EQ(fight.Clock().Is_Paused(), keyPause);
        if (keyPause) press(fight.Top_Bar().Pause_BTN());

        // Pauses on the way keep the secret weapon locked until its step.
        press(fight.Top_Bar().Pause_BTN());
        press(fight.Top_Bar().Pause_BTN());
        EXPECT_FALSE(fight.Kards().MiMi_BTN().isTouchEnabled());
        ASSERT_TRUE(until([&] { return fight.Lesson_State().NewUser_Step() == 33; }, 120));
        EXPECT_EQ(fight.State().The_BoCi(), 2);
        EXPECT_TRUE(fight.Kards().MiMi_BTN().isTouchEnabled());
        // Now a pause and a resume give it back.
        press(fight.Top_Bar().Pause_BTN());
        press(fight.Top_Bar().Pause_BTN());
        EXPECT_TRUE(fight.Kards().MiMi_BTN().isTouchEnabled());
        press(fight.Kards().MiMi_BTN());
        EXPECT_EQ(fight.Lesson_State().NewUser_Step(), 34);
        EXPECT_FALSE(fight.Lesson_State().NewUser_Prop());
        EXPECT_TRUE(ALL_PropKard_NewUser);
        EXPECT_EQ(stored("ALL_PropKard_NewUser"), 1);
    }
}

TEST_F(Lesson, TheFirstWinGivesOneCardOfEachKindOnceAndTheVictoryPointsAtNext) {
    const std::vector<std::string> cards{"ALL_ChaiQianKard_Num", "ALL_KuoJianKard_Num", "ALL_XiuFuKard_Num",
                                         "ALL_MiMiKard_Num", "ALL_BattTopKard_Num"};
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("win " + std::to_string(attempt));
        C_Fight& fight = open(1, {1, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(fight.Lesson_State().NewUser_Gift(), attempt == 1);
        if (fight.Lesson_State().NewUser_True()) {
            Walk(fight, {{1, Cell(7, 3), Cell(3, 3), 2, {}},
                         {2, Cell(7, 3), Build(0), 3, {}},
                         {3, Cell(7, 3), Cell(3, 3), 5, {}},
                         {5, Cell(7, 3), Button("LevelUp"), 6, {}}});
        } else {
            frames(4 * kSecond);
        }
        // The last wave beaten: as the frame loop finds it once the queue is empty.
        ASSERT_TRUE(until([&] { return fight.State().The_BoCi() == 1 && !fight.Is_Wave_Wait(); }, 10));
        while (!BattleSetup::State(fight).Last_Wave()) BattleSetup::State(fight).Next_Wave();
        for (const auto& monster : fight.World().Monsters()) monster->Is_Finished = true;
        BattleSetup::World(fight).Sweep();
        frames(2);
        if (attempt == 1) {
            EXPECT_TRUE(fight.Clock().Is_Paused());
            EXPECT_FALSE(fight.State().Is_Over());
            for (const std::string& key : cards) EXPECT_EQ(stored(key), 1) << key;
            frames(3 * kSecond);
            EXPECT_TRUE(fight.Lesson_State().NewUser_Gift_Done());
            EXPECT_FALSE(fight.Lesson_State().NewUser_Gift());
        }
        ASSERT_TRUE(until([&] { return fight.End().Vic_Next_BTN.isVisible(); }, 5));
        EXPECT_TRUE(fight.State().Is_Over());
        EXPECT_EQ(fight.End().Vic_GuanQia_BTN.isTouchEnabled(), attempt != 1);  // the hand points at Next
        for (const std::string& key : cards) EXPECT_EQ(stored(key), 1) << key;
    }
}

TEST_F(Lesson, LeavingALessonMidwayRunsItAgainNextTime) {
    ALL_GuanQia_1 = 1;
    C_Fight& fight = open(2, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    Walk(fight, {{1, Cell(12, 3), Cell(3, 3), 2, {}}, {2, Cell(3, 3), Build(0), 20, {}}});
    C_Fight& again = open(2, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(again.Lesson_State().NewUser_Prop());
    EXPECT_EQ(again.Lesson_State().NewUser_Step(), 1);
    EXPECT_TRUE(again.World().Batteries().empty());
    EXPECT_FALSE(ALL_PropKard_NewUser);
}

TEST_F(Lesson, AStepWithoutWorkOnlyEmptiesTheOverlay) {
    C_Fight& fight = open(1, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(fight.Lesson().NewUser_Node);
    EXPECT_FALSE(fight.Lesson().NewUser_Node->children().empty());
    BattleSetup::Lesson_Step(fight, 7);
    BattleSetup::Lesson(fight).Set();
    ASSERT_TRUE(fight.Lesson().NewUser_Node);
    EXPECT_TRUE(fight.Lesson().NewUser_Node->children().empty());
    EXPECT_EQ(fight.Lesson_State().NewUser_Step(), 7);
}
