#include "pine/ResampleCache.h"

#include "pine/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pine {

std::size_t ResampleCache::Hash::operator()(const Key& k) const {
    std::uint64_t h = k.source * 0x9e3779b97f4a7c15ull;
    for (int v : {k.rx, k.ry, k.rw, k.rh, k.w, k.h})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ull;
    // The three flags take bits 0 to 2 and the turn starts at bit 3, so they do not overlap.
    // Adding 1 maps an upright key's turn of -1 to 0.
    h ^= static_cast<std::uint64_t>(k.swap) | static_cast<std::uint64_t>(k.flipX) << 1 |
         static_cast<std::uint64_t>(k.flipY) << 2 | static_cast<std::uint64_t>(k.turn + 1) << 3;
    // Folds high bits into the low ones, which matter most when a table picks its bucket from the
    // low end.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

namespace {

// Source sample positions along one axis: drawn pixel i of n samples region [r0, r0 + rn) at its
// centre, mirrored when asked; neighbours and weight (0..256) for linear filtering.
struct Tap {
    int i0, i1;
    std::uint32_t w1;
};

// Halving 4 samples to 2 pixels gives step 2: pixel 0 lies at 0.5 * 2 - 0.5 = 0.5, so it mixes
// samples 0 and 1 with weight 128, and pixel 1 mixes 2 and 3. The last -0.5 is there because whole
// numbers stand for sample centres.
std::vector<Tap> taps(int r0, int rn, int n, bool flip, int limit) {
    std::vector<Tap> out(static_cast<std::size_t>(n));
    const double step = static_cast<double>(rn) / n;
    for (int i = 0; i < n; ++i) {
        const int k = flip ? n - 1 - i : i;
        const double s = r0 + (k + 0.5) * step - 0.5;
        const double f = std::floor(s);
        int a = static_cast<int>(f), b = a + 1;
        auto w = static_cast<std::uint32_t>(std::lround((s - f) * 256.0));
        // Enlarging reaches past the region: 2 samples to 4 pixels puts pixel 0 at -0.25, between
        // -1 and 0, and both become 0. The edge sample repeats, and nothing from a neighbouring
        // picture on the same sheet bleeds in.
        a = std::clamp(a, r0, r0 + rn - 1);
        b = std::clamp(b, r0, r0 + rn - 1);
        // The region may stick out of the bitmap, so the indexes are also held inside the bitmap
        // itself.
        a = std::clamp(a, 0, limit - 1);
        b = std::clamp(b, 0, limit - 1);
        // Rounding can lift a fraction just below 1 to 256, which is the second sample alone;
        // stored as weight 0 it takes the short way through lerp.
        if (w >= 256) {
            a = b;
            w = 0;
        }
        out[static_cast<std::size_t>(i)] = {a, b, w};
    }
    return out;
}

// Mix of two premultiplied pixels, weight w (0..256) on the second.
inline std::uint32_t lerp(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    if (w == 0 || p == q) return p;
    const std::uint32_t iw = 256 - w;
    // Two channels share one multiplication, 16 bits each. The largest value, 255 * 256 + 128 =
    // 65408, still fits, so nothing carries into the neighbour. Mixing 200 and 100 at weight 64
    // gives (38400 + 6400 + 128) >> 8 = 175.
    const std::uint32_t rb = ((p & 0x00ff00ffu) * iw + (q & 0x00ff00ffu) * w + 0x00800080u) >> 8;
    // These two channels are not shifted back: their results already sit in the high byte of each
    // half, where alpha and green belong.
    const std::uint32_t ag = ((p >> 8) & 0x00ff00ffu) * iw + ((q >> 8) & 0x00ff00ffu) * w + 0x00800080u;
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

}  // namespace

ResampleCache::Rows::Rows(const Key& k, const Bitmap& src) : key_(k), src_(src) {
    // Along the drawn x axis the region's u (or v when swapped) is sampled.
    const auto make = [](int r0, int rn, int n, bool flip, int limit) {
        std::vector<Tap> t;
        for (const auto& tap : taps(r0, rn, n, flip, limit)) t.push_back({tap.i0, tap.i1, tap.w1});
        return t;
    };
    // tx_ has one tap for each drawn column and ty_ one for each drawn row, whichever source axis
    // they index. When swapped, the limit must change along with the region, or the taps could run
    // past the shorter side.
    tx_ = k.swap ? make(k.ry, k.rh, k.w, k.flipX, src.height) : make(k.rx, k.rw, k.w, k.flipX, src.width);
    ty_ = k.swap ? make(k.rx, k.rw, k.h, k.flipY, src.width) : make(k.ry, k.rh, k.h, k.flipY, src.height);
}

// Writes columns x0 to x1 - 1 starting at out[0], not at out[x0]. It only reads the taps and the
// source, so several threads can share one Rows.
void ResampleCache::Rows::row(int y, int x0, int x1, std::uint32_t* out) const {
    const Tap& b = ty_[static_cast<std::size_t>(y)];
    if (!key_.swap) {
        const std::uint32_t* r0 = src_.row(b.i0);
        const std::uint32_t* r1 = src_.row(b.i1);
        for (int x = x0; x < x1; ++x) {
            const Tap& a = tx_[static_cast<std::size_t>(x)];
            *out++ = lerp(lerp(r0[a.i0], r0[a.i1], a.w1), lerp(r1[a.i0], r1[a.i1], a.w1), b.w1);
        }
        return;
    }
    // x runs along the source's rows, y along its columns.
    for (int x = x0; x < x1; ++x) {
        const Tap& a = tx_[static_cast<std::size_t>(x)];
        const std::uint32_t* r0 = src_.row(a.i0);
        const std::uint32_t* r1 = src_.row(a.i1);
        *out++ = lerp(lerp(r0[b.i0], r0[b.i1], b.w1), lerp(r1[b.i0], r1[b.i1], b.w1), a.w1);
    }
}

// Splits the rows into consecutive ranges without gaps or overlap: 10 rows in 4 parts end at 2, 5,
// 7 and 10. Small pictures stay in one part. The work is captured by reference, so this relies on
// run() returning only when all parts are done.
void ResampleCache::forRows(int rows, long pixels, const std::function<void(int, int)>& work) {
    constexpr long kLarge = 256L * 1024;
    WorkerPool& pool = WorkerPool::shared();
    const int parts = pixels < kLarge || rows < 2 ? 1 : std::min(rows, static_cast<int>(pool.threads()));
    pool.run(parts, [&](int i) { work(rows * i / parts, rows * (i + 1) / parts); });
}

bool ResampleCache::resampleRows(const Rows& rows, Bitmap& out, int y0, int y1) {
    bool all = true;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* dst = out.row(y);
        rows.row(y, 0, out.width, dst);
        // One pixel with alpha below 255 settles the answer, so the scan stops there while the
        // remaining rows are still made.
        for (int x = 0; x < out.width && all; ++x) all = (dst[x] >> 24) == 255u;
    }
    return all;
}

std::unique_ptr<Bitmap> ResampleCache::resample(const Key& k, const Bitmap& src) {
    auto out = std::make_unique<Bitmap>(k.w, k.h, Bitmap::Unset{});
    const Rows rows(k, src);
    // Parts only ever store false, so the order in which they finish does not matter.
    std::atomic<bool> opaque = true;
    forRows(k.h, static_cast<long>(k.w) * k.h, [&](int y0, int y1) {
        if (!resampleRows(rows, *out, y0, y1)) opaque = false;
    });
    out->opaque = opaque;
    if (!opaque) out->findSpans();
    return out;
}

namespace {

// Edges of a turned picture as drawn (y down): along its top (e1) and down its left side (e2); a
// mirrored picture's left side runs the other way round.
std::array<float, 4> turnedEdges(const ResampleCache::Key& k) {
    const float rad = static_cast<float>(k.turn) * ResampleCache::kTurnStep * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float w = static_cast<float>(k.w), h = static_cast<float>(k.h);
    const float m = k.flipX ? -1.0f : 1.0f;
    return {w * c, w * s, -m * h * s, m * h * c};
}

}  // namespace

// The box around the turned picture, with 2 pixels added for the soft edge: 100 x 50 at angle 0
// needs 102 x 52. reserve() counts bytes from this, so it must agree with what make() produces.
std::pair<int, int> ResampleCache::madeSize(const Key& k) {
    if (k.turn < 0) return {k.w, k.h};
    const auto [e1x, e1y, e2x, e2y] = turnedEdges(k);
    return {static_cast<int>(std::ceil(std::fabs(e1x) + std::fabs(e2x))) + 2,
            static_cast<int>(std::ceil(std::fabs(e1y) + std::fabs(e2y))) + 2};
}

std::unique_ptr<Bitmap> ResampleCache::make(const Key& key, const Bitmap& source) {
    return packed(key.turn >= 0 ? resampleTurned(key, source) : resample(key, source));
}

std::unique_ptr<Bitmap> ResampleCache::packed(std::unique_ptr<Bitmap> made) {
    if (!made->opaque) made->pack();
    return made;
}

void ResampleCache::fill(const Reserved& r, std::unique_ptr<Bitmap> made) {
    const std::size_t n = made->bytes();
    bytes_ = bytes_ - r.entry->bytes + n;
    r.entry->bytes = n;
    r.entry->bitmap = std::move(made);
}

// Works backwards from each drawn pixel to a texel position. Pixels that miss the picture are
// skipped rather than written, so the bitmap has to start out transparent.
std::unique_ptr<Bitmap> ResampleCache::resampleTurned(const Key& k, const Bitmap& src) {
    const auto [e1x, e1y, e2x, e2y] = turnedEdges(k);
    const auto [bw, bh] = madeSize(k);
    auto out = std::make_unique<Bitmap>(bw, bh);
    // The corner is placed so that the middle of the picture falls on the middle of the bitmap.
    const float p3x = static_cast<float>(bw) / 2.0f - (e1x + e2x) / 2.0f;
    const float p3y = static_cast<float>(bh) / 2.0f - (e1y + e2y) / 2.0f;
    const float det = e1x * e2y - e1y * e2x;
    // The determinant is the picture's area, negative when mirrored. At zero width or height the
    // divisions below would have nothing to divide by, so the empty bitmap is returned.
    if (std::fabs(det) < 1e-6f) return out;
    // Texels at the picture's top-left (3), top-right (2) and bottom-left (0).
    const float u0 = static_cast<float>(k.rx), u1 = static_cast<float>(k.rx + k.rw);
    const float v0 = static_cast<float>(k.ry), v1 = static_cast<float>(k.ry + k.rh);
    float t3u = u0, t3v = v0, t2u = u1, t2v = v0, t0u = u0, t0v = v1;
    // When swapped, going along the top raises v and going down the left side lowers u, which is
    // why the corner starts at u1.
    if (k.swap) t3u = u1, t3v = v0, t2u = u1, t2v = v1, t0u = u0, t0v = v0;
    const int rx0 = std::max(0, k.rx), ry0 = std::max(0, k.ry);
    const int rx1 = std::min(src.width, k.rx + k.rw), ry1 = std::min(src.height, k.ry + k.rh);
    // Outside the region is transparent, so the turned edges come out smooth.
    const auto texel = [&](int x, int y) -> std::uint32_t {
        return x < rx0 || y < ry0 || x >= rx1 || y >= ry1 ? 0u : src.row(y)[x];
    };
    // Positions along the top edge (a) and down the left side (b) step evenly along a row, and
    // so do the texel coordinates; only the run of the row inside the picture (with a margin for
    // the soft edge) is sampled.
    const float ax = e2y / det, bx = -e1y / det, ay = -e2x / det, by = e1x / det;
    const float du = ax * (t2u - t3u) + bx * (t0u - t3u), dv = ax * (t2v - t3v) + bx * (t0v - t3v);
    // Narrows lo and hi to the pixels whose position lies between -0.1 and 1.1. With start -0.5
    // and step 0.01 that is about 40 to 160. A row parallel to the edge never crosses it, so it is
    // kept whole or emptied.
    const auto span = [](float start, float step, float& lo, float& hi) {
        constexpr float margin = 0.1f;
        if (std::fabs(step) < 1e-9f) {
            if (start < -margin || start > 1.0f + margin) lo = hi = 0.0f;
            return;
        }
        float enter = (-margin - start) / step, leave = (1.0f + margin - start) / step;
        if (enter > leave) std::swap(enter, leave);
        lo = std::max(lo, enter);
        hi = std::min(hi, leave);
    };
    for (int j = 0; j < bh; ++j) {
        std::uint32_t* dst = out->row(j);
        const float dx0 = 0.5f - p3x, dy = static_cast<float>(j) + 0.5f - p3y;
        const float a0 = ax * dx0 + ay * dy, b0 = bx * dx0 + by * dy;
        float lo = 0.0f, hi = static_cast<float>(bw);
        span(a0, ax, lo, hi);
        span(b0, bx, lo, hi);
        if (hi <= lo) continue;
        const int i0 = std::max(0, static_cast<int>(std::floor(lo)));
        const int i1 = std::min(bw, static_cast<int>(std::ceil(hi)) + 1);
        const float fi = static_cast<float>(i0);
        const float a = a0 + ax * fi, b = b0 + bx * fi;
        float u = t3u + a * (t2u - t3u) + b * (t0u - t3u) - 0.5f;
        float v = t3v + a * (t2v - t3v) + b * (t0v - t3v) - 0.5f;
        for (int i = i0; i < i1; ++i, u += du, v += dv) {
            const float fu = std::floor(u), fv = std::floor(v);
            const int x = static_cast<int>(fu), y = static_cast<int>(fv);
            const auto wu = static_cast<std::uint32_t>((u - fu) * 256.0f);
            const auto wv = static_cast<std::uint32_t>((v - fv) * 256.0f);
            std::uint32_t p00, p10, p01, p11;
            // With all four texels inside the region the rows are read directly; otherwise each
            // goes through the bounds test and may come back transparent.
            if (x >= rx0 && y >= ry0 && x + 1 < rx1 && y + 1 < ry1) {
                const std::uint32_t* r0 = src.row(y) + x;
                const std::uint32_t* r1 = src.row(y + 1) + x;
                p00 = r0[0], p10 = r0[1], p01 = r1[0], p11 = r1[1];
            } else {
                p00 = texel(x, y), p10 = texel(x + 1, y), p01 = texel(x, y + 1), p11 = texel(x + 1, y + 1);
            }
            if ((p00 | p10 | p01 | p11) == 0u) continue;
            dst[i] = lerp(lerp(p00, p10, wu), lerp(p01, p11, wu), wv);
        }
    }
    out->opaque = false;
    out->findSpans();
    return out;
}

// An empty slot means the picture is only booked, so everything booked so far is made along with
// it. The reference holds until the entry is trimmed or cleared.
const Bitmap& ResampleCache::get(const Key& key, const Bitmap& source) {
    const std::unique_ptr<Bitmap>& slot = reserve(key, source);
    if (!slot) makeReserved();
    return *slot;
}

const std::unique_ptr<Bitmap>& ResampleCache::reserve(const Key& key, const Bitmap& source) {
    adoptWarmed();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (key.turn >= 0) {
            ++turnsMade_;
            Key family = key;
            family.turn = 0;
            const auto w = warmed_.find(family);
            if (w == warmed_.end())
                ++turnsFirstSeen_;
            else if (w->second.test(static_cast<std::size_t>(key.turn)))
                ++turnsNotReady_;
            else if (trimmed_)
                ++turnsWarmOff_;
        }
        // Until made, about the quad's own pixels: a turned picture's corners are packed away.
        const std::size_t bytes = static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h) * 4;
        bytes_ += bytes;
        it = entries_.emplace(key, Entry{nullptr, frame_, bytes}).first;
        reserved_.push_back({key, &source, &it->second});
        if (bytes_ > budget_) {
            trim();
            it = entries_.find(key);
        }
    }
    it->second.lastFrame = frame_;
    return it->second.bitmap;
}

void ResampleCache::makeReserved() {
    if (reserved_.empty()) return;
    std::vector<Reserved> jobs;
    jobs.swap(reserved_);
    long pixels = 0;
    for (const Reserved& r : jobs) {
        const auto [w, h] = madeSize(r.key);
        pixels += static_cast<long>(w) * h;
    }
    // Small, the pictures are made here.
    constexpr long kWorthSharing = 32L * 1024;
    if (pixels < kWorthSharing) {
        for (const Reserved& r : jobs) fill(r, make(r.key, *r.source));
        if (bytes_ > budget_) trim();
        return;
    }
    // Upright pictures in pieces of rows, so that a window-sized one is shared out too; turned
    // ones (at most 256 x 256 drawn) whole. Largest first, so that the last piece taken is short.
    struct Upright {
        std::unique_ptr<Bitmap> out;
        std::unique_ptr<Rows> rows;
        std::atomic<bool> opaque{true};
    };
    struct Piece {
        std::size_t job;
        int y0, y1;
        long pixels;
    };
    std::vector<Upright> upright(jobs.size());
    std::vector<Piece> pieces;
    constexpr long kPiece = 64L * 1024;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Key& k = jobs[i].key;
        const auto [w, h] = madeSize(k);
        if (k.turn >= 0) {
            pieces.push_back({i, 0, h, static_cast<long>(w) * h});
            continue;
        }
        upright[i].out = std::make_unique<Bitmap>(w, h, Bitmap::Unset{});
        upright[i].rows = std::make_unique<Rows>(k, *jobs[i].source);
        const int n =
            static_cast<int>(std::clamp(static_cast<long>(w) * h / kPiece, 1L, static_cast<long>(h)));
        for (int p = 0; p < n; ++p)
            pieces.push_back(
                {i, h * p / n, h * (p + 1) / n, static_cast<long>(w) * (h * (p + 1) / n - h * p / n)});
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.pixels > b.pixels; });
    WorkerPool::shared().run(static_cast<int>(pieces.size()), [&](int p) {
        const Piece& piece = pieces[static_cast<std::size_t>(p)];
        const Reserved& r = jobs[piece.job];
        Upright& u = upright[piece.job];
        if (!u.out) {
            r.entry->bitmap = packed(resampleTurned(r.key, *r.source));
            return;
        }
        if (!resampleRows(*u.rows, *u.out, piece.y0, piece.y1)) u.opaque = false;
    });
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Upright& u = upright[i];
        if (!u.out) {
            // Made on a worker: only its bytes are counted here.
            fill(jobs[i], std::move(jobs[i].entry->bitmap));
            continue;
        }
        u.out->opaque = u.opaque;
        if (!u.out->opaque) u.out->findSpans();
        fill(jobs[i], packed(std::move(u.out)));
    }
    if (bytes_ > budget_) trim();
}

void ResampleCache::trim() {
    trimmed_ = true;  // a full cache: turns made ahead would only push out the ones in use
    // The pictures longest undrawn go first, down to three quarters of the budget, so that the
    // next few new ones do not trim again at once; the current frame's stay whatever they take.
    std::vector<std::pair<std::uint64_t, const Key*>> old;
    for (const auto& [key, entry] : entries_)
        if (entry.lastFrame < frame_) old.emplace_back(entry.lastFrame, &key);
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t goal = budget_ - budget_ / 4;
    std::vector<Key> going;
    std::size_t left = bytes_;
    for (const auto& [frame, key] : old) {
        if (left <= goal) break;
        left -= entries_.find(*key)->second.bytes;
        going.push_back(*key);
    }
    for (const Key& key : going) {
        auto it = entries_.find(key);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

void ResampleCache::nextFrame() {
    // Must come before the count goes up: a slot still booked would otherwise look old, and a trim
    // could free it while reserved_ points to it.
    makeReserved();
    ++frame_;
    // Keys of one-off sizes are forgotten now and then (a steady picture is cached by then).
    if (seen_.size() > 8192) seen_.clear();
}

// Tells a lasting picture from a one-off size. A key first asked about in frame 5 gives false for
// all of frame 5 and true from frame 6 on, while one already cached gives true at once.
bool ResampleCache::seenBefore(const Key& key) {
    if (entries_.count(key)) return true;
    auto [it, added] = seen_.emplace(key, frame_);
    return !added && it->second < frame_;
}

void ResampleCache::clear() {
    reserved_.clear();
    seen_.clear();
    entries_.clear();
    bytes_ = 0;
    warmed_.clear();
    warmBytes_ = 0;
    trimmed_ = false;
    if (warm_) {
        std::lock_guard lock(warm_->mutex);
        ++warm_->generation;
        warm_->jobs.clear();
        warm_->done.clear();
        warm_->doneCounted = 0;
        warm_->hasDone = false;
    }
}

ResampleCache::~ResampleCache() {
    if (!warm_) return;
    {
        std::lock_guard lock(warm_->mutex);
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // falling asleep. The join then waits for at most the turn in hand.
        warm_->stopping = true;
    }
    warm_->wake.notify_all();
    warm_->thread.join();
}

void ResampleCache::warmTurns(const Key& key, BitmapPtr source) {
#ifdef __EMSCRIPTEN__
    // No thread to prepare them on in the browser: each turn is made when first drawn.
    return;
#endif
    if (key.turn < 0 || key.turn >= kTurnSteps || !source) return;
    Key family = key;
    family.turn = 0;
    auto& asked = warmed_[family];
    asked.set(static_cast<std::size_t>(key.turn));
    const auto at = [&key](int d) {
        return static_cast<std::size_t>(((key.turn + d) % kTurnSteps + kTurnSteps) % kTurnSteps);
    };
    // Nothing to do while the sprite stays well inside the turns asked for.
    if (asked.test(at(kWarmReach / 2)) && asked.test(at(-kWarmReach / 2))) return;
    std::vector<int> turns;
    for (int d = 1; d <= kWarmReach; ++d)
        for (int sign : {1, -1})
            if (!asked.test(at(sign * d))) turns.push_back(static_cast<int>(at(sign * d)));
    const auto made = entries_.find(key);
    const std::size_t each = made == entries_.end() ? 0 : made->second.bytes;
    const std::size_t all = each * turns.size();
    if (all == 0 || trimmed_ || bytes_ + warmBytes_ + all > budget_ - budget_ / 4) return;
    for (int t : turns) asked.set(static_cast<std::size_t>(t));
    warmBytes_ += all;
    if (!warm_) {
        warm_ = std::make_unique<Warm>();
        warm_->thread = std::thread([this] { warmLoop(); });
    }
    {
        std::lock_guard lock(warm_->mutex);
        warm_->jobs.push_back({key, std::move(source), std::move(turns), each});
    }
    warm_->wake.notify_one();
}

void ResampleCache::warmLoop() {
    Warm& w = *warm_;
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.wake.wait(lock, [&] { return w.stopping || !w.jobs.empty(); });
        if (w.stopping) return;
        Warm::Job job = std::move(w.jobs.front());
        w.jobs.pop_front();
        w.busy = true;
        const std::uint64_t generation = w.generation;
        for (int turn : job.turns) {
            if (w.stopping || w.generation != generation) break;
            Key k = job.key;
            k.turn = turn;
            lock.unlock();
            auto made = packed(resampleTurned(k, *job.source));
            lock.lock();
            if (w.generation != generation) break;
            w.done.emplace_back(k, std::move(made));
            w.doneCounted += job.each;
            w.hasDone = true;
        }
        w.busy = false;
        lock.unlock();
        job.source.reset();  // the picture may go now
        lock.lock();
        w.idle.notify_all();
    }
}

void ResampleCache::adoptWarmed() {
    if (!warm_ || !warm_->hasDone.load()) return;
    std::vector<std::pair<Key, std::unique_ptr<Bitmap>>> done;
    std::size_t counted = 0;
    {
        std::lock_guard lock(warm_->mutex);
        done.swap(warm_->done);
        counted = std::exchange(warm_->doneCounted, 0);
        warm_->hasDone = false;
    }
    // Taken off as counted when asked for: the packed turns may take less.
    warmBytes_ -= std::min(warmBytes_, counted);
    for (auto& [key, bitmap] : done) {
        const std::size_t n = bitmap->bytes();
        if (entries_.count(key)) continue;  // made meanwhile on demand: the same pixels
        bytes_ += n;
        entries_.emplace(key, Entry{std::move(bitmap), frame_, n});
    }
    if (bytes_ > budget_) trim();
}

void ResampleCache::waitForWarmTurns() {
    if (!warm_) return;
    {
        std::unique_lock lock(warm_->mutex);
        // An empty queue is not enough, since the last job leaves it before its pictures are made.
        warm_->idle.wait(lock, [&] { return warm_->jobs.empty() && !warm_->busy; });
    }
    adoptWarmed();
}

}  // namespace pine
