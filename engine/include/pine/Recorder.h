#pragma once
// Writes a replay while the game runs (--record FILE): the header first, then every input the
// Stage takes and every state command of a script, each with the step it comes before, and the
// state hash every `hashEvery` steps. Lines reach the file at the end of the step that made them,
// so a run that crashes still leaves a replay of everything up to its last step.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pine/InputEvent.h"
#include "pine/ReplayFile.h"

namespace pine {

class Recorder {
  public:
    using Hasher = std::function<std::uint64_t()>;
    using Summary = std::function<std::string()>;

    // Writes `header` to `file` at once; ok() is false when it cannot be written.
    Recorder(const std::filesystem::path& file, const ReplayFile& header, Hasher hash, Summary summary);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool ok() const { return ok_; }

    void input(const InputEvent& event);
    void stateCommand(const std::vector<std::string>& words);
    // After each step: the hash when the step is a multiple of hashEvery; lines so far to disk.
    void stepped();
    // The end line (hash and the game's summary, at the current step); nothing is written after
    // it. A file that would grow past ReplayFile::kMaxBytes ends early this way, with a warning.
    void finish();

  private:
    void write(const ReplayFile::Entry& entry);
    void write(const std::string& line);

    std::filesystem::path file_;
    std::ofstream out_;
    Hasher hash_;
    Summary summary_;
    int hashEvery_ = 60;
    std::size_t bytes_ = 0;
    bool ok_ = false;
    bool finished_ = false;
    bool unflushed_ = false;
};

}  // namespace pine
