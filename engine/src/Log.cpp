#include "pine/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace pine {

namespace {

// One lock for the whole log: lines from the loading thread must not interleave with the
// main thread's, and the hook sees them in the same order as stderr.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

std::set<std::string>& seenKeys() {
    static std::set<std::string> keys;
    return keys;
}

void (*g_hook)(LogLevel, std::string_view) = nullptr;

std::string_view tag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "[?] ";
}

void writeLocked(LogLevel level, std::string_view message) {
    std::string line(tag(level));
    line.append(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (g_hook) g_hook(level, message);
}

}  // namespace

void log(LogLevel level, std::string_view message) {
    std::lock_guard lock(logMutex());
    writeLocked(level, message);
}

bool logOnce(LogLevel level, const std::string& key, std::string_view message) {
    std::lock_guard lock(logMutex());
    if (!seenKeys().insert(key).second) return false;
    writeLocked(level, message);
    return true;
}

void forgetLoggedOnce() {
    std::lock_guard lock(logMutex());
    seenKeys().clear();
}

void setLogHook(void (*hook)(LogLevel, std::string_view)) {
    std::lock_guard lock(logMutex());
    g_hook = hook;
}

}  // namespace pine
