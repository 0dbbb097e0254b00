/*
 * Gives a new scene the size of the stage's window.
 */
#include "pine/Scene.h"

#include "pine/Stage.h"

namespace pine {

Scene::Scene() {
    setContentSize(Stage::shared().windowSize());
}

}  // namespace pine
