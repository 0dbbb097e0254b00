// Whole frames (one step and one draw) of real screens, headless in software at 1200 x 720, with
// the median and 99th percentile of their times, beside the same frames' calls composed with
// pixman (the anchor) and SDL loops copying the quads' boxes.
//   taskset -c 10,11 build/rel/bench/frame_bench --benchmark_counters_tabular=true
//
// BM_FrameTypical/P: chapter 2 level 1 with its waves running and a dozen turrets.
// BM_FrameHeavy/P:   300 monsters looping past 50 turrets of every kind and level.
//                  P=0: frames back to back; P=1: at the game's 60 frames a second, the rest of
//                  each frame idle as behind the frame pacer (what a player's machine does, and
//                  when the worker making turns ahead runs).
//                  draw_ms is the median of the drawing alone; turns_made the turned pictures made
//                  while frames were timed; floor_calls / covered_calls what the last frame took
//                  from the floor and left out under an opaque full picture.
// BM_PixmanTypical / BM_PixmanHeavy: the anchor: the calls of one frame of the battle above (the
//                  same pictures at their drawn sizes and turns, tints, clips, order) composed with
//                  pixman on one thread; differ_share: pixels differing from our frame by more
//                  than 8 in a channel. Built when pixman (libpixman-1-dev) is found.
// BM_SdlBoxCopiesTypical / BM_SdlBoxCopiesHeavy: a reference for SDL's software renderer only:
//                  the quads' bounding boxes of the battle above as unscaled, untinted copies of one
//                  picture with alpha everywhere.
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

#include "battle/BattleSetup.h"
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
#include "pine/PixelBlend.h"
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

#ifdef TD_HAVE_PIXMAN
#include <pixman.h>
#endif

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
        // FRAME_BENCH_FLOOR=off: no floor kept; FRAME_BENCH_BLEND=scalar or sse2: rows blended so.
        if (const char* floor = std::getenv("FRAME_BENCH_FLOOR"); floor && std::string(floor) == "off")
            renderer->compositor()->setFloor(pine::SoftCompositor::Floor::Off);
        // FRAME_BENCH_CACHE_MB=N: the resample cache's budget, in MB.
        if (const char* mb = std::getenv("FRAME_BENCH_CACHE_MB"))
            renderer->compositor()->cache().setBudget(std::stoul(mb) << 20);
        if (const char* blend = std::getenv("FRAME_BENCH_BLEND")) {
            const std::string way = blend;
            if (way == "scalar") pine::PixelBlend::force(pine::PixelBlend::Path::Scalar);
            if (way == "sse2") pine::PixelBlend::force(pine::PixelBlend::Path::Sse2);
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

// Resident and peak resident memory of this process, MB (/proc/self/status).
std::pair<double, double> residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double rss = 0.0, hwm = 0.0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::stod(line.substr(6)) / 1024.0;
    }
    return {rss, hwm};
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
    C_Fight& fight = *BattleSetup::Fight();
    stepUntil([&] { return fight.Is_Begin(); });
    int built = 0;
    for (int r = 0; r < Map_Rows && built < 12; ++r)
        for (int c = 0; c < Map_Columns && built < 12; ++c) {
            const auto& cell = fight.Map().Cell(c, r);
            if (!cell.Map_True || !cell.Empty_True || cell.Prop_True || cell.Battery_True) continue;
            BattleSetup::Map(fight).ADD_Battery(built % 9 + 1, C_Battle_Map::Cell_Centre(c, r), built % 3 + 1,
                                                true);
            ++built;
        }
    stepUntil([&] { return !fight.World().Monsters().empty(); });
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
    C_Fight& fight = *BattleSetup::Fight();
    stepUntil([&] { return fight.Is_Begin(); });
    stepUntil([&] {
        if (fight.World().Monsters().empty()) return false;
        for (const auto& m : fight.World().Monsters())
            if (!m->Is_Move) return false;
        return true;
    });
    const float speed = ALL_LS_Monster_XML.Get_Monster_Speed(1);
    for (const auto& m : fight.World().Monsters()) {
        m->Monster_Speed = speed;
        m->Monster_JianSu(1);
    }
    int built = 0;
    for (int r : {2, 3, 4, 0, 6})
        for (int c = 1; c <= 11 && built < 50; ++c, ++built)
            BattleSetup::Map(fight).ADD_Battery(built % Battery_Kinds + 1, C_Battle_Map::Cell_Centre(c, r),
                                                built % 3 + 1, true);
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
    std::vector<double> ms, drawMs;
    const std::size_t turns0 = target.renderer->turnsMadeOnDemand();
    const std::size_t floors0 = target.renderer->compositor()->floorsKept();
    const pine::ResampleCache& cache = target.renderer->compositor()->cache();
    const std::size_t firstSeen0 = cache.turnsFirstSeen(), notReady0 = cache.turnsNotReady(),
                      off0 = cache.turnsWarmOff();
    int banded = 0, turning = 0;
    for (auto _ : state) {
        const std::size_t turned = target.renderer->turnsMadeOnDemand();
        const auto t0 = Clock::now();
        pine::Stage::shared().step();
        const auto t1 = Clock::now();
        target.draw();
        ms.push_back(since(t0));
        drawMs.push_back(since(t1));
        // At the game's pace the rest of each frame is idle, as behind the frame pacer.
        if (state.range(0) == 1) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        banded += target.renderer->bandsLastFrame() > 1;
        turning += target.renderer->turnsMadeOnDemand() > turned;
        benchmark::DoNotOptimize(target.surface->pixels);
    }
    // The share of frames drawn in bands on the worker pool.
    state.counters["banded"] =
        static_cast<double>(banded) / static_cast<double>(std::max<std::size_t>(1, ms.size()));
    // Turned pictures made while the frames were timed: each one a frame's extra work.
    state.counters["turns_made"] = static_cast<double>(target.renderer->turnsMadeOnDemand() - turns0);
    // Of those: a region first drawn turned, asked of the warm-up but not ready, asked for none after
    // the cache was full (see ResampleCache::turnsFirstSeen).
    state.counters["turns_first"] = static_cast<double>(cache.turnsFirstSeen() - firstSeen0);
    state.counters["turns_not_ready"] = static_cast<double>(cache.turnsNotReady() - notReady0);
    state.counters["turns_warm_off"] = static_cast<double>(cache.turnsWarmOff() - off0);
    // The share of frames that made one or more.
    state.counters["turn_frames"] =
        static_cast<double>(turning) / static_cast<double>(std::max<std::size_t>(1, ms.size()));
    state.counters["quads"] = target.renderer->quadsThisFrame();
    // Where the memory goes: the resampled and turned pictures kept, and the process.
    state.counters["cache_mb"] =
        static_cast<double>(target.renderer->compositor()->cache().bytes()) / 1048576.0;
    const auto [rss, hwm] = residentMb();
    state.counters["rss_mb"] = rss;
    state.counters["peak_rss_mb"] = hwm;
    state.counters["draw_calls"] = target.renderer->drawCallsThisFrame();
    // The last frame's calls taken from the floor and left out under an opaque full picture.
    state.counters["floor_calls"] = target.renderer->compositor()->floorCallsLastFrame();
    state.counters["covered_calls"] = target.renderer->compositor()->coveredCallsLastFrame();
    state.counters["floors_kept"] =
        static_cast<double>(target.renderer->compositor()->floorsKept() - floors0);
    // The drawing alone (what BM_Pixman* set beside it).
    std::sort(drawMs.begin(), drawMs.end());
    if (!drawMs.empty()) state.counters["draw_ms"] = drawMs[drawMs.size() / 2];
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
    state.counters["monsters"] = static_cast<double>(fight.World().Monsters().size());
    state.counters["bullets"] = static_cast<double>(fight.World().Bullets().size());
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

void BM_SdlBoxCopiesTypical(benchmark::State& state) {
    pine::setLogHook(nullptr);
    static const std::vector<pine::Rect> quads = quadsOf(Typical_Battle, 0);
    rawLoop(state, quads);
}

void BM_SdlBoxCopiesHeavy(benchmark::State& state) {
    pine::setLogHook(nullptr);
    static const std::vector<pine::Rect> quads = quadsOf(Heavy_Battle, 300);
    rawLoop(state, quads);
}

#ifdef TD_HAVE_PIXMAN
// The calls of one of our frames composed with pixman into a window-sized picture, one after
// another on one thread: the same pictures at the same drawn sizes and turns (those our frame
// copies), the same tints (a solid mask, per channel when coloured), clips and order. Opaque
// pictures go in as x8r8g8b8, as a pixman user would give them, the rest premultiplied a8r8g8b8.
class Pixman_Frame {
  public:
    explicit Pixman_Frame(std::vector<pine::SoftCompositor::Call> calls) : calls_(std::move(calls)) {
        target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, nullptr, kW * 4);
        for (const auto& c : calls_) {
            Prepared p;
            if (c.kind == pine::SoftCompositor::Call::Kind::Copy)
                p.source = imageOf(*c.picture, 0, 0, c.picture->width, c.picture->height);
            if (c.kind == pine::SoftCompositor::Call::Kind::Sampled) p.source = sampled(c);
            p.mask = maskOf(c.color);
            prepared_.push_back(p);
        }
    }
    ~Pixman_Frame() {
        for (pixman_image_t* i : owned_) pixman_image_unref(i);
        pixman_image_unref(target_);
    }
    Pixman_Frame(const Pixman_Frame&) = delete;
    Pixman_Frame& operator=(const Pixman_Frame&) = delete;

    void draw() {
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const auto& c = calls_[i];
            const auto w = static_cast<std::uint16_t>(c.box.x1 - c.box.x0);
            const auto h = static_cast<std::uint16_t>(c.box.y1 - c.box.y0);
            const pixman_op_t op = c.blend == pine::BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
            using Kind = pine::SoftCompositor::Call::Kind;
            switch (c.kind) {
                case Kind::Set:
                case Kind::Fill: {
                    const pixman_color_t colour = colourOf(c.pixel);
                    const pixman_rectangle16_t r{static_cast<std::int16_t>(c.box.x0),
                                                 static_cast<std::int16_t>(c.box.y0), w, h};
                    pixman_image_fill_rectangles(c.kind == Kind::Set ? PIXMAN_OP_SRC : op, target_, &colour,
                                                 1, &r);
                    break;
                }
                case Kind::Copy:
                    pixman_image_composite32(op, prepared_[i].source, prepared_[i].mask, target_,
                                             c.box.x0 - c.x, c.box.y0 - c.y, 0, 0, c.box.x0, c.box.y0, w, h);
                    break;
                case Kind::Sampled:
                    pixman_image_composite32(op, prepared_[i].source, prepared_[i].mask, target_, c.box.x0,
                                             c.box.y0, 0, 0, c.box.x0, c.box.y0, w, h);
                    break;
            }
        }
    }
    std::size_t calls() const { return calls_.size(); }
    const void* pixels() const { return pixman_image_get_data(target_); }

  private:
    struct Prepared {
        pixman_image_t* source = nullptr;
        pixman_image_t* mask = nullptr;
    };
    static pixman_color_t colourOf(std::uint32_t p) {
        const auto ch = [](std::uint32_t v) { return static_cast<std::uint16_t>((v & 0xffu) * 0x101u); };
        return {ch(p >> 16), ch(p >> 8), ch(p), ch(p >> 24)};
    }
    pixman_image_t* imageOf(const pine::Bitmap& b, int x, int y, int w, int h) {
        auto* bits = const_cast<std::uint32_t*>(b.row(y) + x);
        pixman_image_t* i =
            pixman_image_create_bits(b.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, w, h, bits, b.width * 4);
        owned_.push_back(i);
        return i;
    }
    // The quad's texel region, mapped from the target's pixels as our sampling maps them.
    pixman_image_t* sampled(const pine::SoftCompositor::Call& c) {
        float u0 = c.tex[0].x, u1 = u0, v0 = c.tex[0].y, v1 = v0;
        for (const auto& t : c.tex) {
            u0 = std::min(u0, t.x), u1 = std::max(u1, t.x), v0 = std::min(v0, t.y), v1 = std::max(v1, t.y);
        }
        const int rx0 = std::max(0, static_cast<int>(std::lround(u0))),
                  ry0 = std::max(0, static_cast<int>(std::lround(v0)));
        const int rx1 = std::min(c.picture->width, static_cast<int>(std::lround(u1)));
        const int ry1 = std::min(c.picture->height, static_cast<int>(std::lround(v1)));
        pixman_image_t* i = imageOf(*c.picture, rx0, ry0, std::max(1, rx1 - rx0), std::max(1, ry1 - ry0));
        const auto X = [&](int k) { return static_cast<double>(c.dst[k].x); };
        const auto Y = [&](int k) { return static_cast<double>(c.dst[k].y); };
        const auto U = [&](int k) { return static_cast<double>(c.tex[k].x); };
        const auto V = [&](int k) { return static_cast<double>(c.tex[k].y); };
        const double e1x = X(2) - X(3), e1y = Y(2) - Y(3), e2x = X(0) - X(3), e2y = Y(0) - Y(3);
        const double det = e1x * e2y - e1y * e2x;
        const double ax = e2y / det, ay = -e2x / det, bx = -e1y / det, by = e1x / det;
        const double t1x = U(2) - U(3), t1y = V(2) - V(3), t2x = U(0) - U(3), t2y = V(0) - V(3);
        const double m00 = ax * t1x + bx * t2x, m01 = ay * t1x + by * t2x;
        const double m10 = ax * t1y + bx * t2y, m11 = ay * t1y + by * t2y;
        const double m02 = U(3) - rx0 - m00 * X(3) - m01 * Y(3);
        const double m12 = V(3) - ry0 - m10 * X(3) - m11 * Y(3);
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(m00), t.matrix[0][1] = pixman_double_to_fixed(m01);
        t.matrix[0][2] = pixman_double_to_fixed(m02), t.matrix[1][0] = pixman_double_to_fixed(m10);
        t.matrix[1][1] = pixman_double_to_fixed(m11), t.matrix[1][2] = pixman_double_to_fixed(m12);
        pixman_image_set_transform(i, &t);
        pixman_image_set_filter(i, PIXMAN_FILTER_NEAREST, nullptr, 0);
        return i;
    }
    pixman_image_t* maskOf(pine::Color4 c) {
        if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return nullptr;
        const auto mul = [&](std::uint8_t v) {
            return static_cast<std::uint16_t>((v * c.a + 127) / 255 * 0x101);
        };
        const pixman_color_t colour{mul(c.r), mul(c.g), mul(c.b), static_cast<std::uint16_t>(c.a * 0x101)};
        pixman_image_t* m = pixman_image_create_solid_fill(&colour);
        if (c.r != 255 || c.g != 255 || c.b != 255) pixman_image_set_component_alpha(m, 1);
        owned_.push_back(m);
        return m;
    }

    std::vector<pine::SoftCompositor::Call> calls_;
    std::vector<Prepared> prepared_;
    std::vector<pixman_image_t*> owned_;
    pixman_image_t* target_ = nullptr;
};

void pixmanLoop(benchmark::State& state, C_Fight& (*battle)(), int heavyMonsters) {
    pine::setLogHook(nullptr);
    Bench_World world(heavyMonsters);
    Software_Target target;
    battle();
    // A second of frames first, as the game's own frames are timed: the pictures are the cached ones.
    for (int i = 0; i < 60; ++i) {
        pine::Stage::shared().step();
        target.draw();
    }
    std::vector<pine::SoftCompositor::Call> calls;
    target.renderer->compositor()->setCallLog(&calls);
    target.draw();
    target.renderer->compositor()->setCallLog(nullptr);
    long pixels = 0;
    for (const auto& c : calls) pixels += static_cast<long>(c.box.x1 - c.box.x0) * (c.box.y1 - c.box.y0);
    Pixman_Frame frame(std::move(calls));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame.draw();
        ms.push_back(since(t0));
        benchmark::DoNotOptimize(frame.pixels());
    }
    state.counters["quads"] = static_cast<double>(frame.calls());
    state.counters["mpixels"] = static_cast<double>(pixels) / 1e6;
    // The share of pixels further than 8 in a channel from our own frame of the same calls: the
    // check that pixman drew the same picture (rounding, tints and additive alpha differ a little).
    const auto* ours = static_cast<const std::uint32_t*>(target.surface->pixels);
    const auto* theirs = static_cast<const std::uint32_t*>(frame.pixels());
    long far = 0;
    for (int i = 0; i < kW * kH; ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((ours[i] >> shift) & 0xffu),
                      b = static_cast<int>((theirs[i] >> shift) & 0xffu);
            if (std::abs(a - b) > 8) {
                ++far;
                break;
            }
        }
    state.counters["differ_share"] = static_cast<double>(far) / (kW * kH);
    reportTimes(state, std::move(ms));
}

void BM_PixmanTypical(benchmark::State& state) {
    pixmanLoop(state, Typical_Battle, 0);
}

void BM_PixmanHeavy(benchmark::State& state) {
    pixmanLoop(state, Heavy_Battle, 300);
}
#endif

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
#ifdef TD_HAVE_PIXMAN
BENCHMARK(BM_PixmanTypical)->Iterations(600)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_SdlBoxCopiesTypical)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeavy)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
#ifdef TD_HAVE_PIXMAN
BENCHMARK(BM_PixmanHeavy)->Iterations(300)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_SdlBoxCopiesHeavy)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameMenu)->DenseRange(0, 3)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleLoad)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdMenu)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMenu)->Arg(0)->Arg(1)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
