#include "pine/ReplayFile.h"
#include "LineWords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "pine/AppOptions.h"
#include "pine/CharConv.h"
#include "pine/ParseNumber.h"
#include "pine/StateHash.h"

namespace pine {

namespace {

using Kind = InputEvent::Kind;

// One row for each kind of input: its word in the file, and whether an X and a Y follow it. Keys
// and focus carry a word of their own, handled apart from this table.
struct KindName {
    Kind kind;
    const char* name;
    bool takesPoint;
};
constexpr std::array<KindName, 10> kKinds{{
    {Kind::TouchDown, "down", true},
    {Kind::TouchMove, "move", true},
    {Kind::TouchUp, "up", true},
    {Kind::Key, "key", false},
    {Kind::Back, "back", false},
    {Kind::Hover, "hover", true},
    {Kind::PointerLeft, "leave", false},
    {Kind::Focus, "focus", false},
    {Kind::Minimise, "minimise", false},
    {Kind::Restore, "restore", false},
}};

const KindName& kindName(Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k;
    // A kind without a row would be written as "down", so a new kind needs its row in the table.
    return kKinds[0];
}

// The shortest text that reads back as the same float.
std::string number(float value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = shortestChars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : "0";
}

// Tells a step line from a header line by its first word. A sign is not a digit, so "-5" is taken
// for a header key and refused as unknown.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// SDL's name when it is one word that reads back as the key ("Space", "F", "1"); its code in hex
// ("0x40000058") otherwise, which no name looks like.
std::string keyText(Key key) {
    std::string name = keyName(key);
    // A name with a space, a control character (SDL names key 10 by its own character) or '#'
    // would not read back as one word.
    const bool oneWord = std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > ' ' && u != 0x7f && c != '#';
    });
    if (!name.empty() && oneWord && name.rfind("0x", 0) != 0 && keyFromName(name) == key) return name;
    std::array<char, 16> buffer{};
    const auto code = static_cast<std::uint32_t>(key);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), code, 16);
    return "0x" + std::string(buffer.data(), ec == std::errc{} ? end : buffer.data());
}

bool readKey(const std::string& text, Key& out) {
    if (text.rfind("0x", 0) == 0) {
        std::uint32_t code = 0;
        // from_chars does not accept the "0x" itself, so reading starts after it. The text must be
        // used up to its end: "0x4g" stops at the g and is refused, as is a bare "0x".
        const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), code, 16);
        if (text.size() == 2 || ec != std::errc{} || end != text.data() + text.size()) return false;
        // keyText() wrote the code as unsigned, so going back through the signed type restores a
        // negative key as well.
        out = static_cast<Key>(static_cast<std::int32_t>(code));
        return true;
    }
    out = keyFromName(text);
    return out != Key::Unknown;
}

std::string windowText(Size s) {
    return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height));
}

}  // namespace

// The build and rules lines are left out when they hold nothing, and parse() accepts their
// absence. The window and seed lines are written regardless, because parse() insists on them.
std::string ReplayFile::headerText() const {
    std::string out = "replay " + std::to_string(kFormat) + "\n";
    if (!build.empty()) out += "build " + build + "\n";
    if (rules) out += "rules " + StateHash::hex(rules) + "\n";
    out += "window " + windowText(window) + "\n";
    out += "mode " + mode + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    out += "hash_every " + std::to_string(hashEvery) + "\n";
    for (const auto& [key, value] : store) out += "store " + key + " " + std::to_string(value) + "\n";
    return out;
}

std::string ReplayFile::entryText(const Entry& e) {
    std::string out = std::to_string(e.step) + " ";
    switch (e.kind) {
        case Entry::Kind::Hash:
            return out + "hash " + StateHash::hex(e.hash) + "\n";
        case Entry::Kind::Script:
            out += "script";
            for (const std::string& w : e.words) out += " " + w;
            return out + "\n";
        case Entry::Kind::Input:
            break;
    }
    const KindName& k = kindName(e.input.kind);
    out += k.name;
    // Appended piece by piece: GCC 12 at -O3 misreads `" " + temporary` as an overlapping copy.
    if (k.takesPoint) {
        out += ' ';
        out += number(e.input.at.x);
        out += ' ';
        out += number(e.input.at.y);
    }
    if (e.input.kind == Kind::Key) {
        out += ' ';
        out += keyText(e.input.key);
    }
    if (e.input.kind == Kind::Focus) out += e.input.focused ? " gained" : " lost";
    return out + "\n";
}

std::string ReplayFile::endText(const End& end) {
    std::string out = std::to_string(end.step) + " end " + StateHash::hex(end.hash);
    if (!end.summary.empty()) out += " " + end.summary;
    return out + "\n";
}

std::string ReplayFile::text() const {
    std::string out = headerText();
    for (const Entry& e : entries) out += entryText(e);
    if (end) out += endText(*end);
    return out;
}

std::optional<ReplayFile> ReplayFile::parse(const std::string& text, const std::string& name,
                                            std::string& error) {
    ReplayFile file;
    // A leading UTF-8 byte-order mark is an editor's, not the file's.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string line;
    int number = 0;
    bool started = false, inSteps = false;
    std::set<std::string> seen;
    std::uint64_t lastStep = 0;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> w = lineWords(line);
        if (w.empty()) continue;
        const std::size_t argc = w.size() - 1;
        if (!started) {
            if (w[0] != "replay" || argc != 1)
                return fail("not a replay (it does not start with \"replay 1\")");
            int format = 0;
            if (!parseWhole(w[1], format) || format != kFormat)
                return fail("replay format " + w[1] + "; this build reads format " + std::to_string(kFormat));
            started = true;
            continue;
        }
        if (file.end) return fail("nothing may follow the end line");
        if (w[0].size() > 1 && w[0][0] == '-' && allDigits(w[0].substr(1)))
            return fail("step " + w[0] + " is negative");
        if (!allDigits(w[0])) {
            const std::string& key = w[0];
            if (inSteps) return fail(key + " belongs before the first step");
            if (key != "store" && !seen.insert(key).second) return fail(key + " given twice");
            if (key == "build") {
                if (argc == 0) return fail("build wants the version and commit");
                file.build = w[1];
                for (std::size_t i = 2; i < w.size(); ++i) file.build += " " + w[i];
            } else if (key == "rules") {
                if (argc != 1 || !StateHash::parseHex(w[1], file.rules))
                    return fail("rules wants 16 hex digits");
            } else if (key == "window") {
                if (argc != 1 || !parseWindowSize(w[1], file.window))
                    return fail("window wants WIDTHxHEIGHT, as --window does");
            } else if (key == "mode") {
                if (argc != 1 || (w[1] != "window" && w[1] != "headless"))
                    return fail("mode is window or headless");
                file.mode = w[1];
            } else if (key == "seed") {
                if (argc != 1 || !parseWhole(w[1], file.seed)) return fail("seed wants a whole number");
            } else if (key == "hash_every") {
                if (argc != 1 || !parseWhole(w[1], file.hashEvery) || file.hashEvery < 1 ||
                    static_cast<std::uint64_t>(file.hashEvery) > kMaxStep)
                    return fail("hash_every wants a step count of 1 to " + std::to_string(kMaxStep) +
                                " (a day of play)");
            } else if (key == "store") {
                long long value = 0;
                if (argc != 2 || !parseWhole(w[2], value)) return fail("store wants KEY VALUE");
                file.store.emplace_back(w[1], value);
            } else {
                return fail("unknown line " + key);
            }
            continue;
        }
        if (!seen.count("window") || !seen.count("seed")) return fail("the window and seed lines come first");
        inSteps = true;
        std::uint64_t step = 0;
        if (!parseWhole(w[0], step) || step > kMaxStep)
            return fail("step " + w[0] + " is beyond a day of play");
        if (step < lastStep) return fail("step " + w[0] + " comes after step " + std::to_string(lastStep));
        lastStep = step;
        if (argc == 0) return fail("step " + w[0] + " without what happened");
        const std::string& what = w[1];
        std::uint64_t hash = 0;
        if (what == "end") {
            if (argc < 2 || !StateHash::parseHex(w[2], hash))
                return fail("end wants the hash, 16 hex digits");
            End end{step, hash, "", number};
            for (std::size_t i = 3; i < w.size(); ++i) end.summary += (i > 3 ? " " : "") + w[i];
            file.end = end;
            continue;
        }
        Entry e;
        e.step = step;
        e.line = number;
        if (what == "hash") {
            if (argc != 2 || !StateHash::parseHex(w[2], e.hash)) return fail("hash wants 16 hex digits");
            e.kind = Entry::Kind::Hash;
        } else if (what == "script") {
            if (argc < 2) return fail("script wants the command");
            e.kind = Entry::Kind::Script;
            e.words = std::vector<std::string>(w.begin() + 2, w.end());
        } else {
            const KindName* k = nullptr;
            for (const KindName& candidate : kKinds)
                if (what == candidate.name) k = &candidate;
            if (!k) return fail("unknown input " + what);
            e.input.kind = k->kind;
            if (k->takesPoint) {
                if (argc != 3 || !parseWhole(w[2], e.input.at.x) || !parseWhole(w[3], e.input.at.y))
                    return fail(what + " wants X Y");
            } else if (k->kind == Kind::Key) {
                if (argc != 2 || !readKey(w[2], e.input.key))
                    return fail("key wants a key name (Space, F, 1) or an SDL key code");
            } else if (k->kind == Kind::Focus) {
                if (argc != 2 || (w[2] != "lost" && w[2] != "gained")) return fail("focus is lost or gained");
                e.input.focused = w[2] == "gained";
            } else if (argc != 1) {
                return fail(what + " takes nothing more");
            }
        }
        file.entries.push_back(std::move(e));
    }
    if (!started) {
        number = std::max(number, 1);
        return fail("empty: not a replay");
    }
    if (!seen.count("window") || !seen.count("seed")) return fail("no window or seed line");
    return file;
}

}  // namespace pine
