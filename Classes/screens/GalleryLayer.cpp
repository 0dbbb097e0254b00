/*
 * Builds a panel of paged pictures in three sections, one shown at a time, and answers its tabs,
 * arrows and Back button. The constructor lays everything out under one scaled root, so
 * ALL_TheScene, ALL_w and ALL_h must be set before it runs. JieShuo_Type holds the section on show
 * and YeShu_Num keeps a page number for each section. An arrow changes that number, slides the
 * section's strip of pictures to match, then refreshes the arrows and the counter from it.
 */
#include "screens/GalleryLayer.h"

#include <string>

#include "common/AllGlobals.h"
#include "common/DesignScale.h"
#include "common/GameSound.h"
#include "pine/FrameCache.h"
#include "pine/MoveActions.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/HelloWorld.h"

namespace {
constexpr pine::Vec2 kPanel{190, 57};
constexpr pine::Vec2 kPageCentre{210, 183};
constexpr float kPageWidth = 420;
constexpr float kPanelHeight = 366;
constexpr double kSlideTime = 0.2;
constexpr float kTabX[] = {120, 230, 340};
constexpr float kTileY = 280;
// The units digit is the head; the tens digit sits up-left of it, in its space.
constexpr DigitStyle kCounter{DigitStyles::kPlain, 99, 2, {192, 35}, {192, 35}, {-10, 10}, 0};

// Where a section's strip must stand to bring the given page, counted from 1, to the panel's
// middle. Page 3 gives 210 - 420 * 2 = -630; the third picture sits 840 along the strip, so it
// lands back at 210.
pine::Vec2 Section_Position(int page) {
    return {kPageCentre.x - kPageWidth * static_cast<float>(page - 1), kPageCentre.y};
}
}  // namespace

GalleryLayer::GalleryLayer() : YeShu_Digit(kCounter) {
    MyInit();
}

std::unique_ptr<GalleryLayer> GalleryLayer::create() {
    return std::make_unique<GalleryLayer>();
}

void GalleryLayer::MyInit() {
    auto root = std::make_unique<pine::Node>();
    if (ALL_TheScene == 5) {
        // Over the battle: its uniform fit and letterbox margin.
        const DesignFit fit = DesignScale::uniformFit(ALL_w, ALL_h, pine::Stage::shared().windowSize());
        Scale_W = Scale_H = fit.scale;
        Offset = fit.marginOnX ? pine::Vec2{fit.margin, 0} : pine::Vec2{0, fit.margin};
    } else {
        Scale_W = ALL_w;
        Scale_H = ALL_h;
    }
    root->setScale(Scale_W, Scale_H);
    root->setPosition(Offset);
    pine::Node* rootNode = add(std::move(root), 0);
    Root_Node = pine::Handle<pine::Node>(rootNode->handle());
    JieShuo_Type = Section_Work;

    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    auto panel = std::make_unique<pine::Node>();
    panel->setPosition(kPanel);
    pine::Node* panelNode = rootNode->add(std::move(panel), 0);
    Help_Panel = pine::Handle<pine::Node>(panelNode->handle());
    // Each section gets two nodes: one that slides with its pages and one that stays still with
    // its page total. Section_Work starts visible to agree with JieShuo_Type.
    for (int s = 0; s < Section_Count; ++s) {
        auto pages = std::make_unique<pine::Node>();
        pages->setPosition(kPageCentre);
        pages->setVisible(s == Section_Work);
        Section_Node[s] = pine::Handle<pine::Node>(panelNode->add(std::move(pages), 1)->handle());
        auto total = std::make_unique<pine::Node>();
        total->setPosition(kPageCentre);
        total->setVisible(s == Section_Work);
        Section_NumNode[s] = pine::Handle<pine::Node>(panelNode->add(std::move(total), 1)->handle());
    }
    auto tile = pine::Sprite::fromFrame("Tile.png");
    tile->setPosition(kTabX[Section_Work], kTileY);
    Tile_Sprite = pine::Handle<pine::Sprite>(panelNode->add(std::move(tile), 2)->handle());
    // Pages of the other positions slide under the panel's edges.
    setClipRect(Clip_Rect());

    // The buttons come first because LorR_vis sets the arrows that BTN_Init creates.
    BTN_Init();
    YeShu_JiSuan();
    LorR_vis();
}

// The clip is in window units, so the panel's corner is scaled and shifted just as the root is. At
// scale 1.5 with no offset it is 285, 85.5 with a size of 630 x 549.
pine::Rect GalleryLayer::Clip_Rect() const {
    return {kPanel.x * Scale_W + Offset.x, kPanel.y * Scale_H + Offset.y, kPageWidth * Scale_W,
            kPanelHeight * Scale_H};
}

void GalleryLayer::BTN_Init() {
    pine::Node& panel = *Help_Panel.get();
    const pine::NodeHandle self = handle();
    // Handlers hold the layer's node handle instead of a bare pointer; they look it up on each
    // press and do nothing when it yields null.
    auto call = [self](void (GalleryLayer::*fn)()) {
        return [self, fn](pine::MenuItem&) {
            if (auto* layer = static_cast<GalleryLayer*>(self.get())) (layer->*fn)();
        };
    };
    // Positions are in the panel's space: 190 + 43 and 57 + 330 put Back at design 233, 387.
    ImageButton::add(panel, "Back.png", {43, 330}, 2, call(&GalleryLayer::Menu_Back));
    ImageButton::add(panel, "Work.png", {kTabX[0], 332}, 2, call(&GalleryLayer::Menu_Work));
    ImageButton::add(panel, "Monster.png", {kTabX[1], 332}, 2, call(&GalleryLayer::Menu_Monster));
    ImageButton::add(panel, "Battery.png", {kTabX[2], 332}, 2, call(&GalleryLayer::Menu_Battery));
    Left_Menu = ImageButton::add(panel, "Left.png", {40, 160}, 2, call(&GalleryLayer::Menu_Left));
    Right_Menu = ImageButton::add(panel, "Left.png", {380, 160}, 2, call(&GalleryLayer::Menu_Right));
    // The right arrow is the left one mirrored; the item's pictures carry the flip.
    if (auto* item = Right_Menu.item.get())
        for (pine::Sprite* picture : {item->normalSprite(), item->pressedSprite()})
            if (picture) picture->setFlipX(true);
    auto slash = pine::Sprite::fromFrame("XieGang.png");
    slash->setPosition(210, 35);
    panel.add(std::move(slash), 2);

    Work_JieShuo_TU();
    Monster_JieShuo_TU();
    Battery_JieShuo_TU();
}

// Lays the pages one panel width apart, so that sliding their parent brings up another. The total
// 18 becomes a 1 at x 18 and an 8 at x 36, level with the slash since 183 - 148 = 35.
void GalleryLayer::Section_Pages(Section s, const std::string& prefix) {
    pine::Node& pages = *Section_Node[s].get();
    for (int k = 1; k <= kPages[s]; ++k) {
        auto page = pine::Sprite::fromFrame(kPages[s] == 1 ? prefix + ".png"
                                                           : prefix + "_" + std::to_string(k) + ".png");
        page->setPosition(kPageWidth * static_cast<float>(k - 1), -25);
        pages.add(std::move(page), 0);
    }
    // The section's page total, right of the slash.
    pine::Node& total = *Section_NumNode[s].get();
    const std::string digits = std::to_string(kPages[s]);
    float x = 18;
    for (const char d : digits) {
        auto digit = DigitNumber::makeDigit(DigitStyles::kPlain, d - '0');
        digit->setPosition(x, -148);
        total.add(std::move(digit), 0);
        x += 18;
    }
}

void GalleryLayer::Work_JieShuo_TU() {
    Section_Pages(Section_Work, "Help");
}

void GalleryLayer::Monster_JieShuo_TU() {
    Section_Pages(Section_Monster, "Monster_JS");
}

void GalleryLayer::Battery_JieShuo_TU() {
    pine::FrameCache::shared().addAtlas("Plist/Battery.plist");
    Section_Pages(Section_Battery, "Battery");
}

// YeShu_Num is not reset here, so a section comes back at the page where it was left. JieShuo_Type
// must change before the last two calls, which read it.
void GalleryLayer::Section_Show(Section s) {
    GameSound::play(GameSound::kButton);
    for (int i = 0; i < Section_Count; ++i) {
        if (pine::Node* n = Section_Node[i].get()) n->setVisible(i == s);
        if (pine::Node* n = Section_NumNode[i].get()) n->setVisible(i == s);
    }
    if (pine::Sprite* tile = Tile_Sprite.get()) tile->setPosition(kTabX[s], kTileY);
    JieShuo_Type = s;
    YeShu_JiSuan();
    LorR_vis();
}

void GalleryLayer::Menu_Work() {
    Section_Show(Section_Work);
}
void GalleryLayer::Menu_Monster() {
    Section_Show(Section_Monster);
}
void GalleryLayer::Menu_Battery() {
    Section_Show(Section_Battery);
}

void GalleryLayer::Page_Slide(Section s) {
    if (pine::Node* pages = Section_Node[s].get()) {
        // A tap during a slide replaces the running move. The target is absolute, so the strip
        // still ends on the right page from wherever it was.
        pages->stopAllActions();
        pages->runAction(std::make_unique<pine::MoveTo>(kSlideTime, Section_Position(YeShu_Num[s])));
    }
}

void GalleryLayer::Work_Move(bool next) {
    int& page = YeShu_Num[Section_Work];
    if (next && page < kPages[Section_Work]) ++page;
    if (!next && page > 1) --page;
    Page_Slide(Section_Work);
}

// One page leaves nothing to turn; LorR_vis hides both arrows, as 1 > 1 and 1 < 1 both fail.
void GalleryLayer::Monster_Move(bool) {}

void GalleryLayer::Battery_Move(bool next) {
    int& page = YeShu_Num[Section_Battery];
    // The arrows hide at the ends; the bound keeps a stray call on the pages too.
    if (next && page < kPages[Section_Battery]) ++page;
    if (!next && page > 1) --page;
    Page_Slide(Section_Battery);
}

void GalleryLayer::Menu_Right() {
    GameSound::play(GameSound::kButton);
    switch (JieShuo_Type) {
        case Section_Work:
            Work_Move(true);
            break;
        case Section_Monster:
            Monster_Move(true);
            break;
        default:
            Battery_Move(true);
            break;
    }
    // Both calls read the page number, so they come after the move that changes it.
    LorR_vis();
    YeShu_JiSuan();
}

void GalleryLayer::Menu_Left() {
    GameSound::play(GameSound::kButton);
    switch (JieShuo_Type) {
        case Section_Work:
            Work_Move(false);
            break;
        case Section_Monster:
            Monster_Move(false);
            break;
        default:
            Battery_Move(false);
            break;
    }
    LorR_vis();
    YeShu_JiSuan();
}

void GalleryLayer::LorR_vis() {
    const int page = YeShu_Num[JieShuo_Type];
    Left_Menu.setVisible(page > 1);
    Right_Menu.setVisible(page < kPages[JieShuo_Type]);
}

void GalleryLayer::YeShu_JiSuan() {
    YeShu_Digit.clear();
    Num_Show(YeShu_Num[JieShuo_Type]);
}

// Page 18 shows an 8 at the head position, then a 1 placed relative to it, which is why the units
// go first. A number below 10 gets no tens digit, and one outside 0 to 99 leaves the counter
// empty.
void GalleryLayer::Num_Show(int n) {
    YeShu_Digit.setParent(Help_Panel.get());
    if (n < 0 || n > 99) return;
    Num_Show_2(n % 10, false, kCounter.headOneDigit);
    if (n >= 10) Num_Show_2(n / 10, true, kCounter.firstChild);
}

void GalleryLayer::Num_Show_2(int digit, bool tens, pine::Vec2 position) {
    YeShu_Digit.showDigit(digit, !tens, position);
}

// Hides the layer without removing it, so its section and pages are kept for the next opening. The
// host then restores its own screen: the main menu through Overlay_Closed, the battle through
// On_Battle_Back if one is set.
void GalleryLayer::Menu_Back() {
    GameSound::play(GameSound::kButton);
    setVisible(false);
    if (ALL_TheScene == 1) {
        if (auto* hello = HelloWorld::GetHelloThis()) hello->Overlay_Closed(false);
    } else if (ALL_TheScene == 5 && On_Battle_Back) {
        On_Battle_Back();
    }
}

void GalleryLayer::onExit() {
    // Its pages are large; the next screen loads what it needs again.
    pine::TextureCache::shared().clear();
    pine::Layer::onExit();
}
