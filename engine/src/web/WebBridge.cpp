#include "WebBridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "pine/App.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"

// The page's side is web/bridge.js: it gets the runtime's string helpers, the file system and the
// exported functions below once the first screen is drawn, and settles the promises.
// clang-format off
EM_JS(void, pt_js_publish, (), {
    window.pocketTowersBridge.ready({
        UTF8ToString: UTF8ToString, stringToUTF8: stringToUTF8, lengthBytesUTF8: lengthBytesUTF8,
        FS: typeof FS == "undefined" ? null : FS,
        run: _pt_run, dump: _pt_dump, alloc: _pt_alloc, free: _pt_free, endRecording: _pt_end_recording,
        heapBytes: function() { return HEAP8.length; }
    });
});
EM_JS(void, pt_js_settle, (int ticket, const char* error, double step), {
    window.pocketTowersBridge.settle(ticket, error ? UTF8ToString(error) : null, step);
});
// clang-format on

namespace pine {

namespace {

WebBridge* gCurrent = nullptr;

// Per frame, in the fast pace: the page stays responsive and is still drawn every frame.
constexpr double kBudgetMs = 12.0;

}  // namespace

WebBridge::WebBridge(App& app) : app_(app), runner_(app.driver()) {
    gCurrent = this;
}

WebBridge::~WebBridge() {
    if (gCurrent == this) gCurrent = nullptr;
}

WebBridge* WebBridge::current() {
    return gCurrent;
}

std::string WebBridge::dump() const {
    return app_.driver().dump();
}

void WebBridge::submit(int ticket, const std::string& text, bool realtime) {
    runner_.submit(text, "pocketTowers.run", realtime, [ticket](const std::optional<std::string>& error) {
        pt_js_settle(ticket, error ? error->c_str() : nullptr,
                     static_cast<double>(Stage::shared().stepCount()));
    });
}

void WebBridge::endRecording() {
    app_.finishRecording();
}

bool WebBridge::frame(int due) {
    if (++frames_ == 2) pt_js_publish();
    if (!runner_.busy()) return false;
    const double start = emscripten_get_now();
    runner_.frame(due, [start] { return emscripten_get_now() - start > kBudgetMs; });
    return true;
}

}  // namespace pine

// The functions the page's JavaScript calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void* pt_alloc(int size) {
    return std::malloc(static_cast<std::size_t>(size));  // NOLINT: freed by pt_free from JavaScript
}

EMSCRIPTEN_KEEPALIVE void pt_free(void* at) {
    std::free(at);  // NOLINT
}

EMSCRIPTEN_KEEPALIVE void pt_run(int ticket, const char* text, int realtime) {
    if (pine::WebBridge* bridge = pine::WebBridge::current()) bridge->submit(ticket, text, realtime != 0);
}

EMSCRIPTEN_KEEPALIVE void pt_end_recording() {
    if (pine::WebBridge* bridge = pine::WebBridge::current()) bridge->endRecording();
}

EMSCRIPTEN_KEEPALIVE const char* pt_dump() {
    static std::string last;
    pine::WebBridge* bridge = pine::WebBridge::current();
    last = bridge ? bridge->dump() : std::string("null");
    return last.c_str();
}

}  // extern "C"
