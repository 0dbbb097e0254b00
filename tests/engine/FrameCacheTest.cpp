/*
 * Covers loading texture atlases into the shared frame cache: reading the plist, cutting frames
 * out of the sheet, drawing a turned one and rejecting broken input. An atlas comes from a file
 * through addAtlas or from a string through addAtlasFromText, and its frames are then found by
 * name, directly or through a sprite. The frame and texture caches are shared by the whole
 * process, so the fixture empties the frame cache before and after each test.
 */
#include "pine/FrameCache.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "OffscreenTarget.h"
#include "pine/Assets.h"
#include "pine/Sprite.h"
#include "pine/TextureCache.h"

using namespace pine;

namespace {

struct FrameCacheTest : ::testing::Test {
    void SetUp() override {
        Assets::setRoot(TD_FIXTURES "/engine");
        FrameCache::shared().clear();
    }
    void TearDown() override { FrameCache::shared().clear(); }
    OffscreenTarget target{40, 40};
};

// One well-formed frame, so an atlas built from it can fail only through its metadata.
const char* kGoodFrames = R"(<key>frames</key><dict>
      <key>one.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>)";

// Pastes both parts in unchanged, so frames has to bring its own key and value. Without meta the
// metadata dict stays empty and names no texture.
std::string atlas(const std::string& frames, const std::string& meta = "") {
    return "<plist><dict>" + frames + "<key>metadata</key><dict>" + meta + "</dict></dict></plist>";
}

}  // namespace

TEST_F(FrameCacheTest, LoadsFramesAtTheAtlasDensity) {
    ASSERT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));
    EXPECT_TRUE(FrameCache::shared().isAtlasLoaded("atlas/sheet.plist"));
    EXPECT_EQ(FrameCache::shared().framesOfAtlas("atlas/sheet.plist"),
              (std::vector<std::string>{"tall.png", "square.png"}));  // file order
    const auto square = FrameCache::shared().find("square.png");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->pixelRect, (Rect{0, 0, 16, 16}));
    EXPECT_FALSE(square->rotated);
    // pixelRect counts sheet pixels, while size is divided by the density: 16 pixels at density 2
    // make 8 units.
    EXPECT_EQ(square->size(), (Size{8, 8}));
    EXPECT_EQ(square->texture->density(), 2.0f);
    EXPECT_EQ(square->texture->name(), "atlas/Sheet.png");

    // Rotated: the region in the texture is turned, the size is as drawn.
    const auto tall = FrameCache::shared().find("tall.png");
    ASSERT_TRUE(tall);
    EXPECT_TRUE(tall->rotated);
    EXPECT_EQ(tall->pixelRect, (Rect{16, 0, 16, 8}));
    // The region lies 16 wide and 8 high in the sheet. Upright it is 8 by 16 pixels, and density 2
    // brings that to 4 by 8.
    EXPECT_EQ(tall->size(), (Size{4, 8}));
    EXPECT_EQ(tall->texture, square->texture);

    // Loaded once: the second call neither reads again nor fails.
    EXPECT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));
    // Compares pointers, so it would also notice a frame that was rebuilt with equal values.
    EXPECT_EQ(FrameCache::shared().find("square.png"), square);
}

TEST_F(FrameCacheTest, RotatedFramesDrawUpright) {
    ASSERT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));
    auto sprite = Sprite::fromFrame("tall.png");
    sprite->setScale(4.0f);  // 16 x 32 window units
    // Centred here, the sprite covers y 4 to 36, counted upwards. The samples below at 8 and 32
    // fall in its lower and upper halves, and 37 lies just past the top edge.
    sprite->setPosition(20, 20);
    target.renderer().beginFrame({0, 0, 0, 255});
    sprite->visit(target.renderer(), DrawContext{});
    target.renderer().endFrame();
    // The region's left half (green) is the bottom of the picture, its right half (blue) the top.
    const SDL_Color low = target.pixel(20, 8), high = target.pixel(20, 32), outside = target.pixel(20, 37);
    EXPECT_EQ(low.g, 255);
    EXPECT_EQ(low.b, 0);
    EXPECT_EQ(high.b, 255);
    EXPECT_EQ(high.g, 0);
    EXPECT_EQ(outside.b, 0);
}

TEST_F(FrameCacheTest, TheAtlasDensityWinsOverAnEarlierLoad) {
    // The battle loads the atlas pictures before it registers the atlases.
    TextureCache::shared().setDeterministic(true);
    TexturePtr early;
    TextureCache::shared().loadAsync("atlas/Sheet.png", [&](const TexturePtr& t) { early = t; });
    TextureCache::shared().pump();
    TextureCache::shared().setDeterministic(false);
    ASSERT_TRUE(early);
    // Loaded by name alone, the picture has no plist to give it a density and gets 1.
    EXPECT_EQ(early->density(), 1.0f);
    ASSERT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));
    // Had the earlier density stayed, the 16 pixel frame would measure 16 units instead of 8.
    EXPECT_EQ(FrameCache::shared().find("square.png")->size(), (Size{8, 8}));
}

TEST_F(FrameCacheTest, MissingTextureAddsNothing) {
    LogCapture log;
    // This atlas fails on its picture, so the warning names Absent.png; the second one fails on
    // the plist, and the warning names that.
    EXPECT_FALSE(FrameCache::shared().addAtlas("atlas/lost.plist"));
    EXPECT_FALSE(FrameCache::shared().isAtlasLoaded("atlas/lost.plist"));
    EXPECT_EQ(FrameCache::shared().find("lost.png"), nullptr);
    EXPECT_TRUE(log.has(LogLevel::Warning, "atlas/Absent.png"));
    EXPECT_FALSE(FrameCache::shared().addAtlas("atlas/nowhere.plist"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "atlas/nowhere.plist"));
}

TEST_F(FrameCacheTest, ATextureOutsideTheAssetFolderIsRefusedNotMissing) {
    LogCapture log;
    // Texture names are taken relative to the plist's folder: the first step up leaves atlas, the
    // next ones climb above the asset root.
    const std::string outside = R"(<key>textureFileName</key><string>../../../etc/passwd</string>)";
    EXPECT_FALSE(FrameCache::shared().addAtlasFromText(atlas(kGoodFrames, outside), "atlas/outside.plist"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "refused texture"));
    EXPECT_TRUE(log.has(LogLevel::Error, "refused asset path"));
    EXPECT_FALSE(log.has(LogLevel::Warning, "missing"));
}

TEST_F(FrameCacheTest, BrokenAtlasesAreLoggedAndLeaveEarlierFrames) {
    // Two good frames go in first, so the size of 2 at the end shows that the broken atlases
    // neither added nor removed any.
    ASSERT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));
    // Names a picture that exists, so the cases using it fail for their own fault and not for a
    // missing texture.
    const std::string sheet = R"(<key>textureFileName</key><string>Sheet.png</string>)";
    // The first three entries spoil the document's structure, the last two the density, once by
    // value and once by type. Those between spoil the frames: {{0,0},{0,4}} has no width, and
    // {{30,0},{4,4}} is well formed but ends at x 34, beyond the sheet.
    const std::vector<std::string> cases = {
        "<plist><dict><key>frames</key>",
        "<plist><dict/></plist>",
        "<plist><array/></plist>",
        atlas("<key>frames</key><array/>", sheet),
        atlas(R"(<key>frames</key><dict><key>a.png</key><dict><key>rotated</key><true/></dict></dict>)",
              sheet),
        atlas(R"(<key>frames</key><dict><key>a.png</key><string>{{0,0},{4,4}}</string></dict>)", sheet),
        atlas(
            R"(<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{0,0,4,4}</string></dict></dict>)",
            sheet),
        atlas(
            R"(<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{0,4}}</string></dict></dict>)",
            sheet),
        atlas(
            R"(<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{30,0},{4,4}}</string></dict></dict>)",
            sheet),
        // Rotated, the region is 16 high: past the bottom of the 16 x 16 sheet at y 8.
        atlas(R"(<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,8},{16,8}}</string>
                 <key>rotated</key><true/></dict></dict>)",
              sheet),
        atlas(kGoodFrames, sheet + "<key>density</key><real>0</real>"),
        atlas(kGoodFrames, sheet + "<key>density</key><string>2</string>"),
    };
    for (const auto& text : cases) {
        // A new capture for each case, so a warning from one cannot stand in for the next.
        LogCapture log;
        EXPECT_FALSE(FrameCache::shared().addAtlasFromText(text, "atlas/broken.plist")) << text;
        EXPECT_TRUE(log.has(LogLevel::Warning, "atlas/broken.plist")) << text;
        EXPECT_FALSE(FrameCache::shared().isAtlasLoaded("atlas/broken.plist"));
    }
    EXPECT_EQ(FrameCache::shared().size(), 2u);
    EXPECT_EQ(FrameCache::shared().find("a.png"), nullptr);
    // Without a texture name the picture is the plist's namesake.
    LogCapture log;
    // No such picture exists, so the call fails, and the warning reveals the name that was worked
    // out from the plist's.
    EXPECT_FALSE(FrameCache::shared().addAtlasFromText(atlas(kGoodFrames), "atlas/Nameless.plist"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "atlas/Nameless.png"));
}

TEST_F(FrameCacheTest, AfterClearFramesAreGoneButDrawnOnesStay) {
    ASSERT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));
    auto sprite = Sprite::fromFrame("square.png");
    FrameCache::shared().clear();
    // With both caches emptied, the sprite's frame has to keep the picture alive by itself.
    TextureCache::shared().clear();
    EXPECT_EQ(FrameCache::shared().size(), 0u);
    EXPECT_FALSE(FrameCache::shared().isAtlasLoaded("atlas/sheet.plist"));
    EXPECT_EQ(FrameCache::shared().find("square.png"), nullptr);
    ASSERT_TRUE(sprite->frame()->texture);
    EXPECT_FALSE(sprite->frame()->texture->isPlaceholder());

    // A name of its own per run: the log speaks once per name and process.
    static int run = 0;
    // When the test is repeated in one process the names run square.png#1, square.png#2, so each
    // pass asks for one not yet warned about.
    const std::string name = "square.png#" + std::to_string(++run);
    LogCapture log;
    const auto missing = FrameCache::shared().frameOrPlaceholder("square.png");
    ASSERT_TRUE(missing && missing->texture);
    EXPECT_TRUE(missing->texture->isPlaceholder());
    EXPECT_EQ(missing->size(), (Size{32, 32}));
    FrameCache::shared().frameOrPlaceholder(name);
    FrameCache::shared().frameOrPlaceholder(name);
    EXPECT_EQ(log.count(LogLevel::Warning, name), 1);  // once by name

    ASSERT_TRUE(FrameCache::shared().addAtlas("atlas/sheet.plist"));  // loads again after a clear
    EXPECT_TRUE(FrameCache::shared().find("square.png"));
}
