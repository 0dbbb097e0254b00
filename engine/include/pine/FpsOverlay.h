#pragma once
// The on-screen frame counter (--show-fps, or F3 in the window): frames per second and the
// median and 99th percentile of the step plus draw time over the last second, in a small block
// font of our own at the window's top-left corner.

#include "pine/FrameTimes.h"

namespace pine {

class Renderer;

class FpsOverlay {
  public:
    // Draws over whatever the frame holds (between the scene and the end of the frame).
    static void draw(Renderer& renderer, const FrameTimes& times);
    // The text drawn, e.g. "60 FPS 1.2 MS P99 2.5".
    static std::string text(const FrameTimes& times);
};

}  // namespace pine
