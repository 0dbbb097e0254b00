#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"

#include "pine/App.h"
#include "pine/Layer.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"

using namespace pine;

namespace {

// Keeps the place where the latest touch began and counts what follows. Returning true takes the
// touch, so that its moves and its end arrive here too.
struct TapCounter : Layer {
    TapCounter() { setTouchEnabled(true); }
    bool onTouchBegan(const Touch& t) override {
        last = t.location;
        return true;
    }
    void onTouchMoved(const Touch&) override { ++moves; }
    void onTouchEnded(const Touch&) override { ++ends; }
    Vec2 last;
    int moves = 0, ends = 0;
};

struct Driver : ::testing::Test {
    void SetUp() override {
        Stage::shared().reset();
        auto scene = std::make_unique<Scene>();
        layer = scene->add(std::make_unique<TapCounter>());
        Stage::shared().runWithScene(std::move(scene));
    }
    void TearDown() override { Stage::shared().reset(); }
    // Between the two capture calls nothing reaches the console, so the caller prints `errors`
    // when a check fails. The name t.td is what messages put before the line number.
    int run(const std::string& text) {
        std::istringstream in(text);
        testing::internal::CaptureStderr();
        const int rc = driver.run(in, "t.td");
        errors = testing::internal::GetCapturedStderr();
        return rc;
    }
    App app{AppOptions{}};
    // Refers into `app`, so it must be declared after it: members are built in the order of
    // declaration.
    ScriptDriver& driver = app.driver();
    // Owned by the scene, and so not to be used once a test has reset the stage.
    TapCounter* layer = nullptr;
    std::string errors;
};

}  // namespace

TEST_F(Driver, CommandsDriveTheClockAndInput) {
    EXPECT_EQ(run("# comment\nframes 3\nwait 0.5\ntap 10 20   # trailing comment\ndrag 0 0 100 0 4\n"), 0);
    EXPECT_EQ(Stage::shared().stepCount(), 3u + 30u + 1u + 4u);
    EXPECT_EQ(layer->last, Vec2(0, 0));
    EXPECT_EQ(layer->moves, 4);
    EXPECT_EQ(layer->ends, 2);
    driver.addDumpField("answer", [](JsonWriter& j) { j.value(42); });
    EXPECT_EQ(
        driver.dump(),
        "{\"scene\":\"(anonymous namespace)::TapCounter\",\"frame\":38,\"drawing\":\"none\",\"answer\":42}");
}

TEST_F(Driver, ErrorsNameTheLineAndStop) {
    const char* bad[] = {"frames 2\nfly 1 2\nframes 5\n", "frames 2\ntap 1\n", "frames 2\nwait soon\n",
                         "frames 2\nframes -1\n"};
    for (const char* script : bad) {
        // Sets the step count back to 0, so the 2 below shows that the first line ran and nothing
        // after the bad one did.
        Stage::shared().reset();
        EXPECT_EQ(run(script), 1) << script;
        EXPECT_NE(errors.find("t.td:2:"), std::string::npos) << errors;
        EXPECT_EQ(Stage::shared().stepCount(), 2u) << script;
    }
}

namespace {

// Records the keys it is offered and takes those in `takes`; counts Back keys and focus changes.
struct KeyLayer : Layer {
    explicit KeyLayer(std::string takes) : takes_(std::move(takes)) {
        setKeyEnabled(true);
        setBackKeyEnabled(true);
    }
    bool onKeyPressed(Key key) override {
        // The tests use keys whose codes are plain characters: key A is recorded as a small a and
        // Space as a blank.
        seen.push_back(static_cast<char>(key));
        return takes_.find(static_cast<char>(key)) != std::string::npos;
    }
    void onBackKey() override { ++backs; }
    void onFocusChanged(bool focused) override { focus += focused ? '+' : '-'; }
    std::string takes_, seen, focus;
    int backs = 0;
};

}  // namespace

TEST_F(Driver, KeysGoFrontToBackUntilTakenAndFocusReachesEveryLayer) {
    Scene* scene = Stage::shared().runningScene();
    // Layers added later are in front and are offered a key first.
    auto* back = scene->add(std::make_unique<KeyLayer>("ab"));
    auto* front = scene->add(std::make_unique<KeyLayer>("a"));
    auto* hidden = scene->add(std::make_unique<KeyLayer>("abc"));
    hidden->setVisible(false);
    // A goes to the front and stops there; B and Space pass on to the back. The second "focus
    // lost" changes nothing and must not be reported again.
    EXPECT_EQ(run("key A\nkey B\nkey Space\nkey Escape\nfocus lost\nfocus lost\nfocus gained\n"), 0)
        << errors;
    EXPECT_EQ(front->seen, "ab ");
    EXPECT_EQ(back->seen, "b ");               // the front took "a"
    EXPECT_EQ(hidden->seen, "");               // hidden layers take no keys...
    EXPECT_EQ(front->backs + back->backs, 2);  // Escape is the Back key, for every layer
    EXPECT_EQ(hidden->focus, "-+");            // ...but hear of the focus, once per change
    EXPECT_EQ(front->focus, "-+");
    // A layer that no longer listens is passed over, so the same key now reaches the back.
    front->setKeyEnabled(false);
    EXPECT_EQ(run("key A\n"), 0);
    EXPECT_EQ(back->seen, "b a");

    for (const char* bad : {"key\n", "key NoSuchKey\n", "focus\n", "focus sideways\n"}) {
        EXPECT_EQ(run(bad), 1) << bad;
        EXPECT_NE(errors.find("t.td:1:"), std::string::npos) << errors;
    }
}

TEST_F(Driver, QuitAndGameEndStopTheRun) {
    EXPECT_EQ(run("frames 1\nquit\nframes 10\n"), 0);
    EXPECT_EQ(Stage::shared().stepCount(), 1u);
    // The return type is spelled out because nullopt alone would not give the lambda an optional
    // string. An empty result means that the command succeeded.
    driver.addCommand("finish", [](const std::vector<std::string>&) -> std::optional<std::string> {
        Stage::shared().end();
        return std::nullopt;
    });
    EXPECT_EQ(run("finish\nframes 10\n"), 0);
    // Still the one step of the first script: the end of the game stops the run before its 10
    // frames.
    EXPECT_EQ(Stage::shared().stepCount(), 1u);
}

TEST_F(Driver, FrameTimesLogEveryFrameUntilOffOrTheEnd) {
    TempDir dir;
    const auto lines = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    // Logged from the command on; `off` writes the log and stops it; the end of the run (even
    // by an error) writes the log then running.
    driver.setOutputFolder(dir.path());
    const std::string a = "a.csv", b = "b.csv";
    EXPECT_EQ(run("frames 2\nframetimes " + a +
                  "\nframes 3\ntap 1 1\nframetimes off\nframes 4\n"
                  "frametimes " +
                  b + "\nframes 2\nfly\n"),
              1);
    const auto logA = lines(dir / a), logB = lines(dir / b);
    ASSERT_EQ(logA.size(), 1u + 4u);
    EXPECT_EQ(logA[0], "frame,step_ms,draw_ms,interval_ms");
    EXPECT_EQ(logA[4].rfind("4,", 0), 0u) << logA[4];
    EXPECT_EQ(logB.size(), 1u + 2u);
    EXPECT_EQ(Stage::shared().stepCount(), 2u + 3u + 1u + 4u + 2u);
    EXPECT_EQ(run("frametimes\n"), 1);
}

TEST_F(Driver, OutputGoesToTheOutputFolderAndNeverOutside) {
    const auto dir = std::filesystem::temp_directory_path() / ("td-driver-out-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto absolute = dir / "out" / "abs.json";
    driver.setOutputFolder(dir / "out");
    EXPECT_EQ(run("dump deep/state.json\ndump " + absolute.string() + "\n"), 0) << errors;
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "deep" / "state.json"));
    EXPECT_TRUE(std::filesystem::exists(absolute));
    EXPECT_FALSE(std::filesystem::exists("deep"));  // nothing beside the working folder
    // A way out of the folder is refused, and no folder is made on it.
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "out" / "link");
    for (const std::string& line : std::vector<std::string>{
             "dump ../away/x.json", "dump " + (dir / "elsewhere" / "x.json").string(), "dump link/x.json",
             "dump deep/../../x.json", "dump .", "frametimes ../t.csv"})
        EXPECT_EQ(run(line + "\n"), 1) << line;
    EXPECT_FALSE(std::filesystem::exists(dir / "away"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.json"));
    std::ifstream written(dir / "out" / "deep" / "state.json");
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), driver.dump() + "\n");
    std::filesystem::remove_all(dir);
}
