/*
 * Passes taps, drags and waits straight to the shared stage, advancing it one step at a time so
 * the game runs between touch events.
 */
#include "autoplay/InputSink.h"

#include "pine/Stage.h"

void StageInput::tap(pine::Vec2 window) {
    pine::Stage& stage = pine::Stage::shared();
    stage.touchBegan(window);
    stage.step();
    stage.touchEnded(window);
}

void StageInput::drag(pine::Vec2 from, pine::Vec2 to, int steps) {
    pine::Stage& stage = pine::Stage::shared();
    stage.touchBegan(from);
    for (int i = 1; i <= steps; ++i) {
        stage.step();
        // The share reaches 1 on the last step, so the final move lands on the end point.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        stage.touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    stage.touchEnded(to);
}

void StageInput::wait(int steps) {
    pine::Stage& stage = pine::Stage::shared();
    for (int i = 0; i < steps && !stage.isEndRequested(); ++i) stage.step();
}
