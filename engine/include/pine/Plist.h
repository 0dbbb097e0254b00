#pragma once
// XML property lists, the subset our atlases and particle files use:
//   <plist version="1.0"><dict><key>K</key>VALUE ...</dict></plist>
// where VALUE is <dict>, <array>, <string>, <integer>, <real>, <true/> or <false/>.
// <date> and <data> are refused. Dictionaries keep their file order (atlas frames are listed in
// it). Broken input gives nothing and an error message, never a crash.
//
// Geometry strings: "{x,y}" is a point or a size, "{{x,y},{w,h}}" a rectangle.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "pine/Geometry.h"

namespace pine {

class PlistValue {
  public:
    using Array = std::vector<PlistValue>;
    using Dict = std::vector<std::pair<std::string, PlistValue>>;
    enum class Type { String, Integer, Real, Boolean, Array, Dict };

    PlistValue() : v_(std::string{}) {}
    explicit PlistValue(std::string s) : v_(std::move(s)) {}
    explicit PlistValue(std::int64_t i) : v_(i) {}
    explicit PlistValue(double d) : v_(d) {}
    explicit PlistValue(bool b) : v_(b) {}
    explicit PlistValue(Array a) : v_(std::move(a)) {}
    explicit PlistValue(Dict d) : v_(std::move(d)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isArray() const { return type() == Type::Array; }
    bool isDict() const { return type() == Type::Dict; }

    // Typed reads; nothing when the value is of another kind. Integers and reals both read as
    // numbers, and flags read either way (some tools write <true/>, others <integer>1</integer>).
    std::optional<std::string> asString() const;
    std::optional<double> asNumber() const;
    std::optional<bool> asBool() const;
    // Empty when not an array / dict.
    const Array& array() const;
    const Dict& dict() const;

    // Dict lookups; null / the fallback when this is not a dict, the key is absent or the value
    // is of another kind.
    const PlistValue* find(std::string_view key) const;
    std::string stringOr(std::string_view key, const std::string& fallback) const;
    double numberOr(std::string_view key, double fallback) const;
    bool boolOr(std::string_view key, bool fallback) const;

  private:
    // Order matches Type.
    std::variant<std::string, std::int64_t, double, bool, Array, Dict> v_;
};

class Plist {
  public:
    // The root value of the document, or nothing with `error` set.
    static std::optional<PlistValue> parse(std::string_view xml, std::string* error = nullptr);
    // Reads an asset file (see Assets) and parses it.
    static std::optional<PlistValue> load(const std::string& assetPath, std::string* error = nullptr);

    static std::optional<Vec2> parsePoint(std::string_view text);
    static std::optional<Size> parseSize(std::string_view text);
    static std::optional<Rect> parseRect(std::string_view text);
};

}  // namespace pine
