// The monster-card collection over the main menu, opened and paged with taps like a player.

#include <gtest/gtest.h>

#include "MenuTest.h"

#include <string>
#include <vector>

#include "common/AllGlobals.h"
#include "pine/Stage.h"
#include "screens/C_Kard_Layer.h"
#include "screens/HelloWorld.h"

namespace {

struct CardCollection : MenuTest {
    // Tiny stand-ins for the pictures, so that a sprite tells which picture it shows.
    CardCollection() : MenuTest("gallery", Pictures::Loaded) {}
    void SetUp() override {
        MenuTest::SetUp();
        openMainMenu();
    }
    void TearDown() override {
        MenuTest::TearDown();
        ALL_Monster_Open = {};
        ALL_Monster_OpenNum = 0;
    }
    // Cards sits second to the right of adventure: two turns, then a tap on the centre.
    C_Kard_Layer* open() {
        for (int i = 0; i < 2; ++i) {
            tap(600, 270);
            frames(40);
        }
        EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_Kard);
        tap(400, 240);
        return HelloWorld::GetKardLayer();
    }
    // Panel buttons in design units (the panel's corner is at 190, 57).
    void tapRight() { tap(190 + 380, 57 + 160); }
    void tapLeft() { tap(190 + 40, 57 + 160); }
    void tapBack() { tap(190 + 43, 57 + 330); }
    static std::string frameOf(const pine::Sprite* s) { return s && s->frame() ? s->frame()->name : ""; }
};

}  // namespace

TEST_F(CardCollection, CollectedCardsComeFirstInCardOrderThenLocks) {
    struct Case {
        std::vector<int> collected;
        int openNum;
        std::vector<std::string> firstPlaces;  // the rest are locks
    };
    const Case cases[] = {
        {{}, 0, {}},
        {{2, 5, 21}, 3, {"Kard_2.png", "Kard_5.png", "Kard_21.png"}},
        // A count beyond the flags set shows locks, not cards never won.
        {{7}, 3, {"Kard_7.png"}},
    };
    for (const Case& c : cases) {
        ALL_Monster_Open = {};
        for (int id : c.collected) ALL_Monster_Open[static_cast<std::size_t>(id - 1)] = true;
        ALL_Monster_OpenNum = c.openNum;
        const auto layer = C_Kard_Layer::create();
        for (int j = 0; j < C_Kard_Layer::kPlaces; ++j) {
            const std::string want = j < static_cast<int>(c.firstPlaces.size())
                                         ? c.firstPlaces[static_cast<std::size_t>(j)]
                                         : "Kard_Suo.png";
            EXPECT_EQ(frameOf(layer->Place_Picture(j)), want) << "place " << j << " of case " << c.openNum;
        }
    }
    EXPECT_EQ(C_Kard_Layer::Sprite_Load(0), nullptr);
    EXPECT_EQ(C_Kard_Layer::Sprite_Load(22), nullptr);
}

TEST_F(CardCollection, PlacesLieInTwoRowsOfThreePerPage) {
    EXPECT_EQ(C_Kard_Layer::Place_Position(0), pine::Vec2(-100, 30));
    EXPECT_EQ(C_Kard_Layer::Place_Position(4), pine::Vec2(0, -80));
    EXPECT_EQ(C_Kard_Layer::Place_Position(8), pine::Vec2(520, 30));
    EXPECT_EQ(C_Kard_Layer::Place_Position(20), pine::Vec2(1360, 30));
}

TEST_F(CardCollection, ArrowsPageThroughFourPagesAndStopAtTheEnds) {
    C_Kard_Layer* kard = open();
    ASSERT_TRUE(kard->isVisible());
    EXPECT_TRUE(hello->Is_Backdrop_Shown());
    EXPECT_FALSE(hello->Ring_Button(HelloWorld::Ring_Kard).isVisible());
    EXPECT_FALSE(kard->Left_Button().isVisible());
    EXPECT_EQ(frameOf(kard->Page_Digit()), "Help_Num/1.png");
    EXPECT_TRUE(kard->Right_Button().item->normalSprite()->flipX());

    const float stripX[] = {210, -210, -630, -1050};
    for (int page = 2; page <= 4; ++page) {
        tapRight();
        frames(15);
        EXPECT_EQ(kard->YeShu(), page);
        EXPECT_EQ(kard->Kard_Strip()->position(), pine::Vec2(stripX[page - 1], 183));
        EXPECT_TRUE(kard->Left_Button().isVisible());
        EXPECT_EQ(kard->Right_Button().isVisible(), page < 4);
        EXPECT_EQ(frameOf(kard->Page_Digit()), "Help_Num/" + std::to_string(page) + ".png");
    }
    // Past the last page nothing changes (the hidden arrow takes no tap; the call is bounded).
    kard->Menu_Right();
    frames(15);
    EXPECT_EQ(kard->YeShu(), 4);
    EXPECT_EQ(kard->Kard_Strip()->position(), pine::Vec2(-1050, 183));

    tapLeft();
    frames(15);
    EXPECT_EQ(kard->YeShu(), 3);
    EXPECT_TRUE(kard->Right_Button().isVisible());
    for (int i = 0; i < 3; ++i) {
        kard->Menu_Left();
        frames(15);
    }
    EXPECT_EQ(kard->YeShu(), 1);
    EXPECT_FALSE(kard->Left_Button().isVisible());
    EXPECT_EQ(kard->Kard_Strip()->position(), pine::Vec2(210, 183));
}

TEST_F(CardCollection, DrawsOnlyInsideThePanelAndBackRestoresTheMenu) {
    C_Kard_Layer* kard = open();
    const pine::Rect clip = C_Kard_Layer::Clip_Rect();
    EXPECT_EQ(clip.origin, pine::Vec2(190 * 1.5f, 57 * 1.5f));
    EXPECT_EQ(clip.size, pine::Size(420 * 1.5f, 366 * 1.5f));
    tapRight();
    frames(15);
    tapBack();
    EXPECT_FALSE(kard->isVisible());
    EXPECT_FALSE(hello->Is_Backdrop_Shown());
    EXPECT_TRUE(hello->Ring_Button(HelloWorld::Ring_Kard).isVisible());
    EXPECT_TRUE(hello->Is_Title_Shown());
    // Opened again in the same visit: the page it was left on.
    tap(400, 240);
    EXPECT_TRUE(kard->isVisible());
    EXPECT_EQ(kard->YeShu(), 2);
}

// The layer alone on the stage: a card of the next page lies right of the panel and is cut off;
// sliding it in brings it inside.
TEST_F(CardCollection, CardsOfOtherPagesAreCutAtThePanelEdge) {
    ALL_Monster_Open = {};
    ALL_Monster_OpenNum = 0;
    auto scene = std::make_unique<pine::Scene>();
    C_Kard_Layer* kard = scene->add(C_Kard_Layer::create());
    pine::Stage::shared().runWithScene(std::move(scene));
    frames(1);
    auto drawnAt = [&](pine::Vec2 design) {
        pine::Stage::shared().render(target->renderer());
        const SDL_Color c =
            target->pixel(static_cast<int>(design.x * 1.5f), static_cast<int>(design.y * 1.5f));
        return c.r == 255 && c.g == 128 && c.b == 0;
    };
    // Places 2 and 6 in design units: panel corner + strip + place.
    const pine::Vec2 third{190 + 210 + 100, 57 + 183 + 30};
    const pine::Vec2 seventh{190 + 210 + 320, 57 + 183 + 30};
    EXPECT_TRUE(drawnAt(third));
    EXPECT_FALSE(drawnAt(seventh));
    kard->Menu_Right();
    frames(15);
    EXPECT_TRUE(drawnAt({seventh.x - 420, seventh.y}));
    EXPECT_FALSE(drawnAt({third.x - 420, third.y}));  // left of the panel, still on the window
}
