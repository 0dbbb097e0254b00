#pragma once
// Whether a level can be played to its end, before its battle starts: it must be in a level file
// that reads, with waves, and with a road for every monster. The level select shows a level that
// fails as unavailable; the script driver refuses it. (A broken table is named in the log by its
// loader; the battle still ends without it.)

#include <map>
#include <string>

class Level_Check {
  public:
    // One line naming the fault (file, place, what is wrong); empty when the level plays.
    // moShi and zhangJieNum as the selection screens set them (ALL_MoShi, ALL_ZhangJie_Num).
    static std::string Fault(int moShi, int zhangJieNum, int level);
    // The faults of levels 1..levels, by level; a level that plays is not in it.
    static std::map<int, std::string> Faults(int moShi, int zhangJieNum, int levels);
};
