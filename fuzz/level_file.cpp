// A level file: whatever it holds, what the loader keeps stays inside the game's limits, and a
// level the loader lets start can end: it has waves, and every monster a kind, a road and a
// speed to walk it at (a battle that cannot end is a fault as much as a crash).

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

int roadPoints(const _Scene_Path& road) {
    int n = 0;
    while (n < Scene_Path_Points && road[static_cast<std::size_t>(n)].X >= 0) ++n;
    return n;
}

void checkCanEnd(const C_XML_SceneLoad& scene, int level, bool boss) {
    if (!scene.Level_Fault(level, boss).empty()) return;
    const int waves = boss ? 1 : scene.Get_AllWave(level);
    FUZZ_CHECK(waves >= 1);
    _Scene_Path road1, road2;
    scene.Get_Path_1(level, road1);
    scene.Get_Path_2(level, road2);
    int monsters = 0;
    for (int wave = 1; wave <= waves; ++wave) {
        std::map<int, _Scene_Monster_Struct> groups;
        scene.Get_Monster(level, groups, wave);
        for (const auto& [index, g] : groups) {
            if (g.MonsterNum <= 0) continue;
            monsters += g.MonsterNum;
            FUZZ_CHECK(g.MonsterID >= 1 && g.MonsterID <= Level_Monster_Kinds);
            FUZZ_CHECK(g.MonsterPath == 1 || g.MonsterPath == 2);
            FUZZ_CHECK(roadPoints(g.MonsterPath == 1 ? road1 : road2) >= 2);
            FUZZ_CHECK(g.MonsterSpeed > 0.0f);
        }
    }
    FUZZ_CHECK(monsters > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    C_XML_SceneLoad scene;
    if (!scene.Scene_XML_Parse(fuzz::text(data, size), "XML/Scene.xml")) return 0;
    for (int level = -1; level <= Level_Max_Levels + 1; ++level) {
        checkCanEnd(scene, level, false);
        checkCanEnd(scene, level, true);
        FUZZ_CHECK(absentOr(scene.Get_AllWave(level), 0, Level_Max_Waves));
        FUZZ_CHECK(absentOr(scene.Get_InitGold(level), 0, Level_Max_Gold));
        std::map<int, _Scene_Battery_Struct> turrets;
        scene.Get_Battery(level, turrets);
        FUZZ_CHECK(turrets.size() <= static_cast<std::size_t>(Level_Grid_Cells));
        for (const auto& [index, t] : turrets) {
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
        _Scene_Path path;
        scene.Get_Path_1(level, path);
        scene.Get_Path_2(level, path);
        for (int wave = 0; wave <= Level_Max_Waves; ++wave) {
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
