#include "WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "pine/Log.h"
#include "pine/Store.h"

namespace pine {

namespace {

// JavaScript inside: left as written.
// clang-format off
// 1 this tab keeps progress, 0 no storage here, 2 another tab of the game keeps it.
EM_JS(int, td_storage_state, (), {
    var s = Module["pocketTowersStore"];
    if (!s) return 1;
    if (!s.available) return 0;
    return s.owner ? 1 : 2;
});

// The reason storage is unavailable, as the browser named it (malloc'd).
EM_JS(char*, td_storage_why, (), {
    var s = Module["pocketTowersStore"];
    var why = (s && s.why) || "blocked";
    var n = lengthBytesUTF8(why) + 1;
    var p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
});

// 1 restored, 0 nothing kept yet, -1 unreadable.
EM_JS(int, td_storage_restore, (const char* path), {
    var file = UTF8ToString(path);
    try {
        var text = localStorage.getItem("pocket-towers:" + file);
        if (text == null) return 0;
        var raw = atob(text);
        var bytes = new Uint8Array(raw.length);
        for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
        FS.writeFile(file, bytes);
        return 1;
    } catch (e) {
        console.warn("pocket towers: the kept progress cannot be read: " + e);
        return -1;
    }
});

// 0 kept, else a reason (malloc'd).
EM_JS(char*, td_storage_keep, (const char* path), {
    var file = UTF8ToString(path);
    var why;
    try {
        var bytes = FS.readFile(file);
        var parts = [];
        for (var i = 0; i < bytes.length; i += 0x8000)
            parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
        localStorage.setItem("pocket-towers:" + file, btoa(parts.join("")));
        return 0;
    } catch (e) {
        why = (e && e.name == "QuotaExceededError") ? "the browser's storage is full"
                                                    : String((e && e.name) || e);
    }
    var n = lengthBytesUTF8(why) + 1;
    var p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
});
// clang-format on

std::string taken(char* text) {
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text ? std::string(text) : std::string();
}

}  // namespace

std::filesystem::path WebStorage::open(const std::filesystem::path& file, std::string& notice) {
    const int state = td_storage_state();
    if (state == 0) {
        notice = "Progress cannot be kept in this browser (its storage is " + taken(td_storage_why()) +
                 "). You can play, but progress is lost when the page closes.";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (td_storage_restore(file.c_str()) < 0) {
        // Left as it is in the browser: a later fix of the page may still read it.
        notice = "The progress kept in this browser cannot be read. You can play, but progress is not kept.";
        return {};
    }
    if (state == 2) {
        // The kept progress is shown; what this tab saves stays in its own memory.
        notice =
            "Pocket Towers is already open in another tab or window, which keeps your progress. "
            "You can play here, but progress made here is not kept.";
        return file;
    }
    Store::setKeeper([](const std::filesystem::path& f, std::string& why) { return keep(f, why); });
    return file;
}

bool WebStorage::keep(const std::filesystem::path& file, std::string& why) {
    why = taken(td_storage_keep(file.c_str()));
    return why.empty();
}

}  // namespace pine
