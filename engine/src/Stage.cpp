#include "pine/Stage.h"

#include <algorithm>

#include "pine/Layer.h"
#include "pine/Menu.h"
#include "pine/Renderer.h"
#include "pine/TextureCache.h"

namespace pine {

namespace {

// Visible menus and layers in draw order (back to front); hidden subtrees are skipped.
void collectInputNodes(Node& node, std::vector<Menu*>& menus, std::vector<Layer*>& layers) {
    if (!node.isVisible()) return;
    const auto& kids = node.children();
    // Children with a negative z-order lie behind their parent: orders -1, 0 and 2 give -1, the
    // node, 0, 2. The split needs the children sorted by z-order, as the first loop stops at the
    // first one that is not negative.
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) collectInputNodes(*kids[i], menus, layers);
    if (auto* m = dynamic_cast<Menu*>(&node)) menus.push_back(m);
    if (auto* l = dynamic_cast<Layer*>(&node)) layers.push_back(l);
    for (; i < kids.size(); ++i) collectInputNodes(*kids[i], menus, layers);
}

}  // namespace

Stage& Stage::shared() {
    static Stage stage;
    return stage;
}

// The first scene is entered at once, so it must not be null; a later one is queued for the end of
// a step.
void Stage::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->enterTree();
    running_->finishEnterTree();
}

void Stage::replaceScene(std::unique_ptr<Scene> scene) {
    // A second call before the change destroys the scene that was waiting, which was never
    // entered.
    pending_ = std::move(scene);
}

void Stage::applySceneChange() {
    // A loop, because entering a scene may queue yet another one.
    while (pending_) {
        std::unique_ptr<Scene> old = std::move(running_);
        running_ = std::move(pending_);
        // The touch belonged to the old scene; moves and the release are ignored until the next
        // press.
        touchDown_ = false;
        touchOwner_.reset();
        if (old) {
            if (old->isRunning()) old->exitTree();
            old->cleanupTree();
        }
        running_->enterTree();
        running_->finishEnterTree();
        // The old scene is left before the new one enters, but destroyed only after that.
        old.reset();
        Node::flushRemoved();
    }
}

void Stage::setLoopPaused(bool paused) {
    // Reported on a change only, so a repeated call tells nothing.
    if (paused != loopPaused_) tell({paused ? InputEvent::Kind::Minimise : InputEvent::Kind::Restore});
    loopPaused_ = paused;
}

void Stage::step() {
    ++steps_;
    TextureCache::shared().pump();
    const std::vector<NodeHandle> nodes = Node::tickingNodes();
    // Each node's clock is asked in each phase: a callback may pause or speed up a subtree.
    // A stopped clock's nodes are passed over, so nothing of theirs moves, fires or updates.
    const auto each = [&nodes](const auto& run) {
        for (NodeHandle h : nodes) {
            Node* n = h.get();
            if (!n) continue;
            if (const double scale = n->timeScale(); scale > 0.0) run(*n, scale);
        }
    };
    each([](Node& n, double scale) { n.stepActions(kStepSeconds * scale); });
    each([](Node& n, double scale) { n.stepUpdate(kStepSecondsF * static_cast<float>(scale)); });
    each([](Node& n, double scale) { n.stepTimers(kStepSeconds * scale); });
    Node::flushRemoved();
    applySceneChange();
    if (stepObserver_) stepObserver_();
}

void Stage::render(Renderer& renderer, Color4 clear, const std::function<void(Renderer&)>& over) {
    if (running_ && TextureCache::shared().hasUndecoded()) {
        // Pictures shown for the first time are decoded together, on several threads.
        std::vector<Texture*> undecoded;
        renderer.setCollecting(&undecoded);
        running_->visit(renderer, DrawContext{Affine{}, Color4{}});
        // Collecting must be off again before the second visit, which does the drawing.
        renderer.setCollecting(nullptr);
        TextureCache::shared().decodeLazy(undecoded);
    }
    renderer.beginFrame(clear);
    if (running_) running_->visit(renderer, DrawContext{Affine{}, Color4{}});
    if (over) over(renderer);
    renderer.endFrame();
}

void Stage::touchBegan(Vec2 location) {
    tell({InputEvent::Kind::TouchDown, location});
    // One touch at a time: a second press is ignored until the first ends, even when nobody took
    // the first.
    if (touchDown_ || !running_) return;
    touchDown_ = true;
    touch_ = Touch{0, location, location, location};
    touchOwner_.reset();

    std::vector<Menu*> menus;
    std::vector<Layer*> layers;
    collectInputNodes(*running_, menus, layers);
    // Handlers may detach nodes; detached nodes stay allocated until the end of the step.
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        if ((*it)->isRunning() && (*it)->touchBegan(touch_)) {
            touchOwner_ = (*it)->handle();
            ownerIsMenu_ = true;
            return;
        }
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer* l = *it;
        // Checked again here because a handler called earlier in this press may have hidden or
        // detached the layer.
        if (l->isRunning() && l->isTouchEnabled() && l->isVisibleInTree() && l->onTouchBegan(touch_)) {
            touchOwner_ = l->handle();
            ownerIsMenu_ = false;
            return;
        }
    }
}

void Stage::touchMoved(Vec2 location) {
    tell({InputEvent::Kind::TouchMove, location});
    if (!touchDown_) return;
    // Shifted before the new place is stored: after x = 10, 15, 18 the owner sees 15 as previous
    // and 18 as current.
    touch_.previousLocation = touch_.location;
    touch_.location = location;
    Node* owner = touchOwner_.get();
    if (!owner || !owner->isRunning()) return;
    // The casts rely on ownerIsMenu_ being set together with touchOwner_.
    if (ownerIsMenu_) {
        static_cast<Menu*>(owner)->touchMoved(touch_);
    } else {
        static_cast<Layer*>(owner)->onTouchMoved(touch_);
    }
}

void Stage::touchEnded(Vec2 location) {
    tell({InputEvent::Kind::TouchUp, location});
    if (!touchDown_) return;
    touchDown_ = false;
    touch_.previousLocation = touch_.location;
    touch_.location = location;
    Node* owner = touchOwner_.get();
    // Cleared before the handler runs, so a touch begun from inside it is not wiped afterwards.
    touchOwner_.reset();
    if (!owner || !owner->isRunning()) return;
    if (ownerIsMenu_) {
        static_cast<Menu*>(owner)->touchEnded(touch_);
    } else {
        static_cast<Layer*>(owner)->onTouchEnded(touch_);
    }
}

void Stage::backKey() {
    tell({InputEvent::Kind::Back});
    if (!running_) return;
    std::vector<Menu*> menus;
    std::vector<Layer*> layers;
    collectInputNodes(*running_, menus, layers);
    // Handles, since a handler may remove other layers; each is looked up and checked again just
    // before its call. Every listening layer gets the key, front to back, whereas keyPressed()
    // stops at the first that accepts.
    std::vector<NodeHandle> handles;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if ((*it)->isBackKeyEnabled()) handles.push_back((*it)->handle());
    for (NodeHandle h : handles)
        if (auto* l = static_cast<Layer*>(h.get()); l && l->isRunning() && l->isBackKeyEnabled())
            l->onBackKey();
}

void Stage::pointerMoved(Vec2 location) {
    // Hover stays as it is while a touch is down.
    if (touchDown_ || !running_) return;
    std::vector<Menu*> menus;
    std::vector<Layer*> layers;
    collectInputNodes(*running_, menus, layers);
    MenuItem* target = nullptr;
    for (auto it = menus.rbegin(); it != menus.rend() && !target; ++it) target = (*it)->tappableAt(location);
    auto* before = static_cast<MenuItem*>(hovered_.get());
    // No event while the pointer stays on the same item, or on none.
    if (before == target) return;
    tell({InputEvent::Kind::Hover, location});
    if (before) before->setHovered(false);
    if (target) target->setHovered(true);
    hovered_ = target ? target->handle() : NodeHandle{};
}

void Stage::pointerLeft() {
    if (auto* item = static_cast<MenuItem*>(hovered_.get())) {
        tell({InputEvent::Kind::PointerLeft});
        item->setHovered(false);
    }
    hovered_.reset();
}

bool Stage::keyPressed(Key key) {
    // Escape counts as handled even when no layer listens for the back key.
    if (key == Key::Escape) {
        backKey();
        return true;
    }
    tell({InputEvent::Kind::Key, {}, key});
    if (!running_) return false;
    std::vector<Menu*> menus;
    std::vector<Layer*> layers;
    collectInputNodes(*running_, menus, layers);
    std::vector<NodeHandle> handles;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if ((*it)->isKeyEnabled()) handles.push_back((*it)->handle());
    for (NodeHandle h : handles)
        if (auto* l = static_cast<Layer*>(h.get());
            l && l->isRunning() && l->isKeyEnabled() && l->onKeyPressed(key))
            return true;
    return false;
}

namespace {
// Gathers handles rather than pointers, because a focus handler may remove layers still on the
// list.
void collectLayers(Node& node, std::vector<NodeHandle>& out) {
    if (dynamic_cast<Layer*>(&node)) out.push_back(node.handle());
    for (const auto& kid : node.children()) collectLayers(*kid, out);
}
}  // namespace

void Stage::focusChanged(bool focused) {
    tell({InputEvent::Kind::Focus, {}, Key::Unknown, focused});
    if (!running_) return;
    // Hidden layers too: an overlay that is not showing may still hold a paused state.
    std::vector<NodeHandle> handles;
    collectLayers(*running_, handles);
    for (NodeHandle h : handles)
        if (auto* l = static_cast<Layer*>(h.get()); l && l->isRunning()) l->onFocusChanged(focused);
}

// Drops a waiting scene without entering it, then takes the running one down in the order exit,
// cleanup, destroy. The step observer stays set.
void Stage::reset() {
    pending_.reset();
    if (running_) {
        if (running_->isRunning()) running_->exitTree();
        running_->cleanupTree();
        running_.reset();
    }
    Node::flushRemoved();
    touchDown_ = false;
    touchOwner_.reset();
    hovered_.reset();
    endRequested_ = false;
    loopPaused_ = false;
    steps_ = 0;
}

}  // namespace pine
