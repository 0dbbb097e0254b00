#include "pine/FramePacer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace pine {

FramePacer::FramePacer(double framesPerSecond)
    : period_(1.0 / framesPerSecond), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

void FramePacer::wait() {
    const auto ticks = static_cast<std::uint64_t>(period_ * frequency_);
    std::uint64_t now = SDL_GetPerformanceCounter();
    lastSleepMs_ = 0.0;
    if (next_ == 0 || now > next_ + ticks) {
        // First frame, or more than a frame late: start the schedule again.
        next_ = now + ticks;
        return;
    }
    if (now < next_) {
        const double ms = static_cast<double>(next_ - now) * 1000.0 / frequency_;
        // Slept right through: the system wakes a sleeper some 0.1 ms late, which the schedule
        // absorbs, where spinning for it would cost a still screen as much as drawing it.
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000.0)));
        lastSleepMs_ = ms;
    }
    next_ += ticks;
}

}  // namespace pine
