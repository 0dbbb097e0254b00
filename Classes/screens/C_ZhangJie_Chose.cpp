/*
 * Shows the chapter pages on a sliding strip and turns touches into either a page change or entry
 * to the level select. ZhangJie_Num, counted from 1, is the page in the centre; arrows and swipes
 * both go through Page_Change, which moves the strip, rescales the pages and blocks input until
 * the MyTime timer fires. Touches pass through began, moved and ended, sharing Touch_Taken,
 * Chose_True and Move_Len. ALL_ZhangJie, the highest open page, decides the locks and the page
 * shown first.
 */
#include "screens/C_ZhangJie_Chose.h"

#include <algorithm>
#include <cmath>

#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/Stage.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/HelloWorld.h"

namespace {

constexpr double kMoveSeconds = 0.2;
// Compared with Move_Len, which adds up raw touch coordinates, whereas the tap slack is compared
// after conversion to design units.
constexpr float kSwipe = 100.0f;    // window units
constexpr float kTapSlack = 10.0f;  // design units
constexpr const char* kPages[] = {"ZhangJie_1.png", "ZhangJie_2.png", "ZhangJie_3.png", "TiaoZhan.png"};
constexpr pine::Rect kTapArea{226, 97, 348, 246};

bool inside(const pine::Rect& r, pine::Vec2 p) {
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
           p.y <= r.origin.y + r.size.height;
}

// Dots run from x = 325 for page 1 to 475 for page 4, centred on the design's middle at 400.
pine::Vec2 dotAt(int page) {
    return {325.0f + 50.0f * static_cast<float>(page - 1), 50.0f};
}

}  // namespace

std::unique_ptr<pine::Scene> C_ZhangJie_Chose::scene() {
    auto scene = std::make_unique<pine::Scene>();
    scene->add(std::make_unique<C_ZhangJie_Chose>());
    return scene;
}

C_ZhangJie_Chose* C_ZhangJie_Chose::GetThis() {
    return pine::Stage::shared().runningLayer<C_ZhangJie_Chose>();
}

C_ZhangJie_Chose::C_ZhangJie_Chose() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    MyInit();
}

void C_ZhangJie_Chose::onEnter() {
    pine::Layer::onEnter();
    setTouchEnabled(true);
}

// Page n lies at 400 * (n - 1) on the strip, so this offset cancels it: for page 3 the strip is at
// -400, the page at 800, and their sum is 400, the centre.
pine::Vec2 C_ZhangJie_Chose::Strip_At(int page) {
    return {400.0f - 400.0f * static_cast<float>(page - 1), 240.0f};
}

// Undoes the root's scale, so touches can be compared with design coordinates such as kTapArea.
pine::Vec2 C_ZhangJie_Chose::WinSizeToMySize(pine::Vec2 p) const {
    return {p.x / ALL_w, p.y / ALL_h};
}

void C_ZhangJie_Chose::MyInit() {
    Move_Len = 0;
    // Opens on the furthest unlocked page. The clamp keeps the page index valid even if
    // ALL_ZhangJie is 0 or above Page_Count, and it must come before BTN_Init, which lays out the
    // strip from this number.
    ZhangJie_Num = std::clamp(ALL_ZhangJie, 1, Page_Count);
    Touch_True = true;

    auto root = std::make_unique<pine::Node>();
    root->setScale(ALL_w, ALL_h);
    pine::Node* rootNode = add(std::move(root), 0);
    Root_Node = pine::Handle<pine::Node>(rootNode->handle());

    auto back = pine::Sprite::fromFile("ZhangJie/Back.png");
    back->setPosition(400, 240);
    rootNode->add(std::move(back), 0);

    pine::FrameCache::shared().addAtlas("Plist/ZhangJieChose.plist");
    for (int page = 1; page <= Page_Count; ++page) {
        auto dot = pine::Sprite::fromFrame("WeiXuanZhong.png");
        dot->setPosition(dotAt(page));
        rootNode->add(std::move(dot), 1);
    }
    BTN_Init();
}

void C_ZhangJie_Chose::BTN_Init() {
    pine::Node& root = *Root_Node.get();
    const pine::NodeHandle self = handle();
    auto call = [self](void (C_ZhangJie_Chose::*fn)()) {
        return [self, fn](pine::MenuItem&) {
            if (auto* s = static_cast<C_ZhangJie_Chose*>(self.get())) (s->*fn)();
        };
    };
    ImageButton::add(root, "BTN_Back.png", {50, 430}, 2, call(&C_ZhangJie_Chose::Menu_Back));
    Left_Menu = ImageButton::add(root, "BTN_Next.png", {185, 240}, 2, call(&C_ZhangJie_Chose::Menu_Left));
    Right_Menu = ImageButton::add(root, "BTN_Next.png", {615, 240}, 2, call(&C_ZhangJie_Chose::Menu_Right));
    if (auto* item = Right_Menu.item.get()) {
        if (auto* s = item->normalSprite()) s->setFlipX(true);
        if (auto* s = item->pressedSprite()) s->setFlipX(true);
    }
    // Comes after the arrows are created, because it sets their visibility.
    ZhangJie_TU();
}

void C_ZhangJie_Chose::ZhangJie_TU() {
    auto strip = std::make_unique<pine::Node>();
    strip->setPosition(Strip_At(ZhangJie_Num));
    pine::Node* stripNode = Root_Node->add(std::move(strip), 1);
    ZhangJie_Node = pine::Handle<pine::Node>(stripNode->handle());
    for (int page = 1; page <= Page_Count; ++page) {
        auto sprite = pine::Sprite::fromFrame(kPages[page - 1]);
        sprite->setPosition(400.0f * static_cast<float>(page - 1), 0);
        sprite->setScale(page == ZhangJie_Num ? 1.0f : 0.7f);
        ZhangJie_Sprite[static_cast<std::size_t>(page - 1)] =
            pine::Handle<pine::Sprite>(stripNode->add(std::move(sprite), 1)->handle());
    }
    Left_Menu.setVisible(ZhangJie_Num > 1);
    Right_Menu.setVisible(ZhangJie_Num < Page_Count);

    auto dot = pine::Sprite::fromFrame("XuanZhong.png");
    dot->setPosition(dotAt(ZhangJie_Num));
    XuanZhong_Sprite = pine::Handle<pine::Sprite>(Root_Node->add(std::move(dot), 2)->handle());

    // Locks are given out from the last page backwards: with ALL_ZhangJie at 2 there are two, on
    // pages 4 and 3, matching Page_Locked. The lower bound here is 0, not 1, so at 0 page 1 is
    // shown but locked too.
    const int locks = Page_Count - std::clamp(ALL_ZhangJie, 0, Page_Count);
    for (int i = 0; i < locks; ++i) {
        auto lock = pine::Sprite::fromFrame("Suo.png");
        lock->setPosition(270, 50);
        // As a child of the page picture the lock slides and scales with it; Page_Lock_Count
        // relies on pages having no other children.
        ZhangJie_Sprite[static_cast<std::size_t>(Page_Count - 1 - i)]->add(std::move(lock), 0);
    }
}

bool C_ZhangJie_Chose::Page_Locked(int page) const {
    return page > ALL_ZhangJie;
}

// The page must be 1 to Page_Count, since the array index is not checked.
int C_ZhangJie_Chose::Page_Lock_Count(int page) const {
    const auto* s = ZhangJie_Sprite[static_cast<std::size_t>(page - 1)].get();
    return s ? static_cast<int>(s->childCount()) : 0;
}

float C_ZhangJie_Chose::Page_Scale(int page) const {
    const auto* s = ZhangJie_Sprite[static_cast<std::size_t>(page - 1)].get();
    return s ? s->scale() : 0.0f;
}

pine::Vec2 C_ZhangJie_Chose::Strip_Position() const {
    const auto* n = ZhangJie_Node.get();
    return n ? n->position() : pine::Vec2{};
}

pine::Vec2 C_ZhangJie_Chose::Dot_Position() const {
    const auto* d = XuanZhong_Sprite.get();
    return d ? d->position() : pine::Vec2{};
}

void C_ZhangJie_Chose::Menu_Right() {
    Page_Change(1);
}

void C_ZhangJie_Chose::Menu_Left() {
    Page_Change(-1);
}

void C_ZhangJie_Chose::Page_Change(int delta) {
    GameSound::play(GameSound::kSlide);
    const int next = ZhangJie_Num + delta;
    if (next >= 1 && next <= Page_Count) {
        auto* oldPage = ZhangJie_Sprite[static_cast<std::size_t>(ZhangJie_Num - 1)].get();
        ZhangJie_Num = next;
        auto* newPage = ZhangJie_Sprite[static_cast<std::size_t>(ZhangJie_Num - 1)].get();
        // A strip still sliding back from a short drag would otherwise compete with the new move.
        ZhangJie_Node->stopAllActions();
        ZhangJie_Node->runAction(pine::moveTo(kMoveSeconds, Strip_At(ZhangJie_Num)));
        newPage->runAction(pine::scaleTo(kMoveSeconds, 1.0f));
        oldPage->runAction(pine::scaleTo(kMoveSeconds, 0.7f));
        Left_Menu.setVisible(ZhangJie_Num > 1);
        Right_Menu.setVisible(ZhangJie_Num < Page_Count);
        XuanZhong_Sprite->setPosition(dotAt(ZhangJie_Num));
    }
    // Even at either end: a burst of taps must not queue page changes.
    Touch_True = false;
    // Touch_True gates only the layer's own touch handlers, so the arrow buttons have to be
    // switched off separately.
    Left_Menu.setTouchEnabled(false);
    Right_Menu.setTouchEnabled(false);
    schedule(
        "MyTime", [this](float dt) { MyTime(dt); }, static_cast<float>(kMoveSeconds));
}

// Ends the block after one interval, as long as the slide lasts. Unscheduling itself makes the
// repeating timer fire once.
void C_ZhangJie_Chose::MyTime(float) {
    Touch_True = true;
    unschedule("MyTime");
    Left_Menu.setTouchEnabled(true);
    Right_Menu.setTouchEnabled(true);
}

void C_ZhangJie_Chose::Strip_Back() {
    ZhangJie_Node->stopAllActions();
    ZhangJie_Node->runAction(pine::moveTo(kMoveSeconds, Node_Point));
}

bool C_ZhangJie_Chose::onTouchBegan(const pine::Touch& touch) {
    // A touch begun during a page change is ignored to its end, so that it cannot act on
    // the state of an older touch.
    Touch_Taken = Touch_True;
    if (!Touch_True) return true;
    Touch_Point = touch.location;
    Node_Point = ZhangJie_Node->position();
    Move_Len = 0;
    const pine::Vec2 p = WinSizeToMySize(touch.location);
    // A locked page never becomes a tap candidate, so a touch on it can only swipe or slide back.
    Chose_True = inside(kTapArea, p) && !Page_Locked(ZhangJie_Num);
    if (Chose_True) Chose_Point = p;
    return true;
}

void C_ZhangJie_Chose::onTouchMoved(const pine::Touch& touch) {
    if (!Touch_True || !Touch_Taken) return;
    const float dx = touch.location.x - Touch_Point.x;
    pine::Node* strip = ZhangJie_Node.get();
    strip->setPosition(strip->position().x + ALL_w * dx, strip->position().y);
    // The sum is signed, so reversing cancels: 120 right and then 50 left leaves 70, which is
    // below kSwipe and turns no page.
    Move_Len += dx;
    Touch_Point = touch.location;
}

void C_ZhangJie_Chose::onTouchEnded(const pine::Touch& touch) {
    if (!Touch_True || !Touch_Taken) return;
    Touch_Taken = false;
    const pine::Vec2 p = WinSizeToMySize(touch.location);
    // Tap is tested before swipe and compares only the start and end points, with the slack
    // applied to each axis on its own.
    if (Chose_True && std::fabs(p.x - Chose_Point.x) <= kTapSlack &&
        std::fabs(p.y - Chose_Point.y) <= kTapSlack) {
        Chose_True = false;
        if (!Page_Locked(ZhangJie_Num)) ChoseEnd();
        return;
    }
    Chose_True = false;
    if (Move_Len <= -kSwipe) {
        // Page_Change does not move the strip at either end, so a swipe past the last page must
        // slide it back here or it would stay where the finger left it. The first page is handled
        // the same way below.
        if (ZhangJie_Num == Page_Count) {
            Strip_Back();
        } else {
            Menu_Right();
        }
    } else if (Move_Len >= kSwipe) {
        if (ZhangJie_Num == 1) {
            Strip_Back();
        } else {
            Menu_Left();
        }
    } else {
        Strip_Back();
    }
    Move_Len = 0;
}

// Pages 1 to 3 select mode 2 and page 4 selects mode 1. The globals are written before the next
// scene is constructed, so they are already in place while it is being built.
void C_ZhangJie_Chose::ChoseEnd() {
    GameSound::play(GameSound::kButton);
    ALL_ZhangJie_Num = ZhangJie_Num;
    ALL_MoShi = ZhangJie_Num <= 3 ? 2 : 1;
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}

void C_ZhangJie_Chose::Menu_Back() {
    GameSound::play(GameSound::kButton);
    // Set before the menu scene is built; the settings panel reads this value both when it is
    // constructed and when its Back is pressed.
    ALL_TheScene = 1;
    pine::Stage::shared().replaceScene(HelloWorld::scene());
}
