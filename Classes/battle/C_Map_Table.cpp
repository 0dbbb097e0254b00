#include "battle/C_Map_Table.h"

#include <tinyxml2.h>

#include <algorithm>
#include <initializer_list>

#include "common/AllGlobals.h"
#include "data/Field_Check.h"
#include "data/XmlRead.h"
#include "pine/Log.h"

C_Map_Table ALL_LS_Map_Table;

namespace {

constexpr const char* kFile = "XML/Grid.xml";
constexpr int kRows = 7;
constexpr int kColumns = 13;

// Levels of a chapter: 1..3 adventure, 4 challenge, 5 boss.
int Levels_In(int chapter) {
    if (chapter == 4) return ALL_TiaoZhan_Count;
    if (chapter == 5) return ALL_BOSS_Count;
    return ALL_ChapterLevel_Count;
}

}  // namespace

void C_Map_Table::Map_XML_Load() {
    tinyxml2::XMLDocument doc;
    if (const tinyxml2::XMLElement* root = Load_XmlRoot(kFile, doc)) Map_XML_Read(*root);
}

bool C_Map_Table::Map_XML_Parse(const std::string& text) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        pine::logWarning(std::string(kFile) + ": " +
                         (doc.Error() ? Xml_Error(doc) : std::string("holds no element")) +
                         "; nothing in it is used");
        return false;
    }
    Map_XML_Read(*doc.RootElement());
    return true;
}

void C_Map_Table::Map_XML_Read(const tinyxml2::XMLElement& root) {
    std::map<std::pair<int, int>, _Map_Level_Struct> levels;
    std::map<std::pair<int, int>, int> firstLine;
    for (const auto* level = root.FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level")) {
        const std::string where = std::string(kFile) + ": line " + std::to_string(level->GetLineNum());
        const int chapterId = My_IntAttribute(*level, "Chapter");
        const int levelId = My_IntAttribute(*level, "ID");
        if (chapterId == Missing_Int || levelId == Missing_Int) {
            pine::logWarning(where + ": a level without " + (chapterId == Missing_Int ? "Chapter" : "ID") +
                             "; it is left out");
            continue;
        }
        Field_Check check(where);
        if (!check.Int("Chapter", chapterId, 1, 5, "the level is left out") ||
            !check.Int("ID", levelId, 1, Levels_In(chapterId), "the level is left out"))
            continue;
        const std::string name = "chapter " + std::to_string(chapterId) + " level " + std::to_string(levelId);
        _Map_Level_Struct entry;
        entry.Map_File = My_TextAttribute(*level, "Map");
        if (entry.Map_File.empty()) entry.Map_File = Map_File_Of(chapterId, levelId);
        const int fence = level->Attribute("Fence") ? My_IntAttribute(*level, "Fence") : Missing_Int;
        entry.Fence = fence != Missing_Int && check.Int("Fence", fence, 0, 1, "the level's own rule is used")
                          ? fence != 0
                          : Fence_Of(chapterId, levelId);
        // Wide enough to count on below any row a file can name.
        long long row = kRows - 1;
        for (const auto* line = level->FirstChildElement("Row"); line;
             line = line->NextSiblingElement("Row"), --row) {
            if (line->Attribute("Y")) row = My_IntAttribute(*line, "Y");
            const std::string at =
                std::string(kFile) + ": line " + std::to_string(line->GetLineNum()) + ": " + name;
            if (row < 0 || row >= kRows) {
                pine::logWarning(at + ": row " + std::to_string(row) + " is off the grid (rows 0.." +
                                 std::to_string(kRows - 1) + "); the row is left out");
                continue;
            }
            const std::string cells = line->GetText() ? line->GetText() : "";
            if (cells.size() > static_cast<std::size_t>(kColumns))
                pine::logWarning(at + ": row " + std::to_string(row) + " has " +
                                 std::to_string(cells.size()) + " cells, the grid " +
                                 std::to_string(kColumns) + "; the rest are left out");
            const std::size_t odd = cells.find_first_not_of(".#");
            if (odd < static_cast<std::size_t>(kColumns))
                pine::logWarning(at + ": row " + std::to_string(row) + ", column " + std::to_string(odd) +
                                 ": '" + cells[odd] + "' is neither '#' nor '.'; such cells are buildable");
            for (int c = 0; c < kColumns && c < static_cast<int>(cells.size()); ++c)
                if (cells[static_cast<std::size_t>(c)] == '#')
                    entry.Blocked.emplace_back(c, static_cast<int>(row));
        }
        const auto [first, fresh] = firstLine.try_emplace({chapterId, levelId}, level->GetLineNum());
        if (!fresh) {
            std::string said = where;
            said += ": " + name + " was given before, at line " + std::to_string(first->second) +
                    "; this one is used";
            pine::logWarning(said);
        }
        levels[{chapterId, levelId}] = std::move(entry);
    }
    if (levels.empty())
        pine::logWarning(std::string(kFile) +
                         ": holds no level; every level has its usual map and fence, and no cell is blocked");
    Levels = std::move(levels);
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
