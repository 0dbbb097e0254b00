#include "pine/MessageBox.h"

#include <SDL.h>

#include <atomic>

#include "pine/Log.h"

namespace pine {

namespace {
std::atomic<bool> g_headless{false};
std::atomic<int> g_count{0};
}  // namespace

void showMessageBox(const std::string& title, const std::string& message) {
    ++g_count;
    if (g_headless) {
        logInfo("[message box] " + title + ": " + message);
        return;
    }
    // Over the focused window when there is one, so the box is modal to the game.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 SDL_GetKeyboardFocus()) != 0) {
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
