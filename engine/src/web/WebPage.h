#pragma once
// Where the game meets the page around it.

#include <string>

namespace pine {

class WebPage {
  public:
    // The browser keeps its own keys (reload, close, fullscreen, developer tools): the game's
    // key handling never sees them, so nothing stops their default.
    static void passBrowserKeys();
    // True when the browser draws WebGL on a GPU: not at all without WebGL, nor where its WebGL is
    // itself drawn by the CPU (SwiftShader, llvmpipe), which costs more than the game's own
    // compositing, as OpenGL drawn in software does on the desktop.
    static bool hasGpuWebGl();
    // Starts fetching the game's files the first screen does not need (the page loaded the rest).
    static void loadRest();
    // True once all of them are in.
    static bool restReady();
    // Notes the first frame shown (Module.pocketTowersFirstFrame, the page's clock) for the page.
    static void firstFrameShown();
    // A message over the game that does not stop it (the page's own box, else the browser's).
    static void notice(const std::string& title, const std::string& text);
};

}  // namespace pine
