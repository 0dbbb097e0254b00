#pragma once
// std::from_chars and std::to_chars, floats included: the browser build's C++ library has them
// for integers only, so there its floats go through the C library (correctly rounded both ways).

#include <charconv>
#include <system_error>
#include <type_traits>

#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace pine {

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& out) {
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<T>) {
        // What from_chars refuses and strtod takes: leading blanks, a plus sign, hexadecimal.
        const std::string text(first, last);
        const bool hex = text.size() > 1 && text[text[0] == '-' ? 1 : 0] == '0' &&
                         (text.find_first_of("xX") != std::string::npos);
        if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || hex)
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        errno = 0;
        const T value = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                                 : static_cast<T>(std::strtod(text.c_str(), &end));
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - text.c_str());
        if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
        out = value;
        return {stop, std::errc{}};
    } else {
        return std::from_chars(first, last, out);
    }
#else
    return std::from_chars(first, last, out);
#endif
}

// The shortest text that reads back as the same float.
inline std::to_chars_result shortestChars(char* first, char* last, float value) {
#ifdef __EMSCRIPTEN__
    for (int digits = 1; digits <= 9; ++digits) {
        char buffer[32];
        const int n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (n <= 0 || n >= static_cast<int>(sizeof buffer)) break;
        if (std::strtof(buffer, nullptr) != value && digits < 9) continue;
        if (n > last - first) return {last, std::errc::value_too_large};
        for (int i = 0; i < n; ++i) first[i] = buffer[i];
        return {first + n, std::errc{}};
    }
    return {last, std::errc::value_too_large};
#else
    return std::to_chars(first, last, value);
#endif
}

}  // namespace pine
