#pragma once
// The battlefield of every level: its map picture, whether it has the bottom fence, and the
// cells on which nothing may be built (its roads and decorations). Read from "XML/Grid.xml":
//
//   <Grids>
//     <Level Chapter="1" ID="1" Map="Map/ZhangJie_1_1.tmx" Fence="1">   chapter 1..3 adventure,
//       <Row Y="6">.............</Row>                                 4 challenge, 5 boss
//       ...                   '#' blocks a cell, character k is column k; a row without Y
//     </Level>                follows the one before it, from row 6 down
//
// The fence's six corner cells are added by the battle whether listed or not.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

struct _Map_Level_Struct {
    std::string Map_File;
    bool Fence = false;
    std::vector<std::pair<int, int>> Blocked;  // (column, row)
};

class C_Map_Table {
  public:
    // Reads the file and replaces the whole table; a missing or broken file keeps it. Each fault
    // is named in one warning with its line: a level without Chapter or ID or outside them is left
    // out, a row off the grid too; a level without the table keeps its usual map and fence.
    void Map_XML_Load();
    // Chapter 1..3 adventure, 4 challenge, 5 boss. Null when the table lacks the level.
    const _Map_Level_Struct* Find(int chapter, int level) const;
    // The entry of the running selection: boss mode by level alone.
    const _Map_Level_Struct* Find_Current() const;
    // The map file a level's picture comes from when the table names none.
    static std::string Map_File_Of(int chapter, int level);
    // Levels with the fence: all of chapter 1, challenge 8-10, 14, 15, 21-23, 29, 30, boss 1, 2,
    // 10-14. Used when the table names no fence flag.
    static bool Fence_Of(int chapter, int level);

    // Parses the text of a table (tests, tools), with the same warnings. False when it does not
    // parse (the table is kept).
    bool Map_XML_Parse(const std::string& text);

  private:
    void Map_XML_Read(const tinyxml2::XMLElement& root);

    std::map<std::pair<int, int>, _Map_Level_Struct> Levels;
};

extern C_Map_Table ALL_LS_Map_Table;
