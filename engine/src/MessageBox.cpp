#include "pine/MessageBox.h"

#include <SDL.h>

#include "pine/Log.h"

namespace pine {
namespace {
bool gHeadless = false;
int gCount = 0;
}  // namespace

void showMessageBox(const std::string& title, const std::string& message) {
    ++gCount;
    if (gHeadless ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) != 0)
        logInfo("[message box] " + title + ": " + message);
}
void setMessageBoxHeadless(bool headless) {
    gHeadless = headless;
}
int messageBoxCount() {
    return gCount;
}

}  // namespace pine
