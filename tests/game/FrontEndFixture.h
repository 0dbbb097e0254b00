#pragma once
// A fresh progress store, the stage at 1200 x 720 (the menus stretch 800 x 480 by 1.5) and the
// small requirement table of the front-end fixture.

#include <gtest/gtest.h>

#include <unistd.h>
#include "GameTest.h"

#include <filesystem>
#include <string>

#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/Stage.h"
#include "pine/Store.h"

struct FrontEnd : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("td-front-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        pine::Store::openShared(dir / "progress.sqlite");
        oldRoot = pine::Assets::root();
        pine::Assets::setRoot(std::filesystem::path(TD_FIXTURES) / "front_end");
        pine::Stage::shared().reset();
        pine::Stage::shared().setWindowSize({1200, 720});
        ALL_w = 1.5f;
        ALL_h = 1.5f;
        C_SaveData::ALL_Init();
        ALL_Music = true;
        ALL_Sound = true;
        ALL_Music_Play = false;
        ALL_LS_Hiddens_XML.Hidden_XML_Load();
    }
    void TearDown() override {
        pine::Stage::shared().reset();
        pine::Store::closeShared();
        pine::Assets::setRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    static pine::Vec2 window(float x, float y) { return {x * 1.5f, y * 1.5f}; }
    // A tap at a design point.
    void tap(float x, float y) {
        pine::Stage::shared().touchBegan(window(x, y));
        pine::Stage::shared().step();
        pine::Stage::shared().touchEnded(window(x, y));
    }
    // A drag in window units, `steps` moves, starting at a design point.
    void drag(float x, float y, float dxWindow, float dyWindow, int steps) {
        const pine::Vec2 from = window(x, y);
        pine::Stage::shared().touchBegan(from);
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            pine::Stage::shared().touchMoved({from.x + dxWindow * f, from.y + dyWindow * f});
            pine::Stage::shared().step();
        }
        pine::Stage::shared().touchEnded({from.x + dxWindow, from.y + dyWindow});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) pine::Stage::shared().step();
    }
    template <class T>
    bool running() {
        auto* scene = pine::Stage::shared().runningScene();
        return scene && !scene->children().empty() && dynamic_cast<T*>(scene->children().front().get());
    }
    std::filesystem::path dir;
    std::filesystem::path oldRoot;
};
