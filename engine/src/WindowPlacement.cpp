#include "pine/WindowPlacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

namespace pine {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxCoordinate = 1 << 20;

// Larger than any placement we write; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 4096;

// The whole file when it is a plain file of at most kMaxFileBytes; nothing for a link, a FIFO,
// a device or anything larger, which are never waited on or followed.
std::optional<std::string> readSmallFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) <= kMaxFileBytes) {
        std::string got(kMaxFileBytes + 1, '\0');
        std::size_t have = 0;
        for (;;) {
            const ssize_t n = ::read(fd, got.data() + have, got.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have += static_cast<std::size_t>(n);
            if (have == got.size()) break;
        }
        // It grew while read: not ours either.
        if (have <= kMaxFileBytes) text = got.substr(0, have);
    }
    ::close(fd);
    return text;
}

// Written to a new file beside, made here and never through a link, then renamed over, as the
// store's last-good copy is: a crash leaves the old file or the new one, and nothing outside the
// save folder is ever written.
bool replaceFile(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path temp = file.string() + ".new";
    // Whatever is in the way (a file left by a crash, a link) goes; unlink never follows a link.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool written = done == text.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool toInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, out);
    // The number must fill the whole text, so "12px" is refused.
    return !s.empty() && ec == std::errc{} && p == end;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::load(const std::filesystem::path& file) {
    const std::optional<std::string> text = readSmallFile(file);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::map<std::string, int> values;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n > 16) return std::nullopt;
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        int v = 0;
        if (eq == std::string::npos || !toInt(line.substr(eq + 1), v)) return std::nullopt;
        values[line.substr(0, eq)] = v;
    }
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
    std::ostringstream text;
    text << "x=" << rect.x << "\ny=" << rect.y << "\nwidth=" << rect.w << "\nheight=" << rect.h
         << "\nfullscreen=" << (fullscreen ? 1 : 0) << '\n';
    return replaceFile(file, text.str());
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
