#pragma once
// Engine log: one line per message on standard error, with a level tag.

#include <string>
#include <string_view>

namespace pine {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) {
    log(LogLevel::Info, m);
}
inline void logWarning(std::string_view m) {
    log(LogLevel::Warning, m);
}
inline void logError(std::string_view m) {
    log(LogLevel::Error, m);
}
// Logs the message the first time `key` is seen in this process; later calls are silent.
// Returns true when it logged.
bool logOnce(LogLevel level, const std::string& key, std::string_view message);
// Forgets every key logOnce has seen, so that a test run again sees its messages again.
void forgetLoggedOnce();
// Tests capture the log: every line also goes to the hook while it is set. Safe to call from any
// thread; the hook is called under the log's lock, one line at a time, and must not log itself.
void setLogHook(void (*hook)(LogLevel, std::string_view));

}  // namespace pine
