/*
 * Plays the level-select screen with simulated taps and drags and checks the scene and globals
 * that result. Progress, mode and chapter live in globals, and the screen takes its opening level,
 * locks and cards from them, so they are set before open builds the scene. Mode 2 is adventure, 1
 * challenge and 3 boss. A scene change shows after one frame and a slide after 14, so frames are
 * run before results are read. The unlock rule is also checked by itself, without a scene.
 */
#include "FrontEndFixture.h"
#include "battle/C_Fight.h"
#include "pine/Store.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/HelloWorld.h"

namespace {

struct LevelSelect : FrontEnd {
    // Mode and chapter must be in the globals before the scene is built, as the screen takes no
    // arguments. After a stage reset, call this again instead of using the earlier pointer.
    C_GuanQia_Chose* open(int moShi, int chapter) {
        ALL_MoShi = moShi;
        ALL_ZhangJie_Num = chapter;
        pine::Stage::shared().runWithScene(C_GuanQia_Chose::scene());
        frames(1);
        return C_GuanQia_Chose::GetThis();
    }
    // A level's decorations hang on its sprite as children, so their number tells its state: a
    // lock, the stars and the props ribbon are one child each, a card is two.
    static int childrenOf(const C_GuanQia_Chose& g, int level) {
        return static_cast<int>(g.Level_Sprite(level)->childCount());
    }
};

}  // namespace

// With no progress, level 1 goes straight to battle with kind 1 alone, and the leftover 5, 6, 7
// must not survive. Once it is won, replaying it goes through the loadout.
TEST_F(LevelSelect, FreshGameSkipsTheLoadoutOnlyForTheVeryFirstLevel) {
    ALL_BatteryChouse_ID = {5, 6, 7, 0, 0, 0, 0, 0, 0};  // left over from an earlier battle
    ALL_Music_Play = true;
    C_GuanQia_Chose* g = open(2, 1);
    EXPECT_EQ(g->Level_Shown(), 1);
    EXPECT_EQ(g->Strip_Position(), pine::Vec2(400, 240));
    EXPECT_EQ(childrenOf(*g, 1), 0);
    for (int n = 2; n <= 12; ++n) EXPECT_EQ(childrenOf(*g, n), 1) << n;  // the lock
    tap(400, 240);
    frames(1);
    EXPECT_TRUE(running<C_Fight>());
    const ALL_Array<int, ALL_Groove_Count> alone{1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ALL_BatteryChouse_ID, alone);
    EXPECT_EQ(ALL_TheScene, 5);
    EXPECT_FALSE(ALL_Music_Play);

    pine::Stage::shared().reset();
    ALL_GuanQia_1 = 1;
    g = open(2, 1);
    EXPECT_EQ(g->Level_Shown(), 2);
    drag(400, 400, 150, 0, 5);  // back to level 1
    frames(14);
    EXPECT_EQ(g->Level_Shown(), 1);
    tap(400, 240);
    frames(1);
    EXPECT_TRUE(running<C_BatteryChouse>());
    EXPECT_EQ(ALL_TheScene, 4);
}

TEST_F(LevelSelect, WonChapterShowsStarsAndHiddenRequirements) {
    // Levels 2 to 12 count as won through this number alone. The tables below are indexed from 0,
    // so [0][13] is chapter 1, level 14.
    ALL_GuanQia_1 = 12;
    ALL_GuanQian_ChengJiu[0][0] = 3;
    ALL_GaunQia_DaoJuClear[0][0] = true;
    ALL_GuanQian_ChengJiu[0][13] = 2;  // hidden level 14 won
    ALL_Monster_Open[0] = true;        // card 1 of level 13's two
    C_GuanQia_Chose* g = open(2, 1);
    EXPECT_EQ(g->Level_Shown(), 13);
    EXPECT_EQ(childrenOf(*g, 1), 2);                                     // stars and the props ribbon
    for (int n = 2; n <= 12; ++n) EXPECT_EQ(childrenOf(*g, n), 0) << n;  // no star entry, no lock
    // Level 13: two cards, each a frame and a picture; the missing one grey.
    const auto& cards = g->Level_Sprite(13)->children();
    ASSERT_EQ(cards.size(), 4u);
    int grey = 0;
    for (const auto& c : cards) grey += c->color() == pine::Color3{142, 142, 142} ? 1 : 0;
    EXPECT_EQ(grey, 2);
    EXPECT_EQ(childrenOf(*g, 14), 1);  // won: its stars instead of cards
    EXPECT_EQ(childrenOf(*g, 15), 8);  // four cards (one of them names no card at all)
}

TEST_F(LevelSelect, UnlockRules) {
    struct Case {
        int moShi, chapter, level;
        void (*setup)();
        bool starts;
    };
    const Case cases[] = {
        {2, 1, 3, [] { ALL_GuanQia_1 = 2; }, true},
        {2, 1, 4, [] { ALL_GuanQia_1 = 2; }, false},
        {2, 2, 1, [] {}, true},
        {2, 1, 13, [] { ALL_Monster_Open[0] = ALL_Monster_Open[1] = true; }, true},  // progress 0
        {2, 1, 13, [] { ALL_Monster_Open[0] = true; }, false},
        {2, 1, 15, [] { ALL_Monster_Open.fill(true); }, false},  // a card beyond the table: never
        {2, 2, 13, [] {}, true},                                 // no requirement listed
        {1, 4, 21,
         [] {
             ALL_TiaoZhan_Open = true;
             ALL_GuanQia_TiaoZhan = 20;
         },
         true},
        {1, 4, 22,
         [] {
             ALL_TiaoZhan_Open = true;
             ALL_GuanQia_TiaoZhan = 20;
         },
         false},
        {1, 4, 1, [] { ALL_TiaoZhan_Open = false; }, false},
        {3, 5, 2, [] { ALL_BOSS = 2; }, true},
        {3, 5, 3, [] { ALL_BOSS = 2; }, false},
    };
    // The rows share globals, so each starts from initial save data with the cards cleared;
    // otherwise cards opened by one row could unlock level 13 in a later one. The setup has to
    // come after the clearing, which would undo it.
    for (const Case& c : cases) {
        C_SaveData::ALL_Init();
        ALL_Monster_Open.fill(false);
        c.setup();
        ALL_MoShi = c.moShi;
        ALL_ZhangJie_Num = c.chapter;
        EXPECT_EQ(C_GuanQia_Chose::Level_May_Start(c.level), c.starts)
            << c.moShi << "/" << c.chapter << "/" << c.level;
    }
}

// Challenge opens on the stored number itself, 20, whereas adventure with 5 wins opens on 6. Level
// 21 can still be played, one drag further on, and the locks begin at 22.
TEST_F(LevelSelect, ChallengeOpensOnTheLevelBeyondFourteenAsIs) {
    ALL_TiaoZhan_Open = true;
    ALL_GuanQia_TiaoZhan = 20;
    C_GuanQia_Chose* g = open(1, 4);
    EXPECT_EQ(g->Level_Count(), 30);
    EXPECT_EQ(g->Level_Shown(), 20);
    EXPECT_EQ(childrenOf(*g, 21), 0);
    for (int n = 22; n <= 30; ++n) EXPECT_EQ(childrenOf(*g, n), 1) << n;
    drag(400, 400, -100, 0, 4);
    frames(14);
    EXPECT_EQ(g->Level_Shown(), 21);
    tap(400, 240);
    frames(1);
    EXPECT_TRUE(running<C_BatteryChouse>());
    EXPECT_EQ(ALL_GuanQia_Num, 21);
}

// Opening boss mode derives ALL_BOSS from adventure progress: 3 wins in chapter 1 cover bosses 1
// and 2 but not 3, giving 2. The fallback of -1 shows that the value really reached the store.
TEST_F(LevelSelect, BossOpensLevelsWhoseAdventureLevelIsWonAndSavesIt) {
    ALL_GuanQia_1 = 3;  // bosses 1 and 2 name chapter 1 levels 2 and 3; boss 3 names chapter 2
    C_GuanQia_Chose* g = open(3, 5);
    EXPECT_TRUE(g->Is_Boss());
    EXPECT_EQ(ALL_BOSS, 2);
    EXPECT_EQ(pine::Store::shared().getInt("ALL_BOSS", -1), 2);
    EXPECT_EQ(g->Level_Shown(), 3);
    // Levels stand 400 apart, so the strip's x is 800 - 400 * level, here 800 - 1200 = -400.
    EXPECT_EQ(g->Strip_Position(), pine::Vec2(-400, 150));
    EXPECT_EQ(g->Boss_Life_Shown(), "950");
    EXPECT_EQ(g->Boss_Time_Shown(), "96");
    EXPECT_EQ(childrenOf(*g, 3), 1);  // locked
    EXPECT_EQ(g->Level_Sprite(3)->actionByTag(C_GuanQia_Chose::Boss_AnimateTag), nullptr);

    drag(400, 400, 120, 0, 4);
    frames(14);
    EXPECT_EQ(g->Level_Shown(), 2);
    EXPECT_EQ(g->Boss_Life_Shown(), "8259");
    EXPECT_EQ(g->Boss_Time_Shown(), "128");
    EXPECT_NE(g->Level_Sprite(2)->actionByTag(C_GuanQia_Chose::Boss_AnimateTag), nullptr);

    // A boss the table does not list never opens and shows zeros.
    drag(400, 400, -120, 0, 4);
    frames(14);
    drag(400, 400, -120, 0, 4);
    frames(14);
    EXPECT_EQ(g->Level_Shown(), 4);
    EXPECT_EQ(g->Boss_Life_Shown(), "0");
    EXPECT_EQ(ALL_BOSS, 2);
}

// Boss 1 needs chapter 1 level 2, so without wins the screen opens on a locked entry and tapping
// it leads nowhere. Back goes to the main menu here, but to chapter select in adventure.
TEST_F(LevelSelect, FreshBossModeOpensOnTheLockedFirstBossAndBackLeavesForTheMenu) {
    C_GuanQia_Chose* g = open(3, 5);
    EXPECT_EQ(ALL_BOSS, 0);
    EXPECT_EQ(g->Level_Shown(), 1);
    EXPECT_EQ(g->Boss_Life_Shown(), "3093");
    EXPECT_EQ(g->Boss_Time_Shown(), "120");
    tap(400, 240);
    frames(1);
    EXPECT_TRUE(running<C_GuanQia_Chose>());
    tap(50, 430);
    frames(1);
    EXPECT_TRUE(running<HelloWorld>());
    EXPECT_EQ(ALL_TheScene, 1);
}

// The distance counts in window pixels: 10 is still a tap, 11 and 99 slide back to the same level,
// and 100 moves on by one. A tap acts only around the centre: x 239 is outside, (560, 336) inside.
TEST_F(LevelSelect, DragOfTenIsATapAndLongerOnesSlideBackUnderTheLock) {
    struct Case {
        float dxWindow;
        pine::Vec2 end;  // design point the touch ends at
        bool toLoadout;
        int shown;
    };
    ALL_GuanQia_1 = 5;
    const Case cases[] = {
        {10, {400, 240}, true, 6},    {-10, {400, 240}, true, 6},  {11, {400, 240}, false, 6},
        {99, {400, 240}, false, 6},   {0, {239, 240}, false, 6},   {0, {560, 336}, true, 6},
        {-100, {400, 240}, false, 7}, {100, {400, 240}, false, 5},
    };
    for (const Case& c : cases) {
        pine::Stage::shared().reset();
        C_GuanQia_Chose* g = open(2, 1);
        ASSERT_EQ(g->Level_Shown(), 6);
        // The drag starts at a design point but moves in window pixels, 1.5 to a design unit. For
        // 99 pixels it starts 66 units to the left, at x 334, to end at 400.
        const pine::Vec2 begin{c.end.x - c.dxWindow / 1.5f, c.end.y};
        drag(begin.x, begin.y, c.dxWindow, 0, 4);
        frames(1);
        EXPECT_EQ(running<C_BatteryChouse>(), c.toLoadout) << c.dxWindow << " " << c.end.x;
        if (c.toLoadout) continue;
        EXPECT_EQ(g->Level_Shown(), c.shown) << c.dxWindow;
        if (c.dxWindow == 0) {
            EXPECT_TRUE(g->Is_Touch_True());  // a tap elsewhere does nothing
            continue;
        }
        EXPECT_FALSE(g->Is_Touch_True());
        // If this tap got through, an unlocked level 5 or 6 in the centre would open the loadout
        // and the scene check below would fail.
        tap(400, 240);  // during the slide: dropped
        frames(14);
        EXPECT_TRUE(running<C_GuanQia_Chose>());
        EXPECT_TRUE(g->Is_Touch_True());
        EXPECT_NEAR(g->Strip_Position().x, 800.0f - 400.0f * static_cast<float>(c.shown), 1e-3);
    }
    // At the first level a long drag to the right slides back.
    pine::Stage::shared().reset();
    ALL_GuanQia_1 = 0;
    C_GuanQia_Chose* g = open(2, 1);
    drag(400, 400, 300, 0, 4);
    frames(14);
    EXPECT_EQ(g->Level_Shown(), 1);
    EXPECT_NEAR(g->Strip_Position().x, 400.0f, 1e-3);
}

TEST_F(LevelSelect, BackGoesToChapterSelect) {
    open(2, 2);
    tap(50, 420);
    frames(1);
    EXPECT_TRUE(running<C_ZhangJie_Chose>());
    EXPECT_EQ(ALL_TheScene, 2);
}
