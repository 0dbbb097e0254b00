#include "data/C_XML_MonsterLoad.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "data/Field_Check.h"
#include "data/Level_Limits.h"
#include "data/XmlRead.h"
#include "pine/Log.h"

C_XML_MonsterLoad ALL_LS_Monster_XML;

namespace {

std::string Number_Text(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A kind's numbers feed every monster of it: one out of range (or missing) is brought to the
// nearest end, so that a monster always walks and can always be killed.
float Kind_Number(float value, int id, const char* field, float lo, float hi) {
    const std::string where = "XML/Monster.xml: monster " + std::to_string(id);
    if (value == Missing_Float) {
        pine::logWarning(where + ": " + field + " is missing; using " + Number_Text(lo));
        return lo;
    }
    const float near = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    const std::string instead = "using " + Number_Text(near);
    return Field_Check(where).Float(field, value, lo, hi, instead.c_str()) ? value : near;
}

}  // namespace

void C_XML_MonsterLoad::Monster_XML_Load() {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Load_XmlRoot("XML/Monster.xml", doc);
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Monster"); e;
         e = e->NextSiblingElement("Monster")) {
        _Monster_Struct monster;
        monster.MonsterID = My_IntAttribute(*e, "MonsterID");
        const int id = monster.MonsterID;
        monster.MonsterLife = Kind_Number(My_FloatAttribute(*e, "MonsterLife"), id, "MonsterLife", 1.0f,
                                          Level_Max_Monster_Life);
        monster.MonsterSpeed = Kind_Number(My_FloatAttribute(*e, "MonsterSpeed"), id, "MonsterSpeed", 1.0f,
                                           Level_Max_Monster_Speed);
        monster.HitW = Kind_Number(My_FloatAttribute(*e, "HitW"), id, "HitW", 0.0f, Level_Max_Prop_Extent);
        monster.HitH = Kind_Number(My_FloatAttribute(*e, "HitH"), id, "HitH", 0.0f, Level_Max_Prop_Extent);
        monster.PictureName1 = My_TextAttribute(*e, "PictureName1");
        monster.PictureName2 = My_TextAttribute(*e, "PictureName2");
        monster.PictureName3 = My_TextAttribute(*e, "PictureName3");
        Monster_Table.insert_or_assign(monster.MonsterID, std::move(monster));
    }
}

void C_XML_MonsterLoad::Clear_V_Monster() {
    for (auto& [id, monster] : Monster_Table) {
        // Swapping with a temporary lets the old buffer be freed with it; clear() would usually
        // keep the capacity.
        std::string().swap(monster.PictureName1);
        std::string().swap(monster.PictureName2);
        std::string().swap(monster.PictureName3);
    }
}

const _Monster_Struct& C_XML_MonsterLoad::Monster(int id) const {
    // Static, because the name getters return references into this record that must outlive the
    // call.
    static const _Monster_Struct none;
    const auto found = Monster_Table.find(id);
    return found == Monster_Table.end() ? none : found->second;
}

float C_XML_MonsterLoad::Get_Monster_Life(int id) const {
    return Monster(id).MonsterLife;
}
float C_XML_MonsterLoad::Get_Monster_Speed(int id) const {
    return Monster(id).MonsterSpeed;
}
float C_XML_MonsterLoad::Get_Monster_HitW(int id) const {
    return Monster(id).HitW;
}
float C_XML_MonsterLoad::Get_Monster_HitH(int id) const {
    return Monster(id).HitH;
}
const std::string& C_XML_MonsterLoad::Get_Monster_Name_1(int id) const {
    return Monster(id).PictureName1;
}
const std::string& C_XML_MonsterLoad::Get_Monster_Name_2(int id) const {
    return Monster(id).PictureName2;
}
const std::string& C_XML_MonsterLoad::Get_Monster_Name_3(int id) const {
    return Monster(id).PictureName3;
}
