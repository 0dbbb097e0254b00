#include "data/C_XML_SceneLoad.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include <tinyxml2.h>

#include "common/AllGlobals.h"
#include "data/Field_Check.h"
#include "data/Level_Limits.h"
#include "data/XmlRead.h"
#include "pine/Log.h"
#include "pine/MessageBox.h"

C_XML_SceneLoad ALL_LS_Scene_XML;

namespace {

using tinyxml2::XMLElement;

// One number of a list: at most 3 characters, further ones are dropped.
class List_Token {
  public:
    void Add(char c) {
        // A sign or a space uses up a place too: "1234" is kept as "123", and "-123" as "-12".
        if (Length < Max_Length) Text[Length++] = c;
    }
    int Take() {
        // The terminator cuts off what a longer number left behind: after "123", the token "4"
        // reads 4 and not 423. An empty token reads 0.
        Text[Length] = '\0';
        Length = 0;
        return My_Atoi(Text.data());
    }

  private:
    static constexpr std::size_t Max_Length = 3;
    // One place more than Max_Length, so that the terminator fits after a full token.
    std::array<char, Max_Length + 1> Text{};
    std::size_t Length = 0;
};

const char* Scene_File(int moShi, int zhangJieNum) {
    // Mode 3 is tested first, so the chapter number has no influence there.
    if (moShi == 3) return "XML/Scene_Boss.xml";
    switch (zhangJieNum) {
        case 1:
            return "XML/Scene.xml";
        case 2:
            return "XML/Scene_2.xml";
        case 3:
            return "XML/Scene_3.xml";
        case 4:
            return "XML/Scene_4.xml";
        default:
            return nullptr;
    }
}

// "Battery" children of a list element (which may be absent), indexed from 0. A turret with a
// kind, level or cell the game does not have is left out.
void Read_Batterys(const XMLElement* list, std::map<int, _Scene_Battery_Struct>& batterys,
                   const std::string& where) {
    if (!list) return;
    int index = 0;
    // Counts the elements met, refused ones included, while index counts the ones kept. Messages
    // thus give the place in the file, and the map keys stay consecutive: if the second of three
    // turrets is refused, the others get keys 0 and 1.
    int seen = 0;
    for (const XMLElement* e = list->FirstChildElement("Battery"); e; e = e->NextSiblingElement("Battery")) {
        ++seen;
        Field_Check check(where + ", turret " + std::to_string(seen));
        // With 13 x 7 = 91 cells, the 92nd element logs one warning and ends the loop.
        if (!check.Int("count", seen, 1, Level_Grid_Cells, "further turrets are left out")) break;
        _Scene_Battery_Struct battery;
        battery.BatteryID = My_IntAttribute(*e, "BatteryID");
        battery.Level = My_IntAttribute(*e, "Level");
        battery.X = My_IntAttribute(*e, "X");
        battery.Y = My_IntAttribute(*e, "Y");
        const char* instead = "the turret is left out";
        // The single results are not needed, because check remembers a failure until Passed() is
        // asked. Running all four gives each bad number its own warning.
        check.Int("BatteryID", battery.BatteryID, 1, Level_Turret_Kinds, instead);
        check.Int("Level", battery.Level, 1, Level_Turret_Levels, instead);
        check.Int("X", battery.X, 0, Level_Grid_Columns - 1, instead);
        check.Int("Y", battery.Y, 0, Level_Grid_Rows - 1, instead);
        if (check.Passed()) batterys[index++] = battery;
    }
}

// Null when a number is out of its range (the prop is then left out).
std::optional<_Scene_Prop_Struct> Read_Prop(const XMLElement& e, const std::string& where) {
    _Scene_Prop_Struct prop;
    prop.ID = My_IntAttribute(e, "ID");
    prop.X = My_IntAttribute(e, "X");
    prop.Y = My_IntAttribute(e, "Y");
    prop.Gold = My_IntAttribute(e, "Gold");
    prop.Kard = My_FloatAttribute(e, "Kard");
    // Entries the text does not reach keep their -1: "3,7" gives 3, 7, -1, -1, -1, -1.
    C_XML_SceneLoad::JieXi_2(My_CharAtttibute(e, "KardID"), prop.KardID);
    prop.Life = My_FloatAttribute(e, "Life");
    prop.PointX = My_FloatAttribute(e, "PointX");
    prop.PointY = My_FloatAttribute(e, "PointY");
    prop.PictrueName = My_TextAttribute(e, "PictrueName");
    prop.HitH = My_FloatAttribute(e, "HitH");
    prop.HitW = My_FloatAttribute(e, "HitW");
    prop.Dead_Tag = My_IntAttribute(e, "Dead_Tag");

    Field_Check check(where);
    const char* instead = "the prop is left out";
    check.Int("ID", prop.ID, 1, Level_Max_Prop_Kind, instead);
    check.Int("X", prop.X, 0, Level_Grid_Columns - 1, instead);
    check.Int("Y", prop.Y, 0, Level_Grid_Rows - 1, instead);
    check.Int("Gold", prop.Gold, 0, Level_Max_Kill_Gold, instead);
    check.Float("Kard", prop.Kard, 0.0f, 1.0f, instead);
    check.Float("Life", prop.Life, 0.0f, Level_Max_Prop_Life, instead);
    check.Float("PointX", prop.PointX, -Level_Max_Prop_Offset, Level_Max_Prop_Offset, instead);
    check.Float("PointY", prop.PointY, -Level_Max_Prop_Offset, Level_Max_Prop_Offset, instead);
    check.Float("HitW", prop.HitW, 0.0f, Level_Max_Prop_Extent, instead);
    check.Float("HitH", prop.HitH, 0.0f, Level_Max_Prop_Extent, instead);
    check.Int("Dead_Tag", prop.Dead_Tag, 0, Level_Max_Dead_Tag, instead);
    if (!check.Passed()) return std::nullopt;
    // Reached after the prop itself has passed. A bad turret in this list is dropped alone and the
    // prop stays.
    if (prop.Dead_Tag == 1) Read_Batterys(e.FirstChildElement("Batterys"), prop.Batterys, where);
    return prop;
}

// Null when a number is out of its range (the group is then left out).
std::optional<_Scene_Monster_Struct> Read_Monster(const XMLElement& e, const std::string& where) {
    _Scene_Monster_Struct monster;
    monster.DeadGold = My_IntAttribute(e, "DeadGold");
    monster.MonsterID = My_IntAttribute(e, "MonsterID");
    monster.MonsterNum = My_IntAttribute(e, "MonsterNum");
    monster.MonsterLife = My_FloatAttribute(e, "MonsterLife");
    monster.MonsterSpeed = My_FloatAttribute(e, "MonsterSpeed");
    monster.MonsterPath = My_Truncate(My_FloatAttribute(e, "MonsterPath"));
    // Float flags: absent reads -999999.0, which is set.
    monster.BOSS = My_FloatAttribute(e, "BOSS") != 0.0f;
    monster.Elite = My_FloatAttribute(e, "Elite") != 0.0f;

    Field_Check check(where);
    const char* instead = "the group is left out";
    check.Int("MonsterNum", monster.MonsterNum, 0, Level_Max_Group_Monsters, instead);
    check.Int("MonsterID", monster.MonsterID, 1, Level_Monster_Kinds, instead);
    check.Int("DeadGold", monster.DeadGold, 0, Level_Max_Kill_Gold, instead);
    check.Float("MonsterLife", monster.MonsterLife, 0.0f, Level_Max_Life_Factor, instead);
    // Monsters that stand still would never end the wave.
    check.Float("MonsterSpeed", monster.MonsterSpeed, Level_Min_Speed_Factor, Level_Max_Speed_Factor,
                instead);
    check.Int("MonsterPath", monster.MonsterPath, 1, Level_Roads, instead);
    if (!check.Passed()) return std::nullopt;
    return monster;
}

// A level-wide number out of its range is brought to the nearest end of it.
int Clamped(const std::string& where, const char* field, int value, int lo, int hi) {
    // Worked out before the check because the warning names the replacement: an AllWave of 120
    // logs "using 99" and returns 99. An absent number passes the check and comes back as -999999,
    // not clamped.
    const int near = std::clamp(value, lo, hi);
    const std::string instead = "using " + std::to_string(near);
    return Field_Check(where).Int(field, value, lo, hi, instead.c_str()) ? value : near;
}

// Missing "Paths", "Props" or "Waves" read as empty.
_Scene_GuanQia_Struct Read_GuanQia(const XMLElement& e, const std::string& file) {
    _Scene_GuanQia_Struct level;
    level.ID = My_IntAttribute(e, "ID");
    // The start of the messages below; each nested reader appends its own place, as in "level 3,
    // prop 2, turret 1".
    const std::string where = file + ": level " + std::to_string(level.ID);
    level.background = My_IntAttribute(e, "background");
    level.AllWave = Clamped(where, "AllWave", My_IntAttribute(e, "AllWave"), 0, Level_Max_Waves);
    level.InitGold = Clamped(where, "InitGold", My_IntAttribute(e, "InitGold"), 0, Level_Max_Gold);
    level.BatteryIsTrue = My_FlagAttribute(e, "BatteryIsTrue");

    if (const XMLElement* paths = e.FirstChildElement("Paths")) {
        for (const XMLElement* p = paths->FirstChildElement("Path"); p; p = p->NextSiblingElement("Path")) {
            const int id = My_IntAttribute(*p, "ID");
            // Both lists start out with all points unset, and paths with an ID other than 1 or 2
            // are skipped.
            if (id == 1) C_XML_SceneLoad::JieXi(My_CharAtttibute(*p, "Str"), level.Path_1);
            if (id == 2) C_XML_SceneLoad::JieXi(My_CharAtttibute(*p, "Str"), level.Path_2);
        }
    }
    // An absent BatteryIsTrue counts as set, so the list may be missing here; Read_Batterys
    // accepts the null.
    if (level.BatteryIsTrue) Read_Batterys(e.FirstChildElement("Batterys"), level.Batterys, where);
    if (const XMLElement* props = e.FirstChildElement("Props")) {
        int index = 0;
        int seen = 0;
        for (const XMLElement* p = props->FirstChildElement("Prop"); p; p = p->NextSiblingElement("Prop")) {
            const std::string here = where + ", prop " + std::to_string(++seen);
            if (!Field_Check(here).Int("count", seen, 1, Level_Grid_Cells, "further props are left out"))
                break;
            // The index advances only for a prop that is kept, so the keys run from 0 without
            // gaps.
            if (auto prop = Read_Prop(*p, here)) level.Props[index++] = std::move(*prop);
        }
    }
    if (const XMLElement* waves = e.FirstChildElement("Waves")) {
        int seenWaves = 0;
        for (const XMLElement* w = waves->FirstChildElement("Wave"); w; w = w->NextSiblingElement("Wave")) {
            const int waveId = My_IntAttribute(*w, "WaveID");
            const std::string wave = where + ", wave " + std::to_string(waveId);
            // Counts elements and not distinct ids, so a repeated WaveID uses up one of the 99
            // places as well.
            if (!Field_Check(wave).Int("count", ++seenWaves, 1, Level_Max_Waves,
                                       "further waves are left out"))
                break;
            std::map<int, _Scene_Monster_Struct> groups;
            // Groups are numbered from 1, unlike props and turrets, which start at 0.
            int index = 1;
            int seen = 0;
            for (const XMLElement* m = w->FirstChildElement("Monster"); m;
                 m = m->NextSiblingElement("Monster")) {
                const std::string here = wave + ", group " + std::to_string(++seen);
                if (!Field_Check(here).Int("count", seen, 1, Level_Max_Wave_Groups,
                                           "further groups are left out"))
                    break;
                if (auto monster = Read_Monster(*m, here)) groups[index++] = *monster;
            }
            // A later wave with the same WaveID replaces the earlier one whole; their groups are
            // not merged. A wave whose groups were all refused is stored with an empty map.
            level.Waves.insert_or_assign(waveId, std::move(groups));
        }
    }
    return level;
}

}  // namespace

void C_XML_SceneLoad::Scene_XML_Load() {
    const char* file = Scene_File(ALL_MoShi, ALL_ZhangJie_Num);
    Scene_Data = _Scene_Struct{};
    if (!file) {
        File.clear();
        Fault = "no level file for mode " + std::to_string(ALL_MoShi) + ", chapter " +
                std::to_string(ALL_ZhangJie_Num);
        pine::showMessageBox("Warning", "Scene XML Failed to load");
        return;
    }
    if (const std::optional<std::string> text = LoadXmlFile(file)) {
        Scene_XML_Parse(*text, file);
        return;
    }
    File = file;
    Fault = File + ": cannot be read";
    pine::logWarning(Fault);
}

bool C_XML_SceneLoad::Scene_XML_Parse(std::string_view text, const std::string& file) {
    Scene_Data = _Scene_Struct{};
    File = file;
    Fault.clear();
    auto refuse = [&](const std::string& why) {
        Fault = file + ": " + why;
        pine::logWarning(Fault + "; none of its levels can be played");
        return false;
    };
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return refuse(Xml_Error(doc));
    const XMLElement* root = doc.RootElement();
    if (!root) return refuse("holds no element");
    const XMLElement* chapter = root->FirstChildElement("ZhangJie");
    if (!chapter) return refuse("no \"ZhangJie\" element");
    _Scene_Struct scene;
    scene.Chapter_ID = My_IntAttribute(*chapter, "ID");
    int seen = 0;
    for (const XMLElement* g = chapter->FirstChildElement("GuanQia"); g;
         g = g->NextSiblingElement("GuanQia")) {
        if (!Field_Check(file).Int("level count", ++seen, 1, Level_Max_Levels, "further levels are left out"))
            break;
        _Scene_GuanQia_Struct level = Read_GuanQia(*g, file);
        const int id = level.ID;
        scene.GuanQia_Map.insert_or_assign(id, std::move(level));
    }
    Scene_Data = std::move(scene);
    return true;
}

void C_XML_SceneLoad::JieXi(const char* text, std::span<_Scene_Point_Struct> points) {
    // A missing attribute arrives as null, which the loop below must not dereference.
    if (!text) text = "";
    std::size_t j = 0;
    List_Token token;
    // For "0,3|4,1" the first comma stores X 0, the "|" stores Y 3 and moves on, and the second
    // comma stores X 4. The last Y is still in the token when the loop ends.
    for (const char* c = text; *c != '\0' && j < points.size(); ++c) {
        if (*c == ',') {
            points[j].X = token.Take();
        } else if (*c == '|') {
            points[j].Y = token.Take();
            ++j;
        } else {
            token.Add(*c);
        }
    }
    // Stores that last row, 1 in the example. For an empty text or after a closing "|" this sets Y
    // to 0 but leaves X at -1, so the point still ends the path.
    if (j < points.size()) points[j].Y = token.Take();
}

void C_XML_SceneLoad::JieXi_2(const char* text, std::span<int> numbers) {
    if (!text) text = "";
    std::size_t j = 0;
    List_Token token;
    for (const char* c = text; *c != '\0' && j < numbers.size(); ++c) {
        if (*c == ',') {
            numbers[j++] = token.Take();
        } else {
            token.Add(*c);
        }
    }
    // The last number has no comma after it and is stored here. An empty or null text therefore
    // writes 0 into the first entry.
    if (j < numbers.size()) numbers[j] = token.Take();
}

namespace {

int Road_Points(const _Scene_Path& road) {
    int n = 0;
    while (n < Scene_Path_Points && road[static_cast<std::size_t>(n)].X >= 0) ++n;
    return n;
}

}  // namespace

std::string C_XML_SceneLoad::Level_Fault(int level, bool boss) const {
    if (!Fault.empty()) return Fault;
    const auto found = Scene_Data.GuanQia_Map.find(level);
    const std::string where = File + ": level " + std::to_string(level);
    if (found == Scene_Data.GuanQia_Map.end()) return where + " is not in the file";
    const _Scene_GuanQia_Struct& lv = found->second;
    const int waves = boss ? 1 : lv.AllWave;
    if (!boss && lv.AllWave == Missing_Int) return where + " has no waves (AllWave is missing)";
    if (waves < 1) return where + " has no waves (AllWave " + std::to_string(lv.AllWave) + ")";
    int monsters = 0;
    for (int w = 1; w <= waves; ++w) {
        const auto wave = lv.Waves.find(w);
        if (wave == lv.Waves.end()) continue;
        for (const auto& [index, group] : wave->second) {
            if (group.MonsterNum <= 0) continue;
            monsters += group.MonsterNum;
            const std::string here =
                where + ", wave " + std::to_string(w) + ", group " + std::to_string(index);
            // Absent numbers read -999999: a monster of no kind, or one that never walks, never
            // arrives nor dies by itself.
            for (const auto& [field, value] :
                 {std::pair{"MonsterID", group.MonsterID}, {"MonsterPath", group.MonsterPath}})
                if (value == Missing_Int) return here + ": " + field + " is missing";
            if (!(group.MonsterSpeed > 0.0f)) return here + ": MonsterSpeed is missing";
            const _Scene_Path& road = group.MonsterPath == 1 ? lv.Path_1 : lv.Path_2;
            // A road needs a start and the hero's end.
            if (Road_Points(road) < 2)
                return here + ": MonsterPath " + std::to_string(group.MonsterPath) +
                       " names a road the level lacks";
        }
    }
    if (monsters == 0) return where + " has no monsters in waves 1.." + std::to_string(waves);
    return {};
}

bool C_XML_SceneLoad::Has_File(int moShi, int zhangJieNum) {
    return Scene_File(moShi, zhangJieNum) != nullptr;
}

C_XML_SceneLoad C_XML_SceneLoad::Load_Of(int moShi, int zhangJieNum) {
    const int savedMoShi = ALL_MoShi;
    const int savedChapter = ALL_ZhangJie_Num;
    ALL_MoShi = moShi;
    ALL_ZhangJie_Num = zhangJieNum;
    C_XML_SceneLoad scene;
    scene.Scene_XML_Load();
    ALL_MoShi = savedMoShi;
    ALL_ZhangJie_Num = savedChapter;
    return scene;
}

const _Scene_GuanQia_Struct& C_XML_SceneLoad::GuanQia(int level) const {
    // Static, so that the reference stays valid after the return; unknown levels share this one
    // default record.
    static const _Scene_GuanQia_Struct none;
    const auto found = Scene_Data.GuanQia_Map.find(level);
    return found == Scene_Data.GuanQia_Map.end() ? none : found->second;
}

int C_XML_SceneLoad::Get_BackGround(int level) const {
    return GuanQia(level).background;
}
int C_XML_SceneLoad::Get_AllWave(int level) const {
    return GuanQia(level).AllWave;
}
int C_XML_SceneLoad::Get_InitGold(int level) const {
    return GuanQia(level).InitGold;
}
bool C_XML_SceneLoad::Get_Battery_IsTrue(int level) const {
    return GuanQia(level).BatteryIsTrue;
}
void C_XML_SceneLoad::Get_Path_1(int level, _Scene_Path& points) const {
    // Copies the whole array, unset points included, so nothing of the caller's former path
    // remains.
    points = GuanQia(level).Path_1;
}
void C_XML_SceneLoad::Get_Path_2(int level, _Scene_Path& points) const {
    points = GuanQia(level).Path_2;
}

void C_XML_SceneLoad::Get_Prop(int level, std::map<int, _Scene_Prop_Struct>& props) const {
    // Replaces the caller's map with a copy, which later loads do not touch.
    props = GuanQia(level).Props;
}

void C_XML_SceneLoad::Get_Battery(int level, std::map<int, _Scene_Battery_Struct>& batterys) const {
    batterys = GuanQia(level).Batterys;
}

void C_XML_SceneLoad::Get_Monster(int level, std::map<int, _Scene_Monster_Struct>& groups, int wave) const {
    static const std::map<int, _Scene_Monster_Struct> none;
    // For an unknown level this refers to the empty map of the default record, so the search below
    // needs no case of its own.
    const auto& waves = GuanQia(level).Waves;
    const auto found = waves.find(wave);
    // An unknown wave empties the caller's map, so groups of the previous wave cannot linger in
    // it.
    groups = found == waves.end() ? none : found->second;
}
