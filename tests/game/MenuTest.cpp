/*
 * Builds and takes down the world a menu test runs in and drives the stage by hand, one step call
 * per frame. The store opens before a scene runs; on the way out the stage is reset before the
 * renderer and the store go.
 */
#include "MenuTest.h"

#include <unistd.h>

#include "common/AllGlobals.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"
#include "pine/Store.h"

void MenuTest::SetUp() {
    GameTest::SetUp();
    // The process id keeps test programs running side by side out of one another's folder. Tests
    // of one suite in one process share the name, hence the removal before use.
    dir = std::filesystem::temp_directory_path() /
          ("td-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    pine::Store::openShared(dir / "progress.sqlite");
    if (!fixtures_.empty()) {
        oldRoot_ = pine::Assets::root();
        pine::Assets::setRoot(std::filesystem::path(TD_FIXTURES) / fixtures_);
    }
    pine::Stage::shared().reset();
    pine::Stage::shared().setWindowSize({1200, 720});
    if (pictures_ == Pictures::Loaded) target = std::make_unique<OffscreenTarget>(1200, 720);
}

void MenuTest::TearDown() {
    pine::Stage::shared().reset();
    if (target) {
        pine::FrameCache::shared().clear();  // its frames hold this renderer's textures
        target.reset();
    }
    pine::Store::closeShared();
    if (!fixtures_.empty()) pine::Assets::setRoot(oldRoot_);
    std::filesystem::remove_all(dir);
}

void MenuTest::openMainMenu() {
    ALL_TheScene = 1;  // as at launch; an earlier test may have left another screen
    pine::Stage::shared().runWithScene(HelloWorld::scene());
    hello = HelloWorld::GetHelloThis();
    ASSERT_NE(hello, nullptr);
}

// The step between the touches gives the scene a frame with the finger down. Design point (60,
// 110) is touched at (90, 165).
void MenuTest::tap(float x, float y) {
    pine::Stage::shared().touchBegan(window(x, y));
    pine::Stage::shared().step();
    pine::Stage::shared().touchEnded(window(x, y));
}

void MenuTest::frames(int n) {
    for (int i = 0; i < n; ++i) pine::Stage::shared().step();
}
