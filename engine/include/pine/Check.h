#pragma once
// PINE_CHECK(condition, "what broke"): an invariant that holds in every build, unlike assert,
// which the release-with-debug-info builds (tests, fuzzing, the shipped game) compile out. A
// broken one prints the message with its place and aborts, so a death test, the fuzzer and a
// crash report all see it.

namespace pine {
[[noreturn]] void checkFailed(const char* what, const char* file, int line);
}  // namespace pine

#define PINE_CHECK(condition, what)                                      \
    do {                                                                 \
        if (!(condition)) ::pine::checkFailed(what, __FILE__, __LINE__); \
    } while (false)
