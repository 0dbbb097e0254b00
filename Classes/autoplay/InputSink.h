#pragma once
// The player's hands: taps and drags at window points and the passing of time. The autoplayer acts only
// through this, the way a tap from the window or the driver reaches the game.

#include "pine/Geometry.h"

class InputSink {
  public:
    virtual ~InputSink() = default;
    // Touch down at `window` (window units, y up), one step, touch up: the driver's `tap`.
    virtual void tap(pine::Vec2 window) = 0;
    // Touch down at `from`, `steps` steps each moving a share of the way, touch up at `to`: the
    // driver's `drag`.
    virtual void drag(pine::Vec2 from, pine::Vec2 to, int steps) = 0;
    // Lets `steps` fixed steps run.
    virtual void wait(int steps) = 0;
};

// The stage's own touch entry and step, as the window and the driver use them.
class StageInput final : public InputSink {
  public:
    void tap(pine::Vec2 window) override;
    void drag(pine::Vec2 from, pine::Vec2 to, int steps) override;
    void wait(int steps) override;
};
