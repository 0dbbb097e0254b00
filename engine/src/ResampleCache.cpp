#include "pine/ResampleCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pine {

std::size_t ResampleCache::Hash::operator()(const Key& k) const {
    std::uint64_t h = k.source * 0x9e3779b97f4a7c15ull;
    for (int v : {k.rx, k.ry, k.rw, k.rh, k.w, k.h})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ull;
    h ^= static_cast<std::uint64_t>(k.swap) | static_cast<std::uint64_t>(k.flipX) << 1 |
         static_cast<std::uint64_t>(k.flipY) << 2;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

namespace {

// Source sample positions along one axis: drawn pixel i of n samples region [r0, r0 + rn) at its
// centre, mirrored when asked; neighbours and weight (0..256) for linear filtering.
struct Tap {
    int i0, i1;
    std::uint32_t w1;
};

std::vector<Tap> taps(int r0, int rn, int n, bool flip, int limit) {
    std::vector<Tap> out(static_cast<std::size_t>(n));
    const double step = static_cast<double>(rn) / n;
    for (int i = 0; i < n; ++i) {
        const int k = flip ? n - 1 - i : i;
        const double s = r0 + (k + 0.5) * step - 0.5;
        const double f = std::floor(s);
        int a = static_cast<int>(f), b = a + 1;
        auto w = static_cast<std::uint32_t>(std::lround((s - f) * 256.0));
        a = std::clamp(a, r0, r0 + rn - 1);
        b = std::clamp(b, r0, r0 + rn - 1);
        a = std::clamp(a, 0, limit - 1);
        b = std::clamp(b, 0, limit - 1);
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
    const std::uint32_t rb = ((p & 0x00ff00ffu) * iw + (q & 0x00ff00ffu) * w + 0x00800080u) >> 8;
    const std::uint32_t ag = ((p >> 8) & 0x00ff00ffu) * iw + ((q >> 8) & 0x00ff00ffu) * w + 0x00800080u;
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

}  // namespace

std::unique_ptr<Bitmap> ResampleCache::resample(const Key& k, const Bitmap& src) {
    auto out = std::make_unique<Bitmap>(k.w, k.h);
    // Along the drawn x axis the region's u (or v when swapped) is sampled.
    const std::vector<Tap> tx = k.swap ? taps(k.ry, k.rh, k.w, k.flipX, src.height)
                                       : taps(k.rx, k.rw, k.w, k.flipX, src.width);
    const std::vector<Tap> ty = k.swap ? taps(k.rx, k.rw, k.h, k.flipY, src.width)
                                       : taps(k.ry, k.rh, k.h, k.flipY, src.height);
    bool opaque = true;
    for (int y = 0; y < k.h; ++y) {
        const Tap& b = ty[static_cast<std::size_t>(y)];
        std::uint32_t* dst = out->row(y);
        for (int x = 0; x < k.w; ++x) {
            const Tap& a = tx[static_cast<std::size_t>(x)];
            std::uint32_t p;
            if (!k.swap) {
                const std::uint32_t* r0 = src.row(b.i0);
                const std::uint32_t* r1 = src.row(b.i1);
                p = lerp(lerp(r0[a.i0], r0[a.i1], a.w1), lerp(r1[a.i0], r1[a.i1], a.w1), b.w1);
            } else {
                // x runs along the source's rows, y along its columns.
                const std::uint32_t* r0 = src.row(a.i0);
                const std::uint32_t* r1 = src.row(a.i1);
                p = lerp(lerp(r0[b.i0], r0[b.i1], b.w1), lerp(r1[b.i0], r1[b.i1], b.w1), a.w1);
            }
            dst[x] = p;
            opaque = opaque && (p >> 24) == 255u;
        }
    }
    out->opaque = opaque;
    return out;
}

const Bitmap& ResampleCache::get(const Key& key, const Bitmap& source) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e{resample(key, source), frame_};
        bytes_ += e.bitmap->pixels.size() * 4;
        it = entries_.emplace(key, std::move(e)).first;
        if (bytes_ > budget_) {
            trim();
            it = entries_.find(key);
        }
    }
    it->second.lastFrame = frame_;
    return *it->second.bitmap;
}

void ResampleCache::trim() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame < frame_) {
            bytes_ -= it->second.bitmap->pixels.size() * 4;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ResampleCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace pine
