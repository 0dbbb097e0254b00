#include <gtest/gtest.h>

#include "MenuTest.h"

#include <set>

#include "common/AllGlobals.h"
#include "common/DesignScale.h"
#include "pine/Stage.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_Set_Layer.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/HelloWorld.h"

namespace {

struct MainMenu : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        openMainMenu();
    }
};

// The carousel turned by a key, waiting out the turn.
void turn(pine::Key key) {
    pine::Stage::shared().keyPressed(key);
    MenuTest::frames(40);
}

}  // namespace

TEST_F(MainMenu, KeysTurnTheCarouselToEveryEntryAndOnlyTheFrontThreeAreDrawn) {
    for (pine::Key key : {pine::Key::Right, pine::Key::Left}) {
        std::set<HelloWorld::Ring> seen;
        for (int i = 0; i < HelloWorld::Ring_Count; ++i) {
            turn(key);
            seen.insert(hello->Centered_Button());
            for (int r = 0; r < HelloWorld::Ring_Count; ++r) {
                const auto ring = static_cast<HelloWorld::Ring>(r);
                EXPECT_EQ(hello->Ring_Button(ring).isVisible(), hello->Is_Front(ring)) << r;
                EXPECT_EQ(hello->Ring_Button(ring).isTouchEnabled(), hello->Is_Front(ring)) << r;
            }
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(HelloWorld::Ring_Count));
        EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_MaoXian);
    }
    // The arrows turn it too: the right one brings the right neighbour (help) to the front.
    tap(600 + 125, 270);
    frames(40);
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_Help);
    tap(200 - 125, 270);
    frames(40);
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_MaoXian);
    pine::Stage::shared().keyPressed(pine::Key::Return);
    frames(1);
    EXPECT_TRUE(running<C_ZhangJie_Chose>());
}

TEST_F(MainMenu, EscapeClosesEveryOverlayAndGivesTheMenuBack) {
    struct Case {
        HelloWorld::Ring entry;
        int rightTurns;
        const char* name;
    };
    const Case cases[] = {{HelloWorld::Ring_Help, 1, "help"},
                          {HelloWorld::Ring_Kard, 2, "cards"},
                          {HelloWorld::Ring_Set, 3, "settings"},
                          {HelloWorld::Ring_Us, 4, "about"}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.rightTurns; ++i) turn(pine::Key::Right);
        ASSERT_EQ(hello->Centered_Button(), c.entry) << c.name;
        pine::Stage::shared().keyPressed(pine::Key::Return);
        frames(1);
        EXPECT_TRUE(hello->Is_Overlay_Open()) << c.name;
        EXPECT_TRUE(hello->Is_Dimmed()) << c.name;
        // The keys belong to the overlay now: the carousel does not turn under it.
        turn(pine::Key::Right);
        EXPECT_EQ(hello->Centered_Button(), c.entry) << c.name;
        pine::Stage::shared().backKey();
        frames(1);
        EXPECT_FALSE(hello->Is_Overlay_Open()) << c.name;
        EXPECT_FALSE(hello->Is_Dimmed()) << c.name;
        EXPECT_TRUE(hello->Is_Title_Shown()) << c.name;
        EXPECT_FALSE(hello->Is_Backdrop_Shown()) << c.name;
        EXPECT_TRUE(hello->Ring_Button(c.entry).isVisible()) << c.name;
        EXPECT_TRUE(running<HelloWorld>()) << c.name;
        for (int i = 0; i < c.rightTurns; ++i) turn(pine::Key::Left);
    }
    // Without an overlay Escape leaves the menu as it is.
    pine::Stage::shared().backKey();
    frames(1);
    EXPECT_TRUE(running<HelloWorld>());
}

TEST_F(MainMenu, AboutShowsTheVersionTheProgramPrints) {
    HelloWorld::Set_Version("12.3.4");
    for (int i = 0; i < 2; ++i) turn(pine::Key::Left);
    ASSERT_EQ(hello->Centered_Button(), HelloWorld::Ring_Us);
    pine::Stage::shared().keyPressed(pine::Key::Return);
    ASSERT_TRUE(hello->Is_About_Shown());
    // Its Back button, then one picture per character, in a row.
    const auto& parts = hello->About_Page()->children();
    ASSERT_EQ(parts.size(), 1u + 6u);
    for (std::size_t i = 2; i < parts.size(); ++i)
        EXPECT_GT(parts[i]->position().x, parts[i - 1]->position().x) << i;
    HelloWorld::Set_Version("0");
}

TEST_F(MainMenu, SecondTapDuringTheTurnIsIgnoredThenTheCentredButtonActs) {
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_MaoXian);
    tap(200, 270);  // boss, on the left
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_BOSS);
    EXPECT_FALSE(hello->Is_Menu_Ready());
    frames(20);
    tap(400, 240);  // boss is arriving in the centre: dropped
    EXPECT_TRUE(running<HelloWorld>());
    frames(15);  // 0.6 s after the first tap
    EXPECT_TRUE(hello->Is_Menu_Ready());
    const pine::MenuItem* boss = hello->Ring_Button(HelloWorld::Ring_BOSS).item.get();
    EXPECT_EQ(boss->position(), pine::Vec2(400, 240));
    EXPECT_FLOAT_EQ(boss->scale(), 1.0f);
    // About came from the back to the left; adventure went right; help went to the back.
    EXPECT_EQ(hello->Ring_Button(HelloWorld::Ring_Us).item->position(), pine::Vec2(200, 270));
    EXPECT_EQ(hello->Ring_Button(HelloWorld::Ring_MaoXian).item->position(), pine::Vec2(600, 270));
    EXPECT_EQ(hello->Ring_Button(HelloWorld::Ring_Help).item->position(), pine::Vec2(400, 350));
    EXPECT_FALSE(hello->Ring_Button(HelloWorld::Ring_Help).isTouchEnabled());

    tap(400, 240);
    frames(1);
    EXPECT_TRUE(running<C_GuanQia_Chose>());
    EXPECT_EQ(ALL_MoShi, 3);
    EXPECT_EQ(ALL_ZhangJie_Num, 5);
    EXPECT_EQ(ALL_TheScene, 3);
}

// Of the places on the ring, the back one at (400, 350) is dead, so this tap must start no turn at
// all.
TEST_F(MainMenu, BackButtonsTakeNoTouch) {
    tap(400, 350);
    frames(40);
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_MaoXian);
    EXPECT_TRUE(hello->Is_Menu_Ready());
}

TEST_F(MainMenu, SettingsOpenAndCloseLeaveTheCarouselAsItWas) {
    for (int i = 0; i < 3; ++i) {  // help, cards, settings: each in turn from the right
        tap(600, 270);
        frames(40);
    }
    ASSERT_EQ(hello->Centered_Button(), HelloWorld::Ring_Set);
    tap(400, 240);
    C_Set_Layer* set = HelloWorld::GetSetLayer();
    ASSERT_TRUE(set->isVisible());
    EXPECT_FALSE(hello->Ring_Button(HelloWorld::Ring_Set).isVisible());
    // Music off and on: the knob follows, the flag is stored.
    tap(265 + 95, 104.5f + 150);
    EXPECT_FALSE(ALL_Music);
    EXPECT_EQ(set->Music_Knob_Position(), pine::Vec2(175, 150));
    tap(265 + 175, 104.5f + 150);
    EXPECT_TRUE(ALL_Music);
    EXPECT_TRUE(ALL_Music_Play);
    tap(265 + 45, 104.5f + 230);  // Back
    EXPECT_FALSE(set->isVisible());
    EXPECT_TRUE(hello->Ring_Button(HelloWorld::Ring_Set).isVisible());
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_Set);
    // Taps work at once: cards, on the left, comes to the centre.
    tap(200, 270);
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_Kard);
}

TEST_F(MainMenu, ReturningFromChapterSelectCentresAdventureAgain) {
    tap(600, 270);
    frames(40);
    tap(200, 270);  // adventure back to the centre
    frames(40);
    tap(400, 240);
    frames(1);
    ASSERT_TRUE(running<C_ZhangJie_Chose>());
    EXPECT_EQ(ALL_TheScene, 2);
    pine::Stage::shared().backKey();
    frames(1);
    ASSERT_TRUE(running<HelloWorld>());
    // The menu is asked for again because hello was taken from the one that was left for chapter
    // select.
    EXPECT_EQ(HelloWorld::GetHelloThis()->Centered_Button(), HelloWorld::Ring_MaoXian);
    EXPECT_EQ(ALL_TheScene, 1);
}

// The design area is 800 by 480, and the smaller stretch wins so that all of it fits. At 1280 by
// 720 that is 1.5, leaving (1280 - 1200) / 2 = 40 at each side; at 800 by 720 it is 1.0, leaving
// (720 - 480) / 2 = 120 above and below.
TEST(DesignScaleRule, StretchAndUniformFit) {
    const pine::Size window{1280, 720};
    const float w = DesignScale::stretchX(window), h = DesignScale::stretchY(window);
    EXPECT_FLOAT_EQ(w, 1.6f);
    EXPECT_FLOAT_EQ(h, 1.5f);
    const DesignFit fit = DesignScale::uniformFit(w, h, window);
    EXPECT_FLOAT_EQ(fit.scale, 1.5f);
    EXPECT_FLOAT_EQ(fit.margin, 40.0f);
    EXPECT_TRUE(fit.marginOnX);
    const DesignFit tall = DesignScale::uniformFit(1.0f, 1.5f, {800, 720});
    EXPECT_FLOAT_EQ(tall.scale, 1.0f);
    EXPECT_FLOAT_EQ(tall.margin, 120.0f);
    EXPECT_FALSE(tall.marginOnX);
}
