/*
 * Checks that a progress bar shows the left part of its picture at full scale instead of squeezing
 * the whole picture into the filled width. The fixture builds a two-coloured picture, draws the
 * bar over blue into a small offscreen target and reads pixels back, so a probe tells filled from
 * empty and left from right. The last test checks the same rule on the region of a turned atlas
 * frame, without drawing.
 */
#include "pine/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "OffscreenTarget.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"

using namespace pine;

namespace {

struct ProgressBarTest : ::testing::TestWithParam<Way> {
    // 80 x 10 pixels at density 2, red on its left half and green on its right.
    SpriteFramePtr barFrame() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 10, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect left{0, 0, 40, 10}, right{40, 0, 40, 10};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        auto f = std::make_shared<SpriteFrame>();
        // Density 2 makes the 80 x 10 pixels a picture of 40 x 5 units.
        f->texture = TextureCache::shared().fromSurface(s, "bar", 2.0f);
        f->pixelRect = {0, 0, 80, 10};
        SDL_FreeSurface(s);
        return f;
    }
    // Draws one frame of the node alone, without a stage. The quad count read afterwards belongs
    // to this frame.
    void render(Node& n) {
        target.renderer().beginFrame({0, 0, 255, 255});
        n.visit(target.renderer(), DrawContext{});
        target.renderer().endFrame();
    }
    std::string colourAt(int x, int y) {
        const SDL_Color c = target.pixel(x, y);
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    OffscreenTarget target{60, 20, GetParam()};
};

}  // namespace

TEST_P(ProgressBarTest, DrawsTheLeftPartOfItsPicture) {
    struct Case {
        float set, percent, width;
        int quads;
    };
    // Values outside 0 to 100 are clamped and NaN counts as 0. The width is 40 * percent / 100, so
    // 37.5 gives 15, and an empty bar must emit no quad.
    const Case cases[] = {
        {-5, 0, 0, 0},     {0, 0, 0, 0},      {37.5f, 37.5f, 15, 1},
        {100, 100, 40, 1}, {150, 100, 40, 1}, {NAN, 0, 0, 0},
    };
    ProgressBar bar(barFrame());
    bar.setPosition(30, 10);  // centred: x 10..50, y 7.5..12.5
    EXPECT_EQ(bar.contentSize(), (Size{40, 5}));
    for (const auto& c : cases) {
        bar.setPercentage(c.set);
        EXPECT_EQ(bar.percentage(), c.percent) << c.set;
        EXPECT_EQ(bar.visibleRect(), (Rect{0, 0, c.width, 5})) << c.set;
        EXPECT_EQ(bar.contentSize(), (Size{40, 5})) << "children keep their places";
        render(bar);
        EXPECT_EQ(target.renderer().quadsThisFrame(), c.quads) << c.set;
    }

    // The fill now covers x 10 to 25. Its 15 units show the first 30 pixels of the picture, all
    // red; squeezed in, the picture would already be green at 23.
    bar.setPercentage(37.5f);
    render(bar);
    EXPECT_EQ(colourAt(11, 10), "255,0,0");
    EXPECT_EQ(colourAt(23, 10), "255,0,0");  // not the whole picture squeezed in
    EXPECT_EQ(colourAt(26, 10), "0,0,255");
    bar.setPercentage(100);
    render(bar);
    EXPECT_EQ(colourAt(23, 10), "255,0,0");
    EXPECT_EQ(colourAt(45, 10), "0,255,0");
    EXPECT_EQ(colourAt(52, 10), "0,0,255");
}

TEST_P(ProgressBarTest, ATurnedAtlasFrameFillsAlongItsPictureNotItsRegion) {
    Assets::setRoot(TD_FIXTURES "/engine");
    ASSERT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));
    auto bar = ProgressBar::fromFrame("tall.png");  // 4 x 8 units, region 16 x 8 pixels turned
    bar->setPercentage(50);
    EXPECT_EQ(bar->visibleRect(), (Rect{0, 0, 2, 8}));
    // The picture's width runs along the region's height, so half the bar is 2 units or 4 pixels
    // of height, and the region's 16-pixel width stays whole.
    EXPECT_EQ(bar->visibleFrame().pixelRect, (Rect{16, 0, 16, 4}));
    // The cache is shared by the whole process, so the atlas is taken out again for the tests that
    // follow.
    FrameCache::shared().clear();
}

// Runs each test once per drawing way, with the same expected numbers for both.
INSTANTIATE_TEST_SUITE_P(BothWays, ProgressBarTest, ::testing::Values(Way::Sdl, Way::Soft), wayName);
