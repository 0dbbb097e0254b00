#include "data/Level_Check.h"

#include "common/AllGlobals.h"
#include "data/C_XML_SceneLoad.h"

std::string Level_Check::Fault(int moShi, int zhangJieNum, int level) {
    return C_XML_SceneLoad::Level_Fault_Of(moShi, zhangJieNum, level);
}

std::map<int, std::string> Level_Check::Faults(int moShi, int zhangJieNum, int levels) {
    std::map<int, std::string> faults;
    const int savedMoShi = ALL_MoShi;
    const int savedChapter = ALL_ZhangJie_Num;
    ALL_MoShi = moShi;
    ALL_ZhangJie_Num = zhangJieNum;
    C_XML_SceneLoad scene;
    scene.Scene_XML_Load();
    ALL_MoShi = savedMoShi;
    ALL_ZhangJie_Num = savedChapter;
    for (int n = 1; n <= levels; ++n)
        if (std::string fault = scene.Level_Fault(n, moShi == 3); !fault.empty())
            faults[n] = std::move(fault);
    return faults;
}
