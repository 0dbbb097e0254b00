#pragma once
// Everything the game reads about its levels, gathered in plain values so that the content rules
// (ContentRules.h) can look at it whole: the four tables and the level files through the game's
// own loaders, the grid data, the Tiled maps with their tilesets, and the picture manifest.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/C_XML_SceneLoad.h"

namespace content {

inline constexpr int Columns = 13;
inline constexpr int Rows = 7;
inline constexpr int Turret_Kinds = 18;
inline constexpr int Monster_Kinds = 21;

using Cell = std::pair<int, int>;  // column, row

struct Turret_Level {
    int ATK = 0, Buff = 0, Fire = 0, LevelUp = 0, Sell = 0, Bullets = 0;
    float Range = 0, CD = 0;
    std::string Head1, Head2;
    float Bullet_Speed = 0, Bullet_HitR = 0;
    bool Bullet_Anim = false, Bullet_Remove = false;
    std::string Bullet1, Bullet2;
};

struct Turret_Kind {
    int Price = 0;  // to build one
    bool No_Hit_Picture = true;
    std::string Hit_Picture;
    std::array<Turret_Level, 3> Levels;
};

struct Effect_Level {
    int Chance = 0, Pictures = 0;
    float Time = 0, Speed = 0, Life = 0;
    std::vector<std::string> Frames;  // the names read (PictureNum of them)
};

struct Monster_Kind {
    float Life = 0, Speed = 0, HitW = 0, HitH = 0;
    std::array<std::string, 3> Frames;
};

struct Tables {
    std::map<int, Turret_Kind> Turrets;  // kinds the turret table defines
    std::map<int, std::array<Effect_Level, 3>> Effects;
    std::map<int, Monster_Kind> Monsters;
};

// Tiles of a map by kind, from the tileset's "kind" and "links" properties.
struct Map_Data {
    bool Read = false;
    std::string Problem;  // why it could not be read
    std::string Orientation, Tileset_Source, Tileset_Image;
    int Width = 0, Height = 0, Tile_W = 0, Tile_H = 0, Tileset_Tile_W = 0;
    // per layer, per map row (0 = top), per column: tile kind ("" for no tile) and road links
    std::map<std::string, std::vector<std::vector<std::string>>> Kinds;
    std::map<std::string, std::vector<std::vector<std::string>>> Links;
};

struct Level {
    int Chapter = 0;  // 1..3 adventure, 4 challenge, 5 boss
    int Number = 0;
    bool In_File = false;  // the level file defines it
    _Scene_GuanQia_Struct Scene;
    std::vector<std::vector<_Scene_Monster_Struct>> Waves;  // waves 1..AllWave, in file order
    bool Wave_Beyond_Last = false;                          // a wave numbered AllWave + 1
    std::vector<std::vector<Cell>> Paths;                   // the point lists read
    // grid data
    bool In_Grid = false;
    std::string Map_File;
    bool Fence = false;
    std::vector<std::string> Grid_Rows;  // as written, row 6 first
    std::set<Cell> Blocked;
    Map_Data Map;

    bool Boss() const { return Chapter == 5; }
    bool Adventure() const { return Chapter >= 1 && Chapter <= 3; }
    bool Hidden() const { return Adventure() && Number >= 13; }
    std::string Name() const;
};

struct Hidden_Need {
    int Count = 0;
    std::array<int, 4> Values{-10, -10, -10, -10};
};

struct Manifest {
    bool Read = false;
    std::set<std::string> Files, Maps, Data;
    std::map<std::string, std::set<std::string>> Atlases;  // plist -> frames
};

struct Content {
    Tables Table;
    std::vector<Level> Levels;                         // chapters 1..5 in order, levels from 1
    std::map<std::pair<int, int>, Hidden_Need> Needs;  // (chapter, level) of the requirement file
    int Grid_Entries = 0;                              // levels the grid data lists
    std::vector<int> Scene_Chapter_Ids;                // "ZhangJie" ID of files 1..5
    Manifest Pictures;

    const Level* Find(int chapter, int number) const;
    Level* Find(int chapter, int number);
};

inline constexpr std::array<int, 5> Level_Counts = {15, 15, 15, 30, 21};

// Reads the content below `dataRoot` (the asset root: "XML/...", "Map/...") and the picture
// manifest, when there is one at `manifest`.
Content Load_Content(const std::filesystem::path& dataRoot, const std::filesystem::path& manifest);

// The expected map file of a level (chapter 1..5, level).
std::string Map_File_Of(int chapter, int number);

// Cells a straight point list walks, in order; nothing when a segment is not straight.
std::optional<std::vector<Cell>> Walk(const std::vector<Cell>& points);

}  // namespace content
