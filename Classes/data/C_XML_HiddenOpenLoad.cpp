/*
 * Loads the opening conditions of hidden and boss levels and decides whether a boss level is open.
 * Hidden_XML_Load builds a new chapter tree through Read_Level, which also brings boss numbers
 * into range, and then puts it in place of the old one. Lookups go through Find, and Boss_IsOpen
 * compares the loaded condition with the player's progress globals.
 */
#include "data/C_XML_HiddenOpenLoad.h"

#include <algorithm>
#include <string>

#include <tinyxml2.h>

#include "common/AllGlobals.h"
#include "data/Field_Check.h"
#include "data/Level_Limits.h"
#include "data/XmlRead.h"

C_XML_HiddenOpenLoad ALL_LS_Hiddens_XML;

namespace {

// Equals the defaults in _Hidden_Levels_Struct, so a value not given and a level not found read
// the same; change both together.
constexpr int Not_Given = -10;
constexpr int Boss_Chapter = 5;

// A boss level's life and time limit end up as digits and a float timer cast back to int: out
// of range, they are brought to the nearest end of it.
int Boss_Number(int value, int level, const char* field, int hi) {
    const int near = std::clamp(value, 0, hi);
    const std::string instead = "using " + std::to_string(near);
    return Field_Check("XML/HiddenBarriers.xml: boss level " + std::to_string(level))
                   .Int(field, value, 0, hi, instead.c_str())
               ? value
               : near;
}

_Hidden_Levels_Struct Read_Level(const tinyxml2::XMLElement& e, int chapter) {
    _Hidden_Levels_Struct level;
    level.OpenNum = My_IntAttribute(e, "OpenNum");
    const int n = level.OpenNum;
    // OpenNum decides how many attributes are read: with 2, the first two are read and the others
    // stay -10.
    level.OpenNum_1 = n >= 1 ? My_IntAttribute(e, "OpenNum_1") : Not_Given;
    level.OpenNum_2 = n >= 2 ? My_IntAttribute(e, "OpenNum_2") : Not_Given;
    level.OpenNum_3 = n >= 3 ? My_IntAttribute(e, "OpenNum_3") : Not_Given;
    level.OpenNum_4 = n >= 4 ? My_IntAttribute(e, "OpenNum_4") : Not_Given;
    if (chapter == Boss_Chapter) {
        const int id = My_IntAttribute(e, "ID");
        // The test on n keeps the -10 marker away from the clamp, which would turn it into 0 and
        // make a value not given look like a real one.
        if (n >= 3) level.OpenNum_3 = Boss_Number(level.OpenNum_3, id, "OpenNum_3", Level_Max_Gold);
        if (n >= 4) level.OpenNum_4 = Boss_Number(level.OpenNum_4, id, "OpenNum_4", Level_Max_Boss_Seconds);
    }
    return level;
}

const _Hidden_Levels_Struct& Find(const _Hiddens_Struct& data, int chapter, int level) {
    static const _Hidden_Levels_Struct none;
    const auto c = data.Chapter_Map.find(chapter);
    if (c == data.Chapter_Map.end()) return none;
    const auto l = c->second.Level_Map.find(level);
    return l == c->second.Level_Map.end() ? none : l->second;
}

}  // namespace

void C_XML_HiddenOpenLoad::Hidden_XML_Load() {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Load_XmlRoot("XML/HiddenBarriers.xml", doc);
    if (!root) return;
    // Filled aside and moved in at the end, so the old content stays whole while the file is being
    // read.
    _Hiddens_Struct hiddens;
    for (const tinyxml2::XMLElement* c = root->FirstChildElement("Chapters"); c;
         c = c->NextSiblingElement("Chapters")) {
        const int chapterId = My_IntAttribute(*c, "ID");
        // operator[] creates the chapter or finds the one already read, so two elements with the
        // same ID pool their levels, and the later entry wins for a repeated level.
        _HiddenChapters_Struct& chapter = hiddens.Chapter_Map[chapterId];
        for (const tinyxml2::XMLElement* l = c->FirstChildElement("Level"); l;
             l = l->NextSiblingElement("Level"))
            chapter.Level_Map.insert_or_assign(My_IntAttribute(*l, "ID"), Read_Level(*l, chapterId));
    }
    Hiddens_Data = std::move(hiddens);
}

int C_XML_HiddenOpenLoad::Get_OpenNum(int chapter, int level) const {
    return Find(Hiddens_Data, chapter, level).OpenNum;
}

int C_XML_HiddenOpenLoad::Get_OpenNums(int chapter, int level, int k) const {
    const _Hidden_Levels_Struct& found = Find(Hiddens_Data, chapter, level);
    switch (k) {
        case 1:
            return found.OpenNum_1;
        case 2:
            return found.OpenNum_2;
        case 3:
            return found.OpenNum_3;
        case 4:
            return found.OpenNum_4;
        default:
            return Not_Given;
    }
}

// If boss level m names chapter 2 and level 6, it is open once ALL_GuanQia_2 is 6 or more.
bool C_XML_HiddenOpenLoad::Boss_IsOpen(int m) const {
    if (m > ALL_BOSS_Count) return false;
    const int chapter = Get_OpenNums(Boss_Chapter, m, 1);
    const int level = Get_OpenNums(Boss_Chapter, m, 2);
    // A level not in the file gives chapter -10 and lands in the default, so it stays shut
    // whatever the progress.
    switch (chapter) {
        case 1:
            return ALL_GuanQia_1 >= level;
        case 2:
            return ALL_GuanQia_2 >= level;
        case 3:
            return ALL_GuanQia_3 >= level;
        default:
            return false;
    }
}
