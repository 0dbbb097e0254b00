#include "pine/PixelBlend.h"

#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PINE_BLEND_SSE2 1
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define PINE_BLEND_AVX2 1
#endif

namespace pine {

namespace {

using Modulate = PixelBlend::Modulate;

void overRowScalar(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    if (m.plain) {
        for (int i = 0; i < n; ++i)
            if (s[i] != 0u) d[i] = PixelBlend::over(d[i], s[i]);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (s[i] != 0u) d[i] = PixelBlend::over(d[i], m(s[i]));
}

void addRowScalar(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    for (int i = 0; i < n; ++i) d[i] = PixelBlend::add(d[i], m(s[i]));
}

void overFillScalar(std::uint32_t* d, std::uint32_t pixel, int n) {
    for (int i = 0; i < n; ++i) d[i] = PixelBlend::over(d[i], pixel);
}

void copyRowScalar(std::uint32_t* d, const std::uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = s[i];
}

#if PINE_BLEND_SSE2
// Four pixels at a time. Each channel is worked in a 16-bit lane with the scalar formulas, which
// never exceed 16 bits: x * f + 128 + ((x * f + 128) >> 8) <= 65407, and (v * f + 127) / 255 is
// exactly (v * f + 127) * 0x8081 >> 23 for every v, f in 0..255.
struct Sse2 {
    using V = __m128i;
    static V load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void store(std::uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }

    // Each pixel's channels times 255 - its alpha, / 255 rounded as mulPair does.
    static V mulInv(V d, V alpha) {
        const V zero = _mm_setzero_si128();
        const V inv = _mm_sub_epi32(_mm_set1_epi32(255), alpha);
        const V inv2 = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
        const V half = _mm_set1_epi16(0x80);
        V lo =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inv2, inv2)), half);
        V hi =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inv2, inv2)), half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        return _mm_packus_epi16(lo, hi);
    }

    // over(d, s) on four pixels: a transparent source leaves the target as it was.
    static V over(V d, V s) {
        const V alpha = _mm_srli_epi32(s, 24);
        const V out = _mm_add_epi32(s, mulInv(d, alpha));
        const V keep = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
        return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out));
    }

    // The tint's factors in the channels' 16-bit lanes, two pixels' worth.
    static V factors(const Modulate& m) {
        return _mm_set_epi16(static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g),
                             static_cast<short>(m.b), static_cast<short>(m.a), static_cast<short>(m.r),
                             static_cast<short>(m.g), static_cast<short>(m.b));
    }
    static V tintHalf(V v, V f) {
        const V x = _mm_add_epi16(_mm_mullo_epi16(v, f), _mm_set1_epi16(127));
        return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
    }
    static V tint(V s, V f) {
        const V zero = _mm_setzero_si128();
        return _mm_packus_epi16(tintHalf(_mm_unpacklo_epi8(s, zero), f),
                                tintHalf(_mm_unpackhi_epi8(s, zero), f));
    }
    static V add(V d, V s) {
        const V alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
        return _mm_or_si128(_mm_andnot_si128(alpha, _mm_adds_epu8(d, s)), _mm_and_si128(alpha, d));
    }
};

void overRowSse2(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    int i = 0;
    const __m128i f = Sse2::factors(m);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i v = Sse2::load(s + i);
        // Runs of transparent pixels (the corners of sprites) are common: nothing to write.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero)) == 0xffff) continue;
        if (!m.plain) v = Sse2::tint(v, f);
        Sse2::store(d + i, Sse2::over(Sse2::load(d + i), v));
    }
    overRowScalar(d + i, s + i, n - i, m);
}

void addRowSse2(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    int i = 0;
    const __m128i f = Sse2::factors(m);
    for (; i + 4 <= n; i += 4) {
        __m128i v = Sse2::load(s + i);
        if (!m.plain) v = Sse2::tint(v, f);
        Sse2::store(d + i, Sse2::add(Sse2::load(d + i), v));
    }
    addRowScalar(d + i, s + i, n - i, m);
}

void copyRowSse2(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = Sse2::load(s + i), b = Sse2::load(s + i + 4), c = Sse2::load(s + i + 8),
                      e = Sse2::load(s + i + 12);
        Sse2::store(d + i, a), Sse2::store(d + i + 4, b), Sse2::store(d + i + 8, c),
            Sse2::store(d + i + 12, e);
    }
    for (; i + 4 <= n; i += 4) Sse2::store(d + i, Sse2::load(s + i));
    copyRowScalar(d + i, s + i, n - i);
}

void overFillSse2(std::uint32_t* d, std::uint32_t pixel, int n) {
    int i = 0;
    const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
    for (; i + 4 <= n; i += 4) Sse2::store(d + i, Sse2::over(Sse2::load(d + i), v));
    overFillScalar(d + i, pixel, n - i);
}
#endif

#if PINE_BLEND_AVX2
// Eight pixels at a time, the same lanes as the SSE2 way: unpacking and packing stay inside each
// 128-bit half, so the pixels come back in their places.
#define PINE_AVX2 __attribute__((target("avx2")))
struct Avx2 {
    using V = __m256i;
    PINE_AVX2 static V load(const std::uint32_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    PINE_AVX2 static void store(std::uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    PINE_AVX2 static V mulInv(V d, V alpha) {
        const V zero = _mm256_setzero_si256();
        const V inv = _mm256_sub_epi32(_mm256_set1_epi32(255), alpha);
        const V inv2 = _mm256_or_si256(inv, _mm256_slli_epi32(inv, 16));
        const V half = _mm256_set1_epi16(0x80);
        V lo = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(inv2, inv2)), half);
        V hi = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(inv2, inv2)), half);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        return _mm256_packus_epi16(lo, hi);
    }
    PINE_AVX2 static V over(V d, V s) {
        const V alpha = _mm256_srli_epi32(s, 24);
        const V out = _mm256_add_epi32(s, mulInv(d, alpha));
        const V keep = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
        return _mm256_blendv_epi8(out, d, keep);
    }
    PINE_AVX2 static V factors(const Modulate& m) {
        const auto a = static_cast<short>(m.a), r = static_cast<short>(m.r), g = static_cast<short>(m.g),
                   b = static_cast<short>(m.b);
        return _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
    }
    PINE_AVX2 static V tintHalf(V v, V f) {
        const V x = _mm256_add_epi16(_mm256_mullo_epi16(v, f), _mm256_set1_epi16(127));
        return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
    }
    PINE_AVX2 static V tint(V s, V f) {
        const V zero = _mm256_setzero_si256();
        return _mm256_packus_epi16(tintHalf(_mm256_unpacklo_epi8(s, zero), f),
                                   tintHalf(_mm256_unpackhi_epi8(s, zero), f));
    }
    PINE_AVX2 static V add(V d, V s) {
        const V alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
        return _mm256_or_si256(_mm256_andnot_si256(alpha, _mm256_adds_epu8(d, s)),
                               _mm256_and_si256(alpha, d));
    }
};

PINE_AVX2 void overRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    int i = 0;
    const __m256i f = Avx2::factors(m);
    for (; i + 8 <= n; i += 8) {
        __m256i v = Avx2::load(s + i);
        if (_mm256_testz_si256(v, v)) continue;
        if (!m.plain) v = Avx2::tint(v, f);
        Avx2::store(d + i, Avx2::over(Avx2::load(d + i), v));
    }
    overRowScalar(d + i, s + i, n - i, m);
}

PINE_AVX2 void addRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    int i = 0;
    const __m256i f = Avx2::factors(m);
    for (; i + 8 <= n; i += 8) {
        __m256i v = Avx2::load(s + i);
        if (!m.plain) v = Avx2::tint(v, f);
        Avx2::store(d + i, Avx2::add(Avx2::load(d + i), v));
    }
    addRowScalar(d + i, s + i, n - i, m);
}

PINE_AVX2 void copyRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = Avx2::load(s + i), b = Avx2::load(s + i + 8), c = Avx2::load(s + i + 16),
                      e = Avx2::load(s + i + 24);
        Avx2::store(d + i, a), Avx2::store(d + i + 8, b), Avx2::store(d + i + 16, c),
            Avx2::store(d + i + 24, e);
    }
    for (; i + 8 <= n; i += 8) Avx2::store(d + i, Avx2::load(s + i));
    copyRowScalar(d + i, s + i, n - i);
}

PINE_AVX2 void overFillAvx2(std::uint32_t* d, std::uint32_t pixel, int n) {
    int i = 0;
    const __m256i v = _mm256_set1_epi32(static_cast<int>(pixel));
    for (; i + 8 <= n; i += 8) Avx2::store(d + i, Avx2::over(Avx2::load(d + i), v));
    overFillScalar(d + i, pixel, n - i);
}
#undef PINE_AVX2
#endif

struct Rows {
    void (*over)(std::uint32_t*, const std::uint32_t*, int, const Modulate&);
    void (*add)(std::uint32_t*, const std::uint32_t*, int, const Modulate&);
    void (*fill)(std::uint32_t*, std::uint32_t, int);
    void (*copy)(std::uint32_t*, const std::uint32_t*, int);
    PixelBlend::Path path;
};

constexpr Rows kScalar{overRowScalar, addRowScalar, overFillScalar, copyRowScalar, PixelBlend::Path::Scalar};

bool hasAvx2() {
#if PINE_BLEND_AVX2
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

Rows rowsFor(PixelBlend::Path path) {
    if (path == PixelBlend::Path::Best) path = PixelBlend::Path::Avx2;
#if PINE_BLEND_AVX2
    if (path == PixelBlend::Path::Avx2 && hasAvx2())
        return {overRowAvx2, addRowAvx2, overFillAvx2, copyRowAvx2, PixelBlend::Path::Avx2};
#endif
#if PINE_BLEND_SSE2
    if (path != PixelBlend::Path::Scalar)
        return {overRowSse2, addRowSse2, overFillSse2, copyRowSse2, PixelBlend::Path::Sse2};
#endif
    return kScalar;
}

Rows& current() {
    static Rows rows = rowsFor(PixelBlend::Path::Best);
    return rows;
}

}  // namespace

void PixelBlend::overRow(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    current().over(d, s, n, m);
}

void PixelBlend::addRow(std::uint32_t* d, const std::uint32_t* s, int n, const Modulate& m) {
    current().add(d, s, n, m);
}

void PixelBlend::overFill(std::uint32_t* d, std::uint32_t pixel, int n) {
    current().fill(d, pixel, n);
}

void PixelBlend::copyRow(std::uint32_t* d, const std::uint32_t* s, int n) {
    current().copy(d, s, n);
}

void PixelBlend::force(Path path) {
    current() = rowsFor(path);
}

PixelBlend::Path PixelBlend::path() {
    return current().path;
}

}  // namespace pine
