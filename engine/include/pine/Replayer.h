#pragma once
// Plays a replay back (--replay FILE): each line at its step, in file order, from a game started
// as the recording was (the App sets window, seed and saved progress first). Every hash line and
// the end line are compared with the state now; the first that differs stops the replay.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "pine/ReplayFile.h"

namespace pine {

class App;

class Replayer {
  public:
    struct Build {
        std::string build;        // this build's version and commit
        std::uint64_t rules = 0;  // this build's rule files
    };
    using Hasher = std::function<std::uint64_t()>;
    using Summary = std::function<std::string()>;

    Replayer(App& app, const ReplayFile& file, std::string name, Build here, Hasher hash, Summary summary);

    enum class State { Running, Matched, Diverged };
    // Acts on the lines due at the current step, then runs one step; Matched after the last
    // line, Diverged at the first difference. Once not Running it stays so.
    State advance();
    State state() const { return state_; }
    // One line for the player: the first difference, or the summary of a replay that matched.
    const std::string& message() const { return message_; }
    std::uint64_t lastStep() const;

  private:
    void apply(const InputEvent& e);
    State diverge(std::uint64_t step, int line, const std::string& what);
    std::string provenance() const;

    App& app_;
    const ReplayFile& file_;
    std::string name_;
    Build here_;
    Hasher hash_;
    Summary summary_;
    std::size_t next_ = 0;
    bool endDone_ = false;
    std::size_t inputs_ = 0, hashes_ = 0;
    State state_ = State::Running;
    std::string message_;
};

}  // namespace pine
