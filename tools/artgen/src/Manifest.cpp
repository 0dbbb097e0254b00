/*
 * Turns the manifest text into a list of items and a list of atlases, and answers parameter
 * lookups on a single item. load reads the whole file and hands the text to parse, which goes line
 * by line: tokens splits the line and the first token picks the kind. Line order matters, because
 * a frame joins the atlas line read most recently. An atlas refers to its frames by index into the
 * item list, so that list must keep its order after parsing.
 */
#include "Manifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {

std::string Item::str(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// std::stod reads a leading number and ignores what follows, so "12px" gives 12. Text that does
// not start with a number, or is out of range, gives the fallback just like a missing key.
double Item::num(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (const std::exception&) {
        return fallback;
    }
}

// Goes through num, so the value is cut toward zero: "2.9" gives 2.
int Item::integer(const std::string& key, int fallback) const {
    return static_cast<int>(num(key, fallback));
}

std::string atlasTexturePath(const std::string& plist) {
    const auto dot = plist.rfind('.');
    // Without a dot the suffix is simply appended: "Plist/A" gives "Plist/A.png".
    return (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
}

std::string kindName(Kind k) {
    switch (k) {
        case Kind::File:
            return "file";
        case Kind::Frame:
            return "frame";
        case Kind::Particle:
            return "particle";
        case Kind::Map:
            return "map";
        case Kind::Data:
            return "data";
        case Kind::Sound:
            return "sound";
    }
    // Reached for a value outside the enum; the switch has no default.
    return "?";
}

namespace {

// Splits on blanks; a double-quoted stretch (also after "key=") stays one token.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // any records that a token has begun, even if it has no characters yet. That is how "" yields
    // an empty token while a run of blanks yields none.
    bool quoted = false, any = false;
    for (char ch : line) {
        // Quotes are dropped and may open in mid-token: label="a b" becomes the single token
        // label=a b.
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += ch;
            any = true;
        }
    }
    if (quoted) throw std::runtime_error("unclosed quote");
    if (any) out.push_back(cur);
    return out;
}

}  // namespace

Manifest Manifest::parse(const std::string& text) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto hash = line.find('#');
        // The cut is made before quotes are read, so a # ends the line inside a quoted value too.
        if (hash != std::string::npos) line.erase(hash);
        std::vector<std::string> t;
        try {
            t = tokens(line);
        } catch (const std::exception& e) {
            throw std::runtime_error("manifest line " + std::to_string(number) + ": " + e.what());
        }
        if (t.empty()) continue;
        // Always throws, so the code after a failed check can rely on the condition it tested.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("manifest line " + std::to_string(number) + ": " + why);
        };
        const std::string& kind = t[0];
        if (kind == "atlas") {
            if (t.size() != 2) fail("atlas takes one name");
            m.atlases.push_back({t[1], {}});
            continue;
        }
        Item item;
        item.line = number;
        if (kind == "map" || kind == "data" || kind == "sound") {
            if (t.size() != 2) fail(kind + " takes one name");
            item.kind = kind == "map" ? Kind::Map : kind == "data" ? Kind::Data : Kind::Sound;
            item.name = t[1];
            m.items.push_back(item);
            continue;
        }
        if (kind == "file")
            item.kind = Kind::File;
        else if (kind == "frame")
            item.kind = Kind::Frame;
        else if (kind == "particle")
            item.kind = Kind::Particle;
        else
            fail("unknown kind '" + kind + "'");
        // Guards t[1] to t[4] below; particles need the size columns too, though zero is accepted
        // for them.
        if (t.size() < 5) fail("expected KIND NAME W H RECIPE");
        item.name = t[1];
        try {
            item.width = std::stod(t[2]);
            item.height = std::stod(t[3]);
        } catch (const std::exception&) {
            fail("bad size");
        }
        item.recipe = t[4];
        for (std::size_t i = 5; i < t.size(); ++i) {
            const auto eq = t[i].find('=');
            if (eq == std::string::npos || eq == 0) fail("expected key=value, got '" + t[i] + "'");
            // Splits at the first '=', so a value may contain more of them or be empty. A repeated
            // key keeps the last value.
            item.params[t[i].substr(0, eq)] = t[i].substr(eq + 1);
        }
        if (item.kind != Kind::Particle && (item.width <= 0 || item.height <= 0))
            fail("size must be positive");
        if (item.kind == Kind::Frame) {
            if (m.atlases.empty()) fail("frame before any atlas");
            item.atlas = m.atlases.back().plist;
            // Names need to be unique within one atlas; another atlas may use the same frame name.
            for (std::size_t idx : m.atlases.back().frames)
                if (m.items[idx].name == item.name) fail("frame '" + item.name + "' twice in one atlas");
            // Stores the index the item is about to get, so this must come before the push_back
            // below.
            m.atlases.back().frames.push_back(m.items.size());
        }
        m.items.push_back(item);
    }
    return m;
}

Manifest Manifest::load(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read manifest " + path);
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str());
}

}  // namespace artgen
