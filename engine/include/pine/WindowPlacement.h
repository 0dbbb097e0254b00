#pragma once
// Where the desktop window was and how large, kept in a small text file in the save folder
// between runs (not in the progress store), and the rule that fits a window to the screen.

#include <filesystem>
#include <optional>

namespace pine {

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
    ScreenRect rect;  // screen coordinates of the windowed (not fullscreen) window
    bool fullscreen = false;

    // Nothing when the file is missing, is not a plain file of at most 4 KiB (a link, a FIFO, a
    // device) or any line is wrong (the window then starts at its default place).
    static std::optional<WindowPlacement> load(const std::filesystem::path& file);
    // Writes "<file>.new" (made afresh, never through a link) and renames it over `file`.
    bool save(const std::filesystem::path& file) const;
};

// A size that fits `usable`, shrunk (never grown) to keep the proportions of `aspect`
// (the game's window, e.g. 5:3).
ScreenRect fitSize(int width, int height, const ScreenRect& usable, int aspectW, int aspectH);

// True when at least `margin` pixels of each side of the window's top band lie inside `screen`,
// so that the window can still be grabbed and moved.
bool reachable(const ScreenRect& window, const ScreenRect& screen, int margin = 32);

}  // namespace pine
