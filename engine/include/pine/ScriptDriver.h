#pragma once
// The scripted driver: one command per line, '#' starts a comment.
//   seed N | frames N | wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 STEPS | back
//   key NAME (SDL's key names) | focus lost|gained
//   shot FILE.png | dump [FILE] | expect PATH OP VALUE | wait_until SECONDS PATH OP VALUE
//   expect_complete | frametimes FILE|off | quit
// Coordinates are window units, origin bottom-left. An error names the line and stops the run.
// The game adds its own commands and dump fields.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pine/JsonWriter.h"

namespace pine {

class App;

class ScriptDriver {
  public:
    // A command gets its arguments and returns an error message, or nothing on success.
    using Command = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;
    using DumpField = std::function<void(JsonWriter& json)>;  // writes one value

    explicit ScriptDriver(App& app);

    void addCommand(const std::string& name, Command command);
    // A command that sets state rather than giving input (opens a battle, changes saved
    // progress): a recording keeps it, and a replay runs it again at the same step. Commands that
    // play through inputs (taps, keys) must not be added this way: their inputs are recorded.
    void addStateCommand(const std::string& name, Command command);
    // Told of every state command (and `seed`) after it succeeded, with its words.
    std::function<void(const std::vector<std::string>& words)> onStateCommand;
    // Runs a recorded state command or `seed`; an error message, or nothing.
    std::optional<std::string> runStateCommand(const std::vector<std::string>& words);
    // What `seed N` does: the random generator seeded with N, and the clock the game seeds from
    // fixed to N.
    static void seed(long n);
    // Adds "name": value to every dump, in the order added.
    void addDumpField(const std::string& name, DumpField field);

    // A script is small: a longer one is refused rather than read without end (/dev/zero).
    static constexpr std::size_t kMaxScriptBytes = 1 << 20;
    // Every count a script gives is bounded, so that a run always ends: steps run by one
    // `frames`, `wait`, `wait_until` or `drag` (an hour of play).
    static constexpr long kMaxSteps = 60L * 60 * 60;
    // Reads a whole script file ("-": standard input). False with `error` naming the file and
    // the problem: missing, not a regular file (a folder, a FIFO, a device: never waited on),
    // unreadable, a read error, longer than the limit, or a NUL byte in a line. A leading UTF-8
    // byte-order mark is dropped. `what` names the kind of file in the message.
    static bool load(const std::string& path, std::string& text, std::string& error,
                     std::size_t maxBytes = kMaxScriptBytes, const std::string& what = "script");
    // The first line whose counts go beyond their limits, as "NAME:LINE: what is wrong"; nothing
    // when every line keeps them. Run on a script before it starts.
    static std::optional<std::string> checkCounts(const std::string& text, const std::string& name);

    // Where the names given to `shot`, `dump` and `frametimes` go (made when first written);
    // empty: the current folder. A name is relative to it and must stay inside it.
    void setOutputFolder(const std::filesystem::path& folder) { outputFolder_ = folder; }
    // The file for an output name, or nothing (with `error`) when it would leave the folder.
    std::optional<std::filesystem::path> outputPath(const std::string& name, std::string& error) const;

    // Runs the script; returns the exit code (0, or 1 after an error).
    int run(std::istream& in, const std::string& sourceName);
    // Runs one command (a line's words, not empty); an error message, or nothing. The web page
    // runs its scripts this way, a line at a time between the browser's frames.
    std::optional<std::string> command(const std::vector<std::string>& words) { return execute(words); }
    // The state as JSON, with how frames are drawn (what `dump` writes).
    std::string dump() const;
    // The state alone, the same in a window and headless: what replays hash.
    std::string stateDump() const;

    // The fixed "current time" reported after `seed N` (the game seeds from it).
    static std::optional<long> fixedClock();

  private:
    std::optional<std::string> execute(const std::vector<std::string>& words);
    std::optional<std::string> expect(const std::vector<std::string>& words) const;
    void steps(long n);
    // How frames are drawn: "compositor" (our own), the SDL renderer's name, or "none".
    std::string drawingName() const;
    std::string dumpOf(bool withDrawing) const;

    void writeFrameTimes();

    App& app_;
    std::string frameLog_;  // while set, every step is drawn and timed
    std::map<std::string, Command> commands_;
    std::map<std::string, Command> stateCommands_;
    std::vector<std::pair<std::string, DumpField>> dumpFields_;
    std::filesystem::path outputFolder_;
    bool quit_ = false;
};

// Seconds since the epoch, or the value fixed by the driver's `seed` command. Game code uses
// this instead of reading the clock itself.
long secondsNow();

}  // namespace pine
