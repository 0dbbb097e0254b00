#include "pine/MessageBox.h"

#include <SDL.h>

#include <atomic>

#include "pine/Log.h"

#ifdef __EMSCRIPTEN__
#include "web/WebPage.h"
#endif

namespace pine {

namespace {
std::atomic<bool> g_headless{false};
std::atomic<int> g_count{0};
}  // namespace

namespace {

// Some systems draw the box as one line however long: break it at spaces instead.
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t column = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos) end = text.size();
        const std::size_t length = end - at;
        if (column > 0 && column + 1 + length > width) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out.append(text, at, length);
        column += length;
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            column = 0;
        }
        at = end + 1;
    }
    return out;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& message) {
    ++g_count;
    if (g_headless) {
        logInfo("[message box] " + title + ": " + message);
        return;
    }
#ifdef __EMSCRIPTEN__
    // A browser's own box would stop the page; the page shows it over the game instead.
    logInfo("[message box] " + title + ": " + message);
    WebPage::notice(title, message);
    return;
#endif
    // Over the focused window, else the game's first one, so the box is modal to the game and
    // drawn by the same video driver (without a window SDL may try a helper program instead).
    SDL_Window* parent = SDL_GetKeyboardFocus();
    if (!parent) parent = SDL_GetWindowFromID(1);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), wrapped(message, 72).c_str(),
                                 parent) != 0) {
        logWarning("cannot show a message box (" + std::string(SDL_GetError()) + "): " + title + ": " +
                   message);
    }
}

void setMessageBoxHeadless(bool headless) {
    g_headless = headless;
}

int messageBoxCount() {
    return g_count;
}

}  // namespace pine
