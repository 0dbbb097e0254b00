#include "WebBridge.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "../LineWords.h"
#include "pine/App.h"
#include "pine/ParseNumber.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"

// The page's side is web/bridge.js: it gets the runtime's string helpers, the file system and the
// exported functions below once the first screen is drawn, and settles the promises.
// clang-format off
EM_JS(void, pt_js_publish, (), {
    window.pocketTowersBridge.ready({
        UTF8ToString: UTF8ToString, stringToUTF8: stringToUTF8, lengthBytesUTF8: lengthBytesUTF8,
        FS: typeof FS == "undefined" ? null : FS,
        run: _pt_run, dump: _pt_dump, alloc: _pt_alloc, free: _pt_free,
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

// Per frame, in the fast pace: the page stays responsive and still draws about 60 times a second.
constexpr double kBudgetMs = 12.0;

}  // namespace

WebBridge::WebBridge(App& app) : app_(app) {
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
    Run run;
    run.ticket = ticket;
    run.realtime = realtime;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words = lineWords(line);
        if (!words.empty()) run.lines.push_back({number, std::move(words)});
    }
    runs_.push_back(std::move(run));
}

void WebBridge::publish() {
    pt_js_publish();
}

void WebBridge::settle(const Run& run, const std::optional<std::string>& error) {
    const double step = static_cast<double>(Stage::shared().stepCount());
    if (!error) {
        pt_js_settle(run.ticket, nullptr, step);
        return;
    }
    const std::string message = "pocketTowers.run:" + std::to_string(run.current) + ": " + *error;
    pt_js_settle(run.ticket, message.c_str(), step);
}

bool WebBridge::advance(Run& run, std::optional<std::string>& error) {
    ScriptDriver& driver = app_.driver();
    Stage& stage = Stage::shared();
    if (stage.isEndRequested()) {
        error = "the game has ended";
        return false;
    }
    if (run.stepsLeft > 0) {
        --run.stepsLeft;
        error = driver.command({"frames", "1"});
        return !error;
    }
    if (!run.until.empty()) {
        if (!driver.command(run.until)) {
            run.until.clear();
            return true;
        }
        if (run.untilLeft <= 0) {
            error = "wait_until: after " + run.untilSeconds + " s, " + *driver.command(run.until);
            return false;
        }
        --run.untilLeft;
        error = driver.command({"frames", "1"});
        return !error;
    }
    if (run.next >= run.lines.size()) return false;
    const Line& line = run.lines[run.next++];
    run.current = line.number;
    const std::vector<std::string>& w = line.words;
    // The commands that wait are taken a step at a time; bad arguments go to the driver, whose
    // messages are those of a script file.
    long n = 0;
    char* end = nullptr;
    if (w[0] == "frames" && w.size() == 2 && parseWhole(w[1], n) && n >= 0) {
        run.stepsLeft = n;
        return true;
    }
    if (w[0] == "wait" && w.size() == 2) {
        const double s = std::strtod(w[1].c_str(), &end);
        if (end == w[1].c_str() + w[1].size() && std::isfinite(s) && s >= 0) {
            run.stepsLeft = std::lround(s / kStepSeconds);
            return true;
        }
    }
    if (w[0] == "wait_until" && w.size() == 5) {
        const double s = std::strtod(w[1].c_str(), &end);
        if (end == w[1].c_str() + w[1].size() && std::isfinite(s) && s >= 0) {
            run.until = {"expect", w[2], w[3], w[4]};
            run.untilLeft = std::lround(s / kStepSeconds);
            run.untilSeconds = w[1];
            return true;
        }
    }
    if (w[0] == "quit") return false;
    error = driver.command(w);
    return !error;
}

bool WebBridge::frame(int due) {
    if (++frames_ == 2) publish();
    if (runs_.empty()) return false;
    Stage& stage = Stage::shared();
    const double start = emscripten_get_now();
    const std::uint64_t first = stage.stepCount();
    while (!runs_.empty()) {
        Run& run = runs_.front();
        const std::uint64_t taken = stage.stepCount() - first;
        const bool full = run.realtime ? taken >= static_cast<std::uint64_t>(std::max(due, 0))
                                       : taken > 0 && emscripten_get_now() - start > kBudgetMs;
        if (full) break;
        std::optional<std::string> error;
        if (advance(run, error)) continue;
        const Run done = std::move(run);
        runs_.pop_front();
        settle(done, error);
    }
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

EMSCRIPTEN_KEEPALIVE const char* pt_dump() {
    static std::string last;
    pine::WebBridge* bridge = pine::WebBridge::current();
    last = bridge ? bridge->dump() : std::string("null");
    return last.c_str();
}

}  // extern "C"
