/*
 * Exercises the node tree alone and under the shared Stage: child order, deferred removal, enter
 * and exit order, timers, updates and transforms. Tests that need running nodes reset the Stage,
 * hand it a scene through runWithScene and then call step, which advances game time by one fixed
 * step. Raw node pointers remain usable after the scene is moved, because only its ownership
 * changes hands. The Stage is process-wide, so these tests reset it again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pine/Node.h"
#include "pine/Stage.h"

using namespace pine;

namespace {

// Records lifecycle callbacks in order.
struct Recorder : Node {
    Recorder(std::string n, std::vector<std::string>& log) : name(std::move(n)), log_(log) {}
    void onEnter() override { log_.push_back("enter " + name); }
    void onExit() override { log_.push_back("exit " + name); }
    std::string name;
    std::vector<std::string>& log_;
};

// Drives a node by hand through actions, update and timers, without the Stage. This is how a test
// can step a node that is not running yet.
void stepNode(Node& n, int steps) {
    for (int i = 0; i < steps; ++i) {
        n.stepActions(kStepSeconds);
        n.stepUpdate(kStepSecondsF);
        n.stepTimers(kStepSeconds);
    }
}

}  // namespace

TEST(NodeTree, ChildrenSortByZThenInsertion) {
    Node root;
    std::vector<Node*> made;
    const int zs[] = {1, 0, 1, -1, 0};
    for (int z : zs) made.push_back(root.addChild(std::make_unique<Node>(), z));
    const auto& kids = root.children();
    // Insertion indices by z: 3 has -1, then 1 and 4 have 0, then 0 and 2 have 1.
    const std::vector<Node*> expected = {made[3], made[1], made[4], made[0], made[2]};
    for (std::size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i].get(), expected[i]) << i;

    // Re-sorting keeps ties in insertion order.
    made[0]->setZOrder(0);
    // The original insertion rank decides, not the moment of the z change: made[0] now precedes
    // made[1] and made[4], right behind made[3].
    EXPECT_EQ(root.children()[1].get(), made[0]);
}

TEST(NodeTree, RemovedNodeLivesUntilFlushThenHandlesDie) {
    Node root;
    Node* child = root.addChild(std::make_unique<Node>());
    Node* grandchild = child->addChild(std::make_unique<Node>());
    const NodeHandle hc = child->handle(), hg = grandchild->handle();
    child->removeFromParent();
    EXPECT_EQ(root.childCount(), 0u);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(hc.alive());  // still allocated until the safe point
    // Flushing frees the removed subtree, so the grandchild's handle dies together with its
    // parent's.
    Node::flushRemoved();
    EXPECT_FALSE(hc.alive());
    EXPECT_FALSE(hg.alive());
    // A new node reusing the slot is not found through the stale handle.
    Node again;
    EXPECT_EQ(hc.get(), nullptr);
}

TEST(NodeTree, LifecycleOrderParentFirstOnEnterChildrenFirstOnExit) {
    std::vector<std::string> log;
    auto scene = std::make_unique<Scene>();
    auto* a = scene->add(std::make_unique<Recorder>("a", log));
    a->addChild(std::make_unique<Recorder>("b", log));
    Stage::shared().reset();
    Stage::shared().runWithScene(std::move(scene));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b"}));
    log.clear();
    // Added to a running parent: enters at once.
    a->addChild(std::make_unique<Recorder>("c", log));
    EXPECT_EQ(log, (std::vector<std::string>{"enter c"}));
    log.clear();
    a->removeFromParent();
    // Exit callbacks run inside removeFromParent, without waiting for a flush. Siblings leave in
    // child order, b before c, and the parent goes last.
    EXPECT_EQ(log, (std::vector<std::string>{"exit b", "exit c", "exit a"}));
    // The recorders hold a reference to log, so the stage is emptied while log still exists.
    Stage::shared().reset();
}

TEST(NodeTree, TimersFireOnGameTime) {
    Stage::shared().reset();
    auto scene = std::make_unique<Scene>();
    Node* n = scene->add(std::make_unique<Node>());
    Stage::shared().runWithScene(std::move(scene));

    std::vector<std::uint64_t> every, once, limited;
    auto now = [] { return Stage::shared().stepCount(); };
    n->schedule(
        "every", [&](float) { every.push_back(now()); }, 0.5f);
    n->scheduleOnce(
        "once", [&](float) { once.push_back(now()); }, 0.2f);
    // An interval of 0.1 s is 6 steps and so is the delay, which puts the first call at step 12
    // and the two repeats at 18 and 24.
    n->schedule(
        "limited", [&](float) { limited.push_back(now()); }, 0.1f, 2, 0.1f);
    for (int i = 0; i < 120; ++i) Stage::shared().step();
    // 0.5 s is 30 steps at 60 steps a second, so 120 steps give four calls.
    EXPECT_EQ(every, (std::vector<std::uint64_t>{30, 60, 90, 120}));
    EXPECT_EQ(once, (std::vector<std::uint64_t>{12}));
    // First call after delay + interval, then two repeats.
    EXPECT_EQ(limited, (std::vector<std::uint64_t>{12, 18, 24}));
    EXPECT_FALSE(n->isScheduled("once"));
    Stage::shared().reset();
}

TEST(NodeTree, CallbacksMayUnscheduleAndRemoveThemselves) {
    Stage::shared().reset();
    auto scene = std::make_unique<Scene>();
    Node* n = scene->add(std::make_unique<Node>());
    const NodeHandle h = n->handle();
    Stage::shared().runWithScene(std::move(scene));
    int calls = 0;
    // Interval 0 makes both timers due on each step. The callback may still use n after removing
    // it, since a removed node stays allocated until the flush.
    n->schedule(
        "a",
        [&](float) {
            ++calls;
            n->unscheduleAll();
            n->removeFromParent();
        },
        0.0f);
    n->schedule(
        "b", [&](float) { ++calls; }, 0.0f);
    Stage::shared().step();
    // The second step would raise calls again if either timer had survived the first.
    Stage::shared().step();
    EXPECT_EQ(calls, 1);  // "b" was dropped by unscheduleAll before its turn
    EXPECT_FALSE(h.alive());
    Stage::shared().reset();
}

TEST(NodeTree, UpdateRunsOnlyWhileOnStage) {
    struct Counter : Node {
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    Stage::shared().reset();
    auto scene = std::make_unique<Scene>();
    auto* c = scene->add(std::make_unique<Counter>());
    c->scheduleUpdate();
    stepNode(*c, 3);  // not running yet: nothing
    EXPECT_EQ(c->total, 0.0f);
    Stage::shared().runWithScene(std::move(scene));
    for (int i = 0; i < 60; ++i) Stage::shared().step();
    // 60 steps of 1/60 s add up to one second, within float rounding.
    EXPECT_NEAR(c->total, 1.0f, 1e-5f);
    c->unscheduleUpdate();
    Stage::shared().step();
    EXPECT_NEAR(c->total, 1.0f, 1e-5f);
    Stage::shared().reset();
}

TEST(NodeTree, TransformsComposeRotationClockwise) {
    Node parent;
    parent.setPosition(100, 50);
    parent.setScale(2.0f);
    Node* child = parent.addChild(std::make_unique<Node>());
    child->setPosition(10, 0);
    child->setRotation(90.0f);  // clockwise: +y becomes +x
    // The turn takes (0, 5) to (5, 0), the child's position makes it (15, 0), the parent's scale
    // (30, 0) and its position (130, 50). toNodeSpace must undo the same chain.
    const Vec2 p = child->toWorldSpace({0, 5});
    EXPECT_NEAR(p.x, 100 + 2 * (10 + 5), 1e-4);
    EXPECT_NEAR(p.y, 50, 1e-4);
    const Vec2 back = child->toNodeSpace(p);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);

    Node box;
    box.setContentSize({40, 20});
    box.setAnchorPoint({0.5f, 0.5f});
    box.setPosition(100, 100);
    // The anchor is the box's middle, so its corner lies at 100 - 20 = 80 and 100 - 10 = 90.
    EXPECT_EQ(box.boundingBox(), Rect(80, 90, 40, 20));
}
