#pragma once
// The rules every level and table must keep. Each check returns one line per problem, naming the
// level or record; an empty list means the content passes.

#include <string>
#include <vector>

#include "ContentModel.h"

namespace content {

using Problems = std::vector<std::string>;

// Turret kinds, their levels and bullets, the status effects and the monster kinds.
Problems Check_Tables(const Content& c);
// Every level of the five level files: numbering, gold, waves 1..AllWave, known monster kinds.
Problems Check_Level_Files(const Content& c);
// Roads inside the grid, made of straight segments, blocked in the grid data.
Problems Check_Paths(const Content& c);
// The grid data: one entry per level, map names, fence flags, the printed grids, blocked counts.
Problems Check_Grid(const Content& c);
// Props and preset turrets: footprints, overlaps, rewards, the turrets a crate leaves.
Problems Check_Props_And_Turrets(const Content& c);
// Cards, hidden levels, boss requirements, turret unlocks and what the two lessons need.
Problems Check_Progression(const Content& c);
// The Tiled maps follow the grid: road tiles on the roads, decorations on the other blocked cells.
Problems Check_Maps(const Content& c);
// Picture names against the manifest, in the atlases the battle has loaded.
Problems Check_Pictures(const Content& c);

}  // namespace content
