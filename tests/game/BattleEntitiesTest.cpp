// Monsters, turrets and bullets driven through the battle on small fixture levels. Pictures are
// missing in the fixtures, so every picture is the 32 x 32 placeholder: an ordinary monster is
// 16 x 16 on screen (half scale), a boss or elite 32 x 32.

#include <gtest/gtest.h>

#include "BattleTest.h"

#include <cmath>
#include <memory>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "pine/Stage.h"

namespace {

// Passed to Battery_Update, Bullet_UpDate and update where a test drives those directly, so that
// hand-driven steps are as long as the ones frames() takes.
constexpr float kDt = pine::kStepSecondsF;

struct Entities : BattleTest {
    Entities() : BattleTest("entities") {}
    // A released monster standing still at `at` (no move issued).
    static C_Monster& stand(C_Fight& fight, pine::Vec2 at, float life = 100.0f, bool boss = false) {
        BattleSetup::Wave(fight).ADD_Monster(1, boss, false, 1, 1.0f, 1.0f, 0, 1000);
        C_Monster& monster = *fight.World().Monsters().back();
        monster.Is_Move = true;
        monster.Monster_Sprite->setVisible(true);
        monster.Monster_Sprite->setPosition(at);
        monster.Monster_Life = life;
        return monster;
    }
    // Feet of a half-scale monster whose body middle is at `middle`.
    static pine::Vec2 feet(pine::Vec2 middle) { return {middle.x, middle.y - 0.4f * 16.0f}; }
    static C_Battery& build(C_Fight& fight, int kind, int column = 3, int row = 3) {
        C_Battery* battery =
            BattleSetup::Map(fight).ADD_Battery(kind, C_Battle_Map::Cell_Centre(column, row), 1, true);
        EXPECT_NE(battery, nullptr);
        return *battery;
    }
    static void clear_monsters(C_Fight& fight) {
        for (const auto& monster : fight.World().Monsters()) monster->Remove_Monster();
        BattleSetup::Wave(fight).Monster_Dead();
        BattleSetup::World(fight).Sweep();
    }
};

// --- release and walking --------------------------------------------------------------------

TEST_F(Entities, EachMonsterFollowsOnceTheOneBeforeHasWalkedEightyUnits) {
    C_Fight& fight = begun(3);
    ASSERT_EQ(fight.World().Monsters().size(), 3u);
    std::vector<int> released(3, -1);
    for (int n = 0; n < 400; ++n) {
        for (std::size_t i = 0; i < 3; ++i)
            if (released[i] < 0 && fight.World().Monsters()[i]->Is_Move) released[i] = n;
        frames(1);
    }
    // Speed 70: 80 units take 69 frames of 1/60 s (68.6 would not do).
    EXPECT_EQ(released[0], 0);
    EXPECT_EQ(released[1] - released[0], 69);
    EXPECT_EQ(released[2] - released[1], 69);
    // All start hidden at the path start, drawn earlier above later.
    EXPECT_EQ(fight.World().Monsters()[0]->Monster_Sprite->zOrder(), 1000);
    EXPECT_EQ(fight.World().Monsters()[2]->Monster_Sprite->zOrder(), 998);
}

TEST_F(Entities, WhenTheHeadIsKilledTheNextWaitsOnlyForOneSecondSinceTheLastRelease) {
    C_Fight& fight = begun(3);
    stepsUntil([&] { return fight.World().Monsters()[0]->Is_Move; });
    frames(10);
    fight.World().Monsters()[0]->Monster_Life = 0.0f;
    frames(1);
    ASSERT_EQ(fight.World().Monsters().size(), 2u);  // the kill is erased by the next monster pass
    C_Monster& head = *fight.World().Monsters()[0];
    float before = 0.0f;
    while (!head.Is_Move) {
        before = fight.Out_Time();
        frames(1);
    }
    EXPECT_LT(before, 1.0f);
    EXPECT_GE(before + kDt, 1.0f);
    EXPECT_FALSE(fight.World().Monsters()[1]->Is_Move);
}

TEST_F(Entities, TheNextSegmentStartsInTheFrameTheMoveEnds) {
    // Road (40, 210) -> (160, 210) -> (160, 90) -> (40, 90) at 60 units a second.
    for (const bool jiaSu : {false, true}) {
        SCOPED_TRACE(jiaSu);
        C_Fight& fight = open(4);
        speed_up(fight, jiaSu);
        stepsUntil([&] { return !fight.World().Monsters().empty() && fight.World().Monsters()[0]->Is_Move; });
        C_Monster& monster = *fight.World().Monsters()[0];
        EXPECT_FALSE(monster.Monster_Sprite->flipX());
        const int corner = stepsUntil([&] { return monster.Path_Index == 2; });
        EXPECT_EQ(corner, jiaSu ? 60 : 120);
        EXPECT_EQ(monster.Monster_Sprite->position(), pine::Vec2(160, 210));
        // Upwards with a turn to the left next: it faces left already.
        EXPECT_TRUE(monster.Monster_Sprite->flipX());
        frames(1);
        EXPECT_FLOAT_EQ(monster.Monster_Sprite->position().x, 160.0f);
        EXPECT_FLOAT_EQ(monster.Monster_Sprite->position().y, jiaSu ? 208.0f : 209.0f);
        pine::Stage::shared().reset();
    }
}

// Calls Monster_Turn by itself, with no fight and no movement. Where a turn is expected, the
// picture starts out facing the other way, so a Monster_Turn that did nothing would fail.
TEST_F(Entities, FacingFollowsTheColumnsAndVerticalSegmentsLookAhead) {
    struct Case {
        const char* name;
        std::vector<_Scene_Point_Struct> path;
        // The point being walked to; the stretch runs from the point before it. Index 0 is the way
        // back from the last point to the first: in the leftwards case from column 4 to column 0,
        // in the rightwards case from column 2 to column 6.
        int index;
        bool flippedBefore;
        bool flipped;
    };
    const Case cases[] = {
        {"right", {{0, 3}, {4, 3}}, 1, true, false},
        {"left", {{4, 3}, {0, 3}}, 1, false, true},
        {"up, then right", {{2, 3}, {2, 1}, {5, 1}}, 1, true, false},
        {"up, then left", {{2, 3}, {2, 1}, {0, 1}}, 1, false, true},
        {"up at the end keeps", {{2, 3}, {2, 1}}, 1, true, true},
        {"up at the end keeps (2)", {{2, 3}, {2, 1}}, 1, false, false},
        {"up, up keeps", {{2, 3}, {2, 1}, {2, 0}}, 1, true, true},
        {"back to the start, leftwards", {{0, 3}, {4, 3}, {4, 1}}, 0, false, true},
        {"back to the start, rightwards", {{6, 3}, {4, 3}, {2, 1}}, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries beyond those of the case keep their default, which has to read as no point; the
        // cases that end after a vertical stretch rely on it.
        _Scene_Path path;
        for (std::size_t i = 0; i < c.path.size(); ++i) path[i] = c.path[i];
        // The test owns the picture and the monster holds only a handle to it. Being declared
        // first, the picture also outlives the monster.
        auto picture = std::make_unique<pine::Sprite>();
        picture->setFlipX(c.flippedBefore);
        C_Monster monster;
        monster.Monster_Sprite = pine::Handle<pine::Sprite>(picture->handle());
        monster.Path_Set(path);
        monster.Path_Index = c.index;
        monster.Monster_Turn();
        EXPECT_EQ(picture->flipX(), c.flipped);
    }
}

TEST_F(Entities, AFullPathOfFiftyPointsEndsAfterItsLastPoint) {
    _Scene_Path path;
    // Lays the points out in rows of 13, so no two are equal: point 12 is {12, 0}, point 13 is {0,
    // 1} and the last, point 49, is {10, 3}.
    for (int i = 0; i < Scene_Path_Points; ++i) path[static_cast<std::size_t>(i)] = {i % 13, i / 13};
    auto picture = std::make_unique<pine::Sprite>();
    C_Monster monster;
    monster.Monster_Sprite = pine::Handle<pine::Sprite>(picture->handle());
    monster.Path_Set(path);
    EXPECT_EQ(monster.Path_Length(), Scene_Path_Points);
    // The index equal to the capacity is one past the array and must be answered with false rather
    // than read.
    EXPECT_FALSE(monster.Path_Has(Scene_Path_Points));
    monster.Path_Index = Scene_Path_Points - 1;
    monster.Monster_Turn();  // looks at the point after the last: there is none
    // A monster built by hand has not been released, so both flags are set here to bring it into
    // the state of one that is walking when its last move ends.
    monster.Is_Live = true;
    monster.Is_Move = true;
    monster.Monster_MoveEnd();
    EXPECT_TRUE(monster.Out_True);
    EXPECT_TRUE(monster.Is_Remove);
}

TEST_F(Entities, EscapesCostTheHeroALifeEachAndChangeItsPictureAtNine) {
    C_Fight& fight = open(5);
    auto digits = [&] {
        std::vector<pine::Vec2> at;
        for (const auto& child : fight.Wave().Hero_LifeShow->children()) at.push_back(child->position());
        return at;
    };
    EXPECT_EQ(digits(), (std::vector<pine::Vec2>{{35, 15}, {45, 15}}));  // 10
    const pine::Sprite* first = fight.Wave().Hero_Sprite.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fight.Wave().Hero_Sprite->position(), fight.Hero_Point());

    stepsUntil([&] { return fight.State().Hero_Life() == 9; });
    EXPECT_EQ(digits(), (std::vector<pine::Vec2>{{38, 15}}));
    EXPECT_NE(fight.Wave().Hero_Sprite.get(), first);
    EXPECT_EQ(fight.World().Monsters().size(), 1u);
    const pine::Sprite* second = fight.Wave().Hero_Sprite.get();

    stepsUntil([&] { return fight.State().Hero_Life() == 8; });
    EXPECT_EQ(fight.Wave().Hero_Sprite.get(), second);
    EXPECT_TRUE(fight.World().Monsters().empty());
    // The only wave is beaten: the frame loop stops.
    EXPECT_GT(stepsUntil([&] { return fight.Clock().Is_Paused(); }, 5), 0);
    EXPECT_EQ(fight.timeScale(), 0.0);  // the battle's clock stands
    EXPECT_EQ(fight.State().Hero_Life(), 8);
}

TEST_F(Entities, ABossModeMonsterWalksItsRoadRoundAndNeverEscapes) {
    C_Fight& fight = begun(1, 3, 5);
    ASSERT_EQ(fight.World().Monsters().size(), 1u);
    C_Monster& boss = *fight.World().Monsters()[0];
    EXPECT_EQ(boss.Monster_Sprite->zOrder(), 1001);
    int restarts = 0;
    int last = boss.Path_Index;
    for (int n = 0; n < 60 * 14; ++n) {
        frames(1);
        if (boss.Path_Index == 0 && last != 0) {
            ++restarts;
            // Straight back from the last point to the first, facing left.
            EXPECT_EQ(boss.Monster_Sprite->position(), pine::Vec2(160, 210));
            EXPECT_TRUE(boss.Monster_Sprite->flipX());
        }
        last = boss.Path_Index;
    }
    EXPECT_GE(restarts, 3);
    ASSERT_EQ(fight.World().Monsters().size(), 1u);
    EXPECT_FALSE(boss.Out_True);
    EXPECT_TRUE(boss.Is_Active());
    EXPECT_EQ(fight.State().Hero_Life(), 10);
    EXPECT_FALSE(fight.Wave().Hero_Sprite);  // boss mode has no hero
}

// --- target choice and range ------------------------------------------------------------------

TEST_F(Entities, TurretsTakeTheForcedTargetElseTheWeakestElseOneWithoutTheirEffect) {
    struct Case {
        const char* name;
        int buff;
        std::vector<float> lives;
        std::vector<int> buffs;  // slot A effect of each monster
        int forced;              // index, -1 none
        int chosen;
    };
    const Case cases[] = {
        {"weakest", 0, {50, 30, 40}, {-1, -1, -1}, -1, 1},
        {"a tie keeps the earlier", 0, {40, 20, 20}, {-1, -1, -1}, -1, 1},
        {"forced over weakest", 0, {10, 90, 20}, {-1, -1, -1}, 1, 1},
        {"effect: the last without it", 4, {10, 50, 90}, {-1, 4, -1}, -1, 2},
        {"effect: only the middle lacks it", 4, {10, 50, 90}, {4, -1, 4}, -1, 1},
        {"effect: all carry it, the first stays", 4, {90, 50, 10}, {4, 4, 4}, -1, 0},
    };
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 1);  // (220, 210), range 100
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_monsters(fight);
        battery.Battery_Buff = c.buff;
        std::vector<int> serials;
        for (std::size_t i = 0; i < c.lives.size(); ++i) {
            C_Monster& m = stand(fight, feet({240.0f + 20.0f * static_cast<float>(i), 210.0f}), c.lives[i]);
            m.Buff_ID = c.buffs[i];
            m.Monster_Chouse = static_cast<int>(i) == c.forced;
            serials.push_back(m.Monster_Num);
        }
        BattleSetup::Fire(fight).Battery_MB_Chouse(battery);
        EXPECT_EQ(battery.MB_Type, 1);
        EXPECT_EQ(battery.MB_Monster, serials[static_cast<std::size_t>(c.chosen)]);
    }
}

TEST_F(Entities, AForcedMonsterEnteringRangeIsTakenInThatFrame) {
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 1);
    const C_Monster& weak = stand(fight, feet({260, 210}), 5.0f);
    C_Monster& forced = stand(fight, feet({500, 210}), 90.0f);
    forced.Monster_Chouse = true;
    BattleSetup::Fire(fight).Battery_Update(kDt);
    EXPECT_EQ(battery.MB_Monster, weak.Monster_Num);
    forced.Monster_Sprite->setPosition(feet({300, 210}));
    BattleSetup::Fire(fight).Battery_Update(kDt);
    EXPECT_EQ(battery.MB_Monster, forced.Monster_Num);
    // Kept while in range even though a weaker one stands nearer.
    BattleSetup::Fire(fight).Battery_Update(kDt);
    EXPECT_EQ(battery.MB_Monster, forced.Monster_Num);
}

TEST_F(Entities, RangeReachesTheBodyMiddlePlusHalfThePictureEdgesIncluded) {
    struct Case {
        float dx;
        bool boss;
        bool inRange;
    };
    // Range 100; half the picture is 8 (ordinary) or 16 (boss).
    const Case cases[] = {{108.0f, false, true}, {108.01f, false, false}, {-108.0f, false, true},
                          {116.0f, true, true},  {116.01f, true, false},  {0.0f, false, true}};
    C_Fight& fight = open(6);
    const C_Battery& battery = build(fight, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        clear_monsters(fight);
        const float half = c.boss ? 32.0f : 16.0f;
        C_Monster& m = stand(fight, {220.0f + c.dx, 210.0f - 0.4f * half}, 100.0f, c.boss);
        EXPECT_EQ(fight.Fire().Battery_Fire_PD(battery, m), c.inRange);
        m.Is_Move = false;  // waiting monsters are never in range
        EXPECT_FALSE(fight.Fire().Battery_Fire_PD(battery, m));
    }
    C_Prop prop;
    prop.Prop_HitW = 10.0f;
    prop.Prop_HitH = 30.0f;
    for (const auto& [dy, inRange] : std::vector<std::pair<float, bool>>{{130.0f, true}, {130.5f, false}}) {
        prop.Prop_Point = {220.0f, 210.0f + dy};
        EXPECT_EQ(fight.Fire().Battery_Fire_PD_Prop(battery, prop), inRange) << dy;
    }
}

// --- aiming and firing ------------------------------------------------------------------------

TEST_F(Entities, AimingTurnsTheHeadExceptKindTenAndSpinnersAndANanAngleKeepsTheLastOne) {
    C_Fight& fight = open(6);
    C_Battery& ordinary = build(fight, 1, 3, 3);
    C_Battery& never = build(fight, 10, 3, 1);
    const C_Monster& right = stand(fight, {320, 210});
    for (C_Battery* b : {&ordinary, &never}) {
        b->MB_Type = 1;
        b->MB_Monster = right.Monster_Num;
        b->Battery_XuanZhuan(fight.World());
    }
    EXPECT_FLOAT_EQ(ordinary.Battery_Angle, 90.0f);
    EXPECT_FLOAT_EQ(ordinary.Battery_Sprite->rotation(), 90.0f);
    EXPECT_FLOAT_EQ(never.Battery_Angle, 0.0f);
    EXPECT_FLOAT_EQ(never.Battery_Sprite->rotation(), 0.0f);

    // A head that does not turn to targets keeps its rotation; only the angle follows.
    ordinary.Is_NotRotate = true;
    right.Monster_Sprite->setPosition({220, 310});
    ordinary.Battery_XuanZhuan(fight.World());
    EXPECT_FLOAT_EQ(ordinary.Battery_Angle, 0.0f);
    EXPECT_FLOAT_EQ(ordinary.Battery_Sprite->rotation(), 90.0f);

    // A target on the head itself has no direction.
    ordinary.Is_NotRotate = false;
    ordinary.Battery_XuanZhuan_2({320, 210});
    EXPECT_FLOAT_EQ(ordinary.Battery_XuanZhuan_2(ordinary.Head_Point()), 90.0f);
    EXPECT_FLOAT_EQ(ordinary.Battery_Angle, 90.0f);
    EXPECT_FLOAT_EQ(ordinary.Battery_Sprite->rotation(), 90.0f);
}

TEST_F(Entities, AShotOfSeveralBulletsSpreadsByWholeDegrees) {
    struct Case {
        int count;
        std::vector<float> angles;
    };
    const Case cases[] = {{3, {10, 130, 250}}, {7, {10, 61, 112, 163, 214, 265, 316}}, {1, {10}}};
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 4);  // straight shots
    const C_Monster& target = stand(fight, {260, 210});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        erase_bullets(fight);
        battery.Bullet_Num = c.count;
        battery.Battery_Angle = 10.0f;
        battery.MB_Type = 1;
        battery.MB_Monster = target.Monster_Num;
        battery.Fire_Time = battery.CD_Time;
        BattleSetup::Fire(fight).Battery_Fire(battery);
        EXPECT_FLOAT_EQ(battery.Fire_Time, 0.0f);
        ASSERT_EQ(fight.World().Bullets().size(), c.angles.size());
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            const C_Bullet& bullet = *fight.World().Bullets()[i];
            EXPECT_FLOAT_EQ(bullet.Bullet_Angle, c.angles[i]);
            EXPECT_FLOAT_EQ(bullet.Bullet_Sprite->rotation(), c.angles[i]);
            EXPECT_EQ(bullet.MB_Type, 0);  // straight shots ignore the target
        }
    }
    // Not before the cool-down.
    erase_bullets(fight);
    battery.Fire_Time = battery.CD_Time - 0.01f;
    BattleSetup::Fire(fight).Battery_Fire(battery);
    EXPECT_TRUE(fight.World().Bullets().empty());
}

TEST_F(Entities, AStraightBulletsStepDoublesOnceWithSpeedUpAndHalvesWithout) {
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 4);
    battery.Bullet_Num = 1;
    battery.MB_Type = 1;
    battery.Battery_Angle = 90.0f;
    BattleSetup::Fly(fight).ADD_Bullet(battery, 90.0f);
    C_Bullet& bullet = *fight.World().Bullets().back();
    EXPECT_NEAR(bullet.Speed_X, 8.0f, 1e-5f);
    EXPECT_NEAR(bullet.Speed_Y, 0.0f, 1e-5f);
    const float x0 = bullet.Position().x;  // the first step is taken at creation
    EXPECT_NEAR(x0, 228.0f, 1e-4f);
    std::vector<float> steps;
    for (const bool jiaSu : {true, true, true, false, false}) {
        speed_up(fight, jiaSu);
        const float before = bullet.Position().x;
        bullet.MoveToMB(fight.World(), fight.Clock().Pace());
        steps.push_back(bullet.Position().x - before);
    }
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], i < 3 ? 16.0f : 8.0f, 1e-4f) << i;
}

TEST_F(Entities, APiercingShotDamagesEachMonsterOnceOneAFrameThenLeavesTheScreen) {
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 2);  // (220, 210), 10 units a frame, 7 damage
    std::vector<C_Monster*> queue;
    for (const float x : {280.0f, 330.0f, 330.0f, 400.0f}) queue.push_back(&stand(fight, feet({x, 210})));
    battery.MB_Type = 1;
    battery.MB_Monster = queue[0]->Monster_Num;
    battery.Battery_Angle = 90.0f;
    battery.Fire_Time = battery.CD_Time;
    BattleSetup::Fire(fight).Battery_Fire(battery);
    ASSERT_EQ(fight.World().Bullets().size(), 1u);
    EXPECT_FALSE(battery.Is_Follow);
    const int serial = fight.World().Bullets()[0]->Bullet_Num;
    EXPECT_FALSE(fight.World().Bullets()[0]->Hit_Remove);
    int frame = 0;
    while (!fight.World().Bullets().empty() && frame < 200) {
        std::vector<float> before;
        for (const C_Monster* m : queue) before.push_back(m->Monster_Life);
        BattleSetup::Fly(fight).Bullet_UpDate(kDt);
        BattleSetup::World(fight).Sweep();  // as the frame ends
        int hits = 0;
        for (std::size_t i = 0; i < queue.size(); ++i) hits += queue[i]->Monster_Life != before[i];
        EXPECT_LE(hits, 1) << frame;
        ++frame;
    }
    EXPECT_TRUE(fight.World().Bullets().empty());
    EXPECT_GT(frame, 50);  // it flew to the right edge
    for (const C_Monster* m : queue) {
        EXPECT_FLOAT_EQ(m->Monster_Life, 93.0f);
        EXPECT_EQ(m->Hit_Bullet[0], serial);
        EXPECT_EQ(m->Hit_Bullet[1], -1);
    }
}

TEST_F(Entities, ABeamBurnsItsDamagePerSecondEachFrameAndGoesWithItsTarget) {
    C_Fight& fight = open(6);
    fight.scheduleUpdate();
    C_Battery& battery = build(fight, 5);  // beam, 30 a second
    C_Monster& monster = stand(fight, {320, 210});
    fight.update(0.02f);
    ASSERT_EQ(fight.World().Bullets().size(), 1u);
    const C_Bullet& beam = *fight.World().Bullets()[0];
    EXPECT_TRUE(beam.Is_ChiXu);
    EXPECT_NEAR(monster.Monster_Life, 100.0f - 0.6f, 1e-4f);
    EXPECT_TRUE(fight.Beams().ChiXu_True[0]);
    EXPECT_TRUE(monster.Editor_Sprite);
    // Stands on the head and reaches the feet raised by a tenth of the unscaled picture.
    EXPECT_EQ(beam.Position(), battery.Head_Point());
    EXPECT_NEAR(beam.Bullet_Sprite->scaleY(), std::hypot(100.0f, 3.2f) / 32.0f, 1e-4f);

    // A sped-up step holds twice the game time: 1/30 s of burning.
    speed_up(fight, true);
    frames(1);
    EXPECT_NEAR(monster.Monster_Life, 100.0f - 0.6f - 1.0f, 1e-4f);
    EXPECT_EQ(fight.World().Bullets().size(), 1u);

    // Upgraded: the beam of the old level makes way for one of the new.
    const int first = beam.Bullet_Num;
    battery.Battery_Level = 2;
    fight.update(0.02f);
    ASSERT_EQ(fight.World().Bullets().size(), 1u);
    EXPECT_NE(fight.World().Bullets()[0]->Bullet_Num, first);

    // Out of range with nothing else about: the beam goes that frame, and so does the marker.
    monster.Monster_Sprite->setPosition({700, 210});
    fight.update(0.02f);
    EXPECT_TRUE(fight.World().Bullets().empty());
    EXPECT_EQ(battery.MB_Type, 0);
    EXPECT_FALSE(fight.Beams().ChiXu_True[0]);
    fight.update(0.02f);
    EXPECT_FALSE(monster.Editor_Sprite);
}

// The blast's damage waits half a second of the battle's own time: a pause holds it, and a
// speed-up at either end of the wait (or switched on inside it) shortens it alike.
TEST_F(Entities, AreaDamageLandsHalfASecondOfGameTimeAfterTheBlastAndNeverInAPause) {
    struct Case {
        bool speedUpBefore;  // for the blast and the first 6 steps
        bool speedUpAfter;   // after the pause
        int steps;           // running steps from the blast to the damage
    };
    // 6 steps are 0.1 s (0.2 s sped up); the rest of the half second takes 24 (12) or 9.
    for (const Case c : {Case{false, false, 30}, Case{false, true, 18}, Case{true, true, 15}}) {
        SCOPED_TRACE(std::to_string(c.speedUpBefore) + " " + std::to_string(c.speedUpAfter));
        pine::Stage::shared().reset();
        C_Fight& fight = open(6);
        C_Battery& battery = build(fight, 3);  // area, 5 damage, 1 s cool-down, range 100
        C_Monster& near = stand(fight, feet({260, 210}));
        const C_Monster& far = stand(fight, feet({400, 210}));
        speed_up(fight, c.speedUpBefore);
        battery.Fire_Time = battery.CD_Time;
        fight.scheduleUpdate();
        frames(1);  // the blast
        EXPECT_FLOAT_EQ(battery.Fire_Time, 0.0f);
        EXPECT_TRUE(fight.World().Bullets().empty());  // a picture only
        frames(6);
        fight.Menu_Pause();
        frames(120);
        EXPECT_FLOAT_EQ(near.Monster_Life, 100.0f);
        speed_up(fight, c.speedUpAfter);
        fight.Menu_UnPause();
        const int rest = stepsUntil([&] { return near.Monster_Life < 100.0f; }, 60);
        EXPECT_EQ(6 + rest, c.steps);
        EXPECT_FLOAT_EQ(near.Monster_Life, 95.0f);
        EXPECT_FLOAT_EQ(far.Monster_Life, 100.0f);
    }
}

TEST_F(Entities, AreaTurretsFireOnceASecondOfGameTimeAndASoldOneTakesItsPendingDamage) {
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 3);
    C_Monster& near = stand(fight, feet({260, 210}));
    speed_up(fight, true);
    battery.Fire_Time = battery.CD_Time;
    fight.scheduleUpdate();
    frames(16);  // the blast and its damage
    EXPECT_FLOAT_EQ(near.Monster_Life, 95.0f);
    // The next blast comes a second of game time later: half a second.
    const int next = stepsUntil([&] { return battery.Fire_Time == 0.0f; }, 60);
    EXPECT_NEAR(next + 16, 31, 1);
    battery.Sell(fight);
    frames(20);
    EXPECT_FLOAT_EQ(near.Monster_Life, 95.0f);
}

TEST_F(Entities, BulletsLeaveTheScreenWithTheirRadiusAddedOnBothSides) {
    struct Case {
        pine::Vec2 at;
        bool out;
    };
    // With a radius of 20, a bullet exactly on 790, 470 or -30 still counts as on screen, and one
    // unit further it is out. The left side is bracketed by -25 and -31.
    const Case cases[] = {{{791, 240}, true}, {{790, 240}, false}, {{-25, 240}, false}, {{-31, 240}, true},
                          {{400, 471}, true}, {{400, 470}, false}, {{400, -30}, false}, {{400, -31}, true}};
    for (const Case& c : cases) {
        auto picture = std::make_unique<pine::Sprite>();
        picture->setPosition(c.at);
        C_Bullet bullet;
        bullet.Bullet_Sprite = pine::Handle<pine::Sprite>(picture->handle());
        bullet.Bullet_HitR = 20.0f;
        EXPECT_EQ(bullet.Bullet_Out(), c.out) << c.at.x << ", " << c.at.y;
    }
}

// --- targets that go ------------------------------------------------------------------------

TEST_F(Entities, AHomingShotWhoseTargetDiesGoesAndNothingKeepsTheDeadMonster) {
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 1);
    C_Monster& target = stand(fight, feet({300, 210}));
    const int serial = target.Monster_Num;
    ASSERT_TRUE(BattleSetup::Wave(fight).Chouse_Monster_PD({300, 210}));
    EXPECT_EQ(fight.Target().MB_Monster(), serial);
    EXPECT_TRUE(fight.Target().MB_Sprite());
    battery.Fire_Time = battery.CD_Time;
    fight.update(kDt);
    ASSERT_EQ(fight.World().Bullets().size(), 1u);
    EXPECT_EQ(fight.World().Bullets()[0]->MB_Monster, serial);

    target.Monster_Life = 0.0f;
    fight.update(kDt);
    EXPECT_TRUE(fight.World().Monsters().empty());
    EXPECT_TRUE(fight.World().Bullets().empty());
    EXPECT_EQ(battery.MB_Type, 0);
    EXPECT_EQ(battery.MB_Monster, 0);
    EXPECT_EQ(fight.Target().MB_Monster(), 0);
    EXPECT_FALSE(fight.Target().MB_Sprite());
}

TEST_F(Entities, AShotThatDoesNotEndAtAHitFliesOnStraightWhenItsTargetGoes) {
    C_Fight& fight = open(6);
    fight.scheduleUpdate();
    C_Battery& battery = build(fight, 6);  // 4 units a frame, not ended by a hit
    C_Monster& target = stand(fight, feet({340, 210}));
    battery.Fire_Time = battery.CD_Time;
    fight.update(kDt);
    ASSERT_EQ(fight.World().Bullets().size(), 1u);
    const C_Bullet& shot = *fight.World().Bullets()[0];
    EXPECT_EQ(shot.MB_Type, 1);
    EXPECT_FALSE(shot.Hit_Remove);
    const pine::Vec2 step{shot.Speed_X, shot.Speed_Y};

    target.Monster_Life = 0.0f;
    fight.update(kDt);
    ASSERT_EQ(fight.World().Bullets().size(), 1u);
    EXPECT_EQ(shot.MB_Type, 0);
    EXPECT_EQ(shot.MB_Monster, 0);
    const pine::Vec2 before = shot.Position();
    fight.update(kDt);
    EXPECT_NEAR(shot.Position().x - before.x, step.x, 1e-4f);
    EXPECT_NEAR(shot.Position().y - before.y, step.y, 1e-4f);
    stepsUntil([&] { return fight.World().Bullets().empty(); }, 300);
    EXPECT_TRUE(fight.World().Bullets().empty());
}

TEST_F(Entities, APropThatGoesTakesItsShotsAndTurretTargetsAlong) {
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 1);
    auto prop = std::make_unique<C_Prop>();
    prop->Prop_Num = 77;
    prop->Prop_Point = {300, 250};
    auto picture = std::make_unique<pine::Sprite>();
    picture->setPosition(prop->Prop_Point);
    prop->Prop_Sprite = pine::Handle<pine::Sprite>(fight.Game_Layer()->add(std::move(picture))->handle());
    BattleSetup::World(fight).Add_Prop(std::move(prop));
    C_Prop& held = *fight.World().Props().back();
    battery.MB_Type = 2;
    battery.MB_Prop = held.Prop_Num;
    BattleSetup::Target(fight).Choose_Prop(BattleSetup::World(fight), held);
    BattleSetup::Fly(fight).ADD_Bullet(battery, 0.0f);
    ASSERT_EQ(fight.World().Bullets().size(), 1u);
    EXPECT_EQ(fight.World().Bullets()[0]->MB_Type, 2);

    BattleSetup::Fly(fight).Prop_Dead_Bullet_Remove(held);
    BattleSetup::Fly(fight).Bullet_Dead();
    BattleSetup::World(fight).Sweep();
    EXPECT_TRUE(fight.World().Bullets().empty());
    EXPECT_EQ(battery.MB_Type, 0);
    EXPECT_EQ(battery.MB_Prop, 0);
    EXPECT_EQ(fight.Target().MB_Prop(), 0);
}

TEST_F(Entities, AWholeBattlePastEveryFireKindEndsWithNoReferenceToAnythingGone) {
    C_Fight& fight = begun(7);
    ASSERT_EQ(fight.World().Batteries().size(), 8u);
    int kills = 0;
    bool tapped = false;
    std::size_t monsters = fight.World().Monsters().size();
    for (int n = 0; n < 60 * 120 && !fight.Clock().Is_Paused(); ++n) {
        const int lives = fight.State().Hero_Life();
        frames(1);
        if (fight.World().Monsters().size() < monsters)
            kills += static_cast<int>(monsters - fight.World().Monsters().size()) -
                     (lives - fight.State().Hero_Life());
        monsters = fight.World().Monsters().size();
        // Force the target now and then, on whoever walks in front.
        if (n % 90 == 0) {
            for (const auto& m : fight.World().Monsters()) {
                if (!m->Is_Active()) continue;
                const pine::Vec2 p = m->Monster_Sprite->position();
                const float h = m->Monster_Sprite->contentSize().height * m->Monster_Sprite->scaleY();
                tapped |= BattleSetup::Wave(fight).Chouse_Monster_PD({p.x, p.y + 0.4f * h});
                break;
            }
        }
        for (const auto& b : fight.World().Bullets()) {
            EXPECT_TRUE(b->Is_Flying());
            if (b->MB_Type == 1) {
                EXPECT_NE(fight.World().Find_Monster(b->MB_Monster), nullptr) << n;
            }
        }
        for (const auto& t : fight.World().Batteries()) {
            if (t->MB_Type == 1) {
                EXPECT_NE(fight.World().Find_Monster(t->MB_Monster), nullptr) << n;
            }
        }
        if (fight.Target().MB_Monster() != 0) {
            const C_Monster* forced = fight.World().Find_Monster(fight.Target().MB_Monster());
            ASSERT_NE(forced, nullptr) << n;
            EXPECT_TRUE(forced->Monster_Chouse);
        }
    }
    EXPECT_TRUE(tapped);
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_EQ(fight.State().The_BoCi(), 2);
    EXPECT_TRUE(fight.World().Monsters().empty());
    EXPECT_GT(kills, 0);
    EXPECT_GT(fight.World().Bullet_Count, 20);
}

// --- tap-to-target ----------------------------------------------------------------------------

TEST_F(Entities, ATapMarksTheEarlierOfTwoMonstersAndASecondTapCancelsIt) {
    C_Fight& fight = open(6);
    C_Battery& battery = build(fight, 1);
    C_Monster& first = stand(fight, feet({300, 210}));
    const C_Monster& second = stand(fight, feet({304, 210}));
    battery.MB_Type = 2;
    battery.MB_Prop = 5;
    EXPECT_FALSE(BattleSetup::Wave(fight).Chouse_Monster_PD({300, 240}));  // above both
    ASSERT_TRUE(BattleSetup::Wave(fight).Chouse_Monster_PD({302, 212}));
    EXPECT_TRUE(first.Monster_Chouse);
    EXPECT_FALSE(second.Monster_Chouse);
    EXPECT_EQ(fight.Target().MB_Monster(), first.Monster_Num);
    EXPECT_EQ(fight.Target().MB_Num(), first.Monster_Num);
    EXPECT_EQ(battery.MB_Type, 0);  // a prop target is dropped
    ASSERT_TRUE(fight.Target().MB_Sprite());
    EXPECT_EQ(fight.Target().MB_Sprite()->parent(), first.Monster_Sprite.get());
    EXPECT_FLOAT_EQ(fight.Target().MB_Sprite()->scale(), 2.0f);
    EXPECT_EQ(fight.Target().MB_Sprite()->position(), pine::Vec2(16, 32));

    BattleSetup::Fire(fight).Battery_MB_Chouse(battery);
    EXPECT_EQ(battery.MB_Monster, first.Monster_Num);
    ASSERT_TRUE(BattleSetup::Wave(fight).Chouse_Monster_PD({302, 212}));
    EXPECT_FALSE(first.Monster_Chouse);
    EXPECT_EQ(fight.Target().MB_Monster(), 0);
    EXPECT_EQ(fight.Target().MB_Num(), -1);
    EXPECT_FALSE(fight.Target().MB_Sprite());
    EXPECT_EQ(battery.MB_Type, 0);
}

// --- piercing records -----------------------------------------------------------------------

TEST_F(Entities, AFullHitRecordStoresNothingMore) {
    C_Monster monster;
    // Offers five numbers more than there are slots. The surplus must be ignored, neither written
    // past the end nor replacing older entries, so the last slot still holds the number that
    // filled it.
    for (int serial = 1; serial <= Hit_Bullet_Slots + 5; ++serial) monster.Hit_Bullet_Add(serial);
    EXPECT_TRUE(monster.Hit_Bullet_Has(1));
    EXPECT_TRUE(monster.Hit_Bullet_Has(Hit_Bullet_Slots));
    EXPECT_FALSE(monster.Hit_Bullet_Has(Hit_Bullet_Slots + 1));
    EXPECT_EQ(monster.Hit_Bullet.back(), Hit_Bullet_Slots);
}

}  // namespace
