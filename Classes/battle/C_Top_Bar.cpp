#include "battle/C_Top_Bar.h"

#include <string>
#include <utility>

#include "battle/C_Battle_Clock.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_State.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/ColorLayer.h"
#include "pine/ProgressBar.h"

namespace {

constexpr float JiaSu_X = 570.0f;
constexpr float JiaSu_Shift = 60.0f;

}  // namespace

void C_Top_Bar::Window_Show() {
    auto bar = [this](pine::Vec2 anchor, pine::Vec2 at, float rotation, float sx, float sy) {
        auto s = pine::Sprite::fromFile("OutSide/HeiBian.png");
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        s->setRotation(rotation);
        s->setScale(sx, sy);
        In.Battle.add(std::move(s), 1);
    };
    if (ALL_w <= ALL_h) {
        bar({0, 0}, {0, 480 * ALL_w + In.Offset_Len}, 0, ALL_w, 1);
        bar({0, 1}, {0, In.Offset_Len}, 0, ALL_w, 1);
    } else {
        bar({0, 0}, {In.Offset_Len, 0}, -90, ALL_h, ALL_h);
        bar({0, 1}, {In.Offset_Len + 800 * ALL_h, 0}, -90, ALL_h, ALL_h);
    }
}

// The bar picture and its fixed pictures; the buttons and the battle-menu window come with the
// in-battle menus.
void C_Top_Bar::Top_Bar_Init() {
    pine::Node* ui = In.UI.get();
    if (!ui) return;
    auto bar = pine::Sprite::fromFrame("UI.png");
    bar->setPosition(400, 447);
    pine::Sprite* top = ui->add(std::move(bar), 0);
    UI_Sprite_ = pine::Handle<pine::Sprite>(top->handle());
    Gold_Number.setParent(top);
    BoCi_Number_.setParent(top);
    All_BoCi_Number_.setParent(top);
    Menu_Init();
}

void C_Top_Bar::Menu_Init() {
    pine::Sprite* top = UI_Sprite_.get();
    if (!top) return;
    auto place = [top](const char* frame, pine::Vec2 at, int z, bool visible) {
        auto s = pine::Sprite::fromFrame(frame);
        s->setPosition(at);
        s->setVisible(visible);
        return pine::Handle<pine::Sprite>(top->add(std::move(s), z)->handle());
    };
    if (ALL_MoShi != 3) {
        place("UI_BoShu_DiTu.png", {450, 35}, 0, true);
        JiaSu_X1_ = place("UI_X1.png", {600, 35}, 0, true);
        JiaSu_X2_ = place("UI_X2.png", {600, 35}, 0, false);
    }
    Continue_Sprite_ = place("UIBTN_continue.png", {690, 35}, 2, false);
}

void C_Top_Bar::Gold_Show(int gold) {
    Gold_Number.show(gold);
}

void C_Top_Bar::The_BoCi_Show(int wave) {
    BoCi_Number_.show(wave);
}

void C_Top_Bar::all_BoCi_Show(int count) {
    if (ALL_MoShi == 3) return;
    All_BoCi_Number_.show(count);
    // Before the first wave the counter reads 0 / N rather than a blank before the slash.
    if (!BoCi_Number_.head()) The_BoCi_Show(In.State.The_BoCi());
}

void C_Top_Bar::BOSS_Time_Show(float dt) {
    pine::Node* game = In.Field.get();
    if (Boss_Time_ > 0) {
        Boss_Time_ -= dt;
        if (pine::Sprite* old = Boss_Time_Sprite.get()) old->removeFromParent();
        Boss_Time_Sprite.reset();
        if (game) {
            auto clock = pine::Sprite::fromFile("Boss_Num/Time_DiTu.png");
            clock->setPosition(100, 31.5f);
            pine::Sprite* face = game->add(std::move(clock), 19);
            Boss_Time_Sprite = pine::Handle<pine::Sprite>(face->handle());
            const std::string text = std::to_string(static_cast<int>(Boss_Time_));
            float x = 60;
            for (char c : text) {
                if (c < '0' || c > '9') continue;
                auto digit = DigitNumber::makeDigit(DigitStyles::kBoss, c - '0');
                digit->setPosition(x, 20);
                face->add(std::move(digit), 1);
                x += 18;
            }
            auto s = pine::Sprite::fromFile("Boss_Num/S.png");
            s->setPosition(x, 20);
            face->add(std::move(s), 1);
        }
    }
    if (Boss_Time_ <= 0) In.State.Lose();
}

// Every holder starts touch-disabled: the wave launch enables them.
void C_Top_Bar::BTN_Init(std::function<void()> menu) {
    pine::Sprite* top = UI_Sprite_.get();
    if (!top) return;
    if (ALL_MoShi != 3) {
        JiaSu_BTN_ = ImageButton::add(*top, "UIBTN_JiaSu.png", {JiaSu_X, 35}, 1,
                                      [this](pine::MenuItem&) { Menu_JiaSu(); });
        JiaSu_BTN_.setTouchEnabled(false);
    }
    if (ALL_MoShi == 3) {
        auto bar = pine::ProgressBar::fromFile("Boss_Num/Boss_LifeBar.png");
        bar->setPercentage(100);
        bar->setPosition(480, 33);
        auto frame = pine::Sprite::fromFile("Boss_Num/Boss_LifeBar_DiTu.png");
        frame->setPosition(130, 9);
        bar->add(std::move(frame), -1);
        Boss_LifeBar_ = pine::Handle<pine::ProgressBar>(top->add(std::move(bar), 1)->handle());
    }
    Pause_BTN_ =
        ImageButton::add(*top, "UIBTN_Pause.png", {690, 35}, 1, [this](pine::MenuItem&) { Menu_KeyPause(); });
    Pause_BTN_.setTouchEnabled(false);
    Menu_BTN_ = ImageButton::add(*top, "UIBTN_Menu.png", {760, 35}, 1,
                                 [menu = std::move(menu)](pine::MenuItem&) { menu(); });
    Menu_BTN_.setTouchEnabled(false);
}

void C_Top_Bar::Menu_JiaSu() {
    GameSound::play(GameSound::kButton);
    In.Clock.Set_Speed_Up(!In.Clock.Is_Speed_Up());
    if (pine::Sprite* s = JiaSu_X1_.get()) s->setVisible(!In.Clock.Is_Speed_Up());
    if (pine::Sprite* s = JiaSu_X2_.get()) s->setVisible(In.Clock.Is_Speed_Up());
    if (pine::MenuItem* knob = JiaSu_BTN_.item.get())
        knob->setPosition(JiaSu_X + (In.Clock.Is_Speed_Up() ? JiaSu_Shift : 0), 35);
}

// One button for both ways: it stays enabled while paused.
void C_Top_Bar::Menu_KeyPause() {
    GameSound::play(GameSound::kButton);
    if (Is_KeyPause_) {
        Is_KeyPause_ = false;
        if (In.Clock.Is_Paused()) In.Events.Resume_Battle();
        Pause_Shade_Update();
        return;
    }
    Is_KeyPause_ = true;
    if (!In.Clock.Is_Paused()) In.Events.Pause_Battle();
    Menu_BTN_.setTouchEnabled(true);
    Pause_Shade_Update();
}

void C_Top_Bar::Pause_Shade_Update() {
    pine::Node* game = In.Field.get();
    if (!game) return;
    if (!Pause_Shade.get()) {
        auto shade = std::make_unique<pine::ColorLayer>(pine::Color4{20, 24, 40, 120}, pine::Size{800, 480});
        shade->setVisible(false);
        // Above everything on the field; the bar and the windows are on the layer above. The
        // sign beside the shade, not in it: the shade's colour would dim it too.
        Pause_Shade = pine::Handle<pine::Node>(game->add(std::move(shade), 40)->handle());
        auto sign = pine::Sprite::fromFile("NewUser/Paused.png");
        sign->setPosition(400, 230);
        sign->setVisible(false);
        Pause_Sign = pine::Handle<pine::Sprite>(game->add(std::move(sign), 41)->handle());
    }
    const bool menuOpen = Menu_Open;
    const bool playerPause = Is_KeyPause_ && In.Clock.Is_Paused();
    Pause_Shade->setVisible(!In.State.Is_Over() && (menuOpen || playerPause));
    if (pine::Sprite* sign = Pause_Sign.get())
        sign->setVisible(!In.State.Is_Over() && playerPause && !menuOpen);
}

void C_Top_Bar::Menu_Shown(bool open) {
    Menu_Open = open;
    Pause_Shade_Update();
}

bool C_Top_Bar::Is_Field_Dimmed() const {
    const pine::Node* shade = Pause_Shade.get();
    return shade && shade->isVisible();
}

bool C_Top_Bar::Is_Pause_Sign_Shown() const {
    const pine::Sprite* sign = Pause_Sign.get();
    return sign && sign->isVisible();
}

void C_Top_Bar::Buttons_Enabled(unsigned buttons, bool on) {
    if (buttons & B_JiaSu) JiaSu_BTN_.setTouchEnabled(on);
    if (buttons & B_Pause) Pause_BTN_.setTouchEnabled(on);
    if (buttons & B_Menu) Menu_BTN_.setTouchEnabled(on);
}

void C_Top_Bar::Paused_Shown(bool shown) {
    if (pine::Sprite* s = Continue_Sprite_.get()) s->setVisible(shown);
}

void C_Top_Bar::Start(float boss_seconds) {
    Boss_Time_Sprite.reset();
    Is_KeyPause_ = false;
    Boss_Time_ = boss_seconds;
}

void C_Top_Bar::Boss_Time_Add(float seconds) {
    Boss_Time_ += seconds;
}

void C_Top_Bar::Boss_Life_Shown(float percent) {
    if (pine::ProgressBar* bar = Boss_LifeBar_.get()) bar->setPercentage(percent);
}
