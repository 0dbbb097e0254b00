// A subtree's clock scales everything that runs in it: actions, timers and the per-step update;
// a stopped clock holds all three, and a descendant's own clock wins over its ancestors'.

#include <gtest/gtest.h>

#include <memory>

#include "pine/Actions.h"
#include "pine/Clock.h"
#include "pine/Scene.h"
#include "pine/Stage.h"

using namespace pine;

namespace {

struct Counter : Node {
    void update(float dt) override { seconds += dt; }
    float seconds = 0.0f;
};

// A node whose move, timer and update each count the game seconds it was given.
struct Probe {
    Counter* node = nullptr;
    int fired = 0;
    void attach(Node& parent) {
        node = parent.add(std::make_unique<Counter>());
        node->scheduleUpdate();
        node->runAction(moveTo(1.0, {60, 0}));
        node->schedule(
            "tick", [this](float) { ++fired; }, 0.25f);
    }
};

struct ClockTest : ::testing::Test {
    void SetUp() override { Stage::shared().reset(); }
    void TearDown() override { Stage::shared().reset(); }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) Stage::shared().step();
    }
};

}  // namespace

TEST_F(ClockTest, AScaleRunsActionsTimersAndUpdatesAlike) {
    struct Case {
        double scale;
        float x;    // after 30 steps of a one-second move over 60 units
        int fired;  // a quarter-second timer
        float seconds;
    };
    for (const Case c : {Case{1.0, 30.0f, 2, 0.5f}, Case{2.0, 60.0f, 4, 1.0f}, Case{0.0, 0.0f, 0, 0.0f}}) {
        SCOPED_TRACE(c.scale);
        Stage::shared().reset();
        auto scene = std::make_unique<Scene>();
        auto clock = std::make_shared<Clock>(c.scale);
        scene->setClock(clock);
        Probe probe;
        probe.attach(*scene);
        Stage::shared().runWithScene(std::move(scene));
        steps(30);
        EXPECT_NEAR(probe.node->position().x, c.x, 1e-3f);
        EXPECT_EQ(probe.fired, c.fired);
        EXPECT_NEAR(probe.node->seconds, c.seconds, 1e-4f);
    }
}

TEST_F(ClockTest, AStoppedClockHoldsItsSubtreeUntilItRunsAgainAndAnOwnClockWins) {
    auto scene = std::make_unique<Scene>();
    auto game = std::make_shared<Clock>(1.0);
    Node* field = scene->add(std::make_unique<Node>());
    field->setClock(game);
    Node* window = field->add(std::make_unique<Node>());
    window->setClock(Clock::plain());
    Probe inField;
    Probe inWindow;
    inField.attach(*field->add(std::make_unique<Node>()));
    inWindow.attach(*window);
    Stage::shared().runWithScene(std::move(scene));

    steps(15);
    game->setScale(0.0);
    steps(120);
    EXPECT_NEAR(inField.node->position().x, 15.0f, 1e-3f);
    EXPECT_EQ(inField.fired, 1);
    EXPECT_EQ(inField.node->runningActionCount(), 1u);
    // The window under the stopped field keeps the step's pace.
    EXPECT_NEAR(inWindow.node->seconds, 135.0f / 60.0f, 1e-3f);

    game->setScale(2.0);
    steps(15);
    EXPECT_NEAR(inField.node->position().x, 45.0f, 1e-3f);
    EXPECT_EQ(inField.fired, 3);
}
