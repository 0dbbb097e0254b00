#include "screens/C_Kard_Layer.h"

#include <string>

#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "pine/FrameCache.h"
#include "pine/MoveActions.h"
#include "screens/HelloWorld.h"

namespace {
constexpr pine::Vec2 kPanel{190, 57};
// Half of kPageWidth in x, so the middle column of the page shown sits at the centre of the panel.
constexpr pine::Vec2 kStrip{210, 183};
constexpr float kPageWidth = 420;
constexpr float kPanelHeight = 366;
constexpr double kSlideTime = 0.2;
// One digit, the page shown, left of the slash.
constexpr DigitStyle kPageDigit{DigitStyles::kPlain, 9, 2, {195, 297}, {195, 297}, {0, 0}, 0};
}  // namespace

C_Kard_Layer::C_Kard_Layer() : YeShu_Digit(kPageDigit) {
    MyInit();
}

std::unique_ptr<C_Kard_Layer> C_Kard_Layer::create() {
    return std::make_unique<C_Kard_Layer>();
}

// The clip rectangle is in window units and does not inherit the root's scale, so the panel's
// design numbers are multiplied by ALL_w and ALL_h here.
pine::Rect C_Kard_Layer::Clip_Rect() {
    return {kPanel.x * ALL_w, kPanel.y * ALL_h, kPageWidth * ALL_w, kPanelHeight * ALL_h};
}

// Fills a page in two rows of three. Place 8 is on page index 1, column 2, top row (8 % 6 = 2),
// which gives x = 420 + 100 = 520 and y = 30. The column may use place % 3 directly because
// kPerPage is a multiple of 3.
pine::Vec2 C_Kard_Layer::Place_Position(int place) {
    const int page = place / kPerPage;
    const int column = place % 3;
    const bool topRow = place % kPerPage < 3;
    return {kPageWidth * static_cast<float>(page) + 100.0f * static_cast<float>(column - 1),
            topRow ? 30.0f : -80.0f};
}

void C_Kard_Layer::MyInit() {
    YeShu_Num = 1;
    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    pine::FrameCache::shared().addAtlas("Plist/Kard.plist");
    auto root = std::make_unique<pine::Node>();
    root->setScale(ALL_w, ALL_h);
    pine::Node* rootNode = add(std::move(root), 0);
    Root_Node = pine::Handle<pine::Node>(rootNode->handle());
    auto panel = std::make_unique<pine::Node>();
    panel->setPosition(kPanel);
    pine::Node* panelNode = rootNode->add(std::move(panel), 0);
    Kard_Panel = pine::Handle<pine::Node>(panelNode->handle());
    auto strip = std::make_unique<pine::Node>();
    strip->setPosition(kStrip);
    Kard_Node = pine::Handle<pine::Node>(panelNode->add(std::move(strip), 1)->handle());
    // Cards of the other pages slide under the panel's edges.
    setClipRect(Clip_Rect());
    // Needs the panel and strip handles set above; both calls below dereference them unchecked.
    BTN_Init();
    Kard_Show();
}

void C_Kard_Layer::BTN_Init() {
    pine::Node& panel = *Kard_Panel.get();
    const pine::NodeHandle self = handle();
    auto call = [self](void (C_Kard_Layer::*fn)()) {
        return [self, fn](pine::MenuItem&) {
            if (auto* layer = static_cast<C_Kard_Layer*>(self.get())) (layer->*fn)();
        };
    };
    ImageButton::add(panel, "Back.png", {43, 330}, 2, call(&C_Kard_Layer::Menu_Back));
    // What the page is, and how its locks open.
    auto title = pine::Sprite::fromFile("Help_Num/Kard_Title.png");
    title->setPosition(235, 332);
    panel.add(std::move(title), 2);
    auto locked = pine::Sprite::fromFile("Help_Num/Kard_Locked.png");
    locked->setPosition(210, 30);
    panel.add(std::move(locked), 2);
    Left_Menu = ImageButton::add(panel, "Left.png", {40, 160}, 2, call(&C_Kard_Layer::Menu_Left));
    Left_Menu.setVisible(false);
    Right_Menu = ImageButton::add(panel, "Left.png", {380, 160}, 2, call(&C_Kard_Layer::Menu_Right));
    // The right arrow is the left one mirrored; the item's pictures carry the flip.
    if (auto* item = Right_Menu.item.get())
        for (pine::Sprite* picture : {item->normalSprite(), item->pressedSprite()})
            if (picture) picture->setFlipX(true);

    auto slash = pine::Sprite::fromFrame("XieGang.png");
    slash->setPosition(210, 297);
    panel.add(std::move(slash), 2);
    auto total = DigitNumber::makeDigit(DigitStyles::kPlain, kPages);
    total->setPosition(225, 297);
    panel.add(std::move(total), 2);
    YeShu_Digit.setParent(&panel);
    YeShu_JiSuan();
}

std::unique_ptr<pine::Sprite> C_Kard_Layer::Sprite_Load(int cardId) {
    if (cardId < 1 || cardId > kPlaces) return nullptr;
    return pine::Sprite::fromFrame("Kard_" + std::to_string(cardId) + ".png");
}

void C_Kard_Layer::Kard_Show() {
    pine::Node& strip = *Kard_Node.get();
    int c = 0;  // card index searched from
    // Packs the won cards to the front. With flags set for cards 2 and 5 and a count of 2, place 0
    // gets card 2, place 1 resumes the search at index 2 and gets card 5, and the other places get
    // locks.
    for (int j = 0; j < kPlaces; ++j) {
        const pine::Vec2 at = Place_Position(j);
        auto frame = pine::Sprite::fromFrame("Kard_DiKuang.png");
        frame->setPosition(at);
        strip.add(std::move(frame), 0);
        std::unique_ptr<pine::Sprite> picture;
        if (j < ALL_Monster_OpenNum) {
            while (c < kPlaces && !ALL_Monster_Open[static_cast<std::size_t>(c)]) ++c;
            // A count larger than the flags set must not show a card that was never won.
            if (c < kPlaces) picture = Sprite_Load(++c);
        }
        if (!picture) picture = pine::Sprite::fromFrame("Kard_Suo.png");
        picture->setPosition(at);
        Place_Sprite[j] = pine::Handle<pine::Sprite>(strip.add(std::move(picture), 0)->handle());
    }
}

pine::Sprite* C_Kard_Layer::Place_Picture(int place) const {
    if (place < 0 || place >= kPlaces) return nullptr;
    return Place_Sprite[place].get();
}

void C_Kard_Layer::YeShu_JiSuan() {
    YeShu_Digit.clear();
    YeShu_Digit.showDigit(YeShu_Num, true, kPageDigit.headOneDigit);
}

// The target is absolute, e.g. x = 210 - 840 = -630 for page 3. Stopping the running slide first
// lets quick presses retarget the strip from wherever it is, without two moves competing.
void C_Kard_Layer::Page_Move() {
    if (pine::Node* strip = Kard_Node.get()) {
        const pine::Vec2 to{kStrip.x - kPageWidth * static_cast<float>(YeShu_Num - 1), kStrip.y};
        strip->stopAllActions();
        strip->runAction(std::make_unique<pine::MoveTo>(kSlideTime, to));
    }
    Left_Menu.setVisible(YeShu_Num > 1);
    Right_Menu.setVisible(YeShu_Num < kPages);
    YeShu_JiSuan();
}

void C_Kard_Layer::Menu_Right() {
    GameSound::play(GameSound::kButton);
    if (YeShu_Num != kPages) ++YeShu_Num;
    Page_Move();
}

void C_Kard_Layer::Menu_Left() {
    GameSound::play(GameSound::kButton);
    if (YeShu_Num != 1) --YeShu_Num;
    Page_Move();
}

// The layer is hidden, not destroyed, so its page and layout stay as they were.
void C_Kard_Layer::Menu_Back() {
    GameSound::play(GameSound::kButton);
    setVisible(false);
    if (auto* hello = HelloWorld::GetHelloThis()) hello->Overlay_Closed(false);
}
