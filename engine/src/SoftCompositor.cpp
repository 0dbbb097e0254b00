/*
 * Software drawing onto a caller's 32-bit premultiplied pixel buffer. The public calls clip and
 * classify a picture or quad, store it as an Op and hand it to submit, which queues it between
 * beginFrame and endFrame and draws it at once otherwise. flush has the resample cache build its
 * reserved bitmaps, then replays the queue in order, either in one pass or in horizontal bands on
 * the worker pool. Ops keep pointers to source bitmaps, cache slots and row samplers, so those
 * must stay alive and in place until the flush.
 */
#include "pine/SoftCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pine/Renderer.h"
#include "pine/WorkerPool.h"

namespace pine {

namespace {

// (x * f) / 255 on the two channels held in bits 0-7 and 16-23, for f in 0..255.
inline std::uint32_t mulPair(std::uint32_t pair, std::uint32_t f) {
    // 128 is the rounding bias, and adding t >> 8 turns the division by 256 into one by 255. For
    // channel 200 and f 128: 25600 + 128 = 25728, plus 100 is 25828, and >> 8 gives 100. The
    // largest sum, 65153 + 254, fits 16 bits, so the lower channel does not carry into the upper.
    std::uint32_t t = pair * f + 0x00800080u;
    t = (t + ((t >> 8) & 0x00ff00ffu)) >> 8;
    return t & 0x00ff00ffu;
}

// Premultiplied "over".
inline std::uint32_t over(std::uint32_t d, std::uint32_t s) {
    // Half-transparent red 0x80800000 over opaque white has inv = 127: white shrinks to 127 per
    // channel, and the sum is 0xffff7f7f. The plain 32-bit addition relies on source channels not
    // exceeding the source alpha; otherwise one channel could carry into the next.
    const std::uint32_t a = s >> 24;
    if (a == 255u) return s;
    if (a == 0u) return d;
    const std::uint32_t inv = 255u - a;
    return s + (mulPair(d & 0x00ff00ffu, inv) | (mulPair((d >> 8) & 0x00ff00ffu, inv) << 8));
}

// Additive: the source's colour is added, the target keeps its alpha.
inline std::uint32_t add(std::uint32_t d, std::uint32_t s) {
    // Channels saturate instead of wrapping: 200 + 100 is stored as 255. The source alpha is
    // ignored here because a premultiplied colour already carries its opacity.
    std::uint32_t out = d & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = ((d >> shift) & 0xffu) + ((s >> shift) & 0xffu);
        out |= std::min(c, 255u) << shift;
    }
    return out;
}

// Tint and opacity on a premultiplied pixel.
struct Modulate {
    // Colour factors are multiplied by alpha up front, since lowering the opacity of a
    // premultiplied pixel must scale its colour too. Red 128 with alpha 128 gives r = (16384 +
    // 127) / 255 = 64, while a stays 128. Opaque white changes nothing and is flagged as plain.
    explicit Modulate(Color4 c)
        : plain(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255),
          a(c.a),
          r((c.r * c.a + 127u) / 255u),
          g((c.g * c.a + 127u) / 255u),
          b((c.b * c.a + 127u) / 255u) {}
    // r, g and b are at most a, so a pixel whose colour does not exceed its alpha keeps that
    // property, which over() needs.
    std::uint32_t operator()(std::uint32_t p) const {
        if (plain) return p;
        const auto ch = [](std::uint32_t v, std::uint32_t f) { return (v * f + 127u) / 255u; };
        return ch(p >> 24, a) << 24 | ch((p >> 16) & 0xffu, r) << 16 | ch((p >> 8) & 0xffu, g) << 8 |
               ch(p & 0xffu, b);
    }
    bool plain;
    std::uint32_t a, r, g, b;
};

// The caller vouches with opaque that the n source pixels have alpha 255. The flag counts only for
// an untinted alpha blend, where the row can be copied whole; a tint may bring in transparency, so
// tinted rows are blended pixel by pixel.
void blendRow(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m, BlendMode blend,
              bool opaque) {
    if (blend == BlendMode::Additive) {
        for (int i = 0; i < n; ++i) d[i] = add(d[i], m(s[i]));
        return;
    }
    if (m.plain) {
        if (opaque) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
            return;
        }
        for (int i = 0; i < n; ++i)
            if (s[i] != 0u) d[i] = over(d[i], s[i]);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (s[i] != 0u) d[i] = over(d[i], m(s[i]));
}

// Half-open: x1 and y1 lie one past the last texel.
struct Region {
    int x0, y0, x1, y1;
};

struct Bounds {
    float minX, maxX, minY, maxY;
};

// The box around a quad's four corners.
Bounds boundsOf(const SoftCompositor::Point q[4]) {
    Bounds b{q[0].x, q[0].x, q[0].y, q[0].y};
    for (int i = 1; i < 4; ++i) {
        b.minX = std::min(b.minX, q[i].x);
        b.maxX = std::max(b.maxX, q[i].x);
        b.minY = std::min(b.minY, q[i].y);
        b.maxY = std::max(b.maxY, q[i].y);
    }
    return b;
}

// The texel region the quad shows.
Region regionOf(const SoftCompositor::Point tex[4]) {
    // Rounding absorbs small float errors in the texture corners. Taking minima and maxima drops
    // the direction, so a mirrored quad yields the same region and its flips must be worked out
    // from the edges.
    const Bounds b = boundsOf(tex);
    return {static_cast<int>(std::lround(b.minX)), static_cast<int>(std::lround(b.minY)),
            static_cast<int>(std::lround(b.maxX)), static_cast<int>(std::lround(b.maxY))};
}

const Bitmap& whitePixel() {
    // A static lives until the program ends, so a queued op can keep a pointer to it.
    static const Bitmap white(1, 1, 0xffffffffu);
    return white;
}

}  // namespace

// The fields stay apart while x and y are within 0..65535 and source fits 32 bits: source 3, x 2,
// y 5 gives 0x0000000300020005.
std::uint64_t SoftCompositor::regionKey(std::uint64_t source, int x, int y) {
    return source << 32 ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 16 ^
           static_cast<std::uint32_t>(y);
}

// Queued ops hold coordinates for the old buffer and must be drawn before the pointer changes. The
// stride counts pixels, not bytes. The clip is reset to the new size, and with a null buffer
// submit drops its ops.
void SoftCompositor::setTarget(std::uint32_t* pixels, int width, int height, int stride) {
    flush();
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    stride_ = stride;
    clearClip();
}

// Leftover ops may point at cache slots, so they are drawn before the cache moves on to its next
// frame.
void SoftCompositor::beginFrame() {
    flush();
    cache_.nextFrame();
    recording_ = true;
}

void SoftCompositor::endFrame() {
    flush();
    recording_ = false;
}

// Later stages rely on a non-empty box and a target being present. Outside a frame the queue holds
// just this op and is emptied again before returning.
void SoftCompositor::submit(const Op& op) {
    if (!pixels_ || op.box.x1 <= op.box.x0 || op.box.y1 <= op.box.y0) return;
    ops_.push_back(op);
    if (!recording_) flush();
}

void SoftCompositor::flush() {
    // Must come before the drawing, because copyRows dereferences the reserved bitmaps. It also
    // runs with an empty queue, as a slot can be reserved for a blit that is then clipped away.
    cache_.makeReserved();
    if (ops_.empty()) return;
    // Roughly the cost of the frame, in plain copied pixels: sampling costs a few times more.
    long cost = 0;
    // Boxes are already clipped, so hidden area costs nothing. On a 1280 x 720 target the
    // threshold is 230400: one sampled 300 x 200 quad counts 240000 and reaches it, while a plain
    // copy of that size counts 60000.
    for (const Op& op : ops_) {
        const long area = static_cast<long>(op.box.x1 - op.box.x0) * (op.box.y1 - op.box.y0);
        cost += op.kind == Op::Kind::Resampled || op.kind == Op::Kind::Sampled ? 4 * area : area;
    }
    // Waking the workers costs some 30 us on two busy cores (frame_bench): every menu and battle
    // frame, a full-window background at least, gains from bands; a frame this light does not.
    const long worthBands = static_cast<long>(width_) * height_ / 4;
    WorkerPool& pool = WorkerPool::shared();
    // The minimum height of 16 leaves room for two bands of 8 rows. Split::Bands skips the thread
    // and cost tests but not this one.
    const bool bands = height_ >= 16 && (split_ == Split::Bands ||
                                         (split_ == Split::Auto && pool.threads() > 1 && cost >= worthBands));
    if (!bands) {
        drawOps(0, height_);
        bandsLastFrame_ = 1;
    } else {
        // More bands than threads, so that a thread held up elsewhere delays the frame by a band.
        const int n = std::min(static_cast<int>(pool.threads()) * 4, height_ / 8);
        // Neighbouring bands share the same boundary formula, so rows are neither skipped nor
        // drawn twice: height 1080 with n = 16 gives 0-67, 67-135 and so on. Threads write
        // separate rows and need no lock. run has to return only when the bands are finished,
        // since the queue is cleared next.
        pool.run(n, [this, n](int i) { drawOps(height_ * i / n, height_ * (i + 1) / n); });
        bandsLastFrame_ = n;
    }
    // Resampled ops point into rows_, so both are emptied together, once drawing is over.
    ops_.clear();
    rows_.clear();
}

// A band walks the whole queue in submission order, which keeps later ops on top of earlier ones
// in its rows whatever the other bands are doing.
void SoftCompositor::drawOps(int y0, int y1) const {
    for (const Op& op : ops_)
        if (op.box.y1 > y0 && op.box.y0 < y1) drawOp(op, std::max(y0, op.box.y0), std::min(y1, op.box.y1));
}

// The row range must already lie inside op.box; columns come from the box, so no clipping is done
// here.
void SoftCompositor::drawOp(const Op& op, int y0, int y1) const {
    const IntRect& b = op.box;
    switch (op.kind) {
        // Overwrites the target, alpha included, without looking at the blend mode.
        case Op::Kind::Set:
            for (int y = y0; y < y1; ++y)
                std::fill(pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + b.x0,
                          pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + b.x1, op.pixel);
            return;
        case Op::Kind::Fill:
            for (int y = y0; y < y1; ++y) {
                std::uint32_t* d = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
                if (op.blend == BlendMode::Additive) {
                    for (int x = b.x0; x < b.x1; ++x) d[x] = add(d[x], op.pixel);
                } else if (op.color.a == 255) {
                    // At full alpha "over" would return the source itself, so the row can simply
                    // be filled.
                    std::fill(d + b.x0, d + b.x1, op.pixel);
                } else {
                    for (int x = b.x0; x < b.x1; ++x) d[x] = over(d[x], op.pixel);
                }
            }
            return;
        case Op::Kind::Copy:
            copyRows(op, y0, y1);
            return;
        case Op::Kind::Resampled:
            resampledRows(op, y0, y1);
            return;
        case Op::Kind::Sampled:
            sampledRows(op, y0, y1);
            return;
    }
}

// Covers the whole target regardless of the clip. The Set kind makes a transparent colour erase
// what was there, where a Fill would leave it unchanged.
void SoftCompositor::clear(Color4 c) {
    Op op{Op::Kind::Set, BlendMode::Alpha, c, {0, 0, width_, height_}};
    op.pixel = premultiply(c.r, c.g, c.b, c.a);
    submit(op);
}

// Replaces the previous clip rather than narrowing it. A rectangle outside the target leaves an
// empty or inverted clip, which the drawing calls reject by their x1 <= x0 tests. The clip is
// applied when an op is recorded, so changing it does not affect queued ops.
void SoftCompositor::setClip(const IntRect& r) {
    clip_ = {std::max(0, r.x0), std::max(0, r.y0), std::min(width_, r.x1), std::min(height_, r.y1)};
}

void SoftCompositor::clearClip() {
    clip_ = {0, 0, width_, height_};
}

// made points at a cache slot rather than at a bitmap, because the bitmap may not exist before
// flush; when it is set, the pixels come from the slot and not from src.
void SoftCompositor::blitRegion(const Bitmap& src, const std::unique_ptr<Bitmap>* made, int sx, int sy, int w,
                                int h, int x, int y, Color4 color, BlendMode blend) {
    const int x0 = std::max(x, clip_.x0), y0 = std::max(y, clip_.y0);
    const int x1 = std::min(x + w, clip_.x1), y1 = std::min(y + h, clip_.y1);
    if (x1 <= x0 || y1 <= y0 || color.a == 0) return;
    Op op{Op::Kind::Copy, blend, color, {x0, y0, x1, y1}};
    op.src = &src;
    op.made = made;
    // The unclipped origin is kept beside the clipped box so that source columns can be found
    // later: a picture at x = -10 with the clip at 0 starts reading at column sx + 10.
    op.x = x, op.y = y, op.sx = sx, op.sy = sy, op.w = w, op.h = h;
    submit(op);
}

void SoftCompositor::copyRows(const Op& op, int y0, int y1) const {
    const Bitmap& src = op.made ? **op.made : *op.src;
    const Modulate m(op.color);
    // Spans are stored in columns of the full source row, so they fit only when the region starts
    // at column 0 and has the full width. A span of 3 to 9 drawn at x = 100 limits the row to
    // 103..109; an empty one leaves b <= a and the row is skipped.
    const bool spans = !src.spanStart.empty() && op.sx == 0 && op.w == src.width;
    for (int row = y0; row < y1; ++row) {
        int a = op.box.x0, b = op.box.x1;
        if (spans) {
            // Only the part of the row that is not transparent.
            const auto r = static_cast<std::size_t>(op.sy + row - op.y);
            a = std::max(a, op.x + src.spanStart[r]);
            b = std::min(b, op.x + src.spanEnd[r]);
            if (b <= a) continue;
        }
        const std::uint32_t* s = src.row(op.sy + row - op.y) + (op.sx + a - op.x);
        std::uint32_t* d = pixels_ + static_cast<std::ptrdiff_t>(row) * stride_ + a;
        blendRow(d, s, b - a, m, op.blend, src.opaque);
    }
}

void SoftCompositor::blit(const Bitmap& src, int x, int y, Color4 color, BlendMode blend) {
    blitRegion(src, nullptr, 0, 0, src.width, src.height, x, y, color, blend);
}

// Corner 3 is the picture's top left, 2 its top right, 0 its bottom left, and tex[i] belongs to
// dst[i]. Quads off the axes go to drawFromTurned. Of the others, an unscaled and unflipped one is
// copied directly, a size not seen before is resampled on the fly, and a repeated one comes from
// the cache.
void SoftCompositor::drawQuad(const Bitmap& src, const Point dst[4], const Point tex[4], Color4 color,
                              BlendMode blend, const BitmapPtr* owner) {
    if (!pixels_ || color.a == 0) return;
    const Point e1{dst[2].x - dst[3].x, dst[2].y - dst[3].y};  // along the picture's top edge
    const Point e2{dst[0].x - dst[3].x, dst[0].y - dst[3].y};  // down its left edge
    constexpr float eps = 1e-3f;
    // The top edge runs along x for an upright picture, mirrored or not, and along y for one
    // turned by a quarter. Both cases map to whole rows and columns.
    const bool e1Across = std::fabs(e1.y) < eps && std::fabs(e2.x) < eps;
    const bool e1Down = std::fabs(e1.x) < eps && std::fabs(e2.y) < eps;
    if (!e1Across && !e1Down) {
        drawFromTurned(src, dst, tex, color, blend, owner);
        return;
    }
    const auto [minX, maxX, minY, maxY] = boundsOf(dst);
    // Edges are rounded, not floored and ceiled, so two quads sharing an edge meet on the same
    // pixel without a gap or an overlap.
    const int X0 = static_cast<int>(std::lround(minX)), X1 = static_cast<int>(std::lround(maxX));
    const int Y0 = static_cast<int>(std::lround(minY)), Y1 = static_cast<int>(std::lround(maxY));
    if (X1 <= X0 || Y1 <= Y0) return;
    if (X1 <= clip_.x0 || X0 >= clip_.x1 || Y1 <= clip_.y0 || Y0 >= clip_.y1) return;
    const Region r = regionOf(tex);
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return;

    // The edges running across (x) and down (y) the target, and the texels they span.
    const Point t1{tex[2].x - tex[3].x, tex[2].y - tex[3].y};
    const Point t2{tex[0].x - tex[3].x, tex[0].y - tex[3].y};
    const float across = e1Across ? e1.x : e2.x, down = e1Across ? e2.y : e1.y;
    const Point tAcross = e1Across ? t1 : t2, tDown = e1Across ? t2 : t1;
    ResampleCache::Key key{src.id,  r.x0,    r.y0,  r.x1 - r.x0, r.y1 - r.y0,
                           X1 - X0, Y1 - Y0, false, false,       false};
    // If moving across the target moves mostly along the texture's y, rows and columns are
    // exchanged.
    key.swap = std::fabs(tAcross.x) < std::fabs(tAcross.y);
    // The sign of texels per pixel decides the flip, so a target and texture that both run
    // backwards cancel out. With across = -64 and 32 texels the ratio is -0.5 and the picture is
    // flipped.
    key.flipX = (key.swap ? tAcross.y : tAcross.x) / across < 0.0f;
    key.flipY = (key.swap ? tDown.x : tDown.y) / down < 0.0f;
    if (!key.swap && !key.flipX && !key.flipY && key.w == key.rw && key.h == key.rh) {
        blitRegion(src, nullptr, r.x0, r.y0, key.w, key.h, X0, Y0, color, blend);
        return;
    }
    // A picture whose drawn size keeps changing (scaling in or out) is resampled straight onto
    // the target: caching each size would only churn memory.
    if (!cache_.seenBefore(key)) {
        drawResampled(src, key, X0, Y0, color, blend);
        return;
    }
    // The slot's address goes into the op, so the cache must keep the slot in place until the
    // flush.
    const std::unique_ptr<Bitmap>& made = cache_.reserve(key, src);
    blitRegion(src, &made, 0, 0, key.w, key.h, X0, Y0, color, blend);
}

void SoftCompositor::drawResampled(const Bitmap& src, const ResampleCache::Key& key, int x, int y,
                                   Color4 color, BlendMode blend) {
    const int x0 = std::max(x, clip_.x0), y0 = std::max(y, clip_.y0);
    const int x1 = std::min(x + key.w, clip_.x1), y1 = std::min(y + key.h, clip_.y1);
    if (x1 <= x0 || y1 <= y0) return;
    Op op{Op::Kind::Resampled, blend, color, {x0, y0, x1, y1}};
    op.src = &src;
    op.x = x, op.y = y;
    // The op keeps this element's address while later draws append more, so rows_ must not move
    // its elements as it grows.
    op.rows = &rows_.emplace_back(key, src);
    submit(op);
}

void SoftCompositor::resampledRows(const Op& op, int y0, int y1) const {
    const Modulate m(op.color);
    const int x0 = op.box.x0, x1 = op.box.x1;
    // One buffer per thread: bands of the same frame run side by side.
    thread_local std::vector<std::uint32_t> buffer;
    buffer.resize(static_cast<std::size_t>(x1 - x0));
    for (int row = y0; row < y1; ++row) {
        // Coordinates are relative to the unclipped picture, so clipping does not shift the
        // sampling: a picture at x = -20 cut at 0 starts with column 20.
        op.rows->row(row - op.y, x0 - op.x, x1 - op.x, buffer.data());
        blendRow(pixels_ + static_cast<std::ptrdiff_t>(row) * stride_ + x0, buffer.data(), x1 - x0, m,
                 op.blend, false);
    }
}

void SoftCompositor::drawFromTurned(const Bitmap& src, const Point dst[4], const Point tex[4], Color4 color,
                                    BlendMode blend, const BitmapPtr* owner) {
    const Point e1{dst[2].x - dst[3].x, dst[2].y - dst[3].y};
    const Point e2{dst[0].x - dst[3].x, dst[0].y - dst[3].y};
    const float w = std::hypot(e1.x, e1.y), h = std::hypot(e2.x, e2.y);
    const Region r = regionOf(tex);
    // An edge under half a pixel would round to size 0.
    if (w < 0.5f || h < 0.5f || r.x1 <= r.x0 || r.y1 <= r.y0) return;
    const auto [minX, maxX, minY, maxY] = boundsOf(dst);
    if (maxX <= static_cast<float>(clip_.x0) || minX >= static_cast<float>(clip_.x1) ||
        maxY <= static_cast<float>(clip_.y0) || minY >= static_cast<float>(clip_.y1))
        return;
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    // A picture whose drawn size keeps changing (a beam stretched to its target) or a very large
    // one would only fill the cache with one-off bitmaps: those are sampled directly.
    auto& last = lastTurnedSize_[regionKey(src.id, r.x0, r.y0)];
    // Steady means the same rounded size as the previous draw of this region. The first draw
    // compares with 0 x 0 and is sampled directly; two sizes drawn in alternation keep replacing
    // each other and stay on the direct path too.
    const bool steady = last.first == iw && last.second == ih;
    last = {iw, ih};
    if (!steady || w * h > 256.0f * 256.0f) {
        drawTurned(src, dst, tex, color, blend);
        return;
    }
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    const int steps = ResampleCache::kTurnSteps;
    // The angle snaps to the nearest cached step, so the cached picture can differ slightly from
    // the exact rotation.
    int turn = static_cast<int>(std::lround(std::atan2(e1.y, e1.x) * kDegrees / ResampleCache::kTurnStep));
    // % keeps the sign in C++, so a turn of -1 is brought round to steps - 1.
    turn = ((turn % steps) + steps) % steps;
    // The first flag is set when the left edge runs along a texel row. The second marks a mirrored
    // quad by the sign of the cross product: edges (10, 0) and (0, 5) give +50, edges (-10, 0) and
    // (0, 5) give -50. The third can stay false, since a vertical flip equals a horizontal one
    // plus half a turn.
    ResampleCache::Key key{src.id,
                           r.x0,
                           r.y0,
                           r.x1 - r.x0,
                           r.y1 - r.y0,
                           iw,
                           ih,
                           std::fabs(tex[3].y - tex[0].y) < 1e-3f,
                           e1.x * e2.y - e1.y * e2.x < 0.0f,
                           false,
                           turn};
    const std::unique_ptr<Bitmap>& turned = cache_.reserve(key, src);
    // The owner is passed on only if it holds this very bitmap. turned is still used afterwards,
    // so warming must not move its slot.
    if (owner && owner->get() == &src) cache_.warmTurns(key, *owner);
    const auto [tw, th] = ResampleCache::madeSize(key);
    // The midpoint of a diagonal is the quad's centre, and the made bitmap is centred on it:
    // centre (100, 50) with a 40 x 30 bitmap puts its corner at (80, 35).
    const float cx = (dst[0].x + dst[2].x) / 2.0f, cy = (dst[0].y + dst[2].y) / 2.0f;
    blitRegion(src, &turned, 0, 0, tw, th, static_cast<int>(std::lround(cx - static_cast<float>(tw) / 2.0f)),
               static_cast<int>(std::lround(cy - static_cast<float>(th) / 2.0f)), color, blend);
}

void SoftCompositor::drawTurned(const Bitmap& src, const Point dst[4], const Point tex[4], Color4 color,
                                BlendMode blend) {
    const Point e1{dst[2].x - dst[3].x, dst[2].y - dst[3].y};
    const Point e2{dst[0].x - dst[3].x, dst[0].y - dst[3].y};
    const float det = e1.x * e2.y - e1.y * e2.x;
    // det is the signed area of the quad. A collapsed quad is dropped here because sampledRows
    // divides by it.
    if (std::fabs(det) < 1e-6f) return;
    const auto [minX, maxX, minY, maxY] = boundsOf(dst);
    // Rounded outwards to include partly covered pixels; sampledRows then discards those whose
    // centre is outside the quad.
    const int X0 = std::max(clip_.x0, static_cast<int>(std::floor(minX)));
    const int X1 = std::min(clip_.x1, static_cast<int>(std::ceil(maxX)));
    const int Y0 = std::max(clip_.y0, static_cast<int>(std::floor(minY)));
    const int Y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxY)));
    if (X1 <= X0 || Y1 <= Y0) return;
    const Region r = regionOf(tex);
    // Last texels are inclusive here. Dropping an empty region also guarantees that the clamps in
    // sampledRows, which computes the same limits, get a lower bound no greater than the upper.
    const int rx1 = std::min(r.x1, src.width) - 1, ry1 = std::min(r.y1, src.height) - 1;
    const int rx0 = std::max(0, r.x0), ry0 = std::max(0, r.y0);
    if (rx1 < rx0 || ry1 < ry0) return;
    Op op{Op::Kind::Sampled, blend, color, {X0, Y0, X1, Y1}};
    op.src = &src;
    // The corners are copied because the caller's arrays may be gone by the time the queue is
    // drawn.
    std::copy(dst, dst + 4, op.dst);
    std::copy(tex, tex + 4, op.tex);
    submit(op);
}

// Works backwards from target pixels to texels, so the turned picture has no holes. Each row is
// first narrowed to the run that can lie inside the quad, then the nearest texel is taken without
// smoothing.
void SoftCompositor::sampledRows(const Op& op, int Y0, int Y1) const {
    const Bitmap& src = *op.src;
    const Point* dst = op.dst;
    const Point* tex = op.tex;
    const int X0 = op.box.x0, X1 = op.box.x1;
    const Point e1{dst[2].x - dst[3].x, dst[2].y - dst[3].y};
    const Point e2{dst[0].x - dst[3].x, dst[0].y - dst[3].y};
    // Dividing by det inverts the edge matrix. With e1 = (10, 0) and e2 = (0, 5), det is 50, ax
    // 0.1 and by 0.2, so an offset of (5, 2.5) from the top left corner gives a = b = 0.5.
    const float det = e1.x * e2.y - e1.y * e2.x;
    const Region r = regionOf(tex);
    const int rx1 = std::min(r.x1, src.width) - 1, ry1 = std::min(r.y1, src.height) - 1;
    const int rx0 = std::max(0, r.x0), ry0 = std::max(0, r.y0);
    const BlendMode blend = op.blend;
    // Position along the top edge (a) and down the left edge (b), 0..1 inside the quad.
    const float ax = e2.y / det, ay = -e2.x / det, bx = -e1.y / det, by = e1.x / det;
    const Point t1{tex[2].x - tex[3].x, tex[2].y - tex[3].y};
    const Point t2{tex[0].x - tex[3].x, tex[0].y - tex[3].y};
    const Modulate m(op.color);
    // The run of pixels of a row whose a and b both lie in [0, 1).
    const auto span = [](float start, float step, float& lo, float& hi) {
        // The value is practically constant along the row, so the row is either unrestricted or
        // empty. lo = hi = 0 stays empty through a second call, which can only narrow the range.
        if (std::fabs(step) < 1e-9f) {
            if (start < 0.0f || start >= 1.0f) lo = hi = 0.0f;
            return;
        }
        // Start -0.2 with step 0.1 enters at 2 and leaves at 12. A negative step reverses the two,
        // hence the swap.
        float enter = -start / step, leave = (1.0f - start) / step;
        if (enter > leave) std::swap(enter, leave);
        lo = std::max(lo, enter);
        hi = std::min(hi, leave);
    };
    for (int y = Y0; y < Y1; ++y) {
        // Pixels are tested at their centres, half a pixel in from the corner.
        const float py = static_cast<float>(y) + 0.5f - dst[3].y;
        const float px0 = static_cast<float>(X0) + 0.5f - dst[3].x;
        const float a0 = ax * px0 + ay * py, b0 = bx * px0 + by * py;
        float lo = 0.0f, hi = static_cast<float>(X1 - X0);
        span(a0, ax, lo, hi);
        span(b0, bx, lo, hi);
        if (hi <= lo) continue;
        // Widened by a pixel at both ends against float rounding; the exact test inside the loop
        // rejects what does not belong.
        const int i0 = std::max(0, static_cast<int>(std::ceil(lo)) - 1);
        const int i1 = std::min(X1 - X0, static_cast<int>(std::floor(hi)) + 1);
        float a = a0 + ax * static_cast<float>(i0), b = b0 + bx * static_cast<float>(i0);
        std::uint32_t* d = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + X0;
        for (int i = i0; i < i1; ++i, a += ax, b += bx) {
            if (a < 0.0f || a >= 1.0f || b < 0.0f || b >= 1.0f) continue;
            const float u = tex[3].x + a * t1.x + b * t2.x;
            const float v = tex[3].y + a * t1.y + b * t2.y;
            // Rounding could push a texel just past the region and pick up a neighbouring picture
            // from a shared bitmap, so it is clamped to the region.
            const int tx = std::clamp(static_cast<int>(u), rx0, rx1);
            const int ty = std::clamp(static_cast<int>(v), ry0, ry1);
            const std::uint32_t p = src.row(ty)[tx];
            if (p == 0u) continue;
            const std::uint32_t sp = m(p);
            d[i] = blend == BlendMode::Additive ? add(d[i], sp) : over(d[i], sp);
        }
    }
}

void SoftCompositor::fillQuad(const Point dst[4], Color4 color, BlendMode blend) {
    // Maps the quad onto the single white texel in drawQuad's corner order. Tinting white yields
    // the premultiplied fill colour, so a turned fill can share the sampling path.
    const Point tex[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Point e1{dst[2].x - dst[3].x, dst[2].y - dst[3].y};
    const Point e2{dst[0].x - dst[3].x, dst[0].y - dst[3].y};
    constexpr float eps = 1e-3f;
    const bool upright =
        (std::fabs(e1.y) < eps && std::fabs(e2.x) < eps) || (std::fabs(e1.x) < eps && std::fabs(e2.y) < eps);
    if (!upright) {
        drawTurned(whitePixel(), dst, tex, color, blend);
        return;
    }
    const auto [minX, maxX, minY, maxY] = boundsOf(dst);
    const int x0 = std::max(clip_.x0, static_cast<int>(std::lround(minX)));
    const int x1 = std::min(clip_.x1, static_cast<int>(std::lround(maxX)));
    const int y0 = std::max(clip_.y0, static_cast<int>(std::lround(minY)));
    const int y1 = std::min(clip_.y1, static_cast<int>(std::lround(maxY)));
    if (x1 <= x0 || y1 <= y0 || color.a == 0) return;
    Op op{Op::Kind::Fill, blend, color, {x0, y0, x1, y1}};
    // Fill ops write this pixel without a Modulate, so opacity must already be multiplied in.
    op.pixel = premultiply(color.r, color.g, color.b, color.a);
    submit(op);
}

}  // namespace pine
