#include "autoplay/InputSink.h"

#include "pine/Stage.h"

void StageInput::tap(pine::Vec2 window) {
    pine::Stage& stage = pine::Stage::shared();
    stage.touchBegan(window);
    stage.step();
    stage.touchEnded(window);
}

void StageInput::wait(int steps) {
    pine::Stage& stage = pine::Stage::shared();
    for (int i = 0; i < steps && !stage.isEndRequested(); ++i) stage.step();
}
