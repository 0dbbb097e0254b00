#pragma once
// The data of a Tiled map (".tmx"), the subset the game draws:
//   <map orientation="orthogonal" width="W" height="H" tilewidth="TW" tileheight="TH">
//     <tileset firstgid="1" source="ground.tsx"/>            external, path beside the map
//     <tileset firstgid="65" name=".." tilewidth=".." tileheight=".." spacing="0" margin="0"
//              columns="8" tilecount="64"><image source="deco.png" width=".." height=".."/>
//     </tileset>
//     <layer name=".." width="W" height="H" visible="1" opacity="1" offsetx="0" offsety="0">
//       <data encoding="csv">1,2,0,...</data>    or encoding="base64" with compression
//     </layer>                                    absent, "zlib" or "gzip"; or <tile gid=".."/>
//   </map>
// Group layers are flattened (their visibility, opacity and offset apply to what they hold);
// object groups and image layers are ignored. Gids are stored with the flip bits taken off
// (kept apart in `flips`); 0 is an empty cell. Rows run from the top of the map, pixels are
// y down as in the file.
//
// Refused, with an error: other orientations, infinite maps, tilesets without one image, zstd
// data, a data size that does not match the layer, and a gid that no tileset holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pine/Geometry.h"

namespace pine {

struct TmxTileset {
    std::uint32_t firstGid = 1;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int columns = 0;
    int tileCount = 0;
    std::string imagePath;  // asset path
    int imageWidth = 0;
    int imageHeight = 0;

    // The tile's pixel rectangle in the image (origin top-left).
    Rect tileRect(std::uint32_t localId) const;
};

struct TmxLayer {
    enum Flip : std::uint8_t { kFlipH = 1, kFlipV = 2, kFlipD = 4 };

    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1.0f;
    Vec2 offset;                      // pixels, y down
    std::vector<std::uint32_t> gids;  // width * height, row by row from the top
    std::vector<std::uint8_t> flips;  // Flip bits, same layout

    std::uint32_t gidAt(int column, int row) const {
        return gids[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(column)];
    }
};

class TmxMap {
  public:
    // Reads the map file and any external tileset through Assets.
    static std::optional<TmxMap> load(const std::string& assetPath, std::string* error = nullptr);
    // `assetPath` is where the text came from: external tilesets and images are found beside it.
    static std::optional<TmxMap> parse(std::string_view xml, const std::string& assetPath,
                                       std::string* error = nullptr);

    int width() const { return width_; }  // in tiles
    int height() const { return height_; }
    int tileWidth() const { return tileWidth_; }  // in pixels
    int tileHeight() const { return tileHeight_; }
    Size pixelSize() const {
        return {static_cast<float>(width_ * tileWidth_), static_cast<float>(height_ * tileHeight_)};
    }
    // By ascending first gid.
    const std::vector<TmxTileset>& tilesets() const { return tilesets_; }
    // In drawing order, bottom first.
    const std::vector<TmxLayer>& layers() const { return layers_; }
    // The tileset holding the gid (flip bits already off), or null.
    const TmxTileset* tilesetFor(std::uint32_t gid) const;

  private:
    friend class TmxReader;
    TmxMap() = default;

    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::vector<TmxTileset> tilesets_;
    std::vector<TmxLayer> layers_;
};

}  // namespace pine
