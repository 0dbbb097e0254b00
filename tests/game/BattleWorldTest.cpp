// The battle world without a scene: lookups by serial, the sweep, the walk guard, the beam tests,
// and the forced target's bookkeeping.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTest.h"
#include "battle/C_Battery.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Bullet.h"
#include "battle/C_GetGold.h"
#include "battle/C_MB_Target.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"

namespace {

std::unique_ptr<C_Monster> Monster(int serial) {
    auto m = std::make_unique<C_Monster>();
    m->Monster_Num = serial;
    return m;
}
std::unique_ptr<C_Prop> Prop(int serial) {
    auto p = std::make_unique<C_Prop>();
    p->Prop_Num = serial;
    return p;
}
// A flying bullet of turret `battery` at a target (type 1 monster, 2 prop, serial).
std::unique_ptr<C_Bullet> Bullet(int serial, int battery, bool beam, int type, int target) {
    auto b = std::make_unique<C_Bullet>();
    b->Bullet_Num = serial;
    b->Battery_Num = battery;
    b->Is_ChiXu = beam;
    b->Is_Live = b->Is_Show = true;
    b->MB_Type = type;
    (type == 1 ? b->MB_Monster : b->MB_Prop) = target;
    return b;
}

template <class List, class Serial>
std::vector<int> Serials(const List& list, Serial serial) {
    std::vector<int> out;
    for (const auto& e : list) out.push_back(serial(*e));
    return out;
}

using World = GameTest;

}  // namespace

TEST_F(World, TheSweepErasesOnlyWhatHasFinishedAndLookupsFollow) {
    C_Battle_World world;
    for (int s : {1, 2, 3, 4}) world.Add_Monster(Monster(s));
    for (int s : {1, 2, 3}) world.Add_Prop(Prop(s));
    for (int s : {1, 2, 3}) world.Add_Bullet(Bullet(s, 1, false, 0, 0));
    for (int s : {1, 2}) {
        auto b = std::make_unique<C_Battery>();
        b->Battery_Num = s;
        world.Add_Battery(std::move(b));
    }
    world.Add_GetGold(std::make_unique<C_GetGold>());
    world.Add_GetGold(std::make_unique<C_GetGold>());

    world.Find_Monster(2)->Is_Finished = true;
    world.Find_Monster(4)->Is_Finished = true;
    // Removed but not dealt with yet (an escape the next frame pays for): it stays.
    world.Find_Monster(3)->Is_Remove = true;
    world.Find_Prop(1)->Is_Finished = true;
    world.Find_Bullet(2)->Bullet_Remove();
    world.Find_Battery(1)->Is_Sold = true;
    world.Pop_Ups()[0]->Is_Finished = true;
    world.Sweep();

    EXPECT_EQ(Serials(world.Monsters(), [](const C_Monster& m) { return m.Monster_Num; }),
              (std::vector<int>{1, 3}));
    EXPECT_EQ(Serials(world.Props(), [](const C_Prop& p) { return p.Prop_Num; }), (std::vector<int>{2, 3}));
    EXPECT_EQ(Serials(world.Bullets(), [](const C_Bullet& b) { return b.Bullet_Num; }),
              (std::vector<int>{1, 3}));
    EXPECT_EQ(Serials(world.Batteries(), [](const C_Battery& b) { return b.Battery_Num; }),
              (std::vector<int>{2}));
    EXPECT_EQ(world.Pop_Ups().size(), 1u);
    EXPECT_EQ(world.Find_Monster(2), nullptr);
    EXPECT_EQ(world.Find_Monster(3)->Monster_Num, 3);
    EXPECT_EQ(world.Find_Prop(1), nullptr);
    EXPECT_EQ(world.Find_Bullet(3)->Bullet_Num, 3);
    EXPECT_EQ(world.Find_Battery(0), nullptr);
}

TEST_F(World, BeamsAreFoundByTurretAndByTarget) {
    C_Battle_World world;
    world.Add_Bullet(Bullet(1, 7, false, 1, 5));  // an ordinary shot at monster 5
    world.Add_Bullet(Bullet(2, 8, true, 2, 5));   // a beam on prop 5
    world.Add_Bullet(Bullet(3, 9, true, 1, 6));   // a beam on monster 6, ended below
    world.Find_Bullet(3)->Bullet_Remove();
    EXPECT_EQ(world.Beam_Of(7), nullptr);
    EXPECT_EQ(world.Beam_Of(8), world.Find_Bullet(2));
    EXPECT_EQ(world.Beam_Of(9), nullptr);
    struct Case {
        int type, serial;
        bool beamed;
    };
    for (const Case& c : {Case{1, 5, false}, Case{2, 5, true}, Case{1, 6, false}, Case{2, 6, false}}) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.serial));
        EXPECT_EQ(world.Is_Beamed(c.type, c.serial), c.beamed);
    }
}

TEST_F(World, ChangingAListWhileItIsWalkedStopsTheProgramInEveryBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    C_Battle_World world;
    world.Add_Monster(Monster(1));
    EXPECT_DEATH(
        {
            const auto walk = world.Monsters();
            world.Add_Monster(Monster(2));
        },
        "walked");
    EXPECT_DEATH(
        {
            const auto walk = world.Bullets();
            world.Sweep();
        },
        "walked");
    // Serials must grow along a list, or the lookups would miss.
    EXPECT_DEATH(world.Add_Monster(Monster(1)), "serials");
    // Appending to another list than the walked one is what the passes do (turrets fire bullets).
    const auto walk = world.Monsters();
    world.Add_Bullet(Bullet(1, 1, false, 0, 0));
    EXPECT_EQ(world.Bullets().size(), 1u);
}

// What MB_Num tells afterwards: the serial last marked, -1 when let go of, 0 once the target left.
TEST_F(World, TheForcedTargetIsLetGoOfOrLeavesWithItsTarget) {
    C_Battle_World world;
    world.Add_Monster(Monster(3));
    world.Add_Prop(Prop(4));
    C_Monster& monster = *world.Find_Monster(3);
    C_Prop& prop = *world.Find_Prop(4);
    C_MB_Target target;

    target.Choose_Monster(world, monster, 2.0f);
    EXPECT_EQ(target.Monster(world), &monster);
    EXPECT_TRUE(monster.Monster_Chouse);
    EXPECT_EQ(target.MB_Num(), 3);
    target.Choose_Prop(world, prop);  // the monster is let go of
    EXPECT_FALSE(monster.Monster_Chouse);
    EXPECT_EQ(target.MB_Monster(), 0);
    EXPECT_EQ(target.Prop(world), &prop);
    EXPECT_TRUE(target.MB_Prop_True());
    target.clear(world);
    EXPECT_FALSE(prop.Prop_Chouse);
    EXPECT_EQ(target.MB_Prop(), 0);
    EXPECT_EQ(target.MB_Num(), -1);
    EXPECT_FALSE(target.MB_Prop_True());

    target.Choose_Monster(world, monster, 1.0f);
    target.Monster_Gone(monster);
    EXPECT_EQ(target.MB_Monster(), 0);
    EXPECT_EQ(target.MB_Num(), 0);
    target.Choose_Prop(world, prop);
    target.Prop_Gone(prop);
    EXPECT_EQ(target.MB_Prop(), 0);
    EXPECT_EQ(target.MB_Num(), 0);
    EXPECT_FALSE(prop.Prop_Chouse);
    // Another monster leaving changes nothing.
    target.Choose_Monster(world, monster, 1.0f);
    C_Monster other;
    other.Monster_Num = 9;
    target.Monster_Gone(other);
    EXPECT_EQ(target.MB_Monster(), 3);
    EXPECT_EQ(target.MB_Num(), 3);
}
