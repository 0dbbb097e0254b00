// Taps on the battlefield (build menu, turret ring, relocation) and the top bar's buttons and
// battle menu, on the fixture levels, tapped through the stage like a player.

#include <gtest/gtest.h>

#include "BattleTest.h"

#include <functional>

#include "battle/BattleSetup.h"
#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "battle/RefusedTap.h"
#include "common/AllGlobals.h"
#include "pine/Assets.h"
#include "pine/Audio.h"
#include "pine/ProgressBar.h"
#include "pine/Stage.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"

namespace {

struct Controls : BattleTest {
    Controls() : BattleTest("battle") {}
    void SetUp() override {
        BattleTest::SetUp();
        ALL_BattTopKard_Num = 0;
        ALL_ChaiQianKard_Num = 0;
        ALL_BatteryChouse_ID = {1, 2, 3, 0, 0, 0, 0, 0, 0};
        ALL_TheScene = 5;
    }
    // Chapter 1 level 3 of the fixtures (500 gold, a preset turret on (2, 5)), right after its
    // first wave was launched: the battlefield takes taps, no monster is out yet.
    static C_Fight& ready(int mode = 2, int chapter = 1, int level = 3) {
        C_Fight& fight = openFirst(mode, chapter, level);
        stepsUntil([&] { return fight.State().The_BoCi() != 0; }, 600);
        return fight;
    }
    // Where a button sits on the battlefield, in design units.
    static pine::Vec2 at(const C_Fight& fight, const ImageButton& button) {
        const pine::Vec2 p = button.item->position();
        if (button.menu->parent() == fight.Battery_Creat_Node().get())
            return fight.Battery_Creat_Node()->position() + p;
        return p;
    }
    static int opened(const C_Fight& f) {
        return (f.Build().Is_Battery_Creat() ? 1 : 0) + (f.Build().Is_Operation() ? 1 : 0) +
               (f.Build().Is_BanQian() ? 1 : 0);
    }
};

}  // namespace

TEST_F(Controls, AFreeCellOpensTheBuildMenuWhoseButtonBuildsForThePriceAndBlocksTheCell) {
    C_Fight& fight = ready();
    EXPECT_FALSE(fight.Battery_Creat_Node()->isVisible());
    tapCell(6, 2);
    ASSERT_TRUE(fight.Build().Is_Battery_Creat());
    EXPECT_TRUE(fight.Battery_Creat_Node()->isVisible());
    EXPECT_EQ(fight.Build().Creat_Kuang->position(), C_Battle_Map::Cell_Centre(6, 2));
    EXPECT_EQ(fight.Build().Chouse_X(), 6);
    EXPECT_EQ(fight.Build().Chouse_Y(), 2);
    // Three buttons centred one row above the cell.
    EXPECT_EQ(at(fight, fight.Build().Battery_BTN[0]), C_Battle_Map::Cell_Centre(6, 2) + pine::Vec2(-70, 60));
    EXPECT_EQ(at(fight, fight.Build().Battery_BTN[2]), C_Battle_Map::Cell_Centre(6, 2) + pine::Vec2(70, 60));
    EXPECT_FALSE(fight.Build().Battery_BTN[3].menu);

    tap(at(fight, fight.Build().Battery_BTN[1]));  // kind 2, 100 gold
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    EXPECT_FALSE(fight.Battery_Creat_Node()->isVisible());
    EXPECT_FALSE(fight.Build().Creat_Kuang->isVisible());
    EXPECT_EQ(fight.State().Gold(), 400);
    ASSERT_EQ(fight.World().Batteries().size(), 2u);
    EXPECT_EQ(fight.World().Batteries().back()->Battery_ID, 2);
    EXPECT_TRUE(cell(fight, 6, 2).Battery_True);
    EXPECT_FALSE(cell(fight, 6, 2).Empty_True);
    // The same cell now opens the turret's ring, not a second build.
    tapCell(6, 2);
    EXPECT_TRUE(fight.Build().Is_Operation());
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    EXPECT_EQ(fight.World().Batteries().size(), 2u);
}

TEST_F(Controls, TapsOffTheGridOnRoadsAndBeforeTheFirstWaveDoNothing) {
    C_Fight& fight = ready();
    tap({5, 200});    // left of the grid
    tapCell(0, 3);    // road
    tap({400, 450});  // top bar band, no button there
    EXPECT_EQ(opened(fight), 0);
    EXPECT_EQ(fight.Build().Chouse_X(), -1);

    // Still counting down: the layer takes no taps yet.
    pine::Stage::shared().reset();
    pine::Stage::shared().runWithScene(C_Fight::scene());
    C_Fight& early = *BattleSetup::Fight();
    frames(30);
    tapCell(6, 2);
    EXPECT_FALSE(early.Build().Is_Battery_Creat());
}

TEST_F(Controls, AnyTapFirstClosesWhatIsOpenSoAtMostOneIsOpen) {
    C_Fight& fight = ready();
    // Build menu open: a tap on the preset turret only closes it.
    tapCell(6, 2);
    ASSERT_TRUE(fight.Build().Is_Battery_Creat());
    tapCell(2, 5);
    EXPECT_EQ(opened(fight), 0);
    EXPECT_FALSE(fight.Battery_Creat_Node()->isVisible());
    // Ring open: a tap on a free cell only closes it, range circle included.
    tapCell(2, 5);
    ASSERT_TRUE(fight.Build().Is_Operation());
    C_Battery& preset = *fight.World().Batteries().front();
    EXPECT_TRUE(preset.FanWei_Sprite->isVisible());
    tapCell(6, 2);
    EXPECT_EQ(opened(fight), 0);
    EXPECT_FALSE(preset.FanWei_Sprite->isVisible());
    EXPECT_FALSE(fight.Build().Sell_BTN.isVisible());
    // Idle again: the free cell opens its menu.
    tapCell(6, 2);
    EXPECT_EQ(opened(fight), 1);
    EXPECT_TRUE(fight.Build().Is_Battery_Creat());
}

TEST_F(Controls, BuildButtonsAreGreyedWhileGoldIsShortAndAGappedLoadoutBuildsWhatItShows) {
    ALL_BatteryChouse_ID = {1, 0, 3, 0, 2, 0, 0, 0, 0};  // empty slots between the kinds
    C_Fight& fight = ready();
    EXPECT_EQ(fight.Build().Battery_BTN_ID()[0], 1);
    EXPECT_EQ(fight.Build().Battery_BTN_ID()[1], 3);
    EXPECT_EQ(fight.Build().Battery_BTN_ID()[2], 2);
    EXPECT_EQ(fight.Build().Battery_BTN_ID()[3], -1);

    set_gold(fight, 100);
    struct Look {
        std::size_t button;
        bool greyed;
    };
    for (const Look& l : {Look{0, false}, Look{1, true}, Look{2, false}}) {  // 80, 120, 100
        EXPECT_EQ(fight.Build().Battery_FG[l.button]->isVisible(), l.greyed) << l.button;
        EXPECT_EQ(fight.Build().Battery_BTN[l.button].isTouchEnabled(), !l.greyed) << l.button;
    }
    // A greyed button builds nothing: the tap says why, then closes the menu as a tap beside it.
    tapCell(6, 2);
    tap(at(fight, fight.Build().Battery_BTN[1]));
    EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    EXPECT_NE(fight.UI_Layer()->childByTag(RefusedTap::kReasonTag), nullptr);
    EXPECT_EQ(fight.World().Batteries().size(), 1u);
    EXPECT_EQ(fight.State().Gold(), 100);
    // Exactly the price: built, nothing left, every button greyed.
    tapCell(6, 2);
    tap(at(fight, fight.Build().Battery_BTN[2]));
    EXPECT_EQ(fight.World().Batteries().back()->Battery_ID, 2);
    EXPECT_EQ(fight.State().Gold(), 0);
    for (std::size_t j = 0; j < 3; ++j) EXPECT_TRUE(fight.Build().Battery_FG[j]->isVisible()) << j;
    // A stale press with too little gold builds nothing.
    tapCell(9, 6);
    BattleSetup::Build(fight).Menu_Battery(1);
    EXPECT_EQ(fight.State().Gold(), 0);
    EXPECT_EQ(fight.World().Batteries().size(), 2u);
}

TEST_F(Controls, TheBuildMenuStaysOnScreenAndOpensBelowTheTopRow) {
    ALL_BatteryChouse_ID = {1, 2, 3, 1, 2, 3, 0, 0, 0};
    C_Fight& fight = ready();
    // Five in row 1 and one in row 2, both centred on the menu's origin.
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(fight.Build().Battery_BTN[k].item->position(),
                  pine::Vec2(-140.0f + 70.0f * static_cast<float>(k), 60));
    EXPECT_EQ(fight.Build().Battery_BTN[5].item->position(), pine::Vec2(0, 120));

    struct Case {
        int column, row;
        std::function<void(pine::Vec2 first, pine::Vec2 last, pine::Vec2 top)> check;
    };
    const Case cases[] = {
        // Column 0: pushed right until the first button is beyond x 30.
        {0, 6 - 1,
         [](pine::Vec2 first, pine::Vec2, pine::Vec2) {
             EXPECT_GT(first.x, 30.0f);
             EXPECT_LE(first.x, 31.0f);
         }},
        // Column 12: pushed left until the last of row 1 is short of x 770.
        {12, 2, [](pine::Vec2, pine::Vec2 last, pine::Vec2) { EXPECT_LT(last.x, 770.0f); }},
        // Row 6: the two rows open below the cell.
        {3, 6, [](pine::Vec2, pine::Vec2, pine::Vec2 top) { EXPECT_LT(top.y, 390.0f - 60.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        BattleSetup::Build(fight).Battery_Creat(c.column, c.row);
        ASSERT_TRUE(fight.Build().Is_Battery_Creat());
        c.check(at(fight, fight.Build().Battery_BTN[0]), at(fight, fight.Build().Battery_BTN[4]),
                at(fight, fight.Build().Battery_BTN[5]));
        BattleSetup::Build(fight).Battery_Creat(c.column, c.row);  // open: closes
        EXPECT_FALSE(fight.Build().Is_Battery_Creat());
    }
}

TEST_F(Controls, TheRingSitsAroundItsCellAndStaysInsideTheScreen) {
    C_Fight& fight = ready();
    struct Case {
        int column, row;
        pine::Vec2 up, card, sell, move;
    };
    const Case cases[] = {
        {6, 3, {0, 60}, {60, 0}, {0, -60}, {-60, 0}},
        {1, 2, {0, 60}, {60, 0}, {0, -60}, {-60, 0}},
        {6, 6, {-125, 0}, {-55, 0}, {55, 0}, {125, 0}},
        {0, 6, {125, 0}, {55, 0}, {125, -60}, {55, -60}},
        {1, 6, {125, 0}, {55, 0}, {125, -60}, {55, -60}},
        {0, 0, {125, 60}, {55, 60}, {125, 0}, {55, 0}},
        {12, 3, {-125, 0}, {-55, 0}, {-125, -60}, {-55, -60}},
        {12, 0, {-125, 60}, {-55, 60}, {-125, 0}, {-55, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        const pine::Vec2 centre = C_Battle_Map::Cell_Centre(c.column, c.row);
        ASSERT_NE(BattleSetup::Map(fight).ADD_Battery(1, centre, 1, true), nullptr);
        BattleSetup::Build(fight).Battery_Operation_Show(c.column, c.row);
        ASSERT_TRUE(fight.Build().Is_Operation());
        EXPECT_EQ(at(fight, fight.Build().LevelUp_BTN), centre + c.up);
        EXPECT_EQ(at(fight, fight.Build().ShengJi_BTN), centre + c.card);
        EXPECT_EQ(at(fight, fight.Build().Sell_BTN), centre + c.sell);
        EXPECT_EQ(at(fight, fight.Build().BanQian_BTN), centre + c.move);
        BattleSetup::Build(fight).Operation_Close();
    }
    // A cell whose turret is not in the list opens nothing.
    BattleSetup::Map(fight).Cell_Take(6, 5, 1, 999);
    BattleSetup::Build(fight).Battery_Operation_Show(6, 5);
    EXPECT_FALSE(fight.Build().Is_Operation());
}

TEST_F(Controls, UpgradingPaysTheTablePriceAndSellingReturnsTheRefundOfTheCurrentLevel) {
    C_Fight& fight = ready();
    tapCell(6, 2);
    tap(at(fight, fight.Build().Battery_BTN[0]));  // kind 1, 80: 420 left
    C_Battery* built = fight.World().Batteries().back().get();
    ASSERT_EQ(built->Battery_ID, 1);
    tapCell(6, 2);
    ASSERT_TRUE(fight.Build().Is_Operation());
    // Price 100 and refund 40 drawn on their buttons; enough gold: no cover.
    EXPECT_EQ(fight.Build().LevelUp_Number.head()->parent(), fight.Build().LevelUp_BTN.item.get());
    EXPECT_EQ(fight.Build().Sell_Number.head()->parent(), fight.Build().Sell_BTN.item.get());
    EXPECT_FALSE(fight.Build().LevelUp_FG->isVisible());
    EXPECT_TRUE(fight.Build().LevelUp_BTN.isTouchEnabled());
    tap(at(fight, fight.Build().LevelUp_BTN));
    EXPECT_FALSE(fight.Build().Is_Operation());
    EXPECT_EQ(built->Battery_Level, 2);
    EXPECT_EQ(fight.State().Gold(), 320);

    // Level 2 costs 600: covered and off until the gold is there.
    tapCell(6, 2);
    EXPECT_TRUE(fight.Build().LevelUp_FG->isVisible());
    EXPECT_FALSE(fight.Build().LevelUp_BTN.isTouchEnabled());
    tap(at(fight, fight.Build().LevelUp_BTN));  // says why, then closes the ring
    EXPECT_EQ(built->Battery_Level, 2);
    EXPECT_FALSE(fight.Build().Is_Operation());
    EXPECT_NE(fight.UI_Layer()->childByTag(RefusedTap::kReasonTag), nullptr);
    tapCell(6, 2);
    set_gold(fight, 600);
    EXPECT_FALSE(fight.Build().LevelUp_FG->isVisible());
    EXPECT_TRUE(fight.Build().LevelUp_BTN.isTouchEnabled());
    tap(at(fight, fight.Build().LevelUp_BTN));
    EXPECT_EQ(built->Battery_Level, 3);
    EXPECT_EQ(fight.State().Gold(), 0);
    // Top level: no upgrade button.
    tapCell(6, 2);
    EXPECT_FALSE(fight.Build().LevelUp_BTN.isVisible());
    EXPECT_TRUE(fight.Build().Sell_BTN.isVisible());

    const int serial = built->Battery_Num;
    tap(at(fight, fight.Build().Sell_BTN));
    EXPECT_EQ(fight.State().Gold(), 200);  // level 3's refund, not the 780 paid
    EXPECT_EQ(fight.World().Batteries().size(), 1u);
    EXPECT_EQ(fight.World().Find_Battery(serial), nullptr);
    const _Map_ShuZu_Struct& freed = cell(fight, 6, 2);
    EXPECT_TRUE(freed.Empty_True);
    EXPECT_FALSE(freed.Battery_True);
    EXPECT_TRUE(freed.Map_True);
    tapCell(6, 2);
    EXPECT_TRUE(fight.Build().Is_Battery_Creat());  // buildable at once
}

TEST_F(Controls, TheUpgradeCardRaisesToTheTopForFreeAndIsNotSpentOnATopTurret) {
    ALL_BattTopKard_Num = 0;
    C_Fight& fight = ready();
    tapCell(2, 5);  // preset, level 2
    EXPECT_TRUE(fight.Build().ShengJi_FG->isVisible());
    EXPECT_FALSE(fight.Build().ShengJi_BTN.isTouchEnabled());
    BattleSetup::Build(fight).Menu_ShengJi();  // empty stock
    C_Battery& preset = *fight.World().Batteries().front();
    EXPECT_EQ(preset.Battery_Level, 2);

    ALL_BattTopKard_Num = 2;
    C_Battery* fresh = BattleSetup::Map(fight).ADD_Battery(1, C_Battle_Map::Cell_Centre(6, 2), 1, true);
    tapCell(6, 2);
    EXPECT_FALSE(fight.Build().ShengJi_FG->isVisible());
    tap(at(fight, fight.Build().ShengJi_BTN));
    EXPECT_EQ(fresh->Battery_Level, 3);
    EXPECT_EQ(fight.State().Gold(), 500);
    EXPECT_EQ(ALL_BattTopKard_Num, 1);
    // On a top turret the button is greyed; a press anyway is silent and spends nothing. Without
    // a sound device every effect takes the next handle: one more than the probe's, none played.
    tapCell(6, 2);
    EXPECT_TRUE(fight.Build().ShengJi_FG->isVisible());
    EXPECT_FALSE(fight.Build().ShengJi_BTN.isTouchEnabled());
    const bool sound = ALL_Sound;
    ALL_Sound = true;
    const pine::EffectHandle probe = pine::Audio::playEffect("probe");
    BattleSetup::Build(fight).Menu_ShengJi();
    EXPECT_EQ(pine::Audio::playEffect("probe"), probe + 1);
    ALL_Sound = sound;
    EXPECT_EQ(ALL_BattTopKard_Num, 1);
    EXPECT_EQ(fresh->Battery_Level, 3);
    ALL_BattTopKard_Num = 0;
}

TEST_F(Controls, RelocationSpendsTheCardFreesTheCellAndWaitsForAFreeBuildableCell) {
    ALL_ChaiQianKard_Num = 1;
    C_Fight& fight = ready();
    C_Battery& preset = *fight.World().Batteries().front();
    tapCell(2, 5);
    tap(at(fight, fight.Build().BanQian_BTN));
    EXPECT_TRUE(fight.Build().Is_BanQian());
    EXPECT_EQ(opened(fight), 1);
    EXPECT_EQ(ALL_ChaiQianKard_Num, 0);
    EXPECT_FALSE(preset.Is_Live);
    EXPECT_TRUE(cell(fight, 2, 5).Empty_True);
    EXPECT_FALSE(cell(fight, 2, 5).Battery_True);
    ASSERT_TRUE(fight.Build().BanQian_Kuang);
    // A road, a prop, off the grid: ignored, the mode stays.
    tapCell(0, 3);
    tapCell(10, 3);
    tap({5, 5});
    EXPECT_TRUE(fight.Build().Is_BanQian());
    EXPECT_EQ(preset.Battery_Sprite->position(), C_Battle_Map::Cell_Centre(2, 5));
    tapCell(6, 2);
    EXPECT_FALSE(fight.Build().Is_BanQian());
    EXPECT_TRUE(preset.Is_Live);
    EXPECT_EQ(preset.Battery_Level, 2);
    EXPECT_EQ(preset.Battery_Sprite->position(), C_Battle_Map::Cell_Centre(6, 2));
    EXPECT_EQ(preset.LevelUp_Sprite->position(), C_Battle_Map::Cell_Centre(6, 2) + pine::Vec2(0, 35));
    EXPECT_TRUE(cell(fight, 6, 2).Battery_True);
    EXPECT_EQ(cell(fight, 6, 2).Battery_Num, preset.Battery_Num);
    EXPECT_FALSE(fight.Build().BanQian_Kuang);
    // With no card left the button is greyed and a press does nothing.
    tapCell(6, 2);
    EXPECT_TRUE(fight.Build().BanQian_FG->isVisible());
    BattleSetup::Build(fight).Menu_BanQian();
    EXPECT_FALSE(fight.Build().Is_BanQian());
    EXPECT_TRUE(preset.Is_Live);
}

TEST_F(Controls, TopBarButtonsWaitForTheWaveLaunchAndPauseStopsTheFrame) {
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 1;
    ALL_GuanQia_Num = 3;
    pine::Stage::shared().reset();
    pine::Stage::shared().runWithScene(C_Fight::scene());
    C_Fight& fight = *BattleSetup::Fight();
    frames(1);
    EXPECT_FALSE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Top_Bar().Menu_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Top_Bar().JiaSu_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Kards().MiMi_BTN().isTouchEnabled());
    pine::Stage::shared().backKey();  // counting down: no menu
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_FALSE(fight.Menu().Menu_DiTu->isVisible());

    for (int n = 0; n < 600 && fight.State().The_BoCi() == 0; ++n) frames(1);
    EXPECT_TRUE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    EXPECT_TRUE(fight.Top_Bar().Menu_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Top_Bar().JiaSu_BTN().isTouchEnabled());
    for (int n = 0; n < 600 && !fight.Is_Begin(); ++n) frames(1);
    EXPECT_TRUE(fight.Top_Bar().JiaSu_BTN().isTouchEnabled());
    EXPECT_TRUE(fight.isUpdateScheduled());

    press(fight.Top_Bar().Pause_BTN(), 1);
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.Top_Bar().Is_KeyPause());
    EXPECT_EQ(fight.timeScale(), 0.0);  // the battle's clock stands
    EXPECT_TRUE(fight.Top_Bar().Continue_Sprite()->isVisible());
    EXPECT_FALSE(fight.Top_Bar().JiaSu_BTN().isTouchEnabled());
    const float still = fight.Out_Time();
    frames(30);
    EXPECT_FLOAT_EQ(fight.Out_Time(), still);
    press(fight.Top_Bar().Pause_BTN(), 1);  // the same button resumes
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.isUpdateScheduled());
    EXPECT_FALSE(fight.Top_Bar().Continue_Sprite()->isVisible());
}

TEST_F(Controls, SpeedUpMovesItsSwitchAndDoublesTheFrame) {
    C_Fight& fight = ready();
    for (int n = 0; n < 600 && !fight.Is_Begin(); ++n) frames(1);
    press(fight.Top_Bar().JiaSu_BTN(), 0);
    EXPECT_TRUE(fight.Clock().Is_Speed_Up());
    EXPECT_EQ(fight.Top_Bar().JiaSu_BTN().item->position(), pine::Vec2(630, 35));
    EXPECT_FALSE(fight.Top_Bar().JiaSu_X1()->isVisible());
    EXPECT_TRUE(fight.Top_Bar().JiaSu_X2()->isVisible());
    const float before = fight.Out_Time();
    frames(30);
    EXPECT_NEAR(fight.Out_Time() - before, 1.0f, 1e-3f);
    press(fight.Top_Bar().JiaSu_BTN(), 0);
    EXPECT_FALSE(fight.Clock().Is_Speed_Up());
    EXPECT_EQ(fight.Top_Bar().JiaSu_BTN().item->position(), pine::Vec2(570, 35));
    EXPECT_TRUE(fight.Top_Bar().JiaSu_X1()->isVisible());
}

TEST_F(Controls, TheBattleMenuPausesAndClosingKeepsAPauseTheButtonMade) {
    C_Fight& fight = ready();
    for (int n = 0; n < 600 && !fight.Is_Begin(); ++n) frames(1);
    const ImageButton& close = fight.Menu().Menu_DiTu_BTN[4];
    // Opened while running: pauses, everything else off; closing resumes.
    press(fight.Top_Bar().Menu_BTN(), 1);
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_FALSE(fight.isTouchEnabled());
    EXPECT_FALSE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    EXPECT_FALSE(fight.Top_Bar().Menu_BTN().isTouchEnabled());
    pine::Stage::shared().backKey();  // Escape closes it as its close button does
    EXPECT_FALSE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.isUpdateScheduled());
    EXPECT_TRUE(fight.isTouchEnabled());
    EXPECT_TRUE(fight.Top_Bar().JiaSu_BTN().isTouchEnabled());
    ASSERT_TRUE(close.item);

    // Paused by the button first: the menu's close leaves it paused; the button resumes.
    BattleSetup::Top_Bar(fight).Menu_KeyPause();
    pine::Stage::shared().backKey();  // the Back key opens the menu over the pause too
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    pine::Stage::shared().backKey();
    EXPECT_FALSE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_TRUE(fight.Clock().Is_Paused());
    EXPECT_EQ(fight.timeScale(), 0.0);  // the battle's clock stands
    EXPECT_TRUE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    BattleSetup::Top_Bar(fight).Menu_KeyPause();
    EXPECT_FALSE(fight.Clock().Is_Paused());
    EXPECT_TRUE(fight.isUpdateScheduled());

    // The Back key opens the same menu while running.
    pine::Stage::shared().backKey();
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_TRUE(fight.Clock().Is_Paused());
}

TEST_F(Controls, EscapeClosesTheBattlesOverlaysOneAtATimeAndTheFieldShowsThePause) {
    C_Fight& fight = ready();
    for (int n = 0; n < 600 && !fight.Is_Begin(); ++n) frames(1);
    struct Case {
        const char* name;
        void (C_Battle_Menu::*open)();  // over the battle menu; null: the menu alone
        pine::Node* (*layer)();
    };
    const Case cases[] = {
        {"battle menu", nullptr, nullptr},
        {"settings", &C_Battle_Menu::Menu_Set,
         [] { return static_cast<pine::Node*>(C_Fight::GetSetLayer()); }},
        {"help", &C_Battle_Menu::Menu_Help, [] { return static_cast<pine::Node*>(C_Fight::GetHelpLayer()); }},
    };
    for (const Case& c : cases) {
        pine::Stage::shared().backKey();  // the menu
        ASSERT_TRUE(fight.Menu().Menu_DiTu->isVisible()) << c.name;
        if (c.open) {
            (BattleSetup::Menu(fight).*c.open)();
            ASSERT_TRUE(c.layer()->isVisible()) << c.name;
            EXPECT_TRUE(fight.Top_Bar().Is_Field_Dimmed()) << c.name;
            pine::Stage::shared().backKey();  // the overlay goes, the menu comes back
            EXPECT_FALSE(c.layer()->isVisible()) << c.name;
            EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible()) << c.name;
        }
        // Behind the menu the field is dimmed; the menu is the sign.
        EXPECT_TRUE(fight.Top_Bar().Is_Field_Dimmed()) << c.name;
        EXPECT_FALSE(fight.Top_Bar().Is_Pause_Sign_Shown()) << c.name;
        pine::Stage::shared().backKey();
        EXPECT_FALSE(fight.Menu().Menu_DiTu->isVisible()) << c.name;
        EXPECT_FALSE(fight.Clock().Is_Paused()) << c.name;
        EXPECT_FALSE(fight.Top_Bar().Is_Field_Dimmed()) << c.name;
    }
    // A pause the player made shows on the field, whichever way it was made.
    struct Pause {
        const char* name;
        std::function<void()> pause, resume;
    };
    const Pause pauses[] = {
        {"the button", [&] { press(fight.Top_Bar().Pause_BTN(), 1); },
         [&] { press(fight.Top_Bar().Pause_BTN(), 1); }},
        {"Space", [] { pine::Stage::shared().keyPressed(pine::Key::Space); },
         [] { pine::Stage::shared().keyPressed(pine::Key::Space); }},
        {"the focus lost",
         [] {
             pine::Stage::shared().focusChanged(false);
             frames(2);
             pine::Stage::shared().focusChanged(true);
         },
         [] { pine::Stage::shared().keyPressed(pine::Key::Space); }},
    };
    for (const Pause& p : pauses) {
        p.pause();
        EXPECT_TRUE(fight.Clock().Is_Paused()) << p.name;
        EXPECT_TRUE(fight.Top_Bar().Is_Pause_Sign_Shown()) << p.name;
        p.resume();
        EXPECT_FALSE(fight.Clock().Is_Paused()) << p.name;
        EXPECT_FALSE(fight.Top_Bar().Is_Field_Dimmed()) << p.name;
    }
}

TEST_F(Controls, ARefusedTapSaysWhyBesideTheControl) {
    C_Fight& fight = ready();
    for (int n = 0; n < 600 && !fight.Is_Begin(); ++n) frames(1);
    ALL_MiMiKard_Num = 0;
    BattleSetup::Kards(fight).Cards_Enabled(C_Kard_Bar::K_MiMi, false);
    auto reason = [&] { return fight.UI_Layer()->childByTag(RefusedTap::kReasonTag); };
    auto windowOf = [](const ImageButton& b) { return b.item->parent()->toWorldSpace(b.item->position()); };
    auto touch = [](pine::Vec2 w) {
        pine::Stage::shared().touchBegan(w);
        pine::Stage::shared().step();
        pine::Stage::shared().touchEnded(w);
    };
    touch(windowOf(fight.Kards().MiMi_BTN()));  // no meteor card left
    ASSERT_NE(reason(), nullptr);
    frames(120);
    EXPECT_EQ(reason(), nullptr);  // said, and gone

    // Too little gold for the build button: nothing built, the reason said.
    set_gold(fight, 0);
    tapCell(6, 2);
    ASSERT_TRUE(fight.Build().Is_Battery_Creat());
    const std::size_t turrets = fight.World().Batteries().size();
    touch(windowOf(fight.Build().Battery_BTN[0]));
    EXPECT_NE(reason(), nullptr);
    EXPECT_EQ(fight.World().Batteries().size(), turrets);
}

TEST_F(Controls, HelpAndSettingsFromTheMenuHandBackToIt) {
    C_Fight& fight = ready();
    BattleSetup::Menu(fight).Menu_Menu();
    BattleSetup::Menu(fight).Menu_Set();
    EXPECT_TRUE(C_Fight::GetSetLayer()->isVisible());
    EXPECT_FALSE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_TRUE(fight.Menu().DiTu_Sprite);
    C_Fight::GetSetLayer()->Menu_Back();
    EXPECT_FALSE(C_Fight::GetSetLayer()->isVisible());
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    frames(1);
    EXPECT_FALSE(fight.Menu().DiTu_Sprite);

    BattleSetup::Menu(fight).Menu_Help();
    EXPECT_TRUE(C_Fight::GetHelpLayer()->isVisible());
    C_Fight::GetHelpLayer()->Menu_Back();
    EXPECT_TRUE(fight.Menu().Menu_DiTu->isVisible());
    EXPECT_TRUE(fight.Clock().Is_Paused());
}

TEST_F(Controls, RetryRebuildsTheLevelFromItsStart) {
    C_Fight& fight = ready();
    BattleSetup::Map(fight).ADD_Battery(2, C_Battle_Map::Cell_Centre(6, 2), 1, false);
    EXPECT_EQ(fight.State().Gold(), 400);
    BattleSetup::Menu(fight).Menu_Menu();
    BattleSetup::Menu(fight).Menu_Again();
    frames(2);
    C_Fight* again = BattleSetup::Fight();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(pine::Stage::shared().runningScene()->children().front().get(), again);
    EXPECT_EQ(again->State().Gold(), 500);
    EXPECT_EQ(again->World().Batteries().size(), 1u);  // the preset turret only
    EXPECT_EQ(again->World().Props().size(), 2u);
    EXPECT_EQ(again->State().The_BoCi(), 0);
    EXPECT_EQ(ALL_TheScene, 5);
}

TEST_F(Controls, LevelSelectLeavesTheBattle) {
    C_Fight& fight = ready();
    BattleSetup::Menu(fight).Menu_Menu();
    BattleSetup::Menu(fight).Menu_GuanQiaChouse();
    frames(1);
    EXPECT_EQ(ALL_TheScene, 3);
    EXPECT_EQ(BattleSetup::Fight(), nullptr);
}

TEST_F(Controls, TheBattleMenuClosesTheBuildMenuAndTheRingFirst) {
    C_Fight& fight = ready();
    for (auto [column, row] : {std::pair{6, 2}, std::pair{2, 5}}) {
        tapCell(column, row);
        EXPECT_EQ(opened(fight), 1);
        BattleSetup::Menu(fight).Menu_Menu();
        EXPECT_EQ(opened(fight), 0);
        EXPECT_FALSE(fight.Battery_Creat_Node()->isVisible());
        EXPECT_FALSE(fight.Build().Sell_BTN.isVisible());
        BattleSetup::Menu(fight).Menu_BackGame();
    }
}

TEST_F(Controls, SellingOrRelocatingABeamTurretEndsItsBeamAndItsLoop) {
    pine::Assets::setRoot(std::filesystem::path(TD_FIXTURES) / "entities");
    C_Fight& fight = ready(2, 1, 6);
    ALL_ChaiQianKard_Num = 1;
    fight.unscheduleUpdate();  // stepped by hand
    erase_monsters(fight);
    BattleSetup::Wave(fight).ADD_Monster(1, false, false, 1, 1.0f, 1.0f, 0, 1000);
    C_Monster& monster = *fight.World().Monsters().back();
    monster.Is_Move = true;
    monster.Monster_Sprite->setVisible(true);
    monster.Monster_Sprite->setPosition({320, 210});
    monster.Monster_Life = 1000;

    for (bool sell : {false, true}) {
        SCOPED_TRACE(sell ? "sell" : "relocate");
        C_Battery* beamer = BattleSetup::Map(fight).ADD_Battery(5, C_Battle_Map::Cell_Centre(3, 3), 1, true);
        ASSERT_NE(beamer, nullptr);
        fight.update(0.02f);
        ASSERT_EQ(fight.World().Bullets().size(), 1u);
        ASSERT_TRUE(fight.Beams().ChiXu_True[0]);
        BattleSetup::Build(fight).Battery_Operation_Show(3, 3);
        if (sell)
            BattleSetup::Build(fight).Menu_Sell();
        else
            BattleSetup::Build(fight).Menu_BanQian();
        EXPECT_FALSE(fight.Beams().ChiXu_True[0]);
        const float life = monster.Monster_Life;
        fight.update(0.02f);
        EXPECT_TRUE(fight.World().Bullets().empty());
        EXPECT_FLOAT_EQ(monster.Monster_Life, life);
        if (!sell) {
            BattleSetup::Build(fight).Battery_BanQian(3, 3);  // back where it stood
            BattleSetup::Build(fight).Battery_Operation_Show(3, 3);
            BattleSetup::Build(fight).Menu_Sell();
            fight.update(0.02f);
        }
        EXPECT_EQ(fight.World().Batteries().size(), 0u);
    }
}

TEST_F(Controls, TheBossTopBarHasNoSpeedUpButALifeBar) {
    C_Fight& fight = ready(3, 5, 1);
    EXPECT_FALSE(fight.Top_Bar().JiaSu_BTN().menu);
    EXPECT_FALSE(fight.Top_Bar().JiaSu_X1());
    ASSERT_TRUE(fight.Top_Bar().Boss_LifeBar());
    EXPECT_EQ(fight.Top_Bar().Boss_LifeBar()->parent(), fight.Top_Bar().UI_Sprite().get());
    EXPECT_FLOAT_EQ(fight.Top_Bar().Boss_LifeBar()->percentage(), 100.0f);
    EXPECT_TRUE(fight.Top_Bar().Pause_BTN().isTouchEnabled());
    BattleSetup::Top_Bar(fight).Menu_KeyPause();
    BattleSetup::Top_Bar(fight).Menu_KeyPause();  // no speed-up or repair holder to touch
    EXPECT_FALSE(fight.Clock().Is_Paused());
}
