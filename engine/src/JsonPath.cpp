/*
 * Finds one value in JSON text by a dotted path such as "items.2.name", without building a tree.
 * lookup takes the path segment by segment while a single Reader moves forward, skipping members
 * until the wanted one is next. Strings come back decoded, other values as their raw text. Text
 * behind the found value is not examined.
 */
#include "pine/JsonPath.h"

#include <charconv>
#include <cstddef>

namespace pine {

namespace {

// A cursor over text it does not own. i_ only moves forward, and a failed call may leave it part
// way through a value, so callers give up rather than try something else.
class Reader {
  public:
    explicit Reader(std::string_view text) : s_(text) {}

    void spaces() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool eat(char c) {
        spaces();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    char peek() {
        spaces();
        // '\0' at the end matches no bracket or quote, so text that stops early runs into the
        // failure paths.
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    std::size_t at() const { return i_; }
    std::string_view slice(std::size_t from) const { return s_.substr(from, i_ - from); }

    // A string's text, escapes decoded (\uXXXX kept as written: the dumps only use ASCII).
    std::optional<std::string> string() {
        if (!eat('"')) return std::nullopt;
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\' && i_ < s_.size()) {
                const char e = s_[i_++];
                switch (e) {
                    case 'n':
                        c = '\n';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 'b':
                        c = '\b';
                        break;
                    case 'f':
                        c = '\f';
                        break;
                    case 'u':
                        out += "\\u";
                        // Skips the append below, which would add the backslash a second time. The
                        // hex digits follow as ordinary characters.
                        continue;
                    default:
                        // Covers the escaped quote, backslash and slash, which stand for
                        // themselves.
                        c = e;
                }
            }
            out += c;
        }
        if (i_ >= s_.size()) return std::nullopt;
        ++i_;
        return out;
    }

    // Steps over one value of any kind.
    bool skip(int depth = 0) {
        // Bounds the recursion, so that deeply nested text cannot exhaust the stack.
        if (depth > 256) return false;
        const char c = peek();
        if (c == '"') return string().has_value();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i_;
            if (eat(close)) return true;
            do {
                if (c == '{' && (!string() || !eat(':'))) return false;
                if (!skip(depth + 1)) return false;
            } while (eat(','));
            return eat(close);
        }
        const std::size_t from = i_;
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' && s_[i_] != ' ' &&
               s_[i_] != '\n')
            ++i_;
        // Nothing consumed means no value: in "[1,]" the cursor already stands on the bracket
        // after the comma.
        return i_ > from;
    }

  private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// "a.b.c" returns "a" and leaves "b.c" in path. Keys that contain a dot therefore cannot be
// addressed.
std::string_view Next_Segment(std::string_view& path) {
    const std::size_t dot = path.find('.');
    const std::string_view segment = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    return segment;
}

// The whole segment must be a number: "12" gives 12, while "12x", "-1" and an empty segment give
// nothing.
std::optional<std::size_t> Index_Of(std::string_view segment) {
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), n);
    if (ec != std::errc{} || end != segment.data() + segment.size()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<std::string> JsonPath::lookup(std::string_view json, std::string_view path) {
    Reader r(json);
    // For {"a":[5,7]} and "a.1" the first turn stops in front of the array, the second skips 5 and
    // stops in front of 7. An empty path selects the whole text's value.
    while (!path.empty()) {
        const std::string_view segment = Next_Segment(path);
        const bool last = path.empty();
        const char open = r.peek();
        if (open != '{' && open != '[') return std::nullopt;
        r.eat(open);
        const char close = open == '{' ? '}' : ']';
        // Special in arrays only; in an object "count" is an ordinary key.
        const bool count = open == '[' && segment == "count";
        const std::optional<std::size_t> index = open == '[' ? Index_Of(segment) : std::nullopt;
        if (open == '[' && !count && !index) return std::nullopt;
        std::size_t n = 0;
        bool found = false;
        if (!r.eat(close)) {
            do {
                bool here = false;
                if (open == '{') {
                    const std::optional<std::string> key = r.string();
                    if (!key || !r.eat(':')) return std::nullopt;
                    here = !count && *key == segment;
                } else {
                    // count must be tested first, since index is empty then and must not be
                    // dereferenced.
                    here = !count && n == *index;
                }
                if (here) {
                    found = true;
                    break;
                }
                if (!r.skip()) return std::nullopt;
                ++n;
            } while (r.eat(','));
            // After a match the container is still open, so its closing bracket is only due when
            // nothing was found.
            if (!found && !r.eat(close)) return std::nullopt;
        }
        // [5,6,7] gives 3, and an empty array, closed at once, gives 0. A count has no members, so
        // the path must end with it.
        if (count) {
            if (!last) return std::nullopt;
            return std::to_string(n);
        }
        if (!found) return std::nullopt;
    }
    if (r.peek() == '"') return r.string();
    const std::size_t from = r.at();
    if (!r.skip()) return std::nullopt;
    return std::string(r.slice(from));
}

}  // namespace pine
