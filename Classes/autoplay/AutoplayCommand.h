#pragma once
// The driver's commands for the autoplayer and the balance sweep:
//   reach MODE CHAPTER LEVEL               the progress of a player who has just opened the level
//   autoplay MODE CHAPTER LEVEL [nothing] [SECONDS]
//                                          the loadout from the saved progress, the battle, and the
//                                          autoplayer until the battle's end ("nothing": builds
//                                          nothing, only the speed-up and windows' taps); with
//                                          SECONDS it stops after that long, the battle under way
//   autoplay more [SECONDS]                the same battle and player on
// and the dump's "autoplay" object: the last autoplayed battle's figures (null before one).

#include <optional>
#include <string>
#include <vector>

#include "pine/JsonWriter.h"

namespace AutoplayCommand {
std::optional<std::string> reach(const std::vector<std::string>& args);
std::optional<std::string> autoplay(const std::vector<std::string>& args);
void dump(pine::JsonWriter& json);
}  // namespace AutoplayCommand
