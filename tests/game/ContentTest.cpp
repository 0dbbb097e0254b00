// The game's own content (assets/data) against the content rules, and the rules against broken
// copies of it: each rule must report the fault it is there for.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/ContentModel.h"
#include "content/ContentRules.h"

namespace {

using namespace content;

// Climbs two levels from the fixtures folder to the root. This relies on TD_FIXTURES having no
// trailing slash, which parent_path() would count as a level of its own.
std::filesystem::path Repo_Root() {
    return std::filesystem::path(TD_FIXTURES).parent_path().parent_path();  // fixtures live in tests/
}

// Loaded on the first call and then shared by the tests in this program. It is handed out as
// const, so a test that wants to damage the content has to copy it first.
const Content& Real() {
    static const Content loaded =
        Load_Content(Repo_Root() / "assets" / "data", Repo_Root() / "assets" / "manifest" / "pictures.txt");
    return loaded;
}

// Keeps a failure message readable by listing at most 40 problems: with 45 it prints 40 lines and
// then "... and 5 more". No problems give an empty string.
std::string Joined(const Problems& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < 40; ++i) text += "  " + problems[i] + "\n";
    if (problems.size() > 40) text += "  ... and " + std::to_string(problems.size() - 40) + " more\n";
    return text;
}

TEST(Content, IsAllThere) {
    // Fixed totals catch content that failed to load or came in short, which the rules might pass
    // over when they have nothing to look at.
    const Content& c = Real();
    EXPECT_EQ(c.Levels.size(), 96u);
    EXPECT_EQ(c.Table.Turrets.size(), 18u);
    EXPECT_EQ(c.Table.Monsters.size(), 21u);
}

struct Rule {
    const char* Name;
    Problems (*Check)(const Content&);
};

// KeepsEveryRule walks this table, so a new check has to be entered here before the real content
// is held against it. A check also needs an entry in Faults to prove that it can fail.
const Rule Rules[] = {
    {"tables", Check_Tables},
    {"level files", Check_Level_Files},
    {"paths", Check_Paths},
    {"grid", Check_Grid},
    {"props and turrets", Check_Props_And_Turrets},
    {"progression", Check_Progression},
    {"maps", Check_Maps},
    {"pictures", Check_Pictures},
};

TEST(Content, KeepsEveryRule) {
    for (const Rule& rule : Rules) {
        const Problems problems = rule.Check(Real());
        // EXPECT rather than ASSERT, so that one broken rule does not hide the results of the
        // rules after it.
        EXPECT_TRUE(problems.empty()) << rule.Name << ":\n" << Joined(problems);
    }
}

TEST(Content, PicturesAreCheckedAgainstTheManifest) {
    // Without a manifest there are no atlases to look at, so the test is skipped instead of
    // failing.
    if (!Real().Pictures.Read) GTEST_SKIP() << "no picture manifest";
    EXPECT_FALSE(Real().Pictures.Atlases.empty());
}

// --- each rule catches its fault

Level& At(Content& c, int chapter, int number) {
    // Gives a reference into the caller's copy, so edits made through it stay in that copy. A
    // missing level throws, which gtest reports as a failure of the test, instead of a null
    // pointer being followed.
    Level* lv = c.Find(chapter, number);
    if (!lv) throw std::runtime_error("no such level");
    return *lv;
}

// The level must have at least one prop, because begin() of an empty container may not be
// dereferenced.
_Scene_Prop_Struct& First_Prop(Level& lv) {
    return lv.Scene.Props.begin()->second;
}

// One deliberate fault: Break damages a copy of the content, then Check has to return a problem
// line that contains Expected. Other problem lines may come with it, since one edit can upset
// several things.
struct Fault {
    const char* What;
    Problems (*Check)(const Content&);
    std::function<void(Content&)> Break;
    const char* Expected;  // part of the problem line
};

const Fault Faults[] = {
    {"a diagonal road", Check_Paths,
     [](Content& c) {
         // Going one cell up as well as one across makes the step diagonal. From the bottom row
         // the new cell is still within the grid's height, so the fault is the direction and not
         // the place.
         auto& p = At(c, 1, 3).Paths[0];  // starts on the bottom row
         p[1] = {p[0].first + 1, p[0].second + 1};
     },
     "not straight"},
    {"a road off the grid", Check_Paths,
     [](Content& c) {
         At(c, 2, 4).Paths[0].back() = {13, 2};
     },
     "outside the grid"},
    {"a road cell left buildable", Check_Paths,
     [](Content& c) {
         Level& lv = At(c, 3, 2);
         lv.Blocked.erase(lv.Paths[0][1]);
     },
     "not blocked"},
    {"a second road that misses the hero", Check_Paths,
     [](Content& c) {
         // Paths[1] is the second road; without its last cell it stops one short of the end, while
         // the first road stays whole.
         Level& lv = At(c, 1, 8);
         lv.Paths[1].pop_back();
     },
     "does not end at the hero"},
    {"a boss loop that cannot walk back", Check_Paths,
     [](Content& c) {
         At(c, 5, 4).Paths[0].pop_back();
         At(c, 5, 4).Paths[0].pop_back();
     },
     "walk back"},
    {"two props on one cell", Check_Props_And_Turrets,
     [](Content& c) {
         Level& lv = At(c, 1, 5);
         auto& props = lv.Scene.Props;
         // The copy keeps the X and Y of the first prop, so two entries now claim the same cells.
         props[99] = props.begin()->second;
     },
     "overlaps"},
    {"a prop on the road", Check_Props_And_Turrets,
     [](Content& c) {
         Level& lv = At(c, 2, 2);
         _Scene_Prop_Struct& p = First_Prop(lv);
         p.ID = 1;
         p.X = lv.Paths[0][1].first;
         p.Y = lv.Paths[0][1].second;
     },
     "blocked cell"},
    {"a preset turret on a prop", Check_Props_And_Turrets,
     [](Content& c) {
         Level& lv = At(c, 1, 3);
         const _Scene_Prop_Struct& p = First_Prop(lv);
         lv.Scene.Batterys[0].X = p.X;
         lv.Scene.Batterys[0].Y = p.Y;
     },
     "overlaps"},
    {"a crate leaving a turret elsewhere", Check_Props_And_Turrets,
     [](Content& c) {
         // The shift is applied to each prop with Dead_Tag 1, so the test need not know which of
         // them that is. Five columns are enough to put the turret outside the prop's own cells.
         for (auto& [i, p] : At(c, 1, 3).Scene.Props)
             if (p.Dead_Tag == 1) p.Batterys[0].X = p.X + 5;
     },
     "outside its own cells"},
    {"a missing wave", Check_Level_Files, [](Content& c) { At(c, 2, 7).Waves[2].clear(); },
     "wave 3: missing"},
    {"an unknown monster", Check_Level_Files, [](Content& c) { At(c, 4, 9).Waves[0][0].MonsterID = 99; },
     "monster kind 99 is in no table"},
    {"an absent BOSS flag", Check_Level_Files,
     [](Content& c) {
         for (auto& g : At(c, 1, 4).Waves[1]) g.BOSS = true;
         At(c, 1, 4).Waves[1].push_back(At(c, 1, 4).Waves[1][0]);
     },
     "more than one boss"},
    {"a monster of another chapter", Check_Level_Files,
     [](Content& c) { At(c, 1, 9).Waves[0][0].MonsterID = 12; }, "belongs to chapter 2"},
    {"an unknown preset turret", Check_Props_And_Turrets,
     [](Content& c) { At(c, 2, 1).Scene.Batterys[0].BatteryID = 25; }, "turret kind 25 is in no table"},
    {"a hidden level asking for a later chapter's card", Check_Progression,
     [](Content& c) {
         c.Needs[{1, 14}].Values[0] = 18;
     },
     "not dropped in chapters 1..1"},
    {"card 20 dropped nowhere", Check_Progression,
     [](Content& c) {
         for (Level& lv : c.Levels)
             for (auto& [i, p] : lv.Scene.Props)
                 for (int& id : p.KardID)
                     if (id == 20) id = 15;
     },
     "card 20: no adventure prop drops it"},
    {"boss levels out of order", Check_Progression,
     [](Content& c) {
         c.Needs[{5, 9}].Values[0] = 1;
     },
     "adventure order"},
    {"a boss life that is not the boss's", Check_Progression,
     [](Content& c) {
         c.Needs[{5, 3}].Values[2] += 500;
     },
     "shows boss life"},
    {"a first lesson without the gold to upgrade", Check_Progression,
     [](Content& c) { At(c, 1, 1).Scene.InitGold = 100; }, "starting gold must be"},
    {"a changed printed grid", Check_Grid, [](Content& c) { At(c, 4, 1).Grid_Rows[0][0] = '#'; },
     "differs from the printed grid"},
    {"a lesson cell blocked", Check_Grid,
     [](Content& c) {
         At(c, 1, 2).Blocked.insert({12, 3});
     },
     "lesson cell (12, 3)"},
    {"a wrong fence flag", Check_Grid, [](Content& c) { At(c, 4, 8).Fence = false; }, "needs the fence"},
    {"a road not drawn on the map", Check_Maps,
     [](Content& c) {
         Level& lv = At(c, 3, 5);
         const Cell cell = lv.Paths[0][0];
         lv.Map.Kinds["Ground"][static_cast<std::size_t>(Rows - cell.second)]
                     [static_cast<std::size_t>(cell.first)] = "plot";
     },
     "the road is drawn as plot"},
    {"a road tile that turns the wrong way", Check_Maps,
     [](Content& c) {
         Level& lv = At(c, 1, 6);
         const Cell cell = lv.Paths[0][1];
         lv.Map.Links["Ground"][static_cast<std::size_t>(Rows - cell.second)]
                     [static_cast<std::size_t>(cell.first)] = "NS";
     },
     "road tile joins NS"},
    {"a beam that stuns most frames", Check_Tables,
     [](Content& c) {
         for (Effect_Level& e : c.Table.Effects[3]) e.Chance = 40;
     },
     "a beam that stops"},
    {"a refund above the price", Check_Tables, [](Content& c) { c.Table.Turrets[4].Levels[0].Sell = 500; },
     "refund 500"},
    {"a turret that costs nothing to build", Check_Tables, [](Content& c) { c.Table.Turrets[7].Price = 0; },
     "build price 0"},
    {"an upgrade price the ring cannot show", Check_Tables,
     [](Content& c) { c.Table.Turrets[16].Levels[1].LevelUp = 1200; }, "more than three digits"},
    {"a picture no atlas holds", Check_Pictures,
     [](Content& c) { c.Table.Turrets[2].Levels[1].Head1 = "Nope.png"; }, "Nope.png"},
};

TEST(ContentRules, ReportTheFaultsTheyAreFor) {
    for (const Fault& fault : Faults) {
        // A new copy for each fault, so that faults do not add up and the shared content stays as
        // loaded.
        Content broken = Real();
        fault.Break(broken);
        const Problems problems = fault.Check(broken);
        bool found = false;
        // Matches a part of the line, so the rules may word the rest, such as the level's name,
        // freely.
        for (const std::string& p : problems) found = found || p.find(fault.Expected) != std::string::npos;
        EXPECT_TRUE(found) << fault.What << ": expected a problem with \"" << fault.Expected << "\", got:\n"
                           << Joined(problems);
    }
}

}  // namespace
