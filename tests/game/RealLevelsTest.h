#pragma once
// A new player's progress in a fresh store and the game's own levels and tables (pictures are
// not needed and draw as placeholders), on a 1200 x 720 stage: for tests that play real levels.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "GameTest.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

struct RealLevelsTest : GameTest {
    static constexpr float kScale = 1.5f;  // 1200 x 720 over 800 x 480

    void SetUp() override {
        GameTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("td-real-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
               "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        pine::Store::openShared(dir / "progress.sqlite");
        oldRoot = pine::Assets::root();
        pine::Assets::setRoot(std::filesystem::path(TD_FIXTURES).parent_path().parent_path() / "assets" /
                              "data");
        pine::TextureCache::shared().setDeterministic(true);
        pine::TextureCache::shared().pump();
        pine::Stage::shared().reset();
        pine::Stage::shared().setWindowSize({1200, 720});
        ALL_w = ALL_h = kScale;
        C_SaveData::ALL_Init();
        ALL_Sound = false;
        ALL_LS_Hiddens_XML.Hidden_XML_Load();
    }
    void TearDown() override {
        pine::Stage::shared().reset();
        pine::TextureCache::shared().pump();
        pine::Store::closeShared();
        pine::Assets::setRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::filesystem::path oldRoot;
};
