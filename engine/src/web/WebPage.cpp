#include "WebPage.h"

#include <emscripten.h>

namespace pine {

namespace {

// clang-format off (JavaScript inside)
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

void WebPage::notice(const std::string& title, const std::string& text) {
    td_notice(title.c_str(), text.c_str());
}

}  // namespace pine
