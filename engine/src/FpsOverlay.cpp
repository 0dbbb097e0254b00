#include "pine/FpsOverlay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "pine/Renderer.h"

namespace pine {

namespace {

constexpr std::size_t kWindow = 60;  // frames: a second at full speed
constexpr float kCell = 3.0f;        // window units a font pixel

// 3 x 5 glyphs, one row a digit of the octal-like code (bit 2 = left column).
int glyphRows(char c, int row) {
    static const char* const digits[10] = {"75557", "26227", "71747", "71717", "55711",
                                           "74717", "74757", "71111", "75757", "75717"};
    switch (c) {
        case 'F':
            return "74644"[row] - '0';
        case 'P':
            return "75744"[row] - '0';
        case 'S':
            return "74717"[row] - '0';
        case 'M':
            return "57555"[row] - '0';
        case '.':
            return "00002"[row] - '0';
        default:
            break;
    }
    if (c >= '0' && c <= '9') return digits[c - '0'][row] - '0';
    // Spaces end up here: they draw nothing but still advance x by a full character in draw.
    return 0;
}

}  // namespace

std::string FpsOverlay::text(const FrameTimes& times) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f FPS %.1f MS P99 %.1f", times.framesPerSecond(kWindow),
                  times.medianMs(kWindow), times.p99Ms(kWindow));
    return buffer;
}

void FpsOverlay::draw(Renderer& renderer, const FrameTimes& times) {
    const std::string line = text(times);
    const float width = static_cast<float>(line.size()) * 4.0f * kCell + kCell * 3.0f;
    const float height = 5.0f * kCell + kCell * 4.0f;
    // At the bottom-left: at the top it would cover the battle's gold counter.
    const float top = height;
    const Vec2 back[4] = {{0, top - height}, {width, top - height}, {width, top}, {0, top}};
    renderer.drawSolid(back, {0, 0, 0, 170});
    float x = kCell * 2.0f;
    for (char c : line) {
        for (int row = 0; row < 5; ++row) {
            const int bits = glyphRows(c, row);
            for (int col = 0; col < 3; ++col) {
                if (!(bits & (4 >> col))) continue;
                const float x0 = x + static_cast<float>(col) * kCell;
                const float y1 = top - kCell * 2.0f - static_cast<float>(row) * kCell;
                const Vec2 q[4] = {{x0, y1 - kCell}, {x0 + kCell, y1 - kCell}, {x0 + kCell, y1}, {x0, y1}};
                renderer.drawSolid(q, {255, 255, 120, 255});
            }
        }
        x += 4.0f * kCell;
    }
}

}  // namespace pine
