// The battle's files include one another without a circle: a file pair (X.h and X.cpp) is one
// unit, and no unit reaches itself again through the units it includes. The world and its
// entities count as one unit: the world holds them, and they look each other up through it. The
// battle scene (C_Fight) builds its parts, so no part includes C_Fight.h: each is given what it
// uses and tells the battle through C_Battle_Events. BattleSetup, the tests' way into a running
// battle's parts, is not a part: it includes C_Fight.h, and nothing of the game includes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kTheWorld{"C_Battle_World", "C_Battery", "C_Bullet",     "C_GetGold",
                                      "C_Monster",      "C_Prop",    "C_Hit_Record", "C_Buff"};

std::string Unit_Of(const std::string& stem) {
    return kTheWorld.count(stem) ? "the world" : stem;
}

// Unit -> the battle units its header and source include.
std::map<std::string, std::set<std::string>> Battle_Includes() {
    const fs::path folder = fs::path(TD_FIXTURES) / ".." / ".." / "Classes" / "battle";
    const std::regex include(R"(^\s*#\s*include\s*"battle/([A-Za-z_0-9]+)\.h")");
    std::map<std::string, std::set<std::string>> units;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& file = entry.path();
        if (file.extension() != ".h" && file.extension() != ".cpp") continue;
        const std::string unit = Unit_Of(file.stem().string());
        auto& out = units[unit];
        std::ifstream in(file);
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && Unit_Of(m[1]) != unit) out.insert(Unit_Of(m[1]));
    }
    return units;
}

}  // namespace

TEST(BattleIncludes, NoPartIncludesTheBattleAndNoOtherCircle) {
    auto units = Battle_Includes();
    ASSERT_GT(units.size(), 10u);
    ASSERT_TRUE(units.count("C_Fight"));

    std::set<std::string> including;
    for (const auto& [unit, includes] : units)
        if (unit != "C_Fight" && unit != "BattleSetup" && includes.count("C_Fight")) including.insert(unit);
    EXPECT_EQ(including, std::set<std::string>{});

    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::string circle;
    const std::function<bool(const std::string&)> visit = [&](const std::string& unit) {
        state[unit] = 1;
        for (const std::string& next : units[unit]) {
            if (state[next] == 1) {
                circle = unit + " -> " + next;
                return false;
            }
            if (state[next] == 0 && !visit(next)) return false;
        }
        state[unit] = 2;
        return true;
    };
    for (const auto& [unit, includes] : units) {
        if (state[unit] == 0) {
            ASSERT_TRUE(visit(unit)) << "a circle through " << circle;
        }
    }
}

TEST(BattleIncludes, TheGameNeverIncludesTheTestsWayIn) {
    const fs::path classes = fs::path(TD_FIXTURES) / ".." / ".." / "Classes";
    const std::regex include(R"(^\s*#\s*include\s*"battle/BattleSetup\.h")");
    std::set<std::string> including;
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const fs::path& file = entry.path();
        if (file.extension() != ".h" && file.extension() != ".cpp") continue;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            if (std::regex_search(line, include)) including.insert(fs::relative(file, classes).string());
    }
    EXPECT_EQ(including, std::set<std::string>{});
}
