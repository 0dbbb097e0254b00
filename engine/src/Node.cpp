#include "pine/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "pine/Action.h"
#include "pine/Clock.h"
#include "pine/Log.h"
#include "pine/NodeRegistry.h"
#include "pine/Renderer.h"

namespace pine {

namespace {

// One counter serves all nodes, so siblings of equal z have a strict order and std::sort, which is
// not stable, still gives a repeatable result.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Nodes removed from the tree wait here until the end of the step.
std::vector<std::unique_ptr<Node>>& graveyard() {
    static std::vector<std::unique_ptr<Node>> g;
    return g;
}

// Handles instead of pointers: a node destroyed while listed resolves to null and is dropped by
// tickingNodes().
std::vector<NodeHandle>& tickers() {
    static std::vector<NodeHandle> t;
    return t;
}

// Rounds to nearest, and 255 is neutral: 255 * 200 gives 51127 / 255 = 200. Plain truncation
// without the 127 would darken deep trees step by step.
std::uint8_t mul8(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

}  // namespace

struct Node::Timer {
    std::string key;
    std::function<void(float)> fn;
    double interval = 0.0;
    unsigned repeat = kRepeatForever;  // further calls after the first
    // Added to the interval for the first call alone.
    double delay = 0.0;
    double elapsed = 0.0;
    unsigned fired = 0;
    bool dead = false;
};

Node::Node() : arrival_(nextArrival()), handle_(NodeRegistry::add(this)) {}

Node::~Node() {
    // Children go first so that their handles die before ours.
    children_.clear();
    NodeRegistry::remove(handle_);
}

// --- tree ---------------------------------------------------------------------------------

Node* Node::addChild(std::unique_ptr<Node> child, int z, int tag) {
    if (!child) return nullptr;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    // kNoTag leaves a tag the child already has.
    if (tag != kNoTag) raw->tag_ = tag;
    // A fresh number puts a node that is added again behind its siblings of the same z.
    raw->arrival_ = nextArrival();
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    // Two passes: the whole subtree has entered before the first finish callback runs. Under a
    // parent that is not running, both wait until the parent enters.
    if (running_) {
        raw->enterTree();
        raw->finishEnterTree();
    }
    return raw;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    // After a removal parent_ is null, so asking a second time does nothing.
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // onExit() runs while the child still has its parent. Cleanup comes second so that actions and
    // timers started in onExit() are dropped too.
    if (child->running_) child->exitTree();
    child->cleanupTree();
    child->parent_ = nullptr;
    graveyard().push_back(std::move(*it));
    children_.erase(it);
}

void Node::removeChildByTag(int tag) {
    if (Node* c = childByTag(tag)) removeChild(c);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

Node* Node::childByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

// The reference is to the live list: adding or removing children while iterating over it
// invalidates the iteration.
const std::vector<std::unique_ptr<Node>>& Node::children() {
    sortChildren();
    return children_;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const auto& l, const auto& r) {
        return l->z_ != r->z_ ? l->z_ < r->z_ : l->arrival_ < r->arrival_;
    });
    childrenDirty_ = false;
}

void Node::flushRemoved() {
    // Destructors may remove further nodes; keep going until none are left.
    while (!graveyard().empty()) {
        // The list is detached first, because a destructor that removes nodes pushes onto
        // graveyard(), which must not be the vector being cleared.
        auto batch = std::move(graveyard());
        graveyard().clear();
        batch.clear();
    }
}

// --- placement ----------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    position_ = p;
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
}
void Node::setContentSize(Size s) {
    contentSize_ = s;
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
}

void Node::setZOrder(int z) {
    z_ = z;
    // Sorting is put off until the next children() or visit(), so many changes in one step cost
    // one sort.
    if (parent_) parent_->childrenDirty_ = true;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setClipRect(const Rect& windowRect) {
    hasClip_ = true;
    clip_ = windowRect;
}

// --- transforms ---------------------------------------------------------------------------

Affine Node::nodeToParent() const {
    const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(radians));
    const float sn = static_cast<float>(std::sin(radians));
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    Affine t;
    // Clockwise rotation in a y-up space.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // The anchor is the local point that lands on position_. For a 100 by 50 node with anchor
    // (0.5, 0.5), unrotated and unscaled, the origin ends up at position_ minus (50, 25).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    // Ancestors multiply from the left, so the node's own transform applies first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Vec2 Node::toNodeSpace(Vec2 world) const {
    return nodeToWorld().inverse().apply(world);
}
Vec2 Node::toWorldSpace(Vec2 local) const {
    return nodeToWorld().apply(local);
}

// The box is in the parent's space. All four corners are needed since rotation can make any of
// them the extreme: a 100 by 50 node turned by 90 degrees gives a box 50 wide and 100 high.
Rect Node::boundingBox() const {
    const Affine t = nodeToParent();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                             t.apply({contentSize_.width, contentSize_.height}),
                             t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- actions ------------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    raw->start(*this);
    actions_.push_back(std::move(action));
    markTicking();
    // The node owns the action, so this pointer dangles once the action has finished or been
    // stopped and is erased.
    return raw;
}

void Node::stopAllActions() {
    // During a step the list must stay intact, as the action now running may be the one that asked
    // for the stop.
    if (steppingActions_) {
        for (auto& a : actions_) a->markStopped();
    } else {
        actions_.clear();
    }
}

void Node::stopAction(const Action* action) {
    for (auto& a : actions_)
        if (a.get() == action) a->markStopped();
    if (!steppingActions_) std::erase_if(actions_, [](const auto& a) { return a->isStopped(); });
}

// Stops the first live action with the tag; further ones with the same tag go on running.
void Node::stopActionByTag(int tag) {
    for (auto& a : actions_)
        if (a->tag() == tag && !a->isStopped()) {
            a->markStopped();
            break;
        }
    if (!steppingActions_) std::erase_if(actions_, [](const auto& a) { return a->isStopped(); });
}

Action* Node::actionByTag(int tag) const {
    for (const auto& a : actions_)
        if (a->tag() == tag && !a->isStopped()) return a.get();
    return nullptr;
}

std::size_t Node::runningActionCount() const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](const auto& a) { return !a->isStopped(); }));
}

void Node::stepActions(double dt) {
    if (!running_ || actions_.empty()) return;
    steppingActions_ = true;
    // Actions started during this step begin with the next one.
    const std::size_t count = actions_.size();
    // running_ is tested again on each pass because an action may take this node out of the tree.
    for (std::size_t i = 0; i < count && running_; ++i) {
        // Taken as a raw pointer because step() may add actions and reallocate the vector; the
        // action itself stays where it is.
        Action* a = actions_[i].get();
        if (a->isStopped()) continue;
        // A negative result means the action needs more time; zero or above ends it.
        if (a->step(*this, dt) >= 0.0) a->markStopped();
    }
    steppingActions_ = false;
    std::erase_if(actions_, [](const auto& a) { return a->isStopped(); });
}

// --- scheduling ---------------------------------------------------------------------------

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    markTicking();
}

void Node::unscheduleUpdate() {
    // The node stays on the ticking list until tickingNodes() finds it has nothing left to do.
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::stepUpdate(float dt) {
    if (running_ && updateScheduled_) update(dt);
}

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                    float delay) {
    // A key names one live timer, so scheduling it again replaces the old one and restarts its
    // timing.
    unschedule(key);
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0, static_cast<double>(interval));
    t->repeat = repeat;
    t->delay = std::max(0.0, static_cast<double>(delay));
    timers_.push_back(std::move(t));
    markTicking();
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    // With interval 0 and repeat 0 the timer is due after the delay alone and dies at its first
    // call.
    schedule(key, std::move(fn), 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    for (auto& t : timers_)
        if (t->key == key) t->dead = true;
    if (!steppingTimers_) std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->key == key; });
}

void Node::unscheduleAll() {
    updateScheduled_ = false;
    for (auto& t : timers_) t->dead = true;
    if (!steppingTimers_) timers_.clear();
}

void Node::setClock(std::shared_ptr<const Clock> clock) {
    clock_ = std::move(clock);
}

const Clock* Node::clock() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->clock_) return n->clock_.get();
    return nullptr;
}

double Node::timeScale() const {
    const Clock* c = clock();
    return c ? c->scale() : 1.0;
}

// Each timer fires at most once per step; time left over stays in elapsed. With interval 0.5, no
// delay and steps of 0.2, it fires on the third step at 0.6 and carries 0.1 over, so the next call
// is due 0.4 later and the rhythm does not drift.
void Node::stepTimers(double dt) {
    if (!running_ || timers_.empty()) return;
    steppingTimers_ = true;
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count && running_; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead) continue;
        t->elapsed += dt;
        const double due = t->fired == 0 ? t->delay + t->interval : t->interval;
        // The tolerance keeps a rounding error from pushing a call into the next step.
        if (t->elapsed + kTimeEpsilon < due) continue;
        // An every-step timer reports the step; others the time since they last fired.
        const double reported = t->interval > 0.0 ? t->elapsed : dt;
        t->elapsed = std::max(0.0, t->elapsed - due);
        ++t->fired;
        // repeat = 2 gives three calls. The mark is set before the callback runs, so that callback
        // sees the key as free and can schedule it again.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) t->dead = true;
        auto fn = t->fn;  // the callback may replace or drop this timer
        fn(static_cast<float>(reported));
    }
    steppingTimers_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

void Node::markTicking() {
    // The flag keeps a node from being listed, and so stepped, twice.
    if (ticking_) return;
    ticking_ = true;
    tickers().push_back(handle_);
}

std::vector<NodeHandle> Node::tickingNodes() {
    auto& list = tickers();
    std::erase_if(list, [](NodeHandle h) {
        Node* n = h.get();
        if (!n) return true;
        if (n->actions_.empty() && n->timers_.empty() && !n->updateScheduled_) {
            // Cleared so that markTicking() can list the node again later. Nodes outside the tree
            // stay listed while they have work; the step methods skip them through running_.
            n->ticking_ = false;
            return true;
        }
        return false;
    });
    // Returned as a copy, so callbacks may start new tickers while the caller walks it.
    return list;
}

// --- lifecycle ----------------------------------------------------------------------------

void Node::onEnter() {}
void Node::onEnterTransitionDidFinish() {}
void Node::onExit() {}

namespace {
// Handles let the walk notice a child that a callback has destroyed: get() then returns null.
std::vector<NodeHandle> childHandles(const std::vector<std::unique_ptr<Node>>& children) {
    std::vector<NodeHandle> out;
    out.reserve(children.size());
    for (const auto& c : children) out.push_back(c->handle());
    return out;
}
}  // namespace

void Node::enterTree() {
    // Set before onEnter(), so children added there enter at once through addChild(); the loop
    // below skips them because they are already running.
    running_ = true;
    onEnter();
    // A callback may add or remove children: walk a snapshot.
    for (NodeHandle h : childHandles(children_))
        if (Node* c = h.get(); c && c->parent_ == this && !c->running_) c->enterTree();
}

void Node::finishEnterTree() {
    onEnterTransitionDidFinish();
    for (NodeHandle h : childHandles(children_))
        if (Node* c = h.get(); c && c->parent_ == this && c->running_) c->finishEnterTree();
}

// The reverse of entering: children leave before their parent, and running_ is still true during a
// node's own onExit().
void Node::exitTree() {
    for (NodeHandle h : childHandles(children_))
        if (Node* c = h.get(); c && c->parent_ == this && c->running_) c->exitTree();
    onExit();
    running_ = false;
}

void Node::cleanupTree() {
    stopAllActions();
    unscheduleAll();
    for (auto& c : children_) c->cleanupTree();
}

std::string Node::debugName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the buffer needs free, which accepts null after a
    // failure. The name was copied before this.
    std::free(demangled);
    return name;
}

// --- drawing ------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const DrawContext& parent) {
    // Hiding a node hides its whole subtree, since the children are visited from here.
    if (!visible_) return;
    DrawContext ctx;
    ctx.world = parent.world * nodeToParent();
    ctx.color = {mul8(parent.color.r, color_.r), mul8(parent.color.g, color_.g),
                 mul8(parent.color.b, color_.b), mul8(parent.color.a, opacity_)};
    if (hasClip_) renderer.pushClip(clip_);
    sortChildren();
    std::size_t i = 0;
    // Children with negative z are drawn behind the node, the rest in front: z of -1, 0 and 2
    // gives -1, the node, 0, 2. This relies on the sort above.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, ctx);
    draw(renderer, ctx);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, ctx);
    if (hasClip_) renderer.popClip();
}

void Node::draw(Renderer&, const DrawContext&) {}

}  // namespace pine
