#pragma once
// Status effects, from "XML/Buff.xml": per BuffID one level per level of the turret that fires.

#include <map>
#include <string>

struct _Buff_Level_Struct {
    int BaiFenBi = 0;          // percent chance that a hit applies the effect
    float BuffTime = 0.0f;     // seconds
    float Speed = 0.0f;        // speed factor of slowing effects
    float Life = 0.0f;         // life taken per second by damaging effects
    int PictureNum = 0;        // how many of the names below are read (at most 6)
    std::string PictureName1;  // frames of the effect's animation; unread ones stay empty
    std::string PictureName2;
    std::string PictureName3;
    std::string PictureName4;
    std::string PictureName5;
    std::string PictureName6;
};

struct _Buff_Sruct {
    std::map<int, _Buff_Level_Struct> Level_Map;  // by LevelID
};

class C_XML_BuffLoad {
  public:
    // Merges "XML/Buff.xml" (records replaced by id, others kept); a missing or broken file
    // changes nothing.
    void Buff_XML_Load();
    // Empties every picture name; the records stay.
    void Clear_V_Buff();

    // An id or level the table lacks reads zeros and empty names.
    int Get_BaiFenBi(int id, int level) const;
    float Get_Buff_Time(int id, int level) const;
    float Get_Buff_Speed(int id, int level) const;
    float Get_Buff_Life(int id, int level) const;
    const std::string& Get_Buff_PicName1(int id, int level) const;
    const std::string& Get_Buff_PicName2(int id, int level) const;
    const std::string& Get_Buff_PicName3(int id, int level) const;
    const std::string& Get_Buff_PicName4(int id, int level) const;
    const std::string& Get_Buff_PicName5(int id, int level) const;
    const std::string& Get_Buff_PicName6(int id, int level) const;

  private:
    const _Buff_Level_Struct& Level(int id, int level) const;

    std::map<int, _Buff_Sruct> Buff_Table;
};

extern C_XML_BuffLoad ALL_LS_Buff_XML;
