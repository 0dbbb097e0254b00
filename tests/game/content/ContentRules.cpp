#include "ContentRules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace content {

namespace {

// Fire kinds and effects as the battle reads them.
constexpr int Fire_Area = 1, Fire_Pierce = 3, Fire_Beam = 4, Fire_Straight = 5;
constexpr int Effect_Burn = 1, Effect_Ice = 2, Effect_Stun = 3;
// The 19 characters and the terminating zero together fill the 20 bytes. Names are measured with
// size(), which counts bytes, so a non-ASCII letter uses up more than one.
constexpr int Max_Name = 19;  // picture names live in 20-byte buffers

// Cells are (column, row), and row 0 is the bottom row. On fenced levels the checks add these six
// cells to the blocked ones, whether or not the grid data marks them.
const std::set<Cell> Fence_Corners = {{0, 0}, {1, 0}, {2, 0}, {10, 0}, {11, 0}, {12, 0}};
// Levels 1-1 and 1-2 must keep these two cells free: Check_Grid refuses a block there, and
// Check_Props_And_Turrets refuses a prop or preset turret.
const std::set<Cell> Lesson_Cells = {{3, 3}, {12, 3}};

// Turret kind each adventure level unlocks when won: (chapter, level) -> kind.
const std::map<std::pair<int, int>, int> Unlocks = {{{1, 2}, 3},  {{1, 3}, 4},  {{1, 4}, 5},  {{1, 5}, 6},
                                                    {{2, 1}, 7},  {{2, 2}, 8},  {{2, 3}, 9},  {{2, 4}, 10},
                                                    {{2, 5}, 11}, {{2, 6}, 12}, {{3, 1}, 13}, {{3, 2}, 14},
                                                    {{3, 3}, 15}, {{3, 4}, 16}, {{3, 5}, 17}, {{3, 6}, 18}};

// Maps a prop kind to its width and height in cells, so kind 6 is two wide and three high. A prop
// kind without an entry here is reported by Check_Props_And_Turrets and then measured as one cell.
const std::map<int, std::pair<int, int>> Footprint = {{1, {1, 1}}, {20, {2, 1}}, {21, {1, 2}},
                                                      {4, {2, 2}}, {6, {2, 3}},  {9, {3, 3}}};

bool Inside(const Cell& cell) {
    return cell.first >= 0 && cell.first < Columns && cell.second >= 0 && cell.second < Rows;
}

std::string Str(const Cell& cell) {
    return "(" + std::to_string(cell.first) + ", " + std::to_string(cell.second) + ")";
}

// A stream prints at most six significant digits and drops trailing zeros, so 0.5 reads as 0.5,
// where std::to_string would give 0.500000.
std::string Fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Writes into a list owned by the caller, which must outlive it. Each check therefore declares its
// list first and the Report second.
class Report {
  public:
    explicit Report(Problems& out) : Out(out) {}
    // Adds `what` under `who` when `ok` is false.
    void Expect(bool ok, const std::string& who, const std::string& what) {
        // Only the push depends on the condition. The caller has built the message by then, even
        // for a rule that holds, so whatever a message reads must be valid in both cases; tests
        // that need a lookup to succeed guard it with an if or a continue first.
        if (!ok) Out.push_back(who + ": " + what);
    }

  private:
    Problems& Out;
};

// Tells which levels must have the fence, which Check_Grid compares with the flag in the grid
// data. Chapter 1 has it throughout, chapters 4 and 5 only on the listed numbers, and other
// chapters not at all: (4, 8) gives true, (4, 11) and (2, 8) give false.
bool Fence_Level(int chapter, int number) {
    static const std::set<int> challenge = {8, 9, 10, 14, 15, 21, 22, 23, 29, 30};
    static const std::set<int> boss = {1, 2, 10, 11, 12, 13, 14};
    if (chapter == 1) return true;
    if (chapter == 4) return challenge.count(number) != 0;
    if (chapter == 5) return boss.count(number) != 0;
    return false;
}

// Lists the cells a prop covers, counting from its top left cell. Kind 6 at (4, 5) gives (4, 5),
// (5, 5), (4, 4), (5, 4), (4, 3) and (5, 3). The cells are not clipped to the grid, so the caller
// has to test them.
std::vector<Cell> Prop_Cells(const _Scene_Prop_Struct& p) {
    auto it = Footprint.find(p.ID);
    const auto [w, h] = it == Footprint.end() ? std::pair{1, 1} : it->second;
    std::vector<Cell> cells;
    // Rows count upward, so the lower cells of a tall prop have smaller row numbers and j is
    // subtracted.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) cells.emplace_back(p.X + i, p.Y - j);
    return cells;
}

// The road cells of a level, with the loop's walk back for boss levels.
std::vector<std::vector<Cell>> Roads(const Level& lv) {
    std::vector<std::vector<Cell>> roads;
    for (std::size_t i = 0; i < lv.Paths.size(); ++i) {
        std::vector<Cell> points = lv.Paths[i];
        // A boss monster walks in a loop, so the first point is added again at the end to make the
        // closing leg part of the road. The points are a copy, and the level keeps its open path.
        if (lv.Boss() && i == 0 && !points.empty()) points.push_back(points.front());
        // A path that Walk cannot follow is left out here, because Check_Paths reports it. An
        // index into the result is therefore not always a path number.
        if (auto cells = Walk(points)) roads.push_back(*cells);
    }
    return roads;
}

// Sides each road cell joins: N, E, S, W as the map's road tiles name them.
std::map<Cell, std::string> Road_Links(const Level& lv) {
    // Sets collect the sides, so a cell shared by two paths, or passed twice, gets the joins of
    // both without repeats. For the cells (3, 2), (3, 3), (4, 3) the result is N for the first, ES
    // for the corner and W for the last.
    std::map<Cell, std::set<char>> sides;
    for (const auto& road : Roads(lv)) {
        for (std::size_t i = 0; i < road.size(); ++i) {
            // Creates the entry even if no side follows, so a road of a single cell still counts
            // as road, with an empty text.
            sides[road[i]];
            // The last cell has no next one to join; its side was already set by the step that led
            // into it.
            if (i + 1 == road.size()) break;
            const Cell a = road[i], b = road[i + 1];
            // Two equal cells in a row join nothing. Without this test both differences would be 0
            // and the lines below would fall through to W and E.
            if (a == b) continue;
            const int dc = b.first - a.first, dr = b.second - a.second;
            // The row difference decides first and the column only when the row stays the same,
            // which relies on a step changing one of the two. A larger row number lies to the
            // north.
            sides[a].insert(dr > 0 ? 'N' : dr < 0 ? 'S' : dc > 0 ? 'E' : 'W');
            // The next cell gets the opposite side, so a join is always recorded from both ends.
            sides[b].insert(dr > 0 ? 'S' : dr < 0 ? 'N' : dc > 0 ? 'W' : 'E');
        }
    }
    std::map<Cell, std::string> out;
    for (const auto& [cell, set] : sides) {
        std::string text;
        // The set would give its letters alphabetically, as E, N, S, W. Check_Maps compares this
        // text with the map's own link text for equality, so the order must be NESW.
        for (char side : std::string("NESW"))
            if (set.count(side)) text += side;
        out[cell] = text;
    }
    return out;
}

// Adds up the monsters of the groups, not the groups: two groups of 3 and 4 make 7.
int Monsters_In(const std::vector<_Scene_Monster_Struct>& wave) {
    int n = 0;
    for (const auto& g : wave) n += g.MonsterNum;
    return n;
}

// Collects the cards a player can get from a level's props. Check_Progression builds on this to
// see which hidden levels can be opened.
std::set<int> Dropped_Cards(const Level& lv) {
    std::set<int> cards;
    for (const auto& [i, p] : lv.Scene.Props) {
        // A prop without a drop chance gives nothing, even if it lists cards.
        if (p.Kard <= 0.0f) continue;
        for (int id : p.KardID)
            if (id > 0) cards.insert(id);
    }
    return cards;
}

}  // namespace

Problems Check_Tables(const Content& c) {
    Problems out;
    Report r(out);
    const Tables& t = c.Table;
    for (int kind = 1; kind <= Turret_Kinds; ++kind) {
        const std::string who = "turret kind " + std::to_string(kind);
        auto it = t.Turrets.find(kind);
        if (it == t.Turrets.end()) {
            r.Expect(false, who, "not in the turret table");
            continue;
        }
        const Turret_Kind& k = it->second;
        const Turret_Level& first = k.Levels[0];
        const int price = k.Price;
        // the build menu shows it with three digits
        r.Expect(price > 0 && price <= 999, who, "build price " + std::to_string(price));
        int invested = price;
        int lastSell = 0;
        for (int lv = 1; lv <= 3; ++lv) {
            const Turret_Level& l = k.Levels[static_cast<std::size_t>(lv - 1)];
            const std::string at = who + " level " + std::to_string(lv);
            r.Expect(l.ATK > 0 && l.Range > 0 && l.Bullets >= 1, at, "needs damage, range and bullets");
            r.Expect(l.Fire == 0 || l.Fire == 2 || l.Fire == Fire_Area || l.Fire == Fire_Pierce ||
                         l.Fire == Fire_Beam || l.Fire == Fire_Straight,
                     at, "fire kind " + std::to_string(l.Fire) + " is none the battle knows");
            // an upgrade keeps the fire kind and the effect of level 1
            r.Expect(l.Fire == first.Fire && l.Buff == first.Buff, at, "changes fire kind or effect");
            r.Expect(l.Buff == 0 || t.Effects.count(l.Buff), at,
                     "effect " + std::to_string(l.Buff) + " is undefined");
            r.Expect(l.Fire == Fire_Beam || l.CD > 0, at, "needs a cool-down");
            r.Expect(!l.Head1.empty() && !l.Head2.empty(), at, "needs head pictures");
            r.Expect(
                static_cast<int>(l.Head1.size()) <= Max_Name && static_cast<int>(l.Head2.size()) <= Max_Name,
                at, "picture name longer than 19 characters");
            r.Expect(!l.Bullet1.empty() && (!l.Bullet_Anim || !l.Bullet2.empty()), at,
                     "needs bullet pictures");
            r.Expect(l.Fire == Fire_Area || l.Fire == Fire_Beam || l.Bullet_Speed > 0, at,
                     "bullets do not move");
            r.Expect(l.Fire != Fire_Beam || l.Bullet_Remove, at,
                     "a beam must end with its target (BulletRemove 1)");
            if (lv < 3) r.Expect(l.LevelUp > 0, at, "no upgrade price");
            // the turret ring shows both with three small digits
            r.Expect(l.LevelUp <= 999 && l.Sell <= 999, at,
                     "upgrade price or refund has more than three digits");
            r.Expect(l.Sell > lastSell && l.Sell < invested, at,
                     "refund " + std::to_string(l.Sell) + " should grow and stay below the " +
                         std::to_string(invested) + " paid");
            lastSell = l.Sell;
            if (lv < 3) invested += l.LevelUp;
        }
        // area damage shows the hit picture whatever the flag says
        r.Expect(first.Fire != Fire_Area || (!k.No_Hit_Picture && !k.Hit_Picture.empty()), who,
                 "an area turret needs a hit picture");
        r.Expect(k.No_Hit_Picture || !k.Hit_Picture.empty(), who, "hit picture named but empty");
        // only these three have a beam loop sound
        const bool beamKind = kind == 5 || kind == 11 || kind == 17;
        r.Expect((first.Fire == Fire_Beam) == beamKind, who,
                 beamKind ? "must fire a beam" : "cannot be a beam");
        // a beam rolls its effect every frame: a likely stop would hold the target for good
        if (first.Fire == Fire_Beam && (first.Buff == Effect_Ice || first.Buff == Effect_Stun)) {
            for (const Effect_Level& e : t.Effects.at(first.Buff))
                r.Expect(e.Chance <= 3, who,
                         "a beam that stops with " + std::to_string(e.Chance) + "% a frame");
        }
    }
    r.Expect(t.Turrets.size() == Turret_Kinds, "turret table",
             "has " + std::to_string(t.Turrets.size()) + " kinds, the game builds 18");
    for (int id = 1; id <= 6; ++id) {
        const std::string who = "effect " + std::to_string(id);
        auto it = t.Effects.find(id);
        if (it == t.Effects.end()) {
            r.Expect(false, who, "not in the effect table");
            continue;
        }
        const std::size_t frames = id == 1 ? 6 : id == 3 ? 5 : 1;  // burn and stun are animated
        for (int lv = 1; lv <= 3; ++lv) {
            const Effect_Level& e = it->second[static_cast<std::size_t>(lv - 1)];
            const std::string at = who + " level " + std::to_string(lv);
            r.Expect(e.Chance > 0 && e.Chance <= 100 && e.Time > 0, at, "needs a chance and a duration");
            r.Expect(e.Frames.size() >= frames, at, "needs " + std::to_string(frames) + " pictures");
            if (id >= 4)
                r.Expect(e.Speed > 0 && e.Speed < 1, at, "a slow needs a speed factor between 0 and 1");
            if (id == Effect_Burn) r.Expect(e.Life > 0, at, "a burn needs life per second");
        }
    }
    std::array<double, 4> life{}, speed{};
    for (int kind = 1; kind <= Monster_Kinds; ++kind) {
        const std::string who = "monster kind " + std::to_string(kind);
        auto it = t.Monsters.find(kind);
        if (it == t.Monsters.end()) {
            r.Expect(false, who, "not in the monster table");
            continue;
        }
        const Monster_Kind& m = it->second;
        r.Expect(m.Life > 0 && m.Speed > 0 && m.HitW > 0 && m.HitH > 0, who,
                 "needs life, speed and a hit box");
        r.Expect(!m.Frames[0].empty() && !m.Frames[1].empty() && !m.Frames[2].empty(), who,
                 "needs three frames");
        const auto chapter = static_cast<std::size_t>((kind - 1) / 7 + 1);
        life[chapter] += static_cast<double>(m.Life) / 7.0;
        speed[chapter] += static_cast<double>(m.Speed) / 7.0;
    }
    for (std::size_t ch = 2; ch <= 3; ++ch) {
        r.Expect(life[ch] > life[ch - 1], "monster table",
                 "chapter " + std::to_string(ch) + " monsters are not tougher");
        r.Expect(speed[ch] > speed[ch - 1], "monster table",
                 "chapter " + std::to_string(ch) + " monsters are not faster");
    }
    return out;
}

Problems Check_Level_Files(const Content& c) {
    Problems out;
    Report r(out);
    for (int ch = 1; ch <= 5; ++ch) {
        const int id = ch <= static_cast<int>(c.Scene_Chapter_Ids.size())
                           ? c.Scene_Chapter_Ids[static_cast<std::size_t>(ch - 1)]
                           : 0;
        r.Expect(id == ch, "level file " + std::to_string(ch), "ZhangJie ID is " + std::to_string(id));
    }
    // the cheapest turret, the one every player owns
    const int cheapest = c.Table.Turrets.count(1) ? c.Table.Turrets.at(1).Price : 1;
    for (const Level& lv : c.Levels) {
        const std::string who = lv.Name();
        if (lv.Number > Level_Counts[static_cast<std::size_t>(lv.Chapter - 1)]) {
            r.Expect(false, who, "one level too many in the file");
            continue;
        }
        if (!lv.In_File) {
            r.Expect(false, who, "missing from the level file");
            continue;
        }
        const _Scene_GuanQia_Struct& s = lv.Scene;
        r.Expect(s.background >= 1 && s.background <= 3, who, "background " + std::to_string(s.background));
        r.Expect(s.InitGold >= cheapest && s.InitGold <= 9999, who,
                 "starting gold " + std::to_string(s.InitGold) + " buys no turret or is too much to show");
        r.Expect(s.AllWave >= 1 && s.AllWave <= 99, who, "AllWave " + std::to_string(s.AllWave));
        if (lv.Boss()) r.Expect(s.AllWave == 1, who, "boss mode plays one wave");
        r.Expect(!lv.Wave_Beyond_Last, who, "has a wave after wave " + std::to_string(s.AllWave));
        int bosses = 0;
        for (std::size_t w = 0; w < lv.Waves.size(); ++w) {
            const std::string at = who + " wave " + std::to_string(w + 1);
            const auto& wave = lv.Waves[w];
            r.Expect(!wave.empty(), at, "missing or empty");
            int waveBosses = 0;
            for (const auto& g : wave) {
                const std::string kind = "monster kind " + std::to_string(g.MonsterID);
                r.Expect(c.Table.Monsters.count(g.MonsterID) != 0, at, kind + " is in no table");
                r.Expect(g.MonsterNum >= 1, at, kind + " comes " + std::to_string(g.MonsterNum) + " times");
                r.Expect(g.MonsterLife > 0 && g.MonsterSpeed > 0, at, kind + " needs life and speed factors");
                r.Expect(g.DeadGold >= 0 && 2 * g.DeadGold <= 9999, at,
                         "kill gold " + std::to_string(g.DeadGold));
                r.Expect(g.MonsterPath == 1 || (g.MonsterPath == 2 && lv.Paths.size() > 1), at,
                         kind + " walks path " + std::to_string(g.MonsterPath) + ", which the level lacks");
                if (lv.Adventure()) {
                    // a chapter's battle loads only that chapter's monster pictures
                    const int chapter = (g.MonsterID - 1) / 7 + 1;
                    r.Expect(chapter == lv.Chapter, at,
                             kind + " belongs to chapter " + std::to_string(chapter));
                }
                if (g.BOSS) {
                    ++waveBosses;
                    r.Expect(g.MonsterNum == 1, at, "a boss comes alone");
                    if (lv.Boss())
                        r.Expect(g.MonsterID == lv.Number, at,
                                 "boss level " + std::to_string(lv.Number) + " shows monster " +
                                     std::to_string(lv.Number) + " but brings " + kind);
                }
            }
            r.Expect(waveBosses <= 1, at, "more than one boss (an absent BOSS flag counts as set)");
            bosses += waveBosses;
        }
        if (lv.Boss()) r.Expect(bosses == 1, who, "needs exactly one boss, has " + std::to_string(bosses));
    }
    return out;
}

// Tests the points of each path first, then the cells between them, and last the closing leg of a
// boss loop. Each stage relies on the one before it.
Problems Check_Paths(const Content& c) {
    Problems out;
    Report r(out);
    for (const Level& lv : c.Levels) {
        if (!lv.In_File) continue;
        const std::string who = lv.Name();
        r.Expect(!lv.Paths.empty() && lv.Paths[0].size() >= 2, who, "path 1 needs two points at least");
        if (lv.Boss()) r.Expect(lv.Paths.size() == 1, who, "a boss loop is one path");
        for (std::size_t i = 0; i < lv.Paths.size(); ++i) {
            const std::string at = who + " path " + std::to_string(i + 1);
            const auto& points = lv.Paths[i];
            r.Expect(points.size() < static_cast<std::size_t>(Scene_Path_Points), at, "too many points");
            // A flag instead of an early exit, so that each point outside the grid is reported
            // before the path is given up.
            bool inside = true;
            for (const Cell& p : points) {
                if (!Inside(p)) {
                    r.Expect(false, at, "point " + Str(p) + " is outside the grid");
                    inside = false;
                }
            }
            if (!inside) continue;
            auto cells = Walk(points);
            if (!cells) {
                r.Expect(false, at, "a segment is not straight (or repeats a point)");
                continue;
            }
            // Remembers the cells passed so far; insert returns false in second for a cell already
            // there, which means a crossing. A boss loop's closing leg is not part of this walk,
            // so returning to the start does not count as one.
            std::set<Cell> seen;
            for (const Cell& cell : *cells) {
                r.Expect(seen.insert(cell).second, at, "crosses itself at " + Str(cell));
                r.Expect(lv.Blocked.count(cell) != 0, at,
                         "road cell " + Str(cell) + " is not blocked in the grid data");
                // Applies to levels without a fence too, unlike the blocking of the corners in the
                // grid checks.
                r.Expect(Fence_Corners.count(cell) == 0, at, "road under the HUD corner " + Str(cell));
            }
            // Index 1 is path 2. Both paths have to meet at the same last point, and path 1 sets
            // where that is.
            if (i == 1 && !lv.Paths[0].empty() && !points.empty())
                r.Expect(points.back() == lv.Paths[0].back(), at,
                         "does not end at the hero, where path 1 ends");
        }
        if (lv.Boss() && !lv.Paths.empty() && lv.Paths[0].size() >= 2) {
            // a boss-mode monster walks straight from the last point back to the first
            auto back = Walk({lv.Paths[0].back(), lv.Paths[0].front()});
            if (!back) {
                r.Expect(false, who, "the walk back from the last point to the first is not straight");
            } else {
                // This leg is only tested for blocked cells, not for crossings, since it joins the
                // road again at its ends.
                for (const Cell& cell : *back)
                    r.Expect(lv.Blocked.count(cell) != 0, who,
                             "the walk back crosses free cell " + Str(cell));
            }
        }
    }
    return out;
}

// Compares the grid data with the level list: file name, fence, shape and the number of blocked
// cells, and for three levels the exact grid.
Problems Check_Grid(const Content& c) {
    Problems out;
    Report r(out);
    r.Expect(c.Grid_Entries == 96, "grid data", "has " + std::to_string(c.Grid_Entries) + " levels, not 96");
    // Levels 1-1, 4-1 and 5-1 must match these rows character by character. The last text line is
    // the bottom row: in 1-1 its marks stand in columns 0 to 2 and 10 to 12, the same as
    // Fence_Corners.
    static const std::map<std::pair<int, int>, std::vector<std::string>> printed = {
        {{1, 1},
         {".............", ".............", ".....####..#.", ".....#..#..#.", ".#####..####.",
          ".............", "###.......###"}},
        {{4, 1},
         {".............", ".#####.......", ".#...#.......", ".#.###.......", ".#...........",
          ".########....", "............."}},
        {{5, 1},
         {".......####..", "...#####..#..", "...#......#..", "...#....###..", "...#..###....",
          "...#..#......", "#######...###"}},
    };
    for (const Level& lv : c.Levels) {
        const std::string who = lv.Name();
        if (!lv.In_Grid) {
            r.Expect(false, who, "not in the grid data");
            continue;
        }
        r.Expect(lv.Map_File == Map_File_Of(lv.Chapter, lv.Number), who, "map file " + lv.Map_File);
        // Equality catches a missing fence as well as one too many; the flag then picks the
        // matching message.
        r.Expect(lv.Fence == Fence_Level(lv.Chapter, lv.Number), who,
                 lv.Fence ? "has no fence" : "needs the fence");
        // Stays false once a row fails, so a malformed grid gives one message and not one for each
        // row.
        bool shape = lv.Grid_Rows.size() == static_cast<std::size_t>(Rows);
        for (const std::string& row : lv.Grid_Rows)
            shape = shape && row.size() == static_cast<std::size_t>(Columns) &&
                    row.find_first_not_of("#.") == std::string::npos;
        r.Expect(shape, who, "grid rows must be 7 lines of 13 '#' or '.'");
        // A copy, because the corners are added for the count only. As a set it counts a corner
        // once even if the grid marks it too: the printed 1-1 has 23 marks with the six corners
        // among them, so the total stays 23 and not 29.
        std::set<Cell> blocked = lv.Blocked;
        if (lv.Fence) blocked.insert(Fence_Corners.begin(), Fence_Corners.end());
        // The grid has 7 * 13 = 91 cells, so these limits leave between 38 and 75 of them open.
        r.Expect(blocked.size() >= 16 && blocked.size() <= 53, who,
                 "blocks " + std::to_string(blocked.size()) + " cells, not 16..53");
        if (auto it = printed.find({lv.Chapter, lv.Number}); it != printed.end())
            r.Expect(lv.Grid_Rows == it->second, who, "differs from the printed grid");
        if (lv.Chapter == 1 && lv.Number <= 2)
            for (const Cell& cell : Lesson_Cells)
                r.Expect(!blocked.count(cell), who, "the lesson cell " + Str(cell) + " is blocked");
    }
    return out;
}

// Places the preset turrets and then the props of a level on an empty plan, so that an overlap
// shows when the second one arrives, and tests the values of each along the way.
Problems Check_Props_And_Turrets(const Content& c) {
    Problems out;
    Report r(out);
    for (const Level& lv : c.Levels) {
        if (!lv.In_File) continue;
        const std::string who = lv.Name();
        std::set<Cell> blocked = lv.Blocked;
        if (lv.Fence) blocked.insert(Fence_Corners.begin(), Fence_Corners.end());
        std::map<Cell, std::string> taken;  // cell -> what stands there
        const bool lesson = lv.Chapter == 1 && lv.Number <= 2;
        // Both kinds of object go through here and share the same plan. The tests do not exclude
        // each other, so one cell can give several messages.
        auto occupy = [&](const Cell& cell, const std::string& what) {
            r.Expect(Inside(cell), who, what + " reaches outside the grid at " + Str(cell));
            r.Expect(!blocked.count(cell), who, what + " stands on blocked cell " + Str(cell));
            if (auto it = taken.find(cell); it != taken.end())
                r.Expect(false, who, what + " overlaps " + it->second + " at " + Str(cell));
            r.Expect(!(lesson && Lesson_Cells.count(cell)), who,
                     what + " takes the lesson cell " + Str(cell));
            // emplace does not replace an existing entry, so later overlaps keep naming the first
            // occupant of the cell.
            taken.emplace(cell, what);
        };
        r.Expect(lv.Scene.BatteryIsTrue == !lv.Scene.Batterys.empty(), who,
                 "BatteryIsTrue does not match its preset turrets");
        for (const auto& [i, b] : lv.Scene.Batterys) {
            // The keys count from 0, the messages from 1.
            const std::string what = "preset turret " + std::to_string(i + 1);
            r.Expect(c.Table.Turrets.count(b.BatteryID) != 0, who,
                     what + ": turret kind " + std::to_string(b.BatteryID) + " is in no table");
            r.Expect(b.Level >= 1 && b.Level <= 3, who, what + ": level " + std::to_string(b.Level));
            occupy({b.X, b.Y}, what);
        }
        for (const auto& [i, p] : lv.Scene.Props) {
            const std::string what = "prop " + std::to_string(i + 1);
            r.Expect(Footprint.count(p.ID) != 0, who,
                     what + ": kind " + std::to_string(p.ID) + " has no footprint");
            const std::vector<Cell> cells = Prop_Cells(p);
            for (const Cell& cell : cells) occupy(cell, what);
            // Must use the same one-cell fallback as Prop_Cells, or the picture and hit box tests
            // would measure another area than the cells just placed.
            const auto [w, h] = Footprint.count(p.ID) ? Footprint.at(p.ID) : std::pair{1, 1};
            // The centre of the footprint, with cells of 60 units and a left margin of 10. A 2 x 2
            // prop at (3, 4) gives cx = 10 + 180 + 60 = 250 and cy = 60 * 3 + 60 = 240. Y is the
            // top row, so h - 1 is taken off to reach the bottom one.
            const double cx = 10.0 + 60.0 * p.X + 30.0 * w, cy = 60.0 * (p.Y - h + 1) + 30.0 * h;
            const double px = static_cast<double>(p.PointX), py = static_cast<double>(p.PointY);
            const double hw = static_cast<double>(p.HitW), hh = static_cast<double>(p.HitH);
            r.Expect(std::abs(px - cx) <= 1.0 && std::abs(py - cy) <= 1.0, who,
                     what + ": picture at (" + Fmt(px) + ", " + Fmt(py) + ") is not over its cells");
            // The limit is 30 units a cell, half of a cell's side, so the two values are held to
            // half the footprint: at most 60 for a prop two cells wide.
            r.Expect(hw > 0 && hw <= 30.0 * w && hh > 0 && hh <= 30.0 * h, who,
                     what + ": hit box larger than its cells");
            r.Expect(p.Life > 0, who, what + ": no life");
            r.Expect(p.Gold >= 0 && 2 * p.Gold <= 9999, who, what + ": gold " + std::to_string(p.Gold));
            r.Expect(p.Kard >= 0 && p.Kard <= 1, who,
                     what + ": card chance " + Fmt(static_cast<double>(p.Kard)));
            bool anyCard = false;
            for (int id : p.KardID) {
                // Only the upper end is tested, because 0 and below mark empty slots.
                r.Expect(id <= Monster_Kinds, who, what + ": card " + std::to_string(id) + " does not exist");
                anyCard = anyCard || id > 0;
            }
            r.Expect(p.Kard <= 0 || anyCard, who, what + ": a card chance without cards");
            r.Expect(!p.PictrueName.empty() && static_cast<int>(p.PictrueName.size()) <= Max_Name, who,
                     what + ": picture name '" + p.PictrueName + "'");
            r.Expect(p.Dead_Tag >= 0 && p.Dead_Tag <= 2, who,
                     what + ": Dead_Tag " + std::to_string(p.Dead_Tag));
            r.Expect(p.Dead_Tag != 2 || lv.Boss(), who, what + ": extra time only counts in boss mode");
            r.Expect(p.Dead_Tag != 1 || !p.Batterys.empty(), who,
                     what + ": turrets promised but none listed");
            // The cells already given to a turret this prop leaves behind. The insert below runs
            // only for a cell of the prop itself, and a second turret on the same cell fails the
            // same test.
            std::set<Cell> spawned;
            for (const auto& [j, b] : p.Batterys) {
                const Cell cell{b.X, b.Y};
                r.Expect(c.Table.Turrets.count(b.BatteryID) != 0 && b.Level >= 1 && b.Level <= 3, who,
                         what + ": leaves turret kind " + std::to_string(b.BatteryID) + " level " +
                             std::to_string(b.Level));
                // the prop's own cells are the ones sure to be free when it goes
                r.Expect(
                    std::find(cells.begin(), cells.end(), cell) != cells.end() && spawned.insert(cell).second,
                    who, what + ": leaves a turret at " + Str(cell) + ", outside its own cells");
            }
        }
    }
    return out;
}

Problems Check_Progression(const Content& c) {
    Problems out;
    Report r(out);
    for (const auto& [at, kind] : Unlocks) {
        const Level* lv = c.Find(at.first, at.second);
        r.Expect(lv && lv->In_File && c.Table.Turrets.count(kind), "turret kind " + std::to_string(kind),
                 "its unlocking level " + std::to_string(at.first) + "-" + std::to_string(at.second) +
                     " is missing");
    }
    // cards the normal levels of each chapter drop, and then what the hidden levels add
    std::map<int, std::set<int>> byChapter;
    std::set<int> available;
    for (const Level& lv : c.Levels) {
        if (!lv.Adventure() || lv.Hidden()) continue;
        for (int card : Dropped_Cards(lv)) {
            byChapter[lv.Chapter].insert(card);
            available.insert(card);
        }
    }
    std::set<std::pair<int, int>> open;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Level& lv : c.Levels) {
            if (!lv.Hidden() || open.count({lv.Chapter, lv.Number})) continue;
            auto it = c.Needs.find({lv.Chapter, lv.Number});
            if (it == c.Needs.end()) continue;
            bool ok = true;
            for (int k = 0; k < it->second.Count && k < 4; ++k)
                ok = ok && available.count(it->second.Values[static_cast<std::size_t>(k)]);
            if (!ok) continue;
            open.insert({lv.Chapter, lv.Number});
            for (int card : Dropped_Cards(lv)) available.insert(card);
            grew = true;
        }
    }
    for (int card = 1; card <= 20; ++card)
        r.Expect(available.count(card) != 0, "card " + std::to_string(card),
                 "no adventure prop drops it, so challenge mode never opens");
    for (int ch = 1; ch <= 3; ++ch) {
        std::set<int> before;  // dropped in the normal levels of this chapter and the ones before
        for (int k = 1; k <= ch; ++k) before.insert(byChapter[k].begin(), byChapter[k].end());
        for (int n = 13; n <= 15; ++n) {
            const std::string who = "level " + std::to_string(ch) + "-" + std::to_string(n);
            auto it = c.Needs.find({ch, n});
            const Hidden_Need need = it == c.Needs.end() ? Hidden_Need{} : it->second;
            r.Expect(need.Count >= 1 && need.Count <= 4, who,
                     "asks for " + std::to_string(need.Count) + " cards");
            std::set<int> distinct;
            for (int k = 0; k < need.Count && k < 4; ++k) {
                const int card = need.Values[static_cast<std::size_t>(k)];
                r.Expect(card >= 1 && card <= Monster_Kinds && distinct.insert(card).second, who,
                         "card " + std::to_string(card) + " is no card or asked twice");
                r.Expect(before.count(card) != 0, who,
                         "card " + std::to_string(card) + " is not dropped in chapters 1.." +
                             std::to_string(ch) + " before it");
            }
            r.Expect(open.count({ch, n}) != 0, who, "can never be opened");
        }
    }
    std::pair<int, int> last{1, 0};
    for (int n = 1; n <= 21; ++n) {
        const std::string who = "boss " + std::to_string(n);
        auto it = c.Needs.find({5, n});
        const Hidden_Need need = it == c.Needs.end() ? Hidden_Need{} : it->second;
        const auto [chapter, level, life, seconds] = need.Values;
        r.Expect(need.Count == 4, who, "needs OpenNum 4");
        r.Expect(chapter >= 1 && chapter <= 3 && level >= 1 && level <= 12, who,
                 "opens after level " + std::to_string(chapter) + "-" + std::to_string(level) +
                     ", which no record reaches");
        r.Expect(std::pair{chapter, level} >= last, who,
                 "opens before boss " + std::to_string(n - 1) + ": boss levels open in adventure order");
        last = std::max(last, std::pair{chapter, level});
        r.Expect(seconds >= 30 && seconds <= 999, who, std::to_string(seconds) + " seconds");
        if (const Level* lv = c.Find(5, n); lv && !lv->Waves.empty()) {
            for (const auto& g : lv->Waves[0]) {
                if (!g.BOSS || !c.Table.Monsters.count(g.MonsterID)) continue;
                const double real =
                    static_cast<double>(c.Table.Monsters.at(g.MonsterID).Life * g.MonsterLife);
                r.Expect(
                    std::abs(real - life) <= 1.0 + real * 1e-4, who,
                    "shows boss life " + std::to_string(life) + " but the boss has " + Fmt(std::round(real)));
            }
        }
    }
    // the two lessons of chapter 1
    if (const Level* first = c.Find(1, 1); first && c.Table.Turrets.count(1)) {
        const int need = c.Table.Turrets.at(1).Price + c.Table.Turrets.at(1).Levels[0].LevelUp;
        r.Expect(first->Scene.InitGold >= need, "level 1-1",
                 "the lesson builds and upgrades a turret: starting gold must be " + std::to_string(need));
    }
    if (const Level* second = c.Find(1, 2); second) {
        r.Expect(second->Waves.size() >= 2, "level 1-2", "the card lesson needs a second wave");
        r.Expect(!second->Waves.empty() && Monsters_In(second->Waves[0]) >= 6, "level 1-2",
                 "the card lesson needs six monsters past the hero in wave 1");
    }
    return out;
}

// Compares each tile of a drawn map with what the level says about its cell: road, blocked or
// buildable.
Problems Check_Maps(const Content& c) {
    Problems out;
    Report r(out);
    for (const Level& lv : c.Levels) {
        if (!lv.In_File) continue;
        const std::string who = lv.Name() + " map";
        const Map_Data& m = lv.Map;
        if (!m.Read) {
            r.Expect(false, who, m.Problem);
            continue;
        }
        r.Expect(m.Orientation == "orthogonal", who, "not orthogonal");
        // 120-pixel tiles are 60 design units at density 2: the map covers the grid cell for cell
        r.Expect(m.Width == Columns && m.Height == Rows + 1 && m.Tile_W == 120 && m.Tile_H == 120 &&
                     m.Tileset_Tile_W == 120,
                 who, "must be 13 x 8 tiles of 120 pixels");
        // The lookups with at() below throw for a missing layer, so the level is left here.
        if (!m.Kinds.count("Ground") || !m.Kinds.count("Decor")) {
            r.Expect(false, who, "needs the layers Ground and Decor");
            continue;
        }
        const auto& ground = m.Kinds.at("Ground");
        const auto& decor = m.Kinds.at("Decor");
        const auto& links = m.Links.at("Ground");
        const std::map<Cell, std::string> roads = Road_Links(lv);
        for (int row = 0; row < Rows; ++row) {
            for (int col = 0; col < Columns; ++col) {
                const Cell cell{col, row};
                // Maps count rows from the top and the grid from the bottom: cell row 0 is map row
                // 7 and cell row 6 is map row 1.
                const auto mr = static_cast<std::size_t>(Rows - row);  // map row 0 lies under the top bar
                const auto mc = static_cast<std::size_t>(col);
                const std::string& g = ground[mr][mc];
                const std::string& d = decor[mr][mc];
                const std::string at = who + " " + Str(cell);
                // Roads must be asked for first. Road cells are blocked as well, so in the other
                // order they would be expected to show plain ground with a decoration.
                if (auto it = roads.find(cell); it != roads.end()) {
                    r.Expect(g == "road", at, "the road is drawn as " + (g.empty() ? "nothing" : g));
                    // Joins are compared only on a real road tile, so a wrong tile gives one
                    // message and not two.
                    r.Expect(g != "road" || links[mr][mc] == it->second, at,
                             "road tile joins " + links[mr][mc] + ", the path joins " + it->second);
                    r.Expect(d.empty() || d == "mark", at, "decoration on the road");
                } else if (lv.Blocked.count(cell) || (lv.Fence && Fence_Corners.count(cell))) {
                    r.Expect(g == "ground", at, "blocked cell drawn as " + (g.empty() ? "nothing" : g));
                    // The fence corners of a fenced level may stay undecorated; other blocked
                    // cells need a decoration.
                    if (!Fence_Corners.count(cell) || !lv.Fence)
                        r.Expect(d == "decor", at, "blocked cell without a decoration");
                } else {
                    r.Expect(g == "plot", at, "buildable cell drawn as " + (g.empty() ? "nothing" : g));
                    r.Expect(d.empty(), at, "decoration on a buildable cell");
                }
            }
        }
        // Map row 0 lies above the grid, so the loop over the cells never reaches it.
        for (std::size_t col = 0; col < static_cast<std::size_t>(Columns); ++col)
            r.Expect(ground[0][col] == "ground" && (decor[0][col].empty() || decor[0][col] == "decor"), who,
                     "the top row is plain ground");
    }
    return out;
}

// Looks up each picture the tables and levels name among those the manifest lists, limited to the
// atlases loaded in that situation.
Problems Check_Pictures(const Content& c) {
    Problems out;
    Report r(out);
    const Manifest& m = c.Pictures;
    // Without a manifest there is nothing to compare with, so an empty result can also mean that
    // no picture was looked up.
    if (!m.Read) return out;
    // Joins the frame names of several atlases. An atlas the manifest lacks adds nothing, and the
    // pictures expected from it are then reported one by one.
    auto frames_of = [&](std::initializer_list<const char*> atlases) {
        std::set<std::string> all;
        for (const char* a : atlases)
            if (auto it = m.Atlases.find(a); it != m.Atlases.end())
                all.insert(it->second.begin(), it->second.end());
        return all;
    };
    // what the battle has loaded whatever the chapter
    const std::set<std::string> battle =
        frames_of({"Plist/Buff.plist", "Plist/UIMenu.plist", "Plist/Battery_Game.plist",
                   "Plist/Victory.plist", "Plist/Monster_Dead.plist", "Plist/Battery_LevelUp.plist",
                   "Plist/Battery_Chouse.plist", "Plist/Kard.plist", "Plist/Battery.plist"});
    // Indexed by chapter, with index 0 for the modes outside the adventure, which may use the
    // monsters of all three chapters. The props below follow the same scheme.
    const std::array<std::set<std::string>, 4> monsters = {
        frames_of({"Plist/Monster_1.plist", "Plist/Monster_2.plist", "Plist/Monster_3.plist"}),
        frames_of({"Plist/Monster_1.plist"}), frames_of({"Plist/Monster_2.plist"}),
        frames_of({"Plist/Monster_3.plist"})};
    const std::array<std::set<std::string>, 4> props = {
        frames_of({"Plist/Prop_1.plist", "Plist/Prop_2.plist", "Plist/Prop_3.plist"}),
        frames_of({"Plist/Prop_1.plist"}), frames_of({"Plist/Prop_2.plist"}),
        frames_of({"Plist/Prop_3.plist"})};
    auto frame = [&](const std::set<std::string>& set, const std::string& name, const std::string& who) {
        r.Expect(set.count(name) != 0, who, "picture " + name + " is in no atlas the battle has loaded");
    };
    for (const auto& [kind, k] : c.Table.Turrets) {
        const std::string who = "turret kind " + std::to_string(kind);
        for (const Turret_Level& l : k.Levels) {
            for (const std::string* name : {&l.Head1, &l.Head2, &l.Bullet1}) frame(battle, *name, who);
            // The second bullet picture matters only for an animated bullet; otherwise it may be
            // empty.
            if (l.Bullet_Anim) frame(battle, l.Bullet2, who);
        }
        if (!k.No_Hit_Picture)
            r.Expect(m.Files.count(k.Hit_Picture) != 0, who,
                     "hit picture " + k.Hit_Picture + " is not drawn");
    }
    for (const auto& [id, levels] : c.Table.Effects)
        for (const Effect_Level& e : levels)
            for (const std::string& name : e.Frames) frame(battle, name, "effect " + std::to_string(id));
    for (const Level& lv : c.Levels) {
        if (!lv.In_File) continue;
        // Picks the sets for this level: an adventure level in chapter 2 gets index 2, a challenge
        // or boss level index 0.
        const auto set = static_cast<std::size_t>(lv.Adventure() ? lv.Chapter : 0);
        for (const auto& wave : lv.Waves)
            for (const auto& g : wave)
                if (auto it = c.Table.Monsters.find(g.MonsterID); it != c.Table.Monsters.end())
                    for (const std::string& name : it->second.Frames) frame(monsters[set], name, lv.Name());
        for (const auto& [i, p] : lv.Scene.Props) frame(props[set], p.PictrueName, lv.Name());
        // A level missing from the grid data has no file name from there, so the expected name is
        // used and its map is still looked up.
        const std::string file = lv.In_Grid ? lv.Map_File : Map_File_Of(lv.Chapter, lv.Number);
        r.Expect(m.Maps.count(file) != 0, lv.Name(), "map " + file + " is not in the manifest");
        // The tileset picture is known only if the map could be read; Check_Maps reports a map
        // that could not.
        if (lv.Map.Read)
            r.Expect(m.Files.count(lv.Map.Tileset_Image) != 0, lv.Name(),
                     "tileset picture " + lv.Map.Tileset_Image + " is not drawn");
    }
    return out;
}

}  // namespace content
