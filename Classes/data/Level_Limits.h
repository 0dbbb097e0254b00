#pragma once
// The bounds a level file and the turret table must keep, taken from the game's own rules. The
// loaders check every number that the battle turns into a loop, an allocation, a grid index or
// an integer cast against these, and the battle relies on them.

#include "common/AllGlobals.h"

inline constexpr int Level_Grid_Columns = 13;  // the logic grid
inline constexpr int Level_Grid_Rows = 7;
inline constexpr int Level_Grid_Cells = Level_Grid_Columns * Level_Grid_Rows;

inline constexpr int Level_Max_Levels = 99;           // levels in one file
inline constexpr int Level_Max_Waves = 99;            // the wave counters show two digits
inline constexpr int Level_Max_Wave_Groups = 20;      // monster groups in one wave
inline constexpr int Level_Max_Group_Monsters = 200;  // monsters in one group
inline constexpr int Level_Max_Boss_Seconds = 3600;   // a boss level's time limit
inline constexpr int Level_Max_Gold = 999999;         // the gold display's six digits
inline constexpr int Level_Max_Kill_Gold = 2000;      // a kill, a prop or a sale; kills and props pay twice
inline constexpr float Level_Max_Life_Factor = 1000000.0f;
inline constexpr float Level_Min_Speed_Factor = 0.01f;
inline constexpr float Level_Max_Speed_Factor = 20.0f;
inline constexpr int Level_Roads = 2;
inline constexpr float Level_Max_Monster_Life = 10000000.0f;  // a kind's base life
inline constexpr float Level_Max_Monster_Speed = 1000.0f;     // design units a second
inline constexpr float Level_Max_Prop_Life = 10000000.0f;
inline constexpr float Level_Max_Prop_Extent = 800.0f;   // hit half extents, design units
inline constexpr float Level_Max_Prop_Offset = 2000.0f;  // picture position, either way of the screen
inline constexpr int Level_Max_Prop_Kind = 21;
inline constexpr int Level_Max_Dead_Tag = 2;

inline constexpr int Level_Monster_Kinds = ALL_MonsterKard_Count;  // one card per kind
inline constexpr int Level_Turret_Kinds = 18;
inline constexpr int Level_Turret_Levels = 3;
inline constexpr int Level_Max_Bullets_Per_Shot = 16;
inline constexpr int Level_Max_Buff_Kind = 99;
inline constexpr int Level_Max_Fire_Kind = 9;

// Whatever a level pays, its gold stays an int.
static_assert(static_cast<long long>(Level_Max_Gold) +
                  2LL * Level_Max_Kill_Gold *
                      (static_cast<long long>(Level_Max_Waves) * Level_Max_Wave_Groups *
                           Level_Max_Group_Monsters +
                       Level_Grid_Cells) <
              2147483647LL);
