#pragma once
// A Tiled map drawn as one picture: every non-empty cell of every visible layer is a quad of
// its tileset's texture, in layer order, rows from the top. The content size is the map's pixel
// size over the tileset textures' density; the anchor is (0, 0) and row 0 of the file is at the
// top. Tiles taller or wider than the map's cells stand on the cell's bottom-left corner, as in
// the Tiled editor; flipped tiles are drawn flipped.
//
// Drawn in software, the map is composed once into one picture (the first time it is drawn) and
// then drawn as that one quad.
//
// A missing or broken map is logged and gives an empty node; a missing tileset picture draws
// placeholder checks in its tiles' place.

#include <memory>
#include <string>
#include <vector>

#include "pine/Node.h"
#include "pine/SpriteFrame.h"

namespace pine {

class SoftCompositor;
class TmxMap;

class TileMap : public Node {
  public:
    // Empty.
    TileMap() = default;
    explicit TileMap(const TmxMap& map);
    // The map of the file (asset path); empty, logged, when it cannot be read.
    static std::unique_ptr<TileMap> fromFile(const std::string& path);

    bool isEmpty() const { return quads_.empty(); }
    // Quads drawn per frame (hidden layers excluded).
    std::size_t tileCount() const { return quads_.size(); }
    // Size of one map cell in design units.
    Size tileSize() const { return tileSize_; }

    void draw(Renderer& renderer, const DrawContext& ctx) override;

  private:
    // The tiles in one premultiplied picture at the tiles' density, covering `composedBox_`.
    void compose();
    // Draws the tiles into a picture whose top-left is (x0, y0) in node space, h pixels high.
    void drawTiles(SoftCompositor& soft, float x0, float y0, int h, float density) const;

    struct Quad {
        SpriteFramePtr frame;
        Vec2 corners[4];  // node space: the picture's bottom-left, bottom-right, top-right, top-left
        std::uint8_t alpha;
    };
    std::vector<Quad> quads_;
    Size tileSize_;
    SpriteFramePtr composed_;
    Rect composedBox_;  // node space
    bool composeTried_ = false;
};

}  // namespace pine
