#include "battle/C_Kard_Bar.h"

#include <array>

#include "battle/C_Battle_Clock.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Monster.h"
#include "battle/C_NewUser_State.h"
#include "battle/C_Top_Bar.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/Clock.h"
#include "pine/ColorLayer.h"
#include "pine/ParticleSystem.h"
#include "pine/ProgressBar.h"

namespace {

constexpr pine::Color3 kGrey{140, 140, 140};
constexpr pine::Color3 kWhite{255, 255, 255};
constexpr int kCardZ = 17;
constexpr const char* kMiMiBegin = "Music/Sound_MiMiWuQi_Begin.mp3";
constexpr const char* kMiMiEnd = "Music/Sound_MiMiWuQi_End.mp3";
// Matches the band's animation in Menu_MiMi: 0.3 + 0.3 + 1.5 + 0.3 seconds. Change them together,
// or the cut-in is cut short or lingers.
constexpr double kCutInSeconds = 2.4;
constexpr double kMeteorFlight = 0.7;
constexpr float kShake = 10.0f;

struct Meteor {
    pine::Vec2 start;
    pine::Vec2 target;
    double wait;
};
// The waits stagger the landings: with a flight of 0.7 the first lands after 0.7 seconds and the
// last after 1.1.
constexpr std::array<Meteor, 5> kMeteors{{{{-60, 400}, {200, 100}, 0.0},
                                          {{-60, 450}, {300, 200}, 0.1},
                                          {{-60, 500}, {450, 100}, 0.2},
                                          {{0, 550}, {560, 200}, 0.3},
                                          {{60, 550}, {700, 200}, 0.4}}};

// Greyed and untouchable without stock; the pressed picture keeps its own tint.
void Card_State(ImageButton& button, int stock) {
    button.setTouchEnabled(stock > 0);
    button.setColor(stock > 0 ? kWhite : kGrey);
}

}  // namespace

void C_Kard_Bar::Kard_BTN_Init() {
    pine::Sprite* top = In.Top.UI_Sprite().get();
    if (!top) return;
    // The buttons and actions below are nodes of the battle, which owns this part too.
    MiMi_BTN_ =
        ImageButton::add(*top, "UIBTN_MiMiWuQi.png", {180, 35}, 1, [this](pine::MenuItem&) { Menu_MiMi(); });
    MiMiKard_Number_.setParent(MiMi_BTN_.item.get());
    if (ALL_MoShi == 3) return;
    XiuFu_BTN_ =
        ImageButton::add(*top, "UIBTN_XiuFu.png", {250, 35}, 1, [this](pine::MenuItem&) { Menu_XiuFu(); });
    XiuFuKard_Number_.setParent(XiuFu_BTN_.item.get());
}

void C_Kard_Bar::MiMiWuQiKard_Show(int stock) {
    Card_State(MiMi_BTN_, stock);
    MiMiKard_Number_.show(stock);
}

void C_Kard_Bar::XiuFuKard_Show(int stock) {
    if (ALL_MoShi == 3) return;
    Card_State(XiuFu_BTN_, stock);
    XiuFuKard_Number_.show(stock);
}

// Spent even at full life.
void C_Kard_Bar::Menu_XiuFu() {
    if (ALL_MoShi == 3 || ALL_XiuFuKard_Num <= 0) return;
    GameSound::play(GameSound::kButton);
    ALL_XiuFuKard_Num -= 1;
    C_SaveData::Save_Now(ALL_XiuFuKard_Num);
    XiuFuKard_Show(ALL_XiuFuKard_Num);
    In.State.Restore_Lives();
    if (In.Lesson.NewUser_Prop()) In.Events.Lesson_Step_Done();
}

// Unlocked while paused (a lesson may pause): the cards and the speed-up wait for the resume.
void C_Kard_Bar::MiMi_Lock_BTN(bool locked) {
    const bool running = !locked && !In.Clock.Is_Paused();
    MiMi_BTN_.setTouchEnabled(running && !In.Lesson.Locks_Secret_Weapon() && ALL_MiMiKard_Num > 0);
    if (ALL_MoShi != 3) {
        XiuFu_BTN_.setTouchEnabled(running && ALL_XiuFuKard_Num > 0);
        In.Top.Buttons_Enabled(C_Top_Bar::B_JiaSu, running);
    }
    In.Top.Buttons_Enabled(C_Top_Bar::B_Pause | C_Top_Bar::B_Menu, !locked);
}

void C_Kard_Bar::Menu_MiMi() {
    if (ALL_MiMiKard_Num <= 0 || Is_MiMi || In.State.Is_Over()) return;
    Is_MiMi = true;
    GameSound::play(kMiMiBegin);
    ALL_MiMiKard_Num -= 1;
    C_SaveData::Save_Now(ALL_MiMiKard_Num);
    MiMiWuQiKard_Show(ALL_MiMiKard_Num);
    MiMi_Lock_BTN(true);
    In.Events.Hold_Battle();
    // Menu_Pause re-enables the menu holder.
    MiMi_Lock_BTN(true);

    if (pine::Node* game = In.Field.get()) {
        auto node = std::make_unique<pine::Node>();
        // The cut-in plays while the battle waits for it; the meteors after it are the battle's.
        node->setClock(pine::Clock::plain());
        node->add(std::make_unique<pine::ColorLayer>(pine::Color4{0, 0, 0, 122}, pine::Size{800.0f, 480.0f}),
                  0);
        auto band = pine::Sprite::fromFile("MiMiWuQi/Back.png");
        band->setPosition(400, 210);
        band->setScale(0, 0.05f);
        band->runAction(pine::sequence(pine::scaleTo(0.3, 5, 0.05f), pine::scaleTo(0.3, 5, 1),
                                       pine::delay(1.5), pine::scaleTo(0.3, 5, 0)));
        node->add(std::move(band), 1);
        auto hero = pine::Sprite::fromFile("MiMiWuQi/Hero.png");
        hero->setPosition(-93, 280);
        hero->runAction(pine::sequence(pine::delay(0.6), pine::moveTo(0.3, {400, 280}), pine::delay(0.9),
                                       pine::moveTo(0.3, {893, 280})));
        node->add(std::move(hero), 2);
        node->runAction(pine::sequence(pine::delay(kCutInSeconds),
                                       pine::callFunc([this](pine::Node& n) { MiMi_HuiDiao(n); })));
        MiMi_Node = pine::Handle<pine::Node>(game->add(std::move(node), kCardZ)->handle());
    }

    if (In.Lesson.NewUser_Prop() && In.Lesson.NewUser_Step() == C_NewUser_State::Step_Secret_Weapon) {
        In.Lesson.Secret_Weapon_Used();
        In.Events.Lesson_Step_Done();
    }
}

void C_Kard_Bar::MiMi_HuiDiao(pine::Node& node) {
    node.removeFromParent();
    MiMi_Node.reset();
    // The battle may have ended while the cut-in ran: then it stays stopped.
    In.Events.Release_Battle();
    MiMi_Lock_BTN(true);
    LiuXingYu();
}

void C_Kard_Bar::LiuXingYu() {
    LiuXingYu_Struck = 0;
    pine::Node* game = In.Field.get();
    if (!game) {
        LiuXingYu_HuiDiao();
        return;
    }
    for (const Meteor& m : kMeteors) {
        auto meteor = pine::ParticleSystem::fromFile("MiMiWuQi/liuxingyujineng.plist");
        // Not removed when its trail ends: its strike removes it, and a lost strike would leave
        // the bar locked.
        meteor->setPosition(m.start);
        auto rock = pine::Sprite::fromFile("OutSide/LX_Pic.png");
        rock->setScale(0.7f);
        meteor->add(std::move(rock), 0);
        meteor->runAction(pine::sequence(pine::delay(m.wait), pine::moveTo(kMeteorFlight, m.target),
                                         pine::callFunc([this](pine::Node& n) { Bullet_FanWei_Remove(n); })));
        game->add(std::move(meteor), kCardZ);
    }
}

void C_Kard_Bar::Bullet_FanWei_Remove(pine::Node& meteor) {
    const pine::Vec2 at = meteor.position();
    meteor.removeFromParent();
    if (pine::Node* game = In.Field.get()) {
        auto boom = pine::Sprite::fromFile("OutSide/BOOM.png");
        boom->setPosition(at);
        boom->runAction(pine::sequence(pine::fadeOut(0.7), pine::removeSelf()));
        game->add(std::move(boom), kCardZ);
    }
    ZhenDong();
    GameSound::play(kMiMiEnd);
    LiuXingYu_Struck += 1;
    if (LiuXingYu_Struck == static_cast<int>(kMeteors.size())) LiuXingYu_HuiDiao();
}

void C_Kard_Bar::ZhenDong() {
    if (Is_ZhenDong) return;
    const pine::Vec2 p = In.Battle.position();
    In.Battle.runAction(
        pine::tagged(pine::repeatForever(pine::sequence(
                         pine::moveTo(0.02, {p.x + kShake, p.y}), pine::moveTo(0.02, {p.x - kShake, p.y}),
                         pine::moveTo(0.02, {p.x, p.y - kShake}), pine::moveTo(0.02, {p.x, p.y + kShake}))),
                     ZhenDong_Tag));
    Is_ZhenDong = true;
}

// Walking monsters only: the queue at the path start is untouched. The others die in the next
// frame's ordinary death processing, with their reward.
void C_Kard_Bar::LiuXingYu_HuiDiao() {
    for (const auto& entry : In.World.Monsters()) {
        C_Monster& monster = *entry;
        if (!monster.Is_Active()) continue;
        if (!monster.Is_BOSS) {
            monster.Monster_Life = 0;
            continue;
        }
        monster.Monster_Life -= monster.Monster_LifeMax / 2;
        monster.Life_Bar_Show();
        monster.Life_Bar_Time = 2.0f;
        if (ALL_MoShi == 3)
            In.Top.Boss_Life_Shown(
                monster.Monster_LifeMax > 0 ? monster.Monster_Life / monster.Monster_LifeMax * 100.0f : 0.0f);
    }
    // An ended battle keeps its holders off.
    if (!In.State.Is_Over()) MiMi_Lock_BTN(false);
    Is_ZhenDong = false;
    In.Battle.stopActionByTag(ZhenDong_Tag);
    In.Battle.setPosition(0, 0);
    Is_MiMi = false;
}

void C_Kard_Bar::Cards_Enabled(unsigned cards, bool on) {
    if (cards & K_MiMi) MiMi_BTN_.setTouchEnabled(on && ALL_MiMiKard_Num > 0);
    if ((cards & K_XiuFu) && ALL_MoShi != 3) XiuFu_BTN_.setTouchEnabled(on && ALL_XiuFuKard_Num > 0);
}

void C_Kard_Bar::Stock_Shown() {
    MiMiKard_Number_.show(ALL_MiMiKard_Num);
    MiMi_BTN_.setColor(ALL_MiMiKard_Num > 0 ? kWhite : kGrey);
    if (ALL_MoShi == 3) return;
    XiuFuKard_Number_.show(ALL_XiuFuKard_Num);
    XiuFu_BTN_.setColor(ALL_XiuFuKard_Num > 0 ? kWhite : kGrey);
}
