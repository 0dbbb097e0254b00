// The battle's keys and the window's focus, sent through the script driver of a real App with
// the game's own start-up: each key presses its button and is refused when that button could
// not be tapped; a focus loss pauses the battle and the sound.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "BattleTest.h"
#include "GameEntry.h"
#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "pine/App.h"
#include "pine/Audio.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"

namespace {

struct Hotkeys : BattleTest {
    Hotkeys() : BattleTest("battle") {}
    void SetUp() override {
        BattleTest::SetUp();
        pine::Audio::init(false);
        ALL_Music = true;
        ALL_BattTopKard_Num = 0;
        ALL_ChaiQianKard_Num = 0;
        GameEntry::start(app);
    }
    // Runs driver lines; the test fails on a driver error.
    void run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(app.driver().run(in, "keys.td"), 0) << script;
    }
    // Chapter 1 level 3 of the fixtures (500 gold, kinds 1, 2, 3), its first wave under way.
    C_Fight& battle(int mode = 2, int chapter = 1, int level = 3) {
        run("battle " + std::to_string(mode) + " " + std::to_string(chapter) + " " + std::to_string(level) +
            " 1 2 3\nframes 1\n");
        C_Fight& fight = *BattleSetup::Fight();
        for (int n = 0; n < 900 && !fight.Is_Begin(); ++n) pine::Stage::shared().step();
        return fight;
    }
    // A tap on a cell of the grid, then the pop-ups' growing time.
    void tapCell(int column, int row) {
        const pine::Vec2 c = C_Battle_Map::Cell_Centre(column, row);
        run("tap " + std::to_string(c.x * 1.5f) + " " + std::to_string(c.y * 1.5f) + "\nframes 20\n");
    }
    pine::App app{pine::AppOptions{}};
};

}  // namespace

TEST_F(Hotkeys, EachKeyDoesWhatItsButtonDoes) {
    C_Fight& fight = battle();
    ASSERT_TRUE(fight.Is_Begin());
    run("key Space\n");
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.Top_Bar().Is_KeyPause());
    EXPECT_EQ(fight.timeScale(), 0.0);  // the battle's clock stands
    run("key P\n");
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.isUpdateScheduled());
    run("key F\n");
    EXPECT_TRUE(fight.Clock().Is_Speed_Up());
    run("key Tab\n");
    EXPECT_FALSE(fight.Clock().Is_Speed_Up());

    // The build menu's first entry (kind 1, 80 gold), then the ring's upgrade (100) and sell.
    tapCell(6, 2);
    ASSERT_TRUE(fight.Build().Is_Battery_Creat());
    run("key 1\n");
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    ASSERT_EQ(fight.World().Batteries().size(), 2u);
    const C_Battery& built = *fight.World().Batteries().back();
    EXPECT_EQ(built.Battery_ID, 1);
    EXPECT_EQ(fight.State().Gold(), 420);
    tapCell(6, 2);
    ASSERT_TRUE(fight.Build().Is_Operation());
    run("key U\n");
    EXPECT_FALSE(fight.Build().Is_Operation());
    EXPECT_EQ(built.Battery_Level, 2);
    EXPECT_EQ(fight.State().Gold(), 320);
    tapCell(6, 2);
    run("key S\n");
    frames(1);  // the frame's sweep erases the sold turret
    EXPECT_EQ(fight.World().Batteries().size(), 1u);
    EXPECT_GT(fight.State().Gold(), 320);
    EXPECT_TRUE(fight.Map().Cell(6, 2).Empty_True);

    // With nothing open the ring and build keys do nothing; a key the battle has no use for
    // goes by.
    run("key 1\nkey U\nkey S\nkey Q\n");
    EXPECT_EQ(fight.World().Batteries().size(), 1u);
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    EXPECT_FALSE(fight.Clock().Is_Paused());
}

TEST_F(Hotkeys, AKeyIsRefusedWhereItsButtonCouldNotBeTapped) {
    // A lesson step or a short purse turns a button off: its key must not get round that.
    struct Case {
        const char* key;
        std::function<void(C_Fight&)> setUp;  // opens what the key needs, disables its button
        std::function<bool(const C_Fight&)> changed;
    };
    const Case cases[] = {
        {"Space", [](C_Fight& f) { BattleSetup::Top_Bar(f).Buttons_Enabled(C_Top_Bar::B_Pause, false); },
         [](const C_Fight& f) { return f.Clock().Is_Paused(); }},
        {"F", [](C_Fight& f) { BattleSetup::Top_Bar(f).Buttons_Enabled(C_Top_Bar::B_JiaSu, false); },
         [](const C_Fight& f) { return f.Clock().Is_Speed_Up(); }},
        {"1",
         [this](C_Fight& f) {
             tapCell(6, 2);
             EXPECT_TRUE(f.Build().Is_Battery_Creat());
             BattleSetup::Build(f).Battery_BTN[0].setTouchEnabled(false);
         },
         [](const C_Fight& f) { return f.World().Batteries().size() != 1; }},
        {"U",
         [this](C_Fight& f) {
             tapCell(6, 2);
             f.Build().Battery_BTN[0].press();
             tapCell(6, 2);
             EXPECT_TRUE(f.Build().Is_Operation());
             BattleSetup::Build(f).LevelUp_BTN.setVisible(false);
         },
         [](const C_Fight& f) { return f.World().Batteries().back()->Battery_Level != 1; }},
        {"S",
         [this](C_Fight& f) {
             tapCell(2, 5);  // the preset turret
             EXPECT_TRUE(f.Build().Is_Operation());
             BattleSetup::Build(f).Sell_BTN.setTouchEnabled(false);
         },
         [](const C_Fight& f) { return f.World().Batteries().size() != 1; }},
    };
    for (const Case& c : cases) {
        C_Fight& fight = battle();
        c.setUp(fight);
        run(std::string("key ") + c.key + "\nframes 1\n");
        EXPECT_FALSE(c.changed(fight)) << c.key;
    }

    // Counting down, nothing of the top bar answers yet; the boss top bar has no speed-up.
    run("battle 2 1 3 1 2 3\nframes 30\nkey Space\nkey F\n");
    EXPECT_FALSE(BattleSetup::Fight()->Clock().Is_Paused());
    EXPECT_FALSE(BattleSetup::Fight()->Clock().Is_Speed_Up());
    C_Fight& boss = battle(3, 5, 1);
    run("key F\n");
    EXPECT_FALSE(boss.Clock().Is_Speed_Up());
}

TEST_F(Hotkeys, SpaceClosesTheBattleMenuIntoARunningBattle) {
    C_Fight& fight = battle();
    run("key Escape\n");  // the Back key: the battle menu over a paused battle
    ASSERT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_TRUE(fight.Clock().Is_Paused());
    run("key Space\n");
    EXPECT_FALSE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_FALSE(fight.Clock().Is_Paused());

    // Paused by the button, then the menu: Space still ends in a running battle.
    run("key P\nkey Escape\n");
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());  // the Back key opens the menu over the pause
    run("key P\n");
    EXPECT_FALSE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_FALSE(fight.Top_Bar().Is_KeyPause());
    EXPECT_TRUE(fight.isUpdateScheduled());
}

TEST_F(Hotkeys, LosingTheFocusPausesTheBattleAndItsSoundUntilThePlayerResumes) {
    C_Fight& fight = battle();
    pine::Audio::playMusic("Music/Fight.mp3");
    ASSERT_TRUE(pine::Audio::isMusicPlaying());
    run("focus lost\n");
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.Top_Bar().Is_KeyPause());
    EXPECT_FALSE(pine::Audio::isMusicPlaying());
    run("focus lost\nframes 30\nfocus gained\nframes 30\n");
    EXPECT_TRUE(fight.Clock().Is_Paused());  // back in the window, still paused
    EXPECT_EQ(fight.timeScale(), 0.0);       // the battle's clock stands
    EXPECT_TRUE(pine::Audio::isMusicPlaying());
    run("key Space\n");
    EXPECT_FALSE(fight.Clock().Is_Paused());

    // Away during the countdown, when there is no pause button yet: the battle pauses as soon
    // as there is one. Back before that, nothing waits.
    run("battle 2 1 3 1 2 3\nframes 30\nfocus lost\nframes 30\nfocus gained\nwait 8\n");
    EXPECT_TRUE(BattleSetup::Fight()->Is_Begin());
    EXPECT_FALSE(BattleSetup::Fight()->Clock().Is_Paused());
    run("battle 2 1 3 1 2 3\nframes 30\nfocus lost\nwait 8\n");
    C_Fight& away = *BattleSetup::Fight();
    EXPECT_EQ(away.State().The_BoCi(), 1);
    EXPECT_TRUE(away.Top_Bar().Is_KeyPause());
    EXPECT_TRUE(away.Clock().Is_Paused());
    run("focus gained\nkey Space\n");
    EXPECT_FALSE(away.Clock().Is_Paused());
}

// The wait runs on the battle's clock, which stands once the battle is over: the end itself must
// call it off, and a battle already over starts none.
TEST_F(Hotkeys, NoPauseWaitsForItsButtonOnceTheBattleIsOver) {
    const std::string wait = "BattleHotkeys.PauseWhenAway";
    run("battle 2 1 3 1 2 3\nframes 30\nfocus lost\n");  // the countdown: no pause button yet
    C_Fight& fight = *BattleSetup::Fight();
    ASSERT_TRUE(fight.isScheduled(wait));
    BattleSetup::State(fight).Lose();
    EXPECT_FALSE(fight.isScheduled(wait));
    run("focus gained\nfocus lost\nframes 60\n");
    EXPECT_FALSE(fight.isScheduled(wait));
    EXPECT_FALSE(fight.Top_Bar().Is_KeyPause());
}

TEST_F(Hotkeys, LosingTheFocusWithTheBattleMenuOpenLeavesItOpen) {
    C_Fight& fight = battle();
    // Away while the battle menu is open: it stays open and paused.
    run("key Escape\nfocus lost\nfocus gained\n");
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_FALSE(fight.Top_Bar().Is_KeyPause());
}
