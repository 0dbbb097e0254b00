#pragma once
// The progress of a player who has just opened a level for the first time, lessons done: every
// level before it won once (three stars), the turret kinds those wins unlock (the game's own
// unlock table), the three loadout slots the loadout lesson leaves, the monster cards the level asks
// for (hidden levels; cards 1..20 for the challenge), no item cards left from the lessons' gift.
// The balance sweep starts every level from it.

#include <optional>
#include <string>
#include <vector>

namespace FirstReach {

// Writes that progress to the store for MODE (2 adventure, 1 challenge, 3 boss), CHAPTER
// (1..3, 4, 5) and LEVEL, and reads it back into the saved globals. An error message, or nothing.
// 1-1 is the one exception: its lesson holds every tap, so it is the replay after the lesson.
std::optional<std::string> write(int mode, int chapter, int level);

// The loadout a player takes from the saved progress: of the kinds owned, the best for damage in
// all slots but one and a slowing kind in that one (1-1 before its first win: kind 1 alone, as
// the game gives it).
std::vector<int> loadout(int mode, int chapter, int level);

}  // namespace FirstReach
