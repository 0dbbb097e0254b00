#pragma once
// A recorded run: what it needs to start the same way (window size, seed, saved progress) and,
// step by step, every input the game took and the state hash every few steps. Text, one line
// per input; docs/driver.md describes the format:
//
//   replay 1
//   build 1.0.0 4f2c1a9e07bd
//   rules 9a0c55e1d2f3b4a6
//   window 1200x720
//   mode window
//   seed 1766620800
//   hash_every 60
//   store ALL_GuanQia_1 3
//   412 down 330 315
//   413 up 330 315
//   480 key Space
//   600 hash 0f3e9a41c2d8b7e5
//   9000 end 7d1e0c9a3b2f4e68 hero_life=10 gold=300 stars=3 won=1
//
// Steps never go back. A step's lines act in file order before that step runs; a hash line is the
// state after step STEP, before the inputs of step STEP.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pine/Geometry.h"
#include "pine/InputEvent.h"

namespace pine {

class ReplayFile {
  public:
    static constexpr int kFormat = 1;
    // Like a script, a replay is read whole, and refused above this size.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    // No step beyond a day of play: a bad number must not replay for ever.
    static constexpr std::uint64_t kMaxStep = 60ull * 60 * 60 * 24;

    struct Entry {
        enum class Kind {
            Input,   // input
            Script,  // words: a script command that set state (seed, progress, battle, ...)
            Hash,    // hash
        };
        std::uint64_t step = 0;
        Kind kind = Kind::Input;
        InputEvent input;
        std::vector<std::string> words;
        std::uint64_t hash = 0;
        int line = 0;  // where it was read; not compared

        bool operator==(const Entry& o) const {
            return step == o.step && kind == o.kind && input == o.input && words == o.words && hash == o.hash;
        }
    };
    struct End {
        std::uint64_t step = 0;
        std::uint64_t hash = 0;
        std::string summary;  // the game's key figures, words KEY=VALUE
        int line = 0;

        bool operator==(const End& o) const {
            return step == o.step && hash == o.hash && summary == o.summary;
        }
    };

    std::string build;        // version and commit of the build that recorded it
    std::uint64_t rules = 0;  // StateHash::ofAssetFolders of the rule files; 0 unknown
    Size window{1200.0f, 720.0f};
    std::string mode = "headless";  // "window" or "headless": how it was recorded
    long seed = 0;
    int hashEvery = 60;
    std::vector<std::pair<std::string, long long>> store;  // saved progress at the start
    std::vector<Entry> entries;
    std::optional<End> end;  // missing when the recording was cut short (a crash)

    // The lines before the first step, each ending in '\n'.
    std::string headerText() const;
    static std::string entryText(const Entry& entry);
    static std::string endText(const End& end);
    std::string text() const;

    // Reads a whole replay. Nothing when it is malformed, with `error` as "NAME:LINE: why".
    static std::optional<ReplayFile> parse(const std::string& text, const std::string& name,
                                           std::string& error);

    bool operator==(const ReplayFile& o) const {
        return build == o.build && rules == o.rules && window == o.window && mode == o.mode &&
               seed == o.seed && hashEvery == o.hashEvery && store == o.store && entries == o.entries &&
               end == o.end;
    }
};

}  // namespace pine
