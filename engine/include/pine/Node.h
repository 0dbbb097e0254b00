#pragma once
// The scene-tree node. A node owns its children (and only they own nodes), its running actions
// and its timers. Positions are in the parent's space; rotation is degrees clockwise; times are
// seconds of game time.
//
// Removal is safe from anywhere, including a callback of the node being removed: the node leaves
// the tree at once (it no longer draws, takes touches, or runs actions and timers) and is
// destroyed at the end of the current step (see Node::flushRemoved).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pine/Geometry.h"
#include "pine/NodeHandle.h"

namespace pine {

class Action;
class Clock;
class Renderer;

inline constexpr int kNoTag = -1;
inline constexpr unsigned kRepeatForever = ~0u;

struct DrawContext {
    Affine world;  // node space -> window units (y up)
    Color4 color;  // tint and opacity inherited from the ancestors, multiplied in
};

class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree ---------------------------------------------------------------------------
    // Adds a child. Later children are drawn above earlier ones of the same z.
    // Returns the child, still owned by this node.
    Node* addChild(std::unique_ptr<Node> child, int z = 0, int tag = kNoTag);
    template <class T>
    T* add(std::unique_ptr<T> child, int z = 0, int tag = kNoTag) {
        return static_cast<T*>(addChild(std::move(child), z, tag));
    }
    // Leaves the parent now; destroyed with its subtree at the end of the step. Its actions and
    // timers (and those of its subtree) stop.
    void removeFromParent();
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeAllChildren();
    Node* parent() const { return parent_; }
    Node* childByTag(int tag) const;
    // Children in draw order (z, then insertion).
    const std::vector<std::unique_ptr<Node>>& children();
    std::size_t childCount() const { return children_.size(); }

    // --- placement ----------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    // Fraction of the content size that sits on the position. Default (0, 0); sprites (0.5, 0.5).
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Only meaningful when both scales are equal.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise);
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    int zOrder() const { return z_; }
    // Re-sorts among the siblings; ties keep insertion order.
    void setZOrder(int z);
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // --- look ---------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // True when this node and every ancestor is visible.
    bool isVisibleInTree() const;
    std::uint8_t opacity() const { return opacity_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3 color() const { return color_; }
    // Multiplies this node's pictures and those of its subtree.
    void setColor(Color3 c) { color_ = c; }
    // Draws nothing outside this rectangle (window units, y up) while the subtree is drawn.
    void setClipRect(const Rect& windowRect);
    void clearClipRect() { hasClip_ = false; }

    // --- transforms ---------------------------------------------------------------------
    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;
    // Box of the content in the parent's space.
    Rect boundingBox() const;

    // --- actions ------------------------------------------------------------------------
    // Starts an action on this node. It runs while the node is on the running stage.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(const Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t runningActionCount() const;

    // --- scheduling ---------------------------------------------------------------------
    // update(dt) every step, in the order the nodes asked for it.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    // fn(dt) every `interval` seconds (0 = every step), `repeat` further times after the first
    // (kRepeatForever = until unscheduled), first call after `delay` + `interval`.
    // A timer of the same key replaces the old one.
    void schedule(const std::string& key, std::function<void(float)> fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timer and the per-step update.
    void unscheduleAll();
    // This node and its subtree run on `clock`: their actions, timers and updates advance by
    // the step times its scale, down to a descendant with a clock of its own. Null: the
    // parent's clock again (the root's default is the plain step).
    void setClock(std::shared_ptr<const Clock> clock);
    // The clock this node runs on (its own or the nearest ancestor's); null: the plain step.
    const Clock* clock() const;
    // The scale of that clock; 1 without one.
    double timeScale() const;

    // --- lifecycle ----------------------------------------------------------------------
    // On the running stage. Enter runs parent first, exit children first.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();

    virtual void update(float dt);

    NodeHandle handle() const { return handle_; }
    // The class name, for logs and the script driver's dump.
    virtual std::string debugName() const;

    // --- drawing (used by the renderer) -------------------------------------------------
    void visit(Renderer& renderer, const DrawContext& parent);
    virtual void draw(Renderer& renderer, const DrawContext& ctx);

    // --- engine internals ---------------------------------------------------------------
    // Steps of the game clock, called by the Stage in this order for every ticking node.
    void stepActions(double dt);
    void stepUpdate(float dt);
    void stepTimers(double dt);
    // Destroys every node removed since the last call. The Stage calls it at the end of each step.
    static void flushRemoved();
    // Nodes that have actions, timers or an update, in the order they first asked.
    static std::vector<NodeHandle> tickingNodes();

  private:
    struct Timer;
    void sortChildren();
    void enterTree();
    void finishEnterTree();
    void exitTree();
    void markTicking();
    void cleanupTree();
    friend class Stage;

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool childrenDirty_ = false;
    std::uint64_t arrival_ = 0;  // insertion order among siblings

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f, rotation_ = 0.0f;
    bool flipX_ = false, flipY_ = false;
    int z_ = 0;
    int tag_ = kNoTag;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3 color_ = kWhite;
    bool hasClip_ = false;
    Rect clip_;

    bool running_ = false;
    bool updateScheduled_ = false;
    std::shared_ptr<const Clock> clock_;
    bool ticking_ = false;
    bool steppingActions_ = false;
    bool steppingTimers_ = false;
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<std::unique_ptr<Timer>> timers_;
    NodeHandle handle_;
};

}  // namespace pine
