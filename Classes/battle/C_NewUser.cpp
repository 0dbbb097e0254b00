#include "battle/C_NewUser.h"

#include <algorithm>
#include <array>
#include <optional>

#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/Clock.h"

namespace {

constexpr int Overlay_Z = 18;
constexpr double Launch_Delay = 3.0;
constexpr double Gift_Seconds = 3.0;
constexpr pine::Color3 kGrey{140, 140, 140};
constexpr pine::Color3 kWhite{255, 255, 255};

// The touch holders a step may lock or unlock.
enum Holder : unsigned {
    H_MiMi = 1u << 0,
    H_XiuFu = 1u << 1,
    H_Pause = 1u << 2,
    H_JiaSu = 1u << 3,
    H_Menu = 1u << 4,
    H_LevelUp = 1u << 5,
    H_Sell = 1u << 6,
    H_ShengJi = 1u << 7,
    H_BanQian = 1u << 8,
};

enum class Caption_Style { Blinking, Still };

struct Lesson_Step {
    int step;
    std::optional<pine::Vec2> hand;
    const char* caption;  // null: none
    pine::Vec2 caption_at;
    Caption_Style style;
    unsigned disable;
    unsigned enable;
    int next;
};

// What each step shows and unlocks; what a step does beyond that is in Step_Action. The hand's
// fingertip touches the edge or corner of the button it is about, and neither the hand nor the
// caption covers that button or its price or count.
// In the building lesson the ring's card buttons are locked too: with a card in stock they would
// close the ring without the upgrade the lesson waits for.
constexpr std::array<Lesson_Step, 14> kSteps{{
    {0,
     pine::Vec2{220, 210},
     "NewUser/Chouse_AddBattery.png",
     {220, 300},
     Caption_Style::Blinking,
     H_MiMi | H_XiuFu | H_Pause | H_JiaSu | H_Menu,
     0,
     1},
    {1, pine::Vec2{256, 262}, "NewUser/Chouse_Battery.png", {220, 328}, Caption_Style::Blinking, 0, 0, 2},
    {2, pine::Vec2{220, 210}, "NewUser/Chouse_Battery.png", {220, 278}, Caption_Style::Blinking, 0, 0, 3},
    {4,
     pine::Vec2{250, 300},
     "NewUser/Chouse_LevelUp.png",
     {220, 350},
     Caption_Style::Blinking,
     H_ShengJi | H_BanQian,
     0,
     5},
    {5, std::nullopt, nullptr, {}, Caption_Style::Blinking, 0, 0, 6},
    {20,
     pine::Vec2{310, 222},
     "NewUser/NEW_TOPlevel.png",
     {470, 300},
     Caption_Style::Blinking,
     H_LevelUp | H_Sell | H_BanQian | H_MiMi | H_XiuFu,
     0,
     21},
    {21, pine::Vec2{220, 210}, "NewUser/Chouse_Battery.png", {220, 278}, Caption_Style::Blinking, 0, 0, 22},
    {22,
     pine::Vec2{140, 180},
     "NewUser/NEW_ChaiQian.png",
     {160, 345},
     Caption_Style::Blinking,
     H_LevelUp | H_Sell | H_ShengJi | H_MiMi | H_XiuFu,
     H_BanQian,
     23},
    {23, pine::Vec2{760, 210}, nullptr, {}, Caption_Style::Blinking, 0, 0, 24},
    {25, std::nullopt, nullptr, {}, Caption_Style::Blinking, 0, 0, 26},
    {30,
     pine::Vec2{221, 423},
     "NewUser/NEW_XiuFu.png",
     {480, 380},
     Caption_Style::Still,
     H_LevelUp | H_Sell | H_ShengJi | H_MiMi | H_BanQian,
     H_XiuFu,
     31},
    {31, std::nullopt, nullptr, {}, Caption_Style::Blinking, 0, H_XiuFu, 32},
    {32,
     pine::Vec2{151, 423},
     "NewUser/NEW_MiMiWuQi.png",
     {420, 385},
     Caption_Style::Still,
     H_LevelUp | H_Sell,
     H_MiMi,
     33},
    {34, std::nullopt, nullptr, {}, Caption_Style::Blinking, 0, H_LevelUp | H_Sell, 34},
}};

const Lesson_Step* Find_Step(int step) {
    const auto it =
        std::find_if(kSteps.begin(), kSteps.end(), [step](const Lesson_Step& s) { return s.step == step; });
    return it == kSteps.end() ? nullptr : &*it;
}

// The card buttons follow their stock: an empty one stays grey and untouchable. A ring button
// the lesson locks is greyed too, so that it does not look like the one to press.
void Set_Holders(C_Fight& fight, unsigned holders, bool on) {
    if (holders & H_MiMi) fight.Kards.MiMi_BTN.setTouchEnabled(on && ALL_MiMiKard_Num > 0);
    if (holders & H_XiuFu) fight.Kards.XiuFu_BTN.setTouchEnabled(on && ALL_XiuFuKard_Num > 0);
    if (holders & H_Pause) fight.Top_Bar.Pause_BTN.setTouchEnabled(on);
    if (holders & H_JiaSu) fight.Top_Bar.JiaSu_BTN.setTouchEnabled(on);
    if (holders & H_Menu) fight.Top_Bar.Menu_BTN.setTouchEnabled(on);
    const std::array<std::pair<Holder, const ImageButton*>, 4> ring{{{H_LevelUp, &fight.Build.LevelUp_BTN},
                                                                     {H_Sell, &fight.Build.Sell_BTN},
                                                                     {H_ShengJi, &fight.Build.ShengJi_BTN},
                                                                     {H_BanQian, &fight.Build.BanQian_BTN}}};
    for (const auto& [holder, button] : ring) {
        if (!(holders & holder)) continue;
        button->setTouchEnabled(on);
        button->setColor(on ? kWhite : kGrey);
    }
}

// A new, empty overlay over the whole battle, placed like the battle's root.
pine::Node& Overlay_Rebuild(C_Fight& fight) {
    if (pine::Node* old = fight.NewUser_Node.get()) old->removeFromParent();
    auto node = std::make_unique<pine::Node>();
    // Its hands and captions move while the lesson holds the battle paused.
    node->setClock(pine::Clock::plain());
    node->setScale(fight.Scale_W, fight.Scale_H);
    node->setPosition(fight.Offset_X_True ? pine::Vec2{fight.Offset_Len, 0}
                                          : pine::Vec2{0, fight.Offset_Len});
    pine::Node* overlay = fight.add(std::move(node), Overlay_Z);
    fight.NewUser_Node = pine::Handle<pine::Node>(overlay->handle());
    return *overlay;
}

void Add_Picture(pine::Node& overlay, const char* file, pine::Vec2 at, Caption_Style style) {
    auto picture = pine::Sprite::fromFile(file);
    picture->setPosition(at);
    // A gentle pulse: a caption that blinks out cannot be read.
    if (style == Caption_Style::Blinking)
        picture->runAction(
            pine::repeatForever(pine::sequence(pine::fadeTo(0.6, 150), pine::fadeTo(0.6, 255))));
    overlay.add(std::move(picture), 0);
}

void Overlay_Remove(C_Fight& fight) {
    if (pine::Node* overlay = fight.NewUser_Node.get()) fight.NewUser_HuiDiao(*overlay);
    fight.NewUser_Node.reset();
}

std::unique_ptr<pine::Sprite> Cell_Frame(int column, int row) {
    auto frame = pine::Sprite::fromFile("Help_Num/ChouseKuang.png");
    frame->setPosition(C_Fight::Cell_Centre(column, row));
    return frame;
}

// What a step does besides its pictures and holders; runs before them.
void Step_Action(C_Fight& fight, int step, pine::Node& overlay) {
    switch (step) {
        case 0:
            overlay.add(Cell_Frame(C_NewUser::Cell_Column, C_NewUser::Cell_Row), 0);
            break;
        case 23:
            // The hand alone sits half off the screen there; the frame shows the cell.
            overlay.add(Cell_Frame(C_NewUser::Target_Column, C_NewUser::Target_Row), 0);
            break;
        case 1:
            fight.Build.Battery_Creat(C_NewUser::Cell_Column, C_NewUser::Cell_Row);
            break;
        case 5: {
            auto coins = pine::Sprite::fromFile("NewUser/GetGold.png");
            coins->setPosition(400, 210);
            coins->runAction(
                pine::repeat(pine::sequence(pine::scaleTo(0.5, 0.8f), pine::scaleTo(0.5, 1.0f)), 3));
            overlay.add(std::move(coins), 0);
            fight.NewUser_True = false;
            // On the battle itself, so that no later overlay can take the launch with it.
            fight.runAction(pine::sequence(pine::delay(Launch_Delay), pine::callFunc([&fight](pine::Node&) {
                                               Overlay_Remove(fight);
                                               fight.Game_Begin();
                                           })));
            break;
        }
        case 25:
            fight.NewUser_True = false;
            fight.Game_Begin();
            break;
        case 30:
            if (!fight.Clock.Is_Paused()) fight.Menu_Pause();
            // A repair card spent earlier in this battle must not leave the step without its button.
            if (ALL_XiuFuKard_Num < 1) {
                ALL_XiuFuKard_Num = 1;
                fight.Kards.XiuFuKard_Number.show(ALL_XiuFuKard_Num);
                fight.Kards.XiuFu_BTN.setColor(kWhite);
            }
            break;
        case 31:
            if (fight.Clock.Is_Paused() && !fight.Is_KeyPause) fight.Menu_UnPause();
            break;
        case 34:
            fight.NewUser_Prop = false;
            ALL_PropKard_NewUser = true;
            C_SaveData::Save_Now(ALL_PropKard_NewUser);
            break;
        default:
            break;
    }
}

}  // namespace

void C_NewUser::Set() {
    C_Fight& fight = Fight;
    pine::Node& overlay = Overlay_Rebuild(fight);
    const Lesson_Step* step = Find_Step(fight.NewUser_Step);
    if (!step) return;
    Step_Action(fight, step->step, overlay);
    // The build menu has no single button to point at once the loadout has more than one kind.
    const bool hand = step->hand && !(step->step == 1 && fight.NewUser_Prop);
    if (hand) overlay.add(Hand(*step->hand), 1);
    if (step->caption) Add_Picture(overlay, step->caption, step->caption_at, step->style);
    Set_Holders(fight, step->disable, false);
    Set_Holders(fight, step->enable, true);
    fight.NewUser_Step = step->step == 2 && fight.NewUser_Prop ? 20 : step->next;
}

bool C_NewUser::Touch(int column, int row) {
    C_Fight& fight = Fight;
    const bool onCell = column == Cell_Column && row == Cell_Row;
    switch (fight.NewUser_Step) {
        case 1:
            if (!onCell) return false;
            GameSound::play(GameSound::kSlide);
            Set();
            return true;
        case 3:
        case 20:
        case 22:
            if (!onCell) return false;
            GameSound::play(GameSound::kSlide);
            fight.Build.Chouse_X = column;
            fight.Build.Chouse_Y = row;
            fight.Build.Battery_Operation_Show(column, row);
            Set_Holders(fight, H_Sell, false);
            if (fight.NewUser_Step == 3) fight.NewUser_Step = 4;
            Set();
            return true;
        case 24: {
            if (!fight.NewUser_Prop || column != Target_Column || row != Target_Row) return false;
            const _Map_ShuZu_Struct& cell =
                fight.Map_ShuZu[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            if (!cell.Map_True || !cell.Empty_True) return false;
            GameSound::play(GameSound::kSlide);
            fight.Build.Battery_BanQian(column, row);
            fight.Build.Chouse_X = column;
            fight.Build.Chouse_Y = row;
            fight.NewUser_Step = 25;
            Set();
            return true;
        }
        default:
            return false;
    }
}

void C_NewUser::Gift() {
    C_Fight& fight = Fight;
    if (fight.NewUser_Gift_Show) return;
    fight.NewUser_Gift_Show = true;
    if (!fight.Clock.Is_Paused()) fight.Menu_Pause();
    fight.setTouchEnabled(false);

    for (int* stock : {&ALL_ChaiQianKard_Num, &ALL_KuoJianKard_Num, &ALL_XiuFuKard_Num, &ALL_MiMiKard_Num,
                       &ALL_BattTopKard_Num}) {
        *stock += 1;
        C_SaveData::Save_Value(*stock);
    }
    C_SaveData::Flush();
    fight.Kards.MiMiKard_Number.show(ALL_MiMiKard_Num);
    if (ALL_MoShi != 3) fight.Kards.XiuFuKard_Number.show(ALL_XiuFuKard_Num);

    pine::Node& overlay = Overlay_Rebuild(fight);
    Add_Picture(overlay, "NewUser/Try_Prop.png", {400, 210}, Caption_Style::Blinking);
    fight.After_Plain(Gift_Seconds, [&fight] {
        if (fight.Clock.Is_Paused() && !fight.Is_KeyPause) fight.Menu_UnPause();
        Overlay_Remove(fight);
        fight.NewUser_Gift = false;
        fight.NewUser_Gift_Done = true;
        fight.NewUser_Gift_Show = false;
    });
}

std::unique_ptr<pine::Sprite> C_NewUser::Hand(pine::Vec2 at) {
    auto hand = pine::Sprite::fromFile("NewUser/Hand.png");
    hand->setAnchorPoint({0.0f, 1.0f});
    hand->setPosition(at);
    hand->runAction(pine::repeatForever(pine::sequence(pine::scaleTo(0.2, 0.8f), pine::scaleTo(0.2, 1.0f))));
    return hand;
}
