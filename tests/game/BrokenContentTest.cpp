// Broken content as a modder's or a packager's mistake leaves it, through the game's own loaders:
// each fault is named in one line, the level select shows the level unavailable and a tap on it
// starts nothing, and the driver's battle command refuses it. No battle that cannot end starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/LogCapture.h"
#include "../engine/TempDir.h"
#include "FrontEndFixture.h"
#include "GameEntry.h"
#include "battle/C_Fight.h"
#include "battle/C_Map_Table.h"
#include "data/Asset_Check.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/Level_Check.h"
#include "pine/Assets.h"
#include "pine/MessageBox.h"
#include "screens/C_GuanQia_Chose.h"

namespace {

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The front-end fixture copied, one file changed: the first `from` becomes `to`.
struct Broken : FrontEnd {
    void Use(const char* file, const std::string& from, const std::string& to) {
        std::filesystem::copy(std::filesystem::path(TD_FIXTURES) / "front_end", copy.path(),
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path changed = copy.path() / "XML" / file;
        std::string text = Slurp(changed);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(changed, std::ios::binary | std::ios::trunc) << text;
        pine::Assets::setRoot(copy.path());
    }
    TempDir copy;
};

struct Broken_Level {
    const char* File;
    const char* From;
    const char* To;
    const char* Fault;        // the line for level 1 of chapter 1
    bool Whole_File = false;  // every level of the chapter has it
};

const Broken_Level Broken_Levels[] = {
    {"Scene.xml", "AllWave=\"1\"", "AllWave=\"1\" AllWave=\"1\"",
     "XML/Scene.xml: line 6: XML_ERROR_PARSING_ATTRIBUTE", true},
    {"Scene.xml", "<Scene>", "<Scene><ZhangJie ID=\"1\">",
     "XML/Scene.xml: line 4: XML_ERROR_MISMATCHED_ELEMENT", true},
    {"Scene.xml", "<GuanQia ID=\"1\"", "<GuanQia ID=\"31\"", "XML/Scene.xml: level 1 is not in the file"},
    {"Scene.xml", "AllWave=\"1\"", "AllWave=\"0\"", "XML/Scene.xml: level 1 has no waves (AllWave 0)"},
    {"Scene.xml", "AllWave=\"1\"", "", "XML/Scene.xml: level 1 has no waves (AllWave is missing)"},
    {"Scene.xml", "<Wave WaveID=\"1\">", "<Wave WaveID=\"2\">",
     "XML/Scene.xml: level 1 has no monsters in waves 1..1"},
    {"Scene.xml", "MonsterPath=\"1\"", "MonsterPath=\"3\"",
     "XML/Scene.xml: level 1 has no monsters in waves 1..1"},
    {"Scene.xml", "MonsterPath=\"1\"", "MonsterPath=\"2\"",
     "XML/Scene.xml: level 1, wave 1, group 1: MonsterPath 2 names a road the level lacks"},
    {"Scene.xml", "Str=\"0,3|12,3\"", "Str=\"0,3\"",
     "XML/Scene.xml: level 1, wave 1, group 1: MonsterPath 1 names a road the level lacks"},
    {"Scene.xml", "MonsterPath=\"1\"", "", "XML/Scene.xml: level 1, wave 1, group 1: MonsterPath is missing"},
    {"Scene.xml", "MonsterSpeed=\"1\"", "",
     "XML/Scene.xml: level 1, wave 1, group 1: MonsterSpeed is missing"},
    {"Scene.xml", "MonsterID=\"1\"", "MonsterID=\"2\"", "XML/Monster.xml: no monster 2, which level 1 sends"},
    {"Monster.xml", "<Monster>", "<Monster a=\"1\" a=\"2\">",
     "XML/Monster.xml: no monster 1, which level 1 sends", true},
};

}  // namespace

TEST_F(Broken, ALevelThatCannotEndIsNamedShownUnavailableAndNeverStarts) {
    pine::setMessageBoxHeadless(true);
    for (const Broken_Level& c : Broken_Levels) {
        SCOPED_TRACE(std::string(c.File) + ": " + c.To);
        std::filesystem::remove_all(copy.path());
        std::filesystem::create_directories(copy.path());
        Use(c.File, c.From, c.To);
        EXPECT_EQ(Level_Check::Fault(2, 1, 1), c.Fault);

        pine::Stage::shared().reset();
        ALL_MoShi = 2;
        ALL_ZhangJie_Num = 1;
        pine::Stage::shared().runWithScene(C_GuanQia_Chose::scene());
        frames(1);
        const C_GuanQia_Chose* select = C_GuanQia_Chose::GetThis();
        ASSERT_TRUE(select);
        ASSERT_TRUE(select->Unavailable_Levels().count(1));
        EXPECT_EQ(select->Unavailable_Levels().at(1), c.Fault);
        EXPECT_EQ(select->Unavailable_Levels().count(2), c.Whole_File ? 1u : 0u);
        const int told = pine::messageBoxCount();
        tap(400, 240);  // the very first level: straight into its battle, were it playable
        frames(2);
        EXPECT_TRUE(running<C_GuanQia_Chose>());
        EXPECT_EQ(pine::messageBoxCount(), told + 1);

        EXPECT_EQ(GameEntry::Battle_Command({"2", "1", "1", "1"}),
                  std::string("battle 2 1 1 cannot be played: ") + c.Fault);
    }
}

TEST_F(Broken, TheSameFolderUnbrokenPlays) {
    Use("Scene.xml", "<Scene>", "<Scene>");
    EXPECT_EQ(Level_Check::Fault(2, 1, 1), "");
    EXPECT_EQ(GameEntry::Battle_Command({"2", "1", "1", "1"}), std::nullopt);
    frames(1);
    EXPECT_TRUE(running<C_Fight>());
}

// A table that does not parse is dropped, and says so in one line with its parse error.
TEST_F(Broken, ATableThatDoesNotParseIsNamedWithItsLine) {
    const char* broken = "<Root>\n<Row a=\"1\" a=\"2\"/>\n</Root>\n";
    struct Table {
        const char* File;
        void (*Load)();
    };
    const Table tables[] = {
        {"Battery.xml", [] { C_XML_BatteryLoad().Battery_XML_Load(); }},
        {"Monster.xml", [] { C_XML_MonsterLoad().Monster_XML_Load(); }},
        {"Bullets.xml", [] { C_XML_Bullet().Bullet_XML_Load(); }},
        {"Buff.xml", [] { C_XML_BuffLoad().Buff_XML_Load(); }},
        {"HiddenBarriers.xml", [] { C_XML_HiddenOpenLoad().Hidden_XML_Load(); }},
    };
    std::filesystem::create_directories(copy.path() / "XML");
    pine::Assets::setRoot(copy.path());
    for (const Table& t : tables) {
        std::ofstream(copy.path() / "XML" / t.File) << broken;
        LogCapture log;
        t.Load();
        const std::string line = std::string("XML/") + t.File + ": line 2: XML_ERROR_PARSING_ATTRIBUTE";
        EXPECT_EQ(log.count(pine::LogLevel::Warning, line), 1) << t.File;
    }
}

// The battle's grid: each fault one line with the file and its line, what is left out said; the
// battle still starts on its usual map, and --check-assets prints the same line.
TEST_F(Broken, ABrokenGridIsNamedAndTheBattleStillPlays) {
    struct Grid_Case {
        const char* Text;  // the file, nothing when it is absent
        const char* Fault;
    };
    const Grid_Case cases[] = {
        {nullptr, "XML/Grid.xml: cannot be read; nothing in it is used"},
        {"<Grids>\n<Level Chapter=\"1\" Chapter=\"1\" ID=\"1\"/>\n</Grids>",
         "XML/Grid.xml: line 2: XML_ERROR_PARSING_ATTRIBUTE; nothing in it is used"},
        {"<Grids/>",
         "XML/Grid.xml: holds no level; every level has its usual map and fence, and no cell is blocked"},
        {"<Grids>\n<Level ID=\"1\"/>\n<Level Chapter=\"1\" ID=\"2\"/></Grids>",
         "XML/Grid.xml: line 2: a level without Chapter; it is left out"},
        {"<Grids>\n<Level Chapter=\"1\"/>\n<Level Chapter=\"1\" ID=\"2\"/></Grids>",
         "XML/Grid.xml: line 2: a level without ID; it is left out"},
        {"<Grids>\n<Level Chapter=\"6\" ID=\"1\"/>\n<Level Chapter=\"1\" ID=\"2\"/></Grids>",
         "XML/Grid.xml: line 2: Chapter 6 is outside the allowed range 1..5; the level is left out"},
        {"<Grids>\n<Level Chapter=\"4\" ID=\"31\"/>\n<Level Chapter=\"1\" ID=\"2\"/></Grids>",
         "XML/Grid.xml: line 2: ID 31 is outside the allowed range 1..30; the level is left out"},
        {"<Grids>\n<Level Chapter=\"1\" ID=\"1\" Fence=\"2\"/></Grids>",
         "XML/Grid.xml: line 2: Fence 2 is outside the allowed range 0..1; the level's own rule is used"},
        {"<Grids>\n<Level Chapter=\"1\" ID=\"1\">\n<Row Y=\"7\">#</Row></Level></Grids>",
         "XML/Grid.xml: line 3: chapter 1 level 1: row 7 is off the grid (rows 0..6); the row is left out"},
        {"<Grids>\n<Level Chapter=\"1\" ID=\"1\">\n<Row Y=\"0\"/><Row>#</Row></Level></Grids>",
         "XML/Grid.xml: line 3: chapter 1 level 1: row -1 is off the grid (rows 0..6); the row is left out"},
        {"<Grids>\n<Level Chapter=\"1\" ID=\"1\">\n<Row>..............#</Row></Level></Grids>",
         "XML/Grid.xml: line 3: chapter 1 level 1: row 6 has 15 cells, the grid 13; the rest are left out"},
        {"<Grids>\n<Level Chapter=\"1\" ID=\"1\">\n<Row>..x#</Row></Level></Grids>",
         "XML/Grid.xml: line 3: chapter 1 level 1: row 6, column 2: 'x' is neither '#' nor '.'; such cells "
         "are "
         "buildable"},
        {"<Grids>\n<Level Chapter=\"1\" ID=\"1\"/>\n<Level Chapter=\"1\" ID=\"1\"/></Grids>",
         "XML/Grid.xml: line 3: chapter 1 level 1 was given before, at line 2; this one is used"},
    };
    pine::setMessageBoxHeadless(true);
    for (const Grid_Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        std::filesystem::remove_all(copy.path());
        std::filesystem::create_directories(copy.path());
        Use("Scene.xml", "<Scene>", "<Scene>");
        if (c.Text) copy.write("XML/Grid.xml", c.Text);
        {
            LogCapture log;
            C_Map_Table().Map_XML_Load();
            EXPECT_EQ(log.count(pine::LogLevel::Warning, "XML/Grid.xml:"), 1);
            EXPECT_EQ(log.count(pine::LogLevel::Warning, c.Fault), 1);
        }
        pine::Stage::shared().reset();
        EXPECT_EQ(GameEntry::Battle_Command({"2", "1", "1", "1"}), std::nullopt);
        frames(60);
        EXPECT_TRUE(running<C_Fight>());

        const std::vector<std::string> faults = Asset_Check::Faults(copy.path());
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.Fault), faults.end());
    }
}
