#include "data/C_XML_BatteryLoad.h"

#include <tinyxml2.h>

#include "data/Field_Check.h"
#include "data/Level_Limits.h"
#include "data/XmlRead.h"
#include "pine/Log.h"

C_XML_BatteryLoad ALL_LS_Battery_XML;

namespace {

// A level whose effect, fire kind, bullet count or prices the battle cannot use is left out, so
// it reads as zeros. Damage, range and cool-down stay as read: the battle keeps them as floats.
bool Level_In_Range(int batteryId, const _Battery_Level_Struct& level) {
    Field_Check check("XML/Battery.xml: turret " + std::to_string(batteryId) + ", level " +
                      std::to_string(level.ID));
    const char* instead = "the level is left out";
    // The checks run one after another without an early return, so a level with several bad fields
    // has each of them examined before the verdict.
    check.Int("ID", level.ID, 1, Level_Turret_Levels, instead);
    check.Int("BuffID", level.BuffID, 0, Level_Max_Buff_Kind, instead);
    check.Int("Fire", level.Fire, 0, Level_Max_Fire_Kind, instead);
    check.Int("LevelUp", level.LevelUp, 0, Level_Max_Kill_Gold, instead);
    check.Int("Sell", level.Sell, 0, Level_Max_Kill_Gold, instead);
    check.Int("BulletNum", level.BulletNum, 0, Level_Max_Bullets_Per_Shot, instead);
    return check.Passed();
}

// A kind without a build price the battle can charge would be free (or pay to build): it is left out.
bool Price_In_Range(int batteryId, int price) {
    const std::string where = "XML/Battery.xml: turret " + std::to_string(batteryId);
    if (price == Missing_Int) {
        pine::logWarning(where + ": no Price; the turret is left out");
        return false;
    }
    Field_Check check(where);
    return check.Int("Price", price, 1, Level_Max_Kill_Gold, "the turret is left out");
}

}  // namespace

void C_XML_BatteryLoad::Battery_XML_Load() {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Load_XmlRoot("XML/Battery.xml", doc);
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Battery"); e;
         e = e->NextSiblingElement("Battery")) {
        _Battery_Struct battery;
        battery.BatteryID = My_IntAttribute(*e, "BatteryID");
        battery.Editor = My_FlagAttribute(*e, "Editor");
        if (!battery.Editor) battery.EditorPicName = My_TextAttribute(*e, "EditorPicName");
        battery.Price = My_IntAttribute(*e, "Price");
        if (!Price_In_Range(battery.BatteryID, battery.Price)) continue;
        for (const tinyxml2::XMLElement* l = e->FirstChildElement("Level"); l;
             l = l->NextSiblingElement("Level")) {
            _Battery_Level_Struct level;
            level.ID = My_IntAttribute(*l, "ID");
            level.ATK = My_IntAttribute(*l, "ATK");
            level.CDTime = My_FloatAttribute(*l, "CDTime");
            level.BuffID = My_IntAttribute(*l, "BuffID");
            level.Fire = My_IntAttribute(*l, "Fire");
            level.AtkR = My_FloatAttribute(*l, "AtkR");
            level.LevelUp = My_IntAttribute(*l, "LevelUp");
            level.Sell = My_IntAttribute(*l, "Sell");
            level.BulletNum = My_IntAttribute(*l, "BulletNum");
            level.PictureName1 = My_TextAttribute(*l, "PictureName1");
            level.PictureName2 = My_TextAttribute(*l, "PictureName2");
            if (!Level_In_Range(battery.BatteryID, level)) continue;
            battery.Level_Map.insert_or_assign(level.ID, std::move(level));
        }
        Battery_Table.insert_or_assign(battery.BatteryID, std::move(battery));
    }
}

// Swapping with a temporary string hands the old buffer to that temporary, which frees it; clear()
// may keep the capacity. References given out earlier by the name getters see the emptied strings.
// Loading the file again brings the names back.
void C_XML_BatteryLoad::Clear_V_Battery() {
    for (auto& [id, battery] : Battery_Table) {
        std::string().swap(battery.EditorPicName);
        for (auto& [levelId, level] : battery.Level_Map) {
            std::string().swap(level.PictureName1);
            std::string().swap(level.PictureName2);
        }
    }
}

// Uses find because operator[] would insert a record for an unknown id, and could not be called
// from a const method. The reference points into the table, so a reload that replaces the record
// changes what it reads.
const _Battery_Struct& C_XML_BatteryLoad::Battery(int id) const {
    static const _Battery_Struct none;
    const auto found = Battery_Table.find(id);
    return found == Battery_Table.end() ? none : found->second;
}

// An unknown turret yields the default record, whose Level_Map is empty, so a missing turret and a
// missing level both end at the same zeros.
const _Battery_Level_Struct& C_XML_BatteryLoad::Level(int id, int level) const {
    static const _Battery_Level_Struct none;
    const _Battery_Struct& battery = Battery(id);
    const auto found = battery.Level_Map.find(level);
    return found == battery.Level_Map.end() ? none : found->second;
}

int C_XML_BatteryLoad::Get_Battery_ATK(int id, int level) const {
    return Level(id, level).ATK;
}
float C_XML_BatteryLoad::Get_Battery_CDTime(int id, int level) const {
    return Level(id, level).CDTime;
}
float C_XML_BatteryLoad::Get_Battery_R(int id, int level) const {
    return Level(id, level).AtkR;
}
float C_XML_BatteryLoad::Get_Battery_BUFF(int id, int level) const {
    return static_cast<float>(Level(id, level).BuffID);
}
float C_XML_BatteryLoad::Get_Battery_Fire(int id, int level) const {
    return static_cast<float>(Level(id, level).Fire);
}
int C_XML_BatteryLoad::Get_Battery_LevelUp_Gold(int id, int level) const {
    return Level(id, level).LevelUp;
}
int C_XML_BatteryLoad::Get_Battery_Sell_Gold(int id, int level) const {
    return Level(id, level).Sell;
}
int C_XML_BatteryLoad::Get_Battery_Bullet_Num(int id, int level) const {
    return Level(id, level).BulletNum;
}
const std::string& C_XML_BatteryLoad::Get_Battery_Name(int id, int level) const {
    return Level(id, level).PictureName1;
}
const std::string& C_XML_BatteryLoad::Get_Battery_Name_2(int id, int level) const {
    return Level(id, level).PictureName2;
}
int C_XML_BatteryLoad::Get_Battery_Price(int id) const {
    return Battery(id).Price;
}
std::array<int, Level_Turret_Kinds + 1> C_XML_BatteryLoad::Get_Build_Prices() const {
    std::array<int, Level_Turret_Kinds + 1> prices{};
    for (int id = 1; id <= Level_Turret_Kinds; ++id)
        prices[static_cast<std::size_t>(id)] = Get_Battery_Price(id);
    return prices;
}
bool C_XML_BatteryLoad::Get_Editor(int id) const {
    return Battery(id).Editor;
}
const std::string& C_XML_BatteryLoad::Get_Ediror_Name(int id) const {
    return Battery(id).EditorPicName;
}
