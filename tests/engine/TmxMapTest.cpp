/*
 * Checks the TMX map reader from two sides: fixture maps loaded from disk, and XML strings handed
 * straight to the parser. The good maps pin down sizes, cells, flips, tileset lookup and what
 * layers inherit from groups. The bad ones must give back no map and an error text, which for
 * parsed strings carries the path passed in. mapWith() builds most of the strings, so a case can
 * spoil one part of a map that would otherwise read, and the refusal can be put down to that part.
 */
#include "pine/TmxMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pine/Assets.h"

using pine::TmxLayer;
using pine::TmxMap;

namespace {

// Gives each test the engine fixtures as asset root, so paths such as maps/csv.tmx resolve below
// that directory.
class TmxMapTest : public ::testing::Test {
  protected:
    // The root is set through a static call and other suites point it elsewhere, so it is set
    // again before each test. TD_FIXTURES must be a string literal, as it is joined to the next
    // one at compile time.
    void SetUp() override { pine::Assets::setRoot(TD_FIXTURES "/engine"); }
};

// A 3 x 2 map over one 2 x 2 tileset of 8-pixel tiles, with `data` as the only layer's data.
std::string mapWith(
    const std::string& data, const std::string& mapAttrs = R"(orientation="orthogonal")",
    const std::string& tileset = R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8"
                        tilecount="4" columns="2"><image source="tiles.png" width="16" height="16"/></tileset>)") {
    // The size and tile attributes are already written here, so mapAttrs must not repeat them: a
    // doubled attribute is not well-formed XML. The data goes in unescaped, which lets a case pass
    // whole elements, or nothing.
    return "<map " + mapAttrs + R"( width="3" height="2" tilewidth="8" tileheight="8">)" + tileset +
           R"(<layer name="l" width="3" height="2">)" + data + "</layer></map>";
}

}  // namespace

// The five files store one map in different ways, so a single set of expectations serves them all
// and a difference points at one decoder or at the external tileset path.
TEST_F(TmxMapTest, EveryEncodingAndTilesetFormReadsTheSameMap) {
    for (const char* file :
         {"maps/csv.tmx", "maps/base64.tmx", "maps/zlib.tmx", "maps/gzip.tmx", "maps/external.tmx"}) {
        SCOPED_TRACE(file);
        std::string error;
        const auto map = TmxMap::load(file, &error);
        // Fatal on purpose, since the map is dereferenced below; a failure here also ends the
        // loop, leaving the later files untried.
        ASSERT_TRUE(map) << error;
        EXPECT_EQ(map->width(), 3);
        EXPECT_EQ(map->height(), 2);
        // Cells times tile size: 3 x 8 = 24 and 2 x 8 = 16.
        EXPECT_EQ(map->pixelSize(), (pine::Size{24, 16}));
        ASSERT_EQ(map->tilesets().size(), 1u);
        const auto& ts = map->tilesets()[0];
        // The external tileset names its image relative to itself.
        EXPECT_EQ(ts.imagePath, "maps/tiles.png");
        EXPECT_EQ(ts.columns, 2);
        EXPECT_EQ(ts.tileCount, 4);
        // tileRect() counts from 0 within the tileset, unlike a gid. With 2 columns, tile 3 is in
        // column 1 of row 1, hence x 8 and y 8.
        EXPECT_EQ(ts.tileRect(3), (pine::Rect{8, 8, 8, 8}));
        ASSERT_EQ(map->layers().size(), 1u);
        const TmxLayer& layer = map->layers()[0];
        // Row by row from the first cell; 0 is an empty cell and has no tileset.
        EXPECT_EQ(layer.gids, (std::vector<std::uint32_t>{1, 2, 0, 3, 4, 2}));
        // The flip of the last cell is kept here and is gone from its gid, which reads as a plain
        // 2 above.
        EXPECT_EQ(layer.flips, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, TmxLayer::kFlipH}));
        // Column 2 of row 1 is index 1 x 3 + 2 = 5, the last cell.
        EXPECT_EQ(layer.gidAt(2, 1), 2u);
        // The first gid is 1 and there are 4 tiles, so gids 1 to 4 belong to this tileset and 5 to
        // none. The result points into the map's own list, so it must not outlive the map.
        EXPECT_EQ(map->tilesetFor(4), &ts);
        EXPECT_EQ(map->tilesetFor(5), nullptr);
    }
}

// In hex the three numbers are E0000002, 20000001 and 10000004: the flags sit in the top four bits
// and the gid below them.
TEST_F(TmxMapTest, FlipBitsAreMaskedOffAndKeptApart) {
    // 2 | H | V | D, then 1 | D, and the hexagonal rotation bit, which we drop.
    const auto map = TmxMap::parse(
        mapWith(R"(<data encoding="csv">3758096386,536870913,268435460,0,0,0</data>)"), "maps/x.tmx");
    ASSERT_TRUE(map);
    const auto& layer = map->layers()[0];
    EXPECT_EQ(layer.gids[0], 2u);
    EXPECT_EQ(layer.flips[0], TmxLayer::kFlipH | TmxLayer::kFlipV | TmxLayer::kFlipD);
    EXPECT_EQ(layer.gids[1], 1u);
    EXPECT_EQ(layer.flips[1], TmxLayer::kFlipD);
    // Were the rotation bit left in, the gid would lie far past the tileset's 4 tiles and the map
    // would be refused.
    EXPECT_EQ(layer.gids[2], 4u);
    EXPECT_EQ(layer.flips[2], 0);
}

// Opacities multiply down the tree, offsets add up, and a hidden group hides what is inside it.
TEST_F(TmxMapTest, GroupsPassTheirLookToTheirLayers) {
    const auto map =
        TmxMap::parse(R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="2">
          <image source="tiles.png" width="16" height="16"/></tileset>
        <layer name="a" opacity="0.5"><data encoding="csv">1</data></layer>
        <objectgroup name="ignored"><object x="1" y="2"/></objectgroup>
        <group name="g" opacity="0.5" offsetx="4" offsety="2">
          <layer name="b" opacity="0.5" offsetx="1"><data><tile gid="2"/></data></layer>
          <group visible="0"><layer name="c"><data encoding="csv">0</data></layer></group>
        </group>
      </map>)",
                      "maps/g.tmx");
    ASSERT_TRUE(map);
    // Groups are flattened in document order, and neither they nor the object group count as
    // layers.
    ASSERT_EQ(map->layers().size(), 3u);
    const auto& a = map->layers()[0];
    const auto& b = map->layers()[1];
    const auto& c = map->layers()[2];
    EXPECT_EQ(a.opacity, 0.5f);
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(b.name, "b");
    EXPECT_EQ(b.gids[0], 2u);
    // 0.5 of the group times 0.5 of the layer. Both are exact in binary, so a plain comparison is
    // enough.
    EXPECT_EQ(b.opacity, 0.25f);
    // 4 + 1 across; down, the layer gives no offset of its own, so the group's 2 stands.
    EXPECT_EQ(b.offset, (pine::Vec2{5, 2}));
    // The layer says nothing about visibility; the inner group's visible="0" decides.
    EXPECT_FALSE(c.visible);
}

// A refusal must come with a message, so a caller can report which map failed.
TEST_F(TmxMapTest, BrokenOrUnsupportedMapsAreRefused) {
    struct Case {
        const char* what;
        std::string xml;
    };
    // Good data for the cases that spoil something else; with it, the data cannot be the reason
    // for the refusal.
    const std::string ok = R"(<data encoding="csv">1,2,0,3,4,2</data>)";
    // Some cases rest on arithmetic. Gid 5 is one past the tileset's 1 to 4, and a first gid of 3
    // leaves cells 1 and 2 without a tileset. Six tiles in 2 columns need 3 rows, 24 pixels, of a
    // 16-pixel image. A side of 60000 makes 3.6 billion cells.
    const std::vector<Case> cases = {
        {"not xml", "<map"},
        {"not a map", "<tileset/>"},
        {"isometric", mapWith(ok, R"(orientation="isometric")")},
        {"hexagonal", mapWith(ok, R"(orientation="hexagonal")")},
        {"no orientation", mapWith(ok, "")},
        {"infinite", mapWith(ok, R"(orientation="orthogonal" infinite="1")")},
        {"gid beyond the tileset", mapWith(R"(<data encoding="csv">1,2,0,3,5,2</data>)")},
        {"gid below the first tileset",
         mapWith(ok, R"(orientation="orthogonal")",
                 R"(<tileset firstgid="3" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="2">
                      <image source="tiles.png" width="16" height="16"/></tileset>)")},
        {"truncated csv", mapWith(R"(<data encoding="csv">1,2,0,3,4</data>)")},
        {"csv too long", mapWith(R"(<data encoding="csv">1,2,0,3,4,2,1</data>)")},
        {"csv with a hole", mapWith(R"(<data encoding="csv">1,2,,3,4,2</data>)")},
        {"csv not numbers", mapWith(R"(<data encoding="csv">1,2,x,3,4,2</data>)")},
        {"truncated base64", mapWith(R"(<data encoding="base64">AQAAAAIAAAAAAAAAAwAAAAQAAA==</data>)")},
        {"bad base64", mapWith(R"(<data encoding="base64">AQAA*AIAAAAA</data>)")},
        {"truncated zlib", mapWith(R"(<data encoding="base64" compression="zlib">eJxjZGBgYGKAAGYg</data>)")},
        {"not zlib",
         mapWith(R"(<data encoding="base64" compression="zlib">AQAAAAIAAAAAAAAAAwAAAAQAAAACAACA</data>)")},
        {"zstd", mapWith(R"(<data encoding="base64" compression="zstd">KLUv/QBYYQAA</data>)")},
        {"unknown encoding", mapWith(R"(<data encoding="hex">01</data>)")},
        {"no data", mapWith("")},
        {"chunks",
         mapWith(
             R"(<data encoding="csv"><chunk x="0" y="0" width="3" height="2">1,2,0,3,4,2</chunk></data>)")},
        {"missing tsx",
         mapWith(ok, R"(orientation="orthogonal")", R"(<tileset firstgid="1" source="nowhere.tsx"/>)")},
        {"tileset of single pictures",
         mapWith(ok, R"(orientation="orthogonal")",
                 R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="0">
                      <tile id="0"><image source="a.png" width="8" height="8"/></tile></tileset>)")},
        {"tiles past the image",
         mapWith(ok, R"(orientation="orthogonal")",
                 R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="6" columns="2">
                      <image source="tiles.png" width="16" height="16"/></tileset>)")},
        {"zero width",
         R"(<map orientation="orthogonal" width="0" height="2" tilewidth="8" tileheight="8"/>)"},
        {"huge",
         R"(<map orientation="orthogonal" width="60000" height="60000" tilewidth="8" tileheight="8"/>)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TmxMap::parse(c.xml, "maps/broken.tmx", &error)) << c.what;
        // parse() reads no map from this path; it serves as the name in the message.
        EXPECT_NE(error.find("maps/broken.tmx"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(TmxMap::load("maps/absent.tmx", &error));
    EXPECT_FALSE(error.empty());
}

// Numbers that would overflow the tileset's arithmetic are refused with the field and its range.
TEST_F(TmxMapTest, TilesetNumbersOutsideTheirRangesAreRefusedByName) {
    struct Case {
        // Must hold tilecount and columns, which the shared text below leaves out.
        const char* attributes;  // replace the tileset's own
        const char* message;
    };
    // The limits themselves are allowed, as the wide map below shows. 99999999999 does not fit 32
    // bits, yet the message must quote it unchanged, so it cannot be cut down while being read.
    const Case cases[] = {
        {R"(tilecount="4" columns="2147483647")",
         "<tileset> columns 2147483647 is outside the allowed range 0..16384"},
        {R"(tilecount="4" columns="2" margin="2147483647")",
         "margin 2147483647 is outside the allowed range 0..16384"},
        {R"(tilecount="4" columns="2" spacing="2147483600")",
         "spacing 2147483600 is outside the allowed range"},
        {R"(tilecount="4" columns="2" spacing="-1")", "spacing -1 is outside the allowed range 0..16384"},
        {R"(tilecount="99999999999" columns="2")",
         "tilecount 99999999999 is outside the allowed range 0..4194304"},
        {R"(tilecount="4" columns="2" tilewidth="9000")",
         "tilewidth 9000 is outside the allowed range 1..4096"},
    };
    for (const Case& c : cases) {
        // The shared tilewidth comes first, so the search below finds it and not the case's own;
        // the 14 characters taken out include the space after it.
        std::string tileset = std::string(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" )") +
                              c.attributes +
                              R"(><image source="tiles.png" width="16" height="16"/></tileset>)";
        // A later attribute of the same name would not parse: the defaults give way.
        if (std::string(c.attributes).find("tilewidth") != std::string::npos)
            tileset.replace(tileset.find(R"(tilewidth="8" )"), 14, "");
        std::string error;
        EXPECT_FALSE(TmxMap::parse(
            mapWith(R"(<data encoding="csv">1,2,0,3,4,2</data>)", R"(orientation="orthogonal")", tileset),
            "maps/broken.tmx", &error))
            << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind() from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("maps/broken.tmx: ", 0), 0u) << error;
    }
    // Without an image size, a wide tileset still reads: its rectangles are worked out wide.
    std::string error;
    const auto map = TmxMap::parse(
        mapWith(
            R"(<data encoding="csv">1,2,0,3,4,2</data>)", R"(orientation="orthogonal")",
            R"(<tileset firstgid="1" name="t" tilewidth="4096" tileheight="4096" spacing="16384" margin="16384"
                     tilecount="4194304" columns="1"><image source="tiles.png"/></tileset>)"),
        "maps/wide.tmx", &error);
    ASSERT_TRUE(map) << error;
    // The last tile of a single column lies 4194303 steps of 20480 pixels down, about 86 billion,
    // where 32-bit integers end near 2.1 billion.
    EXPECT_EQ(map->tilesets()[0].tileRect(4194303).origin.y, 16384.0f + 4194303.0f * (4096.0f + 16384.0f));
}

// NaN compares false with both ends of a range, so it slips through a check that asks only whether
// a value is too small or too large. 1e39 is a valid double but more than a float can hold.
TEST_F(TmxMapTest, LayerLooksOutsideTheirRangesAreRefused) {
    for (const char* look :
         {R"(opacity="nan")", R"(opacity="2")", R"(offsetx="1e39")", R"(offsety="-inf")"}) {
        std::string xml = mapWith(R"(<data encoding="csv">1,2,0,3,4,2</data>)");
        // Replaces the 15 characters of the tag's start with the same text plus the attribute
        // under test.
        xml.replace(xml.find(R"(<layer name="l")"), 15, std::string(R"(<layer name="l" )") + look);
        std::string error;
        EXPECT_FALSE(TmxMap::parse(xml, "maps/broken.tmx", &error)) << look;
        EXPECT_NE(error.find("is outside the allowed range"), std::string::npos) << error;
    }
}
