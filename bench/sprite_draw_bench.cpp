// Sprite drawing: the engine's scene walk and batching against a raw SDL_RenderGeometry loop
// drawing the same quads on the same software target, so the engine's cost reads as a ratio.
//   build/test/bench/sprite_draw_bench --benchmark_counters_tabular=true

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "pine/Renderer.h"
#include "pine/Sprite.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"

namespace {

constexpr int kW = 1200, kH = 720, kTile = 16;

// A renderer and its pixels in main memory, lent to the shared texture cache for as long as this
// object lives; build it before any atlas, so that the cache has a renderer to work with.
struct Target {
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        pine::TextureCache::shared().setRenderer(sdl);
        renderer = std::make_unique<pine::Renderer>(sdl, pine::Size{kW, kH});
    }
    ~Target() {
        // Teardown runs against construction: the engine's renderer and the cached textures go
        // while the SDL renderer they depend on still exists, and the surface it draws into goes
        // last.
        renderer.reset();
        pine::TextureCache::shared().clear();
        pine::TextureCache::shared().setRenderer(nullptr);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<pine::Renderer> renderer;
};

// An "atlas": one 64 x 64 texture cut into 16 frames of 16 x 16.
std::vector<pine::SpriteFramePtr> makeAtlas(Uint8 shade) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, shade, 128, 255 - shade, 255));
    auto texture = pine::TextureCache::shared().fromSurface(s, "bench", 1.0f);
    SDL_FreeSurface(s);
    std::vector<pine::SpriteFramePtr> frames;
    // Frames are numbered along the rows: i = 6 is column 2, row 1, so its rectangle starts at
    // (32, 16).
    for (int i = 0; i < 16; ++i) {
        auto f = std::make_shared<pine::SpriteFrame>();
        f->texture = texture;
        f->pixelRect = {static_cast<float>((i % 4) * kTile), static_cast<float>((i / 4) * kTile), kTile,
                        kTile};
        frames.push_back(f);
    }
    return frames;
}

// offTarget: every quad lies outside the surface, so SDL discards it before rasterising and
// what is left is the cost of walking the tree and building the batches.
bool gOffTarget = false;

// Centre of quad i, the same for the engine and the raw loop. The strides scatter neighbours, and
// the modulus with the 8 added keeps an unturned tile inside: i = 40 gives 1480 % 1184 + 8 = 304
// and 3640 % 704 + 8 = 128. Off target, x grows by 4800, far past the right edge at 1200.
pine::Vec2 placeOf(int i) {
    const float shift = gOffTarget ? 4.0f * kW : 0.0f;
    return {static_cast<float>((i * 37) % (kW - kTile)) + 8.0f + shift,
            static_cast<float>((i * 91) % (kH - kTile)) + 8.0f};
}

void engineSprites(benchmark::State& state, int atlases) {
    // Declared before the atlases, so it is destroyed after them and their frames are let go while
    // the SDL renderer is still there.
    Target target;
    const int n = static_cast<int>(state.range(0));
    std::vector<std::vector<pine::SpriteFramePtr>> sets;
    for (int a = 0; a < atlases; ++a) sets.push_back(makeAtlas(static_cast<Uint8>(40 * a)));
    pine::Stage::shared().reset();
    pine::Stage::shared().setWindowSize({kW, kH});
    auto scene = std::make_unique<pine::Scene>();
    for (int i = 0; i < n; ++i) {
        // Several atlases interleave in z order, the worst case for batching.
        auto sprite = std::make_unique<pine::Sprite>(
            sets[static_cast<std::size_t>(i % atlases)][static_cast<std::size_t>(i % 16)]);
        sprite->setPosition(placeOf(i));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(std::move(sprite));
    }
    pine::Stage::shared().runWithScene(std::move(scene));
    for (auto _ : state) {
        // The tree is built once, outside the clock, and never stepped; only drawing is timed.
        pine::Stage::shared().render(*target.renderer);
        benchmark::DoNotOptimize(target.surface->pixels);
    }
    state.counters["draw_calls"] = target.renderer->drawCallsThisFrame();
    state.counters["quads"] = target.renderer->quadsThisFrame();
    // The stage is shared between runs, so the scene must leave it before the target and its
    // textures go.
    pine::Stage::shared().reset();
}

void BM_EngineOneAtlas(benchmark::State& state) {
    engineSprites(state, 1);
}
void BM_EngineFourAtlases(benchmark::State& state) {
    engineSprites(state, 4);
}

// The same quads, split the way the engine splits them, built by hand and drawn in one
// SDL_RenderGeometry call per frame.
void BM_RawGeometry(benchmark::State& state) {
    Target target;
    const int n = static_cast<int>(state.range(0));
    auto frames = makeAtlas(0);
    SDL_Texture* texture = frames[0]->texture->sdl();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.sdl, 0, 0, 0, 255);
        SDL_RenderClear(target.sdl);
        // Clearing keeps the capacity, so later frames refill the same memory without allocating.
        vertices.clear();
        indices.clear();
        for (int i = 0; i < n; ++i) {
            const pine::Vec2 p = placeOf(i);
            const pine::Rect& r = frames[static_cast<std::size_t>(i % 16)]->pixelRect;
            // Pixels to texture fractions: frame 6 spans u 0.5 to 0.75 and v 0.25 to 0.5.
            const float u0 = r.minX() / 64.0f, u1 = r.maxX() / 64.0f, v0 = r.minY() / 64.0f,
                        v1 = r.maxY() / 64.0f;
            const float rad = static_cast<float>(i % 360) * 3.14159265f / 180.0f;
            // The half side of 8 is folded into the sine and cosine, so each corner below is just
            // a sum of the two.
            const float c = std::cos(rad) * 8.0f, s = std::sin(rad) * 8.0f;
            const int base = static_cast<int>(vertices.size());
            const SDL_Color white{255, 255, 255, 255};
            // Corners run bottom left, bottom right, top right, top left, turned clockwise with y
            // up, then flipped by kH to SDL's y down. At 90 degrees c = 0 and s = 8, so the bottom
            // left corner lands at (-8, +8), the top left.
            vertices.push_back({{p.x - c - s, kH - (p.y + s - c)}, white, {u0, v1}});
            vertices.push_back({{p.x + c - s, kH - (p.y - s - c)}, white, {u1, v1}});
            vertices.push_back({{p.x + c + s, kH - (p.y - s + c)}, white, {u1, v0}});
            vertices.push_back({{p.x - c + s, kH - (p.y + s + c)}, white, {u0, v0}});
            // Two triangles sharing the diagonal from corner 3 to corner 1; the second quad has
            // base 4 and gives 7, 6, 5, 7, 5, 4.
            for (int k : {3, 2, 1, 3, 1, 0}) indices.push_back(base + k);
        }
        SDL_RenderGeometry(target.sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        benchmark::DoNotOptimize(target.surface->pixels);
    }
    state.counters["draw_calls"] = 1;
    state.counters["quads"] = n;
}

}  // namespace

void BM_RawGeometryOffTarget(benchmark::State& state) {
    // placeOf reads the flag while the quads are built, so it is set before the call and put back
    // for the benchmarks that run later in the same process.
    gOffTarget = true;
    BM_RawGeometry(state);
    gOffTarget = false;
}
void BM_EngineOneAtlasOffTarget(benchmark::State& state) {
    gOffTarget = true;
    engineSprites(state, 1);
    gOffTarget = false;
}

BENCHMARK(BM_RawGeometry)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOneAtlas)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFourAtlases)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGeometryOffTarget)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineOneAtlasOffTarget)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
