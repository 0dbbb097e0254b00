#include "ContentModel.h"

#include <tinyxml2.h>

#include <fstream>
#include <sstream>

#include "common/AllGlobals.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/XmlRead.h"
#include "pine/Assets.h"

namespace content {

namespace {

using tinyxml2::XMLElement;

constexpr int Scan_Ids = 40;  // ids looked up in the tables (beyond the kinds the game has)

void Read_Tables(Tables& t) {
    C_XML_BatteryLoad battery;
    C_XML_Bullet bullet;
    C_XML_BuffLoad buff;
    C_XML_MonsterLoad monster;
    battery.Battery_XML_Load();
    bullet.Bullet_XML_Load();
    buff.Buff_XML_Load();
    monster.Monster_XML_Load();
    for (int id = 1; id <= Scan_Ids; ++id) {
        if (battery.Get_Battery_Name(id, 1).empty() && battery.Get_Battery_R(id, 1) == 0.0f) continue;
        Turret_Kind k;
        k.Price = battery.Get_Battery_Price(id);
        k.No_Hit_Picture = battery.Get_Editor(id);
        k.Hit_Picture = battery.Get_Ediror_Name(id);
        for (int lv = 1; lv <= 3; ++lv) {
            Turret_Level& l = k.Levels[static_cast<std::size_t>(lv - 1)];
            l.ATK = battery.Get_Battery_ATK(id, lv);
            l.Buff = static_cast<int>(battery.Get_Battery_BUFF(id, lv));
            l.Fire = static_cast<int>(battery.Get_Battery_Fire(id, lv));
            l.LevelUp = battery.Get_Battery_LevelUp_Gold(id, lv);
            l.Sell = battery.Get_Battery_Sell_Gold(id, lv);
            l.Bullets = battery.Get_Battery_Bullet_Num(id, lv);
            l.Range = battery.Get_Battery_R(id, lv);
            l.CD = battery.Get_Battery_CDTime(id, lv);
            l.Head1 = battery.Get_Battery_Name(id, lv);
            l.Head2 = battery.Get_Battery_Name_2(id, lv);
            l.Bullet_Speed = bullet.Get_BulletSpeed(id, lv);
            l.Bullet_HitR = bullet.Get_BulletHitR(id, lv);
            l.Bullet_Anim = bullet.Get_BulletDH(id, lv);
            l.Bullet_Remove = bullet.Get_BulletRemove(id, lv);
            l.Bullet1 = bullet.Get_BulletName1(id, lv);
            l.Bullet2 = bullet.Get_BulletName2(id, lv);
        }
        t.Turrets[id] = k;
    }
    for (int id = 1; id <= Scan_Ids; ++id) {
        if (buff.Get_Buff_Time(id, 1) == 0.0f && buff.Get_Buff_PicName1(id, 1).empty()) continue;
        std::array<Effect_Level, 3> levels;
        for (int lv = 1; lv <= 3; ++lv) {
            Effect_Level& e = levels[static_cast<std::size_t>(lv - 1)];
            e.Chance = buff.Get_BaiFenBi(id, lv);
            e.Time = buff.Get_Buff_Time(id, lv);
            e.Speed = buff.Get_Buff_Speed(id, lv);
            e.Life = buff.Get_Buff_Life(id, lv);
            for (const std::string* name :
                 {&buff.Get_Buff_PicName1(id, lv), &buff.Get_Buff_PicName2(id, lv),
                  &buff.Get_Buff_PicName3(id, lv), &buff.Get_Buff_PicName4(id, lv),
                  &buff.Get_Buff_PicName5(id, lv), &buff.Get_Buff_PicName6(id, lv)}) {
                if (!name->empty()) e.Frames.push_back(*name);
            }
            e.Pictures = static_cast<int>(e.Frames.size());
        }
        t.Effects[id] = levels;
    }
    for (int id = 1; id <= Scan_Ids; ++id) {
        if (monster.Get_Monster_Life(id) == 0.0f && monster.Get_Monster_Name_1(id).empty()) continue;
        Monster_Kind m;
        m.Life = monster.Get_Monster_Life(id);
        m.Speed = monster.Get_Monster_Speed(id);
        m.HitW = monster.Get_Monster_HitW(id);
        m.HitH = monster.Get_Monster_HitH(id);
        m.Frames = {monster.Get_Monster_Name_1(id), monster.Get_Monster_Name_2(id),
                    monster.Get_Monster_Name_3(id)};
        t.Monsters[id] = m;
    }
}

// A negative X marks the end of the used points; what follows it is ignored. A path whose first
// point is negative gives an empty list.
std::vector<Cell> Points_Of(const _Scene_Path& path) {
    std::vector<Cell> out;
    for (const _Scene_Point_Struct& p : path) {
        if (p.X < 0) break;
        out.emplace_back(p.X, p.Y);
    }
    return out;
}

// Appends one Level for each number the chapter should have, even when the file lacks it; In_File
// tells the two apart.
void Read_Level_File(Content& c, int chapter) {
    // the level file follows the mode and chapter the selection screens set
    const int savedMoShi = ALL_MoShi;
    const int savedChapter = ALL_ZhangJie_Num;
    // Chapters 1 to 3 load under mode 2, chapter 4 under mode 1 and chapter 5 under mode 3.
    ALL_MoShi = chapter == 5 ? 3 : (chapter == 4 ? 1 : 2);
    ALL_ZhangJie_Num = chapter;
    C_XML_SceneLoad scene;
    scene.Scene_XML_Load();
    // Put back straight after the load, since the getters below work from the loaded object and
    // the level number.
    ALL_MoShi = savedMoShi;
    ALL_ZhangJie_Num = savedChapter;
    c.Scene_Chapter_Ids.push_back(scene.Get_Chapter_ID());
    const int count = Level_Counts[static_cast<std::size_t>(chapter - 1)];
    // Goes one number past the expected count to catch a surplus level: for chapter 4 with 30
    // levels, number 31 is asked for too.
    for (int n = 1; n <= count + 1; ++n) {
        Level lv;
        lv.Chapter = chapter;
        lv.Number = n;
        _Scene_GuanQia_Struct& s = lv.Scene;
        s.ID = n;
        s.background = scene.Get_BackGround(n);
        s.AllWave = scene.Get_AllWave(n);
        s.InitGold = scene.Get_InitGold(n);
        s.BatteryIsTrue = scene.Get_Battery_IsTrue(n);
        scene.Get_Path_1(n, s.Path_1);
        scene.Get_Path_2(n, s.Path_2);
        scene.Get_Prop(n, s.Props);
        scene.Get_Battery(n, s.Batterys);
        // Any one of these signs is enough: a wave count, starting gold or a first path point that
        // is not negative.
        lv.In_File = s.AllWave != 0 || s.InitGold != 0 || s.Path_1[0].X >= 0;
        // The surplus level leaves the loop here, before the steps below, so its Waves and Paths
        // stay empty even when it is kept.
        if (n > count) {
            if (lv.In_File) c.Levels.push_back(lv);  // a level too many: the rules report it
            break;
        }
        // A negative wave count is treated as zero. A wave without groups still adds an empty
        // list, so wave w is at Waves[w - 1].
        for (int w = 1; w <= std::max(0, s.AllWave); ++w) {
            std::map<int, _Scene_Monster_Struct> groups;
            scene.Get_Monster(n, groups, w);
            std::vector<_Scene_Monster_Struct> wave;
            // The map orders the groups by index, and the wave keeps that order.
            for (const auto& [index, g] : groups) wave.push_back(g);
            lv.Waves.push_back(wave);
        }
        // Asks for the wave after the last declared one: with AllWave 10 that is wave 11, and any
        // group found there sets the flag.
        std::map<int, _Scene_Monster_Struct> after;
        scene.Get_Monster(n, after, std::max(0, s.AllWave) + 1);
        lv.Wave_Beyond_Last = !after.empty();
        // The first path is added even when it is empty, so Paths[0] exists for each expected
        // level; the second only when it has a start.
        lv.Paths.push_back(Points_Of(s.Path_1));
        if (s.Path_2[0].X >= 0) lv.Paths.push_back(Points_Of(s.Path_2));
        c.Levels.push_back(lv);
    }
}

// Adds the grid data to levels already in c.Levels. Without a readable file the levels keep
// In_Grid false and Grid_Entries stays 0.
void Read_Grid(Content& c) {
    tinyxml2::XMLDocument doc;
    const XMLElement* root = Load_XmlRoot("XML/Grid.xml", doc);
    if (!root) return;
    for (const XMLElement* e = root->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
        ++c.Grid_Entries;
        Level* lv = c.Find(My_IntAttribute(*e, "Chapter"), My_IntAttribute(*e, "ID"));
        // An entry for an unknown level has been counted but is otherwise dropped, so Grid_Entries
        // can exceed the number of levels with In_Grid set.
        if (!lv) continue;
        lv->In_Grid = true;
        lv->Map_File = My_TextAttribute(*e, "Map");
        lv->Fence = My_IntAttribute(*e, "Fence") == 1;
        // rows go from row 6 down; one that names another row is out of place
        int expected = Rows - 1;
        for (const XMLElement* row = e->FirstChildElement("Row"); row;
             row = row->NextSiblingElement("Row"), --expected) {
            // A row without a Y is accepted where it stands. A misplaced one is replaced by a
            // marker text, which holds its slot so that later rows keep their index, and which has
            // no '#' and so blocks nothing.
            const bool placed = !row->Attribute("Y") || My_IntAttribute(*row, "Y") == expected;
            lv->Grid_Rows.emplace_back(!placed ? "out of place" : row->GetText() ? row->GetText() : "");
        }
        for (std::size_t i = 0; i < lv->Grid_Rows.size(); ++i) {
            const std::string& text = lv->Grid_Rows[i];
            // Index 0 is the top row, so the row number is turned round: a '#' at column 3 of
            // Grid_Rows[2] blocks cell (3, 4), as 7 - 1 - 2 = 4.
            for (std::size_t col = 0; col < text.size(); ++col)
                if (text[col] == '#')
                    lv->Blocked.emplace(static_cast<int>(col), Rows - 1 - static_cast<int>(i));
        }
    }
}

// Stores an entry for the hidden levels 13 to 15 of chapters 1 to 3 and for the 21 boss levels, 30
// in all, whatever the loader answers for them.
void Read_Needs(Content& c) {
    C_XML_HiddenOpenLoad hidden;
    hidden.Hidden_XML_Load();
    auto read = [&](int chapter, int level) {
        Hidden_Need need;
        need.Count = hidden.Get_OpenNum(chapter, level);
        for (int k = 1; k <= 4; ++k)
            need.Values[static_cast<std::size_t>(k - 1)] = hidden.Get_OpenNums(chapter, level, k);
        c.Needs[{chapter, level}] = need;
    };
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 13; level <= 15; ++level) read(chapter, level);
    for (int level = 1; level <= 21; ++level) read(5, level);
}

// Reads the name and value pairs of a Tiled element. No properties give an empty map, a missing
// value becomes "", and a repeated name keeps the last value.
std::map<std::string, std::string> Properties(const XMLElement& e) {
    std::map<std::string, std::string> out;
    const XMLElement* props = e.FirstChildElement("properties");
    for (const XMLElement* p = props ? props->FirstChildElement("property") : nullptr; p;
         p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        const char* value = p->Attribute("value");
        if (name) out[name] = value ? value : "";
    }
    return out;
}

// Keeps the slash so that a relative name can be appended directly: "Map/a.tmx" gives "Map/", and
// a bare file name gives "".
std::string Directory_Of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Each failure sets Problem and returns with Read still false; fields filled before that point
// keep their values.
void Read_Map(Map_Data& m, const std::string& file) {
    const std::optional<std::string> text = pine::Assets::readFile(file);
    if (!text) {
        m.Problem = "missing";
        return;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        m.Problem = "not XML";
        return;
    }
    const XMLElement& map = *doc.RootElement();
    m.Orientation = map.Attribute("orientation") ? map.Attribute("orientation") : "";
    m.Width = map.IntAttribute("width");
    m.Height = map.IntAttribute("height");
    m.Tile_W = map.IntAttribute("tilewidth");
    m.Tile_H = map.IntAttribute("tileheight");
    const XMLElement* ts = map.FirstChildElement("tileset");
    // The first tileset must start at gid 1, because the tile lookup below turns a gid into a tile
    // id by subtracting 1.
    if (!ts || ts->IntAttribute("firstgid") != 1 || !ts->Attribute("source")) {
        m.Problem = "no external tileset at gid 1";
        return;
    }
    // Tiled stores this path relative to the map file, and the image path relative to the tileset
    // file, hence the two different directories.
    m.Tileset_Source = Directory_Of(file) + ts->Attribute("source");
    const std::optional<std::string> tsxText = pine::Assets::readFile(m.Tileset_Source);
    tinyxml2::XMLDocument tsx;
    if (!tsxText || tsx.Parse(tsxText->data(), tsxText->size()) != tinyxml2::XML_SUCCESS ||
        !tsx.RootElement()) {
        m.Problem = "tileset " + m.Tileset_Source + " missing or broken";
        return;
    }
    const XMLElement& set = *tsx.RootElement();
    m.Tileset_Tile_W = set.IntAttribute("tilewidth");
    if (const XMLElement* image = set.FirstChildElement("image"); image && image->Attribute("source"))
        m.Tileset_Image = Directory_Of(m.Tileset_Source) + image->Attribute("source");
    std::map<int, std::pair<std::string, std::string>> tiles;  // id -> kind, links
    for (const XMLElement* t = set.FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
        // Indexing creates missing properties as "", so a listed tile without a kind gets an empty
        // kind, not "?".
        auto props = Properties(*t);
        tiles[t->IntAttribute("id")] = {props["kind"], props["links"]};
    }
    for (const XMLElement* layer = map.FirstChildElement("layer"); layer;
         layer = layer->NextSiblingElement("layer")) {
        const std::string name = layer->Attribute("name") ? layer->Attribute("name") : "";
        const XMLElement* data = layer->FirstChildElement("data");
        if (!data || !data->Attribute("encoding") || std::string(data->Attribute("encoding")) != "csv") {
            m.Problem = "layer " + name + " is not CSV";
            return;
        }
        std::vector<int> gids;
        // Line breaks between the numbers do no harm, since atoi skips leading white space: "\n5"
        // reads as 5.
        std::stringstream csv(data->GetText() ? data->GetText() : "");
        std::string item;
        while (std::getline(csv, item, ',')) gids.push_back(std::atoi(item.c_str()));
        // The count must match exactly, as the fill loop below indexes gids by every cell of the
        // map.
        if (static_cast<int>(gids.size()) != m.Width * m.Height) {
            m.Problem = "layer " + name + " has " + std::to_string(gids.size()) + " tiles";
            return;
        }
        auto& kinds = m.Kinds[name];
        auto& links = m.Links[name];
        kinds.assign(static_cast<std::size_t>(m.Height),
                     std::vector<std::string>(static_cast<std::size_t>(m.Width)));
        // Copied while still blank, which gives both grids the same size; cells without a tile
        // stay "" in both.
        links = kinds;
        for (int i = 0; i < m.Width * m.Height; ++i) {
            const int gid = gids[static_cast<std::size_t>(i)];
            // Tiles are listed row by row from the top: with a width of 13, index 27 is row 2,
            // column 1.
            auto row = static_cast<std::size_t>(i / m.Width);
            auto col = static_cast<std::size_t>(i % m.Width);
            if (gid == 0) continue;
            // Gid 5 is tile id 4. A tile the tileset does not describe becomes "?", which keeps it
            // distinct from an empty cell.
            auto it = tiles.find(gid - 1);
            kinds[row][col] = it == tiles.end() ? "?" : it->second.first;
            links[row][col] = it == tiles.end() ? "" : it->second.second;
        }
    }
    // Reached only when every layer was accepted, so Read vouches for all of Kinds and Links.
    m.Read = true;
}

// Each line holds a kind and a name, split at white space. Frame lines belong to the last atlas
// line above them, so the order of lines matters. Unknown kinds are ignored, and an unopenable
// file leaves Read false.
void Read_Manifest(Manifest& out, const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return;
    out.Read = true;
    std::string line, atlas;
    while (std::getline(in, line)) {
        std::stringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        if (kind.empty() || kind[0] == '#') continue;
        if (kind == "atlas") {
            atlas = name;
            // Indexing alone creates the entry, so an atlas without frames is still listed.
            out.Atlases[atlas];
        } else if (kind == "frame") {
            out.Atlases[atlas].insert(name);
        } else if (kind == "file" || kind == "particle") {
            out.Files.insert(name);
        } else if (kind == "map") {
            out.Maps.insert(name);
        } else if (kind == "data") {
            out.Data.insert(name);
        }
    }
}

}  // namespace

std::string Level::Name() const {
    if (Chapter == 4) return "challenge " + std::to_string(Number);
    if (Chapter == 5) return "boss " + std::to_string(Number);
    return "level " + std::to_string(Chapter) + "-" + std::to_string(Number);
}

// Returns the first match or null. The pointer leads into Levels and does not survive that vector
// growing.
const Level* Content::Find(int chapter, int number) const {
    for (const Level& lv : Levels)
        if (lv.Chapter == chapter && lv.Number == number) return &lv;
    return nullptr;
}

Level* Content::Find(int chapter, int number) {
    // as_const picks the const overload; without it this function would call itself forever.
    // Casting const away is allowed because the object here is not const.
    return const_cast<Level*>(std::as_const(*this).Find(chapter, number));
}

std::string Map_File_Of(int chapter, int number) {
    const std::string n = std::to_string(number);
    if (chapter <= 3) return "Map/ZhangJie_" + std::to_string(chapter) + "_" + n + ".tmx";
    if (chapter == 4) return "Map/tiaozhan_" + n + ".tmx";
    return "Map/Boss_" + n + ".tmx";
}

// Expands corner points into every cell passed: (0,3), (2,3), (2,1) gives (0,3), (1,3), (2,3),
// (2,2), (2,1). An empty list gives an empty walk, not nothing.
std::optional<std::vector<Cell>> Walk(const std::vector<Cell>& points) {
    std::vector<Cell> cells;
    if (points.empty()) return cells;
    cells.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [c0, r0] = points[i - 1];
        const auto [c1, r1] = points[i];
        // Rejects slanted segments and repeated points. From (0,0) to (2,1) the loop below would
        // step diagonally past the target and never end, and a repeated point would add its cell
        // twice.
        if ((c0 != c1 && r0 != r1) || (c0 == c1 && r0 == r1)) return std::nullopt;
        // The sign of the difference, as a step: from column 5 to column 2 it is 0 - 1 = -1.
        const int dc = (c1 > c0) - (c1 < c0);
        const int dr = (r1 > r0) - (r1 < r0);
        // Starts one step past the previous point, so a corner shared by two segments is added
        // once.
        for (int c = c0 + dc, r = r0 + dr;; c += dc, r += dr) {
            cells.emplace_back(c, r);
            if (c == c1 && r == r1) break;
        }
    }
    return cells;
}

Content Load_Content(const std::filesystem::path& dataRoot, const std::filesystem::path& manifest) {
    const std::filesystem::path savedRoot = pine::Assets::root();
    pine::Assets::setRoot(dataRoot);
    Content c;
    Read_Tables(c.Table);
    for (int chapter = 1; chapter <= 5; ++chapter) Read_Level_File(c, chapter);
    Read_Grid(c);
    Read_Needs(c);
    // A level in the grid data uses the map named there, even if that name is empty; only the
    // others fall back to the expected name.
    for (Level& lv : c.Levels)
        Read_Map(lv.Map, lv.In_Grid ? lv.Map_File : Map_File_Of(lv.Chapter, lv.Number));
    // The manifest is opened by its own path, not through the asset root.
    Read_Manifest(c.Pictures, manifest);
    pine::Assets::setRoot(savedRoot);
    return c;
}

}  // namespace content
