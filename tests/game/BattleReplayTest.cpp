// Two fixed-seed battles on the real levels, replayed input by input: the card lesson of chapter 1
// level 2 (upgrade card, relocation, repair, the secret weapon, a forced prop), and chapter 1 level 3
// with five turret kinds (build, upgrade, sell, speed-up, pause, forced monster and prop, the battle
// menu). Every 30 steps the battle's dump and the battle layer's whole node tree are hashed into a
// running hash; every 300 steps the hash and a few figures are compared with the table below, which
// was printed by an earlier build of the battle. A change of behaviour anywhere in the battle shows
// as the first checkpoint that differs.
//
// To print a new table (after an intended change of behaviour): TD_REPLAY_PRINT=1 game_tests
// --gtest_filter='Replay.*'.

#include <gtest/gtest.h>
#include <unistd.h>

#include "RealLevelsTest.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/JsonWriter.h"
#include "pine/Layer.h"
#include "pine/MenuItem.h"
#include "pine/Sprite.h"
#include "pine/Stage.h"
#include "pine/StateHash.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

namespace {

// kCheckEvery must stay a multiple of kHashEvery, so that a checkpoint's hash already holds the
// sample taken at that same step: step 300 is the tenth sample. Changing either number makes the
// tables below stale.
constexpr int kHashEvery = 30;
constexpr int kCheckEvery = 300;

// Rows are filled by position in run() and in both tables, and compare() prints them in this
// order, so a new or moved field has to change in all of those places together.
struct Checkpoint {
    int step;
    std::uint64_t hash;
    int gold, life, wave, monsters, turrets, bullets, props;
    bool operator==(const Checkpoint&) const = default;
};

struct Replay : RealLevelsTest {
    using Input = std::function<void(C_Fight&)>;
    struct At {
        int step;
        Input input;
    };

    static void tap(pine::Vec2 design) {
        pine::Stage::shared().touchBegan({design.x * kScale, design.y * kScale});
        pine::Stage::shared().touchEnded({design.x * kScale, design.y * kScale});
    }
    static Input Cell(int column, int row) {
        return [=](C_Fight&) { tap(C_Battle_Map::Cell_Centre(column, row)); };
    }
    static Input Press(std::function<const ImageButton&(C_Fight&)> button) {
        return [=](C_Fight& f) {
            const pine::MenuItem& item = *button(f).item.get();
            const pine::Vec2 window = item.parent()->toWorldSpace(item.position());
            pine::Stage::shared().touchBegan(window);
            pine::Stage::shared().touchEnded(window);
        };
    }
    // The walking monster with the lowest serial, tapped on its body.
    static Input First_Monster() {
        return [](C_Fight& f) {
            for (const auto& m : f.World().Monsters()) {
                const pine::Sprite* picture = m->Monster_Sprite.get();
                if (!m->Is_Active() || !picture) continue;
                const pine::Vec2 p = picture->position();
                tap({p.x, p.y + 0.4f * picture->contentSize().height * picture->scaleY()});
                return;
            }
        };
    }

    // Runs `steps` steps with the inputs given before the step they name.
    std::vector<Checkpoint> run(int steps, const std::vector<At>& inputs) {
        std::vector<Checkpoint> out;
        std::uint64_t hash = pine::StateHash::kStart;
        std::size_t next = 0;
        for (int step = 1; step <= steps; ++step) {
            C_Fight* fight = BattleSetup::Fight();
            while (fight && next < inputs.size() && inputs[next].step == step) inputs[next++].input(*fight);
            pine::Stage::shared().step();
            fight = BattleSetup::Fight();
            if (!fight) break;
            if (step % kHashEvery == 0) {
                pine::JsonWriter json;
                json.beginArray();
                fight->Dump(json);
                pine::StateHash::writeTree(json, *fight);
                json.value(static_cast<int>(fight->World().Pop_Ups().size())).value(fight->isTouchEnabled());
                json.endArray();
                hash = pine::StateHash::fnv(hash, json.str());
            }
            if (step % kCheckEvery == 0)
                out.push_back({step, hash, fight->State().Gold(), fight->State().Hero_Life(),
                               fight->State().The_BoCi(), static_cast<int>(fight->World().Monsters().size()),
                               static_cast<int>(fight->World().Batteries().size()),
                               static_cast<int>(fight->World().Bullets().size()),
                               static_cast<int>(fight->World().Props().size())});
        }
        return out;
    }

    static void compare(const std::vector<Checkpoint>& got, const std::vector<Checkpoint>& want) {
        // Any value of the variable, even an empty one, turns printing on. The rows come out in
        // the form of the tables, ready to paste, and nothing is compared.
        if (std::getenv("TD_REPLAY_PRINT")) {
            for (const Checkpoint& c : got)
                std::printf("    {%d, 0x%016llxull, %d, %d, %d, %d, %d, %d, %d},\n", c.step,
                            static_cast<unsigned long long>(c.hash), c.gold, c.life, c.wave, c.monsters,
                            c.turrets, c.bullets, c.props);
            return;
        }
        // The loop indexes both lists by the length of the first, so the lengths have to agree
        // before it starts.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Checkpoint& g = got[i];
            const Checkpoint& w = want[i];
            SCOPED_TRACE("step " + std::to_string(w.step));
            // The plain figures use EXPECT, so all that differ are reported before the hash check
            // below ends the comparison. They hint at what changed, where the hash tells only that
            // something did.
            EXPECT_EQ(g.gold, w.gold);
            EXPECT_EQ(g.life, w.life);
            EXPECT_EQ(g.wave, w.wave);
            EXPECT_EQ(g.monsters, w.monsters);
            EXPECT_EQ(g.turrets, w.turrets);
            EXPECT_EQ(g.bullets, w.bullets);
            EXPECT_EQ(g.props, w.props);
            // The first differing window is the one to look at; the later ones follow from it.
            ASSERT_EQ(g.hash, w.hash)
                << "the battle differs between steps " << w.step - kCheckEvery << " and " << w.step;
        }
    }

    // C_Fight::scene() takes no arguments; the level and loadout reach it through these globals,
    // so they are set before the scene is made.
    static void open(int chapter, int level, std::array<int, 9> loadout) {
        ALL_MoShi = 2;
        ALL_ZhangJie_Num = chapter;
        ALL_GuanQia_Num = level;
        ALL_BatteryChouse_ID = loadout;
        ALL_TheScene = 5;
        pine::Stage::shared().reset();
        pine::Stage::shared().runWithScene(C_Fight::scene());
    }
};

}  // namespace

TEST_F(Replay, TheCardLessonBattle) {
    srand48(12);
    ALL_GuanQia_1 = 1;
    open(1, 2, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    const auto xiuFu = [](C_Fight& f) -> const ImageButton& { return f.Kards().XiuFu_BTN(); };
    const auto miMi = [](C_Fight& f) -> const ImageButton& { return f.Kards().MiMi_BTN(); };
    const auto pause = [](C_Fight& f) -> const ImageButton& { return f.Top_Bar().Pause_BTN(); };
    const auto build = [](std::size_t k) {
        return [k](C_Fight& f) -> const ImageButton& { return f.Build().Battery_BTN[k]; };
    };
    const std::vector<At> inputs{
        // The lesson: build, the upgrade card, the relocation card.
        {400, Cell(3, 3)},
        {420, Press(build(1))},
        {440, Cell(3, 3)},
        {460, Press([](C_Fight& f) -> const ImageButton& { return f.Build().ShengJi_BTN; })},
        {480, Cell(3, 3)},
        {500, Press([](C_Fight& f) -> const ImageButton& { return f.Build().BanQian_BTN; })},
        {520, Cell(12, 3)},
        // Free play while the lesson waits for the hero: a second turret, a forced prop.
        {700, Cell(7, 3)},
        {720, Press(build(0))},
        {800, Cell(5, 2)},
        {1400, First_Monster()},
        // The repair step (the hero is down to 4 lives), the pauses around it, then the secret
        // weapon: once too early, once when its step has come with the second wave.
        {4000, Press(xiuFu)},
        {4100, Press(pause)},
        {4160, Press(pause)},
        {5300, Press(miMi)},
        {6600, Press(miMi)},
        {7000, Cell(5, 2)},
    };
    const std::vector<Checkpoint> want{
        {300, 0x1b636def1984dd4dull, 320, 10, 0, 0, 0, 0, 3},
        {600, 0x4260762afd162a94ull, 220, 10, 1, 0, 1, 0, 3},
        {900, 0xeeb3c12c63e96d45ull, 140, 10, 1, 8, 2, 1, 3},
        {1200, 0xf85a150114796a32ull, 140, 10, 1, 8, 2, 0, 3},
        {1500, 0x3714421e13beb4daull, 140, 10, 1, 8, 2, 0, 3},
        {1800, 0xae6814a47538d976ull, 140, 10, 1, 8, 2, 1, 3},
        {2100, 0xacff08188ed892ceull, 140, 10, 1, 8, 2, 0, 3},
        {2400, 0xca872e2704b29449ull, 140, 10, 1, 8, 2, 2, 3},
        {2700, 0xd4caa8df713b9536ull, 140, 10, 1, 8, 2, 0, 3},
        {3000, 0xe430f8acd48007adull, 140, 9, 1, 7, 2, 0, 3},
        {3300, 0x9f7e4d518b5d8cb7ull, 140, 7, 1, 5, 2, 0, 3},
        {3600, 0xaeb657acc4e3d0f5ull, 140, 5, 1, 3, 2, 0, 3},
        {3900, 0xb269e6d833ddb481ull, 140, 4, 1, 2, 2, 0, 3},
        {4200, 0x85b2f2805fa1e761ull, 140, 10, 1, 1, 2, 0, 3},
        {4500, 0x184f01a120700e29ull, 140, 10, 2, 5, 2, 0, 3},
        {4800, 0xa25da515d5d64a97ull, 140, 10, 2, 5, 2, 0, 3},
        {5100, 0x911ac97b2fd3010dull, 140, 10, 2, 5, 2, 0, 3},
        {5400, 0xc89bee8bac9a8ac3ull, 140, 10, 2, 5, 2, 0, 3},
        {5700, 0x56fc6478b4b49c30ull, 200, 10, 3, 7, 2, 0, 3},
        {6000, 0x3eef847c512a05f2ull, 200, 10, 3, 7, 2, 0, 3},
        {6300, 0x4110c206599dfb4cull, 200, 10, 3, 7, 2, 0, 3},
        {6600, 0x37128184c3ed6af3ull, 200, 10, 3, 7, 2, 0, 3},
        {6900, 0xc9bfe1ef18200d05ull, 200, 10, 3, 7, 2, 0, 3},
        {7200, 0x0287b316f4413e15ull, 220, 10, 3, 7, 2, 1, 2},
        {7500, 0xafb9a073869c971dull, 220, 10, 3, 7, 2, 0, 2},
        {7800, 0x304a4370a4285010ull, 248, 10, 3, 5, 2, 1, 2},
        {8100, 0xf47ae78077e43036ull, 276, 10, 3, 3, 2, 1, 2},
        {8400, 0xefb6b7508d937423ull, 290, 10, 3, 2, 2, 1, 2},
        {8700, 0xba3abe9f56360dd4ull, 318, 10, 4, 0, 2, 0, 2},
        {9000, 0xec55ee54f728667dull, 318, 10, 4, 9, 2, 0, 2},
    };
    compare(run(9000, inputs), want);
    const C_Fight& fight = *BattleSetup::Fight();
    EXPECT_FALSE(fight.Lesson_State().NewUser_Prop());  // the lesson ran to its end
    EXPECT_EQ(fight.Lesson_State().NewUser_Step(), 34);
}

TEST_F(Replay, ABattleWithFiveTurretKinds) {
    srand48(5);
    ALL_GuanQia_1 = 5;
    ALL_PropKard_NewUser = true;
    ALL_BattTopKard_Num = 1;
    ALL_ChaiQianKard_Num = 1;
    ALL_XiuFuKard_Num = 1;
    ALL_MiMiKard_Num = 1;
    open(1, 3, {1, 3, 5, 4, 2, 0, 0, 0, 0});
    const auto build = [](std::size_t k) {
        return Press([k](C_Fight& f) -> const ImageButton& { return f.Build().Battery_BTN[k]; });
    };
    const auto ring = [](ImageButton C_Build_Menu::*button) {
        return Press([button](C_Fight& f) -> const ImageButton& { return f.Build().*button; });
    };
    const std::vector<At> inputs{
        {420, Cell(4, 3)},
        {440, build(2)},  // the beam
        {460, Cell(6, 4)},
        {480, build(0)},
        {500, Cell(7, 5)},
        {520, build(1)},
        {600, Press([](C_Fight& f) -> const ImageButton& { return f.Top_Bar().JiaSu_BTN(); })},
        {700, First_Monster()},
        {900, Cell(8, 1)},  // a prop
        {1000, Cell(6, 4)},
        {1020, ring(&C_Build_Menu::LevelUp_BTN)},
        {1200, First_Monster()},
        {1300, First_Monster()},  // the second tap lets it go
        {1500, Cell(7, 5)},
        {1520, ring(&C_Build_Menu::Sell_BTN)},
        {1600, Cell(7, 5)},
        {1620, build(3)},
        {1800, Press([](C_Fight& f) -> const ImageButton& { return f.Top_Bar().Pause_BTN(); })},
        {1900, Press([](C_Fight& f) -> const ImageButton& { return f.Top_Bar().Pause_BTN(); })},
        {2000, Press([](C_Fight& f) -> const ImageButton& { return f.Top_Bar().Menu_BTN(); })},
        {2100, Press([](C_Fight& f) -> const ImageButton& { return f.Menu().Menu_DiTu_BTN[4]; })},
        {2200, Cell(4, 3)},
        {2220, ring(&C_Build_Menu::ShengJi_BTN)},
        {2400, Cell(0, 5)},  // the prop that leaves a turret
        {2600, Press([](C_Fight& f) -> const ImageButton& { return f.Kards().MiMi_BTN(); })},
        {3000, Cell(9, 5)},
        {3020, build(4)},
        {3300, Cell(6, 4)},
        {3320, ring(&C_Build_Menu::BanQian_BTN)},
        {3340, Cell(10, 5)},
        {3600, Press([](C_Fight& f) -> const ImageButton& { return f.Kards().XiuFu_BTN(); })},
    };
    const std::vector<Checkpoint> want{
        {300, 0xbebbb829a154a1b9ull, 350, 10, 1, 0, 1, 0, 3},
        {600, 0xf1c104d036cb6203ull, 130, 10, 1, 6, 3, 0, 3},
        {900, 0x69958da687e875a2ull, 140, 10, 1, 5, 3, 0, 3},
        {1200, 0xb8bba5e77ac95ddfull, 50, 10, 1, 5, 3, 0, 3},
        {1500, 0x2e77288221033799ull, 90, 10, 1, 1, 3, 0, 3},
        {1800, 0x5f25596bbc9a2990ull, 100, 10, 2, 5, 3, 0, 3},
        {2100, 0x29ec3605c8f304f4ull, 100, 10, 2, 5, 3, 0, 3},
        {2400, 0x73e9a67d6306b751ull, 128, 10, 2, 3, 3, 1, 3},
        {2700, 0x74ab62861fc26204ull, 128, 10, 2, 3, 3, 0, 3},
        {3000, 0x2607b0bd465c71c9ull, 182, 10, 3, 9, 3, 0, 3},
        {3300, 0xa8ac9d5712b422afull, 154, 10, 3, 3, 4, 0, 3},
        {3600, 0x72cfcc54cbbfcc5bull, 178, 10, 3, 1, 4, 0, 3},
        {3900, 0x42c5afe4c7996a1full, 178, 10, 3, 1, 4, 0, 3},
        {4200, 0x4e798b8d165b1776ull, 190, 10, 4, 10, 4, 0, 3},
        {4500, 0x2729e5f14f72bf97ull, 190, 10, 4, 10, 4, 0, 3},
        {4800, 0x7c8d6cdf96066c92ull, 202, 10, 4, 9, 4, 0, 3},
        {5100, 0x4306bc9439eb1eddull, 298, 10, 4, 1, 4, 1, 3},
        {5400, 0xe207d3135789c610ull, 310, 10, 5, 12, 4, 1, 3},
        {5700, 0x4675bd76c0690df8ull, 310, 10, 5, 12, 4, 0, 3},
        {6000, 0xd1b2ce014a4dea48ull, 346, 10, 5, 9, 4, 0, 3},
        {6300, 0x919bbf1197633e4bull, 418, 10, 5, 3, 4, 1, 3},
        {6600, 0x3ecdd768147219daull, 454, 10, 6, 21, 4, 0, 3},
        {6900, 0x5da95d4748426417ull, 460, 10, 6, 20, 4, 1, 3},
        {7200, 0x36c935445deb3c9bull, 472, 10, 6, 18, 4, 0, 3},
    };
    compare(run(7200, inputs), want);
}
