#include "screens/C_BatteryChouse.h"

#include <string>

#include "battle/C_Fight.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/Stage.h"
#include "screens/C_GuanQia_Chose.h"

namespace {

constexpr int kPulseTag = 7;
constexpr pine::Color3 kChosenTint{102, 102, 102};
constexpr pine::Color3 kNoStockTint{122, 122, 122};
constexpr pine::Color3 kNormal{255, 255, 255};
// The expand button is a flat plate between the slot row and the grid (it must cover neither).
// The stock digit sits in its round inset on the right; a second digit (never reached in play)
// goes beside it.
constexpr DigitStyle kStockStyle{DigitStyles::kPlain, 99, 1, {75, 15}, {68, 15}, {27, 10}, 18};
constexpr float kExpandY = 164.0f;
// The lesson's steps, by the hint shown.
constexpr int kLessonTake = 0, kLessonTakeOut = 1, kLessonTakeAgain = 2, kLessonAddSlot = 3, kLessonSteps = 5;

std::string kindPicture(int kind) {
    return "BatteryChouse_" + std::to_string(kind) + ".png";
}

}  // namespace

std::unique_ptr<pine::Scene> C_BatteryChouse::scene() {
    auto scene = std::make_unique<pine::Scene>();
    scene->add(std::make_unique<C_BatteryChouse>());
    return scene;
}

C_BatteryChouse* C_BatteryChouse::GetThis() {
    return pine::Stage::shared().runningLayer<C_BatteryChouse>();
}

// Nine kinds to a row, 85 apart, with the second row 110 lower. Kind 12 gives column 2 and row 1,
// so it sits at (230, 225).
pine::Vec2 C_BatteryChouse::Kind_At(int kind) {
    const int column = (kind - 1) % 9;
    const int row = (kind - 1) / 9;
    return {60.0f + 85.0f * static_cast<float>(column), 335.0f - 110.0f * static_cast<float>(row)};
}

pine::Vec2 C_BatteryChouse::Slot_At(int slot) {
    return {60.0f + 85.0f * static_cast<float>(slot - 1), 110.0f};
}

C_BatteryChouse::C_BatteryChouse() : KuoJian_NumSprite(kStockStyle) {
    setBackKeyEnabled(true);
    MyInit();
    if (!ALL_Battery_NewUser)
        New_User_Start();
    else
        Last_Loadout_Offer();
    GameSound::startMenuMusic();
}

void C_BatteryChouse::onEnter() {
    pine::Layer::onEnter();
    setTouchEnabled(true);
}

void C_BatteryChouse::MyInit() {
    Chouse_Num = 0;
    Groove_BatteryID.fill(-1);
    Groove_SpriteIndex.fill(-1);
    Groove_True.fill(false);
    ALL_BatteryChouse_ID.fill(0);
    // The saved count is held to 0..Slot_Count because loops over the slot arrays run up to it.
    GrooveOpen_Num = std::clamp(ALL_BatteryGrooveOpen_Num, 0, Slot_Count);

    auto root = std::make_unique<pine::Node>();
    root->setScale(ALL_w, ALL_h);
    Root_Node = pine::Handle<pine::Node>(add(std::move(root), 0)->handle());
    pine::FrameCache::shared().addAtlas("Plist/Battery_Chouse.plist");
    auto back = pine::Sprite::fromFile("ZhangJie/Battery_Back.png");
    back->setPosition(400, 240);
    Root_Node->add(std::move(back), 0);
    BTN_Init();
}

void C_BatteryChouse::BTN_Init() {
    pine::Node& root = *Root_Node.get();
    // Callbacks hold the layer's handle rather than a bare pointer and do nothing when it no
    // longer resolves.
    const pine::NodeHandle self = handle();
    auto call = [self](void (C_BatteryChouse::*fn)()) {
        return [self, fn](pine::MenuItem&) {
            if (auto* s = static_cast<C_BatteryChouse*>(self.get())) (s->*fn)();
        };
    };
    ImageButton::add(root, "OutSide/Back.png", {40, 432}, 2, call(&C_BatteryChouse::Menu_Back),
                     ImageButton::Source::PictureFile);
    // The expand button has to exist before Battery_Chouse, which moves it above the first closed
    // slot; x = 0 is just a starting value.
    KuoJian_Item =
        ImageButton::add(root, "KuoJian.png", {0, kExpandY}, 3, call(&C_BatteryChouse::Menu_KuoJian));
    KuoJian_Item.setVisible(false);
    KuoJian_NumSprite.setParent(KuoJian_Item.item.get());
    // This already runs Refresh_Buttons, at a point where the grid has not been built; the null
    // check on the menu there skips those kinds.
    KuoJian_NumShow(ALL_KuoJianKard_Num);
    Battery_Show_BtnInit();
    Battery_Chouse();
    Sure_Item = ImageButton::add(root, "Sure.png", {400, 40}, 2, call(&C_BatteryChouse::Menu_Sure));
    Refresh_Buttons();
}

void C_BatteryChouse::Battery_Show_BtnInit() {
    const pine::NodeHandle self = handle();
    for (int kind = 1; kind <= Kind_Count; ++kind) {
        ImageButton b = ImageButton::add(*Root_Node.get(), "Battery_DiTu.png", Kind_At(kind), 2,
                                         [self, kind](pine::MenuItem&) {
                                             if (auto* s = static_cast<C_BatteryChouse*>(self.get()))
                                                 s->Menu_Battery(kind);
                                         });
        // Kinds open in order: with ALL_BatteryOpen_Num at 5, kinds 1 to 5 show their own picture
        // and 6 to 18 the lock.
        auto picture = pine::Sprite::fromFrame(kind <= ALL_BatteryOpen_Num ? kindPicture(kind)
                                                                           : std::string("Battery_Suo.png"));
        picture->setPosition(41, 45);
        Battery_Sprite[at(kind)] = pine::Handle<pine::Sprite>(b.item->add(std::move(picture), 1)->handle());
        Battery_Item[at(kind)] = b;
    }
}

// Also turns a closed slot into an open one, so the old menu is taken off first; otherwise two
// buttons would lie on the same spot. Both looks share one callback, and Menu_BatteryChouseOpen
// tells from the state what the tap means.
void C_BatteryChouse::Groove_Button(int slot, bool open) {
    if (pine::Menu* old = Groove_Item[at(slot)].menu.get()) old->removeFromParent();
    const pine::NodeHandle self = handle();
    Groove_Item[at(slot)] =
        ImageButton::add(*Root_Node.get(), open ? "BTN_ChouseBattery.png" : "BTN_OpenBattery.png",
                         Slot_At(slot), 2, [self, slot](pine::MenuItem&) {
                             if (auto* s = static_cast<C_BatteryChouse*>(self.get()))
                                 s->Menu_BatteryChouseOpen(slot);
                         });
}

void C_BatteryChouse::Battery_Chouse() {
    for (int slot = 1; slot <= Slot_Count; ++slot) Groove_Button(slot, slot <= GrooveOpen_Num);
    Pulse_First_Closed();
}

// Marks the slot that can be opened next. The pulse is first cleared everywhere, since the first
// closed slot moves on after an expansion. Call it again whenever GrooveOpen_Num or
// KuoJian_Show_True changes.
void C_BatteryChouse::Pulse_First_Closed() {
    for (const ImageButton& b : Groove_Item)
        if (pine::MenuItem* item = b.item.get()) {
            item->stopActionByTag(kPulseTag);
            // A pulse stopped halfway would leave the slot enlarged, up to 1.2.
            item->setScale(1.0f);
        }
    const int first = GrooveOpen_Num + 1;
    if (first > Slot_Count) return;
    if (pine::MenuItem* expand = KuoJian_Item.item.get()) expand->setPosition(Slot_At(first).x, kExpandY);
    // While the offer is open the expand button is what to look at; a growing slot would touch it.
    if (KuoJian_Show_True) return;
    pine::MenuItem* item = Groove_Item[at(first)].item.get();
    // A function, because the sequence needs two separate pulses. One round takes 0.2 + 0.2 + 0.2
    // + 5.0 = 5.6 seconds.
    auto pulse = [] { return pine::sequence(pine::scaleTo(0.1, 1.2f), pine::scaleTo(0.1, 1.0f)); };
    item->runAction(pine::tagged(
        pine::repeatForever(pine::sequence(pulse(), pine::delay(0.2), pulse(), pine::delay(5.0))),
        kPulseTag));
}

bool C_BatteryChouse::Slot_Pulses(int slot) const {
    const pine::MenuItem* item = Groove_Item[at(slot)].item.get();
    return item && item->actionByTag(kPulseTag) != nullptr;
}

// Goes from slot to entry to picture, because the entry number need not match the slot. Fill slots
// 1 and 2 and they use entries 0 and 1; clear slot 1 and the remaining kind moves to slot 1 but
// still uses entry 1.
pine::Sprite* C_BatteryChouse::Slot_Sprite(int slot) const {
    const int index = Groove_SpriteIndex[at(slot)];
    return index < 0 ? nullptr : Chouse_Sprite[static_cast<std::size_t>(index)].get();
}

void C_BatteryChouse::KuoJian_NumShow(int n) {
    Stock_Value = std::max(n, 0);
    KuoJian_NumSprite.show(Stock_Value);
    Refresh_Buttons();
}

bool C_BatteryChouse::In_Loadout(int kind) const {
    // Looking at the first Chouse_Num entries is enough because the loadout has no gaps.
    for (int s = 0; s < Chouse_Num; ++s)
        if (Groove_BatteryID[static_cast<std::size_t>(s)] == kind) return true;
    return false;
}

// Every button's response follows from the state; the tutorial narrows it further.
void C_BatteryChouse::Refresh_Buttons() {
    for (int kind = 1; kind <= Kind_Count; ++kind) {
        ImageButton& b = Battery_Item[at(kind)];
        if (!b.menu.get()) continue;
        const bool chosen = In_Loadout(kind);
        b.setTouchEnabled(!KuoJian_Show_True && kind <= ALL_BatteryOpen_Num && !chosen &&
                          Chouse_Num < GrooveOpen_Num);
        b.setColor(chosen ? kChosenTint : kNormal);
    }
    for (int slot = 1; slot <= Slot_Count; ++slot)
        Groove_Item[at(slot)].setTouchEnabled(!KuoJian_Show_True &&
                                              (Groove_True[at(slot)] || slot == GrooveOpen_Num + 1));
    KuoJian_Item.setVisible(KuoJian_Show_True);
    KuoJian_Item.setTouchEnabled(KuoJian_Show_True && Stock_Value >= 1);
    KuoJian_Item.setColor(Stock_Value >= 1 ? kNormal : kNoStockTint);

    if (!NewUser_True || KuoJian_Show_True) return;
    // The lesson: only what its hand points at.
    const int shown = NewUser_Step - 1;
    const bool kindStep = shown == kLessonTake || shown == kLessonTakeAgain;
    for (int kind = 1; kind <= Kind_Count; ++kind)
        Battery_Item[at(kind)].setTouchEnabled(kindStep && kind == 1);
    for (int slot = 1; slot <= Slot_Count; ++slot)
        Groove_Item[at(slot)].setTouchEnabled((shown == kLessonTakeOut && slot == 1) ||
                                              (shown >= kLessonAddSlot && slot == 3));
}

void C_BatteryChouse::Menu_Battery(int kind) {
    if (kind < 1 || kind > Kind_Count || kind > ALL_BatteryOpen_Num || In_Loadout(kind)) return;
    if (Chouse_Num >= GrooveOpen_Num) return;
    GameSound::play(GameSound::kButton);
    if (!Kind_Place(kind, true)) return;
    Refresh_Buttons();
    if (kind == 1 && NewUser_True) New_User();
}

bool C_BatteryChouse::Kind_Place(int kind, bool flying) {
    int free = -1;
    for (int i = 0; i < Slot_Count && free < 0; ++i)
        if (!Chouse_Sprite[static_cast<std::size_t>(i)].get()) free = i;
    if (free < 0) return false;
    auto picture = pine::Sprite::fromFrame(kindPicture(kind));
    picture->setPosition(Kind_At(kind));
    picture->setScale(flying ? 0.1f : 1.0f);
    pine::Sprite* raw = Root_Node->add(std::move(picture), 3);
    Chouse_Sprite[static_cast<std::size_t>(free)] = pine::Handle<pine::Sprite>(raw->handle());
    BatteryMove(raw, free, kind);
    if (!flying) {
        raw->stopAllActions();
        raw->setPosition(Slot_At(Chouse_Num));
    }
    return true;
}

// The kinds of the last loadout that went into battle, those still owned, as far as the slots go.
void C_BatteryChouse::Last_Loadout_Offer() {
    for (int kind : C_SaveData::Last_Loadout())
        if (kind >= 1 && kind <= std::min(ALL_BatteryOpen_Num, Kind_Count) && !In_Loadout(kind) &&
            Chouse_Num < GrooveOpen_Num)
            Kind_Place(kind, false);
    Refresh_Buttons();
}

// Takes the leftmost unfilled slot, which in a packed loadout is number Chouse_Num + 1. The state
// is written at once although the picture needs 0.4 seconds to arrive, so a tap in that time
// already finds the slot taken.
void C_BatteryChouse::BatteryMove(pine::Sprite* picture, int spriteIndex, int kind) {
    for (int s = 0; s < GrooveOpen_Num; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (Groove_True[i]) continue;
        Groove_True[i] = true;
        Groove_SpriteIndex[i] = spriteIndex;
        Groove_BatteryID[i] = kind;
        ++Chouse_Num;
        picture->runAction(pine::sequence(pine::scaleTo(0.2, 1.0f), pine::moveTo(0.2, Slot_At(s + 1))));
        return;
    }
}

// Lowers the count alone; the caller closes the gap in the arrays.
void C_BatteryChouse::BTN_HuanYuan() {
    --Chouse_Num;
}

void C_BatteryChouse::Menu_BatteryChouseOpen(int slot) {
    GameSound::play(GameSound::kButton);
    if (slot < 1 || slot > Slot_Count) return;
    if (slot >= 2 && GrooveOpen_Num == slot - 1) {
        KuoJian_BTN_False();
        if (slot == 3 && NewUser_True && NewUser_Step - 1 == kLessonAddSlot) New_User();
        return;
    }
    const std::size_t s = at(slot);
    if (Groove_True[s]) {
        const int previous = Chouse_Num;
        BTN_HuanYuan();
        if (pine::Sprite* gone = Slot_Sprite(slot)) gone->removeFromParent();
        Chouse_Sprite[static_cast<std::size_t>(Groove_SpriteIndex[s])].reset();
        for (int j = slot; j < previous; ++j) {
            const auto to = static_cast<std::size_t>(j - 1), from = static_cast<std::size_t>(j);
            Groove_True[to] = Groove_True[from];
            Groove_BatteryID[to] = Groove_BatteryID[from];
            Groove_SpriteIndex[to] = Groove_SpriteIndex[from];
            // A picture still flying to its old slot lands in the new one.
            if (pine::Sprite* moved = Slot_Sprite(j)) {
                moved->stopAllActions();
                moved->setScale(1.0f);
                moved->setPosition(Slot_At(j));
            }
        }
        const auto last = static_cast<std::size_t>(previous - 1);
        Groove_True[last] = false;
        Groove_BatteryID[last] = -1;
        Groove_SpriteIndex[last] = -1;
        Refresh_Buttons();
    }
    if (slot == 1 && NewUser_True) New_User();
}

void C_BatteryChouse::KuoJian_BTN_False() {
    if (GrooveOpen_Num >= Slot_Count) return;
    // Set first because both calls below read it: the pulse stops, the expand button appears, and
    // the grid and slots are shut.
    KuoJian_Show_True = true;
    Pulse_First_Closed();
    Refresh_Buttons();
}

void C_BatteryChouse::KuoJian_BTN_True() {
    KuoJian_Show_True = false;
    Pulse_First_Closed();
    Refresh_Buttons();
}

void C_BatteryChouse::Menu_KuoJian() {
    if (!KuoJian_Show_True || ALL_KuoJianKard_Num < 1 || GrooveOpen_Num >= Slot_Count) return;
    GameSound::play(GameSound::kButton);
    // GrooveOpen_Num still holds the old count here, so + 1 names the slot being opened.
    Groove_Button(GrooveOpen_Num + 1, true);
    ALL_BatteryGrooveOpen_Num = std::min(ALL_BatteryGrooveOpen_Num + 1, Slot_Count);
    C_SaveData::Save_Value(ALL_BatteryGrooveOpen_Num);
    // Must be raised before KuoJian_BTN_True, which pulses the slot after the open ones. Going
    // from 2 to 3 makes slot 4 the next candidate.
    GrooveOpen_Num = ALL_BatteryGrooveOpen_Num;
    KuoJian_BTN_True();
    --ALL_KuoJianKard_Num;
    C_SaveData::Save_Now(ALL_KuoJianKard_Num);
    KuoJian_NumShow(ALL_KuoJianKard_Num);
    if (NewUser_True) New_User();
}

// Taps no button took: the offer closes; a tap on a kind or slot that cannot be pressed says why.
bool C_BatteryChouse::onTouchBegan(const pine::Touch& touch) {
    if (KuoJian_Show_True && !NewUser_True) {
        KuoJian_BTN_True();
        return true;
    }
    if (NewUser_True) {
        Refuse(nullptr, {});
        return true;
    }
    for (int kind = 1; kind <= Kind_Count; ++kind) {
        const pine::MenuItem* item = Battery_Item[at(kind)].item.get();
        if (!item || !item->hitTest(touch.location)) continue;
        if (kind > ALL_BatteryOpen_Num)
            Refuse("NewUser/Why_Kind_Locked.png", Kind_At(kind));
        else if (!In_Loadout(kind) && Chouse_Num >= GrooveOpen_Num)
            Refuse("NewUser/Why_Slots_Full.png", Kind_At(kind));
        else
            Refuse(nullptr, {});
        return true;
    }
    for (int slot = 1; slot <= Slot_Count; ++slot) {
        const pine::MenuItem* item = Groove_Item[at(slot)].item.get();
        if (!item || !item->hitTest(touch.location)) continue;
        Refuse(slot > GrooveOpen_Num ? "NewUser/Why_Slot_Order.png" : nullptr, Slot_At(slot));
        return true;
    }
    return false;
}

// A refused tap: a short low sound and, where the reason is not plain, one line saying it. In the
// lesson the step's own hint says what to tap, so it pulses once instead.
void C_BatteryChouse::Refuse(const char* reason, pine::Vec2 near) {
    GameSound::play(GameSound::kRefused);
    if (NewUser_True) {
        if (pine::Node* hint = NewUser_Node.get()) {
            hint->stopActionByTag(kPulseTag);
            hint->setScale(1.0f);
            hint->runAction(pine::tagged(
                pine::sequence(pine::scaleTo(0.08, 1.04f), pine::scaleTo(0.12, 1.0f)), kPulseTag));
        }
        return;
    }
    if (!reason) return;
    Why_Shown = reason;
    if (pine::Node* old = Why_Tip.get()) old->removeFromParent();
    auto tip = pine::Sprite::fromFile(reason);
    // Above the row of kinds or slots it is about, clear of the tapped one, inside the screen.
    const float half = tip->contentSize().width / 2;
    tip->setPosition(std::clamp(near.x, half + 4, 796 - half), near.y < 200 ? kExpandY : 250);
    tip->runAction(pine::sequence(pine::delay(1.8), pine::fadeOut(0.3), pine::removeSelf()));
    Why_Tip = pine::Handle<pine::Node>(Root_Node->add(std::move(tip), 6)->handle());
}

void C_BatteryChouse::Menu_Sure() {
    if (!Groove_True[0]) {
        Empty_Hint_Show();
        return;
    }
    if (NewUser_True) {
        Refuse(nullptr, {});
        return;
    }
    GameSound::play(GameSound::kButton);
    if (ALL_Music && ALL_Music_Play) GameSound::stopMenuMusic();
    ALL_BatteryChouse_ID.fill(0);
    for (int s = 0; s < Slot_Count; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (!Groove_True[i] || Groove_BatteryID[i] <= 0) break;
        ALL_BatteryChouse_ID[i] = Groove_BatteryID[i];
    }
    C_SaveData::Last_Loadout_Save(ALL_BatteryChouse_ID);
    ALL_TheScene = 5;
    pine::Stage::shared().replaceScene(C_Fight::scene());
}

// Confirm with an empty loadout does nothing; a short tip above the slots says why.
void C_BatteryChouse::Empty_Hint_Show() {
    GameSound::play(GameSound::kRefused);
    if (pine::Node* old = Empty_Hint.get()) old->removeFromParent();
    auto tip = pine::Sprite::fromFile("NewUser/Chouse_First.png");
    tip->setPosition(400, kExpandY);
    tip->runAction(pine::sequence(pine::delay(1.5), pine::fadeOut(0.3), pine::removeSelf()));
    Empty_Hint = pine::Handle<pine::Node>(Root_Node->add(std::move(tip), 6)->handle());
}

void C_BatteryChouse::onBackKey() {
    if (KuoJian_Show_True && !NewUser_True) {
        KuoJian_BTN_True();
        return;
    }
    Menu_Back();
}

void C_BatteryChouse::Menu_Back() {
    GameSound::play(GameSound::kButton);
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}

void C_BatteryChouse::New_User_Start() {
    NewUser_True = true;
    NewUser_Step = 0;
    New_User();
    // Set as soon as the lesson begins, so leaving halfway does not bring it back next time.
    ALL_Battery_NewUser = true;
    C_SaveData::Save_Now(ALL_Battery_NewUser);
}

void C_BatteryChouse::New_User() {
    if (pine::Node* old = NewUser_Node.get()) old->removeFromParent();
    struct Hint {
        pine::Vec2 hand;
        const char* text;
        pine::Vec2 textAt;
    };
    // The fingertip (the hand's top-left corner) touches the middle of the button's lower edge,
    // so that it points at that one button; the hand and the tip stay off it and off its price.
    static constexpr Hint kHints[] = {
        {{60, 288}, "NewUser/New_Battery_Chouse.png", {316, 252}},  // take kind 1
        {{60, 70}, "NewUser/New_QuXiao.png", {212, 36}},            // slot 1 takes it out
        {{60, 288}, "NewUser/New_Take_Again.png", {316, 252}},      // and kind 1 in again
        {{230, 70}, "NewUser/New_KuoZhan.png", {125, 36}},          // slot 3, the first closed
        {{278, 164}, "NewUser/new_kuojian_2.png", {488, 164}},      // the expand button
    };
    // The expansion steps need slot 3 closed and a card to open it with; without them the lesson
    // ends with kind 1 taken again.
    if (NewUser_Step == kLessonAddSlot && (GrooveOpen_Num != 2 || ALL_KuoJianKard_Num < 1))
        NewUser_Step = kLessonSteps;
    const int step = NewUser_Step;
    if (step < kLessonSteps) {
        const Hint& h = kHints[step];
        auto node = std::make_unique<pine::Node>();
        auto hand = pine::Sprite::fromFile("NewUser/Hand.png");
        hand->setAnchorPoint({0.0f, 1.0f});
        hand->setPosition(h.hand);
        hand->runAction(
            pine::repeatForever(pine::sequence(pine::scaleTo(0.3, 0.9f), pine::scaleTo(0.3, 1.0f))));
        node->add(std::move(hand), 1);
        auto text = pine::Sprite::fromFile(h.text);
        text->setPosition(h.textAt);
        node->add(std::move(text), 0);
        NewUser_Node = pine::Handle<pine::Node>(Root_Node->add(std::move(node), 5)->handle());
        ++NewUser_Step;
    } else {
        // The loadout is ready: the sign's tail points down at FIGHT, just above it.
        auto fight = pine::Sprite::fromFile("NewUser/NEW_Fight.png");
        const pine::MenuItem* sure = Sure_Item.item.get();
        const float sureTop = sure ? sure->position().y + sure->contentSize().height / 2 : 70;
        fight->setAnchorPoint({0.5f, 0.0f});
        fight->setPosition(400, sureTop + 2);
        fight->runAction(
            pine::repeat(pine::sequence(pine::scaleTo(0.5, 0.95f), pine::scaleTo(0.5, 1.0f)), 3));
        const pine::NodeHandle self = handle();
        fight->runAction(pine::sequence(pine::delay(3.0), pine::callFunc([self](pine::Node& n) {
                                            if (auto* s = static_cast<C_BatteryChouse*>(self.get()))
                                                s->New_User_HuiDiao(n);
                                        })));
        NewUser_Node = pine::Handle<pine::Node>(Root_Node->add(std::move(fight), 5)->handle());
        NewUser_True = false;
    }
    Refresh_Buttons();
}

void C_BatteryChouse::New_User_HuiDiao(pine::Node& hint) {
    hint.removeFromParent();
}
