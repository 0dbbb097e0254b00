#pragma once
// A picture in main memory for the software compositor: premultiplied ARGB, one 32-bit word a
// pixel (0xAARRGGBB), rows top-down without padding. Premultiplied so that "over" and additive
// blending are exact and filtering never darkens soft edges.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "pine/PixelPool.h"

struct SDL_Surface;

namespace pine {

// Leaves new elements uninitialised unless given a value: a decoder that writes every pixel
// need not first fill megabytes of fresh memory with zeros. Large blocks come from PixelPool.
template <class T>
struct UninitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(PixelPool::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PixelPool::give(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct Bitmap {
    // Unique for the run: caches of derived pictures key on it, never on the address.
    const std::uint64_t id = nextId();
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t, UninitAllocator<std::uint32_t>> pixels;
    bool opaque = false;  // every pixel's alpha is 255
    // Per row, the columns [spanStart, spanEnd) outside which every pixel is transparent; empty
    // when not worked out (see findSpans). Drawing skips the transparent ends.
    std::vector<std::uint16_t> spanStart, spanEnd;
    // Packed (see pack()): row y holds only its span, from pixels[rowAt[y]]; row() is then unusable.
    std::vector<std::uint32_t> rowAt;

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    // Pixels left unset, for a writer that sets every one of them.
    struct Unset {};
    Bitmap(int w, int h, Unset)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    std::uint32_t* row(int y) {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    const std::uint32_t* row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    // Converts any surface and premultiplies it; null when the surface cannot be read.
    static std::shared_ptr<const Bitmap> fromSurface(SDL_Surface* surface);
    // Sets `opaque` from the pixels.
    void findOpaque();
    // Works out the rows' spans (pictures up to 65535 wide).
    void findSpans();
    // Keeps only the rows' spans (worked out before): a turned picture is mostly transparent
    // corners, three quarters of its bytes in a battle. Pixels are then read through at().
    void pack();
    bool packed() const { return !rowAt.empty(); }
    // Pixel x of row y, packed or not; a packed picture's x must lie inside the row's span.
    const std::uint32_t* at(int x, int y) const {
        if (!packed()) return row(y) + x;
        const auto r = static_cast<std::size_t>(y);
        return pixels.data() + rowAt[r] + (x - spanStart[r]);
    }
    // Pixel (x, y) whatever the storage (transparent outside a packed row's span).
    std::uint32_t pixel(int x, int y) const;
    // The bytes the picture holds.
    std::size_t bytes() const {
        return pixels.size() * 4 + (spanStart.size() + spanEnd.size()) * 2 + rowAt.size() * 4;
    }

  private:
    static std::uint64_t nextId();
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

// Straight RGBA (0..255 each) to premultiplied ARGB.
inline std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const auto mul = [a](std::uint32_t c) { return (c * a + 127u) / 255u; };
    return (static_cast<std::uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

}  // namespace pine
