#pragma once
// Turret kinds, from "XML/Battery.xml": per BatteryID its hit picture and its levels 1..3.

#include <array>
#include <map>
#include <string>

#include "data/Level_Limits.h"

struct _Battery_Level_Struct {
    int ID = 0;
    int ATK = 0;               // damage
    int BuffID = 0;            // status effect its bullets carry, 0 none
    int Fire = 0;              // fire kind
    int LevelUp = 0;           // gold to upgrade from this level
    int Sell = 0;              // gold returned on sale
    int BulletNum = 0;         // bullets per shot
    float AtkR = 0.0f;         // attack radius, design units
    float CDTime = 0.0f;       // seconds between shots
    std::string PictureName1;  // atlas frames of the turret at this level
    std::string PictureName2;
};

struct _Battery_Struct {
    int BatteryID = 0;
    // True: hits show no picture. An unknown kind reads true, so nobody asks for a nameless picture.
    bool Editor = true;
    std::string EditorPicName;  // hit picture, read only when Editor is false
    int Price = 0;              // gold to build one
    std::map<int, _Battery_Level_Struct> Level_Map;
};

class C_XML_BatteryLoad {
  public:
    // Merges "XML/Battery.xml" into the table: a record replaces the one with its id, levels
    // included; ids not in the file stay. A missing or broken file changes nothing.
    void Battery_XML_Load();
    // Empties every picture name; the records and numbers stay.
    void Clear_V_Battery();

    // An id or level the table lacks reads zeros and empty names (and adds nothing).
    int Get_Battery_ATK(int id, int level) const;
    float Get_Battery_CDTime(int id, int level) const;
    float Get_Battery_R(int id, int level) const;
    float Get_Battery_BUFF(int id, int level) const;
    float Get_Battery_Fire(int id, int level) const;
    int Get_Battery_LevelUp_Gold(int id, int level) const;
    int Get_Battery_Sell_Gold(int id, int level) const;
    int Get_Battery_Bullet_Num(int id, int level) const;
    const std::string& Get_Battery_Name(int id, int level) const;
    const std::string& Get_Battery_Name_2(int id, int level) const;
    int Get_Battery_Price(int id) const;
    // Build prices by kind ([0] unused), as the battle keeps them.
    std::array<int, Level_Turret_Kinds + 1> Get_Build_Prices() const;
    bool Get_Editor(int id) const;
    const std::string& Get_Ediror_Name(int id) const;

  private:
    const _Battery_Struct& Battery(int id) const;
    const _Battery_Level_Struct& Level(int id, int level) const;

    std::map<int, _Battery_Struct> Battery_Table;
};

extern C_XML_BatteryLoad ALL_LS_Battery_XML;
