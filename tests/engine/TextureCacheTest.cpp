/*
 * Drives the texture cache's asynchronous loading over a few small pictures written afresh for
 * each test, once with the deterministic mode off and once with it on. loadAsync() takes a request
 * and a callback, and the tests then call pump() until the callbacks have come or a bounded number
 * of tries is used up. The cache, the asset root and the stage are shared by the whole process, so
 * the fixture sets them up and puts them back around each test. The last test covers direct
 * loading and how refused and missing paths are logged.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "OffscreenTarget.h"
#include "pine/Assets.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"

using namespace pine;

namespace {

struct AsyncFixture : ::testing::TestWithParam<bool> {
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("pine-async-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "pics");
        // 8 x 4 pixels of one opaque colour: the tests recognise the picture by its width of 8 and
        // its blue of 30.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        IMG_SavePNG(s, (root / "pics/a.png").c_str());
        IMG_SavePNG(s, (root / "pics/b.png").c_str());
        SDL_FreeSurface(s);
        std::ofstream(root / "pics/broken.png") << "not a picture";
        oldRoot = Assets::root();
        Assets::setRoot(root);
        Stage::shared().reset();
    }
    void TearDown() override {
        // Comes first, while the asset root and the files that requests may name are still in
        // place.
        TextureCache::shared().shutdown();
        TextureCache::shared().setDeterministic(false);
        Assets::setRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root, oldRoot;
};

}  // namespace

TEST_P(AsyncFixture, EveryRequestCompletesOnceInRequestOrderFailuresToo) {
    OffscreenTarget target(16, 16);
    TextureCache& cache = TextureCache::shared();
    cache.setDeterministic(GetParam());
    std::vector<std::string> done;
    auto record = [&](const std::string& name) {
        // The name is copied because the callback runs after record() has returned. The list is
        // held by reference and outlives the pumping.
        return [&done, name](const TexturePtr& t) { done.push_back(name + (t ? ":ok" : ":failed")); };
    };
    cache.loadAsync("pics/a.png", record("a"));
    cache.loadAsync("pics/missing.png", record("missing"));
    cache.loadAsync("pics/broken.png", record("broken"));
    cache.loadAsync("pics/b.png", record("b"));
    // The same path as the first request still gets a completion of its own, in its own place in
    // the order.
    cache.loadAsync("pics/a.png", record("a-again"));
    EXPECT_TRUE(done.empty());  // never inside the request
    // Stops at the fifth completion or after 2000 passes of at least 1 ms each, so a lost callback
    // fails the comparison below instead of hanging the test.
    for (int i = 0; i < 2000 && done.size() < 5; ++i) {
        cache.pump();
        if (done.size() < 5) SDL_Delay(1);
    }
    EXPECT_EQ(done,
              (std::vector<std::string>{"a:ok", "missing:failed", "broken:failed", "b:ok", "a-again:ok"}));
    ASSERT_NE(cache.find("pics/b.png"), nullptr);
    EXPECT_EQ(cache.find("pics/b.png")->pixelWidth(), 8);
    EXPECT_EQ(cache.pendingAsync(), 0u);
}

TEST_P(AsyncFixture, CompletionMayAskForMore) {
    OffscreenTarget target(16, 16);
    TextureCache& cache = TextureCache::shared();
    cache.setDeterministic(GetParam());
    int completions = 0;
    cache.loadAsync("pics/a.png", [&](const TexturePtr&) {
        ++completions;
        // The two steps add different amounts: 1 for the outer and 10 for a loaded inner picture
        // make 11, while a failed inner one would make 101.
        cache.loadAsync("pics/b.png", [&](const TexturePtr& t) { completions += t ? 10 : 100; });
    });
    for (int i = 0; i < 2000 && completions < 11; ++i) {
        cache.pump();
        SDL_Delay(1);
    }
    EXPECT_EQ(completions, 11);
}

// Lazy pictures decode ahead on the threads. Deterministic runs complete at the next pump with the
// picture's size whatever the threads did, and the first drawing waits for the pixels; in the
// window a completion waits for the whole picture, and a picture that fails to decode fails it.
TEST_P(AsyncFixture, ALazyPictureDecodesAheadAndIsWholeWhenFirstDrawn) {
    const bool deterministic = GetParam();
    // Each failure is logged once per process: the two modes cut pictures of their own.
    const std::string cut = deterministic ? "cut-d" : "cut-t";
    {
        // Its header is whole, its pixels are cut off.
        std::ifstream in(root / "pics/a.png", std::ios::binary);
        // A PNG starts with an 8-byte signature and a 25-byte header chunk. 40 bytes hold these 33
        // and only 7 of what follows, so the size can be read but the pixels cannot.
        char head[40] = {};
        in.read(head, sizeof head);
        std::ofstream(root / ("pics/" + cut + ".png"), std::ios::binary).write(head, in.gcount());
    }
    OffscreenTarget target(16, 16, Way::Soft);
    TextureCache& cache = TextureCache::shared();
    cache.setDeterministic(deterministic);
    cache.setLazy(true);
    LogCapture log;
    std::map<std::string, TexturePtr> done;
    std::vector<std::string> order;
    for (const std::string& name : {std::string("a"), cut, std::string("b")})
        cache.loadAsync("pics/" + name + ".png", [&, name](const TexturePtr& t) {
            done[name] = t;
            order.push_back(name);
        });
    cache.pump();
    for (int i = 0; i < 2000 && order.size() < 3; ++i) {
        SDL_Delay(1);
        cache.pump();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", cut, "b"}));
    ASSERT_TRUE(done["a"]);
    EXPECT_EQ(done["a"]->pixelWidth(), 8);
    if (deterministic) {
        EXPECT_TRUE(done[cut]);  // only its size is known yet
    } else {
        // In the threaded mode the completion waited for the pixels, so the good picture is
        // decoded and the cut one arrives as null.
        EXPECT_TRUE(done["a"]->isDecoded());
        EXPECT_FALSE(done[cut]);
    }

    auto scene = std::make_unique<Scene>();
    auto* a = scene->add(std::make_unique<Sprite>(cache.frameForFile("pics/a.png")));
    a->setPosition(4, 4);
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().render(target.renderer());
    EXPECT_TRUE(done["a"]->isDecoded());
    EXPECT_EQ(target.pixel(4, 4).b, 30);
    // Never drawn: finished on asking.
    cache.finishAhead();
    EXPECT_TRUE(done["b"]->isDecoded());
    // The cut picture counts as decoded too: its failed attempt is over, and it is logged once
    // although it was requested, completed and then finished here.
    EXPECT_TRUE(cache.find("pics/" + cut + ".png")->isDecoded());
    EXPECT_EQ(log.count(LogLevel::Warning, "unreadable picture pics/" + cut + ".png"), 1);
    Stage::shared().reset();
    // The fixture's teardown does not reset this, so the test has to do it for those that follow.
    cache.setLazy(false);
}

INSTANTIATE_TEST_SUITE_P(Modes, AsyncFixture, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Deterministic" : "Threaded"; });

TEST_P(AsyncFixture, APathOutsideTheAssetFolderIsReportedRefusedNotMissing) {
    OffscreenTarget target(16, 16);
    LogCapture log;
    // Each name is logged once per process: the two modes ask for names of their own.
    const std::string mode = GetParam() ? "d" : "t";
    // Three ways out of the root: an absolute path, a leading "..", and one that enters a real
    // folder and then climbs two levels, ending one above the root.
    for (const std::string& path :
         {"/etc/shadow" + mode, "../outside" + mode + ".png", "pics/../../" + mode + ".png"}) {
        EXPECT_EQ(TextureCache::shared().load(path), nullptr) << path;
        EXPECT_EQ(log.count(LogLevel::Error, "refused asset path \"" + path), 1) << path;
    }
    // Checked before the next load, which logs a "missing" line of its own.
    EXPECT_EQ(log.count(LogLevel::Warning, "missing"), 0);
    EXPECT_EQ(TextureCache::shared().load("pics/none" + mode + ".png"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning, "missing picture pics/none" + mode + ".png"), 1);
}
