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
        // The system wakes a sleeper a little late: sleep all but the last 0.2 ms, then yield.
        if (ms > 0.3)
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>((ms - 0.2) * 1000.0)));
        while (SDL_GetPerformanceCounter() < next_) std::this_thread::yield();
        lastSleepMs_ = ms;
    }
    next_ += ticks;
}

}  // namespace pine
