#pragma once
// One rule for numbers read from text the player or a file gives us: the whole text is the
// number (no sign, no spaces, nothing after), in range, and a float is finite.

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "pine/CharConv.h"

namespace pine {

template <class T>
bool parseWhole(std::string_view text, T& out) {
    const char* last = text.data() + text.size();
    const auto [end, ec] = fromChars(text.data(), last, out);
    if (text.empty() || ec != std::errc{} || end != last) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

}  // namespace pine
