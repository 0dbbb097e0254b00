#pragma once
// Collects the engine's log lines while alive, so tests can check that a fault was reported.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "pine/Log.h"

class LogCapture {
  public:
    LogCapture() {
        lines().clear();
        pine::setLogHook(&LogCapture::hook);
    }
    ~LogCapture() { pine::setLogHook(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain `part`.
    std::size_t count(std::string_view part) const {
        return static_cast<std::size_t>(
            std::count_if(lines().begin(), lines().end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    bool has(std::string_view part) const { return count(part) > 0; }
    const std::vector<std::string>& all() const { return lines(); }

  private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void hook(pine::LogLevel, std::string_view message) { lines().emplace_back(message); }
};
