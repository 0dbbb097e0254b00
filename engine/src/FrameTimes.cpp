/*
 * Measures how long each frame spends stepping and drawing, and summarises the history. The order
 * is beginFrame, stepDone, drawDone, endFrame: each Done call charges the time since mark_ to its
 * own part and moves mark_ on. endFrame then stores the frame in frames_, from which the
 * statistics and the CSV are computed.
 */
#include "pine/FrameTimes.h"

#include <algorithm>
#include <fstream>

namespace pine {

namespace {
double msBetween(FrameTimes::Clock::time_point a, FrameTimes::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

void FrameTimes::beginFrame() {
    const auto now = Clock::now();
    current_ = Frame{};
    // The first frame has no earlier start to measure from.
    if (start_ != Clock::time_point{}) current_.intervalMs = msBetween(start_, now);
    start_ = mark_ = now;
    open_ = true;
}

void FrameTimes::stepDone() {
    const auto now = Clock::now();
    current_.stepMs += msBetween(mark_, now);
    mark_ = now;
}

void FrameTimes::drawDone() {
    const auto now = Clock::now();
    current_.drawMs += msBetween(mark_, now);
    mark_ = now;
}

void FrameTimes::endFrame() {
    // A second call without a new beginFrame adds nothing.
    if (!open_) return;
    open_ = false;
    frames_.push_back(current_);
}

void FrameTimes::keepLast(std::size_t count) {
    // Trimmed in chunks so that a frame does not pay for moving the whole history.
    if (frames_.size() > 2 * count)
        frames_.erase(frames_.begin(), frames_.end() - static_cast<std::ptrdiff_t>(count));
}

double FrameTimes::percentile(std::size_t count, double q) const {
    const std::size_t n = std::min(count, frames_.size());
    if (n == 0) return 0.0;
    std::vector<double> ms;
    ms.reserve(n);
    for (std::size_t i = frames_.size() - n; i < frames_.size(); ++i)
        ms.push_back(frames_[i].stepMs + frames_[i].drawMs);
    std::sort(ms.begin(), ms.end());
    // Picks a sample without interpolating: of 60, q 0.99 takes index 59, the slowest, and q 0.5
    // takes index 30. The clamp keeps q 1.0 inside the vector.
    return ms[std::min(n - 1, static_cast<std::size_t>(q * static_cast<double>(n)))];
}

double FrameTimes::medianMs(std::size_t count) const {
    return percentile(count, 0.5);
}

double FrameTimes::p99Ms(std::size_t count) const {
    return percentile(count, 0.99);
}

double FrameTimes::framesPerSecond(std::size_t count) const {
    const std::size_t n = std::min(count, frames_.size());
    double total = 0.0;
    std::size_t used = 0;
    for (std::size_t i = frames_.size() - n; i < frames_.size(); ++i)
        if (frames_[i].intervalMs > 0.0) {
            total += frames_[i].intervalMs;
            ++used;
        }
    // The rate comes from the summed time: intervals of 10 and 30 ms give 2000 / 40 = 50, not the
    // mean of 100 and 33.
    return total > 0.0 ? 1000.0 * static_cast<double>(used) / total : 0.0;
}

bool FrameTimes::writeCsv(const std::filesystem::path& file) const {
    if (file.has_parent_path()) {
        std::error_code ec;
        // An error here is not reported by itself; if the file then cannot be opened, the stream's
        // state makes the result false.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream out(file);
    out << "frame,step_ms,draw_ms,interval_ms\n";
    for (std::size_t i = 0; i < frames_.size(); ++i)
        out << i + 1 << ',' << frames_[i].stepMs << ',' << frames_[i].drawMs << ',' << frames_[i].intervalMs
            << '\n';
    return static_cast<bool>(out);
}

}  // namespace pine
