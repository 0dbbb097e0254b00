// Numbers in a level file or the turret table that the battle would turn into a runaway loop,
// a huge allocation or an out-of-range cast are refused at load time, with a message that names
// the file, the place, the field and the allowed range.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "../engine/LogCapture.h"
#include "../engine/TempDir.h"
#include "battle/C_Prop.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/Assets.h"

namespace {

// One level holding `inside` (Batterys, Props or Waves), wrapped in a chapter.
std::string Level_File(const std::string& inside, const std::string& levelAttributes = "") {
    // AllWave and InitGold are fixed text here because LevelNumbersAreBroughtIntoRange searches
    // for exactly these attributes to replace them; if they change, that test has to change with
    // them.
    return "<Scene><ZhangJie ID=\"1\"><GuanQia ID=\"1\" AllWave=\"2\" InitGold=\"100\" BatteryIsTrue=\"1\" " +
           levelAttributes + ">" + inside + "</GuanQia></ZhangJie></Scene>";
}

using Attributes = std::map<std::string, std::string>;

// An element with sound defaults, some of them replaced or added.
std::string Element(const char* name, Attributes values, const Attributes& changes) {
    // Changes win over defaults and new names are added. The map sorts by name, so attributes come
    // out in alphabetical order, and values are written as they are, without escaping.
    for (const auto& [key, value] : changes) values[key] = value;
    std::string text = std::string("<") + name;
    for (const auto& [key, value] : values) text += " " + key + "=\"" + value + "\"";
    return text + "/>";
}

// One wave with one monster group that passes every limit, so a test that changes one attribute
// sees the effect of that attribute alone.
std::string Group(const Attributes& changes) {
    return "<Waves><Wave WaveID=\"1\">" +
           Element("Monster",
                   {{"DeadGold", "5"},
                    {"MonsterID", "1"},
                    {"MonsterNum", "3"},
                    {"MonsterLife", "1"},
                    {"MonsterSpeed", "1"}},
                   changes) +
           "</Wave></Waves>";
}

// One prop inside the limits; the tests change a field at a time, as with Group.
std::string Prop(const Attributes& changes) {
    return "<Props>" +
           Element("Prop",
                   {{"ID", "4"},
                    {"X", "3"},
                    {"Y", "4"},
                    {"Gold", "10"},
                    {"Kard", "0.5"},
                    {"Life", "100"},
                    {"PointX", "1"},
                    {"PointY", "2"},
                    {"HitW", "5"},
                    {"HitH", "5"},
                    {"Dead_Tag", "0"}},
                   changes) +
           "</Props>";
}

std::string Turret(const Attributes& changes) {
    return "<Batterys>" +
           Element("Battery", {{"BatteryID", "1"}, {"Level", "1"}, {"X", "2"}, {"Y", "2"}}, changes) +
           "</Batterys>";
}

// Counts the groups kept for level 1, wave 1; the last argument of Get_Monster is the wave. Zero
// means that the group was refused.
std::size_t Groups(const C_XML_SceneLoad& scene) {
    std::map<int, _Scene_Monster_Struct> groups;
    scene.Get_Monster(1, groups, 1);
    return groups.size();
}
std::size_t Props(const C_XML_SceneLoad& scene) {
    std::map<int, _Scene_Prop_Struct> props;
    scene.Get_Prop(1, props);
    return props.size();
}
std::size_t Turrets(const C_XML_SceneLoad& scene) {
    std::map<int, _Scene_Battery_Struct> turrets;
    scene.Get_Battery(1, turrets);
    return turrets.size();
}

// Kept is the counter that fits the element under test: Groups, Props or Turrets.
struct Refusal_Case {
    std::string Text;
    const char* Message;  // the whole message, up to what the loader does instead
    std::function<std::size_t(const C_XML_SceneLoad&)> Kept;
};

TEST(LevelLimits, OutOfRangeNumbersAreRefusedWithFileFieldAndRange) {
    const Refusal_Case cases[] = {
        {Level_File(Group({{"MonsterNum", "2147483647"}})),
         "F.xml: level 1, wave 1, group 1: MonsterNum 2147483647 is outside the allowed range 0..200; the "
         "group is "
         "left out",
         Groups},
        {Level_File(Group({{"MonsterNum", "-3"}})), "MonsterNum -3 is outside the allowed range 0..200",
         Groups},
        {Level_File(Group({{"MonsterID", "4294967296"}})),
         "MonsterID 2147483647 is outside the allowed range 1..21", Groups},
        {Level_File(Group({{"DeadGold", "1000000000"}})),
         "DeadGold 1000000000 is outside the allowed range 0..2000", Groups},
        {Level_File(Group({{"MonsterSpeed", "nan"}})),
         "MonsterSpeed nan is outside the allowed range 0.01..20", Groups},
        {Level_File(Group({{"MonsterLife", "1e39"}})), "MonsterLife inf is outside", Groups},
        {Level_File(Prop({{"X", "2147483647"}})),
         "F.xml: level 1, prop 1: X 2147483647 is outside the allowed range 0..12; the prop is left out",
         Props},
        {Level_File(Prop({{"Y", "-2147483648"}})), "Y -2147483648 is outside the allowed range 0..6", Props},
        {Level_File(Prop({{"ID", "99"}})), "ID 99 is outside the allowed range 1..21", Props},
        {Level_File(Prop({{"Gold", "2147483647"}})), "Gold 2147483647 is outside the allowed range 0..2000",
         Props},
        {Level_File(Prop({{"Life", "inf"}})), "Life inf is outside", Props},
        {Level_File(Prop({{"Dead_Tag", "3"}})), "Dead_Tag 3 is outside the allowed range 0..2", Props},
        {Level_File(Turret({{"X", "2147483647"}})),
         "F.xml: level 1, turret 1: X 2147483647 is outside the allowed range 0..12; the turret is left out",
         Turrets},
        {Level_File(Turret({{"BatteryID", "19"}})), "BatteryID 19 is outside the allowed range 1..18",
         Turrets},
        {Level_File(Turret({{"Level", "2147483647"}})), "Level 2147483647 is outside the allowed range 1..3",
         Turrets},
    };
    for (const Refusal_Case& c : cases) {
        LogCapture log;
        C_XML_SceneLoad scene;
        ASSERT_TRUE(scene.Scene_XML_Parse(c.Text, "F.xml"));
        EXPECT_TRUE(log.has(pine::LogLevel::Warning, c.Message)) << c.Message;
        EXPECT_EQ(log.lines().size(), 1u) << c.Message;
        EXPECT_EQ(c.Kept(scene), 0u) << c.Message;
    }
}

TEST(LevelLimits, NumbersInsideTheRulesAndAbsentOnesPass) {
    // Each at the end of its range, or absent (which reads -999999 and is never refused).
    std::string waves =
        Group({{"MonsterNum", "200"}, {"MonsterID", "21"}, {"DeadGold", "2000"}, {"MonsterSpeed", "20"}});
    // Adds a second wave whose group has no attributes at all, to show that absent numbers are
    // kept and not reported.
    waves.insert(waves.find("</Waves>"), "<Wave WaveID=\"2\"><Monster/></Wave>");
    const std::string level = Level_File(
        waves + Prop({{"X", "12"}, {"Y", "0"}, {"ID", "21"}, {"Gold", "0"}, {"Kard", "1"}, {"Life", "0"}}) +
        Turret({{"BatteryID", "18"}, {"Level", "3"}, {"X", "0"}, {"Y", "6"}}));
    LogCapture log;
    C_XML_SceneLoad scene;
    ASSERT_TRUE(scene.Scene_XML_Parse(level, "F.xml"));
    // The text after << is evaluated just when the check fails, that is when there is a line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().second;
    EXPECT_EQ(Groups(scene), 1u);
    EXPECT_EQ(Props(scene), 1u);
    EXPECT_EQ(Turrets(scene), 1u);
    std::map<int, _Scene_Monster_Struct> absent;
    scene.Get_Monster(1, absent, 2);
    // Asserted before absent[1] is read, because operator[] would quietly create a missing entry.
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_EQ(absent[1].MonsterNum, -999999);
}

// Numbers of the level itself are moved to the nearest end of their range, unlike those of a
// group, prop or turret, where the whole element goes.
TEST(LevelLimits, LevelNumbersAreBroughtIntoRange) {
    LogCapture log;
    C_XML_SceneLoad scene;
    std::string text = Level_File("");
    // The counts 11 and 14 are the lengths of the attribute texts being replaced, AllWave="2" and
    // InitGold="100" with their quotes; they have to follow any change to those texts.
    text.replace(text.find("AllWave=\"2\""), 11, "AllWave=\"2147483647\"");
    text.replace(text.find("InitGold=\"100\""), 14, "InitGold=\"-5\"");
    ASSERT_TRUE(scene.Scene_XML_Parse(text, "F.xml"));
    EXPECT_EQ(scene.Get_AllWave(1), 99);
    EXPECT_EQ(scene.Get_InitGold(1), 0);
    EXPECT_TRUE(log.has(pine::LogLevel::Warning,
                        "F.xml: level 1: AllWave 2147483647 is outside the allowed range 0..99; using 99"));
    EXPECT_TRUE(
        log.has(pine::LogLevel::Warning, "InitGold -5 is outside the allowed range 0..999999; using 0"));
}

TEST(LevelLimits, CountsStopAtTheRules) {
    // More groups in a wave, props or turrets than the grid and the waves allow: the rest is
    // left out with one message each, not read into memory.
    std::string groups = "<Waves><Wave WaveID=\"1\">";
    for (int i = 0; i < 25; ++i) groups += "<Monster MonsterNum=\"1\" MonsterID=\"1\"/>";
    groups += "</Wave></Waves>";
    std::string props = "<Props>";
    // The limit of 91 is one prop per cell of the grid, 13 columns (0..12) by 7 rows (0..6). All
    // of these share one cell, so it is the count that stops them and not their places.
    for (int i = 0; i < 100; ++i) props += "<Prop ID=\"1\" X=\"1\" Y=\"1\"/>";
    props += "</Props>";
    std::string turrets = "<Batterys>";
    for (int i = 0; i < 95; ++i) turrets += "<Battery BatteryID=\"1\" Level=\"1\" X=\"1\" Y=\"1\"/>";
    turrets += "</Batterys>";
    LogCapture log;
    C_XML_SceneLoad scene;
    ASSERT_TRUE(scene.Scene_XML_Parse(Level_File(turrets + props + groups), "F.xml"));
    EXPECT_EQ(Groups(scene), 20u);
    EXPECT_EQ(Props(scene), 91u);
    EXPECT_EQ(Turrets(scene), 91u);
    EXPECT_TRUE(log.has(pine::LogLevel::Warning, "group 21: count 21 is outside the allowed range 1..20"));
    EXPECT_TRUE(log.has(pine::LogLevel::Warning, "prop 92: count 92 is outside the allowed range 1..91"));
    EXPECT_TRUE(log.has(pine::LogLevel::Warning, "turret 92: count 92 is outside the allowed range 1..91"));
    // Eighteen elements are dropped, 5 groups, 9 props and 4 turrets, but reading stops at the
    // first one too many of each kind, so there are three messages and not eighteen.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(LevelLimits, TurretLevelsTheBattleCannotUseAreLeftOut) {
    TempDir assets;
    assets.write("XML/Battery.xml", R"(<Batterys><Battery BatteryID="1" Price="80">
        <Level ID="1" BuffID="4294967296" Fire="1" BulletNum="1"/>
        <Level ID="2" BuffID="1" Fire="1" BulletNum="100000"/>
        <Level ID="3" BuffID="1" Fire="1" BulletNum="2" Sell="2147483647"/>
      </Battery><Battery BatteryID="2" Price="2000"><Level ID="1" BuffID="6" Fire="5" BulletNum="8" Sell="530"/></Battery>
      <Battery BatteryID="3" Price="0"><Level ID="1" ATK="5"/></Battery>
      <Battery BatteryID="4" Price="-80"><Level ID="1" ATK="5"/></Battery>
      <Battery BatteryID="5"><Level ID="1" ATK="5"/></Battery>
      </Batterys>)");
    pine::Assets::setRoot(assets.path());
    LogCapture log;
    C_XML_BatteryLoad table;
    table.Battery_XML_Load();
    for (int level = 1; level <= 3; ++level) EXPECT_EQ(table.Get_Battery_Bullet_Num(1, level), 0) << level;
    EXPECT_EQ(table.Get_Battery_BUFF(2, 1), 6.0f);
    EXPECT_TRUE(
        log.has(pine::LogLevel::Warning,
                "XML/Battery.xml: turret 1, level 1: BuffID 2147483647 is outside the allowed range 0..99; "
                "the level is left out"));
    EXPECT_TRUE(log.has(pine::LogLevel::Warning, "BulletNum 100000 is outside the allowed range 0..16"));
    EXPECT_TRUE(log.has(pine::LogLevel::Warning, "Sell 2147483647 is outside the allowed range 0..2000"));
    // A turret that would be free, or pay to be built, is left out whole.
    EXPECT_EQ(table.Get_Battery_Price(2), 2000);
    for (int kind = 3; kind <= 5; ++kind) {
        EXPECT_EQ(table.Get_Battery_Price(kind), 0) << kind;
        EXPECT_EQ(table.Get_Battery_ATK(kind, 1), 0) << kind;
    }
    EXPECT_TRUE(log.has(pine::LogLevel::Warning,
                        "XML/Battery.xml: turret 4: Price -80 is outside the allowed range 1..2000; "
                        "the turret is left out"));
    EXPECT_TRUE(
        log.has(pine::LogLevel::Warning, "XML/Battery.xml: turret 5: no Price; the turret is left out"));
    EXPECT_EQ(table.Get_Build_Prices()[1], 80);
}

TEST(LevelLimits, BossLifeAndTimeAreBroughtIntoRange) {
    // The time limit becomes a float timer that is cast back to int for its digits.
    TempDir assets;
    // Chapter 5 holds the boss levels: level 1 exceeds both limits, level 2 has a negative time
    // and level 3 is sound. The entry in chapter 1 has a large fourth number that must be left as
    // it is.
    assets.write("XML/HiddenBarriers.xml", R"(<HiddenBarriers><Chapters ID="5">
        <Level ID="1" OpenNum="4" OpenNum_1="1" OpenNum_2="3" OpenNum_3="2147483647" OpenNum_4="2147483647"/>
        <Level ID="2" OpenNum="4" OpenNum_1="1" OpenNum_2="3" OpenNum_3="500" OpenNum_4="-1"/>
        <Level ID="3" OpenNum="4" OpenNum_1="1" OpenNum_2="3" OpenNum_3="500" OpenNum_4="280"/>
      </Chapters><Chapters ID="1"><Level ID="13" OpenNum="4" OpenNum_1="1" OpenNum_2="2" OpenNum_3="3" OpenNum_4="99999"/>
      </Chapters></HiddenBarriers>)");
    pine::Assets::setRoot(assets.path());
    LogCapture log;
    C_XML_HiddenOpenLoad hiddens;
    hiddens.Hidden_XML_Load();
    // Boss numbers are brought to the nearest end of the range: the life to 999999, the times to
    // 3600 and 0. The 280 of level 3 passes unchanged.
    EXPECT_EQ(hiddens.Get_OpenNums(5, 1, 3), 999999);
    EXPECT_EQ(hiddens.Get_OpenNums(5, 1, 4), 3600);
    EXPECT_EQ(hiddens.Get_OpenNums(5, 2, 4), 0);
    EXPECT_EQ(hiddens.Get_OpenNums(5, 3, 4), 280);
    EXPECT_EQ(hiddens.Get_OpenNums(1, 13, 4), 99999);  // a card number, not a time: not a boss level
    EXPECT_TRUE(
        log.has(pine::LogLevel::Warning,
                "XML/HiddenBarriers.xml: boss level 1: OpenNum_4 2147483647 is outside the allowed range "
                "0..3600; using 3600"));
    // Two messages for level 1 and one for level 2; neither the sound level nor chapter 1 adds
    // any.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(LevelLimits, FootprintsAtTheIntLimitsDoNotWrap) {
    using Cells = std::vector<std::pair<int, int>>;
    // The footprint is a single cell, so neither coordinate may be stepped past its limit while it
    // is worked out.
    EXPECT_EQ(C_Prop::FootPrint(9, INT_MAX, INT_MIN), (Cells{{INT_MAX, INT_MIN}}));
    // Two by two cells, reaching one column right and one row down in number: INT_MAX - 1 and
    // INT_MAX, rows 0 and -1. One column further would overflow, which is undefined for int.
    EXPECT_EQ(C_Prop::FootPrint(4, INT_MAX - 1, 0),
              (Cells{{INT_MAX - 1, 0}, {INT_MAX - 1, -1}, {INT_MAX, 0}, {INT_MAX, -1}}));
}

TEST(LevelLimits, TheGameOwnLevelsPassEveryLimit) {
    // Goes up two directories from the fixtures and then into assets/data. TD_FIXTURES must not
    // end in a slash, or the first parent_path() would strip just that.
    const std::filesystem::path data =
        std::filesystem::path(TD_FIXTURES).parent_path().parent_path() / "assets" / "data";
    pine::Assets::setRoot(data);
    LogCapture log;
    for (const char* file :
         {"XML/Scene.xml", "XML/Scene_2.xml", "XML/Scene_3.xml", "XML/Scene_4.xml", "XML/Scene_Boss.xml"}) {
        std::ifstream in(data / file);
        std::ostringstream text;
        text << in.rdbuf();
        C_XML_SceneLoad scene;
        EXPECT_TRUE(scene.Scene_XML_Parse(text.str(), file)) << file;
    }
    C_XML_BatteryLoad table;
    table.Battery_XML_Load();
    // A silent log could also mean that nothing was read, so one value from each table has to be
    // above zero.
    EXPECT_GT(table.Get_Battery_Bullet_Num(1, 1), 0);
    C_XML_HiddenOpenLoad hiddens;
    hiddens.Hidden_XML_Load();
    EXPECT_GT(hiddens.Get_OpenNums(5, 21, 4), 0);
    // One capture spans all the files, so a single message from any of them fails the test and is
    // shown.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().second;
}

}  // namespace
