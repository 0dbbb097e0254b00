#pragma once
// The times of the frames the game ran: how long each step and each draw took, and the time since
// the frame before (wall clock, milliseconds). For the on-screen counter and the driver's
// `frametimes` log; they never reach game logic.

#include <chrono>
#include <filesystem>
#include <vector>

namespace pine {

class FrameTimes {
  public:
    struct Frame {
        double stepMs = 0.0;  // the steps run for this frame (0 when none was due)
        double drawMs = 0.0;
        double intervalMs = 0.0;  // since the previous frame began
    };
    using Clock = std::chrono::steady_clock;

    // Marks the start of a frame; the interval is measured from the previous start.
    void beginFrame();
    void stepDone();
    void drawDone();
    // Closes the frame begun last.
    void endFrame();

    const std::vector<Frame>& frames() const { return frames_; }
    void clear() { frames_.clear(); }
    // Forgets all but the last `count` frames (the window keeps a short history).
    void keepLast(std::size_t count);
    // Over the last `count` frames (all when fewer): the median and 99th percentile of the
    // step plus draw time, and frames per second from their intervals.
    double medianMs(std::size_t count) const;
    double p99Ms(std::size_t count) const;
    double framesPerSecond(std::size_t count) const;

    // One line a frame: "frame,step_ms,draw_ms,interval_ms" after a header line.
    bool writeCsv(const std::filesystem::path& file) const;

  private:
    double percentile(std::size_t count, double q) const;

    std::vector<Frame> frames_;
    Frame current_;
    Clock::time_point start_{}, mark_{};
    bool open_ = false;
};

}  // namespace pine
