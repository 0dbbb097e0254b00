#include "screens/HelloWorld.h"

#include <cstdlib>

#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/DesignScale.h"
#include "common/FigureText.h"
#include "common/GameSound.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Actions.h"
#include "pine/ColorLayer.h"
#include "pine/FrameCache.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_Kard_Layer.h"
#include "screens/C_Set_Layer.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/GalleryLayer.h"

namespace {

constexpr pine::Vec2 kCentre{400, 240};
constexpr pine::Vec2 kLeft{200, 270};
constexpr pine::Vec2 kRight{600, 270};
constexpr pine::Vec2 kBack{400, 350};
constexpr float kSideScale = 0.8f;
constexpr double kMoveSeconds = 0.5;
// Longer than kMoveSeconds, so the buttons have arrived before taps count again.
constexpr float kLockSeconds = 0.6f;

// Ring order: each button's right neighbour is the next one.
constexpr HelloWorld::Ring kCycle[] = {HelloWorld::Ring_MaoXian, HelloWorld::Ring_Help,
                                       HelloWorld::Ring_Kard,    HelloWorld::Ring_Set,
                                       HelloWorld::Ring_Us,      HelloWorld::Ring_BOSS};
constexpr int kCycleLength = 6;

int cycleIndex(HelloWorld::Ring r) {
    for (int i = 0; i < kCycleLength; ++i)
        if (kCycle[i] == r) return i;
    return 0;
}

// The second remainder keeps the index from going negative, since % takes the sign of its left
// operand. One step left of Ring_MaoXian is -1 % 6 = -1, then (-1 + 6) % 6 = 5, which is
// Ring_BOSS.
HelloWorld::Ring ringAt(HelloWorld::Ring from, int offset) {
    return kCycle[((cycleIndex(from) + offset) % kCycleLength + kCycleLength) % kCycleLength];
}

// Indexed by the Ring value, not by the place in kCycle.
constexpr const char* kRingFrames[] = {"BTN_MaoXian.png", "BTN_BOSS_MS.png", "BTN_Help.png",
                                       "BTN_Kard.png",    "BTN_Set.png",     "BTN_Us.png"};

}  // namespace

std::unique_ptr<pine::Scene> HelloWorld::scene() {
    auto scene = std::make_unique<pine::Scene>();
    // HelloWorld must be built first: its MyInit sets ALL_w and ALL_h, which the gallery's
    // constructor reads for its scale.
    scene->add(std::make_unique<HelloWorld>());
    auto* gallery = scene->add(std::make_unique<GalleryLayer>());
    gallery->setVisible(false);
    auto* kard = scene->add(std::make_unique<C_Kard_Layer>());
    kard->setVisible(false);
    auto* set = scene->add(std::make_unique<C_Set_Layer>());
    set->setVisible(false);
    return scene;
}

// The menu's own overlays: none while another screen runs.
HelloWorld* HelloWorld::GetHelloThis() {
    return pine::Stage::shared().runningLayer<HelloWorld>();
}
GalleryLayer* HelloWorld::GetHelpLayer() {
    // The battle can have a GalleryLayer of its own, so the check on HelloWorld keeps that one
    // from being returned here.
    return GetHelloThis() ? pine::Stage::shared().runningLayer<GalleryLayer>() : nullptr;
}
C_Kard_Layer* HelloWorld::GetKardLayer() {
    return GetHelloThis() ? pine::Stage::shared().runningLayer<C_Kard_Layer>() : nullptr;
}
C_Set_Layer* HelloWorld::GetSetLayer() {
    return GetHelloThis() ? pine::Stage::shared().runningLayer<C_Set_Layer>() : nullptr;
}

namespace {
std::string& Version_Text() {
    static std::string version = "0";
    return version;
}
}  // namespace

void HelloWorld::Set_Version(std::string version) {
    Version_Text() = std::move(version);
}

const std::string& HelloWorld::Version() {
    return Version_Text();
}

const char* HelloWorld::Ring_Name(Ring r) {
    static constexpr const char* names[] = {"MaoXian", "BOSS", "Help", "Kard", "Set", "Us"};
    return names[r];
}

HelloWorld::HelloWorld() {
    setBackKeyEnabled(true);
    setKeyEnabled(true);
    MyInit();
    GameSound::startMenuMusic();
    ALL_LS_Hiddens_XML.Hidden_XML_Load();
}

void HelloWorld::MyInit() {
    C_SaveData::ALL_Init();
    const pine::Size window = pine::Stage::shared().windowSize();
    ALL_w = DesignScale::stretchX(window);
    ALL_h = DesignScale::stretchY(window);

    auto root = std::make_unique<pine::Node>();
    root->setScale(ALL_w, ALL_h);
    pine::Node* rootNode = add(std::move(root));
    Root_Node = pine::Handle<pine::Node>(rootNode->handle());

    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    auto place = [&](std::unique_ptr<pine::Sprite> s, pine::Vec2 at, int z, bool visible) {
        s->setPosition(at);
        s->setVisible(visible);
        return pine::Handle<pine::Sprite>(rootNode->add(std::move(s), z)->handle());
    };
    place(pine::Sprite::fromFile("Begin/Spite_Back.png"), {400, 240}, 0, true);
    Title_Sprite = place(pine::Sprite::fromFile("Begin/Sprite_Tile.png"), {400, 370}, 2, true);
    // Behind an open overlay the menu dims, so that the overlay reads as the thing to look at.
    auto dim = std::make_unique<pine::ColorLayer>(pine::Color4{20, 24, 40, 130}, pine::Size{800, 480});
    dim->setVisible(false);
    Dim_Layer = pine::Handle<pine::Node>(rootNode->add(std::move(dim), 2)->handle());
    DiTu_Sprite = place(pine::Sprite::fromFrame("DiTu.png"), {400, 240}, 2, false);
    Set_DiTu_Sprite = place(pine::Sprite::fromFrame("Set_DiTu.png"), {400, 240}, 2, false);
    BTN_Init();
}

void HelloWorld::BTN_Init() {
    pine::FrameCache::shared().addAtlas("Plist/Begin_Btn.plist");
    pine::Node& root = *Root_Node.get();
    using Handler = void (HelloWorld::*)();
    constexpr Handler handlers[] = {&HelloWorld::Menu_MaoXian, &HelloWorld::Menu_BOSS, &HelloWorld::Menu_Help,
                                    &HelloWorld::Menu_Kard,    &HelloWorld::Menu_Set,  &HelloWorld::Menu_Us};
    auto addRing = [&](Ring r) {
        const pine::NodeHandle self = handle();
        Ring_BTN[r] =
            ImageButton::add(root, kRingFrames[r], kBack, 1, [self, handler = handlers[r]](pine::MenuItem&) {
                if (auto* hello = static_cast<HelloWorld*>(self.get())) (hello->*handler)();
            });
        auto blur = pine::Sprite::fromFrame("MoHu.png");
        blur->setPosition(88, 27);
        blur->setScale(1.25f);
        Ring_MoHu[r] = pine::Handle<pine::Sprite>(Ring_BTN[r].item->add(std::move(blur), 0)->handle());
        Place_Back(r);
    };
    const pine::NodeHandle self = handle();
    auto call = [self](void (HelloWorld::*fn)()) {
        return [self, fn](pine::MenuItem&) {
            if (auto* hello = static_cast<HelloWorld*>(self.get())) (hello->*fn)();
        };
    };

    // Creation order decides drawing order among equal depths.
    addRing(Ring_MaoXian);
    addRing(Ring_BOSS);
    addRing(Ring_Help);
    Exit_BTN = ImageButton::add(root, "BTN_Exit.png", {700, 30}, 1, call(&HelloWorld::Menu_Exit));
    addRing(Ring_Kard);
    addRing(Ring_Set);
    addRing(Ring_Us);

    // Adventure in the centre, boss left, help right; the rest wait at the back.
    Centered.fill(false);
    Centered[Ring_MaoXian] = true;
    auto put = [&](Ring r, pine::Vec2 at, float scale, bool blurShown, bool touch) {
        Ring_BTN[r].item->setPosition(at);
        Ring_BTN[r].item->setScale(scale);
        Ring_MoHu[r]->setVisible(blurShown);
        Ring_BTN[r].setTouchEnabled(touch);
    };
    put(Ring_MaoXian, kCentre, 1.0f, false, true);
    put(Ring_BOSS, kLeft, kSideScale, true, true);
    put(Ring_Help, kRight, kSideScale, true, true);
    Back_Row_Show();
    // The carousel turns: arrows either side say so and turn it a step (as Left / Right do).
    Turn_Left =
        ImageButton::add(root, "Left.png", {kLeft.x - 125, kLeft.y}, 1, call(&HelloWorld::Menu_Turn_Left));
    Turn_Right =
        ImageButton::add(root, "Left.png", {kRight.x + 125, kRight.y}, 1, call(&HelloWorld::Menu_Turn_Right));
    if (auto* item = Turn_Right.item.get())
        for (pine::Sprite* picture : {item->normalSprite(), item->pressedSprite()})
            if (picture) picture->setFlipX(true);
    pine::FrameCache::shared().addAtlas("Plist/UIMenu.plist");
}

// Waiting buttons share one spot, so touch stays off until update turns it on for those that have
// come to the front.
void HelloWorld::Place_Back(Ring r) {
    Ring_BTN[r].item->setPosition(kBack);
    Ring_BTN[r].item->setScale(kSideScale);
    Ring_MoHu[r]->setVisible(true);
    Ring_BTN[r].setTouchEnabled(false);
}

HelloWorld::Ring HelloWorld::Centered_Button() const {
    for (int r = 0; r < Ring_Count; ++r)
        if (Centered[static_cast<std::size_t>(r)]) return static_cast<Ring>(r);
    return Ring_MaoXian;
}

void HelloWorld::Ring_Tap(Ring b) {
    if (!Menu_Ready) return;
    GameSound::play(GameSound::kButton);
    if (Centered[b]) {
        Centered_Action(b);
        return;
    }
    const Ring left = ringAt(b, -1), right = ringAt(b, 1);
    Centered[b] = true;
    Centered[left] = false;
    Centered[right] = false;
    Menu_Ready = false;

    pine::MenuItem* item = Ring_BTN[b].item.get();
    item->runAction(pine::spawn(pine::moveTo(kMoveSeconds, kCentre), pine::scaleTo(kMoveSeconds, 1.0f)));
    Ring_MoHu[b]->setVisible(false);
    Ring_BTN[b].setTouchEnabled(false);

    auto toSide = [&](Ring r, pine::Vec2 at) {
        Ring_BTN[r].item->runAction(
            pine::spawn(pine::moveTo(kMoveSeconds, at), pine::scaleTo(kMoveSeconds, kSideScale)));
        Ring_MoHu[r]->setVisible(true);
    };
    toSide(left, kLeft);
    toSide(right, kRight);
    for (Ring r : {ringAt(b, -2), ringAt(b, 2)}) {
        Ring_BTN[r].item->runAction(pine::moveTo(kMoveSeconds, kBack));
        Ring_BTN[r].setTouchEnabled(false);
    }
    // What comes forward shows at once; what went back hides once the turn is over.
    for (Ring r : {b, left, right}) Ring_BTN[r].setVisible(true);
    scheduleUpdate();
}

void HelloWorld::update(float dt) {
    Move_Time += dt;
    // Summed float steps land a hair either side of 0.6.
    if (Move_Time + 1e-5f < kLockSeconds) return;
    Move_Time = 0.0f;
    unscheduleUpdate();
    Menu_Ready = true;
    const Ring c = Centered_Button();
    for (Ring r : {c, ringAt(c, -1), ringAt(c, 1)}) Ring_BTN[r].setTouchEnabled(true);
    Back_Row_Show();
}

bool HelloWorld::Is_Front(Ring r) const {
    const Ring c = Centered_Button();
    return r == c || r == ringAt(c, -1) || r == ringAt(c, 1);
}

// The entries at the back are not drawn: they would look like buttons that take no tap.
void HelloWorld::Back_Row_Show() {
    const bool menuShown = !Title_Sprite.get() || Title_Sprite->isVisible();
    for (int r = 0; r < Ring_Count; ++r) {
        const auto ring = static_cast<Ring>(r);
        Ring_BTN[ring].setVisible(menuShown && Is_Front(ring));
    }
}

void HelloWorld::Menu_Turn_Left() {
    Ring_Tap(ringAt(Centered_Button(), -1));
}

void HelloWorld::Menu_Turn_Right() {
    Ring_Tap(ringAt(Centered_Button(), 1));
}

bool HelloWorld::Is_Overlay_Open() const {
    const auto shown = [](const pine::Node* n) { return n && n->isVisible(); };
    return shown(GetHelpLayer()) || shown(GetKardLayer()) || shown(GetSetLayer()) || Is_About_Shown();
}

bool HelloWorld::onKeyPressed(pine::Key key) {
    if (Is_Overlay_Open()) return false;
    switch (key) {
        case pine::Key::Left:
            Menu_Turn_Left();
            return true;
        case pine::Key::Right:
            Menu_Turn_Right();
            return true;
        case pine::Key::Return:
        case pine::Key::KeypadEnter:
            Ring_Tap(Centered_Button());
            return true;
        default:
            return false;
    }
}

// Escape closes the open overlay as its Back button does; the menu itself has nowhere to go back to.
void HelloWorld::onBackKey() {
    if (auto* g = GetHelpLayer(); g && g->isVisible()) {
        g->Menu_Back();
    } else if (auto* k = GetKardLayer(); k && k->isVisible()) {
        k->Menu_Back();
    } else if (auto* st = GetSetLayer(); st && st->isVisible()) {
        st->Menu_Back();
    } else if (Is_About_Shown()) {
        Menu_Back();
    }
}

void HelloWorld::Menu_Buttons_Show(bool shown) {
    if (pine::Node* dim = Dim_Layer.get()) dim->setVisible(!shown);
    Exit_BTN.setVisible(shown);
    Turn_Left.setVisible(shown);
    Turn_Right.setVisible(shown);
    if (auto* t = Title_Sprite.get()) t->setVisible(shown);
    Back_Row_Show();
}

void HelloWorld::Centered_Action(Ring b) {
    switch (b) {
        case Ring_MaoXian:
            ALL_TheScene = 2;
            pine::Stage::shared().replaceScene(C_ZhangJie_Chose::scene());
            break;
        case Ring_BOSS:
            ALL_MoShi = 3;
            ALL_ZhangJie_Num = 5;
            ALL_TheScene = 3;
            pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
            break;
        case Ring_Help:
            if (auto* g = GetHelpLayer()) g->setVisible(true);
            DiTu_Sprite->setVisible(true);
            Menu_Buttons_Show(false);
            break;
        case Ring_Kard:
            if (auto* k = GetKardLayer()) k->setVisible(true);
            DiTu_Sprite->setVisible(true);
            Menu_Buttons_Show(false);
            break;
        case Ring_Set:
            Set_DiTu_Sprite->setVisible(true);
            if (auto* s = GetSetLayer()) s->setVisible(true);
            Menu_Buttons_Show(false);
            break;
        case Ring_Us: {
            pine::FrameCache::shared().addAtlas("Plist/Help.plist");
            DiTu_Sprite->setVisible(true);
            // The page has no frame of its own: it sits centred in the backdrop, with Back where
            // the help and card overlays have theirs (design 233, 387).
            auto us = pine::Sprite::fromFile("Help_Num/Us.png");
            us->setPosition(400, 240);
            pine::Sprite* usRaw = Root_Node->add(std::move(us), 4);
            Us_Sprite = pine::Handle<pine::Sprite>(usRaw->handle());
            // The version as --version says it, right after the page's "VERSION".
            FigureText::add(*usRaw, Version(), {210, 212}, 0.8f);
            const pine::NodeHandle self = handle();
            ImageButton::add(*usRaw, "Back.png", {33, 297}, 0, [self](pine::MenuItem&) {
                if (auto* hello = static_cast<HelloWorld*>(self.get())) hello->Menu_Back();
            });
            Menu_Buttons_Show(false);
            break;
        }
        case Ring_Count:
            break;
    }
}

void HelloWorld::Menu_MaoXian() {
    // The adventure button clicks even while the carousel is turning.
    GameSound::play(GameSound::kButton);
    Ring_Tap(Ring_MaoXian);
}
void HelloWorld::Menu_BOSS() {
    Ring_Tap(Ring_BOSS);
}
void HelloWorld::Menu_Help() {
    Ring_Tap(Ring_Help);
}
void HelloWorld::Menu_Kard() {
    Ring_Tap(Ring_Kard);
}
void HelloWorld::Menu_Set() {
    Ring_Tap(Ring_Set);
}
void HelloWorld::Menu_Us() {
    Ring_Tap(Ring_Us);
}

void HelloWorld::Menu_Exit() {
    GameSound::play(GameSound::kButton);
    pine::Stage::shared().end();
}

// Reached from a button that is a child of the about picture, so after the removal only this
// layer's own members are used.
void HelloWorld::Menu_Back() {
    GameSound::play(GameSound::kButton);
    if (auto* us = Us_Sprite.get()) us->removeFromParent();
    Us_Sprite.reset();
    DiTu_Sprite->setVisible(false);
    Menu_Buttons_Show(true);
}

// The flag must match the backdrop that Centered_Action showed: true for Set_DiTu_Sprite, false
// for DiTu_Sprite.
void HelloWorld::Overlay_Closed(bool settingsBackdrop) {
    Menu_Buttons_Show(true);
    if (settingsBackdrop) {
        Set_DiTu_Sprite->setVisible(false);
    } else {
        DiTu_Sprite->setVisible(false);
    }
}
