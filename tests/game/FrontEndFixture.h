#pragma once
// The menus' world over the small tables of the front-end fixture, a new player's progress read
// from the fresh store, music and sound on.

#include "MenuTest.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Stage.h"

struct FrontEnd : MenuTest {
    FrontEnd() : MenuTest("front_end") {}
    void SetUp() override {
        MenuTest::SetUp();
        ALL_w = 1.5f;
        ALL_h = 1.5f;
        C_SaveData::ALL_Init();
        ALL_Music = true;
        ALL_Sound = true;
        ALL_Music_Play = false;
        ALL_LS_Hiddens_XML.Hidden_XML_Load();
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
};
