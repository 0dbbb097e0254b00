// One battle step: 100 to 2000 monsters walking a loop past 50 turrets of every kind and level,
// with the bullets, beams and blasts those turrets keep in the air. A boss-mode level keeps the
// monsters on the field (they loop and never escape) and their life keeps them alive, so every
// measured step carries the same load. The level stays inside the levels' limits (groups of at
// most 200, a speed factor of at most 20, at most an hour), and `walking` counts the monsters
// actually walking: a run whose count differs from the one asked for fails.
//   taskset -c 10,11 build/rel/bench/battle_step_bench --benchmark_counters_tabular=true
//
// BM_BattleStep/N is the game step alone (Stage::step: actions, the frame's update, timers);
// BM_BattleFrame/N is a step and a frame drawn by the game's own compositor on a 1200 x 720
// picture, as headless runs and the window without a GPU draw, with the medians of the two parts
// (step_us, draw_us).
// The real tables and pictures of the built assets are used; the level is written here.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/Assets.h"
#include "pine/Log.h"
#include "pine/Renderer.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTurrets = 50;
constexpr int kMonsterKind = 1;
constexpr float kReleaseSpeed = 4800.0f;  // 80 units a step: one monster enters every step
constexpr int kMostInGroup = 200;         // the levels' limits
constexpr float kMostSpeedFactor = 20.0f;

// The built assets with the bench's own level beside the real tables.
struct Bench_Assets {
    explicit Bench_Assets(int monsters) {
        root = fs::temp_directory_path() / ("td-battle-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "XML");
        const fs::path built(TD_ASSET_DIR);
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "XML")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const char* table : {"Battery.xml", "Bullets.xml", "Buff.xml", "Monster.xml"})
            fs::copy_file(built / "XML" / table, root / "XML" / table);
        pine::Assets::setRoot(root);
        ALL_LS_Monster_XML.Monster_XML_Load();
        const float factor =
            std::min(kMostSpeedFactor, kReleaseSpeed / ALL_LS_Monster_XML.Get_Monster_Speed(kMonsterKind));
        std::ofstream scene(root / "XML" / "Scene_Boss.xml");
        scene
            << "<Scene><ZhangJie ID=\"5\"><GuanQia ID=\"1\" background=\"2\" AllWave=\"1\" InitGold=\"0\" "
               "BatteryIsTrue=\"0\"><Paths><Path ID=\"1\" Str=\"0,1|12,1|12,5|0,5\"/></Paths><Props/><Waves>"
               "<Wave WaveID=\"1\">";
        for (int left = monsters; left > 0; left -= kMostInGroup)
            scene << "<Monster DeadGold=\"1\" MonsterID=\"" << kMonsterKind << "\" MonsterNum=\""
                  << std::min(left, kMostInGroup) << "\" MonsterLife=\"1000000\" MonsterSpeed=\"" << factor
                  << "\" MonsterPath=\"1\" BOSS=\"0\" Elite=\"0\"/>";
        scene << "</Wave></Waves></GuanQia></ZhangJie></Scene>";
        std::ofstream(root / "XML" / "HiddenBarriers.xml")
            << "<HiddenBarriers><Chapters ID=\"5\"><Level ID=\"1\" OpenNum=\"4\" OpenNum_1=\"1\" "
               "OpenNum_2=\"1\" OpenNum_3=\"1\" OpenNum_4=\"3600\"/></Chapters></HiddenBarriers>";
        ALL_LS_Hiddens_XML.Hidden_XML_Load();
    }
    ~Bench_Assets() { fs::remove_all(root); }
    fs::path root;
};

// The game's software drawing: our compositor into an ARGB8888 picture, as headless runs draw.
struct Software_Target {
    Software_Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1200, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        pine::TextureCache::shared().setKeepPixels(true);
        pine::TextureCache::shared().setRenderer(nullptr);
        pine::TextureCache::shared().setLazy(true);
        renderer = std::make_unique<pine::Renderer>(surface, pine::Size{1200, 720});
    }
    ~Software_Target() {
        renderer.reset();
        pine::TextureCache::shared().clear();
        pine::TextureCache::shared().setKeepPixels(false);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    std::unique_ptr<pine::Renderer> renderer;
};

// Opens the battle, lets every monster in, slows them to their own speed and builds the turrets
// on the cells inside the loop and around it.
C_Fight& Battle_Ready() {
    pine::Stage::shared().reset();
    pine::Stage::shared().setWindowSize({1200, 720});
    ALL_w = ALL_h = 1.5f;
    ALL_Sound = false;
    ALL_MoShi = 3;
    ALL_ZhangJie_Num = 5;
    ALL_GuanQia_Num = 1;
    ALL_TheScene = 5;
    pine::TextureCache::shared().setDeterministic(true);
    pine::Stage::shared().runWithScene(C_Fight::scene());
    C_Fight& fight = *BattleSetup::Fight();
    while (!fight.Is_Begin()) pine::Stage::shared().step();
    auto released = [&] {
        if (fight.World().Monsters().empty()) return false;
        for (const auto& m : fight.World().Monsters())
            if (!m->Is_Move) return false;
        return true;
    };
    // Within the hour the level allows; a level the limits refused has no monster at all.
    for (int i = 0; i < 60 * 3600 && !released(); ++i) pine::Stage::shared().step();
    const float speed = ALL_LS_Monster_XML.Get_Monster_Speed(kMonsterKind);
    for (const auto& m : fight.World().Monsters()) {
        m->Monster_Speed = speed;
        m->Monster_JianSu(1);
    }
    int built = 0;
    for (int r : {2, 3, 4, 0, 6}) {
        for (int c = 1; c <= 11 && built < kTurrets; ++c, ++built)
            BattleSetup::Map(fight).ADD_Battery(built % Battery_Kinds + 1, C_Battle_Map::Cell_Centre(c, r),
                                                built % 3 + 1, true);
    }
    // Into the steady state: turrets have picked targets, bullets and beams are out.
    for (int i = 0; i < 120; ++i) pine::Stage::shared().step();
    return fight;
}

int walking(const C_Fight& fight) {
    int n = 0;
    for (const auto& m : fight.World().Monsters()) n += m->Is_Move ? 1 : 0;
    return n;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Battle_Run(benchmark::State& state, bool drawn) {
    pine::setLogHook(nullptr);
    const int monsters = static_cast<int>(state.range(0));
    Bench_Assets assets(monsters);
    Software_Target target;
    C_Fight& fight = Battle_Ready();
    // A second of frames first, so that the drawn pictures are decoded and cached.
    if (drawn)
        for (int i = 0; i < 60; ++i) {
            pine::Stage::shared().step();
            pine::Stage::shared().render(*target.renderer);
        }
    double bullets = 0;
    std::vector<double> stepUs, drawUs;
    using Clock = std::chrono::steady_clock;
    const auto us = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pine::Stage::shared().step();
        if (drawn) {
            const auto t1 = Clock::now();
            pine::Stage::shared().render(*target.renderer);
            benchmark::DoNotOptimize(target.surface->pixels);
            const auto t2 = Clock::now();
            stepUs.push_back(us(t0, t1));
            drawUs.push_back(us(t1, t2));
        }
        bullets += static_cast<double>(fight.World().Bullets().size());
    }
    const int walked = walking(fight);
    state.counters["walking"] = walked;
    state.counters["turrets"] = static_cast<double>(fight.World().Batteries().size());
    state.counters["bullets"] = bullets / static_cast<double>(state.iterations());
    if (drawn) {
        state.counters["step_us"] = median(stepUs);
        state.counters["draw_us"] = median(drawUs);
    }
    pine::Stage::shared().reset();
    pine::TextureCache::shared().pump();
    if (walked != monsters)
        state.SkipWithError(
            ("asked for " + std::to_string(monsters) + " monsters, " + std::to_string(walked) + " walking")
                .c_str());
}

void BM_BattleStep(benchmark::State& state) {
    Battle_Run(state, false);
}
void BM_BattleFrame(benchmark::State& state) {
    Battle_Run(state, true);
}

}  // namespace

BENCHMARK(BM_BattleStep)->Arg(100)->Arg(300)->Arg(600)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
