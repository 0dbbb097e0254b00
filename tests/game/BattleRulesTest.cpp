// Status effects, kill rewards and the end of a battle, on the small levels of fixtures/rules.
// Pictures are missing there, so every picture is the 32 x 32 placeholder (an ordinary monster
// is 16 x 16 on screen).

#include <gtest/gtest.h>

#include "BattleTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Battle_Random.h"
#include "battle/C_Buff.h"
#include "battle/C_Fight.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_BuffLoad.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"

namespace {

struct Rules : BattleTest {
    C_Battle_Random dice;  // the battle's own, for effects put on by hand
    Rules() : BattleTest("rules") {}
    void SetUp() override {
        BattleTest::SetUp();
        ALL_GuanQia_2 = 0;
        ALL_GuanQia_3 = 0;
        ALL_ZhangJie = 1;
        ALL_GuanQia_TiaoZhan = 0;
        ALL_BOSS = 1;
        for (auto& chapter : ALL_GuanQian_ChengJiu) chapter.fill(0);
        ALL_TiaoZhan_ChengJiu.fill(0);
        ALL_BOSS_ChengJiu.fill(0);
        for (auto& chapter : ALL_GaunQia_DaoJuClear)
            chapter.fill(true);  // no cleared banner before a victory
        srand48(7);
    }
    void TearDown() override {
        BattleTest::TearDown();
        ALL_GuanQia_1 = 5;
    }
    // A released monster at `at`, walking to the far end of the road (at 60 units a second).
    static C_Monster& walker(C_Fight& fight, pine::Vec2 at, float life = 100.0f, int deadGold = 0) {
        BattleSetup::Wave(fight).ADD_Monster(1, false, false, 1, 1.0f, 1.0f, deadGold, 900);
        C_Monster& monster = *fight.World().Monsters().back();
        monster.Is_Move = true;
        monster.Monster_Sprite->setVisible(true);
        monster.Monster_Sprite->setPosition(at);
        monster.Monster_Life = life;
        monster.Path_Index = 1;
        monster.Move_To(1);
        return monster;
    }
    static float x_of(const C_Monster& monster) { return monster.Monster_Sprite->position().x; }
};

// --- status effects -------------------------------------------------------------------------

TEST_F(Rules, EffectsApplyAtTheirChance) {
    ALL_LS_Buff_XML.Buff_XML_Load();
    struct Case {
        int kind;
        int low, high;  // hits of 1000 that apply
    };
    for (const Case c :
         {Case{5, 250, 350}, Case{4, 1000, 1000}, Case{6, 0, 0}, Case{9, 0, 0}, Case{0, 0, 0}}) {
        int applied = 0;
        for (int n = 0; n < 1000; ++n) {
            C_Monster monster;
            Buff_To_Them(dice, nullptr, &monster, c.kind, 1);
            if (monster.Buff_ID == c.kind) ++applied;
        }
        EXPECT_GE(applied, c.low) << "kind " << c.kind;
        EXPECT_LE(applied, c.high) << "kind " << c.kind;
    }
}

// The same seed gives the same effects whatever else draws from the game's generator meanwhile
// (confetti, the menus).
TEST_F(Rules, EffectsRollOnTheBattlesOwnDice) {
    ALL_LS_Buff_XML.Buff_XML_Load();
    auto rolls = [this](bool cosmetic) {
        dice.Seed(7);
        std::vector<bool> applied;
        for (int n = 0; n < 64; ++n) {
            if (cosmetic) (void)lrand48();
            C_Monster monster;
            Buff_To_Them(dice, nullptr, &monster, 5, 1);
            applied.push_back(monster.Buff_ID == 5);
        }
        return applied;
    };
    const std::vector<bool> first = rolls(false);
    EXPECT_EQ(rolls(true), first);
    const auto hits = std::count(first.begin(), first.end(), true);
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 64);
}

TEST_F(Rules, OneStopOrSlowAtATimeBesideABurn) {
    ALL_LS_Buff_XML.Buff_XML_Load();
    C_Monster monster;
    Buff_To_Them(dice, nullptr, &monster, 4, 1);  // slow, 2 s
    Buff_To_Them(dice, nullptr, &monster, 2, 1);  // a stop is ignored while the slow is on
    EXPECT_EQ(monster.Buff_ID, 4);
    EXPECT_FLOAT_EQ(monster.Buff_Time, 2.0f);
    monster.Buff_Time = 1.0f;
    Buff_To_Them(dice, nullptr, &monster, 4, 2);  // 0.5 s: shorter than what is left, nothing changes
    EXPECT_FLOAT_EQ(monster.Buff_Time, 1.0f);
    EXPECT_EQ(monster.Buff_Level, 1);
    Buff_To_Them(dice, nullptr, &monster, 4, 1);  // 2 s: longer, extends
    EXPECT_FLOAT_EQ(monster.Buff_Time, 2.0f);
    Buff_To_Them(dice, nullptr, &monster, 1, 1);  // the burn has its own slot
    EXPECT_EQ(monster.Buff1_True, 1);
    EXPECT_EQ(monster.Buff_ID, 4);

    // Props take the burn only.
    C_Prop prop;
    Buff_To_Them(dice, &prop, nullptr, 4, 1);
    EXPECT_EQ(prop.Buff_ID, 0);
    Buff_To_Them(dice, &prop, nullptr, 1, 1);
    EXPECT_EQ(prop.Buff_ID, 1);
    EXPECT_FLOAT_EQ(prop.Buff_Time, 1.0f);
}

TEST_F(Rules, ASlowHalvesTheWalkUntilItExpires) {
    C_Fight& fight = begun(6);
    C_Monster& plain = walker(fight, {100, 210});
    C_Monster& slowed = walker(fight, {100, 150});
    Buff_To_Them(dice, nullptr, &slowed, 4, 1);  // 2 s at half speed
    frames(60);
    EXPECT_NEAR(x_of(plain) - 100.0f, 60.0f, 2.0f);
    EXPECT_NEAR(x_of(slowed) - 100.0f, 30.0f, 2.0f);
    EXPECT_TRUE(slowed.Buff_Sprite);
    frames(63);  // expired: full speed again, the picture gone
    EXPECT_EQ(slowed.Buff_ID, 0);
    EXPECT_FLOAT_EQ(slowed.Buff_Speed, 1.0f);
    EXPECT_FALSE(slowed.Buff_Sprite);
    const float before = x_of(slowed);
    frames(60);
    EXPECT_NEAR(x_of(slowed) - before, 60.0f, 2.0f);
}

TEST_F(Rules, AStoppedMonsterStandsThenWalksOnToTheSamePoint) {
    for (const int kind : {2, 3}) {
        C_Fight& fight = begun(6);
        C_Monster& monster = walker(fight, {100, 210});
        Buff_To_Them(dice, nullptr, &monster, kind, 1);  // 1 s
        frames(2);
        const float stood = x_of(monster);
        frames(55);
        EXPECT_FLOAT_EQ(x_of(monster), stood) << "kind " << kind;
        frames(10);
        EXPECT_EQ(monster.Buff_ID, 0);
        frames(60);
        EXPECT_GT(x_of(monster), stood + 50.0f) << "kind " << kind;
        EXPECT_EQ(monster.Path_Index, 1);
    }
}

TEST_F(Rules, ABurnKillsWithinItsTimeAndTheNextPassPaysForIt) {
    C_Fight& fight = begun(6);
    const int gold = fight.State().Gold();
    C_Monster& monster = walker(fight, {300, 210}, 10.0f, 3);
    const int serial = monster.Monster_Num;
    Buff_To_Them(dice, nullptr, &monster, 1, 1);  // 20 a second, 1 s
    const int steps = stepsUntil([&] { return fight.World().Find_Monster(serial) == nullptr; });
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 32);  // half a second, then the pass that removes it
    EXPECT_EQ(fight.State().Gold(), gold + 6);

    // A burn that runs out leaves the rest of the life.
    C_Monster& other = walker(fight, {300, 150}, 100.0f);
    Buff_To_Them(dice, nullptr, &other, 1, 1);
    frames(90);
    EXPECT_EQ(other.Buff1_True, 0);
    EXPECT_FALSE(other.Buff1_Sprite);
    EXPECT_NEAR(other.Monster_Life, 80.0f, 0.5f);
}

// --- kill rewards ---------------------------------------------------------------------------

TEST_F(Rules, AKillPaysTwiceItsGoldWithAPopUpThatExpires) {
    for (const bool jiaSu : {false, true}) {
        C_Fight& fight = begun(6);
        speed_up(fight, jiaSu);
        const int gold = fight.State().Gold();
        C_Monster& left = walker(fight, {5, 210}, 100.0f, 15);
        C_Monster& right = walker(fight, {400, 470}, 100.0f, 0);
        left.Monster_Life = 0;
        right.Monster_Life = 0;
        frames(1);
        EXPECT_EQ(fight.State().Gold(), gold + 30);
        ASSERT_EQ(fight.World().Pop_Ups().size(), 2u);
        pine::Sprite* first = fight.World().Pop_Ups()[0]->GetGold_Node.get();
        pine::Sprite* second = fight.World().Pop_Ups()[1]->GetGold_Node.get();
        ASSERT_TRUE(first && second);
        EXPECT_FLOAT_EQ(first->position().x, 40.0f);    // clamped from the left edge
        EXPECT_FLOAT_EQ(second->position().y, 425.0f);  // and from the top
        EXPECT_EQ(first->children().size(), 2u);        // "30"
        EXPECT_EQ(second->children().size(), 1u);       // "0"
        const int steps = stepsUntil([&] { return fight.World().Pop_Ups().empty(); });
        const int expected = jiaSu ? 22 : 43;  // 0.7 s of game time and one frame
        EXPECT_NEAR(steps, expected, 1) << "speed-up " << jiaSu;
    }
}

// --- stars and progress ---------------------------------------------------------------------

TEST_F(Rules, StarsFromLivesOrBossTimeLeft) {
    struct Case {
        int moShi, life;
        float time;
        int stars;
    };
    for (const Case c :
         {Case{2, 10, 0, 3}, Case{2, 9, 0, 2}, Case{2, 7, 0, 2}, Case{2, 6, 0, 1}, Case{1, 1, 0, 1},
          Case{3, 10, 30.0f, 2}, Case{3, 10, 36.0f, 3}, Case{3, 10, 12.0f, 2}, Case{3, 10, 11.9f, 1}}) {
        EXPECT_EQ(C_End_Window::Victory_Stars(c.moShi, c.life, c.time, 120.0f), c.stars)
            << c.moShi << " " << c.life << " " << c.time;
    }
    EXPECT_EQ(C_End_Window::Victory_Stars(3, 10, 50.0f, 0.0f), 1);  // a level without a limit
}

TEST_F(Rules, VictoryRecordsTheLevelTheChapterAndTheBestStars) {
    auto& store = pine::Store::shared();
    auto win = [](int moShi, int chapter, int level, int stars) {
        ALL_MoShi = moShi;
        ALL_ZhangJie_Num = chapter;
        ALL_GuanQia_Num = level;
        C_End_Window::Victory_Save(stars);
    };
    ALL_GuanQia_1 = 11;
    win(2, 1, 12, 2);
    EXPECT_EQ(ALL_GuanQia_1, 12);
    EXPECT_EQ(ALL_ZhangJie, 2);
    EXPECT_EQ(store.getInt("ALL_GuanQia_1", -1), 12);
    EXPECT_EQ(store.getInt("ALL_ZhangJie", -1), 2);
    EXPECT_EQ(store.getInt("ALL_GuanQian_ChengJiu_00_11", -1), 2);
    win(2, 1, 12, 3);
    win(2, 1, 12, 1);  // a worse win never lowers the record
    EXPECT_EQ(ALL_GuanQian_ChengJiu[0][11], 3);
    EXPECT_EQ(store.getInt("ALL_GuanQian_ChengJiu_00_11", -1), 3);

    // Hidden levels change neither the level record nor the chapter.
    win(2, 1, 13, 1);
    EXPECT_EQ(ALL_GuanQia_1, 12);
    EXPECT_EQ(ALL_ZhangJie, 2);
    EXPECT_EQ(ALL_GuanQian_ChengJiu[0][12], 1);
    // An earlier level does not lower the record.
    win(2, 1, 4, 3);
    EXPECT_EQ(ALL_GuanQia_1, 12);
    // Chapter 3's level 12 opens no fourth chapter; chapter 2's does not close chapter 3.
    ALL_ZhangJie = 3;
    win(2, 2, 12, 3);
    EXPECT_EQ(ALL_ZhangJie, 3);
    EXPECT_EQ(ALL_GuanQia_2, 12);
    win(2, 3, 12, 3);
    EXPECT_EQ(ALL_ZhangJie, 3);
    EXPECT_EQ(ALL_GuanQia_3, 12);
    EXPECT_EQ(store.getInt("ALL_GuanQian_ChengJiu_02_11", -1), 3);

    win(1, 4, 10, 2);
    EXPECT_EQ(ALL_GuanQia_TiaoZhan, 10);
    EXPECT_EQ(store.getInt("ALL_GuanQia_TiaoZhan", -1), 10);
    EXPECT_EQ(store.getInt("ALL_TiaoZhan_ChengJiu_09", -1), 2);
    win(1, 4, 3, 1);
    EXPECT_EQ(ALL_GuanQia_TiaoZhan, 10);

    ALL_BOSS = 4;
    win(3, 5, 4, 2);
    win(3, 5, 2, 3);
    EXPECT_EQ(ALL_BOSS, 4);
    EXPECT_EQ(ALL_BOSS_ChengJiu[3], 2);
    EXPECT_EQ(store.getInt("ALL_BOSS_ChengJiu_01", -1), 3);

    // Levels outside the tables write nothing and do not crash.
    win(2, 1, 40, 3);
    win(3, 5, 0, 3);
    win(2, 4, 3, 3);
}

TEST_F(Rules, NextLevelExistsAndIsOpen) {
    struct Case {
        int moShi, chapter, level, record;
        bool exists, open;
    };
    for (const Case c :
         {Case{2, 1, 5, 5, true, true}, Case{2, 1, 12, 12, true, false}, Case{2, 2, 14, 12, true, false},
          Case{2, 1, 15, 12, false, false}, Case{1, 4, 29, 29, true, true}, Case{1, 4, 30, 30, false, false},
          Case{3, 5, 3, 4, true, true}, Case{3, 5, 3, 3, false, false}, Case{3, 5, 21, 21, false, false}}) {
        ALL_MoShi = c.moShi;
        ALL_ZhangJie_Num = c.chapter;
        ALL_GuanQia_Num = c.level;
        ALL_GuanQia_1 = ALL_GuanQia_2 = c.record;
        ALL_GuanQia_TiaoZhan = c.record;
        ALL_BOSS = c.record;
        EXPECT_EQ(C_End_Window::Next_Exists(), c.exists) << c.moShi << " " << c.level;
        EXPECT_EQ(C_End_Window::Next_Open(), c.open) << c.moShi << " " << c.level;
    }
}

// --- the end of a battle --------------------------------------------------------------------

TEST_F(Rules, TheLastKillWinsOnceAndWritesTheProgress) {
    ALL_GuanQia_1 = 2;
    C_Fight& fight = begun(3);
    ASSERT_EQ(fight.World().Monsters().size(), 1u);
    set_lives(fight, 7);
    fight.World().Monsters()[0]->Is_Move = true;
    fight.World().Monsters()[0]->Monster_Life = 0;
    const int steps = stepsUntil([&] { return static_cast<bool>(fight.End().Vic_Sprite); });
    EXPECT_NEAR(steps, 31, 2);  // the kill, then half a second
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_EQ(fight.End().Vic_Stars, 2);
    EXPECT_EQ(ALL_GuanQia_1, 3);
    EXPECT_EQ(ALL_GuanQian_ChengJiu[0][2], 2);
    EXPECT_EQ(pine::Store::shared().getInt("ALL_GuanQia_1", -1), 3);

    // Buttons appear after 0.7 s: Next and level select side by side.
    EXPECT_FALSE(fight.End().Vic_Next_BTN.isVisible());
    frames(45);
    EXPECT_TRUE(fight.End().Vic_Next_BTN.isVisible());
    EXPECT_TRUE(fight.End().Vic_GuanQia_BTN.isVisible());
    EXPECT_FLOAT_EQ(fight.End().Vic_GuanQia_BTN.item->position().x, 270.0f);
    // Waves "1 / 1" and the level number 3, in one column.
    const auto digits = at_z(*fight.End().Vic_Sprite.get(), 1);
    EXPECT_TRUE(digits.count({221.0f, 105.0f}));
    EXPECT_TRUE(digits.count({245.0f, 105.0f}));  // the slash
    EXPECT_TRUE(digits.count({269.0f, 105.0f}));
    EXPECT_TRUE(digits.count({221.0f, 150.0f}));

    // A second call (the new-turret window's) and a late defeat make no second window.
    BattleSetup::End(fight).Victory();
    BattleSetup::End(fight).Defeated();
    BattleSetup::Wave(fight).Hero_DH(0);
    frames(40);
    EXPECT_EQ(windows(fight), 1);
    EXPECT_EQ(ALL_GuanQian_ChengJiu[0][2], 2);
}

TEST_F(Rules, EndButtonsLeadToTheNextLevelARetryOrLevelSelect) {
    auto won = [this](int level) -> C_Fight& {
        C_Fight& fight = begun(level);
        fight.World().Monsters()[0]->Is_Move = true;
        fight.World().Monsters()[0]->Monster_Life = 0;
        EXPECT_GT(stepsUntil([&] { return static_cast<bool>(fight.End().Vic_Sprite); }), 0);
        return fight;
    };
    auto running_level_select = [] {
        auto* scene = pine::Stage::shared().runningScene();
        if (!scene) return false;
        for (const auto& child : scene->children())
            if (dynamic_cast<C_GuanQia_Chose*>(child.get())) return true;
        return false;
    };

    ALL_GuanQia_1 = 2;
    C_Fight& first = won(3);
    BattleSetup::End(first).Menu_Next();  // level 3 won: level 4 is open, its loadout comes first
    frames(1);
    auto* scene = pine::Stage::shared().runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<C_BatteryChouse*>(scene->children().front().get()), nullptr);
    EXPECT_EQ(ALL_TheScene, 4);
    EXPECT_EQ(ALL_GuanQia_Num, 4);

    C_Fight& again = begun(4);
    frames(1);
    BattleSetup::End(again).Menu_Agin();
    frames(1);
    EXPECT_NE(BattleSetup::Fight(), &again);
    EXPECT_EQ(ALL_GuanQia_Num, 4);

    // Next leads to level select when the next level is not open.
    ALL_GuanQia_1 = 5;
    C_Fight& late = won(3);
    ALL_GuanQia_1 = 2;
    BattleSetup::End(late).Menu_Next();
    frames(1);
    EXPECT_TRUE(running_level_select());
    EXPECT_EQ(ALL_TheScene, 3);
    EXPECT_EQ(ALL_GuanQia_Num, 3);
}

TEST_F(Rules, AfterTheFirstLessonTheHandPointsAtNext) {
    C_Fight& fight = begun(6);
    ALL_GuanQia_Num = 1;
    BattleSetup::Lesson_Gift_Done(fight);
    BattleSetup::End(fight).Victory();
    EXPECT_FALSE(fight.End().Vic_GuanQia_BTN.isTouchEnabled());
    EXPECT_TRUE(at_z(*fight.End().Vic_Sprite.get(), 2).empty());
    frames(45);
    EXPECT_EQ(at_z(*fight.End().Vic_Sprite.get(), 2), (std::set<std::pair<float, float>>{{145.0f, 50.0f}}));
    EXPECT_TRUE(fight.End().Vic_Next_BTN.isTouchEnabled());
}

TEST_F(Rules, DefeatByLivesShowsTheWavesDoneAndSavesNothing) {
    C_Fight& fight = begun(5);
    set_lives(fight, 2);
    ASSERT_GT(stepsUntil([&] { return static_cast<bool>(fight.End().Vic_Sprite); }, 2000), 0);
    EXPECT_TRUE(fight.State().Is_Defeated());
    EXPECT_LE(fight.State().Hero_Life(), 0);
    EXPECT_EQ(ALL_GuanQia_1, 5);
    EXPECT_EQ(ALL_GuanQian_ChengJiu[0][4], 0);
    EXPECT_TRUE(fight.End().Vic_Again_BTN.isVisible());
    EXPECT_FALSE(fight.End().Vic_Next_BTN.menu);
    frames(60);
    EXPECT_EQ(windows(fight), 1);

    // A defeat in wave 4 of 10 shows 3 and 10.
    C_Fight& other = begun(6);
    BattleSetup::State(other).Start(BattleSetup::State(other).Gold(), 10);
    for (int wave = 0; wave < 4; ++wave) BattleSetup::State(other).Next_Wave();
    BattleSetup::End(other).Defeated();
    const auto digits = at_z(*other.End().Vic_Sprite.get(), 1);
    EXPECT_TRUE(digits.count({221.0f, 105.0f}));
    EXPECT_TRUE(digits.count({269.0f, 105.0f}));
    EXPECT_TRUE(digits.count({287.0f, 105.0f}));
}

TEST_F(Rules, DefeatWhenTheBossTimeRunsOut) {
    C_Fight& fight = begun(1, 3, 5);
    EXPECT_NEAR(fight.Top_Bar().Boss_Time(), 120.0f, 0.1f);  // the level's limit
    BattleSetup::Top_Bar(fight).Boss_Time_Add(0.2f - BattleSetup::Top_Bar(fight).Boss_Time());
    const int steps = stepsUntil([&] { return static_cast<bool>(fight.End().Vic_Sprite); });
    EXPECT_NEAR(steps, 12 + 30, 3);
    EXPECT_TRUE(fight.State().Is_Defeated());
    EXPECT_EQ(ALL_BOSS_ChengJiu[0], 0);
    frames(60);
    EXPECT_EQ(windows(fight), 1);
}

}  // namespace
