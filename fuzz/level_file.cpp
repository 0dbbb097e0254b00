// A level file: whatever it holds, what the loader keeps stays inside the game's limits.

#include <map>

#include "FuzzSupport.h"
#include "data/C_XML_SceneLoad.h"
#include "data/Level_Limits.h"
#include "data/XmlRead.h"

namespace {

// Parses the input as a level file and, when it is accepted, reads turrets, props, paths and
// monster groups back level by level. A checked number must be either the missing marker or inside
// its range, and each collection must fit the grid or the wave limit.
bool absentOr(int value, int lo, int hi) {
    return value == Missing_Int || (value >= lo && value <= hi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    C_XML_SceneLoad scene;
    if (!scene.Scene_XML_Parse(fuzz::text(data, size), "XML/Scene.xml")) return 0;
    // Level -1 and the one past the maximum are asked for as well, so a number outside the range
    // must also give absent or bounded answers.
    for (int level = -1; level <= Level_Max_Levels + 1; ++level) {
        FUZZ_CHECK(absentOr(scene.Get_AllWave(level), 0, Level_Max_Waves));
        FUZZ_CHECK(absentOr(scene.Get_InitGold(level), 0, Level_Max_Gold));
        std::map<int, _Scene_Battery_Struct> turrets;
        scene.Get_Battery(level, turrets);
        FUZZ_CHECK(turrets.size() <= static_cast<std::size_t>(Level_Grid_Cells));
        for (const auto& [index, t] : turrets) {
            // Cells count from 0, hence the - 1 on columns and rows, while turret levels count
            // from 1.
            FUZZ_CHECK(absentOr(t.X, 0, Level_Grid_Columns - 1) && absentOr(t.Y, 0, Level_Grid_Rows - 1));
            FUZZ_CHECK(absentOr(t.Level, 1, Level_Turret_Levels));
        }
        std::map<int, _Scene_Prop_Struct> props;
        scene.Get_Prop(level, props);
        FUZZ_CHECK(props.size() <= static_cast<std::size_t>(Level_Grid_Cells));
        for (const auto& [index, p] : props) {
            FUZZ_CHECK(absentOr(p.X, 0, Level_Grid_Columns - 1) && absentOr(p.Y, 0, Level_Grid_Rows - 1));
            FUZZ_CHECK(absentOr(p.Gold, 0, Level_Max_Kill_Gold));
        }
        // Nothing is asserted about the paths; both reads only have to finish.
        _Scene_Path path;
        scene.Get_Path_1(level, path);
        scene.Get_Path_2(level, path);
        for (int wave = 0; wave <= Level_Max_Waves; ++wave) {
            // A fresh map for each wave, so its size counts that wave's groups alone.
            std::map<int, _Scene_Monster_Struct> groups;
            scene.Get_Monster(level, groups, wave);
            FUZZ_CHECK(groups.size() <= static_cast<std::size_t>(Level_Max_Wave_Groups));
            for (const auto& [index, g] : groups) {
                FUZZ_CHECK(absentOr(g.MonsterNum, 0, Level_Max_Group_Monsters));
                FUZZ_CHECK(absentOr(g.DeadGold, 0, Level_Max_Kill_Gold));
            }
        }
    }
    return 0;
}
