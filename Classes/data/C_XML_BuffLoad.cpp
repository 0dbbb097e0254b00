/*
 * Loads status effects from XML into a map of maps, by effect and then by level, and serves their
 * numbers and picture names. Loading and clearing both reach the six names through one table of
 * member pointers. The getters share the Level lookup, which returns a default record when nothing
 * matches.
 */
#include "data/C_XML_BuffLoad.h"

#include <array>
#include <string>

#include <tinyxml2.h>

#include "data/XmlRead.h"

C_XML_BuffLoad ALL_LS_Buff_XML;

namespace {

// Entry 0 is PictureName1 and entry 5 is PictureName6, so an index can pick the member. A name
// added to the struct needs an entry here, or it is neither read nor cleared.
constexpr std::array<std::string _Buff_Level_Struct::*, 6> Picture_Names{
    &_Buff_Level_Struct::PictureName1, &_Buff_Level_Struct::PictureName2, &_Buff_Level_Struct::PictureName3,
    &_Buff_Level_Struct::PictureName4, &_Buff_Level_Struct::PictureName5, &_Buff_Level_Struct::PictureName6};

}  // namespace

void C_XML_BuffLoad::Buff_XML_Load() {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Load_XmlRoot("XML/Buff.xml", doc);
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Buff"); e;
         e = e->NextSiblingElement("Buff")) {
        const int buffId = My_IntAttribute(*e, "BuffID");
        _Buff_Sruct buff;
        for (const tinyxml2::XMLElement* l = e->FirstChildElement("Level"); l;
             l = l->NextSiblingElement("Level")) {
            const int levelId = My_IntAttribute(*l, "LevelID");
            _Buff_Level_Struct level;
            level.BaiFenBi = My_IntAttribute(*l, "BaiFenBi");
            level.BuffTime = My_FloatAttribute(*l, "BuffTime");
            level.Speed = My_FloatAttribute(*l, "Speed");
            level.Life = My_FloatAttribute(*l, "Life");
            level.PictureNum = My_IntAttribute(*l, "PictureNum");
            // Both bounds count: a PictureNum of 3 reads three names, 9 stops after six, and zero
            // or less reads none. PictureNum itself is stored as read.
            for (int i = 0; i < level.PictureNum && i < static_cast<int>(Picture_Names.size()); ++i) {
                // The index starts at 0 but the attributes at 1, so i = 2 reads "PictureName3"
                // into the third member.
                const std::string name = "PictureName" + std::to_string(i + 1);
                level.*Picture_Names[static_cast<std::size_t>(i)] = My_TextAttribute(*l, name.c_str());
            }
            buff.Level_Map.insert_or_assign(levelId, std::move(level));
        }
        // The record was built from scratch, so it replaces an older one whole: levels that only
        // the old one had are gone.
        Buff_Table.insert_or_assign(buffId, std::move(buff));
    }
}

// The swap releases each string's buffer instead of just setting its length to zero. Numbers are
// untouched, so Get_Buff_Time and its like still answer.
void C_XML_BuffLoad::Clear_V_Buff() {
    for (auto& [id, buff] : Buff_Table)
        for (auto& [levelId, level] : buff.Level_Map)
            for (std::string _Buff_Level_Struct::*name : Picture_Names) std::string().swap(level.*name);
}

// Two finds in turn, each leaving at once for the shared default, so lookups never grow the table.
// The default is static because the caller gets a reference that must outlive the call.
const _Buff_Level_Struct& C_XML_BuffLoad::Level(int id, int level) const {
    static const _Buff_Level_Struct none;
    const auto buff = Buff_Table.find(id);
    if (buff == Buff_Table.end()) return none;
    const auto found = buff->second.Level_Map.find(level);
    return found == buff->second.Level_Map.end() ? none : found->second;
}

int C_XML_BuffLoad::Get_BaiFenBi(int id, int level) const {
    return Level(id, level).BaiFenBi;
}
float C_XML_BuffLoad::Get_Buff_Time(int id, int level) const {
    return Level(id, level).BuffTime;
}
float C_XML_BuffLoad::Get_Buff_Speed(int id, int level) const {
    return Level(id, level).Speed;
}
float C_XML_BuffLoad::Get_Buff_Life(int id, int level) const {
    return Level(id, level).Life;
}
// This and the other name getters return references into the table; copy the string if it must
// survive Clear_V_Buff.
const std::string& C_XML_BuffLoad::Get_Buff_PicName1(int id, int level) const {
    return Level(id, level).PictureName1;
}
const std::string& C_XML_BuffLoad::Get_Buff_PicName2(int id, int level) const {
    return Level(id, level).PictureName2;
}
const std::string& C_XML_BuffLoad::Get_Buff_PicName3(int id, int level) const {
    return Level(id, level).PictureName3;
}
const std::string& C_XML_BuffLoad::Get_Buff_PicName4(int id, int level) const {
    return Level(id, level).PictureName4;
}
const std::string& C_XML_BuffLoad::Get_Buff_PicName5(int id, int level) const {
    return Level(id, level).PictureName5;
}
const std::string& C_XML_BuffLoad::Get_Buff_PicName6(int id, int level) const {
    return Level(id, level).PictureName6;
}
