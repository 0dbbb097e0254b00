#pragma once
// The world of the menus: a fresh progress store in a folder of its own and the stage at
// 1200 x 720 (the menus stretch 800 x 480 by 1.5), touched in design units. A test file names
// the fixture folder it reads, if any, and asks for a renderer where it looks at pictures.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "../engine/OffscreenTarget.h"
#include "GameTest.h"
#include "pine/Geometry.h"
#include "pine/Stage.h"
#include "screens/HelloWorld.h"

struct MenuTest : GameTest {
    enum class Pictures {
        Unloaded,  // without a renderer no picture loads
        Loaded,    // a 1200 x 720 offscreen renderer
    };

    // `fixtures`: the folder under tests/fixtures read instead of the asset root, or empty.
    explicit MenuTest(std::string fixtures = {}, Pictures pictures = Pictures::Unloaded)
        : fixtures_(std::move(fixtures)), pictures_(pictures) {}

    void SetUp() override;
    void TearDown() override;

    // The main menu as at launch; `hello` points at it.
    void openMainMenu();

    static pine::Vec2 window(float x, float y) { return {x * 1.5f, y * 1.5f}; }
    // A tap at a design point.
    static void tap(float x, float y);
    static void frames(int n);
    template <class T>
    static bool running() {
        auto* scene = pine::Stage::shared().runningScene();
        return scene && !scene->children().empty() && dynamic_cast<T*>(scene->children().front().get());
    }

    std::filesystem::path dir;  // the store's folder
    std::unique_ptr<OffscreenTarget> target;
    HelloWorld* hello = nullptr;

  private:
    std::string fixtures_;
    Pictures pictures_;
    std::filesystem::path oldRoot_;
};
