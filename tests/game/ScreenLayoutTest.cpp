// Screens with the real pictures of the build: what points at a button, or lies beside one, stays
// off it. Rectangles are the pictures' boxes at rest (no pulse), in window units.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../engine/OffscreenTarget.h"
#include "FrontEndFixture.h"
#include "GameEntry.h"
#include "battle/BattleSetup.h"
#include "battle/C_Fight.h"
#include "common/C_SaveData.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"
#include "screens/HelloWorld.h"

namespace {

struct RealArt : FrontEnd {
    void SetUp() override {
        FrontEnd::SetUp();
        target = std::make_unique<OffscreenTarget>(8, 8);  // pictures load only with a renderer
        pine::TextureCache::shared().setDefaultDensity(2.0f);
        pine::Assets::setRoot(TD_ASSETS);
    }
    void TearDown() override {
        pine::Stage::shared().reset();
        pine::FrameCache::shared().clear();
        target.reset();
        pine::TextureCache::shared().setDefaultDensity(1.0f);
        FrontEnd::TearDown();
    }
    // The node's box at scale 1 about its anchor, in window units.
    static pine::Rect resting(const pine::Node& n) {
        const pine::Size size = n.contentSize();
        const pine::Vec2 anchor = n.anchorPoint();
        const pine::Vec2 origin{n.position().x - anchor.x * size.width,
                                n.position().y - anchor.y * size.height};
        const pine::Node* parent = n.parent();
        const pine::Vec2 a = parent ? parent->toWorldSpace(origin) : origin;
        const pine::Vec2 b = parent ? parent->toWorldSpace({origin.x + size.width, origin.y + size.height})
                                    : pine::Vec2{origin.x + size.width, origin.y + size.height};
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // Overlap of more than a hair; touching edges is fine.
    static bool overlap(const pine::Rect& a, const pine::Rect& b) {
        constexpr float hair = 0.5f;
        return a.minX() < b.maxX() - hair && b.minX() < a.maxX() - hair && a.minY() < b.maxY() - hair &&
               b.minY() < a.maxY() - hair;
    }
    static std::string text(const pine::Rect& r) {
        return std::string("(") + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") .. (" +
               std::to_string(r.maxX()) + ", " + std::to_string(r.maxY()) + ")";
    }
};

}  // namespace

TEST_F(RealArt, EachLoadoutLessonHintKeepsOffTheButtonItPointsAt) {
    ALL_BatteryOpen_Num = 2;
    ALL_BatteryGrooveOpen_Num = 2;
    ALL_KuoJianKard_Num = 1;
    ALL_Battery_NewUser = false;
    pine::Stage::shared().runWithScene(C_BatteryChouse::scene());
    frames(1);
    C_BatteryChouse& b = *C_BatteryChouse::GetThis();
    struct Step {
        const char* pointsAt;
        const ImageButton& button;
        pine::Vec2 tapBefore;  // design point tapped to reach the step; (0, 0): none
    };
    const Step steps[] = {
        {"kind 1", b.Kind_Button(1), {0, 0}},
        {"slot 1", b.Slot_Button(1), {60, 335}},
        {"kind 1 again", b.Kind_Button(1), {60, 110}},
        {"slot 3", b.Slot_Button(3), {60, 335}},
        {"the expand button", b.Expand_Button(), {230, 110}},
    };
    for (const Step& step : steps) {
        if (step.tapBefore.x > 0) tap(step.tapBefore.x, step.tapBefore.y);
        frames(30);
        ASSERT_TRUE(b.Is_Tutorial()) << step.pointsAt;
        pine::Node* hint = b.Hint_Node();
        ASSERT_NE(hint, nullptr) << step.pointsAt;
        ASSERT_EQ(hint->childCount(), 2u) << step.pointsAt;  // the hand and its tip
        const pine::Rect button = resting(*step.button.item.get());
        EXPECT_GT(button.size.width, 30.0f) << "real pictures: " << step.pointsAt;
        for (const auto& part : hint->children()) {
            const pine::Rect r = resting(*part);
            EXPECT_GT(r.size.width, 30.0f) << "real pictures: " << step.pointsAt;
            EXPECT_FALSE(overlap(r, button))
                << step.pointsAt << ": " << text(r) << " covers " << text(button);
            // Nor does it cover another turret a player could take for the one meant.
            for (int k = 1; k <= ALL_BatteryOpen_Num; ++k)
                EXPECT_FALSE(overlap(r, resting(*b.Kind_Button(k).item.get())))
                    << step.pointsAt << " covers kind " << k;
        }
        // The fingertip (the hand's top-left corner) is at this button and no other: within its
        // width, at its edge.
        const pine::Node* handNode = nullptr;
        for (const auto& part : hint->children())
            if (part->anchorPoint() == pine::Vec2(0, 1)) handNode = part.get();
        ASSERT_NE(handNode, nullptr) << step.pointsAt;
        const pine::Rect hand = resting(*handNode);
        const pine::Vec2 tip{hand.minX(), hand.maxY()};
        const bool under =
            tip.x > button.minX() && tip.x < button.maxX() && std::abs(tip.y - button.minY()) < 12.0f;
        const bool beside =
            tip.y > button.minY() && tip.y < button.maxY() && std::abs(tip.x - button.maxX()) < 12.0f;
        EXPECT_TRUE(under || beside) << step.pointsAt << ": the fingertip at " << tip.x << ", " << tip.y
                                     << "; the button " << text(button);
    }
    // The lesson ends with a loadout the battle takes, and its sign's tail just above FIGHT.
    tap(b.Expand_Button().item->position().x, b.Expand_Button().item->position().y);
    EXPECT_FALSE(b.Is_Tutorial());
    EXPECT_EQ(b.Slot_Kind(1), 1);
    ASSERT_NE(b.Hint_Node(), nullptr);
    const pine::Rect sign = resting(*b.Hint_Node());
    const pine::Rect fight = resting(*b.Sure_Button().item.get());
    EXPECT_FALSE(overlap(sign, fight)) << text(sign) << " covers " << text(fight);
    EXPECT_LT(sign.minY() - fight.maxY(), 10.0f) << text(sign);
    EXPECT_NEAR(sign.minX() + sign.size.width / 2, fight.minX() + fight.size.width / 2, 1.0f);
}

TEST_F(RealArt, TheExpandButtonFitsBetweenTheSlotsAndTheGridAboveThem) {
    for (int open = 2; open <= 8; ++open) {
        // Each round starts from an empty stage, and the globals are set before the scene is built
        // from them. ALL_Battery_NewUser is true here, which keeps the lesson from getting in the
        // way of the taps.
        pine::Stage::shared().reset();
        ALL_BatteryOpen_Num = 2;
        ALL_BatteryGrooveOpen_Num = open;
        ALL_KuoJianKard_Num = 1;
        ALL_Battery_NewUser = true;
        pine::Stage::shared().runWithScene(C_BatteryChouse::scene());
        frames(1);
        C_BatteryChouse& b = *C_BatteryChouse::GetThis();
        // With `open` slots unlocked, the next one sits `open` steps of 85 to the right of the
        // first: 230 for two open slots and 740 for eight, still inside the 800 wide design.
        const float slotX = 60.0f + 85.0f * static_cast<float>(open);
        tap(slotX, 110);  // the first closed slot: the offer
        frames(30);
        ASSERT_TRUE(b.Is_Offer_Open()) << open;
        const pine::Rect expand = resting(*b.Expand_Button().item.get());
        // The offer is centred over the tapped slot, and rectangles are in window units, hence 230
        // * 1.5 = 345 for two open slots.
        EXPECT_FLOAT_EQ(expand.minX() + expand.size.width / 2, slotX * 1.5f) << open;
        for (int k = 1; k <= C_BatteryChouse::Kind_Count; ++k)
            EXPECT_FALSE(overlap(expand, resting(*b.Kind_Button(k).item.get()))) << open << " kind " << k;
        for (int s = 1; s <= C_BatteryChouse::Slot_Count; ++s) {
            const pine::MenuItem& slot = *b.Slot_Button(s).item.get();
            EXPECT_FALSE(overlap(expand, resting(slot))) << open << " slot " << s;
            EXPECT_FLOAT_EQ(slot.scale(), 1.0f) << "no slot grows into the offer: " << s;
        }
    }
}

TEST_F(RealArt, TheGallerysArrowsNeverCoverThePageShown) {
    ALL_TheScene = 1;
    pine::Stage::shared().runWithScene(HelloWorld::scene());
    frames(1);
    GalleryLayer& g = *HelloWorld::GetHelpLayer();
    g.setVisible(true);
    // Pairs a section with the menu method that opens it, so both go through the same loop.
    struct Section {
        GalleryLayer::Section id;
        void (GalleryLayer::*open)();
    };
    for (const Section s : {Section{GalleryLayer::Section_Work, &GalleryLayer::Menu_Work},
                            Section{GalleryLayer::Section_Battery, &GalleryLayer::Menu_Battery}}) {
        (g.*s.open)();
        // Opening a section shows page 1, so the right arrow is used from page 2 on. The frames
        // let the page turn finish before the boxes are measured.
        for (int page = 1; page <= GalleryLayer::kPages[s.id]; ++page) {
            if (page > 1) g.Menu_Right();
            frames(20);
            ASSERT_EQ(g.YeShu(s.id), page);
            // The pages are children of one node in page order, counted from 0, so page 1 is child
            // 0. The other pages are left out since only the shown one must stay clear.
            const pine::Rect shown =
                resting(*g.Page_Node(s.id)->children()[static_cast<std::size_t>(page - 1)]);
            EXPECT_GT(shown.size.width, 100.0f) << "real pictures";
            for (const ImageButton* arrow : {&g.Left_Button(), &g.Right_Button()}) {
                // An arrow that is hidden on this page covers nothing, wherever its box lies.
                if (!arrow->isVisible()) continue;
                EXPECT_FALSE(overlap(shown, resting(*arrow->item.get())))
                    << "section " << s.id << " page " << page << ": " << text(shown);
            }
        }
    }
}

TEST_F(RealArt, SwitchesTurnedOffStayOffAfterARestart) {
    C_SaveData::Settings_Load();  // a store without them: both on
    EXPECT_TRUE(ALL_Music);
    EXPECT_TRUE(ALL_Sound);
    openMainMenu();
    for (int i = 0; i < 3; ++i) {
        pine::Stage::shared().keyPressed(pine::Key::Right);
        frames(40);
    }
    pine::Stage::shared().keyPressed(pine::Key::Return);
    // Anywhere on the switch, not only its knob: the music track's far end, the sound knob.
    tap(265 + 195, 104.5f + 150);
    tap(265 + 95, 104.5f + 75);
    EXPECT_FALSE(ALL_Music);
    EXPECT_FALSE(ALL_Sound);

    // A new start: a fresh process over the same save folder.
    pine::Stage::shared().reset();
    pine::Store::closeShared();
    ALL_Reset_Runtime();
    pine::Store::openShared(dir / "progress.sqlite");
    C_SaveData::Settings_Load();
    openMainMenu();
    EXPECT_FALSE(ALL_Music);
    EXPECT_FALSE(ALL_Sound);
    EXPECT_FALSE(ALL_Music_Play);  // the menu theme did not start
    C_Set_Layer* set = HelloWorld::GetSetLayer();
    EXPECT_EQ(set->Music_Knob_Position(), pine::Vec2(175, 150));
    EXPECT_EQ(set->Sound_Knob_Position(), pine::Vec2(175, 75));
}

TEST_F(RealArt, ARefusedTapOnTheLoadoutSaysWhy) {
    ALL_BatteryOpen_Num = 3;
    ALL_BatteryGrooveOpen_Num = 2;
    ALL_Battery_NewUser = true;
    pine::Stage::shared().runWithScene(C_BatteryChouse::scene());
    frames(1);
    C_BatteryChouse& b = *C_BatteryChouse::GetThis();
    struct Case {
        pine::Vec2 tap;
        const char* reason;
    };
    const Case cases[] = {
        {{315, 335}, "NewUser/Why_Kind_Locked.png"},  // kind 4, not won yet
        {{400, 110}, "NewUser/Why_Slot_Order.png"},   // slot 5: slot 3 opens first
        {{230, 335}, "NewUser/Why_Slots_Full.png"},   // kind 3 after kinds 1 and 2 took both slots
    };
    for (const Case& c : cases) {
        if (c.tap.x == 230) {
            tap(60, 335);
            tap(145, 335);
            frames(30);
        }
        tap(c.tap.x, c.tap.y);
        ASSERT_NE(b.Refused_Tip(), nullptr) << c.reason;
        EXPECT_EQ(b.Refused_Reason(), c.reason);
        const pine::Rect tip = resting(*b.Refused_Tip());
        EXPECT_GT(tip.size.width, 100.0f) << "real pictures";
        EXPECT_GE(tip.minX(), 0.0f) << c.reason;
        EXPECT_LE(tip.maxX(), 1200.0f) << c.reason;
    }
    frames(150);
    EXPECT_EQ(b.Refused_Tip(), nullptr);  // a reason says its line and goes
}

TEST_F(RealArt, TheEndWindowsRowsShareTheirColumnsAndTheRingClosesUnderThem) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "victory" : "defeat");
        pine::Stage::shared().reset();
        pine::TextureCache::shared().setDeterministic(true);  // the battle's atlases at the next step
        ALL_TheScene = 5;
        ASSERT_EQ(GameEntry::Battle_Command({"2", "1", "12", "1"}), std::nullopt);
        frames(2);
        C_Fight& fight = *BattleSetup::Fight();
        for (int n = 0; n < 600 && !fight.Is_Begin(); ++n) frames(1);
        // A turret on the first free cell, its ring open.
        int column = 0, row = 0;
        for (int c = 0; c < 13 && !column; ++c)
            for (int r = 0; r < 7 && !column; ++r) {
                const auto& cell = fight.Map().Cell(c, r);
                if (cell.Map_True && cell.Empty_True) column = c, row = r;
            }
        BattleSetup::Build(fight).Battery_Creat(column, row);
        BattleSetup::Build(fight).Menu_Battery(1);
        BattleSetup::Build(fight).Battery_Operation_Show(column, row);
        ASSERT_TRUE(fight.Build().Is_Operation());
        // Two digits against the level's one.
        while (BattleSetup::State(fight).The_BoCi() < 10) BattleSetup::State(fight).Next_Wave();
        if (won)
            BattleSetup::End(fight).Victory();
        else
            BattleSetup::End(fight).Defeated();
        frames(60);
        EXPECT_FALSE(fight.Build().Is_Operation());
        std::array<pine::Rect, 2> label, digit;
        for (std::size_t line = 0; line < 2; ++line) {
            ASSERT_TRUE(fight.End().Row_Label[line]) << line;
            ASSERT_TRUE(fight.End().Row_First_Digit[line]) << line;
            label[line] = resting(*fight.End().Row_Label[line].get());
            digit[line] = resting(*fight.End().Row_First_Digit[line].get());
            EXPECT_GT(label[line].size.width, 100.0f) << "real pictures";
            EXPECT_FALSE(overlap(label[line], digit[line])) << line;
        }
        EXPECT_FLOAT_EQ(label[0].maxX(), label[1].maxX());
        EXPECT_FLOAT_EQ(digit[0].minX(), digit[1].minX());
    }
    pine::Stage::shared().reset();
    pine::TextureCache::shared().setDeterministic(false);
}

TEST_F(RealArt, TheGallerysFiguresAreTheTablesTheBattleUses) {
    ALL_TheScene = 1;
    pine::Store::shared().setInt("ALL_GuanQian_ChengJiu_00_00", 3);  // 1-1 won: its monsters are met
    pine::Stage::shared().runWithScene(HelloWorld::scene());
    frames(1);
    GalleryLayer& g = *HelloWorld::GetHelpLayer();
    g.setVisible(true);
    g.Menu_Battery();
    // Gatling, no effect: level, damage, shots a second, range, price per level; Frost also has
    // its freeze's chance and time. The prices: the build price, then each upgrade's.
    using Column = std::vector<std::string>;
    const Column gatling = g.Figures_Shown(GalleryLayer::Section_Battery, 1);
    ASSERT_EQ(gatling.size(), 15u);
    for (int level = 1; level <= 3; ++level) {
        const auto at = static_cast<std::ptrdiff_t>((level - 1) * 5);
        const Column column(gatling.begin() + at, gatling.begin() + at + 5);
        const int price = level == 1 ? ALL_LS_Battery_XML.Get_Battery_Price(1)
                                     : ALL_LS_Battery_XML.Get_Battery_LevelUp_Gold(1, level - 1);
        EXPECT_EQ(column[1], std::to_string(ALL_LS_Battery_XML.Get_Battery_ATK(1, level))) << level;
        EXPECT_EQ(column[3], std::to_string(static_cast<int>(ALL_LS_Battery_XML.Get_Battery_R(1, level))))
            << level;
        EXPECT_EQ(column[4], std::to_string(price)) << level;
    }
    EXPECT_EQ(gatling[2], "2.5");  // every 0.4 s
    const Column frost = g.Figures_Shown(GalleryLayer::Section_Battery, 4);
    ASSERT_EQ(frost.size(), 21u);
    EXPECT_EQ(frost[4], std::to_string(ALL_LS_Buff_XML.Get_BaiFenBi(2, 1)) + "%");
    EXPECT_EQ(frost[5], "0.8s");

    g.Menu_Monster();
    const Column slime = g.Figures_Shown(GalleryLayer::Section_Monster, 1);
    ASSERT_EQ(slime.size(), 3u);
    EXPECT_EQ(slime[0], std::to_string(static_cast<int>(ALL_LS_Monster_XML.Get_Monster_Life(1))));
    EXPECT_EQ(slime[1], std::to_string(static_cast<int>(ALL_LS_Monster_XML.Get_Monster_Speed(1))));
    EXPECT_NE(slime[2].find('-'), std::string::npos) << slime[2];  // what it pays, from least to most
    // Only in later chapters: not met yet.
    EXPECT_EQ(g.Figures_Shown(GalleryLayer::Section_Monster, 21), std::vector<std::string>{"not met yet"});
}

// The battle lessons' hands and captions, step by step on the real pictures: none covers the
// price or count of the button it is about, and no caption covers that button.
TEST_F(RealArt, TheBattleLessonsKeepTheirHandsAndCaptionsOffTheFiguresTheyPointAt) {
    // A whole window drawn by the compositor: the card steps look at pixels.
    target.reset();
    target = std::make_unique<OffscreenTarget>(1200, 720, Way::Soft);
    pine::TextureCache::shared().setDefaultDensity(2.0f);
    pine::TextureCache::shared().setDeterministic(true);
    auto figuresOf = [](const ImageButton& button) {
        // The digits hung on the button, or else the price band at the bottom of its picture.
        std::vector<pine::Rect> out;
        pine::MenuItem& item = *button.item.get();
        for (const auto& child : item.children()) {
            if (child.get() == item.normalSprite() || child.get() == item.pressedSprite()) continue;
            if (!child->isVisible() || child->contentSize().width < 1) continue;
            out.push_back(resting(*child));
            for (const auto& more : child->children()) out.push_back(resting(*more));
        }
        if (out.empty()) {
            const pine::Rect r = resting(item);
            out.push_back({r.minX(), r.minY(), r.size.width, r.size.height * 0.3f});
        }
        return out;
    };
    auto check = [&](C_Fight& fight, const ImageButton& button, const char* step) {
        frames(30);
        ASSERT_TRUE(fight.Lesson().NewUser_Node) << step;
        const pine::Rect whole = resting(*button.item.get());
        EXPECT_GT(whole.size.width, 20.0f) << "real pictures: " << step;
        for (const auto& part : fight.Lesson().NewUser_Node->children()) {
            const pine::Rect r = resting(*part);
            for (const pine::Rect& f : figuresOf(button)) {
                EXPECT_FALSE(overlap(r, f)) << step << ": " << text(r) << " covers the figures " << text(f);
            }
            if (part->anchorPoint() != pine::Vec2(0, 1)) {  // a caption, not the hand
                EXPECT_FALSE(overlap(r, whole))
                    << step << ": the caption " << text(r) << " covers " << text(whole);
            }
        }
    };
    auto tapAt = [](pine::Vec2 design) { tap(design.x, design.y); };
    auto open = [&](const char* level, const char* kinds2) {
        pine::Stage::shared().reset();
        ALL_TheScene = 5;
        std::vector<std::string> args{"2", "1", level, "1"};
        if (kinds2) args.emplace_back(kinds2);
        EXPECT_EQ(GameEntry::Battle_Command(args), std::nullopt);
        frames(2);
        C_Fight& fight = *BattleSetup::Fight();
        for (int n = 0; n < 600 && !fight.Lesson().NewUser_Node; ++n) frames(1);
        return &fight;
    };
    const pine::Vec2 cell = C_Battle_Map::Cell_Centre(3, 3);

    // The building lesson: the build button and its price, the ring's upgrade and its price.
    C_Fight* fight = open("1", nullptr);
    tapAt(cell);
    check(*fight, fight->Build().Battery_BTN[0], "build");
    tapAt(fight->Battery_Creat_Node()->position() + fight->Build().Battery_BTN[0].item->position());
    frames(30);
    tapAt(cell);
    check(*fight, fight->Build().LevelUp_BTN, "upgrade");

    // The card lesson: the ring's top card and move card, and their counts.
    ALL_GuanQia_1 = 1;
    fight = open("2", "2");
    tapAt(cell);
    frames(30);
    tapAt(fight->Battery_Creat_Node()->position() + fight->Build().Battery_BTN[0].item->position());
    frames(30);
    tapAt(cell);
    check(*fight, fight->Build().ShengJi_BTN, "top card");
    tapAt(fight->Build().ShengJi_BTN.item->position());
    frames(40);
    tapAt(cell);
    check(*fight, fight->Build().BanQian_BTN, "move card");

    // Then, once the first wave's monsters have reached the hero, the repair card and, after the
    // second wave, the secret weapon. The hand points up at a card from below, its fingertip at
    // the card's bottom corner, where the count's box hangs: the boxes meet by a few units, so
    // here the pixels decide. What a node draws is what the frame loses without it.
    auto drawnBy = [&](const std::vector<pine::Node*>& nodes) {
        auto frame = [&] {
            pine::Stage::shared().render(target->renderer());
            const SDL_Surface* s = target->surface();
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < s->h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
                pixels.insert(pixels.end(), row, row + s->w);
            }
            return pixels;
        };
        const std::vector<std::uint32_t> with = frame();
        for (pine::Node* n : nodes) n->setVisible(false);
        const std::vector<std::uint32_t> without = frame();
        for (pine::Node* n : nodes) n->setVisible(true);
        std::vector<bool> drawn(with.size());
        for (std::size_t i = 0; i < with.size(); ++i) drawn[i] = with[i] != without[i];
        return drawn;
    };
    auto checkCard = [&](const ImageButton& button, const char* step) {
        frames(30);
        ASSERT_TRUE(fight->Lesson().NewUser_Node) << step;
        std::vector<pine::Node*> figures, hand, captions;
        pine::MenuItem& item = *button.item.get();
        for (const auto& child : item.children())
            if (child.get() != item.normalSprite() && child.get() != item.pressedSprite() &&
                child->isVisible())
                figures.push_back(child.get());
        ASSERT_FALSE(figures.empty()) << step << ": the card shows its count";
        for (const auto& part : fight->Lesson().NewUser_Node->children())
            (part->anchorPoint() == pine::Vec2(0, 1) ? hand : captions).push_back(part.get());
        ASSERT_EQ(hand.size(), 1u) << step;
        const std::vector<bool> count = drawnBy(figures), finger = drawnBy(hand);
        ASSERT_TRUE(std::count(count.begin(), count.end(), true) > 0 &&
                    std::count(finger.begin(), finger.end(), true) > 0)
            << step << ": both are drawn";
        std::size_t covered = 0;
        for (std::size_t i = 0; i < count.size(); ++i)
            if (count[i] && finger[i]) ++covered;
        EXPECT_EQ(covered, 0u) << step << ": the hand covers the count";
        const pine::Rect whole = resting(item);
        for (pine::Node* caption : captions) {
            EXPECT_FALSE(overlap(resting(*caption), whole))
                << step << ": the caption " << text(resting(*caption)) << " covers " << text(whole);
            for (pine::Node* f : figures)
                EXPECT_FALSE(overlap(resting(*caption), resting(*f)))
                    << step << ": the caption covers the count";
        }
    };
    auto press = [](const ImageButton& button) {
        const pine::MenuItem& item = *button.item.get();
        const pine::Vec2 at = item.parent()->toWorldSpace(item.position());
        pine::Stage::shared().touchBegan(at);
        pine::Stage::shared().touchEnded(at);
    };
    auto until = [&](int step) {
        for (int n = 0; n < 240 * 60 && fight->Lesson_State().NewUser_Step() != step; ++n) frames(1);
        return fight->Lesson_State().NewUser_Step() == step;
    };
    press(fight->Build().BanQian_BTN);
    frames(40);
    tapAt(C_Battle_Map::Cell_Centre(12, 3));
    ASSERT_TRUE(until(C_NewUser_State::Step_Repaired)) << "at step " << fight->Lesson_State().NewUser_Step();
    checkCard(fight->Kards().XiuFu_BTN(), "repair card");
    press(fight->Kards().XiuFu_BTN());
    ASSERT_TRUE(until(C_NewUser_State::Step_Secret_Weapon))
        << "at step " << fight->Lesson_State().NewUser_Step();
    checkCard(fight->Kards().MiMi_BTN(), "secret weapon");
    pine::Stage::shared().reset();
    pine::TextureCache::shared().setDeterministic(false);
}
