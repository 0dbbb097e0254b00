/*
 * Feeds a recorded session back into the shared Stage and checks that it unfolds as it did when
 * recorded. Each call of advance() applies the file's entries for the current step, compares state
 * hashes where the recording has them, and then runs one step. The state leaves Running once, for
 * Matched or Diverged, and message_ then holds the outcome. next_ walks the entries front to back
 * and only the front one is compared with the step count, so they must be in step order.
 */
#include "pine/Replayer.h"

#include <utility>

#include "pine/App.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"
#include "pine/StateHash.h"

namespace pine {

Replayer::Replayer(App& app, const ReplayFile& file, std::string name, Build here, Hasher hash,
                   Summary summary)
    : app_(app),
      file_(file),
      name_(std::move(name)),
      here_(std::move(here)),
      hash_(std::move(hash)),
      summary_(std::move(summary)) {}

// The end line decides when there is one; without it the last entry's step stands in, and a file
// with neither gives 0.
std::uint64_t Replayer::lastStep() const {
    if (file_.end) return file_.end->step;
    return file_.entries.empty() ? 0 : file_.entries.back().step;
}

// Where the file came from, when that is not this build: a difference is then no surprise.
std::string Replayer::provenance() const {
    std::string out;
    // A rules hash of 0 on either side, or an empty build name in the file, counts as unknown and
    // adds nothing to the message.
    if (file_.rules && here_.rules && file_.rules != here_.rules)
        out += "; the rules changed since it was recorded (rules " + StateHash::hex(file_.rules) + ", now " +
               StateHash::hex(here_.rules) + ")";
    if (!file_.build.empty() && file_.build != here_.build)
        out += "; recorded by build " + file_.build + ", this is " + here_.build;
    return out;
}

Replayer::State Replayer::diverge(std::uint64_t step, int line, const std::string& what) {
    message_ =
        name_ + ":" + std::to_string(line) + ": step " + std::to_string(step) + ": " + what + provenance();
    return state_ = State::Diverged;
}

void Replayer::apply(const InputEvent& e) {
    Stage& stage = Stage::shared();
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
            stage.touchBegan(e.at);
            break;
        case InputEvent::Kind::TouchMove:
            stage.touchMoved(e.at);
            break;
        case InputEvent::Kind::TouchUp:
            stage.touchEnded(e.at);
            break;
        case InputEvent::Kind::Key:
            stage.keyPressed(e.key);
            break;
        case InputEvent::Kind::Back:
            stage.backKey();
            break;
        case InputEvent::Kind::Hover:
            stage.pointerMoved(e.at);
            break;
        case InputEvent::Kind::PointerLeft:
            stage.pointerLeft();
            break;
        case InputEvent::Kind::Focus:
            app_.setFocused(e.focused);
            break;
        case InputEvent::Kind::Minimise:
            if (app_.onBackground) app_.onBackground();
            break;
        case InputEvent::Kind::Restore:
            if (app_.onForeground) app_.onForeground();
            break;
    }
}

Replayer::State Replayer::advance() {
    // A finished replay stays finished: further calls neither touch the stage nor change the
    // message.
    if (state_ != State::Running) return state_;
    Stage& stage = Stage::shared();
    const std::uint64_t now = stage.stepCount();
    using Kind = ReplayFile::Entry::Kind;
    // An entry stamped 5 is handled while stepCount() is 5, ahead of the step() at the bottom.
    // Entries sharing a step keep their file order, so a hash is taken after the inputs listed
    // before it and ahead of those listed after it.
    while (next_ < file_.entries.size() && file_.entries[next_].step == now) {
        const ReplayFile::Entry& e = file_.entries[next_++];
        switch (e.kind) {
            case Kind::Input:
                apply(e.input);
                ++inputs_;
                break;
            case Kind::Script:
                if (auto error = app_.driver().runStateCommand(e.words)) return diverge(now, e.line, *error);
                break;
            case Kind::Hash: {
                const std::uint64_t got = hash_();
                if (got != e.hash)
                    return diverge(now, e.line,
                                   "the state differs from the recording (hash " + StateHash::hex(got) +
                                       ", recorded " + StateHash::hex(e.hash) + ")");
                ++hashes_;
                break;
            }
        }
    }
    const bool linesLeft = next_ < file_.entries.size();
    // The end is judged once the entries are used up and at exactly its own step; until then the
    // call goes on to run another step.
    if (!linesLeft && file_.end && file_.end->step == now) {
        const std::string summary = summary_ ? summary_() : "";
        const std::uint64_t got = hash_();
        if (summary != file_.end->summary)
            return diverge(now, file_.end->line,
                           "the end differs: " + summary + " (recorded " + file_.end->summary + ")");
        if (got != file_.end->hash)
            return diverge(now, file_.end->line,
                           "the state at the end differs from the recording (hash " + StateHash::hex(got) +
                               ", recorded " + StateHash::hex(file_.end->hash) + ")");
        message_ = name_ + ": replayed " + std::to_string(now) + " steps, " + std::to_string(inputs_) +
                   " inputs; " + std::to_string(hashes_) + " hashes and the end match: " + summary +
                   provenance();
        return state_ = State::Matched;
    }
    if (!linesLeft && !file_.end) {
        message_ = name_ + ": replayed " + std::to_string(now) + " steps, " + std::to_string(inputs_) +
                   " inputs; " + std::to_string(hashes_) +
                   " hashes match (no end line: the recording was cut short)" + provenance();
        return state_ = State::Matched;
    }
    if (stage.isEndRequested()) {
        // With no entries left file_.end must be set, because the case with neither has already
        // returned above.
        const int line = linesLeft ? file_.entries[next_].line : file_.end->line;
        return diverge(now, line, "the game ended here, before the recording did");
    }
    stage.step();
    return state_;
}

}  // namespace pine
