#pragma once
// A fingerprint of the game's state that two runs share exactly when they behave alike: the
// script driver's dump and the running scene's node tree (places, sizes, pictures, visibility,
// running actions). Nothing in it depends on the clock, on addresses or on timings. Replays and
// the battle's own replay test compare it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pine {

class JsonWriter;
class Node;

class StateHash {
  public:
    static constexpr std::uint64_t kStart = 14695981039346656037ull;

    // 64-bit FNV-1a of `text`, continuing from `hash`.
    static std::uint64_t fnv(std::uint64_t hash, std::string_view text);
    // Every node under `node` as nested arrays: z, tag, position, rotation, scale, visibility,
    // opacity, the picture's frame name, a menu item's enabled state, its running actions.
    static void writeTree(JsonWriter& json, Node& node);
    // The dump (as the driver writes it) and the running scene's tree.
    static std::uint64_t ofStage(const std::string& dump);
    // Every file below the given asset folders, names and contents, in name order: the rules a
    // replay was made with. 0 when none of them exists.
    static std::uint64_t ofAssetFolders(const std::vector<std::string>& folders);

    // 16 lower-case hex digits, and back (false on anything else).
    static std::string hex(std::uint64_t hash);
    static bool parseHex(std::string_view text, std::uint64_t& out);
};

}  // namespace pine
