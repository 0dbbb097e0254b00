#pragma once
// Bullet kinds, from "XML/Bullets.xml": one record per turret kind (same id), one level per
// turret level.

#include <map>
#include <string>

struct _Bullet_Level_Struct {
    int ID = 0;
    float BulletSpeed = 0.0f;   // design units per frame
    float HitR = 0.0f;          // hit radius
    bool BulletDH = false;      // two-frame animation of PictureName1 and PictureName2
    bool BulletBoom = false;    // explodes on hit
    bool BulletRemove = false;  // disappears on its first hit
    std::string PictureName1;
    std::string PictureName2;  // read only when BulletDH
};

struct _Bullet_Struct {
    int BulletID = 0;
    std::map<int, _Bullet_Level_Struct> Level_Map;
};

class C_XML_Bullet {
  public:
    // Merges "XML/Bullets.xml" (records replaced by id, others kept); a missing or broken file
    // changes nothing.
    void Bullet_XML_Load();
    // Empties every picture name; the records stay.
    void Clear_V_Bullet();

    // An id or level the table lacks reads zeros, false and empty names.
    float Get_BulletSpeed(int id, int level) const;
    float Get_BulletHitR(int id, int level) const;
    bool Get_BulletDH(int id, int level) const;
    bool Get_BulletBoom(int id, int level) const;
    bool Get_BulletRemove(int id, int level) const;
    const std::string& Get_BulletName1(int id, int level) const;
    const std::string& Get_BulletName2(int id, int level) const;

  private:
    const _Bullet_Level_Struct& Level(int id, int level) const;

    std::map<int, _Bullet_Struct> Bullet_Table;
};

extern C_XML_Bullet ALL_LS_Bullet_XML;
