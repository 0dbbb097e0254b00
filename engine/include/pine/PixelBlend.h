#pragma once
// The software compositor's per-pixel arithmetic on premultiplied 0xAARRGGBB words: "over",
// additive, and tint, one pixel at a time and a row at a time. The rows run four or eight pixels
// at once where the processor can (SSE2 on every x86-64, AVX2 where the processor has it, chosen
// at run time); every path gives exactly the pixels of the one-pixel functions.

#include <algorithm>
#include <cstdint>

#include "pine/Geometry.h"

namespace pine {

class PixelBlend {
  public:
    // (x * f) / 255 on the two channels held in bits 0-7 and 16-23, for f in 0..255.
    static std::uint32_t mulPair(std::uint32_t pair, std::uint32_t f) {
        std::uint32_t t = pair * f + 0x00800080u;
        t = (t + ((t >> 8) & 0x00ff00ffu)) >> 8;
        return t & 0x00ff00ffu;
    }

    // Premultiplied "over".
    static std::uint32_t over(std::uint32_t d, std::uint32_t s) {
        const std::uint32_t a = s >> 24;
        if (a == 255u) return s;
        if (a == 0u) return d;
        const std::uint32_t inv = 255u - a;
        return s + (mulPair(d & 0x00ff00ffu, inv) | (mulPair((d >> 8) & 0x00ff00ffu, inv) << 8));
    }

    // Additive: the source's colour is added, the target keeps its alpha.
    static std::uint32_t add(std::uint32_t d, std::uint32_t s) {
        std::uint32_t out = d & 0xff000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t c = ((d >> shift) & 0xffu) + ((s >> shift) & 0xffu);
            out |= std::min(c, 255u) << shift;
        }
        return out;
    }

    // Tint and opacity on a premultiplied pixel.
    struct Modulate {
        explicit Modulate(Color4 c)
            : plain(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255),
              a(c.a),
              r((c.r * c.a + 127u) / 255u),
              g((c.g * c.a + 127u) / 255u),
              b((c.b * c.a + 127u) / 255u) {}
        std::uint32_t operator()(std::uint32_t p) const {
            if (plain) return p;
            const auto ch = [](std::uint32_t v, std::uint32_t f) { return (v * f + 127u) / 255u; };
            return ch(p >> 24, a) << 24 | ch((p >> 16) & 0xffu, r) << 16 | ch((p >> 8) & 0xffu, g) << 8 |
                   ch(p & 0xffu, b);
        }
        bool plain;
        std::uint32_t a, r, g, b;
    };

    // d[i] = over(d[i], m(s[i])) for n pixels.
    static void overRow(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m);
    // d[i] = add(d[i], m(s[i])) for n pixels.
    static void addRow(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m);
    // d[i] = over(d[i], pixel) for n pixels.
    static void overFill(std::uint32_t* d, std::uint32_t pixel, int n);
    // d[i] = s[i] for n pixels, the rows not overlapping. Vector loads and stores: the C library's
    // copy of rows this long (rep movsb) runs several times slower on some processors when the
    // two rows sit differently within a cache line, as a picture's rows and the frame's do.
    static void copyRow(std::uint32_t* d, const std::uint32_t* s, int n);

    // The ways the rows can run; Best is the fastest this processor has.
    enum class Path { Best, Scalar, Sse2, Avx2 };
    // Forces one way (tests, benchmarks); a way this build or processor lacks falls back to the
    // next best. Not while a frame is drawn.
    static void force(Path path);
    // The way the rows run now.
    static Path path();
};

}  // namespace pine
