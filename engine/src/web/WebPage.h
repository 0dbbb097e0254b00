#pragma once
// Where the game meets the page around it.

#include <string>

namespace pine {

class WebPage {
  public:
    // The browser keeps its own keys (reload, close, fullscreen, developer tools): the game's
    // key handling never sees them, so nothing stops their default.
    static void passBrowserKeys();
    // A message over the game that does not stop it (the page's own box, else the browser's).
    static void notice(const std::string& title, const std::string& text);
};

}  // namespace pine
