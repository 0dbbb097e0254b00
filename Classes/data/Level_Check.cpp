#include "data/Level_Check.h"

#include <set>
#include <string>

#include "data/C_XML_MonsterLoad.h"
#include "data/C_XML_SceneLoad.h"

namespace {

// A kind the monster table lacks walks at speed 0: its wave would never end.
std::string Kind_Fault(const C_XML_SceneLoad& scene, const C_XML_MonsterLoad& kinds, int level, bool boss) {
    const int waves = boss ? 1 : scene.Get_AllWave(level);
    std::set<int> used;
    for (int w = 1; w <= waves; ++w) {
        std::map<int, _Scene_Monster_Struct> groups;
        scene.Get_Monster(level, groups, w);
        for (const auto& [index, group] : groups)
            if (group.MonsterNum > 0) used.insert(group.MonsterID);
    }
    for (const int kind : used)
        if (!(kinds.Get_Monster_Speed(kind) > 0.0f))
            return "XML/Monster.xml: no monster " + std::to_string(kind) + ", which level " +
                   std::to_string(level) + " sends";
    return {};
}

}  // namespace

std::string Level_Check::Fault(int moShi, int zhangJieNum, int level) {
    // Before reading: a chapter without a file would show the file's message box.
    if (!C_XML_SceneLoad::Has_File(moShi, zhangJieNum))
        return "no level file for mode " + std::to_string(moShi) + ", chapter " + std::to_string(zhangJieNum);
    const C_XML_SceneLoad scene = C_XML_SceneLoad::Load_Of(moShi, zhangJieNum);
    if (std::string fault = scene.Level_Fault(level, moShi == 3); !fault.empty()) return fault;
    C_XML_MonsterLoad kinds;
    kinds.Monster_XML_Load();
    return Kind_Fault(scene, kinds, level, moShi == 3);
}

std::map<int, std::string> Level_Check::Faults(int moShi, int zhangJieNum, int levels) {
    std::map<int, std::string> faults;
    const C_XML_SceneLoad scene = C_XML_SceneLoad::Load_Of(moShi, zhangJieNum);
    C_XML_MonsterLoad kinds;
    kinds.Monster_XML_Load();
    for (int n = 1; n <= levels; ++n) {
        std::string fault = scene.Level_Fault(n, moShi == 3);
        if (fault.empty()) fault = Kind_Fault(scene, kinds, n, moShi == 3);
        if (!fault.empty()) faults[n] = std::move(fault);
    }
    return faults;
}
