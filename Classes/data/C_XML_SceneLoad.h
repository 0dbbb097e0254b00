#pragma once
// Level files: one chapter per file (15 adventure levels, the 30 challenge levels or the 21 boss
// levels), each level with its gold, waves, two paths, preset turrets and props.

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

inline constexpr int Scene_Path_Points = 50;  // points a path can hold
inline constexpr int Scene_Prop_Kards = 6;    // card numbers a prop can hold

// A grid column and row. (-1, -1) is unset: a path ends at its first point with a negative column.
struct _Scene_Point_Struct {
    int X = -1;
    int Y = -1;
};

using _Scene_Path = std::array<_Scene_Point_Struct, Scene_Path_Points>;

struct _Scene_Battery_Struct {
    int BatteryID = 0;  // turret kind
    int Level = 0;      // 1..3
    int X = 0;          // grid column and row
    int Y = 0;
};

struct _Scene_Prop_Struct {
    int ID = 0;  // prop kind, also its footprint
    int X = 0;   // anchor cell
    int Y = 0;
    int Gold = 0;
    std::array<int, Scene_Prop_Kards> KardID{-1, -1, -1, -1, -1, -1};  // card numbers, -1 unused
    float Kard = 0.0f;  // chance 0..1 that destroying the prop draws a card
    float Life = 0.0f;
    float PointX = 0.0f;  // picture position, design units
    float PointY = 0.0f;
    float HitW = 0.0f;
    float HitH = 0.0f;
    std::string PictrueName;                        // kept whole, whatever its length
    int Dead_Tag = 0;                               // 0 nothing more, 1 turrets appear, 2 extra time
    std::map<int, _Scene_Battery_Struct> Batterys;  // from 0; only when Dead_Tag is 1
};

struct _Scene_Monster_Struct {
    int DeadGold = 0;
    int MonsterID = 0;
    int MonsterNum = 0;
    int MonsterPath = 0;        // road 1 or 2
    float MonsterLife = 0.0f;   // factor on the table's life
    float MonsterSpeed = 0.0f;  // factor on the table's speed
    bool BOSS = false;
    bool Elite = false;
};

struct _Scene_GuanQia_Struct {
    int ID = 0;
    int background = 0;
    int AllWave = 0;
    int InitGold = 0;
    bool BatteryIsTrue = false;
    _Scene_Path Path_1;
    _Scene_Path Path_2;
    std::map<int, _Scene_Prop_Struct> Props;                    // from 0, file order
    std::map<int, _Scene_Battery_Struct> Batterys;              // from 0, file order
    std::map<int, std::map<int, _Scene_Monster_Struct>> Waves;  // WaveID -> groups from 1
};

struct _Scene_Struct {
    int Chapter_ID = 0;
    std::map<int, _Scene_GuanQia_Struct> GuanQia_Map;
};

class C_XML_SceneLoad {
  public:
    // Reads the level file of the current mode and chapter (ALL_MoShi 3: "XML/Scene_Boss.xml";
    // otherwise ALL_ZhangJie_Num 1..4: "XML/Scene.xml", "XML/Scene_2.xml" .. "XML/Scene_4.xml")
    // and replaces the whole content. Any other chapter shows the "Warning" message box; that,
    // a missing or broken file, or one without "ZhangJie" leaves no levels, and File_Fault
    // says why (logged).
    void Scene_XML_Load();
    // The same from the file's text; `file` names it in messages. False (no levels) when it
    // does not parse or has no "ZhangJie".
    bool Scene_XML_Parse(std::string_view text, const std::string& file);
    // Why the file read last gave no levels, in one line; empty when it read.
    const std::string& File_Fault() const { return Fault; }
    // Why `level` cannot be played to its end, in one line naming the file and the level; empty
    // when it can. A level the file lacks, one without waves (a boss level plays wave 1 alone)
    // or one whose monsters have no road never starts: such a battle would never end.
    std::string Level_Fault(int level, bool boss) const;
    // Whether a mode and chapter, as the selection screens set them, have a level file at all.
    static bool Has_File(int moShi, int zhangJieNum);
    // That file, read as the battle reads it, into a loader of its own (the globals the battle
    // reads it by are left as they were).
    static C_XML_SceneLoad Load_Of(int moShi, int zhangJieNum);

    // A level the file does not define reads zeros, false, unset points and empty maps.
    int Get_BackGround(int level) const;
    int Get_AllWave(int level) const;
    int Get_InitGold(int level) const;
    bool Get_Battery_IsTrue(int level) const;
    void Get_Path_1(int level, _Scene_Path& points) const;
    void Get_Path_2(int level, _Scene_Path& points) const;
    void Get_Prop(int level, std::map<int, _Scene_Prop_Struct>& props) const;
    void Get_Battery(int level, std::map<int, _Scene_Battery_Struct>& batterys) const;
    void Get_Monster(int level, std::map<int, _Scene_Monster_Struct>& groups, int wave) const;
    // "ZhangJie" ID of the file read last.
    int Get_Chapter_ID() const { return Scene_Data.Chapter_ID; }

    // Point list "0,3|4,3|4,1": a comma ends a column, "|" ends a row and moves to the next
    // point, the end of the text ends a row. Numbers read as atoi of at most their first 3
    // characters; points beyond the array are ignored. Null reads as empty.
    static void JieXi(const char* text, std::span<_Scene_Point_Struct> points);
    // Number list "3,7" into consecutive entries; entries not written keep their value. Same
    // token rule; numbers beyond the array are ignored.
    static void JieXi_2(const char* text, std::span<int> numbers);

  private:
    const _Scene_GuanQia_Struct& GuanQia(int level) const;

    _Scene_Struct Scene_Data;
    std::string File;
    std::string Fault;
};

extern C_XML_SceneLoad ALL_LS_Scene_XML;
