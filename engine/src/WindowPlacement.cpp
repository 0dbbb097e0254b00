/*
 * Keeps a window's rectangle and fullscreen flag in a small text file of key=value lines, and
 * works out sizes and positions against a screen. WindowPlacement::load reads what save writes and
 * answers nullopt for a file that is absent, malformed or out of bounds, so a caller gets a whole
 * placement or none. fitSize and reachable are plain arithmetic and touch no file.
 */
#include "pine/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace pine {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxCoordinate = 1 << 20;

bool toInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, out);
    // The number must fill the whole text, so "12px" is refused.
    return !s.empty() && ec == std::errc{} && p == end;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::map<std::string, int> values;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n > 16) return std::nullopt;
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        int v = 0;
        if (eq == std::string::npos || !toInt(line.substr(eq + 1), v)) return std::nullopt;
        // Unknown keys are accepted, and a repeated key keeps its last value.
        values[line.substr(0, eq)] = v;
    }
    // Once all five are known to exist, the lookups below cannot insert zeros.
    for (const char* key : {"x", "y", "width", "height", "fullscreen"})
        if (!values.count(key)) return std::nullopt;
    WindowPlacement p;
    p.rect = {values["x"], values["y"], values["width"], values["height"]};
    p.fullscreen = values["fullscreen"] != 0;
    if (p.rect.w < kMinSide || p.rect.h < kMinSide || p.rect.w > kMaxSide || p.rect.h > kMaxSide ||
        std::abs(p.rect.x) > kMaxCoordinate || std::abs(p.rect.y) > kMaxCoordinate)
        return std::nullopt;
    return p;
}

bool WindowPlacement::save(const std::filesystem::path& file) const {
    // Written beside and renamed over, so that a crash never leaves half a file.
    const std::filesystem::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "x=" << rect.x << "\ny=" << rect.y << "\nwidth=" << rect.w << "\nheight=" << rect.h
            << "\nfullscreen=" << (fullscreen ? 1 : 0) << '\n';
        // Flushed here so that a failed write, such as on a full disk, is noticed before the old
        // file is replaced.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

// A size that already fits is returned unchanged, whatever its proportions. Otherwise, 1200 x 720
// wanted on 1000 x 700 at 5:3 gives a scale of min(200, 233.3) = 200, so 1000 x 600.
ScreenRect fitSize(int width, int height, const ScreenRect& usable, int aspectW, int aspectH) {
    if (width <= usable.w && height <= usable.h) return {0, 0, width, height};
    // The largest size of the game's proportions inside both the wanted size and the screen.
    const double scale = std::min({static_cast<double>(std::min(width, usable.w)) / aspectW,
                                   static_cast<double>(std::min(height, usable.h)) / aspectH});
    return {0, 0, std::max(1, static_cast<int>(aspectW * scale)),
            std::max(1, static_cast<int>(aspectH * scale))};
}

// The top edge must be on the screen, with `margin` pixels showing across and down.
bool reachable(const ScreenRect& window, const ScreenRect& screen, int margin) {
    const int left = std::max(window.x, screen.x);
    const int right = std::min(window.x + window.w, screen.x + screen.w);
    return right - left >= margin && window.y >= screen.y && window.y + margin <= screen.y + screen.h;
}

}  // namespace pine
