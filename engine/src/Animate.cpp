/*
 * Picks the picture a sprite shows from the time elapsed, so a long dt skips frames instead of
 * showing them late. start() clears the clock and keeps the sprite's current frame; step() adds
 * time and returns -1 while the animation goes on, or the unused time once it has ended. A target
 * that is not a Sprite runs the clock but shows nothing.
 */
#include "pine/Animate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pine/IntervalAction.h"
#include "pine/Sprite.h"

namespace pine {

Animate::Animate(std::vector<SpriteFramePtr> frames, double delay, bool loop, bool restoreOriginal)
    : frames_(std::move(frames)), delay_(std::max(delay, 0.0)), loop_(loop), restore_(restoreOriginal) {}

void Animate::start(Node& target) {
    elapsed_ = 0.0;
    showing_ = false;
    auto* sprite = dynamic_cast<Sprite*>(&target);
    original_ = sprite ? sprite->frame() : nullptr;
}

double Animate::step(Node& target, double dt) {
    elapsed_ += std::max(dt, 0.0);
    auto* sprite = dynamic_cast<Sprite*>(&target);
    const double length = static_cast<double>(frames_.size()) * delay_;

    if (!loop_ && elapsed_ + kTimeEpsilon >= length) {
        if (sprite) {
            if (restore_)
                sprite->setFrame(original_);
            else if (!frames_.empty())
                sprite->setFrame(frames_.back());
        }
        return std::max(elapsed_ - length, 0.0);
    }
    if (frames_.empty()) return -1.0;

    std::size_t index = 0;
    if (delay_ > 0.0) {
        if (loop_ && elapsed_ + kTimeEpsilon >= length) {
            // Keeps the clock within one round, so that hours of looping lose no precision.
            elapsed_ = std::fmod(elapsed_, length);
            // fmod leaves a value just under `length` as it is; this makes it slightly negative,
            // and the clamp below turns it into the start of the next round.
            if (elapsed_ + kTimeEpsilon >= length) elapsed_ -= length;
            elapsed_ = std::max(elapsed_, 0.0);
        }
        // With a delay of 0.1, an elapsed 0.25 gives index 2.
        index = static_cast<std::size_t>((elapsed_ + kTimeEpsilon) / delay_);
        index = std::min(index, frames_.size() - 1);
    }
    if (sprite && (!showing_ || index != shown_)) {
        sprite->setFrame(frames_[index]);
        shown_ = index;
        showing_ = true;
    }
    return -1.0;
}

double Animate::duration() const {
    return loop_ ? std::numeric_limits<double>::infinity() : static_cast<double>(frames_.size()) * delay_;
}

}  // namespace pine
