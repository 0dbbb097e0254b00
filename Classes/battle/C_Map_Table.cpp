/*
 * Loads the level table from XML and answers which map, fence and blocked cells a level has.
 * Parsing fills a map keyed by chapter and level, taking what an entry leaves out from Map_File_Of
 * and Fence_Of. Find reads that map, and Find_Current turns the running selection into its key.
 */
#include "battle/C_Map_Table.h"

#include <tinyxml2.h>

#include <algorithm>
#include <initializer_list>

#include "common/AllGlobals.h"
#include "data/XmlRead.h"

C_Map_Table ALL_LS_Map_Table;

namespace {

constexpr int kRows = 7;
constexpr int kColumns = 13;

}  // namespace

void C_Map_Table::Map_XML_Load() {
    if (auto text = LoadXmlFile("XML/Grid.xml")) Map_XML_Parse(*text);
}

bool C_Map_Table::Map_XML_Parse(const std::string& text) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return false;
    // Filled on the side and moved into Levels only at the end, so text that fails to parse leaves
    // the old table whole.
    std::map<std::pair<int, int>, _Map_Level_Struct> levels;
    for (const auto* level = root->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level")) {
        const int chapterId = My_IntAttribute(*level, "Chapter");
        const int levelId = My_IntAttribute(*level, "ID");
        _Map_Level_Struct entry;
        entry.Map_File = My_TextAttribute(*level, "Map");
        if (entry.Map_File.empty()) entry.Map_File = Map_File_Of(chapterId, levelId);
        // Only a missing attribute falls back to the built-in list; a Fence of 0 means no fence,
        // even in chapter 1.
        entry.Fence =
            level->Attribute("Fence") ? My_IntAttribute(*level, "Fence") != 0 : Fence_Of(chapterId, levelId);
        int row = kRows - 1;
        for (const auto* line = level->FirstChildElement("Row"); line;
             line = line->NextSiblingElement("Row"), --row) {
            // A given Y also sets where the count goes on: after a row with Y 4, the next one
            // without Y is 3.
            if (line->Attribute("Y")) row = My_IntAttribute(*line, "Y");
            if (row < 0 || row >= kRows) continue;
            const std::string cells = line->GetText() ? line->GetText() : "";
            // A short line leaves its remaining cells free, and characters past the thirteenth are
            // ignored.
            for (int c = 0; c < kColumns && c < static_cast<int>(cells.size()); ++c)
                if (cells[static_cast<std::size_t>(c)] == '#') entry.Blocked.emplace_back(c, row);
        }
        // A later entry for the same chapter and level replaces the earlier one.
        levels[{chapterId, levelId}] = std::move(entry);
    }
    Levels = std::move(levels);
    return true;
}

// The pointer leads into the table itself, so do not keep it across another load, which replaces
// the entries.
const _Map_Level_Struct* C_Map_Table::Find(int chapter, int level) const {
    auto it = Levels.find({chapter, level});
    return it == Levels.end() ? nullptr : &it->second;
}

const _Map_Level_Struct* C_Map_Table::Find_Current() const {
    // Boss mode looks under chapter 5, whatever chapter is selected.
    return Find(ALL_MoShi == 3 ? 5 : ALL_ZhangJie_Num, ALL_GuanQia_Num);
}

std::string C_Map_Table::Map_File_Of(int chapter, int level) {
    const std::string n = std::to_string(level);
    if (chapter >= 1 && chapter <= 3) return "Map/ZhangJie_" + std::to_string(chapter) + "_" + n + ".tmx";
    if (chapter == 4) return "Map/tiaozhan_" + n + ".tmx";
    return "Map/Boss_" + n + ".tmx";
}

bool C_Map_Table::Fence_Of(int chapter, int level) {
    auto among = [level](std::initializer_list<int> levels) {
        return std::find(levels.begin(), levels.end(), level) != levels.end();
    };
    switch (chapter) {
        case 1:
            return true;
        case 4:
            return among({8, 9, 10, 14, 15, 21, 22, 23, 29, 30});
        case 5:
            return among({1, 2, 10, 11, 12, 13, 14});
        default:
            return false;
    }
}
