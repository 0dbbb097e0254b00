#pragma once
// The driver's commands for the autoplayer and the balance sweep:
//   reach MODE CHAPTER LEVEL               the progress of a player who has just opened the level
//   level_select MODE CHAPTER              the level select, as the chapter select opens it
//   autoplay MODE CHAPTER LEVEL [nothing | plain | oneroad] [SECONDS]
//                                          the loadout from the saved progress, taps from the level
//                                          select through the loadout into the battle, and the
//                                          autoplayer until the battle's end ("nothing": builds
//                                          nothing, only the speed-up and windows' taps; "plain":
//                                          the plainer player, PlainPlan; "oneroad":
//                                          it beside one road only); with
//                                          SECONDS it stops after that long, the battle under way
//   autoplay more [SECONDS]                the same battle and player on
// At a battle's end `autoplay` writes its figures to standard output, one line:
//   autoplay {"level":"2-3", "won":true, ...}

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace AutoplayCommand {
using Command = std::function<std::optional<std::string>(const std::vector<std::string>& words)>;
// How `autoplay` runs `level_select`: through the driver, so that a recording keeps it as the
// state command it is (its taps are recorded as inputs). Unset: called directly.
void setStateRunner(Command runner);

std::optional<std::string> reach(const std::vector<std::string>& args);
std::optional<std::string> levelSelect(const std::vector<std::string>& args);
std::optional<std::string> autoplay(const std::vector<std::string>& args);
}  // namespace AutoplayCommand
