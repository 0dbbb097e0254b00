/*
 * Draws small tile maps into an offscreen target and compares single pixels with the colours
 * expected there, once through SDL and once in software. Maps come from fixture files or from XML
 * written in the test, which fromText() parses. A test builds a map, passes it to render() and
 * then reads pixels through the target. Y grows upwards, so the top row of a two-row map lies at y
 * 8 to 15. The asset root and the default texture density are shared by the process, and the
 * fixture sets the one before and the other after each test.
 */
#include "pine/TileMap.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "OffscreenTarget.h"
#include "pine/Assets.h"
#include "pine/TextureCache.h"
#include "pine/TmxMap.h"

using namespace pine;

namespace {

// The fixture maps are 3 x 2 cells of 8 pixels over tiles.png: 1 red, 2 green|yellow (left|right
// halves), 3 blue, 4 quarters (red green over blue white). Top row 1 2 0, bottom row 3 4 and 2
// flipped horizontally.
struct TileMapTest : ::testing::TestWithParam<Way> {
    void SetUp() override { Assets::setRoot(TD_FIXTURES "/engine"); }
    // The density outlives the test, and at any value but 1 a later map would not measure one unit
    // per pixel.
    void TearDown() override { TextureCache::shared().setDefaultDensity(1.0f); }

    void render(Node& node) {
        // Cleared to opaque black, so "0,0,0" in a test means that nothing was drawn there.
        target.renderer().beginFrame({0, 0, 0, 255});
        node.visit(target.renderer(), DrawContext{});
        target.renderer().endFrame();
    }
    std::string colourAt(int x, int y) {
        const SDL_Color c = target.pixel(x, y);
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    // Exactly the size of the fixture maps: 3 * 8 by 2 * 8 pixels.
    OffscreenTarget target{24, 16, GetParam()};
};

// The path given to the parser only serves as a base for relative names: "tiles.png" is looked for
// in maps/. A parse error is recorded as a test failure and an empty map returned, so callers can
// use the result without a null check.
std::unique_ptr<TileMap> fromText(const std::string& xml) {
    std::string error;
    const auto map = TmxMap::parse(xml, "maps/inline.tmx", &error);
    EXPECT_TRUE(map) << error;
    return map ? std::make_unique<TileMap>(*map) : std::make_unique<TileMap>();
}

// A 16 x 16 picture in two columns of 8-pixel tiles gives four tiles, numbered 1 to 4 from the
// firstgid.
const char* kTileset =
    R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="2">
                          <image source="tiles.png" width="16" height="16"/></tileset>)";

}  // namespace

TEST_P(TileMapTest, DrawsEachCellWithRowZeroAtTheTop) {
    for (const char* file : {"maps/csv.tmx", "maps/zlib.tmx", "maps/external.tmx"}) {
        SCOPED_TRACE(file);
        auto map = TileMap::fromFile(file);
        EXPECT_EQ(map->contentSize(), (Size{24, 16}));
        EXPECT_EQ(map->anchorPoint(), (Vec2{0, 0}));
        // Five of the six cells hold a tile; the cell with 0 is not counted.
        EXPECT_EQ(map->tileCount(), 5u);
        render(*map);
        // Drawn in software the map is composed once and drawn as one picture.
        EXPECT_EQ(target.renderer().quadsThisFrame(), GetParam() == Way::Sdl ? 5 : 1);
        EXPECT_EQ(colourAt(4, 12), "255,0,0");      // gid 1, top left
        // The second column covers x 8 to 15, so 9 falls in the tile's left half and 14 in its
        // right half.
        EXPECT_EQ(colourAt(9, 12), "0,255,0");      // gid 2: green on its left...
        EXPECT_EQ(colourAt(14, 12), "255,255,0");   // ...yellow on its right
        EXPECT_EQ(colourAt(20, 12), "0,0,0");       // empty cell
        EXPECT_EQ(colourAt(4, 4), "0,0,255");       // gid 3, bottom left
        EXPECT_EQ(colourAt(14, 2), "255,255,255");  // gid 4, its bottom-right quarter
        EXPECT_EQ(colourAt(17, 4), "255,255,0");    // gid 2 flipped: yellow now on the left
        EXPECT_EQ(colourAt(22, 4), "0,255,0");
    }
}

TEST_P(TileMapTest, EveryFlipDrawsAsInTiled) {
    // gid 4's quarters as seen (top-left, top-right, bottom-left, bottom-right) for each flip.
    struct Case {
        std::uint32_t flags;
        const char* quarters;
    };
    // The flip flags are the top three bits of a cell's number: horizontal, vertical and diagonal.
    const std::uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u;
    // The diagonal flip swaps the top-right and bottom-left quarters and is applied before the
    // other two. For D | H, RGBW first becomes RBGW, and mirroring left to right then gives BRWG.
    const Case cases[] = {
        {0, "RGBW"},         {H, "GRWB"}, {V, "BWRG"},
        {H | V, "WBGR"},     {D, "RBGW"}, {D | H, "BRWG"},  // a quarter turn clockwise
        {D | V, "GWRB"},                                    // anticlockwise
        {D | H | V, "WGBR"},
    };
    const auto name = [&](int x, int y) {
        const SDL_Color c = target.pixel(x, y);
        // White is tested first because it has all three channels and would otherwise be taken for
        // red.
        return c.r && c.g && c.b ? 'W' : c.r ? 'R' : c.g ? 'G' : c.b ? 'B' : '.';
    };
    for (const auto& c : cases) {
        auto map = fromText(std::string(R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8"
            tileheight="8">)") +
                            kTileset + "<layer><data encoding=\"csv\">" + std::to_string(4u | c.flags) +
                            "</data></layer></map>");
        render(*map);
        // The order is that of the table: the upper quarters are at y 6, the lower ones at y 2.
        const std::string seen{name(2, 6), name(6, 6), name(2, 2), name(6, 2)};
        EXPECT_EQ(seen, c.quarters) << "flags " << std::hex << c.flags;
    }
}

TEST_P(TileMapTest, SizeIsInDesignUnitsAtTheTextureDensity) {
    // Empties the cache so that the tile picture is loaded anew under density 2. The clear at the
    // end keeps that picture from reaching later tests.
    TextureCache::shared().clear();
    TextureCache::shared().setDefaultDensity(2.0f);
    auto map = TileMap::fromFile("maps/csv.tmx");
    // 24 x 16 pixels at two pixels per unit make 12 x 8 units, and each 8-pixel tile makes 4.
    EXPECT_EQ(map->contentSize(), (Size{12, 8}));
    EXPECT_EQ(map->tileSize(), (Size{4, 4}));
    // The anchor is the bottom-left corner, so the map now covers x 6 to 18 and y 4 to 12, and x 4
    // lies outside it.
    map->setPosition(6, 4);
    render(*map);
    EXPECT_EQ(colourAt(8, 10), "255,0,0");  // gid 1 now spans (6..10, 8..12)
    EXPECT_EQ(colourAt(4, 10), "0,0,0");
    TextureCache::shared().clear();
}

TEST_P(TileMapTest, TallTilesStandOnTheirCell) {
    // 8 x 16 tiles over 8 x 8 cells: the first tile is the image's left column, red over blue.
    auto map = fromText(R"(<map orientation="orthogonal" width="1" height="2" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="tall" tilewidth="8" tileheight="16" tilecount="2" columns="2">
          <image source="tiles.png" width="16" height="16"/></tileset>
        <layer><data encoding="csv">0,1</data></layer></map>)");
    render(*map);
    // The tile belongs to the lower cell but is two cells high. Its foot is at y 0 and it reaches
    // up over the empty cell, with its red half at y 8 to 15 and its blue half below.
    EXPECT_EQ(colourAt(4, 12), "255,0,0");
    EXPECT_EQ(colourAt(4, 3), "0,0,255");
}

TEST_P(TileMapTest, LayerVisibilityAndOpacity) {
    auto map = fromText(std::string(R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8"
        tileheight="8">)") +
                        kTileset + R"(
        <layer name="under"><data encoding="csv">3</data></layer>
        <layer name="hidden" visible="0"><data encoding="csv">1</data></layer>
        <layer name="glass" opacity="0.5"><data encoding="csv">4</data></layer></map>)");
    // Each layer has one tile and the hidden layer is left out of the count.
    EXPECT_EQ(map->tileCount(), 2u);
    render(*map);
    const SDL_Color c = target.pixel(6, 2);  // the white quarter at half over blue
    // Half of white over blue gives 255 * 0.5 = 127.5 in red and green, with a margin of 2 for
    // rounding. Blue is full in both colours and stays at 255.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_EQ(c.b, 255);
}

TEST_P(TileMapTest, BrokenFilesGiveAnEmptyLoggedMap) {
    for (const char* file : {"maps/absent.tmx", "atlas/sheet.plist"}) {
        LogCapture log;
        auto map = TileMap::fromFile(file);
        // A file that gives no map still yields an object, empty and of size zero, which can be
        // drawn and adds no quads.
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->isEmpty());
        EXPECT_EQ(map->contentSize(), (Size{0, 0}));
        EXPECT_TRUE(log.has(LogLevel::Warning, file)) << file;
        render(*map);
        EXPECT_EQ(target.renderer().quadsThisFrame(), 0);
    }
}

TEST_P(TileMapTest, AMissingTilesetPictureDrawsPlaceholders) {
    static int run = 0;  // missing pictures are logged once per name and process
    // The two ways run in one process, so each asks for a name of its own and gets its own
    // warning.
    const std::string picture = "gone" + std::to_string(++run) + ".png";
    LogCapture log;
    auto map = fromText(R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="2">
          <image source=")" +
                        picture + R"(" width="16" height="16"/></tileset>
        <layer><data encoding="csv">1</data></layer></map>)");
    EXPECT_TRUE(log.has(LogLevel::Warning, "maps/" + picture));
    // The size follows from the map's cells, so it holds without the picture.
    EXPECT_EQ(map->contentSize(), (Size{8, 8}));
    render(*map);
    EXPECT_EQ(colourAt(2, 6), "255,0,255");
}

// Runs every TEST_P above once for each way of drawing.
INSTANTIATE_TEST_SUITE_P(BothWays, TileMapTest, ::testing::Values(Way::Sdl, Way::Soft), wayName);
