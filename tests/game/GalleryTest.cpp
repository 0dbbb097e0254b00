// The help pages over the main menu (tapped like a player) and over a letterboxed battle.

#include <gtest/gtest.h>

#include "MenuTest.h"

#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/GalleryLayer.h"
#include "screens/HelloWorld.h"

namespace {

// A null sprite and a sprite without a frame both give "", so a comparison fails with a readable
// text instead of a null access.
std::string frameOf(const pine::Sprite* s) {
    return s && s->frame() ? s->frame()->name : "";
}

// What the counter shows: units digit, and the tens digit hanging below it if any.
std::string counterOf(const GalleryLayer& g) {
    // The result has the form tens|units: page 5 reads "|Help_Num/5.png" and page 10 reads
    // "Help_Num/1.png|Help_Num/0.png". A missing counter gives "" without the bar, so it cannot be
    // mistaken for a one-digit page.
    pine::Sprite* units = g.Page_Digit();
    if (!units) return "";
    std::string tens;
    // The place of the tens digit is checked on the way, at (-10, 10) from the units, so each test
    // that reads a two-digit page covers it too.
    for (const auto& child : units->children())
        if (const auto* s = dynamic_cast<const pine::Sprite*>(child.get())) {
            tens = frameOf(s);
            EXPECT_EQ(s->position(), pine::Vec2(-10, 10));
        }
    return tens + "|" + frameOf(units);
}

// Reaches the help pages through real taps on the main menu, so a test starts with the pages open,
// the how-to section showing and the menu behind them.
struct Gallery : MenuTest {
    // Tiny stand-ins for the pictures, so that a sprite tells which picture it shows.
    Gallery() : MenuTest("gallery", Pictures::Loaded) {}
    // The order matters: the menu has to be open before the ring can be tapped, and help has to be
    // the centred button before the tap in the middle can open it.
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openMainMenu());
        // Help is next right of adventure.
        tap(600, 270);
        // The 40 steps give the ring time to turn. The check below then tells a ring that did not
        // arrive apart from a help layer that did not open.
        frames(40);
        EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_Help);
        tap(400, 240);
        help = HelloWorld::GetHelpLayer();
        ASSERT_TRUE(help->isVisible());
    }
    // Panel buttons in design units (the panel's corner is at 190, 57).
    void tapPanel(float x, float y) { tap(190 + x, 57 + y); }
    // The 15 steps after an arrow give the page time to slide, because the tests compare the page
    // node's position exactly with its resting place.
    void tapRight() { tapPanel(380, 160), frames(15); }
    void tapLeft() { tapPanel(40, 160), frames(15); }
    // Tabs lie 110 units apart from panel x 120, so the section with value 1 is tapped at panel x
    // 230, which tapPanel turns into design x 420.
    void tapTab(GalleryLayer::Section s) { tapPanel(120.0f + 110.0f * static_cast<float>(s), 332); }
    void tapBack() { tapPanel(43, 330); }
    // The page node's x for page k: the page shown is centred at panel x 210.
    static float pageX(int k) { return 210.0f - 420.0f * static_cast<float>(k - 1); }

    // Borrowed from HelloWorld in SetUp and not owned here; it stays null if SetUp stops earlier.
    GalleryLayer* help = nullptr;
};

}  // namespace

TEST_F(Gallery, HowToPagesOneToThreeWithTheArrowsAtTheEnds) {
    EXPECT_EQ(help->JieShuo(), GalleryLayer::Section_Work);
    EXPECT_FALSE(help->Left_Button().isVisible());
    EXPECT_TRUE(help->Right_Button().isVisible());
    EXPECT_EQ(counterOf(*help), "|Help_Num/1.png");
    // The pages of a section are children of one node that moves as a whole, so the child count is
    // the page count.
    EXPECT_EQ(help->Page_Node(GalleryLayer::Section_Work)->children().size(), 3u);
    // One arrow picture for both; the right one is mirrored, pressed look included.
    EXPECT_TRUE(help->Right_Button().item->normalSprite()->flipX());
    EXPECT_TRUE(help->Right_Button().item->pressedSprite()->flipX());
    EXPECT_FALSE(help->Left_Button().item->normalSprite()->flipX());
    for (int page = 2; page <= 3; ++page) {
        tapRight();
        EXPECT_EQ(help->YeShu(GalleryLayer::Section_Work), page);
        // By pageX, page 2 rests at 210 - 420 = -210 and page 3 at 210 - 840 = -630.
        EXPECT_EQ(help->Page_Node(GalleryLayer::Section_Work)->position(), pine::Vec2(pageX(page), 183));
        EXPECT_EQ(counterOf(*help), "|Help_Num/" + std::to_string(page) + ".png");
    }
    EXPECT_TRUE(help->Left_Button().isVisible());
    EXPECT_FALSE(help->Right_Button().isVisible());
    help->Menu_Right();  // bounded, even called directly
    frames(15);
    EXPECT_EQ(help->YeShu(GalleryLayer::Section_Work), 3);
    tapLeft();
    EXPECT_EQ(help->YeShu(GalleryLayer::Section_Work), 2);
}

TEST_F(Gallery, MonsterPagesTurnOneKindAtATimeAndHideAKindNotMetYet) {
    tapTab(GalleryLayer::Section_Monster);
    EXPECT_EQ(help->JieShuo(), GalleryLayer::Section_Monster);
    EXPECT_EQ(help->Tile()->position(), pine::Vec2(230, 280));
    EXPECT_TRUE(help->Page_Node(GalleryLayer::Section_Monster)->isVisible());
    EXPECT_FALSE(help->Page_Node(GalleryLayer::Section_Work)->isVisible());
    EXPECT_FALSE(help->Total_Node(GalleryLayer::Section_Work)->isVisible());
    EXPECT_FALSE(help->Left_Button().isVisible());
    EXPECT_TRUE(help->Right_Button().isVisible());
    EXPECT_EQ(counterOf(*help), "|Help_Num/1.png");
    help->Menu_Right();
    frames(15);
    EXPECT_EQ(help->YeShu(GalleryLayer::Section_Monster), 2);
    EXPECT_EQ(counterOf(*help), "|Help_Num/2.png");
    EXPECT_EQ(help->Page_Node(GalleryLayer::Section_Monster)->position(), pine::Vec2(210 - 420, 183));
    // No level won: every kind is a silhouette, its figures unknown.
    for (int k = 1; k <= GalleryLayer::kPages[GalleryLayer::Section_Monster]; ++k)
        EXPECT_EQ(help->Figures_Shown(GalleryLayer::Section_Monster, k),
                  std::vector<std::string>{"not met yet"})
            << k;
}

TEST_F(Gallery, TurretPagesCountInTwoDigitsAndEachSectionKeepsItsPage) {
    tapTab(GalleryLayer::Section_Battery);
    ASSERT_EQ(help->JieShuo(), GalleryLayer::Section_Battery);
    // The total reads 18: two digits right of the slash.
    const auto& total = help->Total_Node(GalleryLayer::Section_Battery)->children();
    // An assertion that stops the test, since the lines below index both digits.
    ASSERT_EQ(total.size(), 2u);
    EXPECT_EQ(frameOf(dynamic_cast<const pine::Sprite*>(total[0].get())), "Help_Num/1.png");
    EXPECT_EQ(frameOf(dynamic_cast<const pine::Sprite*>(total[1].get())), "Help_Num/8.png");
    EXPECT_EQ(total[1]->position(), pine::Vec2(36, -148));

    // Four taps lead from page 1 to page 5. The visit to the other tab then shows that the page
    // number, the counter and the node position are kept per section.
    for (int i = 0; i < 4; ++i) tapRight();
    EXPECT_EQ(help->YeShu(GalleryLayer::Section_Battery), 5);
    tapTab(GalleryLayer::Section_Work);
    EXPECT_EQ(counterOf(*help), "|Help_Num/1.png");
    tapTab(GalleryLayer::Section_Battery);
    EXPECT_EQ(counterOf(*help), "|Help_Num/5.png");
    EXPECT_EQ(help->Page_Node(GalleryLayer::Section_Battery)->position(), pine::Vec2(pageX(5), 183));

    // Five more taps reach page 10, the first page that needs a tens digit.
    for (int i = 0; i < 5; ++i) tapRight();
    EXPECT_EQ(counterOf(*help), "Help_Num/1.png|Help_Num/0.png");
    // Eight more reach 18, the last page, where the right arrow has to go.
    for (int i = 0; i < 8; ++i) tapRight();
    EXPECT_EQ(help->YeShu(GalleryLayer::Section_Battery), 18);
    EXPECT_EQ(counterOf(*help), "Help_Num/1.png|Help_Num/8.png");
    EXPECT_FALSE(help->Right_Button().isVisible());
    EXPECT_TRUE(help->Left_Button().isVisible());
}

TEST_F(Gallery, OverTheMenuItDrawsInThePanelAndBackRestoresTheMenu) {
    EXPECT_EQ(help->Root()->position(), pine::Vec2(0, 0));
    // The clip rectangle is in window units, not design units: the panel at (190, 57), 420 by 366,
    // becomes (285, 85.5), 630 by 549.
    EXPECT_EQ(help->Clip_Rect(), pine::Rect(190 * 1.5f, 57 * 1.5f, 420 * 1.5f, 366 * 1.5f));
    EXPECT_TRUE(hello->Is_Backdrop_Shown());
    EXPECT_FALSE(hello->Is_Title_Shown());
    tapBack();
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(hello->Is_Backdrop_Shown());
    EXPECT_TRUE(hello->Is_Title_Shown());
    EXPECT_TRUE(hello->Ring_Button(HelloWorld::Ring_Help).isVisible());
    EXPECT_EQ(hello->Centered_Button(), HelloWorld::Ring_Help);
}

// A 1280 x 720 window: the menus stretch by (1.6, 1.5), the battle fits by 1.5 with 40-unit bars
// left and right.
TEST(GalleryInBattle, ShiftedByTheLetterboxAndScaledLikeTheBattle) {
    const auto oldRoot = pine::Assets::root();
    pine::Assets::setRoot(std::filesystem::path(TD_FIXTURES) / "battle");
    pine::TextureCache::shared().setDeterministic(true);
    pine::Stage::shared().reset();
    ALL_LS_Hiddens_XML.Hidden_XML_Load();
    pine::Stage::shared().setWindowSize({1280, 720});
    ALL_w = 1.6f;
    ALL_h = 1.5f;
    ALL_Sound = false;
    ALL_GuanQia_1 = 5;
    ALL_PropKard_NewUser = true;
    ALL_BatteryChouse_ID = {1, 2, 3, 0, 0, 0, 0, 0, 0};
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 1;
    ALL_GuanQia_Num = 3;
    ALL_TheScene = 5;
    pine::Stage::shared().runWithScene(C_Fight::scene());
    C_Fight& fight = *BattleSetup::Fight();
    for (int n = 0; n < 600 && fight.State().The_BoCi() == 0; ++n) pine::Stage::shared().step();
    ASSERT_GT(fight.State().The_BoCi(), 0);

    GalleryLayer* help = C_Fight::GetHelpLayer();
    EXPECT_EQ(help->Root()->position(), pine::Vec2(40, 0));
    EXPECT_FLOAT_EQ(help->Root()->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(help->Root()->scaleY(), 1.5f);
    EXPECT_EQ(help->Clip_Rect(), pine::Rect(190 * 1.5f + 40, 57 * 1.5f, 420 * 1.5f, 366 * 1.5f));

    BattleSetup::Menu(fight).Menu_Menu();
    BattleSetup::Menu(fight).Menu_Help();
    ASSERT_TRUE(help->isVisible());
    // The right arrow, tapped where the letterboxed panel draws it.
    const pine::Vec2 right{(190 + 380) * 1.5f + 40, (57 + 160) * 1.5f};
    pine::Stage::shared().touchBegan(right);
    pine::Stage::shared().step();
    pine::Stage::shared().touchEnded(right);
    EXPECT_EQ(help->YeShu(GalleryLayer::Section_Work), 2);

    const pine::Vec2 back{(190 + 43) * 1.5f + 40, (57 + 330) * 1.5f};
    pine::Stage::shared().touchBegan(back);
    pine::Stage::shared().step();
    pine::Stage::shared().touchEnded(back);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    pine::Stage::shared().step();
    EXPECT_FALSE(fight.Menu().DiTu_Sprite);

    pine::Stage::shared().reset();
    pine::TextureCache::shared().pump();
    pine::Assets::setRoot(oldRoot);
    ALL_TheScene = 1;
}
