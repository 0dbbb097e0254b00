/*
 * Plays the chapter-select screen through taps, drags and stepped frames, then checks the page
 * shown, the strip's place, the touch lock and the scene that runs next. The tests begin with
 * open(), which sets the global ALL_ZhangJie and then runs a new scene, so the number of open
 * chapters is settled before the screen is built. A test that needs several screens resets the
 * stage before it opens the next one.
 */
#include "FrontEndFixture.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/HelloWorld.h"

namespace {

struct ChapterSelect : FrontEnd {
    // ALL_ZhangJie must be set before scene() is called: the screen opens on the page with that
    // number, and the pages after it carry a lock. The pointer is to the running screen, so take
    // it anew after a reset.
    C_ZhangJie_Chose* open(int unlocked) {
        ALL_ZhangJie = unlocked;
        pine::Stage::shared().runWithScene(C_ZhangJie_Chose::scene());
        return C_ZhangJie_Chose::GetThis();
    }
};

}  // namespace

TEST_F(ChapterSelect, FirstStartBrowsesLockedPagesButEntersNone) {
    C_ZhangJie_Chose* z = open(1);
    EXPECT_EQ(z->Page_Shown(), 1);
    EXPECT_FALSE(z->Left_Button().isVisible());
    EXPECT_TRUE(z->Right_Button().isVisible());
    EXPECT_EQ(z->Page_Lock_Count(1), 0);
    for (int page = 2; page <= 4; ++page) EXPECT_EQ(z->Page_Lock_Count(page), 1) << page;

    tap(615, 240);  // right arrow
    // The slide has to finish first, because the position and scale below are compared with their
    // resting values.
    frames(13);
    EXPECT_EQ(z->Page_Shown(), 2);
    EXPECT_EQ(z->Strip_Position(), pine::Vec2(0, 240));
    EXPECT_EQ(z->Dot_Position(), pine::Vec2(375, 50));
    EXPECT_FLOAT_EQ(z->Page_Scale(2), 1.0f);
    EXPECT_FLOAT_EQ(z->Page_Scale(1), 0.7f);
    EXPECT_TRUE(z->Left_Button().isVisible());

    tap(400, 240);  // the locked page in the centre
    frames(2);
    EXPECT_TRUE(running<C_ZhangJie_Chose>());
    EXPECT_EQ(ALL_TheScene, 1);
}

TEST_F(ChapterSelect, AllOpenStartsOnTheChallengeAndEntersIt) {
    C_ZhangJie_Chose* z = open(4);
    EXPECT_EQ(z->Page_Shown(), 4);
    EXPECT_FALSE(z->Right_Button().isVisible());
    // Pages lie 400 apart and page 1 has the strip at 400, so page 4 gives 400 - 400 * 3 = -800.
    EXPECT_EQ(z->Strip_Position(), pine::Vec2(-800, 240));
    for (int page = 1; page <= 4; ++page) EXPECT_EQ(z->Page_Lock_Count(page), 0);
    tap(400, 240);
    frames(1);
    EXPECT_TRUE(running<C_GuanQia_Chose>());
    EXPECT_EQ(ALL_ZhangJie_Num, 4);
    EXPECT_EQ(ALL_MoShi, 1);
    EXPECT_EQ(ALL_TheScene, 3);
}

TEST_F(ChapterSelect, SwipesSnapBackOrTurnThePage) {
    struct Case {
        int unlocked;    // the page it opens on
        float dxWindow;  // drag, window units
        int page;        // page shown afterwards
    };
    // A drag turns the page from 100 window units on: from page 2, -99 snaps back and -100 goes to
    // page 3. Past page 1 or page 4 even 300 units change nothing.
    const Case cases[] = {
        {2, -99, 2}, {2, -100, 3}, {2, 99, 2}, {2, 100, 1}, {1, 300, 1}, {4, -300, 4}, {1, -100, 2},
    };
    for (const Case& c : cases) {
        pine::Stage::shared().reset();
        C_ZhangJie_Chose* z = open(c.unlocked);
        const pine::Vec2 start = z->Strip_Position();
        drag(400, 420, c.dxWindow, 0, 6);  // above the pages: never a tap
        frames(14);
        EXPECT_EQ(z->Page_Shown(), c.page) << c.unlocked << " " << c.dxWindow;
        const pine::Vec2 expected =
            c.page == c.unlocked ? start : pine::Vec2(400.0f - 400.0f * static_cast<float>(c.page - 1), 240);
        EXPECT_NEAR(z->Strip_Position().x, expected.x, 1e-3) << c.unlocked << " " << c.dxWindow;
        EXPECT_EQ(z->Strip_Position().y, 240.0f);
    }
}

TEST_F(ChapterSelect, TapMayMoveTenDesignUnitsAndMustBeginInTheCentre) {
    struct Case {
        pine::Vec2 from;
        float dxDesign;
        bool enters;
    };
    const Case cases[] = {
        {{400, 240}, 10, true},  {{400, 240}, -10, true},
        {{400, 240}, 11, false}, {{226, 97}, 0, true},  // the corner is inside
        {{225, 240}, 5, false},                         // began outside, ends inside
        {{400, 344}, 0, false},
    };
    for (const Case& c : cases) {
        pine::Stage::shared().reset();
        open(1);
        // The start is in design units but the distance in window units, hence the factor: a move
        // of 10 becomes 15 and is still a tap, 11 becomes 16.5 and is not.
        drag(c.from.x, c.from.y, c.dxDesign * 1.5f, 0, 3);
        frames(1);
        EXPECT_EQ(running<C_GuanQia_Chose>(), c.enters) << c.from.x << "," << c.from.y << " +" << c.dxDesign;
        if (c.enters) {
            EXPECT_EQ(ALL_ZhangJie_Num, 1);
            EXPECT_EQ(ALL_MoShi, 2);
        }
    }
}

TEST_F(ChapterSelect, PageChangeLocksTouchesAndArrowsForAFifthOfASecond) {
    C_ZhangJie_Chose* z = open(1);
    tap(615, 240);
    EXPECT_EQ(z->Page_Shown(), 2);
    EXPECT_FALSE(z->Is_Touch_True());
    EXPECT_FALSE(z->Right_Button().isTouchEnabled());
    EXPECT_FALSE(z->Left_Button().isTouchEnabled());
    // Few enough frames to stay inside the lock, so that both the tap and the start of the drag
    // fall into it.
    frames(4);
    tap(615, 240);               // dropped
    drag(400, 420, -200, 0, 3);  // dropped too, even though it ends after the lock
    frames(12);
    EXPECT_EQ(z->Page_Shown(), 2);
    EXPECT_TRUE(z->Is_Touch_True());
    EXPECT_TRUE(z->Right_Button().isTouchEnabled());

    // At either end the arrow changes nothing but still locks.
    pine::Stage::shared().reset();
    z = open(1);
    // Called directly, since the left arrow is hidden on page 1 and cannot be tapped.
    z->Menu_Left();
    EXPECT_EQ(z->Page_Shown(), 1);
    EXPECT_EQ(z->Strip_Position(), pine::Vec2(400, 240));
    EXPECT_FALSE(z->Is_Touch_True());
    EXPECT_FALSE(z->Right_Button().isTouchEnabled());
    frames(14);
    EXPECT_TRUE(z->Is_Touch_True());
    EXPECT_TRUE(z->Right_Button().isTouchEnabled());
}

TEST_F(ChapterSelect, BackGoesToTheMainMenu) {
    open(2);
    tap(50, 430);
    frames(1);
    EXPECT_TRUE(running<HelloWorld>());
    EXPECT_EQ(ALL_TheScene, 1);
}
