#include "pine/Bitmap.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace pine {

BitmapPtr Bitmap::fromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // This path reads the pixels directly, so surfaces that need locking take the general one
    // below.
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface)) {
        // What PNG decoding gives: bytes R, G, B, A. Swizzled and premultiplied in one pass.
        auto b = std::make_shared<Bitmap>(surface->w, surface->h, Bitmap::Unset{});
        bool opaque = true;
        for (int y = 0; y < surface->h; ++y) {
            // pitch is the row length in bytes and may include padding, so rows are not assumed to
            // be width * 4 apart.
            const auto* src = static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(y) * surface->pitch;
            std::uint32_t* dst = b->row(y);
            for (int x = 0; x < surface->w; ++x, src += 4) {
                const std::uint8_t a = src[3];
                if (a == 255) {
                    // Bytes 10 20 30 ff in hex become 0xff102030.
                    dst[x] = 0xff000000u | static_cast<std::uint32_t>(src[0]) << 16 |
                             static_cast<std::uint32_t>(src[1]) << 8 | src[2];
                } else {
                    opaque = false;
                    dst[x] = a == 0 ? 0u : premultiply(src[0], src[1], src[2], a);
                }
            }
        }
        b->opaque = opaque;
        return b;
    }
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Nothing to free here: a failed conversion made no surface, and the original still belongs to
    // the caller.
    if (!argb) return nullptr;
    auto b = std::make_shared<Bitmap>(argb->w, argb->h, Bitmap::Unset{});
    const bool locked = SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) == 0;
    bool opaque = true;
    for (int y = 0; y < argb->h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::uint32_t* dst = b->row(y);
        for (int x = 0; x < argb->w; ++x) {
            const std::uint32_t p = src[x];
            const auto a = static_cast<std::uint8_t>(p >> 24);
            if (a == 255) {
                dst[x] = p;
            } else {
                opaque = false;
                dst[x] =
                    a == 0 ? 0u
                           : premultiply(static_cast<std::uint8_t>(p >> 16),
                                         static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p), a);
            }
        }
    }
    b->opaque = opaque;
    if (locked) SDL_UnlockSurface(argb);
    // Frees only the converted copy, never the caller's surface.
    if (argb != surface) SDL_FreeSurface(argb);
    return b;
}

// The atomic counter gives different ids even when bitmaps are made on several threads. The first
// is 1.
std::uint64_t Bitmap::nextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Stops at the first pixel whose alpha is below 255. A bitmap without pixels counts as opaque.
void Bitmap::findOpaque() {
    opaque = true;
    for (std::uint32_t p : pixels)
        if ((p >> 24) != 255u) {
            opaque = false;
            return;
        }
}

}  // namespace pine

namespace pine {

// Finds, for each row, the half-open range from the first to just past the last nonzero pixel. A
// row 0 0 p p 0 gives 2 and 4. Zeros between nonzero pixels stay inside, and an empty row gives
// start and end both equal to the width.
void Bitmap::findSpans() {
    // The ends are stored in 16 bits. For a wider bitmap the spans are left as they were.
    if (width > 65535) return;
    spanStart.assign(static_cast<std::size_t>(height), 0);
    spanEnd.assign(static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* r = row(y);
        int a = 0, b = width;
        while (a < b && r[a] == 0u) ++a;
        while (b > a && r[b - 1] == 0u) --b;
        spanStart[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(a);
        spanEnd[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(b);
    }
}

void Bitmap::pack() {
    if (packed() || spanStart.size() != static_cast<std::size_t>(height) || height == 0) return;
    std::vector<std::uint32_t> at(static_cast<std::size_t>(height));
    std::size_t n = 0;
    for (std::size_t y = 0; y < at.size(); ++y) {
        at[y] = static_cast<std::uint32_t>(n);
        n += static_cast<std::size_t>(spanEnd[y] - spanStart[y]);
    }
    decltype(pixels) kept(n);
    for (int y = 0; y < height; ++y) {
        const auto r = static_cast<std::size_t>(y);
        std::copy(row(y) + spanStart[r], row(y) + spanEnd[r],
                  kept.begin() + static_cast<std::ptrdiff_t>(at[r]));
    }
    pixels.swap(kept);
    rowAt.swap(at);
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    if (!packed()) return row(y)[x];
    const auto r = static_cast<std::size_t>(y);
    return x < spanStart[r] || x >= spanEnd[r] ? 0u : *at(x, y);
}

}  // namespace pine
