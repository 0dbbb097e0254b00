#pragma once
// What building each turret kind costs, [kind] for kinds 1..18 (0 unused): the battle charges it
// and the gallery shows it.

#include <array>

#include "data/Level_Limits.h"

inline constexpr std::array<int, Level_Turret_Kinds + 1> Turret_Build_Price{
    0, 80, 100, 120, 140, 140, 160, 160, 140, 180, 160, 140, 140, 160, 140, 200, 240, 220, 140};
