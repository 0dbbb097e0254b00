// Whole frames (one step and one draw) of real screens, headless in software at 1200 x 720, with
// the median and 99th percentile of their times, beside raw SDL loops that draw the same number
// of quads of the same sizes with plain unscaled copies on a target of the same size.
//   taskset -c 10,11 build/rel/bench/frame_bench --benchmark_counters_tabular=true
//
// BM_FrameTypical/P: chapter 2 level 1 with its waves running and a dozen turrets.
// BM_FrameHeavy/P:   300 monsters looping past 50 turrets of every kind and level.
//                  P=0: frames back to back; P=1: at the game's 60 frames a second, the rest of
//                  each frame idle as behind the frame pacer (what a player's machine does, and
//                  when the worker making turns ahead runs).
// BM_RawTypical / BM_RawHeavy: the quads of one frame of the battle above, as unscaled copies.
// BM_FrameMenu/N:  still screens: 0 main menu, 1 chapter select, 2 level select, 3 loadout.
// BM_BattleLoad:    a battle's load to its first drawn frame (median_ms), beside a serial loop
//                  decoding the same pictures with the same decoder one after another (serial_ms,
//                  the reference) and the same decodes shared out over the decoding threads with
//                  nothing else (floor_ms: what a load can reach on this machine); load_x and
//                  floor_x are the two as multiples of the serial loop.
// BM_ColdMenu:     empty caches to the first drawn main-menu frame (decoding its pictures).
// BM_IdleMenu/P:   the window's loop on the main menu where present does not wait for vsync, with
//                  the frame pacer (P=1) and without it (P=0, the reference): cpu_percent is the
//                  process's CPU time over the wall time.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"
#include "pine/FramePacer.h"
#include "pine/Log.h"
#include "pine/PngReader.h"
#include "pine/Renderer.h"
#include "pine/SoftCompositor.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/HelloWorld.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1200, kH = 720;

// The built assets, a fresh progress store, and for the heavy battle a boss level of our own
// beside the real tables (its monsters loop and never escape, so every frame carries the same load).
struct Bench_World {
    explicit Bench_World(int heavyMonsters = 0) {
        root = fs::temp_directory_path() / ("td-frame-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "XML");
        const fs::path built(TD_ASSET_DIR);
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "XML")
                fs::create_directory_symlink(entry.path(), root / "assets" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(built / "XML"))
            fs::copy_file(entry.path(), root / "assets" / "XML" / entry.path().filename());
        pine::Assets::setRoot(root / "assets");
        pine::Store::openShared(root / "progress.sqlite");
        if (heavyMonsters > 0) writeHeavyLevel(heavyMonsters);
        pine::TextureCache::shared().setDefaultDensity(2.0f);
        pine::TextureCache::shared().setDeterministic(true);
        pine::TextureCache::shared().setLazy(true);  // as the game runs
        pine::Stage::shared().reset();
        pine::Stage::shared().setWindowSize({kW, kH});
        ALL_w = ALL_h = 1.5f;
        C_SaveData::ALL_Init();
        ALL_Sound = false;
        ALL_Music = false;
        ALL_LS_Hiddens_XML.Hidden_XML_Load();
    }
    ~Bench_World() {
        pine::Stage::shared().reset();
        pine::TextureCache::shared().pump();
        pine::FrameCache::shared().clear();
        pine::Store::closeShared();
        fs::remove_all(root);
    }
    void writeHeavyLevel(int monsters) {
        const fs::path xml = root / "assets" / "XML";
        pine::Assets::setRoot(root / "assets");
        ALL_LS_Monster_XML.Monster_XML_Load();
        // Within the levels' limits: groups of at most 200, a speed factor of at most 20, a
        // time limit of at most an hour.
        const float factor = std::min(20.0f, 4800.0f / ALL_LS_Monster_XML.Get_Monster_Speed(1));
        std::ofstream scene(xml / "Scene_Boss.xml");
        scene
            << "<Scene><ZhangJie ID=\"5\"><GuanQia ID=\"1\" background=\"2\" AllWave=\"1\" InitGold=\"0\" "
               "BatteryIsTrue=\"0\"><Paths><Path ID=\"1\" Str=\"0,1|12,1|12,5|0,5\"/></Paths><Props/><Waves>"
               "<Wave WaveID=\"1\">";
        for (int left = monsters; left > 0; left -= 150)
            scene << "<Monster DeadGold=\"1\" MonsterID=\"1\" MonsterNum=\"" << std::min(left, 150)
                  << "\" MonsterLife=\"1000000\" MonsterSpeed=\"" << factor
                  << "\" MonsterPath=\"1\" BOSS=\"0\" Elite=\"0\"/>";
        scene << "</Wave></Waves></GuanQia></ZhangJie></Scene>";
        std::ofstream(xml / "HiddenBarriers.xml")
            << "<HiddenBarriers><Chapters ID=\"5\"><Level ID=\"1\" OpenNum=\"4\" OpenNum_1=\"1\" "
               "OpenNum_2=\"1\" OpenNum_3=\"1\" OpenNum_4=\"3600\"/></Chapters></HiddenBarriers>";
    }
    fs::path root;
};

// The software target the headless game draws on: our compositor into an ARGB8888 picture.
struct Software_Target {
    Software_Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        pine::TextureCache::shared().setKeepPixels(true);
        pine::TextureCache::shared().setRenderer(nullptr);
        renderer = std::make_unique<pine::Renderer>(surface, pine::Size{kW, kH});
        // FRAME_BENCH_SPLIT=whole or bands: every frame one way, to compare with the chosen way.
        if (const char* split = std::getenv("FRAME_BENCH_SPLIT")) {
            const std::string way = split;
            if (way == "whole") renderer->compositor()->setSplit(pine::SoftCompositor::Split::Whole);
            if (way == "bands") renderer->compositor()->setSplit(pine::SoftCompositor::Split::Bands);
        }
    }
    ~Software_Target() {
        renderer.reset();
        pine::TextureCache::shared().clear();
        pine::TextureCache::shared().setKeepPixels(false);
        SDL_FreeSurface(surface);
    }
    void draw() { pine::Stage::shared().render(*renderer); }
    SDL_Surface* surface;
    std::unique_ptr<pine::Renderer> renderer;
};

void reportTimes(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

double since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void stepUntil(const auto& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i) pine::Stage::shared().step();
}

// Chapter 2 level 1 with the first wave on the field and twelve turrets on free cells.
C_Fight& Typical_Battle() {
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 2;
    ALL_GuanQia_Num = 1;
    ALL_BatteryChouse_ID = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ALL_TheScene = 5;
    pine::Stage::shared().runWithScene(C_Fight::scene());
    C_Fight& fight = *C_Fight::GetFightThis();
    stepUntil([&] { return fight.Is_Begin; });
    int built = 0;
    for (int r = 0; r < Map_Rows && built < 12; ++r)
        for (int c = 0; c < Map_Columns && built < 12; ++c) {
            const auto& cell = fight.Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            if (!cell.Map_True || !cell.Empty_True || cell.Prop_True || cell.Battery_True) continue;
            fight.ADD_Battery(built % 9 + 1, C_Fight::Cell_Centre(c, r), built % 3 + 1, true);
            ++built;
        }
    stepUntil([&] { return !fight.World.Monsters().empty(); });
    for (int i = 0; i < 120; ++i) pine::Stage::shared().step();
    return fight;
}

// 300 monsters on the loop of the bench level, 50 turrets inside and around it.
C_Fight& Heavy_Battle() {
    ALL_MoShi = 3;
    ALL_ZhangJie_Num = 5;
    ALL_GuanQia_Num = 1;
    ALL_TheScene = 5;
    pine::Stage::shared().runWithScene(C_Fight::scene());
    C_Fight& fight = *C_Fight::GetFightThis();
    stepUntil([&] { return fight.Is_Begin; });
    stepUntil([&] {
        if (fight.World.Monsters().empty()) return false;
        for (const auto& m : fight.World.Monsters())
            if (!m->Is_Move) return false;
        return true;
    });
    const float speed = ALL_LS_Monster_XML.Get_Monster_Speed(1);
    for (const auto& m : fight.World.Monsters()) {
        m->Monster_Speed = speed;
        m->Monster_JianSu(1);
    }
    int built = 0;
    for (int r : {2, 3, 4, 0, 6})
        for (int c = 1; c <= 11 && built < 50; ++c, ++built)
            fight.ADD_Battery(built % Battery_Kinds + 1, C_Fight::Cell_Centre(c, r), built % 3 + 1, true);
    for (int i = 0; i < 120; ++i) pine::Stage::shared().step();
    return fight;
}

void runFrames(benchmark::State& state, Software_Target& target) {
    // The game draws every frame: a second of frames first, as a player would have seen them.
    double firstTwo = 0.0;
    for (int i = 0; i < 60; ++i) {
        pine::Stage::shared().step();
        if (i < 2) {
            // Drawing only: the pictures shown for the first time are decoded before the clock.
            std::vector<pine::Texture*> undecoded;
            target.renderer->setCollecting(&undecoded);
            pine::Stage::shared().runningScene()->visit(*target.renderer,
                                                        pine::DrawContext{pine::Affine{}, pine::Color4{}});
            target.renderer->setCollecting(nullptr);
            pine::TextureCache::shared().decodeLazy(undecoded);
        }
        const auto t0 = Clock::now();
        target.draw();
        if (i < 2) firstTwo += since(t0);
    }
    // The screen's first two frames: its pictures sampled at their drawn size, then cached.
    state.counters["first2_ms"] = firstTwo;
    std::vector<double> ms;
    const std::size_t turns0 = target.renderer->turnsMadeOnDemand();
    int banded = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pine::Stage::shared().step();
        target.draw();
        ms.push_back(since(t0));
        // At the game's pace the rest of each frame is idle, as behind the frame pacer.
        if (state.range(0) == 1) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        banded += target.renderer->bandsLastFrame() > 1;
        benchmark::DoNotOptimize(target.surface->pixels);
    }
    // The share of frames drawn in bands on the worker pool.
    state.counters["banded"] =
        static_cast<double>(banded) / static_cast<double>(std::max<std::size_t>(1, ms.size()));
    // Turned pictures made while the frames were timed: each one a frame's extra work.
    state.counters["turns_made"] = static_cast<double>(target.renderer->turnsMadeOnDemand() - turns0);
    state.counters["quads"] = target.renderer->quadsThisFrame();
    state.counters["draw_calls"] = target.renderer->drawCallsThisFrame();
    reportTimes(state, std::move(ms));
}

void BM_FrameTypical(benchmark::State& state) {
    pine::setLogHook(nullptr);
    Bench_World world;
    Software_Target target;
    Typical_Battle();
    runFrames(state, target);
}

void BM_FrameHeavy(benchmark::State& state) {
    pine::setLogHook(nullptr);
    Bench_World world(300);
    Software_Target target;
    C_Fight& fight = Heavy_Battle();
    runFrames(state, target);
    state.counters["monsters"] = static_cast<double>(fight.World.Monsters().size());
    state.counters["bullets"] = static_cast<double>(fight.World.Bullets().size());
}

// One frame's quads of the battle, as the renderer saw them.
std::vector<pine::Rect> quadsOf(C_Fight& (*battle)(), int heavyMonsters) {
    Bench_World world(heavyMonsters);
    Software_Target target;
    battle();
    std::vector<pine::Rect> quads;
    target.renderer->setQuadLog(&quads);
    target.draw();
    target.renderer->setQuadLog(nullptr);
    return quads;
}

// A picture the size of the window with the mix of sprite art: opaque middles, soft edges,
// transparent corners.
SDL_Texture* rawPicture(SDL_Renderer* sdl) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kW; ++x) {
            const int dx = x % 64 - 32, dy = y % 64 - 32;
            const int d = dx * dx + dy * dy;
            const Uint8 a = d < 500 ? 255 : d < 900 ? static_cast<Uint8>(255 - (d - 500) * 255 / 400) : 0;
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 128, a);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    return t;
}

void rawLoop(benchmark::State& state, const std::vector<pine::Rect>& quads) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* picture = rawPicture(sdl);
    std::vector<SDL_Rect> rects;
    for (const pine::Rect& q : quads) {
        SDL_Rect r{static_cast<int>(q.minX()), static_cast<int>(kH - q.maxY()),
                   std::max(1, static_cast<int>(q.size.width + 0.5f)),
                   std::max(1, static_cast<int>(q.size.height + 0.5f))};
        r.x = std::clamp(r.x, 0, kW - 1);
        r.y = std::clamp(r.y, 0, kH - 1);
        r.w = std::min(r.w, kW - r.x);
        r.h = std::min(r.h, kH - r.y);
        rects.push_back(r);
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const SDL_Rect& r : rects) SDL_RenderCopy(sdl, picture, &r, &r);
        SDL_RenderFlush(sdl);
        ms.push_back(since(t0));
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["quads"] = static_cast<double>(rects.size());
    reportTimes(state, std::move(ms));
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void BM_RawTypical(benchmark::State& state) {
    pine::setLogHook(nullptr);
    static const std::vector<pine::Rect> quads = quadsOf(Typical_Battle, 0);
    rawLoop(state, quads);
}

void BM_RawHeavy(benchmark::State& state) {
    pine::setLogHook(nullptr);
    static const std::vector<pine::Rect> quads = quadsOf(Heavy_Battle, 300);
    rawLoop(state, quads);
}

void BM_FrameMenu(benchmark::State& state) {
    pine::setLogHook(nullptr);
    Bench_World world;
    Software_Target target;
    ALL_ZhangJie_Num = 1;
    ALL_GuanQia_Num = 1;
    ALL_MoShi = 2;
    switch (state.range(0)) {
        case 0:
            pine::Stage::shared().runWithScene(HelloWorld::scene());
            break;
        case 1:
            pine::Stage::shared().runWithScene(C_ZhangJie_Chose::scene());
            break;
        case 2:
            pine::Stage::shared().runWithScene(C_GuanQia_Chose::scene());
            break;
        default:
            pine::Stage::shared().runWithScene(C_BatteryChouse::scene());
            break;
    }
    // Past the opening animations.
    for (int i = 0; i < 180; ++i) pine::Stage::shared().step();
    runFrames(state, target);
}

void BM_BattleLoad(benchmark::State& state) {
    pine::setLogHook(nullptr);
    Bench_World world;
    Software_Target target;
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 2;
    ALL_GuanQia_Num = 1;
    ALL_BatteryChouse_ID = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ALL_TheScene = 5;
    std::vector<double> firstFrame;
    const auto load = [&] {
        pine::Stage::shared().reset();
        pine::FrameCache::shared().clear();
        pine::TextureCache::shared().clear();
        pine::Stage::shared().runWithScene(C_Fight::scene());
        // The atlases load behind the bar; the battlefield is built once they are in.
        do {
            pine::Stage::shared().step();
        } while (pine::TextureCache::shared().pendingAsync() > 0);
        pine::Stage::shared().step();
        const auto t0 = Clock::now();
        target.draw();
        firstFrame.push_back(since(t0));
        // Atlases the first frame does not show may still be decoding: their time is the load's.
        pine::TextureCache::shared().finishAhead();
    };
    load();
    firstFrame.clear();
    // The pictures the load decoded (not those it only sized), decoded as the game decodes them.
    std::vector<std::string> files;
    for (const std::string& path : pine::TextureCache::shared().paths())
        if (auto file = pine::Assets::resolve(path);
            file && pine::TextureCache::shared().find(path)->isDecoded())
            files.push_back(file->string());
    const auto serial = [&] {
        for (const std::string& f : files) benchmark::DoNotOptimize(pine::PngReader::read(f));
    };
    const auto shared = [&] {
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t k; (k = next++) < files.size();)
                benchmark::DoNotOptimize(pine::PngReader::read(files[k]));
        };
        std::vector<std::thread> helpers;
        for (unsigned i = 1; i < pine::TextureCache::decodeThreads(); ++i) helpers.emplace_back(work);
        work();
        for (auto& t : helpers) t.join();
    };
    // The three side by side in every iteration, so that a busy moment of the machine weighs on
    // all of them alike; the ratios are medians of each iteration's own.
    std::vector<double> loads, serials, floors, loadRatios, floorRatios;
    const auto timed = [](const auto& f) {
        const auto t0 = Clock::now();
        f();
        return since(t0);
    };
    for (auto _ : state) {
        loads.push_back(timed(load));
        serials.push_back(timed(serial));
        floors.push_back(timed(shared));
        loadRatios.push_back(loads.back() / serials.back());
        floorRatios.push_back(floors.back() / serials.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["serial_ms"] = median(serials);
    state.counters["floor_ms"] = median(floors);
    state.counters["load_x"] = median(loadRatios);
    state.counters["floor_x"] = median(floorRatios);
    // The battle's first frame, waiting for the pixels it shows included.
    state.counters["first_frame_ms"] = median(firstFrame);
    reportTimes(state, std::move(loads));
}

void BM_ColdMenu(benchmark::State& state) {
    pine::setLogHook(nullptr);
    Bench_World world;
    Software_Target target;
    std::vector<double> ms;
    for (auto _ : state) {
        pine::Stage::shared().reset();
        pine::FrameCache::shared().clear();
        pine::TextureCache::shared().clear();
        const auto t0 = Clock::now();
        pine::Stage::shared().runWithScene(HelloWorld::scene());
        pine::Stage::shared().step();
        target.draw();
        ms.push_back(since(t0));
    }
    state.counters["textures"] = static_cast<double>(pine::TextureCache::shared().size());
    reportTimes(state, std::move(ms));
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_IdleMenu(benchmark::State& state) {
    pine::setLogHook(nullptr);
    Bench_World world;
    Software_Target target;
    pine::Stage::shared().runWithScene(HelloWorld::scene());
    for (int i = 0; i < 180; ++i) pine::Stage::shared().step();
    pine::FramePacer pacer;
    const bool paced = state.range(0) != 0;
    const double cpu0 = cpuSeconds();
    const auto wall0 = Clock::now();
    for (auto _ : state) {
        pine::Stage::shared().step();
        target.draw();
        if (paced) pacer.wait();
    }
    const double wall = since(wall0) / 1000.0;
    state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpu0) / wall;
    state.counters["fps"] = static_cast<double>(state.iterations()) / wall;
}

}  // namespace

BENCHMARK(BM_FrameTypical)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTypical)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeavy)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawHeavy)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameMenu)->DenseRange(0, 3)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleLoad)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdMenu)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMenu)->Arg(0)->Arg(1)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
