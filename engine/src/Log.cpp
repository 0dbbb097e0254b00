#include "pine/Log.h"

#include <iostream>
#include <mutex>
#include <set>

namespace pine {
namespace {
std::mutex gLogMutex;
void (*gHook)(LogLevel, std::string_view) = nullptr;
}  // namespace

void log(LogLevel level, std::string_view message) {
    std::lock_guard lock(gLogMutex);
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::cerr << "[" << tag << "] " << message << '\n';
    if (gHook) gHook(level, message);
}

bool logOnce(LogLevel level, const std::string& key, std::string_view message) {
    static std::set<std::string> seen;
    {
        std::lock_guard lock(gLogMutex);
        if (!seen.insert(key).second) return false;
    }
    log(level, message);
    return true;
}

void setLogHook(void (*hook)(LogLevel, std::string_view)) {
    std::lock_guard lock(gLogMutex);
    gHook = hook;
}

}  // namespace pine
