#include "pine/ScriptRunner.h"
#include "LineWords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "pine/ParseNumber.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"

namespace pine {

namespace {

// Seconds as the driver takes them, or nothing (the driver then says what is wrong).
std::optional<long> stepsOf(const std::string& seconds) {
    char* end = nullptr;
    const double s = std::strtod(seconds.c_str(), &end);
    if (seconds.empty() || end != seconds.c_str() + seconds.size() || !std::isfinite(s) || s < 0)
        return std::nullopt;
    return std::lround(s / kStepSeconds);
}

}  // namespace

void ScriptRunner::submit(const std::string& text, const std::string& source, bool realtime, Done done) {
    Run run;
    run.source = source;
    run.realtime = realtime;
    run.done = std::move(done);
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words = lineWords(line);
        if (!words.empty()) run.lines.push_back({number, std::move(words)});
    }
    runs_.push_back(std::move(run));
}

bool ScriptRunner::advance(Run& run, std::optional<std::string>& error) {
    if (Stage::shared().isEndRequested()) {
        if (run.next < run.lines.size() || run.stepsLeft > 0 || !run.until.empty())
            error = "the game has ended";
        return false;
    }
    if (run.stepsLeft > 0) {
        --run.stepsLeft;
        error = driver_.command({"frames", "1"});
        return !error;
    }
    if (!run.until.empty()) {
        const std::optional<std::string> failed = driver_.command(run.until);
        if (!failed) {
            run.until.clear();
            return true;
        }
        if (run.untilLeft <= 0) {
            error = "wait_until: after " + run.untilSeconds + " s, " + *failed;
            return false;
        }
        --run.untilLeft;
        error = driver_.command({"frames", "1"});
        return !error;
    }
    if (run.next >= run.lines.size()) return false;
    const Line& line = run.lines[run.next++];
    run.current = line.number;
    const std::vector<std::string>& w = line.words;
    // Bad arguments go on to the driver, whose messages are those of a script file.
    long n = 0;
    if (w[0] == "frames" && w.size() == 2 && parseWhole(w[1], n) && n >= 0) {
        run.stepsLeft = n;
        return true;
    }
    if (w[0] == "wait" && w.size() == 2) {
        if (const std::optional<long> steps = stepsOf(w[1])) {
            run.stepsLeft = *steps;
            return true;
        }
    }
    if (w[0] == "wait_until" && w.size() == 5) {
        if (const std::optional<long> steps = stepsOf(w[1])) {
            run.until = {"expect", w[2], w[3], w[4]};
            run.untilLeft = *steps;
            run.untilSeconds = w[1];
            return true;
        }
    }
    if (w[0] == "quit") {
        run.next = run.lines.size();
        return false;
    }
    error = driver_.command(w);
    return !error;
}

void ScriptRunner::frame(int due, const std::function<bool()>& full) {
    const Stage& stage = Stage::shared();
    const std::uint64_t first = stage.stepCount();
    while (!runs_.empty()) {
        Run& run = runs_.front();
        const std::uint64_t taken = stage.stepCount() - first;
        if (run.realtime ? taken >= static_cast<std::uint64_t>(std::max(due, 0)) : taken > 0 && full()) break;
        std::optional<std::string> error;
        if (advance(run, error)) continue;
        Run ended = std::move(run);
        runs_.pop_front();
        // The callback may queue another script: the queue is whole again before it runs.
        if (ended.done)
            ended.done(error ? std::optional<std::string>(ended.source + ":" + std::to_string(ended.current) +
                                                          ": " + *error)
                             : std::nullopt);
    }
}

}  // namespace pine
