// The top bar's item cards: repair and the meteor shower, their stock displays and greying, and
// their stocks in the store, on the cards fixture levels, pressed through the stage.

#include <gtest/gtest.h>

#include <unistd.h>
#include "BattleTest.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "common/AllGlobals.h"
#include "pine/ParticleSystem.h"
#include "pine/ProgressBar.h"
#include "pine/Stage.h"
#include "pine/Store.h"

namespace {

constexpr pine::Color3 kGrey{140, 140, 140};
constexpr pine::Color3 kWhite{255, 255, 255};

struct Cards : BattleTest {
    Cards() : BattleTest("cards") {}
    void SetUp() override {
        BattleTest::SetUp();
        // On disk, so that a test can read back what was saved.
        dir = std::filesystem::temp_directory_path() /
              ("td-cards-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        pine::Store::openShared(dir / "progress.sqlite");
        ALL_MiMiKard_Num = 0;
        ALL_XiuFuKard_Num = 0;
        ALL_TheScene = 5;
    }
    void TearDown() override {
        BattleTest::TearDown();
        ALL_MiMiKard_Num = 0;
        ALL_XiuFuKard_Num = 0;
        std::filesystem::remove_all(dir);
    }
    // The battle once its first wave is walking (the card buttons are live from then on).
    static C_Fight& ready(int mode = 2, int chapter = 1, int level = 3) {
        C_Fight& fight = openFirst(mode, chapter, level);
        stepsUntil([&] { return fight.Is_Begin(); }, 900);
        return fight;
    }
    static int particles(const C_Fight& fight) {
        int n = 0;
        for (const auto& child : fight.Game_Layer()->children())
            if (dynamic_cast<const pine::ParticleSystem*>(child.get())) ++n;
        return n;
    }
    // Frames until the shower is over; -1 when it never ends.
    static int until_shower_over(C_Fight& fight, int limit = 600) {
        for (int n = 0; n < limit; ++n) {
            if (!fight.Kards().Is_MiMi) return n;
            frames(1);
        }
        return -1;
    }
    int saved(const char* key) const {
        pine::Store::closeShared();
        pine::Store::openShared(dir / "progress.sqlite");
        return pine::Store::shared().getInt(key, -1);
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(Cards, RepairHealsToTenSpendsACardEvenAtFullLifeAndGreysOutWhenEmpty) {
    ALL_XiuFuKard_Num = 2;
    C_Fight& fight = ready();
    ASSERT_TRUE(fight.Kards().XiuFu_BTN().menu);
    EXPECT_EQ(fight.Kards().XiuFu_BTN().item->position(), pine::Vec2(250, 35));
    EXPECT_EQ(fight.Kards().MiMi_BTN().item->position(), pine::Vec2(180, 35));
    ASSERT_NE(fight.Kards().XiuFuKard_Number().head(), nullptr);
    EXPECT_EQ(fight.Kards().XiuFuKard_Number().head()->position(), pine::Vec2(28, 8));
    EXPECT_TRUE(fight.Kards().XiuFu_BTN().isTouchEnabled());
    EXPECT_EQ(fight.Kards().XiuFu_BTN().menu->color(), kWhite);

    set_lives(fight, 4);
    press(fight.Kards().XiuFu_BTN());
    EXPECT_EQ(fight.State().Hero_Life(), 10);
    EXPECT_EQ(ALL_XiuFuKard_Num, 1);
    EXPECT_TRUE(fight.Kards().XiuFu_BTN().isTouchEnabled());

    press(fight.Kards().XiuFu_BTN());  // already at 10: still spent
    EXPECT_EQ(fight.State().Hero_Life(), 10);
    EXPECT_EQ(ALL_XiuFuKard_Num, 0);
    EXPECT_FALSE(fight.Kards().XiuFu_BTN().isTouchEnabled());
    EXPECT_EQ(fight.Kards().XiuFu_BTN().menu->color(), kGrey);

    // A stale press on the empty card changes nothing; a pause and resume keep it off.
    set_lives(fight, 3);
    BattleSetup::Kards(fight).Menu_XiuFu();
    EXPECT_EQ(fight.State().Hero_Life(), 3);
    EXPECT_EQ(ALL_XiuFuKard_Num, 0);
    BattleSetup::Top_Bar(fight).Menu_KeyPause();
    BattleSetup::Top_Bar(fight).Menu_KeyPause();
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_FALSE(fight.Kards().XiuFu_BTN().isTouchEnabled());
    EXPECT_EQ(saved("ALL_XiuFuKard_Num"), 0);
}

TEST_F(Cards, WithoutStockBothCardsStayDisabledAndTheirPressesDoNothing) {
    C_Fight& fight = ready();
    EXPECT_FALSE(fight.Kards().MiMi_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Kards().XiuFu_BTN().isTouchEnabled());
    EXPECT_EQ(fight.Kards().MiMi_BTN().menu->color(), kGrey);
    EXPECT_EQ(fight.Kards().XiuFu_BTN().menu->color(), kGrey);
    BattleSetup::Menu(fight).Menu_Menu();
    BattleSetup::Menu(fight).Menu_BackGame();
    EXPECT_FALSE(fight.Kards().MiMi_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Kards().XiuFu_BTN().isTouchEnabled());
    BattleSetup::Kards(fight).Menu_MiMi();
    EXPECT_FALSE(fight.Kards().Is_MiMi);
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_EQ(ALL_MiMiKard_Num, 0);
}

// Monster 0 normal, 1 and 2 bosses, 3.. normal and still queued when the shower lands; no
// turret, so the meteors are the only damage.
TEST_F(Cards, MeteorShowerKillsTheWalkingHalvesBossesAndLeavesTheQueue) {
    ALL_MiMiKard_Num = 2;
    C_Fight& fight = ready();
    ASSERT_GE(fight.World().Monsters().size(), 8u);
    for (int n = 0; n < 900 && !fight.World().Monsters()[2]->Is_Move; ++n) frames(1);
    ASSERT_TRUE(fight.World().Monsters()[2]->Is_Move);
    ASSERT_TRUE(fight.Kards().MiMi_BTN().isTouchEnabled());
    C_Monster& boss60 = *fight.World().Monsters()[1];
    C_Monster& boss40 = *fight.World().Monsters()[2];
    ASSERT_TRUE(boss60.Is_BOSS);
    boss60.Monster_Life = 0.6f * boss60.Monster_LifeMax;
    boss40.Monster_Life = 0.4f * boss40.Monster_LifeMax;
    ASSERT_FALSE(fight.World().Monsters()[3]->Is_Move);
    const int serial0 = fight.World().Monsters()[0]->Monster_Num;
    const int serial60 = boss60.Monster_Num;
    std::vector<int> queued;
    for (std::size_t i = 3; i < fight.World().Monsters().size(); ++i)
        queued.push_back(fight.World().Monsters()[i]->Monster_Num);
    const int gold = fight.State().Gold();
    const int serial40 = boss40.Monster_Num;

    press(fight.Kards().MiMi_BTN(), 0);
    EXPECT_TRUE(fight.Kards().Is_MiMi);
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_EQ(ALL_MiMiKard_Num, 1);
    EXPECT_EQ(pine::Store::shared().getInt("ALL_MiMiKard_Num", -1), 1);
    BattleSetup::Kards(fight).Menu_MiMi();  // a second press is ignored
    EXPECT_EQ(ALL_MiMiKard_Num, 1);
    for (const ImageButton* b : std::array<const ImageButton*, 5>{
             &fight.Kards().MiMi_BTN(), &fight.Kards().XiuFu_BTN(), &fight.Top_Bar().JiaSu_BTN(),
             &fight.Top_Bar().Pause_BTN(), &fight.Top_Bar().Menu_BTN()})
        EXPECT_FALSE(b->isTouchEnabled());

    // The cut-in: 2.4 s paused, then five meteors with the battle running and the bar locked.
    frames(140);
    EXPECT_TRUE(fight.Kards().MiMi_Node);
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_EQ(particles(fight), 0);
    frames(6);
    EXPECT_FALSE(fight.Kards().MiMi_Node);
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_EQ(particles(fight), 5);
    EXPECT_FALSE(fight.Top_Bar().Menu_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Top_Bar().JiaSu_BTN().isTouchEnabled());
    frames(45);  // 0.75 s after the cut-in: the first meteor has struck and the field shakes
    EXPECT_TRUE(fight.Kards().Is_ZhenDong);
    EXPECT_EQ(particles(fight), 4);

    // About 1.1 s after the cut-in.
    const int left = until_shower_over(fight);
    EXPECT_GE(left, 15);
    EXPECT_LE(left, 25);
    EXPECT_FALSE(fight.Kards().Is_ZhenDong);
    EXPECT_EQ(particles(fight), 0);
    EXPECT_EQ(fight.position(), pine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(boss60.Monster_Life, 0.1f * boss60.Monster_LifeMax);
    EXPECT_TRUE(boss60.Life_Bar->isVisible() || boss60.Life_Bar_Time > 1.9f);
    frames(1);  // the ordinary death processing, with the normal rewards
    EXPECT_EQ(fight.State().Gold(), gold + 2 * 5 + 2 * 50);
    EXPECT_EQ(fight.World().Find_Monster(serial0), nullptr);
    for (int serial : queued) {
        const C_Monster* m = fight.World().Find_Monster(serial);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Monster_Life, m->Monster_LifeMax);
    }
    EXPECT_NE(fight.World().Find_Monster(serial60), nullptr);
    EXPECT_EQ(fight.World().Find_Monster(serial40), nullptr);
    EXPECT_TRUE(fight.Kards().MiMi_BTN().isTouchEnabled());  // one card left
    EXPECT_TRUE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    EXPECT_TRUE(fight.Top_Bar().Menu_BTN().isTouchEnabled());
    EXPECT_TRUE(fight.Top_Bar().JiaSu_BTN().isTouchEnabled());
    EXPECT_EQ(saved("ALL_MiMiKard_Num"), 1);
}

TEST_F(Cards, BossModeHasNoRepairButtonAndTheShowerHalvesTheBossOnTheBar) {
    ALL_MiMiKard_Num = 1;
    ALL_XiuFuKard_Num = 3;
    C_Fight& fight = ready(3, 5, 1);
    EXPECT_FALSE(fight.Kards().XiuFu_BTN().menu);
    EXPECT_FALSE(fight.Top_Bar().JiaSu_BTN().menu);
    BattleSetup::Kards(fight).Menu_XiuFu();
    EXPECT_EQ(ALL_XiuFuKard_Num, 3);
    ASSERT_FALSE(fight.World().Monsters().empty());
    C_Monster& boss = *fight.World().Monsters()[0];
    for (int n = 0; n < 300 && !boss.Is_Move; ++n) frames(1);
    ASSERT_TRUE(boss.Is_Move);

    press(fight.Kards().MiMi_BTN(), 0);
    ASSERT_TRUE(fight.Kards().Is_MiMi);
    EXPECT_GT(until_shower_over(fight), 0);
    EXPECT_FLOAT_EQ(boss.Monster_Life, 0.5f * boss.Monster_LifeMax);
    EXPECT_FLOAT_EQ(fight.Top_Bar().Boss_LifeBar()->percentage(), 50.0f);
    EXPECT_FALSE(fight.Kards().MiMi_BTN().isTouchEnabled());  // spent the only card
    EXPECT_EQ(fight.Kards().MiMi_BTN().menu->color(), kGrey);
    EXPECT_TRUE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    EXPECT_TRUE(fight.Top_Bar().Menu_BTN().isTouchEnabled());
    EXPECT_EQ(ALL_MiMiKard_Num, 0);
}
