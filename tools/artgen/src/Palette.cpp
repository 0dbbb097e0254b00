/*
 * Reads named colours from text into a map and hands them out by name. load passes the file's text
 * to parse, which takes one colour per line and throws on a malformed or repeated entry, so a
 * lookup has one possible answer.
 */
#include "Palette.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {

namespace {

double channel(const std::string& hex, std::size_t at) {
    // Two hex digits scaled to 0..1: "ff" gives 1.0 and "80" gives about 0.502.
    return static_cast<double>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0;
}

}  // namespace

Palette Palette::parse(const std::string& text) {
    Palette p;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Comments start with // here, because # begins a colour value.
        const auto hash = line.find("//");
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string name, value;
        if (!(ls >> name)) continue;
        if (!(ls >> value) || value.size() < 7 || value[0] != '#' || (value.size() != 7 && value.size() != 9))
            throw std::runtime_error("palette line " + std::to_string(number) +
                                     ": expected NAME #rrggbb[aa]");
        if (p.colors_.count(name)) throw std::runtime_error("palette: '" + name + "' twice");
        Color c{channel(value, 1), channel(value, 3), channel(value, 5), 1.0};
        // Eight digits carry alpha in the last two; with six the colour stays opaque.
        if (value.size() == 9) c.a = channel(value, 7);
        p.colors_[name] = c;
    }
    return p;
}

Palette Palette::load(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read palette " + path);
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str());
}

// The reference points into the map, so the palette must outlive it.
const Color& Palette::operator[](const std::string& name) const {
    auto it = colors_.find(name);
    if (it == colors_.end()) throw std::runtime_error("palette has no colour '" + name + "'");
    return it->second;
}

}  // namespace artgen
