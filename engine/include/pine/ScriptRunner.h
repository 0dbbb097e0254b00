#pragma once
// Runs driver scripts a frame at a time, for a loop that cannot block (the browser's): commands
// that take no step run at once, `frames`, `wait` and `wait_until` a step at a time, the others
// (tap, drag, the game's own) whole, through ScriptDriver::command. Scripts queue in the order
// given; each ends with its callback, given the error (named "SOURCE:LINE: ...") or nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pine {

class ScriptDriver;

class ScriptRunner {
  public:
    using Done = std::function<void(const std::optional<std::string>& error)>;

    explicit ScriptRunner(ScriptDriver& driver) : driver_(driver) {}

    // `realtime`: the script takes no more steps a frame than the loop's clock has due.
    void submit(const std::string& text, const std::string& source, bool realtime, Done done);
    bool busy() const { return !runs_.empty(); }

    // One frame's share: a realtime script runs until it has taken `due` steps, any other until
    // `full()` says so once a step was taken; what is left waits for the next frame.
    void frame(int due, const std::function<bool()>& full);

  private:
    struct Line {
        int number = 0;
        std::vector<std::string> words;
    };
    struct Run {
        std::string source;
        bool realtime = false;
        Done done;
        std::vector<Line> lines;
        std::size_t next = 0;  // the line to start next
        int current = 0;       // the line under way, for messages
        long stepsLeft = 0;    // of the current `frames` or `wait`
        // The current `wait_until`: its check, the steps it may still take, its seconds as written.
        std::vector<std::string> until;
        long untilLeft = 0;
        std::string untilSeconds;
    };
    // One command or one step of `run`; false once it has ended (with `error` on failure).
    bool advance(Run& run, std::optional<std::string>& error);

    ScriptDriver& driver_;
    std::deque<Run> runs_;
};

}  // namespace pine
