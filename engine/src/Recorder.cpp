/*
 * Writes a session to a text file as it happens: the header at once, then inputs, script commands
 * and regular state hashes, and an end line last. Entries pass through write(line), which counts
 * bytes and ends the recording near the size limit, while stepped() flushes what its step added.
 * After finish(), or if the file failed to open, further calls do nothing.
 */
#include "pine/Recorder.h"

#include <utility>

#include "pine/Log.h"
#include "pine/Stage.h"

namespace pine {

namespace {
// Room left for the end line when the file is full.
constexpr std::size_t kEndRoom = 4096;
}  // namespace

Recorder::Recorder(const std::filesystem::path& file, const ReplayFile& header, Hasher hash, Summary summary)
    : file_(file),
      out_(file, std::ios::binary | std::ios::trunc),
      hash_(std::move(hash)),
      summary_(std::move(summary)),
      hashEvery_(header.hashEvery) {
    ok_ = static_cast<bool>(out_);
    if (!ok_) return;
    write(header.headerText());
    out_.flush();
    // The flush pushes the header out, so a file that opens but takes no data is noticed here.
    ok_ = static_cast<bool>(out_);
}

Recorder::~Recorder() {
    finish();
}

void Recorder::write(const std::string& line) {
    if (finished_ || !ok_) return;
    if (bytes_ + line.size() > ReplayFile::kMaxBytes - kEndRoom) {
        logWarning("the recording " + file_.string() + " is full (" +
                   std::to_string(ReplayFile::kMaxBytes >> 20) + " MiB): it ends here");
        finish();
        return;
    }
    out_ << line;
    bytes_ += line.size();
    unflushed_ = true;
}

void Recorder::write(const ReplayFile::Entry& entry) {
    write(ReplayFile::entryText(entry));
}

void Recorder::input(const InputEvent& event) {
    ReplayFile::Entry e;
    e.step = Stage::shared().stepCount();
    e.input = event;
    write(e);
}

void Recorder::stateCommand(const std::vector<std::string>& words) {
    ReplayFile::Entry e;
    e.step = Stage::shared().stepCount();
    e.kind = ReplayFile::Entry::Kind::Script;
    e.words = words;
    write(e);
}

void Recorder::stepped() {
    if (finished_ || !ok_) return;
    const std::uint64_t step = Stage::shared().stepCount();
    // With hashEvery_ at 60, steps 60, 120 and so on get a hash; it must be at least 1, or the
    // remainder divides by zero.
    if (step % static_cast<std::uint64_t>(hashEvery_) == 0) {
        ReplayFile::Entry e;
        e.step = step;
        e.kind = ReplayFile::Entry::Kind::Hash;
        e.hash = hash_();
        write(e);
    }
    if (unflushed_) {
        out_.flush();
        unflushed_ = false;
    }
}

// The destructor calls this too, so a second call has to do nothing; the stage and whatever hash_
// and summary_ read must still be alive then.
void Recorder::finish() {
    if (finished_ || !ok_) return;
    ReplayFile::End end;
    end.step = Stage::shared().stepCount();
    end.hash = hash_();
    if (summary_) end.summary = summary_();
    // Written even when the file is full: the end always fits in the room kept for it.
    out_ << ReplayFile::endText(end);
    out_.flush();
    finished_ = true;
    if (!out_) logError("cannot write the recording " + file_.string());
}

}  // namespace pine
