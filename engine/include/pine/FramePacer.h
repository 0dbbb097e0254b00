#pragma once
// Keeps the window's frame loop at its frame rate where presenting does not wait for the display
// (no vsync, a software renderer, a remote desktop): after each present it sleeps until the next
// frame is due, so a still screen costs little CPU. Where vsync holds, present already waited and
// nothing more is slept.

#include <cstdint>

namespace pine {

class FramePacer {
  public:
    explicit FramePacer(double framesPerSecond = 60.0);

    // Sleeps until the next frame is due. After a stall the schedule starts again from now, so
    // slow frames are never followed by a burst of fast ones.
    void wait();
    // Milliseconds slept by the last wait().
    double lastSleepMs() const { return lastSleepMs_; }

  private:
    double period_;     // seconds
    double frequency_;  // counter ticks a second
    std::uint64_t next_ = 0;
    double lastSleepMs_ = 0.0;
};

}  // namespace pine
