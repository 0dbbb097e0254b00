// The autoplayer's decisions from a view made by hand, through a sink that records its taps: it
// needs no battle at all, so it can only act the way a player's taps do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/PlainPlan.h"

namespace {

struct RecordingSink final : InputSink {
    std::vector<pine::Vec2> taps;
    int steps = 0;
    void tap(pine::Vec2 window) override {
        taps.push_back(window);
        ++steps;
    }
    void drag(pine::Vec2, pine::Vec2, int n) override { steps += n; }
    void wait(int n) override { steps += n; }
};

BattleView::Button Ready(pine::Vec2 at, bool greyed = false) {
    BattleView::Button b;
    b.shown = b.ready = true;
    b.greyed = greyed;
    b.at = at;
    return b;
}

BattleView::Cell Cell(int column, int row) {
    const pine::Vec2 centre{10.0f + 60.0f * static_cast<float>(column) + 30.0f,
                            60.0f * static_cast<float>(row) + 30.0f};
    return {column, row, centre, {centre.x * 1.5f, centre.y * 1.5f}};
}

// A straight road along row 3; one free cell beside it, one a row further; kind 1 costs 80.
BattleView Field() {
    BattleView v;
    v.inBattle = v.started = true;
    v.mode = 2;
    v.gold = 100;
    v.lives = 10;
    v.roads = {{Cell(0, 3).centre, Cell(12, 3).centre}};
    v.freeCells = {Cell(6, 1), Cell(6, 4)};
    v.loadout = {1};
    v.kinds.resize(19);
    BattleView::Kind& k = v.kinds[1];
    k.price = 80;
    k.fire = {0, 27, 52, 91};
    k.reach = {0, 120, 130, 145};
    k.upgradePrice = {0, 88, 128, 0};
    v.speedUp = Ready({900, 680});
    v.speedUpOn = true;
    v.fieldAt = {600, 30};
    return v;
}

}  // namespace

TEST(AutoPlayer, OneLookAtMostOneTap) {
    struct Case {
        const char* what;
        void (*change)(BattleView&);
        AutoPlayer::Style style;
        bool taps;
        pine::Vec2 at;
    };
    const Case cases[] = {
        {"builds beside the road", [](BattleView&) {}, AutoPlayer::Style::Play, true, Cell(6, 4).at},
        {"saves when the best buy costs more than the gold",
         [](BattleView& v) { v.gold = 79; },
         AutoPlayer::Style::Play,
         false,
         {}},
        {"taps away a window that waits",
         [](BattleView& v) { v.windowShown = true; },
         AutoPlayer::Style::Play,
         true,
         {600, 30}},
        {"switches the speed-up on",
         [](BattleView& v) { v.speedUpOn = false; },
         AutoPlayer::Style::Play,
         true,
         {900, 680}},
        {"leaves a greyed speed-up alone",
         [](BattleView& v) {
             v.speedUpOn = false;
             v.speedUp.greyed = true;
         },
         AutoPlayer::Style::Play, true, Cell(6, 4).at},
        {"closes a menu it did not open",
         [](BattleView& v) { v.ringOpen = true; },
         AutoPlayer::Style::Play,
         true,
         {600, 30}},
        {"does not tap a cell a monster stands on (it would pick the monster)",
         [](BattleView& v) {
             v.monsters = {{Cell(6, 4).centre, 1.0f, false}};
         },
         AutoPlayer::Style::Play, true, Cell(6, 1).at},
        {"does nothing once the battle is over",
         [](BattleView& v) { v.over = true; },
         AutoPlayer::Style::Play,
         false,
         {}},
        {"doing nothing builds nothing", [](BattleView&) {}, AutoPlayer::Style::Nothing, false, {}},
        {"doing nothing still taps a window away",
         [](BattleView& v) { v.windowShown = true; },
         AutoPlayer::Style::Nothing,
         true,
         {600, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleView v = Field();
        c.change(v);
        AutoPlayer player(c.style);
        RecordingSink sink;
        player.act(v, sink);
        ASSERT_EQ(sink.taps.size(), c.taps ? 1u : 0u);
        if (c.taps) {
            EXPECT_FLOAT_EQ(sink.taps[0].x, c.at.x);
            EXPECT_FLOAT_EQ(sink.taps[0].y, c.at.y);
        }
    }
}

// A build is the cell, then the menu's entry once it is drawn at full size; an upgrade is the
// turret, then the ring's button. What it paid is what the buttons printed.
TEST(AutoPlayer, BuildsAndUpgradesByTwoTaps) {
    AutoPlayer player(AutoPlayer::Style::Play);
    RecordingSink sink;
    BattleView v = Field();
    player.act(v, sink);
    ASSERT_EQ(sink.taps.size(), 1u);

    v.buildMenuOpen = true;
    v.buildMenu = {{1, 80, Ready({500, 200})}};
    v.buildMenu[0].button.ready = false;  // still opening
    player.act(v, sink);
    EXPECT_EQ(sink.taps.size(), 1u);
    v.buildMenu[0].button.ready = true;
    player.act(v, sink);
    ASSERT_EQ(sink.taps.size(), 2u);
    EXPECT_FLOAT_EQ(sink.taps[1].x, 500);
    EXPECT_EQ(player.figures().builds, 1);
    EXPECT_EQ(player.figures().spent, 80);

    // The turret stands; the gold pays its upgrade and the badge says so.
    v = Field();
    v.freeCells = {Cell(6, 1)};
    v.turrets = {{Cell(6, 4), 1, 1, true}};
    v.gold = 90;
    player.act(v, sink);
    ASSERT_EQ(sink.taps.size(), 3u);
    EXPECT_FLOAT_EQ(sink.taps[2].x, Cell(6, 4).at.x);
    v.ringOpen = true;
    v.upgrade = Ready({300, 300});
    v.upgradePrice = 88;
    player.act(v, sink);
    ASSERT_EQ(sink.taps.size(), 4u);
    EXPECT_FLOAT_EQ(sink.taps[3].x, 300);
    EXPECT_EQ(player.figures().upgrades, 1);
    EXPECT_EQ(player.figures().spent, 168);
}

// A greyed entry (the gold went meanwhile) is not pressed: the menu is closed instead.
TEST(AutoPlayer, ClosesTheMenuWhenTheEntryIsGreyed) {
    AutoPlayer player(AutoPlayer::Style::Play);
    RecordingSink sink;
    BattleView v = Field();
    player.act(v, sink);
    v.buildMenuOpen = true;
    v.buildMenu = {{1, 80, Ready({500, 200}, true)}};
    player.act(v, sink);
    ASSERT_EQ(sink.taps.size(), 2u);
    EXPECT_FLOAT_EQ(sink.taps[1].x, 600);
    EXPECT_EQ(player.figures().builds, 0);
}

TEST(AutoPlayer, RoadShareRunsFromTheEntranceToTheHero) {
    const BattleView v = Field();
    EXPECT_NEAR(AutoPlayer::roadShare(v, Cell(0, 3).centre), 0.0f, 1e-4f);
    EXPECT_NEAR(AutoPlayer::roadShare(v, Cell(6, 4).centre), 0.5f, 1e-4f);
    EXPECT_NEAR(AutoPlayer::roadShare(v, Cell(12, 3).centre), 1.0f, 1e-4f);
}

// The plainer player: the strongest kind the gold pays, on the free cell nearest the road's end
// (the hero at column 12) that sees the road; upgrades only once no such cell is left.
TEST(PlainPlan, BuildsTheStrongestItCanPayNearestTheEndThenUpgrades) {
    using What = AutoPlayer::Choice::What;
    struct Case {
        const char* what;
        void (*change)(BattleView&);
        What expect;
        int column, row, kind;
    };
    const Case cases[] = {
        {"the strongest kind the gold pays", [](BattleView&) {}, What::Build, 11, 4, 2},
        {"a weaker kind when the strongest costs too much", [](BattleView& v) { v.gold = 90; }, What::Build,
         11, 4, 1},
        {"waits for a turret's gold though an upgrade is paid",
         [](BattleView& v) {
             v.gold = 70;
             v.turrets = {{Cell(10, 2), 1, 1, true}};
         },
         What::Wait, 0, 0, 0},
        {"a cell whose ring misses the road does not count",
         [](BattleView& v) {
             v.freeCells = {Cell(12, 0), Cell(6, 4)};
         },
         What::Build, 6, 4, 2},
        {"no cell left: upgrades the turret nearest the end",
         [](BattleView& v) {
             v.freeCells = {Cell(12, 0)};
             v.turrets = {{Cell(4, 2), 1, 1, true}, {Cell(11, 2), 2, 1, true}};
         },
         What::Upgrade, 11, 2, 2},
        {"saves for that upgrade rather than a farther one",
         [](BattleView& v) {
             v.freeCells = {};
             v.turrets = {{Cell(4, 2), 1, 1, true}, {Cell(11, 2), 2, 1, false}};
         },
         What::Wait, 0, 0, 0},
        {"a turret at the top level is done",
         [](BattleView& v) {
             v.freeCells = {};
             v.turrets = {{Cell(4, 2), 1, 1, true}, {Cell(11, 2), 2, 3, false}};
         },
         What::Upgrade, 4, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleView v = Field();
        v.freeCells = {Cell(6, 4), Cell(11, 4)};
        v.loadout = {1, 2};
        BattleView::Kind& k = v.kinds[2];
        k.price = 100;
        k.fire = {0, 40, 70, 120};
        k.reach = {0, 120, 130, 145};
        k.upgradePrice = {0, 110, 160, 0};
        c.change(v);
        const AutoPlayer::Choice choice = PlainPlan::choose(v);
        ASSERT_EQ(choice.what, c.expect);
        if (c.expect == What::Wait) continue;
        EXPECT_EQ(choice.cell.column, c.column);
        EXPECT_EQ(choice.cell.row, c.row);
        EXPECT_EQ(choice.kind, c.kind);
    }
}

// Both plainer players play at the game's own speed: the speed-up stays off.
TEST(PlainPlan, LeavesTheSpeedUpOff) {
    for (const AutoPlayer::Style style : {AutoPlayer::Style::Plain, AutoPlayer::Style::OneRoad}) {
        BattleView v = Field();
        v.speedUpOn = false;
        AutoPlayer player(style);
        RecordingSink sink;
        player.act(v, sink);
        ASSERT_EQ(sink.taps.size(), 1u);
        EXPECT_FLOAT_EQ(sink.taps[0].x, Cell(6, 4).at.x);
    }
}

// Two roads: A along row 3, B down column 8 joining it there; rings reach the next cell only.
// The first build, beside both, sees more of B; then the plainer player takes the next cell
// nearest the end, beside A alone, and the one-road player the one beside B.
TEST(PlainPlan, TheOneRoadPlayerKeepsToTheRoadItsFirstBuildSeesMost) {
    struct Case {
        AutoPlayer::Style style;
        int column, row;
    };
    const Case cases[] = {{AutoPlayer::Style::Plain, 7, 2}, {AutoPlayer::Style::OneRoad, 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.row);
        BattleView v = Field();
        v.gold = 500;
        v.roads = {{Cell(0, 3).centre, Cell(12, 3).centre},
                   {Cell(8, 6).centre, Cell(8, 3).centre, Cell(12, 3).centre}};
        v.kinds[1].reach = {0, 65, 65, 65};
        v.freeCells = {Cell(9, 4), Cell(7, 2), Cell(7, 6)};
        AutoPlayer player(c.style);
        RecordingSink sink;
        player.act(v, sink);
        ASSERT_EQ(sink.taps.size(), 1u);
        EXPECT_FLOAT_EQ(sink.taps[0].x, Cell(9, 4).at.x);
        v.buildMenuOpen = true;
        v.buildMenu = {{1, 80, Ready({500, 200})}};
        player.act(v, sink);
        ASSERT_EQ(player.figures().builds, 1);

        v.buildMenuOpen = false;
        v.buildMenu.clear();
        v.freeCells = {Cell(7, 2), Cell(7, 6)};
        v.turrets = {{Cell(9, 4), 1, 1, false}};
        player.act(v, sink);
        ASSERT_EQ(sink.taps.size(), 3u);
        EXPECT_FLOAT_EQ(sink.taps[2].x, Cell(c.column, c.row).at.x);
        EXPECT_FLOAT_EQ(sink.taps[2].y, Cell(c.column, c.row).at.y);
    }
}
