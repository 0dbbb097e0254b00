#include <vector>

#include "FrontEndFixture.h"
#include "GameEntry.h"
#include "battle/C_Fight.h"
#include "pine/Store.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"

namespace {

struct Loadout : FrontEnd {
    C_BatteryChouse* open(int kinds, int slots, int cards, bool tutorialSeen = true) {
        ALL_BatteryOpen_Num = kinds;
        ALL_BatteryGrooveOpen_Num = slots;
        ALL_KuoJianKard_Num = cards;
        ALL_Battery_NewUser = tutorialSeen;
        pine::Stage::shared().runWithScene(C_BatteryChouse::scene());
        frames(1);
        return C_BatteryChouse::GetThis();
    }
    // Nine kinds to a row, 85 apart, with rows 110 apart going down. Kind 11 gives column 10 % 9 =
    // 1 and row 10 / 9 = 1, hence (145, 225); the division must stay an integer one to pick the
    // row.
    static pine::Vec2 kindAt(int k) {
        return {60.0f + 85.0f * static_cast<float>((k - 1) % 9),
                335.0f - 110.0f * static_cast<float>((k - 1) / 9)};
    }
    static pine::Vec2 slotAt(int s) { return {60.0f + 85.0f * static_cast<float>(s - 1), 110}; }
    void tapKind(int k) { tap(kindAt(k).x, kindAt(k).y); }
    void tapSlot(int s) { tap(slotAt(s).x, slotAt(s).y); }
    void tapExpand(const C_BatteryChouse& b) {
        const pine::Vec2 p = b.Expand_Button().item->position();
        tap(p.x, p.y);
    }
    // Which grid buttons respond, as a bit per kind (bit k - 1).
    static unsigned responding(const C_BatteryChouse& b) {
        unsigned bits = 0;
        for (int k = 1; k <= C_BatteryChouse::Kind_Count; ++k)
            if (b.Kind_Button(k).isTouchEnabled()) bits |= 1u << (k - 1);
        return bits;
    }
    static unsigned slotsResponding(const C_BatteryChouse& b) {
        unsigned bits = 0;
        for (int s = 1; s <= C_BatteryChouse::Slot_Count; ++s)
            if (b.Slot_Button(s).isTouchEnabled()) bits |= 1u << (s - 1);
        return bits;
    }
};

}  // namespace

// Chosen kinds fill the slots from 1 without gaps. Taking kind 1 out of slot 1 moves kind 2 down
// at once, picture included, and slot 2 becomes -1. A chosen kind is grey and dead in the grid
// until it is taken out again.
TEST_F(Loadout, FillingAndRemovingKeepsTheSlotsAPrefix) {
    C_BatteryChouse* b = open(2, 2, 0);
    EXPECT_EQ(responding(*b), 0b11u);
    EXPECT_EQ(slotsResponding(*b), 0b100u);  // only the first closed slot
    tapKind(1);
    tapKind(2);
    frames(30);
    EXPECT_EQ(b->Chosen_Count(), 2);
    EXPECT_EQ(b->Slot_Kind(1), 1);
    EXPECT_EQ(b->Slot_Kind(2), 2);
    EXPECT_EQ(responding(*b), 0u);
    EXPECT_EQ(b->Kind_Button(1).menu->color(), (pine::Color3{102, 102, 102}));
    EXPECT_EQ(slotsResponding(*b), 0b111u);

    tapSlot(1);
    EXPECT_EQ(b->Chosen_Count(), 1);
    EXPECT_EQ(b->Slot_Kind(1), 2);
    EXPECT_EQ(b->Slot_Kind(2), -1);
    EXPECT_EQ(b->Slot_Sprite(1)->position(), slotAt(1));
    EXPECT_EQ(b->Slot_Sprite(2), nullptr);
    EXPECT_EQ(responding(*b), 0b01u);  // kind 1 again; kind 2 is in; 3..18 stay locked
    EXPECT_EQ(b->Kind_Button(1).menu->color(), (pine::Color3{255, 255, 255}));
    EXPECT_EQ(slotsResponding(*b), 0b101u);
}

// The removal must redirect pictures in flight: kind 3 set off for slot 3 but has to land in slot
// 2, at full size.
TEST_F(Loadout, ARemovalWhileAPictureFliesLandsItInItsNewSlot) {
    C_BatteryChouse* b = open(3, 3, 0);
    tapKind(1);
    tapKind(2);
    tapKind(3);
    tapSlot(1);  // the pictures are still on their way
    frames(30);
    EXPECT_EQ(b->Slot_Kind(1), 2);
    EXPECT_EQ(b->Slot_Kind(2), 3);
    EXPECT_EQ(b->Slot_Sprite(1)->position(), slotAt(1));
    EXPECT_EQ(b->Slot_Sprite(2)->position(), slotAt(2));
    EXPECT_FLOAT_EQ(b->Slot_Sprite(2)->scale(), 1.0f);
}

// Slot 9 is the last, so afterwards no closed slot is left to pulse or respond. Grid and slots are
// dead while the offer is up, and accepting it saves both the new slot count and the spent card.
TEST_F(Loadout, ExpansionOpensTheNextSlotAndSpendsACard) {
    C_BatteryChouse* b = open(2, 8, 1);
    EXPECT_TRUE(b->Slot_Pulses(9));
    tapSlot(9);
    ASSERT_TRUE(b->Is_Offer_Open());
    EXPECT_EQ(responding(*b), 0u);
    EXPECT_EQ(slotsResponding(*b), 0u);
    EXPECT_TRUE(b->Expand_Button().isTouchEnabled());
    EXPECT_EQ(b->Stock_Shown(), 1);
    tapExpand(*b);
    EXPECT_FALSE(b->Is_Offer_Open());
    EXPECT_EQ(b->Open_Slots(), 9);
    EXPECT_EQ(ALL_BatteryGrooveOpen_Num, 9);
    EXPECT_EQ(ALL_KuoJianKard_Num, 0);
    EXPECT_EQ(pine::Store::shared().getInt("ALL_BatteryGrooveOpen_Num", -1), 9);
    EXPECT_EQ(pine::Store::shared().getInt("ALL_KuoJianKard_Num", -1), 0);
    EXPECT_EQ(b->Stock_Shown(), 0);
    EXPECT_EQ(b->Expand_Button().menu->color(), (pine::Color3{122, 122, 122}));
    EXPECT_EQ(responding(*b), 0b11u);
    for (int s = 1; s <= 9; ++s) EXPECT_FALSE(b->Slot_Pulses(s)) << s;
    EXPECT_EQ(slotsResponding(*b), 0u);  // all open, all empty: nothing to take out or open
    tapKind(1);
    frames(30);
    EXPECT_EQ(b->Slot_Kind(1), 1);
}

// The offer opens even with no card to spend. Closing it costs nothing: the grid responds again
// and slot 3 keeps pulsing as the next to open.
TEST_F(Loadout, WithoutCardsTheOfferIsGreyAndATouchElsewhereClosesIt) {
    C_BatteryChouse* b = open(2, 2, 0);
    tapSlot(3);
    ASSERT_TRUE(b->Is_Offer_Open());
    EXPECT_FALSE(b->Expand_Button().isTouchEnabled());
    tapExpand(*b);  // grey: the touch falls through and closes the offer
    EXPECT_FALSE(b->Is_Offer_Open());
    EXPECT_EQ(b->Open_Slots(), 2);
    EXPECT_EQ(responding(*b), 0b11u);
    EXPECT_TRUE(b->Slot_Pulses(3));
}

// The order of tapping is the order of the slots: 3, then 1. An empty slot reads -1 on the screen
// but is handed over as 0. After Back, neither kind 2 nor the earlier 3 and 1 may remain in the
// global.
TEST_F(Loadout, ConfirmHandsTheKindsOverAndBackLeavesNone) {
    C_BatteryChouse* b = open(3, 3, 0);
    tap(400, 40);  // empty loadout: nothing
    frames(1);
    EXPECT_TRUE(running<C_BatteryChouse>());
    tapKind(3);
    tapKind(1);
    frames(30);
    EXPECT_EQ(b->Slot_Kind(1), 3);
    ALL_Music_Play = true;
    tap(400, 40);
    frames(1);
    EXPECT_TRUE(running<C_Fight>());
    const ALL_Array<int, ALL_Groove_Count> chosen{3, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ALL_BatteryChouse_ID, chosen);
    EXPECT_EQ(ALL_TheScene, 5);
    EXPECT_FALSE(ALL_Music_Play);

    pine::Stage::shared().reset();
    open(3, 3, 0);
    tapKind(2);
    frames(30);
    tap(40, 432);
    frames(1);
    EXPECT_TRUE(running<C_GuanQia_Chose>());
    EXPECT_EQ(ALL_TheScene, 3);
    EXPECT_EQ(ALL_BatteryChouse_ID, (ALL_Array<int, ALL_Groove_Count>{}));
}

TEST_F(Loadout, TheDriversBattleCommandStopsTheMenuMusicAsConfirmDoes) {
    open(2, 2, 0);
    // Without a true flag here, finding it false after the command would prove nothing.
    ASSERT_TRUE(ALL_Music_Play);
    EXPECT_EQ(GameEntry::Battle_Command({"2", "1", "3", "2", "1"}), std::nullopt);
    frames(1);
    EXPECT_TRUE(running<C_Fight>());
    EXPECT_FALSE(ALL_Music_Play);
    EXPECT_EQ(ALL_TheScene, 5);
    EXPECT_EQ(ALL_BatteryChouse_ID, (ALL_Array<int, ALL_Groove_Count>{2, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Loadout, FirstVisitLessonWalksThroughChoosingRemovingAndExpanding) {
    C_BatteryChouse* b = open(2, 2, 1, false);
    EXPECT_TRUE(b->Is_Tutorial());
    EXPECT_TRUE(ALL_Battery_NewUser);
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_Battery_NewUser", false));
    EXPECT_EQ(responding(*b), 0b01u);  // kind 1 alone
    EXPECT_EQ(slotsResponding(*b), 0u);
    tapKind(1);
    frames(30);
    EXPECT_EQ(b->Tutorial_Step(), 2);
    EXPECT_EQ(responding(*b), 0u);
    EXPECT_EQ(slotsResponding(*b), 0b001u);
    tap(400, 40);  // confirm is held back during the lesson
    frames(1);
    EXPECT_TRUE(running<C_BatteryChouse>());
    tapSlot(1);
    // Taken out, and in again: the lesson never leaves the loadout empty.
    EXPECT_EQ(b->Tutorial_Step(), 3);
    EXPECT_EQ(responding(*b), 0b01u);
    EXPECT_EQ(slotsResponding(*b), 0u);
    tapKind(1);
    frames(30);
    EXPECT_EQ(b->Tutorial_Step(), 4);
    EXPECT_EQ(responding(*b), 0u);
    EXPECT_EQ(slotsResponding(*b), 0b100u);
    tapSlot(3);
    EXPECT_TRUE(b->Is_Offer_Open());
    EXPECT_EQ(b->Tutorial_Step(), 5);
    tap(600, 300);  // beside the offer: refused, the offer stays for the lesson's next tap
    EXPECT_TRUE(b->Is_Offer_Open());
    tapExpand(*b);
    EXPECT_FALSE(b->Is_Tutorial());
    EXPECT_EQ(b->Open_Slots(), 3);
    EXPECT_EQ(responding(*b), 0b10u);
    EXPECT_EQ(slotsResponding(*b), 0b1001u);
    // The lesson's loadout is one the battle takes.
    tap(400, 40);
    frames(1);
    EXPECT_TRUE(running<C_Fight>());
    EXPECT_EQ(ALL_BatteryChouse_ID, (ALL_Array<int, ALL_Groove_Count>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Loadout, LessonWithoutACardOrALockedSlotThreeSkipsTheExpansionSteps) {
    struct Case {
        int slots, cards;
        unsigned slotsAfter;  // responding once the lesson is over: slot 1 and the first closed one
    };
    for (const Case c : {Case{2, 0, 0b101u}, Case{3, 1, 0b1001u}, Case{3, 0, 0b1001u}}) {
        pine::Stage::shared().reset();
        C_BatteryChouse* b = open(2, c.slots, c.cards, false);
        tapKind(1);
        frames(30);
        ASSERT_TRUE(b->Is_Tutorial()) << c.slots << " " << c.cards;
        tapSlot(1);
        ASSERT_TRUE(b->Is_Tutorial()) << c.slots << " " << c.cards;
        tapKind(1);
        frames(30);
        EXPECT_FALSE(b->Is_Tutorial()) << c.slots << " " << c.cards;
        EXPECT_NE(b->Hint_Node(), nullptr);  // "Ready? FIGHT!"
        EXPECT_EQ(responding(*b), 0b10u);
        EXPECT_EQ(slotsResponding(*b), c.slotsAfter);
        tap(400, 40);
        frames(1);
        EXPECT_TRUE(running<C_Fight>());
        EXPECT_EQ(ALL_BatteryChouse_ID[0], 1);
    }
}

// The tip is still up 60 frames after the second tap and gone after 120. Only an empty loadout
// raises it; a confirm refused because of the lesson stays silent.
TEST_F(Loadout, ConfirmWithNothingChosenSaysWhyForAWhile) {
    C_BatteryChouse* b = open(2, 2, 0);
    tap(400, 40);
    frames(1);
    EXPECT_TRUE(running<C_BatteryChouse>());
    ASSERT_NE(b->Empty_Tip(), nullptr);
    tap(400, 40);  // again: one tip, shown afresh
    frames(60);
    ASSERT_NE(b->Empty_Tip(), nullptr);
    frames(60);
    EXPECT_EQ(b->Empty_Tip(), nullptr);

    pine::Stage::shared().reset();
    b = open(2, 2, 1, false);
    tapKind(1);
    frames(30);
    tap(400, 40);  // held back by the lesson, but something is chosen: no tip
    EXPECT_EQ(b->Empty_Tip(), nullptr);
    EXPECT_TRUE(running<C_BatteryChouse>());
}

TEST_F(Loadout, TheLastLoadoutTakenIntoBattleIsOfferedAgainAsFarAsItIsStillAllowed) {
    open(3, 3, 0);
    tapKind(3);
    tapKind(1);
    frames(30);
    tap(400, 40);
    frames(1);
    ASSERT_TRUE(running<C_Fight>());
    struct Case {
        int kinds, slots;
        std::vector<int> offered;
    };
    // Everything still owned; one slot fewer (a store from elsewhere); kind 3 no longer owned.
    for (const Case& c : {Case{3, 3, {3, 1}}, Case{3, 1, {3}}, Case{2, 3, {1}}}) {
        pine::Stage::shared().reset();
        C_BatteryChouse* b = open(c.kinds, c.slots, 0);
        std::vector<int> shown;
        for (int s = 1; s <= b->Chosen_Count(); ++s) {
            shown.push_back(b->Slot_Kind(s));
            ASSERT_NE(b->Slot_Sprite(s), nullptr);
            EXPECT_EQ(b->Slot_Sprite(s)->position(), slotAt(s));
        }
        EXPECT_EQ(shown, c.offered) << c.kinds << " kinds, " << c.slots << " slots";
    }
    // Offered, not forced: slot 1 gives its kind back, and FIGHT takes what is left.
    tapSlot(1);
    EXPECT_EQ(responding(*C_BatteryChouse::GetThis()), 0b11u);
}

TEST_F(Loadout, EscapeClosesTheExpansionOfferBeforeItLeaves) {
    C_BatteryChouse* b = open(2, 2, 1);
    tapSlot(3);
    ASSERT_TRUE(b->Is_Offer_Open());
    pine::Stage::shared().backKey();
    frames(1);
    EXPECT_FALSE(b->Is_Offer_Open());
    EXPECT_TRUE(running<C_BatteryChouse>());
    pine::Stage::shared().backKey();
    frames(1);
    EXPECT_TRUE(running<C_GuanQia_Chose>());
}
