#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pine/App.h"
#include "pine/Layer.h"
#include "pine/ScriptDriver.h"
#include "pine/ScriptRunner.h"
#include "pine/Stage.h"

using namespace pine;

namespace {

struct Taps : Layer {
    Taps() { setTouchEnabled(true); }
    bool onTouchBegan(const Touch&) override { return true; }
    void onTouchMoved(const Touch&) override { ++moves; }
    void onTouchEnded(const Touch&) override { ++ends; }
    int moves = 0, ends = 0;
};

struct Runner : ::testing::Test {
    void SetUp() override {
        Stage::shared().reset();
        auto scene = std::make_unique<Scene>();
        layer = scene->add(std::make_unique<Taps>());
        Stage::shared().runWithScene(std::move(scene));
    }
    void TearDown() override { Stage::shared().reset(); }

    // Queues `text`; its outcome lands in `outcomes` (an empty string for success).
    void submit(const std::string& text, bool realtime = false) {
        runner.submit(text, "t", realtime, [this](const std::optional<std::string>& error) {
            outcomes.push_back(error.value_or(""));
        });
    }
    // Runs frames until the runner is idle, each frame full once it took `perFrame` steps (or,
    // realtime, with that many due); the steps of each frame.
    std::vector<std::uint64_t> frames(int perFrame) {
        std::vector<std::uint64_t> taken;
        while (runner.busy() && taken.size() < 1000) {
            const std::uint64_t before = Stage::shared().stepCount();
            runner.frame(perFrame, [&] {
                return Stage::shared().stepCount() - before >= static_cast<std::uint64_t>(perFrame);
            });
            taken.push_back(Stage::shared().stepCount() - before);
        }
        return taken;
    }

    App app{AppOptions{}};
    ScriptRunner runner{app.driver()};
    Taps* layer = nullptr;
    std::vector<std::string> outcomes;
};

}  // namespace

// Over frames a script ends where the same script run at once ends; each frame takes its share.
TEST_F(Runner, AScriptOverFramesReachesWhatItReachesAtOnce) {
    const std::string script = "# comment\nframes 3\nwait 0.05\ntap 10 20\ndrag 0 0 100 0 4\nframes 0\n";
    submit(script);
    const std::vector<std::uint64_t> taken = frames(2);
    EXPECT_EQ(outcomes, std::vector<std::string>{""});
    EXPECT_EQ(Stage::shared().stepCount(), 3u + 3u + 1u + 4u);
    EXPECT_EQ(layer->moves, 4);
    EXPECT_EQ(layer->ends, 2);
    // frames and wait a step at a time, two a frame; tap and drag whole, so the fourth frame runs
    // over; the last only finds the script's end.
    EXPECT_EQ(taken, (std::vector<std::uint64_t>{2, 2, 2, 5, 0}));
}

TEST_F(Runner, RealtimeTakesOnlyTheStepsDue) {
    submit("frames 5", true);
    EXPECT_EQ(frames(2), (std::vector<std::uint64_t>{2, 2, 1}));
    submit("frames 1\nframes 1", true);
    EXPECT_EQ(frames(0).size(), 1000u) << "nothing due, nothing runs";
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(Runner, OutcomesNameTheLineAndTheNextScriptStillRuns) {
    struct Case {
        const char* script;
        const char* outcome;
        std::uint64_t steps;
    };
    const Case cases[] = {
        {"frames 2\nfly 1 2\nframes 5\n", "t:2: unknown command fly", 2},
        {"\n\nframes x\n", "t:3: frames x is not a count (at most 216000 steps (an hour of play))", 0},
        {"frames 1\nwait soon\n", "t:2: wait wants seconds, 0 or more", 1},
        {"wait_until 0.05 frame >= 100\n", "t:1: wait_until: after 0.05 s, expect frame >= 100: it is 3", 3},
        {"wait_until 1 frame >= 4\nexpect frame == 4\n", "", 4},
        {"frames 1\nquit\nframes 9\n", "", 1},
        {"wait_until 1 frame\n", "t:1: wait_until wants SECONDS PATH OP VALUE", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        outcomes.clear();
        submit(c.script);
        submit("frames 1");
        frames(1);
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.outcome, ""})) << c.script;
        EXPECT_EQ(Stage::shared().stepCount(), c.steps + 1) << c.script;
    }
}

// A script's callback may queue the next one (a page chaining its promises).
TEST_F(Runner, ACallbackMayQueueAnother) {
    runner.submit("frames 1", "t", false, [this](const std::optional<std::string>&) { submit("frames 2"); });
    frames(5);
    EXPECT_EQ(outcomes, std::vector<std::string>{""});
    EXPECT_EQ(Stage::shared().stepCount(), 3u);
}
