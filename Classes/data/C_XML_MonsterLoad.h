#pragma once
// Monster kinds, from "XML/Monster.xml". A wave entry of the level file multiplies life and speed.

#include <map>
#include <string>

struct _Monster_Struct {
    int MonsterID = 0;
    float MonsterLife = 0.0f;   // base life
    float MonsterSpeed = 0.0f;  // base speed
    float HitW = 0.0f;          // hit-box half extents before the sprite's scale
    float HitH = 0.0f;
    std::string PictureName1;  // walking frames, played 1, 2, 3, 2
    std::string PictureName2;
    std::string PictureName3;
};

class C_XML_MonsterLoad {
  public:
    // Merges "XML/Monster.xml" (records replaced by id, others kept); a missing or broken file
    // changes nothing.
    void Monster_XML_Load();
    // Empties the three picture names of every monster; the records stay.
    void Clear_V_Monster();

    // An id the table lacks reads zeros and empty names.
    float Get_Monster_Life(int id) const;
    float Get_Monster_Speed(int id) const;
    float Get_Monster_HitW(int id) const;
    float Get_Monster_HitH(int id) const;
    const std::string& Get_Monster_Name_1(int id) const;
    const std::string& Get_Monster_Name_2(int id) const;
    const std::string& Get_Monster_Name_3(int id) const;

  private:
    const _Monster_Struct& Monster(int id) const;

    std::map<int, _Monster_Struct> Monster_Table;
};

extern C_XML_MonsterLoad ALL_LS_Monster_XML;
