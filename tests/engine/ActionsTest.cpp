// Timed actions stepped by hand at the game's fixed step of 1/60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pine/Actions.h"
#include "pine/Node.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"
#include "pine/Stage.h"

namespace {

using pine::Action;
using pine::Node;

// Steps nodes by hand and checks on which step an action ends, what state it leaves, and what a
// callback may do to the node that runs it. The fixture puts an empty scene on the shared stage
// and the tests add their nodes to it; no test steps the stage itself, so a node's actions advance
// through stepN, stepsToFinish or stepCounting. A removed node stays readable until
// Node::flushRemoved, which several tests rely on. AnimateTest adds four named frames for the
// sprite animations.
constexpr double kDt = 1.0 / 60.0;

void stepN(Node& n, int steps) {
    for (int i = 0; i < steps; ++i) n.stepActions(kDt);
}

// The step on which the node's last action ended, or -1 if it still runs after `limit` steps.
int stepsToFinish(Node& n, int limit = 10000) {
    // The step is taken before the check, so the smallest result is 1, even for an action that
    // takes no time.
    for (int s = 1; s <= limit; ++s) {
        n.stepActions(kDt);
        if (n.runningActionCount() == 0) return s;
    }
    return -1;
}

class ActionsTest : public ::testing::Test {
  protected:
    // Nodes run their actions only on the running scene; the tests still step each node by hand.
    void SetUp() override {
        // The stage is shared by all tests in the process, so what an earlier one left is dropped
        // first.
        pine::Stage::shared().reset();
        auto s = std::make_unique<pine::Scene>();
        // The raw pointer is taken before the move, because s is empty once the stage owns the
        // scene.
        scene = s.get();
        pine::Stage::shared().runWithScene(std::move(s));
    }
    void TearDown() override {
        pine::Stage::shared().reset();
        Node::flushRemoved();
    }

    // The scene owns the node and the caller only borrows it; the pointer must not be used after
    // the node was removed and flushed.
    Node* addNode() { return scene->add(std::make_unique<Node>()); }

    // Counts calls and remembers the step of each, read from `step`.
    std::unique_ptr<pine::CallFunc> mark(std::vector<int>& calls) {
        // The callback keeps a reference to calls and a pointer to the fixture, so the list must
        // outlive the action. Only stepCounting advances step; under stepN the recorded number
        // would not change.
        return pine::callFunc([this, &calls](Node&) { calls.push_back(step); });
    }
    void stepCounting(Node& n, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Raised before the step is taken, so a callback in the first step records 1.
            ++step;
            n.stepActions(kDt);
        }
    }

    pine::Scene* scene = nullptr;
    int step = 0;
};

TEST_F(ActionsTest, EndsOnTheExactStep) {
    using pine::delay;
    // Holds a function that makes the action, not the action itself: a vector filled from a braced
    // list copies its elements, and a unique_ptr cannot be copied.
    struct Case {
        std::string name;
        std::function<std::unique_ptr<Action>()> make;
        double seconds;
        int steps;
    };
    // The expected steps are seconds times 60, so 0.5 + 0.3 s is 48. Many of the times have no
    // exact binary form, and ten delays of 0.1 s must still end on step 60, not one later through
    // summed rounding.
    const std::vector<Case> cases = {
        {"move 0.5",
         [] {
             return pine::moveTo(0.5, {400, 240});
         },
         0.5, 30},
        {"sequence 0.5 + 0.3", [] { return pine::sequence(delay(0.5), delay(0.3)); }, 0.8, 48},
        {"ten delays of 0.1",
         [] {
             std::vector<std::unique_ptr<Action>> v;
             for (int i = 0; i < 10; ++i) v.push_back(delay(0.1));
             return pine::sequence(std::move(v));
         },
         1.0, 60},
        {"spawn 0.2 and 0.5", [] { return pine::spawn(delay(0.2), pine::scaleTo(0.5, 2.0f)); }, 0.5, 30},
        {"spawn, longest first", [] { return pine::spawn(delay(0.5), delay(0.2)); }, 0.5, 30},
        {"repeat 3 x (fade in, fade out)",
         [] { return pine::repeat(pine::sequence(pine::fadeIn(0.5), pine::fadeOut(0.5)), 3); }, 3.0, 180},
        {"repeat 20 x 0.05", [] { return pine::repeat(delay(0.05), 20); }, 1.0, 60},
        {"spawn inside sequence inside repeat",
         [] {
             // The inner repeat lasts 0.3 s and outlasts the 0.2 s delay beside it. With 0.25 s
             // more a round is 0.55 s, and two rounds are 1.1 s or 66 steps.
             return pine::repeat(
                 pine::sequence(pine::spawn(delay(0.2), pine::repeat(delay(0.1), 3)), delay(0.25)), 2);
         },
         1.1, 66},
        {"delay 0", [] { return delay(0); }, 0.0, 1},
        {"zero delays and a callback", [] { return pine::sequence(delay(0), delay(0), pine::callFunc({})); },
         0.0, 1},
        {"repeat 0 times", [] { return pine::repeat(delay(1), 0); }, 0.0, 1},
        {"empty sequence", [] { return pine::sequence(); }, 0.0, 1},
        {"animate once, 4 x 0.1",
         [] {
             // Null frames still take their time, so four of them at 0.1 s last 0.4 s, which is 24
             // steps.
             return pine::animate({nullptr, nullptr, nullptr, nullptr}, 0.1, false);
         },
         0.4, 24},
        {"blink", [] { return pine::blink(0.5, 3); }, 0.5, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        auto action = c.make();
        // The tolerance allows for rounding in summed durations; the step count below has none.
        EXPECT_NEAR(action->duration(), c.seconds, 1e-12);
        n->runAction(std::move(action));
        EXPECT_EQ(stepsToFinish(*n), c.steps);
    }
}

TEST_F(ActionsTest, NeverEndingActions) {
    Node* n = addNode();
    n->runAction(pine::repeatForever(pine::delay(0.1)));
    n->runAction(pine::animate({nullptr}, 0.1, true));
    // 600 steps are 10 s, a hundred rounds of 0.1 s for either action.
    EXPECT_EQ(stepsToFinish(*n, 600), -1);
    EXPECT_EQ(n->runningActionCount(), 2u);
    EXPECT_TRUE(std::isinf(pine::repeatForever(pine::delay(0.1))->duration()));
}

TEST_F(ActionsTest, CallbacksFireOnTheStepTheActionBeforeEnds) {
    using pine::delay;
    Node* n = addNode();
    std::vector<int> seq, rep, forever, everyStep;
    n->runAction(pine::sequence(delay(0.5), mark(seq), delay(0.3), mark(seq)));
    n->runAction(pine::repeat(pine::sequence(delay(0.25), mark(rep)), 3));
    n->runAction(pine::repeatForever(pine::sequence(delay(0.1), mark(forever))));
    // A round that takes no time runs once a step, not endlessly.
    n->runAction(pine::repeatForever(mark(everyStep)));
    // 60 steps are 1 s, so the tenth round of the 0.1 s repeat has to fire on the very last step.
    stepCounting(*n, 60);
    // The first delay ends at 0.5 s, step 30, and the second 0.3 s later, 18 steps on. In the
    // repeat below, 0.25 s makes a round of 15 steps.
    EXPECT_EQ(seq, (std::vector<int>{30, 48}));
    EXPECT_EQ(rep, (std::vector<int>{15, 30, 45}));
    EXPECT_EQ(forever, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_EQ(everyStep.size(), 60u);
}

TEST_F(ActionsTest, LeftoverTimeMovesTheNextActionInTheSameStep) {
    // 0.11 s ends 1/150 s into step 7; the move takes the rest of that step.
    const double intoStep7 = 7 * kDt - 0.11;
    struct Case {
        std::string name;
        std::unique_ptr<Action> first;
    };
    std::vector<Case> cases;
    cases.push_back({"delay", pine::delay(0.11)});
    // The shorter ones end earlier or in the same step with more time to spare.
    cases.push_back({"spawn", pine::spawn(pine::delay(0.11), pine::delay(0.105), pine::delay(0.05))});
    // Here the rest of the step has to pass from the first round to the second and then out of the
    // repeat; each round is 3.3 steps long.
    cases.push_back({"repeat", pine::repeat(pine::delay(0.055), 2)});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(pine::sequence(std::move(c.first), pine::moveBy(1.0, {100, 0})));
        stepN(*n, 6);
        // Six steps are 0.1 s, short of the 0.11 s, so the move must not have begun at all.
        EXPECT_EQ(n->position().x, 0.0f);
        stepN(*n, 1);
        EXPECT_NEAR(n->position().x, 100 * intoStep7, 1e-4);
    }
}

TEST_F(ActionsTest, TransformsLandExactlyOnTheirEndState) {
    // The halfway checks allow rounding, but the end checks of position, scale and rotation
    // compare exactly: the last step has to land on the target and not merely near it.
    struct Case {
        std::string name;
        std::function<void(Node&)> prepare;
        std::unique_ptr<Action> action;  // 0.5 s, checked halfway and at the end
        std::function<void(const Node&)> halfway;
        std::function<void(const Node&)> end;
    };
    std::vector<Case> cases;
    // Starts off zero so that a move that ignored its start would show: halfway in x is 0.1 +
    // 400.2 / 2 = 200.2.
    cases.push_back({"move to", [](Node& n) { n.setPosition(0.1f, 0.7f); },
                     pine::moveTo(0.5, {400.3f, 240.7f}),
                     [](const Node& n) {
                         EXPECT_NEAR(n.position().x, 200.2f, 1e-3);
                         EXPECT_NEAR(n.position().y, 120.7f, 1e-3);
                     },
                     [](const Node& n) {
                         EXPECT_EQ(n.position().x, 400.3f);
                         EXPECT_EQ(n.position().y, 240.7f);
                     }});
    // The offset is added to the start: 10 - 30 = -20 and 20 + 40 = 60, with -5 and 40 halfway.
    cases.push_back({"move by", [](Node& n) { n.setPosition(10, 20); }, pine::moveBy(0.5, {-30, 40}),
                     [](const Node& n) {
                         EXPECT_NEAR(n.position().x, -5, 1e-4);
                         EXPECT_NEAR(n.position().y, 40, 1e-4);
                     },
                     [](const Node& n) {
                         EXPECT_EQ(n.position().x, -20.0f);
                         EXPECT_EQ(n.position().y, 60.0f);
                     }});
    // An untouched node has scale 1, so halfway to 0.3 is 0.65 and halfway to 2.5 is 1.75.
    cases.push_back({"scale to x and y", [](Node&) {}, pine::scaleTo(0.5, 0.3f, 2.5f),
                     [](const Node& n) {
                         EXPECT_NEAR(n.scaleX(), 0.65, 1e-5);
                         EXPECT_NEAR(n.scaleY(), 1.75, 1e-5);
                     },
                     [](const Node& n) {
                         EXPECT_EQ(n.scaleX(), 0.3f);
                         EXPECT_EQ(n.scaleY(), 2.5f);
                     }});
    // The arguments are factors on the current scale: 1.5 x 2 = 3 and 3 x 0.5 = 1.5. Both axes
    // pass 2.25 halfway, one rising and one falling.
    cases.push_back({"scale by x and y", [](Node& n) { n.setScale(1.5f, 3.0f); },
                     pine::scaleBy(0.5, 2.0f, 0.5f),
                     [](const Node& n) {
                         EXPECT_NEAR(n.scaleX(), 2.25, 1e-5);
                         EXPECT_NEAR(n.scaleY(), 2.25, 1e-5);
                     },
                     [](const Node& n) {
                         EXPECT_EQ(n.scaleX(), 3.0f);
                         EXPECT_EQ(n.scaleY(), 1.5f);
                     }});
    // Three whole turns stay 1080 and are not reduced to 0, and both parts of the spawn advance
    // together.
    cases.push_back({"scale to 0 while turning 1080", [](Node&) {},
                     pine::spawn(pine::scaleTo(0.5, 0.0f), pine::rotateBy(0.5, 1080)),
                     [](const Node& n) {
                         EXPECT_NEAR(n.scale(), 0.5, 1e-5);
                         EXPECT_NEAR(n.rotation(), 540, 1e-3);
                     },
                     [](const Node& n) {
                         EXPECT_EQ(n.scale(), 0.0f);
                         EXPECT_EQ(n.rotation(), 1080.0f);
                     }});
    // Halfway from 255 to 100 is 177.5; the tolerance of 1 accepts rounding either way.
    cases.push_back({"fade to 100", [](Node&) {}, pine::fadeTo(0.5, 100),
                     [](const Node& n) { EXPECT_NEAR(n.opacity(), 178, 1); },
                     [](const Node& n) { EXPECT_EQ(n.opacity(), 100); }});
    // The earlier opacity of 200 must not count. Starting from 0 gives 127.5 halfway, where
    // starting from 200 would give 227.5.
    cases.push_back({"fade in starts from transparent", [](Node& n) { n.setOpacity(200); }, pine::fadeIn(0.5),
                     [](const Node& n) { EXPECT_NEAR(n.opacity(), 128, 1); },
                     [](const Node& n) { EXPECT_EQ(n.opacity(), 255); }});
    // The 10 set beforehand would give 5 halfway; starting from 255 gives 127.5.
    cases.push_back({"fade out starts from opaque", [](Node& n) { n.setOpacity(10); }, pine::fadeOut(0.5),
                     [](const Node& n) { EXPECT_NEAR(n.opacity(), 128, 1); },
                     [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        c.prepare(*n);
        n->runAction(std::move(c.action));
        // 15 steps are half of the 0.5 s, and the check below expects the other 15 to finish it.
        stepN(*n, 15);
        c.halfway(*n);
        EXPECT_EQ(stepsToFinish(*n), 15);
        c.end(*n);
    }
}

TEST_F(ActionsTest, RotateToTurnsTheShortestWay) {
    struct Case {
        float from, to, halfway;
    };
    // The halfway angle shows the direction taken: from 350 to 10 it is 360, where the long way
    // round would pass 180.
    const Case cases[] = {
        {350, 10, 360},                 // across 0, clockwise
        {10, 350, 0},                   // across 0, counter-clockwise
        {0, -90, -45},  {0, 270, -45},  // 270 is 90 the other way
        {720, 30, 735},                 // whole turns are not unwound
        {0, 180, 90},                   // half a turn goes clockwise
        {180, 0, 270},  {45, 45, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(pine::rotateTo(0.5, c.to));
        stepN(*n, 15);
        EXPECT_NEAR(n->rotation(), c.halfway, 1e-3);
        EXPECT_EQ(stepsToFinish(*n), 15);
        // The end is the angle asked for, not the one counted up on the way. From 720 to 30 the
        // node passes 735 and then reads 30, not 750.
        EXPECT_EQ(n->rotation(), c.to);
    }
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
    // Both starting states must give the same pattern while blinking; they differ only in what is
    // restored at the end.
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "visible" : "hidden");
        Node* n = addNode();
        n->setVisible(visible);
        // Two rounds of 0.5 s, each hidden for its first half.
        n->runAction(pine::blink(1.0, 2));
        std::vector<bool> seen;
        for (int s : {10, 10, 20, 10}) {  // steps 10, 20, 40, 50
            stepN(*n, s);
            seen.push_back(n->isVisible());
        }
        // Step 20 is 0.33 s, in the shown half of the first round; step 40 is 0.67 s, in the
        // hidden first half of the second.
        EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
        EXPECT_EQ(stepsToFinish(*n), 10);
        EXPECT_EQ(n->isVisible(), visible);
    }
}

class AnimateTest : public ActionsTest {
  protected:
    AnimateTest() {
        for (int i = 0; i < 4; ++i) {
            auto f = std::make_shared<pine::SpriteFrame>();
            f->name = std::string("f") + std::to_string(i);
            f->pixelRect = pine::Rect(0, 0, 10.0f + static_cast<float>(i), 10);
            frames.push_back(f);
        }
        auto o = std::make_shared<pine::SpriteFrame>();
        o->name = "original";
        original = o;
    }

    // The scene owns the sprite; the pointer is borrowed.
    pine::Sprite* addSprite() { return scene->add(std::make_unique<pine::Sprite>(original)); }

    // A sprite may have no frame, and "none" stands for that so a null pointer is not followed.
    static std::string shown(const pine::Sprite& s) { return s.frame() ? s.frame()->name : "none"; }

    std::vector<pine::SpriteFramePtr> frames;
    pine::SpriteFramePtr original;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelay) {
    struct Case {
        std::string name;
        bool loop, restore;
        std::vector<std::pair<int, std::string>> atStep;  // cumulative step -> frame on show
        int endStep;                                      // -1: never ends
    };
    // At 0.1 s a frame lasts 6 steps, so f1 comes on at step 6 and f3 at 18, and the round ends at
    // 24. Step 6000 is the end of round 250, where the loop must still be in time and back at f0.
    const std::vector<Case> cases = {
        {"once", false, false, {{1, "f0"}, {5, "f0"}, {6, "f1"}, {12, "f2"}, {23, "f3"}, {24, "f3"}}, 24},
        {"once, restoring", false, true, {{1, "f0"}, {18, "f3"}, {23, "f3"}, {24, "original"}}, 24},
        {"loop",
         true,
         false,
         {{1, "f0"}, {6, "f1"}, {23, "f3"}, {24, "f0"}, {30, "f1"}, {6000, "f0"}, {6006, "f1"}, {6023, "f3"}},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pine::Sprite* s = addSprite();
        s->runAction(pine::animate(frames, 0.1, c.loop, c.restore));
        int at = 0;
        for (const auto& [stepNo, name] : c.atStep) {
            // Steps are listed as totals, so only the difference from the last one is taken; the
            // list must be in rising order.
            stepN(*s, stepNo - at);
            at = stepNo;
            EXPECT_EQ(shown(*s), name) << "at step " << stepNo;
            // For a loop endStep is -1, so one action has to be running at each listed step.
            const bool ended = c.endStep >= 0 && stepNo >= c.endStep;
            EXPECT_EQ(s->runningActionCount(), ended ? 0u : 1u) << "at step " << stepNo;
        }
    }
}

TEST_F(AnimateTest, ContentSizeFollowsTheFrame) {
    pine::Sprite* s = addSprite();
    s->runAction(pine::animate(frames, 0.1, false));
    // Step 13 is 0.217 s, inside the third frame's time from 0.2 to 0.3 s; f2 is 12 wide.
    stepN(*s, 13);
    EXPECT_EQ(s->contentSize().width, 12.0f);
}

TEST_F(ActionsTest, CallbackRemovingItsNodeEndsEverythingOnIt) {
    Node* n = addNode();
    const pine::NodeHandle h = n->handle();
    // A round lasts 0.2 s with its first callback at 0.1 s, so the second round removes the node
    // at 0.3 s, step 18. The other action's callback is due on that same step and must no longer
    // run. The 1 in afterRemoval comes from the first round, before the removal.
    int rounds = 0, afterRemoval = 0, otherAction = 0;
    // Removal from deep inside: sequence in a repeat in a spawn.
    n->runAction(pine::spawn(pine::repeatForever(pine::sequence(
                                 pine::delay(0.1), pine::callFunc([&](Node& self) {
                                     if (++rounds == 2) self.removeFromParent();
                                 }),
                                 pine::callFunc([&](Node&) { ++afterRemoval; }), pine::moveBy(0.1, {10, 0}))),
                             pine::delay(1)));
    n->runAction(pine::sequence(pine::delay(0.3), pine::callFunc([&](Node&) { ++otherAction; })));
    // Goes on stepping after the removal on purpose: the node is detached but not yet freed, and
    // its actions must stay ended.
    stepN(*n, 60);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(afterRemoval, 1);
    EXPECT_EQ(otherAction, 0);
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_FALSE(n->isRunning());
    // From here on n dangles, and only the handle may be asked about the node.
    Node::flushRemoved();
    EXPECT_FALSE(h.alive());
}

TEST_F(ActionsTest, RemoveSelfEndsTheSequence) {
    Node* n = addNode();
    const pine::NodeHandle h = n->handle();
    bool after = false;
    n->runAction(
        pine::sequence(pine::delay(0.2), pine::removeSelf(), pine::callFunc([&](Node&) { after = true; })));
    // 0.2 s is 12 steps, so after 11 the node is still in place and the next step removes it.
    stepN(*n, 11);
    EXPECT_TRUE(h.alive());  // removal waits for the end of the step
    EXPECT_EQ(scene->childCount(), 1u);
    stepN(*n, 1);
    EXPECT_EQ(scene->childCount(), 0u);
    Node::flushRemoved();
    EXPECT_FALSE(h.alive());
    // The callback after the removal is skipped although it takes no time and could have run in
    // the same step.
    EXPECT_FALSE(after);
}

TEST_F(ActionsTest, CallbackStoppingItsOwnActionsStopsTheRestOfTheStep) {
    struct Case {
        std::string name;
        // Puts the same sequence into a container, or leaves it bare, since each kind of container
        // has to stop when a callback inside it stops the node's actions.
        std::function<std::unique_ptr<Action>(std::unique_ptr<Action>)> wrap;
    };
    const std::vector<Case> cases = {
        {"plain", [](std::unique_ptr<Action> a) { return a; }},
        {"in repeat", [](std::unique_ptr<Action> a) { return pine::repeat(std::move(a), 3); }},
        {"in repeat forever", [](std::unique_ptr<Action> a) { return pine::repeatForever(std::move(a)); }},
        {"in spawn",
         [](std::unique_ptr<Action> a) { return pine::spawn(pine::sequence(std::move(a)), pine::delay(2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        int after = 0;
        n->runAction(
            c.wrap(pine::sequence(pine::delay(0.1), pine::callFunc([](Node& self) {
                                      self.stopAllActions();
                                      // A fresh action of the node's own is not stopped.
                                      self.runAction(pine::moveTo(0.5, {50, 0}));
                                  }),
                                  pine::callFunc([&](Node&) { ++after; }), pine::moveTo(0.5, {-50, 0}))));
        // The delay ends on step 6, so the callback stops the old actions and starts the new move
        // within this call.
        stepN(*n, 6);
        EXPECT_EQ(after, 0);
        // The one action left is the move started by the callback; the stopped sequence no longer
        // counts.
        EXPECT_EQ(n->runningActionCount(), 1u);
        // A full 30 steps for 0.5 s: the new move got no time in the step that started it. Ending
        // at 50 and not at -50 shows which move ran.
        EXPECT_EQ(stepsToFinish(*n), 30);
        EXPECT_EQ(n->position().x, 50.0f);
    }
}

TEST_F(ActionsTest, StopByTag) {
    Node* n = addNode();
    constexpr int kMove = 7;
    // Runs before the move in each step, so it stops the move before the move's turn.
    n->runAction(
        pine::sequence(pine::delay(0.5), pine::callFunc([](Node& self) { self.stopActionByTag(kMove); })));
    n->runAction(pine::tagged(pine::moveBy(1.0, {60, 0}), kMove));
    n->runAction(pine::tagged(pine::rotateBy(1.0, 90), 8));
    // Checked before stepping, so that the null result later means the action was stopped and not
    // that the tag was never found.
    ASSERT_NE(n->actionByTag(kMove), nullptr);
    stepN(*n, 30);
    EXPECT_EQ(n->actionByTag(kMove), nullptr);
    // The callback fires in step 30, ahead of the move, so the move had 29 steps of 60 / 60 = 1
    // each.
    EXPECT_NEAR(n->position().x, 29, 1e-4);
    // The rotation has another tag and runs on for the rest of its 60 steps, while the position
    // stays where it stopped.
    EXPECT_EQ(stepsToFinish(*n), 30);
    EXPECT_NEAR(n->position().x, 29, 1e-4);
    EXPECT_EQ(n->rotation(), 90.0f);
}

}  // namespace
