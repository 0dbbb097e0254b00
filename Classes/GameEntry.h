#pragma once
// What the application does once the engine is up: first scene, background handling, and the
// game's commands and fields for the script driver.

#include <optional>
#include <string>
#include <vector>

namespace pine {
class App;
}

namespace GameEntry {
void start(pine::App& app);
// The driver's `battle MODE CHAPTER LEVEL KIND...`: what the selection screens and the loadout's
// confirm would set, then the battle. An error message, or nothing.
std::optional<std::string> Battle_Command(const std::vector<std::string>& args);
}  // namespace GameEntry
