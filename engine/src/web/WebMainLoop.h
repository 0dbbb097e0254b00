#pragma once
// The browser's frame loop: the page cannot loop inside main, so each frame is one call from
// requestAnimationFrame.

#include <functional>

namespace pine {

class WebMainLoop {
  public:
    // Calls `frame` once per animation frame until it returns false. Does not return to the
    // caller: the caller's stack stays as it is for the frames to use.
    static void run(std::function<bool()> frame);
};

}  // namespace pine
