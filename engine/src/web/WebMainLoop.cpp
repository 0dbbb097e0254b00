#include "WebMainLoop.h"

#include <emscripten.h>

#include <utility>

namespace pine {

namespace {

std::function<bool()>& frameSlot() {
    static std::function<bool()> frame;
    return frame;
}

void oneFrame(void*) {
    if (!frameSlot()()) emscripten_cancel_main_loop();
}

}  // namespace

void WebMainLoop::run(std::function<bool()> frame) {
    frameSlot() = std::move(frame);
    // 0: at the browser's animation frames; true: this call unwinds to the browser.
    emscripten_set_main_loop_arg(&oneFrame, nullptr, 0, true);
}

}  // namespace pine
