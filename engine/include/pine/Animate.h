#pragma once
// Frame animation of a sprite: each frame shows for `delay` seconds, in order. Played once it
// lasts frames x delay and ends on the last frame, or on the frame the sprite had before when
// `restoreOriginal` is set; looped it never ends. On a node that is not a sprite it only keeps time.

#include <cstddef>
#include <vector>

#include "pine/Action.h"
#include "pine/SpriteFrame.h"

namespace pine {

class Animate : public Action {
  public:
    Animate(std::vector<SpriteFramePtr> frames, double delay, bool loop, bool restoreOriginal = false);

    void start(Node& target) override;
    double step(Node& target, double dt) override;
    double duration() const override;

    const std::vector<SpriteFramePtr>& frames() const { return frames_; }

  private:
    std::vector<SpriteFramePtr> frames_;
    double delay_;
    bool loop_;
    bool restore_;
    double elapsed_ = 0.0;  // within the current round when looping
    std::size_t shown_ = 0;
    bool showing_ = false;  // shown_ is on the sprite
    SpriteFramePtr original_;
};

}  // namespace pine
