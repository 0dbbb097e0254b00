/*
 * Reads monster records from an XML file into a map keyed by MonsterID and answers lookups by id
 * from it. Monster_XML_Load fills the map, and the getters go through Monster, which supplies a
 * default record for an unknown id. The picture names can be emptied on their own, after which the
 * numbers can still be read.
 */
#include "data/C_XML_MonsterLoad.h"

#include <tinyxml2.h>

#include "data/XmlRead.h"

C_XML_MonsterLoad ALL_LS_Monster_XML;

void C_XML_MonsterLoad::Monster_XML_Load() {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Load_XmlRoot("XML/Monster.xml", doc);
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Monster"); e;
         e = e->NextSiblingElement("Monster")) {
        _Monster_Struct monster;
        monster.MonsterID = My_IntAttribute(*e, "MonsterID");
        monster.MonsterLife = My_FloatAttribute(*e, "MonsterLife");
        monster.MonsterSpeed = My_FloatAttribute(*e, "MonsterSpeed");
        monster.HitW = My_FloatAttribute(*e, "HitW");
        monster.HitH = My_FloatAttribute(*e, "HitH");
        monster.PictureName1 = My_TextAttribute(*e, "PictureName1");
        monster.PictureName2 = My_TextAttribute(*e, "PictureName2");
        monster.PictureName3 = My_TextAttribute(*e, "PictureName3");
        // When two records share an id, the later one replaces the earlier one whole. Records
        // without a MonsterID share the key -999999.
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
