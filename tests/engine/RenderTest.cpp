/*
 * Draws small scenes into an offscreen target and checks single pixels and the renderer's
 * counters. A test builds frames from plain surfaces, hands a scene to the shared Stage, renders
 * it and then reads the target. Window and target are both 200 x 100, so a node's position is also
 * the pixel to probe, with y running up. The tests run for both drawing ways with the same
 * expectations. Nodes are kept as raw pointers after being added, because the scene owns them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OffscreenTarget.h"
#include "pine/ColorLayer.h"
#include "pine/Sprite.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"

using namespace pine;

namespace {

// Stage is one shared object, so it is emptied before and after each test, and the window size
// goes back to 1200 x 720 for tests outside this fixture.
struct RenderFixture : ::testing::TestWithParam<Way> {
    void SetUp() override {
        Stage::shared().reset();
        Stage::shared().setWindowSize({200, 100});
    }
    void TearDown() override {
        Stage::shared().reset();
        Stage::shared().setWindowSize({1200, 720});
    }
};

// A frame of one colour that covers its whole texture. Its size in units is the pixel size divided
// by the density.
SpriteFramePtr solidFrame(Color4 c, int w, int h, float density) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    auto f = std::make_shared<SpriteFrame>();
    f->texture = TextureCache::shared().fromSurface(s, "solid", density);
    f->pixelRect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    SDL_FreeSurface(s);
    return f;
}

}  // namespace

TEST_P(RenderFixture, DrawsInZOrderAtKnownPixels) {
    OffscreenTarget target(200, 100, GetParam());
    auto scene = std::make_unique<Scene>();
    scene->add(std::make_unique<ColorLayer>(Color4{0, 0, 255, 255}));
    // 40 x 40 pixels at density 2: a 20 x 20 sprite centred at (50, 50).
    auto red = std::make_unique<Sprite>(solidFrame({255, 0, 0, 255}, 40, 40, 2.0f));
    red->setPosition(50, 50);
    EXPECT_EQ(red->contentSize(), Size(20, 20));
    // Spans x 45 to 65 while red spans 40 to 60, so the two overlap and green alone is left to the
    // right of 60.
    auto green = std::make_unique<Sprite>(solidFrame({0, 255, 0, 255}, 20, 20, 1.0f));
    green->setPosition(55, 50);
    // Green is added before red although it is created after it: among equal z values, the order
    // of adding decides.
    scene->add(std::move(green), 1);
    scene->add(std::move(red), 1);  // same z, added later: drawn above
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().render(target.renderer());

    // Takes y upwards, like node positions. The channels are converted to int for the message,
    // since a Uint8 would print as a character.
    auto is = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
        const SDL_Color c = target.pixel(x, y);
        EXPECT_TRUE(c.r == r && c.g == g && c.b == b)
            << "at " << x << "," << y << " got " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    };
    is(5, 5, 0, 0, 255);    // background
    is(50, 50, 255, 0, 0);  // red above green
    is(63, 50, 0, 255, 0);  // green sticks out to the right
    is(50, 75, 0, 0, 255);  // above both
}

TEST_P(RenderFixture, TintOpacityAndHiddenParents) {
    OffscreenTarget target(200, 100, GetParam());
    auto scene = std::make_unique<Scene>();
    auto* holder = scene->add(std::make_unique<Node>());
    auto white = std::make_unique<Sprite>(solidFrame({255, 255, 255, 255}, 20, 20, 1.0f));
    white->setPosition(20, 20);
    // Set before the child is added; the tint must still reach it when drawing.
    holder->setColor(kPressedTint);  // cascades to the child
    holder->addChild(std::move(white));
    auto hidden = scene->add(std::make_unique<Node>());
    auto red = std::make_unique<Sprite>(solidFrame({255, 0, 0, 255}, 20, 20, 1.0f));
    red->setPosition(80, 20);
    hidden->addChild(std::move(red));
    hidden->setVisible(false);
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().render(target.renderer());
    const SDL_Color tinted = target.pixel(20, 20);
    // White times the tint gives the tint itself, 140 in these channels. The tolerance of 1 leaves
    // room for rounding in either way of drawing.
    EXPECT_NEAR(tinted.r, 140, 1);
    EXPECT_NEAR(tinted.g, 140, 1);
    // The child is visible itself, so only its hidden parent can keep the red away.
    EXPECT_EQ(target.pixel(80, 20).r, 0);
}

TEST_P(RenderFixture, BatchesWhileTextureAndBlendStayTheSame) {
    OffscreenTarget target(200, 100, GetParam());
    auto a = solidFrame({255, 0, 0, 255}, 4, 4, 1.0f);
    auto b = solidFrame({0, 255, 0, 255}, 4, 4, 1.0f);
    auto scene = std::make_unique<Scene>();
    // a a a b b a(additive) a : four changes of texture or blend.
    const SpriteFramePtr order[] = {a, a, a, b, b, a, a};
    for (int i = 0; i < 7; ++i) {
        auto s = std::make_unique<Sprite>(order[i]);
        s->setPosition(static_cast<float>(10 + i * 10), 50);
        // The sixth sprite shares its texture with the seventh and differs in blend alone, which
        // must be enough to split the batch.
        if (i == 5) s->setBlendMode(BlendMode::Additive);
        scene->add(std::move(s));
    }
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().render(target.renderer());
    EXPECT_EQ(target.renderer().quadsThisFrame(), 7);
    // The runs are a a a, b b, the additive a, and the last a. Texture a may not be gathered
    // across them, as that would change the drawing order.
    EXPECT_EQ(target.renderer().drawCallsThisFrame(), 4);
}

TEST_P(RenderFixture, ClipLimitsTheSubtree) {
    OffscreenTarget target(200, 100, GetParam());
    auto scene = std::make_unique<Scene>();
    auto* clipped = scene->add(std::make_unique<ColorLayer>(Color4{255, 255, 0, 255}));
    // Position and size: the layer fills the window but may show only from x 50 to 100. The probes
    // lie inside, to the left and to the right.
    clipped->setClipRect({50, 0, 50, 100});
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().render(target.renderer());
    EXPECT_EQ(target.pixel(75, 50).r, 255);
    EXPECT_EQ(target.pixel(25, 50).r, 0);
    EXPECT_EQ(target.pixel(150, 50).r, 0);
}

TEST_P(RenderFixture, MissingPictureDrawsTheCheckerPlaceholder) {
    OffscreenTarget target(200, 100, GetParam());
    auto scene = std::make_unique<Scene>();
    auto* s = scene->add(Sprite::fromFile("no/such/picture.png"));
    // With the anchor in the corner, the 32 x 32 placeholder covers 0 to 32 on both axes, so y =
    // 29 is close to its top edge.
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    EXPECT_EQ(s->contentSize(), Size(32, 32));
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().render(target.renderer());
    const SDL_Color c = target.pixel(2, 29);  // top-left check is magenta
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
}

TEST_P(RenderFixture, PicturesKeepEveryQuarterInPlaceScaledAndMirrored) {
    OffscreenTarget target(200, 100, GetParam());
    // Quarters: red top-left, green top-right, blue bottom-left, white bottom-right.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    // Surface rows run downwards, so the rectangles at y = 0 are the top quarters, which appear at
    // the higher y on the target.
    const SDL_Rect q[4] = {{0, 0, 32, 16}, {32, 0, 32, 16}, {0, 16, 32, 16}, {32, 16, 32, 16}};
    const Uint8 rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        SDL_FillRect(s, &q[i], SDL_MapRGBA(s->format, rgb[i][0], rgb[i][1], rgb[i][2], 255));
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = TextureCache::shared().fromSurface(s, "quarters", 1.0f);
    frame->pixelRect = {0, 0, 64, 32};
    SDL_FreeSurface(s);

    auto scene = std::make_unique<Scene>();
    auto* plain = scene->add(std::make_unique<Sprite>(frame));
    // Scaled, it spans about x 5 to 95 and y 28 to 72; the mirrored one spans x 105 to 195. They
    // do not touch, so each probe sees one sprite.
    plain->setPosition(50, 50);
    plain->setScale(1.4f);  // 89.6 x 44.8: scaled, like every picture on a real window
    auto* mirrored = scene->add(std::make_unique<Sprite>(frame));
    mirrored->setPosition(150, 50);
    mirrored->setScale(1.4f);
    mirrored->setFlipX(true);
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().render(target.renderer());

    // Integer division gives 1 only for a full 255, so a blended or darkened pixel reads as 0 and
    // fails wherever a full channel is expected.
    auto colourAt = [&](int x, int y) {
        const SDL_Color c = target.pixel(x, y);
        return std::to_string(c.r / 255) + std::to_string(c.g / 255) + std::to_string(c.b / 255);
    };
    // (x, y up) probes well inside each quarter of each sprite.
    EXPECT_EQ(colourAt(25, 65), "100");   // plain: top-left red
    EXPECT_EQ(colourAt(75, 65), "010");   // top-right green
    EXPECT_EQ(colourAt(25, 35), "001");   // bottom-left blue
    EXPECT_EQ(colourAt(75, 35), "111");   // bottom-right white
    EXPECT_EQ(colourAt(125, 65), "010");  // mirrored: green on the left
    EXPECT_EQ(colourAt(175, 65), "100");
    EXPECT_EQ(colourAt(125, 35), "111");
    EXPECT_EQ(colourAt(175, 35), "001");
}

// Turned pictures keep each quarter where the turn puts it: quarter turns (drawn as upright copies
// of the turned picture), other angles (from the cache of turned pictures), mirrored, and a
// picture stretched anew every frame (sampled directly).
TEST_P(RenderFixture, TurnedPicturesKeepTheirQuarters) {
    struct Case {
        float degrees;
        bool flip;
        bool stretchEveryFrame;
    };
    const Case cases[] = {{90, false, false}, {180, false, false}, {270, true, false}, {30, false, false},
                          {135, true, false}, {200, false, false}, {30, false, true},  {315, true, true}};
    // Quarters of a 40 x 40 picture: red top-left, green top-right, blue bottom-left, white
    // bottom-right, as in PicturesKeepEveryQuarterInPlaceScaledAndMirrored.
    const char* const quarter[2][2] = {{"001", "111"}, {"100", "010"}};  // [top][right]
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + (c.flip ? " mirrored" : "") +
                     (c.stretchEveryFrame ? " stretched" : ""));
        // Each case gets its own target and texture, so nothing drawn for one angle can pass for
        // the result of another.
        OffscreenTarget target(200, 100, GetParam());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
        const SDL_Rect q[4] = {{0, 0, 20, 20}, {20, 0, 20, 20}, {0, 20, 20, 20}, {20, 20, 20, 20}};
        const Uint8 rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int i = 0; i < 4; ++i)
            SDL_FillRect(s, &q[i], SDL_MapRGBA(s->format, rgb[i][0], rgb[i][1], rgb[i][2], 255));
        auto frame = std::make_shared<SpriteFrame>();
        frame->texture = TextureCache::shared().fromSurface(s, "quarters", 1.0f);
        frame->pixelRect = {0, 0, 40, 40};
        SDL_FreeSurface(s);
        auto scene = std::make_unique<Scene>();
        auto* sprite = scene->add(std::make_unique<Sprite>(frame));
        sprite->setPosition(100, 50);
        sprite->setRotation(c.degrees);
        sprite->setFlipX(c.flip);
        Stage::shared().runWithScene(std::move(scene));
        // Three frames per case. At the fixed scale they repeat the same picture, so later frames
        // must match the first; a stretched case runs through 1.6, 1.7 and 1.8.
        for (int round = 0; round < 3; ++round) {
            const float scale = c.stretchEveryFrame ? 1.6f + 0.1f * static_cast<float>(round) : 1.6f;
            sprite->setScale(scale);
            Stage::shared().render(target.renderer());
            // Each quarter's centre, in the picture (x right, y up), turned clockwise on screen.
            const float rad = c.degrees * 3.14159265f / 180.0f;
            for (int top = 0; top < 2; ++top)
                for (int right = 0; right < 2; ++right) {
                    // The picture is 40 wide, so a quarter's centre lies 10 from the middle on
                    // each axis, 16 at scale 1.6.
                    float x = (right ? 10.0f : -10.0f) * scale, y = (top ? 10.0f : -10.0f) * scale;
                    // The mirror comes before the turn; the other way round, the probes would land
                    // in the wrong quarters at angles such as 30.
                    if (c.flip) x = -x;
                    // Clockwise with y up: at 90 degrees the top-left centre (-16, 16) moves to
                    // (16, 16), the top right. At 30 degrees the top-right centre (16, 16) moves
                    // to about (21.9, 5.9), which is pixel (122, 56).
                    const float sx = x * std::cos(rad) + y * std::sin(rad);
                    const float sy = -x * std::sin(rad) + y * std::cos(rad);
                    const SDL_Color p = target.pixel(static_cast<int>(std::lround(100 + sx)),
                                                     static_cast<int>(std::lround(50 + sy)));
                    const std::string got =
                        std::to_string(p.r / 255) + std::to_string(p.g / 255) + std::to_string(p.b / 255);
                    EXPECT_EQ(got, quarter[top][right])
                        << "round " << round << " top " << top << " right " << right;
                }
        }
        // Takes this case's scene off the stage before its target goes out of scope.
        Stage::shared().reset();
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, RenderFixture, ::testing::Values(Way::Sdl, Way::Soft), wayName);
