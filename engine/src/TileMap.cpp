#include "pine/TileMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "pine/Log.h"
#include "pine/Renderer.h"
#include "pine/ResampleCache.h"
#include "pine/SoftCompositor.h"
#include "pine/TextureCache.h"
#include "pine/TmxMap.h"

namespace pine {

namespace {

std::uint8_t mul8(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Which corner of the cell each corner of the picture (bottom-left, bottom-right, top-right,
// top-left) goes to, once Tiled's flips are applied: diagonal first, then horizontal, then
// vertical. SDL's software renderer copies any upright quad as a rectangle, which can mirror but
// not turn; so a flip that amounts to a quarter turn uses the frame turned instead (the renderer
// draws a turned frame as triangles), and the quad's corners take up the rest.
struct Placement {
    bool turned = false;
    int corner[4] = {0, 1, 2, 3};
};

Placement placement(std::uint8_t flips) {
    // The picture's corners in texture terms (u right, v down).
    const int u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
    Placement p;
    for (int c = 0; c < 4; ++c) {
        int x = u[c], y = v[c];
        if (flips & TmxLayer::kFlipD) std::swap(x, y);
        if (flips & TmxLayer::kFlipH) x = 1 - x;
        if (flips & TmxLayer::kFlipV) y = 1 - y;
        p.corner[c] = y == 1 ? x : 3 - x;  // bottom-left 0, bottom-right 1, top-right 2, top-left 3
    }
    // A turn keeps the corners' order (each next corner one step on); a mirror reverses it.
    const bool turn = (p.corner[1] - p.corner[0] + 4) % 4 == 1;
    const bool quarterTurn = turn && p.corner[0] % 2 == 1;
    if (quarterTurn) {
        // A turned frame samples the picture's corner c at what was corner c + 1.
        const Placement plain = p;
        p.turned = true;
        for (int c = 0; c < 4; ++c) p.corner[c] = plain.corner[(c + 3) % 4];
    }
    return p;
}

}  // namespace

TileMap::TileMap(const TmxMap& map) {
    auto& textures = TextureCache::shared();
    // One texture (or placeholder) per tileset; the first real texture sets the map's density.
    std::vector<TexturePtr> sheets;
    float density = 0.0f;
    for (const auto& ts : map.tilesets()) {
        TexturePtr t = textures.load(ts.imagePath);
        if (t && ts.imageWidth > 0 &&
            (t->pixelWidth() != ts.imageWidth || t->pixelHeight() != ts.imageHeight)) {
            logWarning("tileset " + ts.name + ": " + ts.imagePath + " is not of the size the map says");
        }
        if (t && density == 0.0f) density = t->density();
        sheets.push_back(std::move(t));
    }
    if (density <= 0.0f) density = textures.defaultDensity();

    const Size pixels = map.pixelSize();
    setContentSize({pixels.width / density, pixels.height / density});
    tileSize_ = {static_cast<float>(map.tileWidth()) / density,
                 static_cast<float>(map.tileHeight()) / density};

    // Frames per gid, plain or turned (see Placement).
    std::map<std::pair<std::uint32_t, bool>, SpriteFramePtr> frames;
    const auto frameOf = [&](std::uint32_t gid, const TmxTileset& ts, bool turned) -> SpriteFramePtr {
        auto& f = frames[{gid, turned}];
        if (f) return f;
        const auto index = static_cast<std::size_t>(&ts - map.tilesets().data());
        if (!sheets[index]) {
            f = textures.placeholder(
                {static_cast<float>(ts.tileWidth) / density, static_cast<float>(ts.tileHeight) / density});
            return f;
        }
        auto frame = std::make_shared<SpriteFrame>();
        frame->texture = sheets[index];
        frame->pixelRect = ts.tileRect(gid - ts.firstGid);
        frame->rotated = turned;
        frame->name = ts.name + "#" + std::to_string(gid - ts.firstGid);
        f = std::move(frame);
        return f;
    };

    for (const auto& layer : map.layers()) {
        const auto alpha = static_cast<std::uint8_t>(std::lround(layer.opacity * 255.0f));
        if (!layer.visible || alpha == 0) continue;
        for (int row = 0; row < layer.height; ++row) {
            for (int col = 0; col < layer.width; ++col) {
                const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(layer.width) +
                                      static_cast<std::size_t>(col);
                const std::uint32_t gid = layer.gids[i];
                if (gid == 0) continue;
                const TmxTileset* ts = map.tilesetFor(gid);
                if (!ts) continue;
                const std::uint8_t flips = layer.flips[i];
                const bool diagonal = (flips & TmxLayer::kFlipD) != 0;
                // Pixels, y down: the tile stands on its cell's bottom-left corner.
                const float w = static_cast<float>(diagonal ? ts->tileHeight : ts->tileWidth);
                const float h = static_cast<float>(diagonal ? ts->tileWidth : ts->tileHeight);
                const float left = static_cast<float>(col * map.tileWidth()) + layer.offset.x;
                const float bottom = static_cast<float>((row + 1) * map.tileHeight()) + layer.offset.y;
                const float x0 = left / density, x1 = (left + w) / density;
                const float y0 = (pixels.height - bottom) / density,
                            y1 = (pixels.height - bottom + h) / density;
                const Vec2 box[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                const Placement place = placement(flips);
                Quad q{frameOf(gid, *ts, place.turned), {}, alpha};
                for (int c = 0; c < 4; ++c) q.corners[c] = box[place.corner[c]];
                quads_.push_back(std::move(q));
            }
        }
    }
}

std::unique_ptr<TileMap> TileMap::fromFile(const std::string& path) {
    std::string error;
    const auto map = TmxMap::load(path, &error);
    if (!map) {
        logWarning("tiled map " + error);
        return std::make_unique<TileMap>();
    }
    return std::make_unique<TileMap>(*map);
}

void TileMap::drawTiles(SoftCompositor& soft, float x0, float y0, int h, float density) const {
    for (const auto& q : quads_) {
        const SpriteFrame& f = *q.frame;
        SoftCompositor::Point dst[4], tex[4];
        for (int c = 0; c < 4; ++c)
            dst[c] = {(q.corners[c].x - x0) * density,
                      static_cast<float>(h) - (q.corners[c].y - y0) * density};
        const float u0 = f.pixelRect.minX(), u1 = f.pixelRect.maxX();
        const float v0 = f.pixelRect.minY(), v1 = f.pixelRect.maxY();
        if (f.rotated) {
            tex[0] = {u0, v0}, tex[1] = {u0, v1}, tex[2] = {u1, v1}, tex[3] = {u1, v0};
        } else {
            tex[0] = {u0, v1}, tex[1] = {u1, v1}, tex[2] = {u1, v0}, tex[3] = {u0, v0};
        }
        soft.drawQuad(*f.texture->bitmap(), dst, tex, Color4{255, 255, 255, q.alpha}, BlendMode::Alpha);
    }
}

void TileMap::compose() {
    composeTried_ = true;
    if (quads_.empty()) return;
    // Tilesets not decoded yet (pictures decode when first drawn) are decoded now, together.
    std::vector<Texture*> undecoded;
    for (const auto& q : quads_)
        if (q.frame->texture && !q.frame->texture->isDecoded()) undecoded.push_back(q.frame->texture.get());
    TextureCache::shared().decodeLazy(undecoded);
    float density = 0.0f;
    float x0 = quads_[0].corners[0].x, x1 = x0, y0 = quads_[0].corners[0].y, y1 = y0;
    for (const auto& q : quads_) {
        if (!q.frame->texture || !q.frame->texture->bitmap()) return;
        if (density == 0.0f && !q.frame->texture->isPlaceholder()) density = q.frame->texture->density();
        for (const Vec2& c : q.corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
    }
    if (density <= 0.0f) density = 1.0f;
    // Whole pixels of the tiles' own density: tiles land on the pixels they would cover alone.
    x0 = std::floor(x0 * density) / density;
    y0 = std::floor(y0 * density) / density;
    const int w = static_cast<int>(std::ceil((x1 - x0) * density));
    const int h = static_cast<int>(std::ceil((y1 - y0) * density));
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > 8192L * 8192L) return;
    auto bitmap = std::make_shared<Bitmap>(w, h, Bitmap::Unset{});
    // Bands of rows on several threads, each drawing every tile clipped to its band: the same
    // pixels as one pass.
    ResampleCache::forRows(h, static_cast<long>(w) * h, [&](int band0, int band1) {
        std::fill(bitmap->row(band0), bitmap->row(band0) + static_cast<std::ptrdiff_t>(band1 - band0) * w,
                  0u);
        SoftCompositor soft;
        soft.setTarget(bitmap->pixels.data(), w, h, w);
        soft.setClip({0, band0, w, band1});
        drawTiles(soft, x0, y0, h, density);
    });
    bitmap->findOpaque();
    if (!bitmap->opaque) bitmap->findSpans();
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = TextureCache::shared().fromBitmap(std::move(bitmap), "<tiled map>", density);
    frame->pixelRect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    frame->name = "<tiled map>";
    composedBox_ = {x0, y0, static_cast<float>(w) / density, static_cast<float>(h) / density};
    composed_ = std::move(frame);
}

void TileMap::draw(Renderer& renderer, const DrawContext& ctx) {
    if (renderer.isSoftware()) {
        if (!composeTried_ && renderer.isCollecting()) {
            // The tilesets decode with the frame's other new pictures; composed when drawn.
            for (const auto& q : quads_) {
                const Vec2 corners[4] = {ctx.world.apply(q.corners[0]), ctx.world.apply(q.corners[1]),
                                         ctx.world.apply(q.corners[2]), ctx.world.apply(q.corners[3])};
                renderer.drawQuad(*q.frame, corners, ctx.color, BlendMode::Alpha);
            }
            return;
        }
        if (!composeTried_) compose();
        if (composed_) {
            const Rect& b = composedBox_;
            const Vec2 corners[4] = {
                ctx.world.apply({b.minX(), b.minY()}), ctx.world.apply({b.maxX(), b.minY()}),
                ctx.world.apply({b.maxX(), b.maxY()}), ctx.world.apply({b.minX(), b.maxY()})};
            renderer.drawQuad(*composed_, corners, ctx.color, BlendMode::Alpha);
            return;
        }
    }
    for (const auto& q : quads_) {
        const Vec2 corners[4] = {ctx.world.apply(q.corners[0]), ctx.world.apply(q.corners[1]),
                                 ctx.world.apply(q.corners[2]), ctx.world.apply(q.corners[3])};
        Color4 color = ctx.color;
        color.a = mul8(color.a, q.alpha);
        renderer.drawQuad(*q.frame, corners, color, BlendMode::Alpha);
    }
}

}  // namespace pine
