#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/Assets.h"
#include "pine/MessageBox.h"

#include "../engine/LogCapture.h"

namespace {

void Use_Assets(const char* folder) {
    pine::Assets::setRoot(std::string(TD_FIXTURES) + "/data/" + folder);
}

// Scene_XML_Load takes no arguments and picks its file from the asset root and these two globals,
// so all three must be set before the call.
void Load_Level_File(C_XML_SceneLoad& scene, const char* folder, int moShi, int zhangJieNum) {
    Use_Assets(folder);
    ALL_MoShi = moShi;
    ALL_ZhangJie_Num = zhangJieNum;
    scene.Scene_XML_Load();
}

struct Point_Case {
    const char* Text;
    std::vector<_Scene_Point_Struct> Points;  // the rest stay (-1, -1)
};

// The cases fit one rule: a comma stores the number read so far as X, a bar or the end of the text
// stores it as Y. Empty text has no comma, so X stays -1 and Y becomes 0, while a lone "," gives
// (0, 0). In "1,2,3" the second comma overwrites X with 2 and the end sets Y to 3. Text that is no
// number, such as "x9", counts as 0.
TEST(JieXi, PointLists) {
    const Point_Case cases[] = {
        {"0,3|4,3|4,1", {{0, 3}, {4, 3}, {4, 1}}},
        {"1,2|3,2", {{1, 2}, {3, 2}}},
        {"1,2|", {{1, 2}, {-1, 0}}},  // the path still ends after one point
        {"", {{-1, 0}}},
        {nullptr, {{-1, 0}}},                      // absent text reads as empty
        {"1234,56789|7,8", {{123, 567}, {7, 8}}},  // at most 3 characters a number
        {"-5,+4| 2,x9|,", {{-5, 4}, {2, 0}, {0, 0}}},
        {"1,2,3", {{2, 3}}},
    };
    for (const Point_Case& c : cases) {
        _Scene_Path path;
        C_XML_SceneLoad::JieXi(c.Text, path);
        // The whole array is compared, so a stray write behind the listed points fails as well.
        for (std::size_t i = 0; i < path.size(); ++i) {
            const _Scene_Point_Struct expected = i < c.Points.size() ? c.Points[i] : _Scene_Point_Struct{};
            EXPECT_EQ(path[i].X, expected.X) << (c.Text ? c.Text : "null") << " point " << i;
            EXPECT_EQ(path[i].Y, expected.Y) << (c.Text ? c.Text : "null") << " point " << i;
        }
    }
}

TEST(JieXi, PointsBeyondTheArrayAreIgnored) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += std::to_string(i) + "," + std::to_string(i % 7) + "|";
    // Two guard points around a 50-point window show nothing is written past it.
    std::array<_Scene_Point_Struct, Scene_Path_Points + 2> buffer{};
    // The window covers buffer[1] to buffer[50] and leaves buffer[0] and buffer[51] as guards. Of
    // the 80 points in the text the last one kept is number 49, "49,0" since 49 % 7 is 0, and it
    // lands in buffer[50].
    C_XML_SceneLoad::JieXi(text.c_str(), std::span(buffer).subspan(1, Scene_Path_Points));
    EXPECT_EQ(buffer.front().X, -1);
    EXPECT_EQ(buffer.back().X, -1);
    EXPECT_EQ(buffer.back().Y, -1);
    EXPECT_EQ(buffer[1].X, 0);
    EXPECT_EQ(buffer[50].X, 49);
    EXPECT_EQ(buffer[50].Y, 0);
}

struct Number_Case {
    const char* Text;
    std::array<int, Scene_Prop_Kards> Numbers;
};

// A comma or the end of the text closes a number, and an empty one counts as 0: "3," gives 3 and
// 0. The trailing comma in "1,2,3,4,5,6," would make a seventh number, which has no slot and is
// dropped like the 7 and 8 of the longer list. Numbers keep three characters here too, so "12345"
// reads 123.
TEST(JieXi_2, NumberLists) {
    const Number_Case cases[] = {
        {"5", {5, -1, -1, -1, -1, -1}},       {"", {0, -1, -1, -1, -1, -1}},  // card 0 is no card
        {"3,7", {3, 7, -1, -1, -1, -1}},      {"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},
        {"1,2,3,4,5,6,", {1, 2, 3, 4, 5, 6}}, {"12345,6", {123, 6, -1, -1, -1, -1}},
        {"3,", {3, 0, -1, -1, -1, -1}},
    };
    for (const Number_Case& c : cases) {
        // -1 marks a slot without a number and differs from 0, which an empty list puts in the
        // first slot.
        std::array<int, Scene_Prop_Kards> numbers{-1, -1, -1, -1, -1, -1};
        C_XML_SceneLoad::JieXi_2(c.Text, numbers);
        EXPECT_EQ(numbers, c.Numbers) << c.Text;
    }
}

TEST(SceneLoad, ReadsALevelFile) {
    C_XML_SceneLoad scene;
    Load_Level_File(scene, "levels", 2, 1);
    EXPECT_EQ(scene.Get_Chapter_ID(), 1);
    EXPECT_EQ(scene.Get_BackGround(1), 3);
    EXPECT_EQ(scene.Get_AllWave(1), 2);
    EXPECT_EQ(scene.Get_InitGold(1), 450);
    EXPECT_TRUE(scene.Get_Battery_IsTrue(1));

    _Scene_Path path;
    scene.Get_Path_1(1, path);
    EXPECT_EQ(path[0].X, 1);
    EXPECT_EQ(path[1].X, 3);
    EXPECT_EQ(path[1].Y, 2);
    EXPECT_EQ(path[2].X, -1);
    EXPECT_EQ(path[49].Y, -1);
    // The array still holds path 1, whose second point was (3, 2). Finding (-1, 0) there shows
    // that old points do not linger when an array is used again.
    scene.Get_Path_2(1, path);
    EXPECT_EQ(path[0].Y, 2);
    EXPECT_EQ(path[1].X, -1);
    EXPECT_EQ(path[1].Y, 0);

    // Starts with a leftover entry under key 7. A size of 2 afterwards shows that the getter
    // replaces the map instead of adding to it.
    std::map<int, _Scene_Battery_Struct> batterys{{7, {}}};
    scene.Get_Battery(1, batterys);
    ASSERT_EQ(batterys.size(), 2u);
    EXPECT_EQ(batterys[0].BatteryID, 1);
    EXPECT_EQ(batterys[0].Level, 2);
    EXPECT_EQ(batterys[1].X, 6);
    EXPECT_EQ(batterys[1].Y, 1);

    // Turrets and props are numbered from 0, while the monster groups further down start at 1.
    std::map<int, _Scene_Prop_Struct> props;
    scene.Get_Prop(1, props);
    ASSERT_EQ(props.size(), 3u);
    const _Scene_Prop_Struct& p = props[0];
    EXPECT_EQ(p.ID, 2);
    EXPECT_EQ(p.Gold, 50);
    EXPECT_EQ(p.Kard, 0.25f);
    EXPECT_EQ(p.KardID, (std::array<int, 6>{5, -1, -1, -1, -1, -1}));
    EXPECT_EQ(p.Life, 300.0f);
    EXPECT_EQ(p.PointX, 120.5f);
    EXPECT_EQ(p.HitW, 40.0f);
    EXPECT_EQ(p.HitH, 30.0f);
    EXPECT_EQ(p.PictrueName, "Prop_1.png");
    ASSERT_EQ(p.Batterys.size(), 1u);
    EXPECT_EQ(p.Batterys.at(0).Level, 3);
    EXPECT_EQ(props[1].KardID[0], 0);
    EXPECT_TRUE(props[1].Batterys.empty());  // Dead_Tag 0: its turrets are not read
    EXPECT_EQ(props[2].KardID, (std::array<int, 6>{3, 7, -1, -1, -1, -1}));
    EXPECT_EQ(props[2].Dead_Tag, 2);
    EXPECT_EQ(props[2].Gold, -999999);

    std::map<int, _Scene_Monster_Struct> groups;
    scene.Get_Monster(1, groups, 1);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.begin()->first, 1);
    EXPECT_EQ(groups[1].DeadGold, 5);
    EXPECT_EQ(groups[1].MonsterNum, 10);
    EXPECT_EQ(groups[1].MonsterLife, 1.5f);
    EXPECT_EQ(groups[1].MonsterPath, 1);
    EXPECT_FALSE(groups[1].BOSS);
    EXPECT_FALSE(groups[1].Elite);
    EXPECT_EQ(groups[2].MonsterPath, 2);  // 2.7 truncated
    EXPECT_TRUE(groups[2].BOSS);          // absent: -999999.0 is set
    EXPECT_TRUE(groups[2].Elite);
    // The map still holds both groups of wave 1; just one may remain, so the getter clears it
    // first.
    scene.Get_Monster(1, groups, 2);  // a repeated WaveID: the later wave
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[1].MonsterID, 3);
    EXPECT_EQ(groups[1].MonsterPath, 1);
}

TEST(SceneLoad, MissingPartsAndUnknownLevelsReadEmpty) {
    C_XML_SceneLoad scene;
    Load_Level_File(scene, "levels", 2, 1);

    EXPECT_FALSE(scene.Get_Battery_IsTrue(2));
    std::map<int, _Scene_Battery_Struct> batterys{{0, {}}};
    scene.Get_Battery(2, batterys);
    EXPECT_TRUE(batterys.empty());
    // Level 2 does exist and has its 5 waves, so the empty turret list above comes from a part
    // left out of the level, not from an unknown ID.
    EXPECT_EQ(scene.Get_AllWave(2), 5);

    EXPECT_EQ(scene.Get_InitGold(3), 333);  // a repeated level ID: the later level
    EXPECT_EQ(scene.Get_InitGold(4), 0);    // only the first ZhangJie is read

    // Level 2 lacks these parts, and 4 and 77 are not among the loaded levels. Each output starts
    // with stale content, so a getter that returned early without clearing it would be caught.
    for (int level : {2, 4, 77}) {
        _Scene_Path path;
        path[0] = {5, 5};
        scene.Get_Path_1(level, path);
        EXPECT_EQ(path[0].X, -1) << level;
        std::map<int, _Scene_Prop_Struct> props{{0, {}}};
        scene.Get_Prop(level, props);
        EXPECT_TRUE(props.empty()) << level;
        std::map<int, _Scene_Monster_Struct> groups{{1, {}}};
        scene.Get_Monster(level, groups, 1);
        EXPECT_TRUE(groups.empty()) << level;
    }
    EXPECT_EQ(scene.Get_BackGround(77), 0);
    std::map<int, _Scene_Monster_Struct> groups{{1, {}}};
    scene.Get_Monster(1, groups, 9);
    EXPECT_TRUE(groups.empty());
}

TEST(SceneLoad, HostileListsStayInsideTheirArrays) {
    C_XML_SceneLoad scene;
    Load_Level_File(scene, "hostile", 2, 1);

    _Scene_Path path;
    scene.Get_Path_1(1, path);
    EXPECT_EQ(path[49].X, 49);
    EXPECT_EQ(path[49].Y, 0);
    scene.Get_Path_2(1, path);
    EXPECT_EQ(path[0].X, 123);
    EXPECT_EQ(path[0].Y, 678);
    EXPECT_EQ(path[1].X, -7);
    EXPECT_EQ(path[2].X, 9);
    EXPECT_EQ(path[2].Y, 1);

    std::map<int, _Scene_Prop_Struct> props;
    scene.Get_Prop(1, props);
    EXPECT_EQ(props[0].KardID, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(props[0].PictrueName, "A_Prop_Picture_Name_Well_Over_Nineteen_Characters.png");
    EXPECT_TRUE(props[0].Batterys.empty());  // Dead_Tag 1 without its list
    EXPECT_EQ(props[1].KardID[0], 123);

    std::map<int, _Scene_Monster_Struct> groups;
    scene.Get_Monster(1, groups, 1);
    EXPECT_TRUE(groups.empty());  // MonsterPath 1e30 names no road: the group is left out

    scene.Get_Path_1(2, path);  // a path without its text
    EXPECT_EQ(path[0].X, -1);
}

struct File_Case {
    int MoShi;
    int ZhangJie_Num;
    int Chapter_ID;
};

TEST(SceneLoad, FileFollowsModeAndChapter) {
    pine::setMessageBoxHeadless(true);
    const File_Case cases[] = {
        {2, 1, 1}, {2, 2, 2}, {2, 3, 3}, {1, 4, 4}, {3, 5, 5}, {3, 0, 5}, {3, 2, 5},
    };
    C_XML_SceneLoad scene;
    for (const File_Case& c : cases) {
        Load_Level_File(scene, "levels", c.MoShi, c.ZhangJie_Num);
        EXPECT_EQ(scene.Get_Chapter_ID(), c.Chapter_ID) << c.MoShi << "/" << c.ZhangJie_Num;
        EXPECT_EQ(scene.Get_InitGold(1), c.Chapter_ID == 1 ? 450 : c.Chapter_ID * 10);
    }
    // A new file replaces every level of the old one.
    EXPECT_EQ(scene.Get_AllWave(2), 0);

    // A chapter without a file leaves no levels to play, never the last file's.
    for (int wrong : {0, 5, 6, -1}) {
        Load_Level_File(scene, "levels", 2, 1);
        const int before = pine::messageBoxCount();
        Load_Level_File(scene, "levels", 2, wrong);
        EXPECT_EQ(pine::messageBoxCount(), before + 1) << wrong;
        EXPECT_EQ(scene.Get_InitGold(1), 0) << wrong;
        EXPECT_EQ(scene.Level_Fault(1, false), "no level file for mode 2, chapter " + std::to_string(wrong));
    }
}

// A file that does not read leaves no levels, and says why in one line: the level select then
// shows its levels unavailable instead of starting a battle that never ends.
TEST(SceneLoad, BadFilesLeaveNoLevelsAndSayWhy) {
    pine::setMessageBoxHeadless(true);
    C_XML_SceneLoad scene;
    const int before = pine::messageBoxCount();
    const std::pair<const char*, int> files[] = {{"broken", 1}, {"broken", 2}, {"no_such_folder", 1}};
    const char* faults[] = {"XML/Scene.xml: line 2: XML_ERROR_PARSING",
                            "XML/Scene_2.xml: no \"ZhangJie\" element", "XML/Scene.xml: cannot be read"};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const auto [folder, chapter] = files[i];
        Load_Level_File(scene, "levels", 2, 1);
        ASSERT_EQ(scene.Get_InitGold(1), 450);
        LogCapture log;
        Load_Level_File(scene, folder, 2, chapter);
        EXPECT_EQ(scene.Get_InitGold(1), 0) << folder << chapter;
        EXPECT_EQ(scene.File_Fault(), faults[i]);
        EXPECT_EQ(scene.Level_Fault(1, false), faults[i]);
        EXPECT_TRUE(log.has(pine::LogLevel::Warning, faults[i])) << faults[i];
    }
    EXPECT_EQ(pine::messageBoxCount(), before);
}

TEST(HiddenOpenLoad, ReadsOnlyTheGivenValues) {
    Use_Assets("levels");
    C_XML_HiddenOpenLoad hidden;
    hidden.Hidden_XML_Load();

    EXPECT_EQ(hidden.Get_OpenNum(1, 13), 2);
    // The arguments are chapter, level and a position from 1 to 4. Level 13 gives two values, 3
    // and 7, so positions 3 and 4 read -10, the answer for a value that is not there. An unknown
    // level or a position outside 1 to 4 reads -10 as well, whereas Get_OpenNum answers 0.
    EXPECT_EQ(hidden.Get_OpenNums(1, 13, 1), 3);
    EXPECT_EQ(hidden.Get_OpenNums(1, 13, 2), 7);
    EXPECT_EQ(hidden.Get_OpenNums(1, 13, 3), -10);
    EXPECT_EQ(hidden.Get_OpenNums(1, 13, 4), -10);
    EXPECT_EQ(hidden.Get_OpenNums(1, 14, 4), 4);
    for (int k : {0, 5, -1}) EXPECT_EQ(hidden.Get_OpenNums(1, 14, k), -10) << k;
    EXPECT_EQ(hidden.Get_OpenNums(1, 15, 1), -10);
    EXPECT_EQ(hidden.Get_OpenNums(5, 1, 3), 500);
    EXPECT_EQ(hidden.Get_OpenNums(5, 1, 4), 120);
    // Unknown chapter or level.
    EXPECT_EQ(hidden.Get_OpenNum(2, 13), 0);
    EXPECT_EQ(hidden.Get_OpenNums(2, 13, 1), -10);
    EXPECT_EQ(hidden.Get_OpenNums(1, 12, 2), -10);

    // The whole content is replaced by a good file and kept through bad ones.
    Use_Assets("tables_again");
    hidden.Hidden_XML_Load();
    EXPECT_EQ(hidden.Get_OpenNum(1, 13), 0);
    EXPECT_EQ(hidden.Get_OpenNums(2, 13, 1), 8);
    // The content to be kept is now that of the second table, so 8 must stay and chapter 1 must
    // not come back.
    for (const char* bad : {"broken", "no_such_folder"}) {
        Use_Assets(bad);
        hidden.Hidden_XML_Load();
        EXPECT_EQ(hidden.Get_OpenNums(2, 13, 1), 8) << bad;
        EXPECT_EQ(hidden.Get_OpenNum(1, 13), 0) << bad;
    }
}

// The three numbers are the progress in chapters 1 to 3, and Open holds the expected answer for
// each boss under that progress.
struct Boss_Case {
    int GuanQia_1;
    int GuanQia_2;
    int GuanQia_3;
    std::array<bool, 4> Open;  // boss levels 1..4
};

// Reaching the required level is enough and going beyond it does no harm. With 2/12/4, boss 1
// stays shut (2 is below 3), boss 2 opens (12 meets 12) and boss 3 stays shut (4 is below 5).
TEST(HiddenOpenLoad, BossLevelOpensWhenItsAdventureLevelIsWon) {
    Use_Assets("levels");
    C_XML_HiddenOpenLoad hidden;
    hidden.Hidden_XML_Load();
    // Boss 1 needs chapter 1 level 3, boss 2 chapter 2 level 12, boss 3 chapter 3 level 5;
    // boss 4 names chapter 4, which never opens it.
    const Boss_Case cases[] = {
        {0, 0, 0, {false, false, false, false}},
        {2, 12, 4, {false, true, false, false}},
        {3, 11, 5, {true, false, true, false}},
        {12, 12, 12, {true, true, true, false}},
    };
    for (const Boss_Case& c : cases) {
        ALL_GuanQia_1 = c.GuanQia_1;
        ALL_GuanQia_2 = c.GuanQia_2;
        ALL_GuanQia_3 = c.GuanQia_3;
        for (int m = 1; m <= 4; ++m)
            EXPECT_EQ(hidden.Boss_IsOpen(m), c.Open[static_cast<std::size_t>(m - 1)])
                << "boss " << m << " with " << c.GuanQia_1 << "/" << c.GuanQia_2 << "/" << c.GuanQia_3;
    }
    EXPECT_FALSE(hidden.Boss_IsOpen(5));   // not in the file
    EXPECT_FALSE(hidden.Boss_IsOpen(22));  // beyond the boss levels, even with its requirement met
    // These globals are shared by the whole test program, so the progress is put back to zero for
    // the tests that follow.
    ALL_GuanQia_1 = ALL_GuanQia_2 = ALL_GuanQia_3 = 0;
}

}  // namespace
