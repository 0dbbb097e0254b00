// The soak: every level of the game played to its end on the game's own files, with scripted
// turrets (top-level turrets on every free cell, speed-up on). One line per level; fails when a
// level does not end within its game-time limit. Run it in the sanitizer build:
//   build/sanitize/fuzz/soak [MODE CHAPTER LEVEL]...

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BattleSupport.h"
#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

namespace {

struct Level {
    int mode, chapter, level;
};

std::vector<Level> everyLevel() {
    std::vector<Level> all;
    for (int chapter = 1; chapter <= ALL_Chapter_Count; ++chapter)
        for (int level = 1; level <= ALL_ChapterLevel_Count; ++level) all.push_back({2, chapter, level});
    for (int level = 1; level <= ALL_TiaoZhan_Count; ++level) all.push_back({1, 4, level});
    for (int level = 1; level <= ALL_BOSS_Count; ++level) all.push_back({3, 5, level});
    return all;
}

// Steps run until the end; -1 when the limit came first.
int play(const Level& l) {
    ALL_GuanQia_1 = 5;  // no first-play lesson
    ALL_PropKard_NewUser = true;
    ALL_BatteryOpen_Num = Battery_Kinds;
    ALL_BatteryChouse_ID = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ALL_TheScene = 5;
    ALL_MoShi = l.mode;
    ALL_ZhangJie_Num = l.chapter;
    ALL_GuanQia_Num = l.level;
    pine::Stage& stage = pine::Stage::shared();
    stage.reset();
    stage.runWithScene(C_Fight::scene());
    stage.step();
    C_Fight* fight = C_Fight::GetFightThis();
    if (!fight) return -1;
    int kind = 0;
    for (int c = 0; c < Map_Columns; ++c)
        for (int r = 0; r < Map_Rows; ++r) {
            const auto& cell = fight->Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            if (!cell.Map_True || !cell.Empty_True || cell.Prop_True || cell.Battery_True) continue;
            fight->ADD_Battery(1 + kind++ % Battery_Kinds, C_Fight::Cell_Centre(c, r), 1, true);
        }
    for (const auto& battery : fight->Battery_List)
        while (battery->Battery_Level < 3) battery->Level_Up(fight->World);
    fight->Is_JiaSu = true;
    // An hour of game time is far beyond the longest level.
    constexpr int kLimit = 60 * 60 * 60;
    for (int step = 1; step <= kLimit; ++step) {
        stage.step();
        fight = C_Fight::GetFightThis();
        if (!fight || fight->Is_Over) return step;
        // A dropped card pauses the battle until the player taps it away.
        if (fight->Is_Kard_Get && step % 60 == 0) fight->Kard_Dismiss();
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::startGame(TD_FUZZ_ASSETS);

    std::vector<Level> levels = everyLevel();
    if (argc > 1) {
        if ((argc - 1) % 3 != 0) {
            std::fprintf(stderr, "soak wants MODE CHAPTER LEVEL, three numbers a level\n");
            return 2;
        }
        levels.clear();
        for (int i = 1; i + 2 < argc; i += 3)
            levels.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2])});
    }
    int unfinished = 0;
    for (const Level& l : levels) {
        const int steps = play(l);
        const C_Fight* fight = C_Fight::GetFightThis();
        const bool won = fight && !fight->Is_Defeated;
        std::printf("level %d %d %d: %s after %.0f s of game time\n", l.mode, l.chapter, l.level,
                    steps < 0 ? "NOT OVER" : (won ? "won" : "lost"), (steps < 0 ? 0 : steps) / 60.0);
        std::fflush(stdout);
        if (steps < 0) ++unfinished;
    }
    pine::Stage::shared().reset();
    std::printf("%d levels played, %d did not end\n", static_cast<int>(levels.size()), unfinished);
    return unfinished == 0 ? 0 : 1;
}
