#pragma once
// The list of every asset name the game asks for, read from the manifest text file.
// Pictures carry their size in design units and the name of the recipe that draws them.

#include <map>
#include <string>
#include <vector>

namespace artgen {

enum class Kind { File, Frame, Particle, Map, Data, Sound };

struct Item {
    Kind kind = Kind::File;
    std::string name;   // asset path for files, frame name for frames
    std::string atlas;  // atlas plist path, frames only
    double width = 0;   // design units
    double height = 0;
    std::string recipe;
    std::map<std::string, std::string> params;
    int line = 0;

    // Parameter lookups; a missing numeric parameter gives the fallback.
    std::string str(const std::string& key, const std::string& fallback = "") const;
    double num(const std::string& key, double fallback = 0) const;
    int integer(const std::string& key, int fallback = 0) const;
    bool has(const std::string& key) const { return params.count(key) != 0; }
};

struct Atlas {
    std::string plist;                // "Plist/Name.plist"
    std::vector<std::size_t> frames;  // indexes into Manifest::items
};

struct Manifest {
    std::vector<Item> items;
    std::vector<Atlas> atlases;

    // Throws std::runtime_error with the line number on a malformed line.
    static Manifest parse(const std::string& text);
    static Manifest load(const std::string& path);
};

// The texture path of an atlas: "Plist/A.plist" -> "Plist/A.png".
std::string atlasTexturePath(const std::string& plist);
std::string kindName(Kind k);

}  // namespace artgen
