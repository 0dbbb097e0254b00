#pragma once
// Our own software drawing, used where there is no GPU: composes premultiplied pictures into a
// 32-bit ARGB target. Upright quads (scaled, mirrored or quarter-turned) are drawn from pictures
// resampled once to their drawn size, and turned quads from pictures turned once in fixed steps
// of ResampleCache::kTurnStep degrees, so a frame is mostly plain copies. Coordinates are target pixels, y
// down.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pine/Bitmap.h"
#include "pine/Geometry.h"
#include "pine/ResampleCache.h"

namespace pine {

enum class BlendMode;

class SoftCompositor {
  public:
    struct Point {
        float x, y;
    };
    struct IntRect {
        int x0, y0, x1, y1;  // x1, y1 excluded
    };

    // The target's rows are `stride` words apart. Not owned.
    void setTarget(std::uint32_t* pixels, int width, int height, int stride);
    int width() const { return width_; }
    int height() const { return height_; }

    void clear(Color4 color);
    void setClip(const IntRect& r);
    void clearClip();

    // dst: the picture's bottom-left, bottom-right, top-right, top-left on the target;
    // tex: the texels those corners show (the region's corners, turned for a turned frame).
    // Given `owner` (the shared picture src is), a picture drawn turned has its other turns
    // prepared ahead (ResampleCache::warmTurns).
    void drawQuad(const Bitmap& src, const Point dst[4], const Point tex[4], Color4 color, BlendMode blend,
                  const BitmapPtr* owner = nullptr);
    // A flat colour over the quad.
    void fillQuad(const Point dst[4], Color4 color, BlendMode blend);
    // Copies (blends) the whole bitmap unscaled with its top-left at (x, y).
    void blit(const Bitmap& src, int x, int y, Color4 color, BlendMode blend);

    ResampleCache& cache() { return cache_; }
    // Starts a frame for the cache's bookkeeping.
    void nextFrame() { cache_.nextFrame(); }

  private:
    void blitRegion(const Bitmap& src, int sx, int sy, int w, int h, int x, int y, Color4 color,
                    BlendMode blend);
    // An upright quad resampled onto the target without caching.
    void drawResampled(const Bitmap& src, const ResampleCache::Key& key, int x, int y, Color4 color,
                       BlendMode blend);
    // A turned quad from the cache of pictures turned in fixed steps.
    void drawFromTurned(const Bitmap& src, const Point dst[4], const Point tex[4], Color4 color,
                        BlendMode blend, const BitmapPtr* owner);
    // A turned quad sampled directly (nearest texel).
    void drawTurned(const Bitmap& src, const Point dst[4], const Point tex[4], Color4 color, BlendMode blend);

    static std::uint64_t regionKey(std::uint64_t source, int x, int y);

    std::uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0;
    IntRect clip_{0, 0, 0, 0};
    ResampleCache cache_;
    std::vector<std::uint32_t> rowBuffer_;
    // The size each turned picture region was last drawn at.
    std::unordered_map<std::uint64_t, std::pair<int, int>> lastTurnedSize_;
};

}  // namespace pine
