#include "pine/SoftCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pine/PixelBlend.h"
#include "pine/Renderer.h"
#include "pine/WorkerPool.h"

namespace pine {

namespace {

using Modulate = PixelBlend::Modulate;

inline std::uint32_t over(std::uint32_t d, std::uint32_t s) {
    return PixelBlend::over(d, s);
}

inline std::uint32_t add(std::uint32_t d, std::uint32_t s) {
    return PixelBlend::add(d, s);
}

void blendRow(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m, BlendMode blend,
              bool opaque) {
    if (blend == BlendMode::Additive) {
        PixelBlend::addRow(d, s, n, m);
        return;
    }
    if (m.plain && opaque) {
        PixelBlend::copyRow(d, s, n);
        return;
    }
    PixelBlend::overRow(d, s, n, m);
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

void SoftCompositor::setTarget(std::uint32_t* pixels, int width, int height, int stride) {
    flush();
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    stride_ = stride;
    clearClip();
    invalidate();
    floor_.clear();
    floor_.shrink_to_fit();
    floorSignatures_.clear();
}

void SoftCompositor::invalidate() {
    lastSignatures_.clear();
}

void SoftCompositor::setFloor(Floor floor) {
    floorMode_ = floor;
    if (floor != Floor::Off) return;
    floor_.clear();
    floor_.shrink_to_fit();
    floorSignatures_.clear();
}

// Leftover ops may point at cache slots, so they are drawn before the cache moves on to its next
// frame.
void SoftCompositor::beginFrame() {
    flush();
    cache_.nextFrame();
    recording_ = true;
}

void SoftCompositor::endFrame() {
    flushFrame();
    recording_ = false;
}

// Later stages rely on a non-empty box and a target being present. Outside a frame the queue holds
// just this op and is emptied again before returning.
void SoftCompositor::submit(const Op& op) {
    if (!pixels_ || op.box.x1 <= op.box.x0 || op.box.y1 <= op.box.y0) return;
    ops_.push_back(op);
    if (!recording_) flush();
}

SoftCompositor::Signature SoftCompositor::signatureOf(const Op& op) {
    Signature g;
    g.kind = op.kind;
    g.blend = op.blend;
    g.color = static_cast<std::uint32_t>(op.color.a) << 24 | static_cast<std::uint32_t>(op.color.r) << 16 |
              static_cast<std::uint32_t>(op.color.g) << 8 | op.color.b;
    g.box = op.box;
    g.pixel = op.pixel;
    g.src = op.src ? op.src->id : 0;
    g.made = op.made && *op.made ? (*op.made)->id : 0;
    // Resampled straight onto the target: a picture changing size, never the same twice.
    if (op.kind == Op::Kind::Resampled) g.made = ~++oneOff_;
    g.x = op.x, g.y = op.y, g.sx = op.sx, g.sy = op.sy, g.w = op.w, g.h = op.h;
    if (op.kind == Op::Kind::Sampled) {
        std::copy(op.dst, op.dst + 4, g.dst);
        std::copy(op.tex, op.tex + 4, g.tex);
    }
    return g;
}

bool SoftCompositor::coversTarget(const Op& op) const {
    if (op.box.x0 > 0 || op.box.y0 > 0 || op.box.x1 < width_ || op.box.y1 < height_) return false;
    if (op.kind == Op::Kind::Set) return true;
    if (op.kind == Op::Kind::Fill) return op.blend == BlendMode::Alpha && op.color.a == 255;
    if (op.kind != Op::Kind::Copy || op.blend != BlendMode::Alpha || !Modulate(op.color).plain) return false;
    const Bitmap& src = op.made ? **op.made : *op.src;
    return src.opaque;
}

long SoftCompositor::costOf(const Op& op) {
    // Roughly, in plain copied pixels: sampling costs a few times more.
    const long area = static_cast<long>(op.box.x1 - op.box.x0) * (op.box.y1 - op.box.y0);
    return op.kind == Op::Kind::Resampled || op.kind == Op::Kind::Sampled ? 4 * area : area;
}

void SoftCompositor::flush() {
    cache_.makeReserved();
    if (ops_.empty()) return;
    // Drawn outside a frame: the next frame cannot take the target as it left it.
    invalidate();
    flushFrame();
    invalidate();
}

void SoftCompositor::flushFrame() {
    cache_.makeReserved();
    unchanged_ = false;
    damage_.clear();
    floorCallsLastFrame_ = 0;
    coveredCallsLastFrame_ = 0;
    signatures_.clear();
    for (const Op& op : ops_) signatures_.push_back(signatureOf(op));
    if (callLog_) logCalls();
    if (ops_.empty() || (skipUnchanged_ && signatures_ == lastSignatures_)) {
        unchanged_ = !ops_.empty();
        bandsLastFrame_ = ops_.empty() ? 1 : 0;
        ops_.clear();
        rows_.clear();
        return;
    }
    // Whatever comes before a call that covers the whole target would only be painted over.
    std::size_t first = 0;
    for (std::size_t i = ops_.size(); i-- > 0;)
        if (coversTarget(ops_[i])) {
            first = i;
            break;
        }
    coveredCallsLastFrame_ = static_cast<int>(first);
    if (skipUnchanged_ && findDamage(first)) {
        for (const IntRect& r : damage_) drawInside(r, first);
        bandsLastFrame_ = 1;
        std::swap(lastSignatures_, signatures_);
        lastFirst_ = first;
        ops_.clear();
        rows_.clear();
        return;
    }
    const long area = static_cast<long>(width_) * height_;
    const std::size_t n = ops_.size();
    // The floor is usable while its calls lead this frame from its covering call on.
    const bool covered = coversTarget(ops_[first]);
    const std::size_t kept = floorSignatures_.size();
    const bool restore = floorMode_ != Floor::Off && covered && kept > 0 && first + kept <= n &&
                         std::equal(floorSignatures_.begin(), floorSignatures_.end(),
                                    signatures_.begin() + static_cast<std::ptrdiff_t>(first));
    std::size_t from = restore ? first + kept : first;
    // A new floor (or a longer one) from the calls shared with the frame before, when what it
    // saves from the next frame on outweighs the copy.
    std::size_t floorTo = from;
    if (floorMode_ != Floor::Off && covered) {
        std::size_t shared = 0;
        while (shared < n && shared < lastSignatures_.size() &&
               signatures_[shared] == lastSignatures_[shared])
            ++shared;
        long gain = 0;
        for (std::size_t i = from; i < shared; ++i) gain += costOf(ops_[i]);
        const bool worth =
            floorMode_ == Floor::Always ? gain > 0 : gain >= (restore ? area / 2 : area * 3 / 2);
        if (shared > from && worth) floorTo = shared;
    }
    if (floorTo > from && floor_.size() != static_cast<std::size_t>(area))
        floor_.resize(static_cast<std::size_t>(area));
    long cost = restore ? area : 0;
    for (std::size_t i = from; i < n; ++i) cost += costOf(ops_[i]);
    // Waking the workers costs some 30 us on two busy cores (frame_bench): every menu and battle
    // frame, a full-window background at least, gains from bands; a frame this light does not.
    const long worthBands = area / 4;
    WorkerPool& pool = WorkerPool::shared();
    const bool bands = height_ >= 16 && (split_ == Split::Bands ||
                                         (split_ == Split::Auto && pool.threads() > 1 && cost >= worthBands));
    if (!bands) {
        drawFrameRows(0, height_, restore, from, floorTo);
        bandsLastFrame_ = 1;
    } else {
        // More bands than threads, so that a thread held up elsewhere delays the frame by a band.
        const int parts = std::min(static_cast<int>(pool.threads()) * 4, height_ / 8);
        pool.run(parts, [&](int i) {
            drawFrameRows(height_ * i / parts, height_ * (i + 1) / parts, restore, from, floorTo);
        });
        bandsLastFrame_ = parts;
    }
    if (floorTo > from) ++floorsKept_;
    if (floorTo > from)
        floorSignatures_.assign(signatures_.begin() + static_cast<std::ptrdiff_t>(first),
                                signatures_.begin() + static_cast<std::ptrdiff_t>(floorTo));
    floorCallsLastFrame_ = restore ? static_cast<int>(kept) : 0;
    std::swap(lastSignatures_, signatures_);
    lastFirst_ = first;
    ops_.clear();
    rows_.clear();
}

void SoftCompositor::logCalls() {
    callLog_->clear();
    for (const Op& op : ops_) {
        Call c;
        c.blend = op.blend;
        c.color = op.color;
        c.box = op.box;
        c.pixel = op.pixel;
        switch (op.kind) {
            case Op::Kind::Set:
            case Op::Kind::Fill:
                c.kind = op.kind == Op::Kind::Set ? Call::Kind::Set : Call::Kind::Fill;
                break;
            case Op::Kind::Copy:
                c.kind = Call::Kind::Copy;
                c.picture = op.made ? op.made->get() : op.src;
                c.x = op.x - op.sx, c.y = op.y - op.sy;
                if (c.picture->packed()) {
                    // The log's readers take plain rows.
                    const Bitmap& p = *c.picture;
                    c.made = std::make_shared<Bitmap>(p.width, p.height);
                    for (int y = 0; y < p.height; ++y)
                        for (int x = 0; x < p.width; ++x) c.made->row(y)[x] = p.pixel(x, y);
                    c.made->spanStart = p.spanStart, c.made->spanEnd = p.spanEnd;
                    c.picture = c.made.get();
                }
                break;
            case Op::Kind::Resampled: {
                c.kind = Call::Kind::Copy;
                const int w = op.box.x1 - op.box.x0, h = op.box.y1 - op.box.y0;
                c.made = std::make_shared<Bitmap>(w, h);
                for (int y = 0; y < h; ++y)
                    op.rows->row(op.box.y0 - op.y + y, op.box.x0 - op.x, op.box.x1 - op.x, c.made->row(y));
                c.picture = c.made.get();
                c.x = op.box.x0, c.y = op.box.y0;
                break;
            }
            case Op::Kind::Sampled:
                c.kind = Call::Kind::Sampled;
                c.picture = op.src;
                std::copy(op.dst, op.dst + 4, c.dst);
                std::copy(op.tex, op.tex + 4, c.tex);
                break;
        }
        callLog_->push_back(std::move(c));
    }
}

bool SoftCompositor::findDamage(std::size_t first) {
    const std::vector<Signature>& was = lastSignatures_;
    const std::vector<Signature>& now = signatures_;
    if (was.empty() || !coversTarget(ops_[first])) return false;
    // Pair the calls of the two frames in order, a call added or gone putting the pairing out by
    // a few at most; a pixel that no unpaired call touches is drawn by the same calls in the same
    // order in both frames, from the same covering call on, so it is as the last frame left it.
    std::vector<IntRect> boxes;
    constexpr std::size_t kLookAhead = 16, kMostBoxes = 64;
    const auto differs = [&](const Signature& g) {
        boxes.push_back(g.box);
        return boxes.size() <= kMostBoxes;
    };
    std::size_t i = lastFirst_, j = first;
    while (i < was.size() && j < now.size()) {
        if (was[i] == now[j]) {
            ++i, ++j;
            continue;
        }
        std::size_t gone = 0, added = 0;
        for (std::size_t d = 1; d <= kLookAhead && !gone && !added; ++d) {
            if (i + d < was.size() && was[i + d] == now[j])
                gone = d;
            else if (j + d < now.size() && was[i] == now[j + d])
                added = d;
        }
        if (!gone && !added) gone = added = 1;
        for (; gone > 0; --gone, ++i)
            if (!differs(was[i])) return false;
        for (; added > 0; --added, ++j)
            if (!differs(now[j])) return false;
    }
    for (; i < was.size(); ++i)
        if (!differs(was[i])) return false;
    for (; j < now.size(); ++j)
        if (!differs(now[j])) return false;
    // A few rectangles around the boxes: each box joins the one that grows least by it.
    constexpr std::size_t kMostRects = 6;
    const auto areaOf = [](const IntRect& r) { return static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0); };
    const auto join = [](const IntRect& a, const IntRect& b) {
        return IntRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                       std::max(a.y1, b.y1)};
    };
    for (const IntRect& b : boxes) {
        std::size_t best = damage_.size();
        long growth = 0;
        for (std::size_t k = 0; k < damage_.size(); ++k) {
            const long g = areaOf(join(damage_[k], b)) - areaOf(damage_[k]) - areaOf(b);
            if (best == damage_.size() || g < growth) best = k, growth = g;
        }
        if (best < damage_.size() && (growth <= 0 || damage_.size() >= kMostRects))
            damage_[best] = join(damage_[best], b);
        else
            damage_.push_back(b);
    }
    long damaged = 0;
    for (const IntRect& r : damage_) damaged += areaOf(r);
    // A large change is drawn whole, in bands and on the floor.
    if (damaged * 4 > static_cast<long>(width_) * height_) {
        damage_.clear();
        return false;
    }
    return true;
}

void SoftCompositor::drawInside(const IntRect& r, std::size_t from) const {
    for (std::size_t i = from; i < ops_.size(); ++i) {
        Op op = ops_[i];
        const IntRect& b = op.box;
        if (b.x1 <= r.x0 || b.x0 >= r.x1 || b.y1 <= r.y0 || b.y0 >= r.y1) continue;
        const int y0 = std::max(b.y0, r.y0), y1 = std::min(b.y1, r.y1);
        if (op.kind == Op::Kind::Sampled) {
            // Its columns are worked out from its own box, so that they come out the same.
            op.writeX0 = r.x0, op.writeX1 = r.x1;
        } else {
            op.box.x0 = std::max(b.x0, r.x0), op.box.x1 = std::min(b.x1, r.x1);
        }
        drawOp(op, y0, y1);
    }
}

void SoftCompositor::drawFrameRows(int y0, int y1, bool restore, std::size_t from, std::size_t floorTo) {
    const auto rows = [&](std::uint32_t* to, const std::uint32_t* at, int toStride, int atStride) {
        for (int y = y0; y < y1; ++y)
            PixelBlend::copyRow(to + static_cast<std::ptrdiff_t>(y) * toStride,
                                at + static_cast<std::ptrdiff_t>(y) * atStride, width_);
    };
    if (restore) rows(pixels_, floor_.data(), stride_, width_);
    if (floorTo > from) {
        drawOps(from, floorTo, y0, y1);
        rows(floor_.data(), pixels_, width_, stride_);
        from = floorTo;
    }
    drawOps(from, ops_.size(), y0, y1);
}

void SoftCompositor::drawOps(std::size_t from, std::size_t to, int y0, int y1) const {
    for (std::size_t i = from; i < to; ++i) {
        const Op& op = ops_[i];
        if (op.box.y1 > y0 && op.box.y0 < y1) drawOp(op, std::max(y0, op.box.y0), std::min(y1, op.box.y1));
    }
}

void SoftCompositor::drawOp(const Op& op, int y0, int y1) const {
    const IntRect& b = op.box;
    switch (op.kind) {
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
                    std::fill(d + b.x0, d + b.x1, op.pixel);
                } else {
                    PixelBlend::overFill(d + b.x0, op.pixel, b.x1 - b.x0);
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
    // A packed picture (made by the cache) is always copied whole, along its spans.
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
        const std::uint32_t* s = src.at(op.sx + a - op.x, op.sy + row - op.y);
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

void SoftCompositor::sampledRows(const Op& op, int Y0, int Y1) const {
    const Bitmap& src = *op.src;
    const Point* dst = op.dst;
    const Point* tex = op.tex;
    const int X0 = op.box.x0, X1 = op.box.x1;
    const Point e1{dst[2].x - dst[3].x, dst[2].y - dst[3].y};
    const Point e2{dst[0].x - dst[3].x, dst[0].y - dst[3].y};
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
        if (std::fabs(step) < 1e-9f) {
            if (start < 0.0f || start >= 1.0f) lo = hi = 0.0f;
            return;
        }
        float enter = -start / step, leave = (1.0f - start) / step;
        if (enter > leave) std::swap(enter, leave);
        lo = std::max(lo, enter);
        hi = std::min(hi, leave);
    };
    for (int y = Y0; y < Y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - dst[3].y;
        const float px0 = static_cast<float>(X0) + 0.5f - dst[3].x;
        const float a0 = ax * px0 + ay * py, b0 = bx * px0 + by * py;
        float lo = 0.0f, hi = static_cast<float>(X1 - X0);
        span(a0, ax, lo, hi);
        span(b0, bx, lo, hi);
        if (hi <= lo) continue;
        const int i0 = std::max(0, static_cast<int>(std::ceil(lo)) - 1);
        const int i1 = std::min(X1 - X0, static_cast<int>(std::floor(hi)) + 1);
        float a = a0 + ax * static_cast<float>(i0), b = b0 + bx * static_cast<float>(i0);
        std::uint32_t* d = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + X0;
        const int w0 = op.writeX0 - X0, w1 = std::min(i1, op.writeX1 - X0);
        for (int i = i0; i < w1; ++i, a += ax, b += bx) {
            if (i < w0 || a < 0.0f || a >= 1.0f || b < 0.0f || b >= 1.0f) continue;
            const float u = tex[3].x + a * t1.x + b * t2.x;
            const float v = tex[3].y + a * t1.y + b * t2.y;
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
