/*
 * Loads bullet kinds from XML into a map of maps, by bullet id and then by level, and serves their
 * speed, hit radius, flags and picture names. Every getter goes through Level, which gives a
 * default record when the id or level is not found.
 */
#include "data/C_XML_Bullet.h"

#include <tinyxml2.h>

#include "data/XmlRead.h"

C_XML_Bullet ALL_LS_Bullet_XML;

void C_XML_Bullet::Bullet_XML_Load() {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Load_XmlRoot("XML/Bullets.xml", doc);
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Bullets"); e;
         e = e->NextSiblingElement("Bullets")) {
        _Bullet_Struct bullet;
        bullet.BulletID = My_IntAttribute(*e, "BulletID");
        for (const tinyxml2::XMLElement* l = e->FirstChildElement("level"); l;
             l = l->NextSiblingElement("level")) {
            _Bullet_Level_Struct level;
            level.ID = My_IntAttribute(*l, "ID");
            level.BulletSpeed = My_FloatAttribute(*l, "BulletSpeed");
            level.HitR = My_FloatAttribute(*l, "HitR");
            level.BulletDH = My_FlagAttribute(*l, "BulletDH");
            level.PictureName1 = My_TextAttribute(*l, "PictureName1");
            // Needs BulletDH to be read first: the flag starts false, so moving this line above
            // that read would leave the second frame unread for every bullet.
            if (level.BulletDH) level.PictureName2 = My_TextAttribute(*l, "PictureName2");
            level.BulletBoom = My_FlagAttribute(*l, "BulletBoom");
            level.BulletRemove = My_FlagAttribute(*l, "BulletRemove");
            // If a level ID is repeated within one bullet, the last one wins.
            bullet.Level_Map.insert_or_assign(level.ID, std::move(level));
        }
        // Replaces the whole record of that id, so levels from an earlier load are not merged in.
        Bullet_Table.insert_or_assign(bullet.BulletID, std::move(bullet));
    }
}

// Swapping with an empty temporary frees the text's memory. Until the next load the name getters
// return empty strings, while speeds and flags stay valid.
void C_XML_Bullet::Clear_V_Bullet() {
    for (auto& [id, bullet] : Bullet_Table) {
        for (auto& [levelId, level] : bullet.Level_Map) {
            std::string().swap(level.PictureName1);
            std::string().swap(level.PictureName2);
        }
    }
}

// The inner find runs only once the bullet is known to exist, since the end iterator must not be
// dereferenced.
const _Bullet_Level_Struct& C_XML_Bullet::Level(int id, int level) const {
    static const _Bullet_Level_Struct none;
    const auto bullet = Bullet_Table.find(id);
    if (bullet == Bullet_Table.end()) return none;
    const auto found = bullet->second.Level_Map.find(level);
    return found == bullet->second.Level_Map.end() ? none : found->second;
}

float C_XML_Bullet::Get_BulletSpeed(int id, int level) const {
    return Level(id, level).BulletSpeed;
}
float C_XML_Bullet::Get_BulletHitR(int id, int level) const {
    return Level(id, level).HitR;
}
bool C_XML_Bullet::Get_BulletDH(int id, int level) const {
    return Level(id, level).BulletDH;
}
bool C_XML_Bullet::Get_BulletBoom(int id, int level) const {
    return Level(id, level).BulletBoom;
}
bool C_XML_Bullet::Get_BulletRemove(int id, int level) const {
    return Level(id, level).BulletRemove;
}
const std::string& C_XML_Bullet::Get_BulletName1(int id, int level) const {
    return Level(id, level).PictureName1;
}
const std::string& C_XML_Bullet::Get_BulletName2(int id, int level) const {
    return Level(id, level).PictureName2;
}
