/*
 * Sizes a layer to the window at construction and supplies input handlers that do nothing,
 * returning false where an answer is needed.
 */
#include "pine/Layer.h"

#include "pine/Stage.h"

namespace pine {

Layer::Layer() {
    setContentSize(Stage::shared().windowSize());
}

bool Layer::onTouchBegan(const Touch&) {
    return false;
}
void Layer::onTouchMoved(const Touch&) {}
void Layer::onTouchEnded(const Touch&) {}
void Layer::onTouchCancelled(const Touch&) {}
void Layer::onBackKey() {}
bool Layer::onKeyPressed(Key) {
    return false;
}
void Layer::onFocusChanged(bool) {}

}  // namespace pine
