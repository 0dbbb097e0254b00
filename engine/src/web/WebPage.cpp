#include "WebPage.h"

#include <emscripten.h>

#include <filesystem>

namespace pine {

namespace {

// JavaScript inside: left as written.
// clang-format off
// Ahead of SDL's listeners (capturing at the window), which would stop F-keys and Ctrl-keys.
EM_JS(void, td_pass_browser_keys, (), {
    var browsers = function(e) {
        return e.ctrlKey || e.metaKey || e.altKey || e.key == "F5" || e.key == "F11" || e.key == "F12";
    };
    var pass = function(e) {
        if (browsers(e)) e.stopPropagation();
    };
    window.addEventListener("keydown", pass, true);
    window.addEventListener("keyup", pass, true);
    window.addEventListener("keypress", pass, true);
});

// On a canvas of its own: a canvas that has had a WebGL context cannot be drawn in 2-D.
EM_JS(int, td_gpu_webgl, (), {
    try {
        var gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        var lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        var soft = ["SwiftShader", "llvmpipe", "softpipe", "Software"].some(function(s) { return name.indexOf(s) >= 0; });
        return soft ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, td_load_rest, (), {
    var script = document.createElement("script");
    script.src = "rest.js";
    script.onerror = function() { throw new Error("rest.js cannot be loaded"); };
    document.body.appendChild(script);
});

EM_JS(void, td_first_frame, (), {
    Module["pocketTowersFirstFrame"] = performance.now();
    if (window.pocketTowersPage && window.pocketTowersPage.firstFrame) window.pocketTowersPage.firstFrame();
});

EM_JS(void, td_notice, (const char* title, const char* text), {
    var t = UTF8ToString(title);
    var x = UTF8ToString(text);
    if (window.pocketTowersPage && window.pocketTowersPage.notice)
        window.pocketTowersPage.notice(t, x);
    else
        setTimeout(
            function() { alert(t + "\n\n" + x); }, 0);
});
// clang-format on

}  // namespace

void WebPage::passBrowserKeys() {
    td_pass_browser_keys();
}

bool WebPage::hasGpuWebGl() {
    return td_gpu_webgl() != 0;
}

void WebPage::loadRest() {
    td_load_rest();
}

bool WebPage::restReady() {
    static bool ready = false;
    if (!ready) {
        std::error_code ec;
        ready = std::filesystem::exists("/web/rest-ready", ec);
    }
    return ready;
}

void WebPage::firstFrameShown() {
    td_first_frame();
}

void WebPage::notice(const std::string& title, const std::string& text) {
    td_notice(title.c_str(), text.c_str());
}

}  // namespace pine
