#pragma once
// Records what the engine logs while it is alive.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pine/Log.h"

class LogCapture {
  public:
    using Entry = std::pair<pine::LogLevel, std::string>;

    // Starts with the process's "log once" memory emptied: a test repeated (--gtest_repeat) or run
    // after another that logged the same key sees its lines again.
    LogCapture() {
        pine::forgetLoggedOnce();
        entries().clear();
        pine::setLogHook(&record);
    }
    ~LogCapture() { pine::setLogHook(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Read only while no other thread logs.
    const std::vector<Entry>& lines() const { return entries(); }
    // Lines of `level` whose text contains `needle`.
    long count(pine::LogLevel level, std::string_view needle) const {
        return std::count_if(entries().begin(), entries().end(), [&](const Entry& e) {
            return e.first == level && e.second.find(needle) != std::string::npos;
        });
    }
    bool has(pine::LogLevel level, std::string_view needle) const { return count(level, needle) > 0; }

  private:
    // The log calls its hook under its own lock, so no lock is needed here.
    static void record(pine::LogLevel level, std::string_view message) {
        entries().emplace_back(level, std::string(message));
    }
    static std::vector<Entry>& entries() {
        static std::vector<Entry> all;
        return all;
    }
};
