#pragma once
// A battle on the small levels of one fixture folder (tests/fixtures/NAME). Pictures are missing
// there, so every picture is the 32 x 32 placeholder, and it arrives at once. The world: a fresh
// progress store held in memory, a 1200 x 720 stage (800 x 480 stretched by 1.5), sound off. The
// player: past both lessons (level 1's first play, level 2's item cards), every turret kind open
// (no new-turret window before a victory), kind 1 taken into battle. A test file sets what is its
// own after BattleTest::SetUp.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "GameTest.h"
#include "battle/C_Battle_Map.h"
#include "battle/C_Fight.h"
#include "common/ImageButton.h"
#include "pine/Geometry.h"
#include "pine/Node.h"

struct BattleTest : GameTest {
    static constexpr float kScale = 1.5f;  // 1200 x 720 over 800 x 480

    // `fixtures`: the folder under tests/fixtures whose levels and tables the battles read.
    explicit BattleTest(std::string fixtures) : fixtures_(std::move(fixtures)) {}

    void SetUp() override;
    void TearDown() override;

    // Asks for the battle's scene: it runs at once on an empty stage, else it replaces the scene
    // on show at the next step. Its pictures arrive at the first step.
    static void launch(int mode, int chapter, int level);
    // The battle as the first scene of a fresh stage (a battle before it is ended), not stepped.
    static C_Fight& openFirst(int mode, int chapter, int level);
    // Opens a battle and lets its pictures arrive: the battlefield stands, the countdown runs.
    C_Fight& open(int level, int mode = 2, int chapter = 1);
    // Opens a battle and waits for its first wave to stand at the path start.
    C_Fight& begun(int level, int mode = 2, int chapter = 1);

    static void frames(int n);
    // Steps until the condition holds; the number of steps taken, or -1 after `limit`.
    static int stepsUntil(const std::function<bool()>& done, int limit = 1200);
    // A tap at a design point, then `settle` frames (by default the pop-ups' growing time).
    static void tap(pine::Vec2 design, int settle = 20);
    static void tapCell(int column, int row, int settle = 20);
    // A tap on a button wherever it is drawn.
    static void press(const ImageButton& button, int settle = 1);

    static const _Map_ShuZu_Struct& cell(const C_Fight& fight, int column, int row);
    // Positions of the children of `node` at z.
    static std::set<std::pair<float, float>> at_z(pine::Node& node, int z);
    // The windows standing over the battlefield.
    static int windows(C_Fight& fight);
    // The battle's gold and lives brought to a figure through the state's own operations, so the
    // counters show it as in play (lives only go down: lost escapes).
    static void set_gold(C_Fight& fight, int gold);
    static void set_lives(C_Fight& fight, int lives);
    // The speed-up on or off as its button switches it.
    static void speed_up(C_Fight& fight, bool on);
    // Every monster, bullet or turret marked finished and swept, as if the frame had ended them.
    static void erase_monsters(C_Fight& fight);
    static void erase_bullets(C_Fight& fight);

  private:
    std::string fixtures_;
    std::filesystem::path oldRoot_;
};
