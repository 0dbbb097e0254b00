#pragma once
// Our own software drawing, used where there is no GPU: composes premultiplied pictures into a
// 32-bit ARGB target. Upright quads (scaled, mirrored or quarter-turned) are drawn from pictures
// resampled once to their drawn size, and turned quads from pictures turned once in fixed steps
// of ResampleCache::kTurnStep degrees, so a frame is mostly plain copies. Coordinates are target pixels, y
// down.
//
// Outside a frame every call draws at once. Between beginFrame() and endFrame() the calls are only
// kept, in order; endFrame() makes the pictures the frame lacks together, then draws a heavy
// frame in bands of rows on the worker pool, each band drawing every quad clipped to its rows:
// the same pixels as drawing them one by one.

#include <cstdint>
#include <deque>
#include <memory>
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
        bool operator==(const Point&) const = default;
    };
    struct IntRect {
        int x0, y0, x1, y1;  // x1, y1 excluded
        bool operator==(const IntRect&) const = default;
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
    // prepared ahead (ResampleCache::warmTurns). Inside a frame, src must live until endFrame().
    void drawQuad(const Bitmap& src, const Point dst[4], const Point tex[4], Color4 color, BlendMode blend,
                  const BitmapPtr* owner = nullptr);
    // A flat colour over the quad.
    void fillQuad(const Point dst[4], Color4 color, BlendMode blend);
    // Copies (blends) the whole bitmap unscaled with its top-left at (x, y).
    void blit(const Bitmap& src, int x, int y, Color4 color, BlendMode blend);

    // Starts a frame (for the cache's bookkeeping too): nothing is drawn until endFrame().
    void beginFrame();
    void endFrame();

    // How a frame is drawn: in bands when it is heavy enough to pay for waking the workers
    // (Auto), or always one way (tests, benchmarks).
    enum class Split { Auto, Whole, Bands };
    void setSplit(Split split) { split_ = split; }
    // The bands the last frame was drawn in (1: on this thread alone; 0: not drawn, see below).
    int bandsLastFrame() const { return bandsLastFrame_; }

    // With skipping on, a frame whose calls are those of the frame before (same pictures, places,
    // tints, clips, order) is not drawn again: the target still holds it. Only for a target
    // nothing else writes to; invalidate() after anything else did.
    void setSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    // Whether the last frame was left as the one before.
    bool unchangedLastFrame() const { return unchanged_; }
    void invalidate();
    // With skipping on, a frame that differs from the one before in a few small places is drawn
    // only there: the parts of the target the calls that differ touch (in either frame), in a few
    // rectangles. After a frame drawn whole (or not at all) the list is empty.
    const std::vector<IntRect>& damageLastFrame() const { return damage_; }

    // The floor: the leading calls a frame shares with the frame before (a battle's background,
    // map and still props), composed once, kept, and copied in under the rest while they stay.
    // Auto keeps one when it saves more than the copy costs; tests force either way.
    enum class Floor { Auto, Off, Always };
    void setFloor(Floor floor);
    // Calls the last frame took from the floor instead of drawing them.
    int floorCallsLastFrame() const { return floorCallsLastFrame_; }
    // How many times a floor was composed and kept (each time a copy of the whole target).
    std::size_t floorsKept() const { return floorsKept_; }
    // Calls of the last frame left out because a later one covers the whole target opaquely.
    int coveredCallsLastFrame() const { return coveredCallsLastFrame_; }

    ResampleCache& cache() { return cache_; }

    // One call of a frame as drawn (benchmarks compose the same calls with another library).
    struct Call {
        enum class Kind : std::uint8_t { Set, Fill, Copy, Sampled } kind = Kind::Set;
        BlendMode blend;
        Color4 color;
        IntRect box;              // the target pixels it may touch, clipped
        std::uint32_t pixel = 0;  // Set, Fill: premultiplied
        const Bitmap* picture =
            nullptr;                   // Copy: the picture copied (resampled or turned); Sampled: the source
        std::shared_ptr<Bitmap> made;  // Copy: plain rows of a one-frame or packed picture
        int x = 0, y = 0;              // Copy: where the picture's top-left lands
        Point dst[4]{}, tex[4]{};      // Sampled
    };
    // While set, every frame's calls replace the log's contents, in order.
    void setCallLog(std::vector<Call>* log) { callLog_ = log; }

  private:
    // One drawing call, kept until the frame is drawn. `box` is the part of the target it may
    // touch (inside its clip); a band draws the rows of it that are its own.
    struct Op {
        enum class Kind : std::uint8_t { Set, Fill, Copy, Resampled, Sampled };
        Kind kind;
        BlendMode blend;
        Color4 color;
        IntRect box;
        std::uint32_t pixel = 0;                         // Set, Fill: premultiplied
        const Bitmap* src = nullptr;                     // Copy, Resampled, Sampled
        const std::unique_ptr<Bitmap>* made = nullptr;   // Copy from the cache, made by endFrame
        int x = 0, y = 0, sx = 0, sy = 0, w = 0, h = 0;  // Copy: region (sx, sy, w, h) at (x, y)
        const ResampleCache::Rows* rows = nullptr;       // Resampled
        Point dst[4]{}, tex[4]{};                        // Sampled
        int writeX0 = 0, writeX1 = 1 << 30;              // Sampled: the columns it may write
    };

    // What makes a call's pixels: equal signatures draw equal pixels on the same target.
    struct Signature {
        std::uint64_t src = 0, made = 0;  // picture ids (made: the cached picture drawn)
        IntRect box{};
        std::uint32_t pixel = 0, color = 0;
        int x = 0, y = 0, sx = 0, sy = 0, w = 0, h = 0;
        Point dst[4]{}, tex[4]{};
        Op::Kind kind = Op::Kind::Set;
        BlendMode blend{};
        bool operator==(const Signature&) const = default;
    };

    void submit(const Op& op);
    Signature signatureOf(const Op& op);
    // Whether the call leaves every pixel of the target as its own, whatever was under it.
    bool coversTarget(const Op& op) const;
    static long costOf(const Op& op);
    // Draws the kept calls of a whole frame (endFrame), or of calls drawn outside a frame.
    void flushFrame();
    // The parts of the target that differ from the frame before (calls from `first` on), when
    // they are few and small enough to draw alone; false to draw the whole frame.
    bool findDamage(std::size_t first);
    // Calls [from, n) clipped to the rectangle.
    void drawInside(const IntRect& r, std::size_t from) const;
    // Rows [y0, y1) of a frame: the floor copied in, calls [from, floorTo) drawn and kept as the
    // floor's when floorTo > from, then the rest.
    void drawFrameRows(int y0, int y1, bool restore, std::size_t from, std::size_t floorTo);
    void drawOps(std::size_t from, std::size_t to, int y0, int y1) const;
    void drawOp(const Op& op, int y0, int y1) const;
    void copyRows(const Op& op, int y0, int y1) const;
    void resampledRows(const Op& op, int y0, int y1) const;
    void sampledRows(const Op& op, int y0, int y1) const;
    // Makes what the kept calls need and draws them.
    void flush();

    void blitRegion(const Bitmap& src, const std::unique_ptr<Bitmap>* made, int sx, int sy, int w, int h,
                    int x, int y, Color4 color, BlendMode blend);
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
    bool recording_ = false;
    Split split_ = Split::Auto;
    int bandsLastFrame_ = 1;
    std::vector<Op> ops_;
    std::deque<ResampleCache::Rows> rows_;
    std::uint64_t oneOff_ = 0;  // a signature of its own for each call that is never repeated
    bool skipUnchanged_ = false;
    bool unchanged_ = false;
    std::vector<Signature> signatures_, lastSignatures_;
    std::size_t lastFirst_ = 0;  // the last frame's first call drawn
    std::vector<IntRect> damage_;
    std::vector<Call>* callLog_ = nullptr;
    void logCalls();
    Floor floorMode_ = Floor::Auto;
    std::vector<std::uint32_t> floor_;        // the target's size, when kept
    std::vector<Signature> floorSignatures_;  // the calls it holds, the first covering the target
    int floorCallsLastFrame_ = 0;
    std::size_t floorsKept_ = 0;
    int coveredCallsLastFrame_ = 0;
    // The size each turned picture region was last drawn at.
    std::unordered_map<std::uint64_t, std::pair<int, int>> lastTurnedSize_;
};

}  // namespace pine
