#pragma once
// Reads one value out of JSON text by a dotted path: "battle.Gold", "battle.Battery_List.0.x"
// (array elements by index), "battle.Monster_List.count" (the number of elements of an array).
// Made for the driver's checks on its own dumps, which are well-formed; on broken text it never
// reads past the end, and a path that reaches the break answers nothing.

#include <optional>
#include <string>
#include <string_view>

namespace pine {

class JsonPath {
  public:
    // The value at `path` as text: numbers as written, strings without quotes, true, false,
    // null; an object or array as its JSON text. Nothing when the path does not lead anywhere.
    static std::optional<std::string> lookup(std::string_view json, std::string_view path);
};

}  // namespace pine
