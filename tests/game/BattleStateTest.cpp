// The battle's score changes only through its operations, each shown at once, and ends once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/C_Battle_State.h"

namespace {

struct Seen : C_Battle_State::Display {
    std::vector<std::string> log;
    void Gold_Shown(int gold) override { log.push_back("gold " + std::to_string(gold)); }
    void Lives_Shown(int lives) override { log.push_back("lives " + std::to_string(lives)); }
    void Wave_Shown(int wave) override { log.push_back("wave " + std::to_string(wave)); }
    void Battle_Won() override { log.emplace_back("won"); }
    void Battle_Lost() override { log.emplace_back("lost"); }
};

}  // namespace

TEST(BattleState, GoldIsNeverSpentOnCreditAndEveryChangeIsShown) {
    Seen seen;
    C_Battle_State state(seen);
    state.Start(100, 3);
    EXPECT_TRUE(seen.log.empty());
    EXPECT_FALSE(state.Spend(101));
    EXPECT_FALSE(state.Spend(-5));
    EXPECT_TRUE(state.Spend(100));
    state.Earn(30);
    state.Earn(-30);
    state.Refund(20);
    EXPECT_EQ(state.Gold(), 50);
    EXPECT_EQ(seen.log, (std::vector<std::string>{"gold 0", "gold 30", "gold 50"}));
}

TEST(BattleState, TheLastLifeLosesOnceAndNothingEndsItAgain) {
    Seen seen;
    C_Battle_State state(seen);
    state.Start(0, 2);
    state.Next_Wave();
    state.Wave_Arrives();
    for (int i = 0; i < 12; ++i) state.Lose_Life();
    state.Win();
    state.Lose();
    EXPECT_EQ(state.Hero_Life(), 0);
    EXPECT_TRUE(state.Is_Over());
    EXPECT_TRUE(state.Is_Defeated());
    ASSERT_EQ(seen.log.size(), 12u);  // the wave, nine lives, the defeat, the last life
    EXPECT_EQ(seen.log[0], "wave 1");
    EXPECT_EQ(seen.log[9], "lives 1");
    EXPECT_EQ(seen.log[10], "lost");
    EXPECT_EQ(seen.log[11], "lives 0");

    // A new battle starts whole; a win is as final as a defeat.
    seen.log.clear();
    state.Start(10, 2);
    EXPECT_FALSE(state.Is_Over());
    EXPECT_EQ(state.Hero_Life(), C_Battle_State::Full_Lives);
    state.Win();
    state.Lose();
    EXPECT_FALSE(state.Is_Defeated());
    EXPECT_EQ(seen.log, (std::vector<std::string>{"won"}));
}
