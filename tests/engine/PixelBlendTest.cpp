#include "pine/PixelBlend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace pine;

// Every way of blending rows gives the one-pixel functions' pixels exactly, at every row length
// (whole vectors and the ends past them), for all the alphas that take shortcuts (0, 255) and the
// rest, tinted or not, and for words that are not valid premultiplied pixels (colour over alpha).
TEST(PixelBlend, EveryPathEqualsThePixelFunctions) {
    std::mt19937 random(7);
    const auto pixel = [&](int kind) -> std::uint32_t {
        const std::uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : random() & 0xffu;
        const auto c = [&] {
            return static_cast<std::uint32_t>(kind == 3 ? random() & 0xffu : (random() % 256u) * a / 255u);
        };
        return a << 24 | c() << 16 | c() << 8 | c();
    };
    const PixelBlend::Modulate tints[] = {
        PixelBlend::Modulate({255, 255, 255, 255}), PixelBlend::Modulate({140, 140, 140, 255}),
        PixelBlend::Modulate({255, 128, 0, 100}), PixelBlend::Modulate({10, 250, 90, 1})};
    for (PixelBlend::Path path : {PixelBlend::Path::Scalar, PixelBlend::Path::Sse2, PixelBlend::Path::Avx2}) {
        SCOPED_TRACE(static_cast<int>(path));
        for (int n = 0; n <= 75; ++n) {
            SCOPED_TRACE(n);
            for (int round = 0; round < 40; ++round) {
                std::vector<std::uint32_t> s(static_cast<std::size_t>(n)), d(s.size());
                for (auto& p : s) p = random() % 5 == 0 ? 0u : pixel(static_cast<int>(random() % 4));
                for (auto& p : d) p = pixel(static_cast<int>(random() % 4));
                // A run of transparent source pixels, skipped whole by the vector ways.
                if (n > 16) std::fill(s.begin() + 3, s.begin() + 15, 0u);
                const auto& m = tints[round % 4];
                std::vector<std::uint32_t> over = d, add = d, fill = d, copy = d, wantOver = d, wantAdd = d,
                                           wantFill = d;
                const std::uint32_t solid = s.empty() ? 0x80402010u : s[0];
                for (std::size_t i = 0; i < s.size(); ++i) {
                    if (s[i] != 0u) wantOver[i] = PixelBlend::over(d[i], m(s[i]));
                    wantAdd[i] = PixelBlend::add(d[i], m(s[i]));
                    wantFill[i] = PixelBlend::over(d[i], solid);
                }
                PixelBlend::force(path);
                PixelBlend::overRow(over.data(), s.data(), n, m);
                PixelBlend::addRow(add.data(), s.data(), n, m);
                PixelBlend::overFill(fill.data(), solid, n);
                PixelBlend::copyRow(copy.data(), s.data(), n);
                PixelBlend::force(PixelBlend::Path::Best);
                ASSERT_EQ(copy, s) << "round " << round;
                ASSERT_EQ(over, wantOver) << "round " << round;
                ASSERT_EQ(add, wantAdd) << "round " << round;
                ASSERT_EQ(fill, wantFill) << "round " << round;
            }
        }
    }
}

// Forcing a way takes it where this build and processor have it, and Best is the fastest there.
TEST(PixelBlend, ForcedPathsFallBackToWhatIsThere) {
    PixelBlend::force(PixelBlend::Path::Scalar);
    EXPECT_EQ(PixelBlend::path(), PixelBlend::Path::Scalar);
    PixelBlend::force(PixelBlend::Path::Avx2);
    const PixelBlend::Path avx2 = PixelBlend::path();
    PixelBlend::force(PixelBlend::Path::Best);
    EXPECT_EQ(PixelBlend::path(), avx2);
    EXPECT_NE(PixelBlend::path(), PixelBlend::Path::Best);
#if defined(__SSE2__)
    PixelBlend::force(PixelBlend::Path::Sse2);
    EXPECT_EQ(PixelBlend::path(), PixelBlend::Path::Sse2);
    PixelBlend::force(PixelBlend::Path::Best);
#endif
}
