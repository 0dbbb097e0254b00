#include "pine/Plist.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "pine/Assets.h"
#include "pine/CharConv.h"

namespace pine {

namespace {

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = fromChars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

class Reader {
  public:
    std::optional<PlistValue> value(const tinyxml2::XMLElement& e, int depth) {
        // Bounds the recursion, so a deeply nested file gives an error instead of exhausting the
        // stack. The root counts as depth 0.
        if (depth > kMaxDepth) return fail("nesting too deep");
        const std::string_view tag = e.Name();
        const char* raw = e.GetText();
        // GetText() returns null for an empty element, so <string/> becomes an empty string, while
        // an empty <integer/> is an error.
        const std::string_view text = raw ? raw : "";
        if (tag == "string") return PlistValue(std::string(text));
        if (tag == "integer") {
            if (auto i = parseNumber<std::int64_t>(text)) return PlistValue(*i);
            return fail("bad integer '" + std::string(text) + "'");
        }
        if (tag == "real") {
            if (auto d = parseNumber<double>(text)) return PlistValue(*d);
            return fail("bad real '" + std::string(text) + "'");
        }
        if (tag == "true") return PlistValue(true);
        if (tag == "false") return PlistValue(false);
        if (tag == "array") {
            PlistValue::Array items;
            for (auto* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
                auto item = value(*c, depth + 1);
                // The nested call has already set the error, so it is passed up unchanged.
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return PlistValue(std::move(items));
        }
        if (tag == "dict") {
            PlistValue::Dict entries;
            for (auto* k = e.FirstChildElement(); k; k = k->NextSiblingElement()) {
                if (std::strcmp(k->Name(), "key") != 0) {
                    return fail("expected <key> in <dict>, found <" + std::string(k->Name()) + ">");
                }
                const char* key = k->GetText();
                const auto* v = k->NextSiblingElement();
                if (!v) return fail("key '" + std::string(key ? key : "") + "' has no value");
                auto item = value(*v, depth + 1);
                if (!item) return std::nullopt;
                // Duplicate keys are all stored, in file order; find() returns the first.
                entries.emplace_back(key ? key : "", std::move(*item));
                // Steps onto the value, so that the loop's own advance lands on the next key.
                k = v;
            }
            return PlistValue(std::move(entries));
        }
        return fail("unsupported element <" + std::string(tag) + ">");
    }

    std::string error;

  private:
    static constexpr int kMaxDepth = 64;
    // Returns nullopt_t, so a caller can set the error and leave in one statement.
    std::nullopt_t fail(std::string message) {
        error = std::move(message);
        return std::nullopt;
    }
};

// Geometry strings: a tiny recursive reader over "{a,b}" and "{{a,b},{c,d}}".
struct GeomReader {
    // A view, not a copy: the text must outlive the reader.
    std::string_view s;
    std::size_t at = 0;

    void skipSpace() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    }
    // Moves forward only on a match; apart from skipped spaces, a failed call leaves the position
    // alone.
    bool expect(char c) {
        skipSpace();
        if (at >= s.size() || s[at] != c) return false;
        ++at;
        return true;
    }
    std::optional<float> number() {
        skipSpace();
        const std::size_t start = at;
        while (at < s.size() && s[at] != ',' && s[at] != '}' && s[at] != ' ' && s[at] != '\t') ++at;
        // Cuts at a separator or blank and lets parseNumber() judge the piece, so "{ 3 , 4 }" is
        // read while "{3x,4}" is refused.
        return parseNumber<float>(s.substr(start, at - start));
    }
    std::optional<Vec2> pair() {
        if (!expect('{')) return std::nullopt;
        auto a = number();
        if (!a || !expect(',')) return std::nullopt;
        auto b = number();
        if (!b || !expect('}')) return std::nullopt;
        return Vec2{*a, *b};
    }
    bool atEnd() {
        skipSpace();
        return at == s.size();
    }
};

}  // namespace

// Numbers and bools are not turned into text.
std::optional<std::string> PlistValue::asString() const {
    if (const auto* s = std::get_if<std::string>(&v_)) return *s;
    return std::nullopt;
}

// Bools count as 1 and 0. Integers beyond 2^53 may lose their last digits in a double.
std::optional<double> PlistValue::asNumber() const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    if (const auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

// Any nonzero number is true; strings, even "true", give nullopt.
std::optional<bool> PlistValue::asBool() const {
    if (const auto* b = std::get_if<bool>(&v_)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i != 0;
    if (const auto* d = std::get_if<double>(&v_)) return *d != 0.0;
    return std::nullopt;
}

const PlistValue::Array& PlistValue::array() const {
    // Static, so the returned reference stays valid when this value is not an array; callers can
    // loop without checking the kind.
    static const Array empty;
    const auto* a = std::get_if<Array>(&v_);
    return a ? *a : empty;
}

const PlistValue::Dict& PlistValue::dict() const {
    static const Dict empty;
    const auto* d = std::get_if<Dict>(&v_);
    return d ? *d : empty;
}

// A linear search that returns null for a missing key and also when this value is no dictionary.
// The pointer leads into this value and must not outlive it.
const PlistValue* PlistValue::find(std::string_view key) const {
    for (const auto& [k, v] : dict()) {
        if (k == key) return &v;
    }
    return nullptr;
}

std::string PlistValue::stringOr(std::string_view key, const std::string& fallback) const {
    const auto* v = find(key);
    auto s = v ? v->asString() : std::nullopt;
    return s ? *s : fallback;
}

// A key that is present but holds a string also gives the fallback, so callers that must tell the
// cases apart use find(), as the required particle keys do.
double PlistValue::numberOr(std::string_view key, double fallback) const {
    const auto* v = find(key);
    auto n = v ? v->asNumber() : std::nullopt;
    return n ? *n : fallback;
}

bool PlistValue::boolOr(std::string_view key, bool fallback) const {
    const auto* v = find(key);
    auto b = v ? v->asBool() : std::nullopt;
    return b ? *b : fallback;
}

std::optional<PlistValue> Plist::parse(std::string_view xml, std::string* error) {
    const auto fail = [&](std::string message) -> std::optional<PlistValue> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        const char* why = doc.ErrorStr();
        return fail(std::string("XML: ") + (why ? why : "unreadable"));
    }
    const auto* root = doc.RootElement();
    if (!root) return fail("empty document");
    // The <plist> wrapper is optional, and just its first child element is read.
    if (std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
        if (!root) return fail("<plist> holds no value");
    }
    Reader reader;
    auto value = reader.value(*root, 0);
    if (!value) return fail(reader.error);
    return value;
}

std::optional<PlistValue> Plist::load(const std::string& assetPath, std::string* error) {
    auto text = Assets::readFile(assetPath);
    if (!text) {
        if (error) *error = "cannot read the file";
        return std::nullopt;
    }
    return parse(*text, error);
}

// The text must end after the pair, apart from blanks, so "{1,2}x" is refused.
std::optional<Vec2> Plist::parsePoint(std::string_view text) {
    GeomReader r{text};
    auto p = r.pair();
    if (!p || !r.atEnd()) return std::nullopt;
    return p;
}

std::optional<Size> Plist::parseSize(std::string_view text) {
    auto p = parsePoint(text);
    if (!p) return std::nullopt;
    return Size{p->x, p->y};
}

// "{{10,20},{30,40}}" gives x 10, y 20, width 30 and height 40. Negative sizes are not refused
// here.
std::optional<Rect> Plist::parseRect(std::string_view text) {
    GeomReader r{text};
    if (!r.expect('{')) return std::nullopt;
    auto origin = r.pair();
    if (!origin || !r.expect(',')) return std::nullopt;
    auto size = r.pair();
    if (!size || !r.expect('}') || !r.atEnd()) return std::nullopt;
    return Rect{origin->x, origin->y, size->x, size->y};
}

}  // namespace pine
