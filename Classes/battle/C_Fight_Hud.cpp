// The top bar, the letterbox bars, pause and resume, and the boss clock.

#include <string>

#include "battle/BattleHotkeys.h"
#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"

namespace {

// Indexed by the same kind as ChiXu_True, ChiXu_Play and ChiXu_Sound, so the order of the files
// must follow those arrays.
const char* const kChiXuLoops[ChiXu_Kinds] = {"Music/Sound_ShuiGuna_CX.mp3", "Music/Sound_DianChi_CX.mp3",
                                              "Music/Sound_JingZi_CX.mp3"};

}  // namespace

// Covers the strips of the window that the scaled 800 x 480 field leaves free. The smaller of the
// two scales fits the field, and the anchors make each bar grow away from it.
void C_Fight::Window_Show() {
    auto bar = [this](pine::Vec2 anchor, pine::Vec2 at, float rotation, float sx, float sy) {
        auto s = pine::Sprite::fromFile("OutSide/HeiBian.png");
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        s->setRotation(rotation);
        s->setScale(sx, sy);
        add(std::move(s), 1);
    };
    // The field fills the width, leaving strips above and below. With ALL_w = 2 and Offset_Len =
    // 120 it spans y 120 to 1080, where the two bars begin.
    if (ALL_w <= ALL_h) {
        bar({0, 0}, {0, 480 * ALL_w + Offset_Len}, 0, ALL_w, 1);
        bar({0, 1}, {0, Offset_Len}, 0, ALL_w, 1);
    } else {
        // The same picture turned on its side for strips at left and right; the field spans x from
        // Offset_Len to Offset_Len + 800 * ALL_h.
        bar({0, 0}, {Offset_Len, 0}, -90, ALL_h, ALL_h);
        bar({0, 1}, {Offset_Len + 800 * ALL_h, 0}, -90, ALL_h, ALL_h);
    }
}

// The bar picture and its fixed pictures; the buttons and the battle-menu window come with the
// in-battle menus.
void C_Fight::Top_Bar_Init() {
    pine::Node* ui = UI_Layer.get();
    if (!ui) return;
    auto bar = pine::Sprite::fromFrame("UI.png");
    bar->setPosition(400, 447);
    pine::Sprite* top = ui->add(std::move(bar), 0);
    // Stored before Menu_Init is called, because that method starts from UI_Sprite and returns at
    // once without it.
    UI_Sprite = pine::Handle<pine::Sprite>(top->handle());
    Gold_Number.setParent(top);
    BoCi_Number.setParent(top);
    All_BoCi_Number.setParent(top);
    Menu_Init();
}

void C_Fight::Menu_Init() {
    pine::Sprite* top = UI_Sprite.get();
    if (!top) return;
    auto place = [top](const char* frame, pine::Vec2 at, int z, bool visible) {
        auto s = pine::Sprite::fromFrame(frame);
        s->setPosition(at);
        s->setVisible(visible);
        return pine::Handle<pine::Sprite>(top->add(std::move(s), z)->handle());
    };
    // Boss battles have no wave counter backdrop and no speed marks, so JiaSu_X1 and JiaSu_X2 are
    // not set here. Code that uses them has to test the handle.
    if (ALL_MoShi != 3) {
        place("UI_BoShu_DiTu.png", {450, 35}, 0, true);
        // Both marks share one spot with one of them visible; Menu_JiaSu swaps them.
        JiaSu_X1 = place("UI_X1.png", {600, 35}, 0, true);
        JiaSu_X2 = place("UI_X2.png", {600, 35}, 0, false);
    }
    // Lies on the pause button's spot at a higher z, so showing it makes the same place read as
    // continue.
    Continue_Sprite = place("UIBTN_continue.png", {690, 35}, 2, false);
    if (pine::Node* ui = UI_Layer.get()) {
        auto window = pine::Sprite::fromFrame("Menu_DiTu.png");
        window->setPosition(400, 240);
        window->setVisible(false);
        // Has to be set before Menu_Menu_Init, which hangs its buttons on this window.
        Menu_DiTu = pine::Handle<pine::Sprite>(ui->add(std::move(window), 3)->handle());
    }
    Menu_Menu_Init();
    BattleHotkeys::Legend_Add(*this);
}

// Refreshes what depends on gold: the build buttons, the counter, the open upgrade button and the
// badges on the field. Battery_Gold_True compares the member Gold rather than the argument, so
// Gold must hold the new amount before this call.
void C_Fight::Gold_Show(int gold) {
    Battery_Gold_True();
    Gold_Number.show(gold);
    if (Is_Operation) {
        // The battery whose operation menu is open. Its upgrade button unlocks the moment the gold
        // reaches the price, without reopening the menu.
        const C_Battery* ringed = Find_Battery(Operation_Num);
        if (ringed && gold >= ringed->LevelUp_Gold) {
            if (pine::Sprite* cover = LevelUp_FG.get()) cover->setVisible(false);
            LevelUp_BTN.setTouchEnabled(true);
        }
    }
    for (const auto& battery : Battery_List) {
        // Levels 1 and 2 can still show the upgrade badge; above that the badge is left as it is.
        if (!battery->Is_Live || battery->Battery_Level > 2) continue;
        if (pine::Sprite* badge = battery->LevelUp_Sprite.get())
            badge->setVisible(gold >= battery->LevelUp_Gold);
    }
}

void C_Fight::The_BoCi_Show(int wave) {
    BoCi_Number.show(wave);
}

void C_Fight::all_BoCi_Show(int count) {
    if (ALL_MoShi == 3) return;
    All_BoCi_Number.show(count);
    // Before the first wave the counter reads 0 / N rather than a blank before the slash.
    if (!BoCi_Number.head()) The_BoCi_Show(The_BoCi);
}

void C_Fight::Battery_Gold_True() {
    // Slot j is shared by Battery_BTN_ID, Battery_BTN and Battery_FG, so the three must be filled
    // in the same order.
    for (std::size_t j = 0; j < Battery_BTN_ID.size(); ++j) {
        const int kind = Battery_BTN_ID[j];
        // Kinds run from 1 to Battery_Kinds. Another value marks a slot with nothing to buy and
        // would index outside the prices.
        if (kind <= 0 || kind > Battery_Kinds) continue;
        // Exact money is enough: at a price of 100, 99 gold covers the button and 100 frees it.
        const bool short_of_gold = Gold < Battery_Price[static_cast<std::size_t>(kind)];
        Battery_BTN[j].setTouchEnabled(!short_of_gold);
        if (pine::Sprite* cover = Battery_FG[j].get()) cover->setVisible(short_of_gold);
    }
}

// Freezes monsters, the update and the looping sounds, and limits the buttons. It does not check
// whether the battle is already paused; its callers do that through Is_Pause.
void C_Fight::Menu_Pause() {
    if (pine::Sprite* s = Continue_Sprite.get()) s->setVisible(true);
    Is_Pause = true;
    // A caller that ends the battle has to set Is_Over first, or the menu button would be enabled
    // here.
    if (!Is_Over) {
        Menu_BTN.setTouchEnabled(true);
    } else {
        Pause_BTN.setTouchEnabled(false);
        Menu_BTN.setTouchEnabled(false);
    }
    MiMi_BTN.setTouchEnabled(false);
    if (ALL_MoShi != 3) {
        XiuFu_BTN.setTouchEnabled(false);
        JiaSu_BTN.setTouchEnabled(false);
    }
    for (const auto& monster : Monster_List)
        if (monster->Is_Move && monster->Is_Live && !monster->Is_Remove) monster->Monster_Pause();
    // The update runs from Is_Begin on. Menu_UnPause makes the same test, so opening and closing
    // the menu before the first wave does not start the battle.
    if (Is_Begin) unscheduleUpdate();
    if (ALL_Sound) {
        for (int k = 0; k < ChiXu_Kinds; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (!ChiXu_Play[i]) continue;
            pine::Audio::stopEffect(ChiXu_Sound[i]);
            // ChiXu_Play is cleared while ChiXu_True stays, and from that Menu_UnPause knows which
            // loops to start again.
            ChiXu_Play[i] = false;
        }
    }
}

// Mirrors Menu_Pause step by step, with the same monster test and the same Is_Begin condition. A
// new step in one method usually needs its counterpart in the other.
void C_Fight::Menu_UnPause() {
    if (pine::Sprite* s = Continue_Sprite.get()) s->setVisible(false);
    Is_Pause = false;
    // The card button comes back if cards are left and the lesson does not hold it; otherwise it
    // keeps its state.
    if (!MiMi_Lesson_Lock()) MiMi_BTN.setTouchEnabled(ALL_MiMiKard_Num > 0);
    if (ALL_MoShi != 3) {
        XiuFu_BTN.setTouchEnabled(ALL_XiuFuKard_Num > 0);
        JiaSu_BTN.setTouchEnabled(true);
    }
    Menu_BTN.setTouchEnabled(true);
    for (const auto& monster : Monster_List)
        if (monster->Is_Move && monster->Is_Live && !monster->Is_Remove) monster->Monster_Resum();
    if (Is_Begin) scheduleUpdate();
    if (ALL_Sound) {
        for (int k = 0; k < ChiXu_Kinds; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (!ChiXu_True[i]) continue;
            // A restarted loop gets a new id, which has to be stored for the next pause to stop
            // the right sound.
            ChiXu_Sound[i] = pine::Audio::playEffect(kChiXuLoops[k], true);
            ChiXu_Play[i] = true;
        }
    }
}

void C_Fight::Menu_Menu() {
    GameSound::play(GameSound::kButton);
    // Skipped when the pause button was used first. Is_KeyPause then stays set, and Menu_BackGame
    // leaves the battle paused on closing.
    if (!Is_Pause) Menu_Pause();
    MiMi_BTN.setTouchEnabled(false);
    if (ALL_MoShi != 3) {
        XiuFu_BTN.setTouchEnabled(false);
        JiaSu_BTN.setTouchEnabled(false);
    }
    Pause_BTN.setTouchEnabled(false);
    // Must follow Menu_Pause, which has just enabled this button for a battle that is not over.
    Menu_BTN.setTouchEnabled(false);
    setTouchEnabled(false);
    // Their buttons would still take taps beside the window.
    if (Is_Operation) Operation_Close();
    // The flag is cleared along with the pictures, so closing the battle menu does not bring the
    // build menu back.
    if (Is_Battery_Creat) {
        if (pine::Node* menu = Battery_Creat_Node.get()) menu->setVisible(false);
        if (pine::Sprite* frame = Creat_Kuang.get()) frame->setVisible(false);
        Is_Battery_Creat = false;
    }
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(true);
}

// Takes dt off the clock and redraws it, then ends the battle when the time is used up. The check
// stands outside the first branch, so the call that spends the last of the time also starts the
// defeat.
void C_Fight::BOSS_Time_Show(float dt) {
    pine::Node* game = Game_Layer.get();
    if (Boss_Time > 0) {
        Boss_Time -= dt;
        // The digits are children of the clock face, so removing the face clears them all before
        // the new ones are drawn.
        if (pine::Sprite* old = Boss_Time_Sprite.get()) old->removeFromParent();
        Boss_Time_Sprite.reset();
        if (game) {
            auto clock = pine::Sprite::fromFile("Boss_Num/Time_DiTu.png");
            clock->setPosition(100, 31.5f);
            pine::Sprite* face = game->add(std::move(clock), 19);
            Boss_Time_Sprite = pine::Handle<pine::Sprite>(face->handle());
            // Cut to whole seconds: 59.7 draws 5 at 60 and 9 at 78, with the S picture following
            // at 96.
            const std::string text = std::to_string(static_cast<int>(Boss_Time));
            float x = 60;
            for (char c : text) {
                // makeDigit is given digits alone; a minus sign is passed over.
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
    if (Boss_Time <= 0 && !Is_Defeated) {
        // Before Menu_Pause, so that the pause and menu buttons are disabled rather than left
        // usable during the half second before the window.
        Is_Over = true;
        if (!Is_Pause) Menu_Pause();
        setTouchEnabled(false);
        // An action rather than part of the update, because Menu_Pause unschedules the update.
        runAction(pine::sequence(pine::delay(0.5), pine::callFunc([this](pine::Node&) { Defeated(); })));
        // Keeps a further call from queuing a second defeat.
        Is_Defeated = true;
    }
}
