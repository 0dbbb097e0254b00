#include "pine/SoftCompositor.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "OffscreenTarget.h"
#include "TempDir.h"
#include "pine/Assets.h"
#include "pine/PixelBlend.h"
#include "pine/Renderer.h"
#include "pine/ResampleCache.h"
#include "pine/Sprite.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"

using namespace pine;

namespace {

std::uint32_t straight(const Bitmap& b, int x, int y, int channel) {
    return (b.row(y)[x] >> (8 * (2 - channel))) & 0xffu;  // 0 red, 1 green, 2 blue
}

// Same size and pixels, whichever of the two is packed.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

}  // namespace

// Blending with premultiplied pictures gives SDL's straight-alpha results: "over" and additive,
// with tint and opacity, on an opaque target.
TEST(SoftCompositor, BlendsLikeStraightAlphaOverAndAdd) {
    struct Case {
        Color4 target, picture, tint;
        BlendMode blend;
    };
    const Case cases[] = {
        {{0, 0, 255, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}, BlendMode::Alpha},  // opaque: a copy
        {{0, 0, 255, 255}, {255, 0, 0, 128}, {255, 255, 255, 255}, BlendMode::Alpha},
        {{200, 100, 50, 255}, {10, 250, 90, 64}, {255, 255, 255, 255}, BlendMode::Alpha},
        {{200, 100, 50, 255}, {10, 250, 90, 200}, {140, 140, 140, 255}, BlendMode::Alpha},  // pressed tint
        {{200, 100, 50, 255}, {10, 250, 90, 255}, {255, 255, 255, 100}, BlendMode::Alpha},  // opacity
        {{0, 0, 0, 255}, {255, 255, 255, 0}, {255, 255, 255, 255}, BlendMode::Alpha},       // invisible
        {{100, 100, 100, 255}, {200, 50, 0, 128}, {255, 255, 255, 255}, BlendMode::Additive},
        {{100, 200, 250, 255}, {200, 200, 200, 255}, {255, 128, 255, 255}, BlendMode::Additive},  // clamps
    };
    for (const Case& c : cases) {
        Bitmap target(4, 4);
        SoftCompositor soft;
        soft.setTarget(target.pixels.data(), 4, 4, 4);
        soft.clear(c.target);
        Bitmap picture(2, 2, premultiply(c.picture.r, c.picture.g, c.picture.b, c.picture.a));
        const SoftCompositor::Point dst[4] = {{1, 3}, {3, 3}, {3, 1}, {1, 1}};
        const SoftCompositor::Point tex[4] = {{0, 2}, {2, 2}, {2, 0}, {0, 0}};
        soft.drawQuad(picture, dst, tex, c.tint, c.blend);
        const double a = c.picture.a / 255.0 * c.tint.a / 255.0;
        const Uint8 src[3] = {c.picture.r, c.picture.g, c.picture.b};
        const Uint8 tint[3] = {c.tint.r, c.tint.g, c.tint.b};
        const Uint8 under[3] = {c.target.r, c.target.g, c.target.b};
        for (int ch = 0; ch < 3; ++ch) {
            const double s = src[ch] * tint[ch] / 255.0;
            const double want = c.blend == BlendMode::Additive ? std::min(255.0, under[ch] + s * a)
                                                               : s * a + under[ch] * (1.0 - a);
            EXPECT_NEAR(straight(target, 2, 2, ch), want, 1.01)
                << "channel " << ch << " alpha " << int(c.picture.a);
            EXPECT_EQ(straight(target, 0, 0, ch), under[ch]);  // outside the quad
        }
    }
}

// Past its budget the cache lets go of the pictures longest undrawn, never of the current frame's.
TEST(SoftCompositor, TheResampleCacheKeepsWhatTheFrameDraws) {
    Bitmap source(64, 64, 0xff336699u);
    const std::size_t one = 48 * 48 * 4;
    ResampleCache cache(3 * one);
    const auto key = [&](int w) {
        return ResampleCache::Key{source.id, 0, 0, 64, 64, w, 48, false, false, false};
    };
    cache.nextFrame();
    cache.get(key(48), source);
    cache.get(key(47), source);
    cache.nextFrame();
    cache.get(key(46), source);
    EXPECT_EQ(cache.size(), 3u);
    cache.get(key(45), source);  // over the budget: the first frame's two go
    EXPECT_EQ(cache.size(), 2u);
    const Bitmap& again = cache.get(key(46), source);
    EXPECT_EQ(again.width, 46);
    EXPECT_EQ(again.row(10)[10], 0xff336699u);  // a flat picture stays flat when resampled
    EXPECT_LE(cache.bytes(), 3 * one);

    // Down to three quarters of the budget, the oldest first: a picture drawn since stays.
    const auto sized = [&](int w, int h) {
        return ResampleCache::Key{source.id, 0, 0, 64, 64, w, h, false, false, false};
    };
    ResampleCache lru(4 * one);
    lru.nextFrame();
    lru.get(sized(96, 48), source);  // two of `one`
    lru.nextFrame();
    lru.get(sized(12, 48), source);  // a quarter
    lru.nextFrame();
    lru.get(sized(48, 48), source);
    EXPECT_EQ(lru.size(), 3u);
    lru.get(sized(47, 49), source);  // over: the first frame's goes, which is enough
    EXPECT_EQ(lru.find(sized(96, 48)), nullptr);
    EXPECT_NE(lru.find(sized(12, 48)), nullptr);
    EXPECT_EQ(lru.size(), 3u);
}

// Turns prepared ahead are the very pictures made on demand (what is drawn cannot depend on
// timing), reach further as the sprite turns on, stay within the budget, and clearing the cache
// meanwhile is safe.
TEST(SoftCompositor, TurnsWarmedAheadMatchThoseMadeOnDemand) {
    auto source = std::make_shared<Bitmap>(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            source->row(y)[x] = x < 3 || y > 26 ? 0u
                                                : premultiply(static_cast<std::uint8_t>(x * 6), 90,
                                                              static_cast<std::uint8_t>(y * 8),
                                                              static_cast<std::uint8_t>(128 + x * 3));
    const BitmapPtr shared = source;
    ResampleCache::Key key{source->id, 2, 1, 36, 28, 54, 42, false, false, false, 17};
    const auto turned = [&key](int turn) {
        ResampleCache::Key k = key;
        k.turn = (turn + ResampleCache::kTurnSteps) % ResampleCache::kTurnSteps;
        return k;
    };
    const int reach = ResampleCache::kWarmReach;
    {
        ResampleCache cache;
        cache.get(key, *shared);
        cache.warmTurns(key, shared);
        cache.warmTurns(key, shared);  // each turn once
        cache.waitForWarmTurns();
        EXPECT_EQ(cache.size(), static_cast<std::size_t>(2 * reach + 1));
        for (int turn : {16, 18, 17 - reach, 17 + reach}) {
            SCOPED_TRACE(turn);
            const Bitmap* warmed = cache.find(turned(turn));
            ASSERT_NE(warmed, nullptr);
            const auto made = ResampleCache::resampleTurned(turned(turn), *shared);
            EXPECT_TRUE(samePixels(*warmed, *made));
            EXPECT_EQ(warmed->spanStart, made->spanStart);
        }
        EXPECT_EQ(cache.find(turned(18 + reach)), nullptr);
        // Turned on past half the reach (and across turn 0 the other way round): further.
        const int on = 17 + reach / 2 + 1;
        cache.get(turned(on), *shared);
        cache.warmTurns(turned(on), shared);
        const int back = 17 - reach / 2 - 1;
        cache.get(turned(back), *shared);
        cache.warmTurns(turned(back), shared);
        cache.waitForWarmTurns();
        EXPECT_NE(cache.find(turned(on + reach)), nullptr);
        EXPECT_EQ(cache.find(turned(on + reach + 1)), nullptr);
        EXPECT_NE(cache.find(turned(back - reach)), nullptr);
        EXPECT_EQ(cache.size(), static_cast<std::size_t>(on + reach - (back - reach) + 1));
    }
    {
        // Room for a few turns only: none are prepared.
        std::size_t each = 0;
        {
            ResampleCache one;
            one.get(key, *shared);
            each = one.bytes();  // as kept, packed
        }
        ResampleCache cache(each * reach);
        cache.get(key, *shared);
        cache.warmTurns(key, shared);
        cache.waitForWarmTurns();
        EXPECT_EQ(cache.size(), 1u);
    }
    {
        // A cache that has been full makes none ahead until it is cleared.
        const std::size_t each = ResampleCache::resampleTurned(key, *shared)->pixels.size() * 4;
        ResampleCache cache(each * 8 * reach);
        for (int w = 1; cache.bytes() < each * 6 * reach; ++w)
            cache.get(ResampleCache::Key{source->id, 0, 0, 40, 30, 200 + w, 200, false, false, false},
                      *shared);
        cache.nextFrame();
        cache.get(ResampleCache::Key{source->id, 0, 0, 40, 30, 400, 500, false, false, false},
                  *shared);                          // trims
        ASSERT_LE(cache.bytes(), each * 6 * reach);  // trimmed to three quarters
        cache.setBudget(each * 80 * reach);          // room again, and still none ahead
        cache.get(key, *shared);
        cache.warmTurns(key, shared);
        cache.waitForWarmTurns();
        EXPECT_EQ(cache.find(turned(18)), nullptr);
        cache.clear();
        cache.get(key, *shared);
        cache.warmTurns(key, shared);
        cache.waitForWarmTurns();
        EXPECT_NE(cache.find(turned(18)), nullptr);
    }
    {
        ResampleCache cache;
        cache.get(key, *shared);
        cache.warmTurns(key, shared);
        cache.clear();
        cache.waitForWarmTurns();
        EXPECT_EQ(cache.size(), 0u);
        EXPECT_EQ(cache.bytes(), 0u);
    }
    {
        ResampleCache cache;  // goes while its worker is at work
        cache.get(key, *shared);
        cache.warmTurns(key, shared);
    }
}

// The warm-up's share of the budget is given back as its turns are taken in, also when they
// take less than counted for (mostly transparent pictures pack small): asked as the compositor
// asks, before the turn drawn is made, many pictures in a row each get their turns ahead.
TEST(SoftCompositor, WarmedTurnsGiveBackTheirShareOfTheBudget) {
    auto source = std::make_shared<Bitmap>(40, 30);
    for (int y = 12; y < 18; ++y)
        for (int x = 17; x < 23; ++x) source->row(y)[x] = premultiply(200, 90, 40, 255);
    const BitmapPtr shared = source;
    ResampleCache cache(4u << 20);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const ResampleCache::Key key{source->id, 0, 0, 40, 30, 54 + i, 42, false, false, false, 17};
        cache.reserve(key, *shared);
        cache.warmTurns(key, shared);
        cache.makeReserved();
        cache.waitForWarmTurns();
        ResampleCache::Key next = key;
        next.turn = 18;
        EXPECT_NE(cache.find(next), nullptr);
    }
    EXPECT_LT(cache.bytes(), cache.budget() / 2);
}

// Lazy pictures: their size is known at once, their pixels only once drawn; a hidden sprite
// never decodes, and a picture that turns out unreadable is reported when first drawn.
TEST(SoftCompositor, LazyPicturesDecodeWhenFirstDrawn) {
    TempDir dir;
    std::filesystem::create_directories(dir / "pics");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 6, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    IMG_SavePNG(s, (dir / "pics/shown.png").c_str());
    IMG_SavePNG(s, (dir / "pics/hidden.png").c_str());
    SDL_FreeSurface(s);
    {
        // A real header over broken data.
        std::ifstream in(dir / "pics/shown.png", std::ios::binary);
        std::string bytes(40, '\0');
        in.read(bytes.data(), 40);
        std::ofstream(dir / "pics/broken.png", std::ios::binary) << bytes;
    }
    const auto oldRoot = Assets::root();
    Assets::setRoot(dir.path());
    Stage::shared().reset();
    Stage::shared().setWindowSize({40, 20});
    {
        OffscreenTarget target(40, 20, Way::Soft);
        TextureCache& cache = TextureCache::shared();
        cache.setLazy(true);
        auto scene = std::make_unique<Scene>();
        auto* shown = scene->add(Sprite::fromFile("pics/shown.png"));
        auto* hidden = scene->add(Sprite::fromFile("pics/hidden.png"));
        auto* broken = scene->add(Sprite::fromFile("pics/broken.png"));
        hidden->setVisible(false);
        shown->setPosition(10, 10);
        broken->setPosition(30, 10);
        EXPECT_EQ(shown->contentSize(), Size(12, 6));
        EXPECT_FALSE(cache.find("pics/shown.png")->isDecoded());
        Stage::shared().runWithScene(std::move(scene));
        Stage::shared().render(target.renderer());
        EXPECT_TRUE(cache.find("pics/shown.png")->isDecoded());
        EXPECT_FALSE(cache.find("pics/hidden.png")->isDecoded());
        EXPECT_EQ(target.pixel(10, 10).g, 255);
        EXPECT_EQ(target.pixel(30, 10).g, 0);  // the broken one draws nothing
        const auto missing = Assets::missing();
        EXPECT_NE(std::find(missing.begin(), missing.end(), "pics/broken.png"), missing.end());
        Stage::shared().reset();
        cache.setLazy(false);
    }
    Stage::shared().setWindowSize({1200, 720});
    Assets::setRoot(oldRoot);
}

namespace {

// A picture with soft, transparent edges and no two rows alike.
std::shared_ptr<Bitmap> spritePicture(int w, int h) {
    auto b = std::make_shared<Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->row(y)[x] =
                x < 2 || y < 1 || x > w - 3
                    ? 0u
                    : premultiply(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(255 - y * 5),
                                  static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(90 + x * 4));
    return b;
}

struct Placed {
    SoftCompositor::Point dst[4], tex[4];
};

// A picture region (u, v, w, h) drawn dw x dh around (cx, cy), turned clockwise by `degrees`,
// mirrored when asked.
Placed place(float u, float v, float w, float h, float cx, float cy, float dw, float dh, float degrees,
             bool mirror = false) {
    const float rad = degrees * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
    const float corner[4][2] = {{-dw / 2, dh / 2}, {dw / 2, dh / 2}, {dw / 2, -dh / 2}, {-dw / 2, -dh / 2}};
    Placed p;
    for (int i = 0; i < 4; ++i)
        p.dst[i] = {cx + corner[i][0] * c - corner[i][1] * s, cy + corner[i][0] * s + corner[i][1] * c};
    const float u0 = mirror ? u + w : u, u1 = mirror ? u : u + w;
    p.tex[0] = {u0, v + h};
    p.tex[1] = {u1, v + h};
    p.tex[2] = {u1, v};
    p.tex[3] = {u0, v};
    return p;
}

}  // namespace

// A crowded frame drawn in bands of rows on the pool is the frame drawn on one thread, and both
// are the calls drawn one by one, pixel for pixel, over frames that take every way of drawing:
// new and cached, resampled and turned pictures, mirrored, additive, tinted, clipped, off the edge.
// So on every way the rows can blend (the one-by-one reference blending one pixel at a time), and
// with the frames' shared leading calls kept as a floor or drawn each time.
TEST(SoftCompositor, BandedFramesEqualFramesDrawnWhole) {
    const auto ground = spritePicture(64, 48);
    const auto sprite = spritePicture(40, 30);
    const BitmapPtr spriteOwner = sprite;
    const Color4 plain{255, 255, 255, 255}, tint{200, 120, 255, 180};
    const auto drawFrame = [&](SoftCompositor& soft, int n) {
        const auto frame = static_cast<float>(n);
        soft.clear({20, 30, 40, 255});
        const auto quad = [&](const Bitmap& b, const Placed& p, Color4 c, BlendMode m,
                              const BitmapPtr* owner = nullptr) {
            soft.drawQuad(b, p.dst, p.tex, c, m, owner);
        };
        quad(*ground, place(0, 0, 64, 48, 75, 50, 150, 100, 0), plain, BlendMode::Alpha);
        quad(*sprite, place(0, 0, 40, 30, 30, 20, 40, 30, 0), plain, BlendMode::Alpha);        // a copy
        quad(*sprite, place(0, 0, 40, 30, 110, 25, 60, 45, 0, true), tint, BlendMode::Alpha);  // mirrored
        quad(*sprite, place(4, 2, 30, 24, 60, 70, 36, 29, 90), plain, BlendMode::Alpha);       // quarter turn
        quad(*sprite, place(1, 0, 38, 30, 80, 40, 44, 33, 37.0f + frame), tint, BlendMode::Alpha,
             &spriteOwner);
        quad(*sprite, place(0, 1, 40, 29, 40, 60, 40, 30, 200, true), plain, BlendMode::Alpha);
        quad(*sprite, place(2, 1, 36, 28, 100, 70, 50, 38, 123), plain, BlendMode::Additive);
        // Sized anew every frame: sampled onto the target, upright and turned.
        quad(*sprite, place(0, 0, 40, 30, 70, 30, 30.0f + 7 * frame, 26, 0), tint, BlendMode::Alpha);
        quad(*sprite, place(3, 2, 30, 25, 120, 55, 30.0f + 5 * frame, 20, 61), plain, BlendMode::Additive);
        soft.setClip({25, 17, 131, 63});
        quad(*sprite, place(1, 1, 36, 28, 30, 20, 80, 60, 15), plain, BlendMode::Alpha);
        quad(*ground, place(8, 8, 40, 30, 125, 60, 50, 40, 0), tint, BlendMode::Additive);
        const Placed box = place(0, 0, 1, 1, 70, 45, 70, 30, 0);
        soft.fillQuad(box.dst, {255, 0, 0, 100}, BlendMode::Alpha);
        soft.clearClip();
        const Placed bar = place(0, 0, 1, 1, 60, 85, 90, 8, 20);
        soft.fillQuad(bar.dst, {0, 90, 255, 160}, BlendMode::Additive);
        soft.blit(*sprite, -12, 83, plain, BlendMode::Alpha);  // off the bottom-left corner
    };
    constexpr int kW = 150, kH = 100;
    for (PixelBlend::Path path : {PixelBlend::Path::Scalar, PixelBlend::Path::Sse2, PixelBlend::Path::Avx2}) {
        SCOPED_TRACE(static_cast<int>(path));
        Bitmap oneByOne(kW, kH), whole(kW, kH), banded(kW, kH);
        SoftCompositor direct, one, bands;
        direct.setTarget(oneByOne.pixels.data(), kW, kH, kW);
        one.setTarget(whole.pixels.data(), kW, kH, kW);
        bands.setTarget(banded.pixels.data(), kW, kH, kW);
        one.setSplit(SoftCompositor::Split::Whole);
        one.setFloor(SoftCompositor::Floor::Off);
        bands.setSplit(SoftCompositor::Split::Bands);
        bands.setFloor(SoftCompositor::Floor::Always);
        int fromFloor = 0;
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            PixelBlend::force(PixelBlend::Path::Scalar);
            direct.cache().nextFrame();
            drawFrame(direct, frame);
            PixelBlend::force(path);
            for (SoftCompositor* soft : {&one, &bands}) {
                soft->beginFrame();
                drawFrame(*soft, frame);
                soft->endFrame();
            }
            EXPECT_EQ(one.bandsLastFrame(), 1);
            EXPECT_GT(bands.bandsLastFrame(), 2);
            EXPECT_TRUE(whole.pixels == oneByOne.pixels);
            int differ = 0;
            for (std::size_t i = 0; i < whole.pixels.size(); ++i)
                differ += whole.pixels[i] != banded.pixels[i];
            EXPECT_EQ(differ, 0);
            fromFloor = std::max(fromFloor, bands.floorCallsLastFrame());
            EXPECT_EQ(one.floorCallsLastFrame(), 0);
        }
        // Later frames came on the floor of the calls they share with the one before.
        EXPECT_GE(fromFloor, 1);
        // The frames took every way: new and cached, upright and turned.
        bands.cache().waitForWarmTurns();
        EXPECT_GT(bands.cache().size(), 8u);
        EXPECT_GE(bands.cache().turnsMadeOnDemand(), 4u);
        EXPECT_EQ(bands.cache().turnsMadeOnDemand(), one.cache().turnsMadeOnDemand());
    }
    PixelBlend::force(PixelBlend::Path::Best);
}

// A frame repeated call for call is not drawn again when skipping is on (the target keeps what it
// holds), and is after any change or invalidate(); calls under an opaque picture covering the
// whole target are left out.
TEST(SoftCompositor, UnchangedFramesAreSkippedAndCoveredCallsLeftOut) {
    constexpr int kW = 40, kH = 30;
    Bitmap target(kW, kH), reference(kW, kH);
    Bitmap ground(kW, kH, premultiply(10, 200, 30, 255));
    ground.findOpaque();
    const auto sprite = spritePicture(20, 16);
    const Placed full = place(0, 0, kW, kH, kW / 2.0f, kH / 2.0f, kW, kH, 0);
    const Placed small = place(0, 0, 20, 16, 15, 12, 20, 16, 0);
    const auto frame = [&](SoftCompositor& soft, Color4 tint, bool opaqueGround) {
        soft.beginFrame();
        soft.clear({255, 0, 0, 255});
        if (opaqueGround) soft.drawQuad(ground, full.dst, full.tex, {255, 255, 255, 255}, BlendMode::Alpha);
        soft.drawQuad(*sprite, small.dst, small.tex, tint, BlendMode::Alpha);
        soft.endFrame();
    };
    Bitmap floored(kW, kH);
    SoftCompositor soft, plain, floor;
    soft.setTarget(target.pixels.data(), kW, kH, kW);
    plain.setTarget(reference.pixels.data(), kW, kH, kW);
    floor.setTarget(floored.pixels.data(), kW, kH, kW);
    soft.setSkipUnchanged(true);
    plain.setFloor(SoftCompositor::Floor::Off);
    floor.setFloor(SoftCompositor::Floor::Always);
    struct Step {
        Color4 tint;
        bool opaqueGround, scribble, invalidate;
        bool drawn;
        int covered;
    };
    const Step steps[] = {
        {{255, 255, 255, 255}, true, false, false, true, 1},
        {{255, 255, 255, 255}, true, true, false, false, 0},  // the same calls: the scribble stays
        {{255, 255, 255, 255}, true, true, true, true, 1},    // invalidated: drawn again
        {{200, 100, 255, 128}, true, false, false, true, 1},  // another tint
        {{200, 100, 255, 128}, false, false, false, true, 0},
        {{200, 100, 255, 128}, false, false, false, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        if (step.scribble) target.pixels[5] = 0x12345678u;
        if (step.invalidate) soft.invalidate();
        frame(soft, step.tint, step.opaqueGround);
        frame(plain, step.tint, step.opaqueGround);
        frame(floor, step.tint, step.opaqueGround);
        EXPECT_EQ(soft.unchangedLastFrame(), !step.drawn);
        EXPECT_TRUE(floored.pixels == reference.pixels);
        EXPECT_EQ(soft.coveredCallsLastFrame(), step.covered);
        EXPECT_FALSE(plain.unchangedLastFrame());
        if (step.scribble && !step.drawn) {
            EXPECT_EQ(target.pixels[5], 0x12345678u);
            target.pixels[5] = reference.pixels[5];
        }
        EXPECT_TRUE(target.pixels == reference.pixels);
    }
    // The floor kept the opaque picture while it led the frames, then the clear alone.
    EXPECT_EQ(floor.floorCallsLastFrame(), 1);
}

// With skipping on, a frame that changed in a few places is drawn there only, and equals the
// frame drawn whole: a picture moved, turned and sampled anew, added and taken out again between
// others, retinted, all over a turned one sampled in every frame; a large change is drawn whole.
TEST(SoftCompositor, SmallChangesAreDrawnWhereTheyAre) {
    constexpr int kW = 160, kH = 120;
    const auto ground = spritePicture(kW, kH);
    const auto sprite = spritePicture(30, 24);
    struct Step {
        float ax;         // where the first sprite stands
        float turnWidth;  // the turned one's drawn width (sampled anew when it changes)
        bool extra;       // a third sprite drawn between the two
        Color4 tint;
        bool otherGround;
        enum { Whole, Damage, Unchanged } drawn;
    };
    const Color4 plain{255, 255, 255, 255}, tint{250, 90, 200, 160};
    const Step steps[] = {
        {40, 30, false, plain, false, Step::Whole},    {43, 30, false, plain, false, Step::Damage},
        {43, 34, false, plain, false, Step::Damage},   {43, 34, true, plain, false, Step::Damage},
        {43, 34, false, plain, false, Step::Damage},   {43, 34, false, tint, false, Step::Damage},
        {43, 34, false, tint, false, Step::Unchanged}, {43, 34, false, tint, true, Step::Whole},
    };
    const auto frame = [&](SoftCompositor& soft, const Step& step) {
        soft.beginFrame();
        soft.clear({30, 30, 30, 255});
        const Placed g = place(0, 0, kW, kH, kW / 2.0f, kH / 2.0f, kW, kH, 0);
        soft.drawQuad(*ground, g.dst, g.tex, step.otherGround ? tint : plain, BlendMode::Alpha);
        // Turned and too large to keep: sampled onto the target in every frame, over the whole.
        const Placed big = place(0, 0, 30, 24, 80, 60, 270, 270, 10);
        soft.drawQuad(*sprite, big.dst, big.tex, {255, 255, 255, 90}, BlendMode::Alpha);
        const Placed a = place(0, 0, 30, 24, step.ax, 40, 30, 24, 0);
        soft.drawQuad(*sprite, a.dst, a.tex, step.tint, BlendMode::Alpha);
        if (step.extra) {
            const Placed c = place(0, 0, 30, 24, 60, 50, 30, 24, 0);
            soft.drawQuad(*sprite, c.dst, c.tex, plain, BlendMode::Additive);
        }
        const Placed b = place(0, 0, 30, 24, 100, 70, step.turnWidth, 24, 33);
        soft.drawQuad(*sprite, b.dst, b.tex, plain, BlendMode::Alpha);
        const Placed bar = place(0, 0, 1, 1, 80, 110, 120, 6, 0);
        soft.fillQuad(bar.dst, {0, 90, 255, 160}, BlendMode::Alpha);
        soft.endFrame();
    };
    Bitmap target(kW, kH), reference(kW, kH);
    SoftCompositor soft, whole;
    soft.setTarget(target.pixels.data(), kW, kH, kW);
    whole.setTarget(reference.pixels.data(), kW, kH, kW);
    soft.setSkipUnchanged(true);
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        frame(soft, step);
        frame(whole, step);
        EXPECT_EQ(soft.unchangedLastFrame(), step.drawn == Step::Unchanged);
        EXPECT_EQ(!soft.damageLastFrame().empty(), step.drawn == Step::Damage);
        long damaged = 0;
        for (const auto& r : soft.damageLastFrame())
            damaged += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
        EXPECT_LT(damaged, kW * kH / 4);
        int differ = 0;
        for (std::size_t i = 0; i < target.pixels.size(); ++i)
            differ += target.pixels[i] != reference.pixels[i];
        EXPECT_EQ(differ, 0);
    }
}

// Pictures reserved in a frame and made together (large ones in pieces of rows on the pool) are
// the pictures made one at a time: pixels, opacity and transparent row ends.
TEST(SoftCompositor, ReservedPicturesMadeTogetherEqualThoseMadeAlone) {
    const auto sprite = spritePicture(40, 30);
    const Bitmap ground(64, 48, 0xff204060u);
    const std::vector<std::pair<ResampleCache::Key, const Bitmap*>> wanted = {
        {{sprite->id, 0, 0, 40, 30, 700, 400, false, false, false}, sprite.get()},    // in pieces
        {{ground.id, 0, 0, 64, 48, 640, 300, false, true, false}, &ground},           // opaque, mirrored
        {{sprite->id, 2, 1, 36, 28, 90, 120, true, false, true}, sprite.get()},       // a quarter turn
        {{sprite->id, 0, 0, 40, 30, 60, 45, false, false, false, 37}, sprite.get()},  // turned
        {{sprite->id, 0, 0, 40, 30, 60, 45, false, true, false, 140}, sprite.get()},
        {{sprite->id, 1, 1, 38, 28, 33, 5, false, false, false}, sprite.get()},
    };
    ResampleCache cache;
    cache.nextFrame();
    std::vector<const std::unique_ptr<Bitmap>*> slots;
    for (const auto& [key, source] : wanted) {
        slots.push_back(&cache.reserve(key, *source));
        EXPECT_EQ(*slots.back(), nullptr);
    }
    EXPECT_EQ(&cache.reserve(wanted[0].first, *sprite), slots[0]);  // asked again: the same slot
    cache.makeReserved();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [key, source] = wanted[i];
        const Bitmap* made = slots[i]->get();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(cache.find(key), made);
        const auto alone = key.turn >= 0 ? ResampleCache::resampleTurned(key, *source)
                                         : ResampleCache::resample(key, *source);
        ASSERT_EQ(made->width, alone->width);
        ASSERT_EQ(made->height, alone->height);
        EXPECT_EQ(std::make_pair(made->width, made->height), ResampleCache::madeSize(key));
        EXPECT_TRUE(samePixels(*made, *alone));
        // Kept packed unless opaque: a turned picture's transparent corners are not stored.
        EXPECT_EQ(made->packed(), !alone->opaque);
        if (key.turn >= 0) {
            EXPECT_LT(made->bytes(), alone->pixels.size() * 4);
        }
        EXPECT_EQ(made->opaque, alone->opaque);
        EXPECT_EQ(made->spanStart, alone->spanStart);
        EXPECT_EQ(made->spanEnd, alone->spanEnd);
    }
    EXPECT_TRUE(slots[1]->get()->opaque);  // the flat ground stays opaque
}

// A packed picture (its rows' transparent ends left out) draws as the picture it was packed
// from, on every way of blending, clipped at each edge and tinted; rows wholly transparent too.
TEST(SoftCompositor, PackedPicturesDrawAsTheirPlainRows) {
    const auto plainRows = spritePicture(40, 30);
    for (int x = 0; x < 40; ++x) plainRows->row(5)[x] = 0u;  // a row with no span at all
    plainRows->findSpans();
    Bitmap packed(40, 30);
    packed.pixels = plainRows->pixels;
    packed.findSpans();
    packed.pack();
    ASSERT_TRUE(packed.packed());
    ASSERT_LT(packed.pixels.size(), plainRows->pixels.size());
    ASSERT_TRUE(samePixels(packed, *plainRows));
    struct Case {
        int x, y;
        Color4 color;
        BlendMode blend;
    };
    const Case cases[] = {
        {10, 8, {255, 255, 255, 255}, BlendMode::Alpha},
        {-7, 3, {200, 120, 255, 180}, BlendMode::Alpha},
        {35, -9, {255, 255, 255, 255}, BlendMode::Additive},
        {20, 60, {90, 255, 40, 255}, BlendMode::Additive},
        {48, 55, {255, 255, 255, 128}, BlendMode::Alpha},
    };
    constexpr int kW = 70, kH = 75;
    for (PixelBlend::Path path : {PixelBlend::Path::Scalar, PixelBlend::Path::Sse2, PixelBlend::Path::Avx2}) {
        PixelBlend::force(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(path) << " at " << c.x << "," << c.y);
            Bitmap want(kW, kH, 0xff203040u), got(kW, kH, 0xff203040u);
            SoftCompositor a, b;
            a.setTarget(want.pixels.data(), kW, kH, kW);
            b.setTarget(got.pixels.data(), kW, kH, kW);
            a.blit(*plainRows, c.x, c.y, c.color, c.blend);
            b.blit(packed, c.x, c.y, c.color, c.blend);
            EXPECT_TRUE(want.pixels == got.pixels);
        }
    }
    PixelBlend::force(PixelBlend::Path::Best);
}
