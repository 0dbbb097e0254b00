#include "battle/C_NewUser.h"

#include <algorithm>
#include <array>
#include <optional>

#include "battle/C_Battle_Clock.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_Map.h"
#include "battle/C_Build_Menu.h"
#include "battle/C_Kard_Bar.h"
#include "battle/C_NewUser_State.h"
#include "battle/C_Top_Bar.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/Clock.h"

namespace {

constexpr int Overlay_Z = 18;
// As long as the coin picture of step 5 pulses: three rounds of 0.5 s + 0.5 s.
constexpr double Launch_Delay = 3.0;
constexpr double Gift_Seconds = 3.0;
constexpr pine::Color3 kGrey{140, 140, 140};
constexpr pine::Color3 kWhite{255, 255, 255};

// The touch holders a step may lock or unlock.
enum Holder : unsigned {
    // One bit for each button, so that a step can name several in a single mask.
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

// One row of the lesson. `step` is looked up by value and is not a position in the table, so the
// numbers may have gaps. A row without `hand` shows no hand. `disable` is applied before `enable`,
// so a button named in both ends up unlocked, and a button named in neither keeps its state from
// earlier steps.
struct Lesson_Step {
    int step;
    std::optional<pine::Vec2> hand;
    const char* caption;  // null: none
    pine::Vec2 caption_at;
    Caption_Style style;
    unsigned disable;
    unsigned enable;
    // The step stored once this one is shown, not one that runs by itself. Step 34 names itself
    // and so ends the chain.
    int next;
};

using S = C_NewUser_State;

// What each step shows and unlocks; what a step does beyond that is in Step_Action. The hand's
// fingertip touches the edge or corner of the button it is about, and neither the hand nor the
// caption covers that button or its price or count.
// In the building lesson the ring's card buttons are locked too: with a card in stock they would
// close the ring without the upgrade the lesson waits for.
constexpr std::array<Lesson_Step, 14> kSteps{{
    {S::Step_First,
     pine::Vec2{220, 210},
     "NewUser/Chouse_AddBattery.png",
     {220, 300},
     Caption_Style::Blinking,
     H_MiMi | H_XiuFu | H_Pause | H_JiaSu | H_Menu,
     0,
     S::Step_Build_Menu},
    {S::Step_Build_Menu,
     pine::Vec2{256, 262},
     "NewUser/Chouse_Battery.png",
     {220, 328},
     Caption_Style::Blinking,
     0,
     0,
     S::Step_Built},
    {S::Step_Built,
     pine::Vec2{220, 210},
     "NewUser/Chouse_Battery.png",
     {220, 278},
     Caption_Style::Blinking,
     0,
     0,
     S::Step_Ring},
    {S::Step_Upgrade,
     pine::Vec2{250, 300},
     "NewUser/Chouse_LevelUp.png",
     {220, 350},
     Caption_Style::Blinking,
     H_ShengJi | H_BanQian,
     0,
     S::Step_Upgraded},
    {S::Step_Upgraded, std::nullopt, nullptr, {}, Caption_Style::Blinking, 0, 0, S::Step_Building_Done},
    {S::Step_Card_Ring,
     pine::Vec2{310, 222},
     "NewUser/NEW_TOPlevel.png",
     {470, 300},
     Caption_Style::Blinking,
     H_LevelUp | H_Sell | H_BanQian | H_MiMi | H_XiuFu,
     0,
     S::Step_Card_Used},
    {S::Step_Card_Used,
     pine::Vec2{220, 210},
     "NewUser/Chouse_Battery.png",
     {220, 278},
     Caption_Style::Blinking,
     0,
     0,
     S::Step_Move_Ring},
    {S::Step_Move_Ring,
     pine::Vec2{140, 180},
     "NewUser/NEW_ChaiQian.png",
     {160, 345},
     Caption_Style::Blinking,
     H_LevelUp | H_Sell | H_ShengJi | H_MiMi | H_XiuFu,
     H_BanQian,
     S::Step_Move_Card},
    {S::Step_Move_Card,
     pine::Vec2{760, 210},
     nullptr,
     {},
     Caption_Style::Blinking,
     0,
     0,
     S::Step_Move_Target},
    {S::Step_Moved, std::nullopt, nullptr, {}, Caption_Style::Blinking, 0, 0, S::Step_Waves},
    {S::Step_Repair,
     pine::Vec2{221, 423},
     "NewUser/NEW_XiuFu.png",
     {480, 380},
     Caption_Style::Still,
     H_LevelUp | H_Sell | H_ShengJi | H_MiMi | H_BanQian,
     H_XiuFu,
     S::Step_Repaired},
    {S::Step_Repaired,
     std::nullopt,
     nullptr,
     {},
     Caption_Style::Blinking,
     0,
     H_XiuFu,
     S::Step_Wait_Second_Wave},
    {S::Step_Wait_Second_Wave,
     pine::Vec2{151, 423},
     "NewUser/NEW_MiMiWuQi.png",
     {420, 385},
     Caption_Style::Still,
     H_LevelUp | H_Sell,
     H_MiMi,
     S::Step_Secret_Weapon},
    {S::Step_Done, std::nullopt, nullptr, {}, Caption_Style::Blinking, 0, H_LevelUp | H_Sell, S::Step_Done},
}};

// Gives null for waiting numbers without a row, such as 3, 24 or 33, and for the initial -1. A
// pointer it does return stays valid, because the table is static.
const Lesson_Step* Find_Step(int step) {
    const auto it =
        std::find_if(kSteps.begin(), kSteps.end(), [step](const Lesson_Step& s) { return s.step == step; });
    return it == kSteps.end() ? nullptr : &*it;
}

}  // namespace

// The card buttons follow their stock: an empty one stays grey and untouchable. A ring button
// the lesson locks is greyed too, so that it does not look like the one to press.
void C_NewUser::Set_Holders(unsigned holders, bool on) {
    In.Kards.Cards_Enabled(
        ((holders & H_MiMi) ? C_Kard_Bar::K_MiMi : 0u) | ((holders & H_XiuFu) ? C_Kard_Bar::K_XiuFu : 0u),
        on);
    In.Top.Buttons_Enabled(((holders & H_Pause) ? C_Top_Bar::B_Pause : 0u) |
                               ((holders & H_JiaSu) ? C_Top_Bar::B_JiaSu : 0u) |
                               ((holders & H_Menu) ? C_Top_Bar::B_Menu : 0u),
                           on);
    const std::array<std::pair<Holder, ImageButton*>, 4> ring{{{H_LevelUp, &In.Build.LevelUp_BTN},
                                                               {H_Sell, &In.Build.Sell_BTN},
                                                               {H_ShengJi, &In.Build.ShengJi_BTN},
                                                               {H_BanQian, &In.Build.BanQian_BTN}}};
    for (const auto& [holder, button] : ring) {
        if (!(holders & holder)) continue;
        button->setTouchEnabled(on);
        button->setColor(on ? kWhite : kGrey);
    }
}

pine::Node& C_NewUser::Overlay_Rebuild() {
    if (pine::Node* old = NewUser_Node.get()) old->removeFromParent();
    auto node = std::make_unique<pine::Node>();
    // Its hands and captions move while the lesson holds the battle paused.
    node->setClock(pine::Clock::plain());
    node->setScale(In.Scale_W, In.Scale_H);
    node->setPosition(In.Offset_X_True ? pine::Vec2{In.Offset_Len, 0} : pine::Vec2{0, In.Offset_Len});
    pine::Node* overlay = In.Battle.add(std::move(node), Overlay_Z);
    NewUser_Node = pine::Handle<pine::Node>(overlay->handle());
    return *overlay;
}

namespace {

void Add_Picture(pine::Node& overlay, const char* file, pine::Vec2 at, Caption_Style style) {
    auto picture = pine::Sprite::fromFile(file);
    picture->setPosition(at);
    // A gentle pulse: a caption that blinks out cannot be read.
    if (style == Caption_Style::Blinking)
        picture->runAction(
            pine::repeatForever(pine::sequence(pine::fadeTo(0.6, 150), pine::fadeTo(0.6, 255))));
    overlay.add(std::move(picture), 0);
}

std::unique_ptr<pine::Sprite> Cell_Frame(int column, int row) {
    auto frame = pine::Sprite::fromFile("Help_Num/ChouseKuang.png");
    frame->setPosition(C_Battle_Map::Cell_Centre(column, row));
    return frame;
}

}  // namespace

void C_NewUser::Overlay_Remove() {
    if (pine::Node* overlay = NewUser_Node.get()) overlay->removeFromParent();
    NewUser_Node.reset();
}

void C_NewUser::After_Plain(double seconds, std::function<void()> then) {
    pine::Node* host = In.UI.get();
    if (!host) host = &In.Battle;
    host->runAction(pine::sequence(pine::delay(seconds),
                                   pine::callFunc([then = std::move(then)](pine::Node&) { then(); })));
}

void C_NewUser::Step_Action(int step, pine::Node& overlay) {
    switch (step) {
        case S::Step_First:
            overlay.add(Cell_Frame(C_NewUser::Cell_Column, C_NewUser::Cell_Row), 0);
            break;
        case S::Step_Move_Card:
            // The hand alone sits half off the screen there; the frame shows the cell.
            overlay.add(Cell_Frame(C_NewUser::Target_Column, C_NewUser::Target_Row), 0);
            break;
        case S::Step_Build_Menu:
            In.Build.Battery_Creat(C_NewUser::Cell_Column, C_NewUser::Cell_Row);
            break;
        case S::Step_Upgraded: {
            auto coins = pine::Sprite::fromFile("NewUser/GetGold.png");
            coins->setPosition(400, 210);
            coins->runAction(
                pine::repeat(pine::sequence(pine::scaleTo(0.5, 0.8f), pine::scaleTo(0.5, 1.0f)), 3));
            overlay.add(std::move(coins), 0);
            In.Lesson.NewUser_True_ = false;
            // On the battle itself, so that no later overlay can take the launch with it.
            In.Battle.runAction(pine::sequence(pine::delay(Launch_Delay), pine::callFunc([this](pine::Node&) {
                                                   Overlay_Remove();
                                                   In.Events.Wave_Wanted();
                                               })));
            break;
        }
        case S::Step_Moved:
            In.Lesson.NewUser_True_ = false;
            In.Events.Wave_Wanted();
            break;
        case S::Step_Repair:
            In.Events.Hold_Battle();
            // A repair card spent earlier in this battle must not leave the step without its button.
            if (ALL_XiuFuKard_Num < 1) {
                ALL_XiuFuKard_Num = 1;
                In.Kards.Stock_Shown();
            }
            break;
        case S::Step_Repaired:
            if (In.Clock.Is_Paused() && !In.Top.Is_KeyPause()) In.Events.Resume_Battle();
            break;
        case S::Step_Done:
            In.Lesson.NewUser_Prop_ = false;
            ALL_PropKard_NewUser = true;
            C_SaveData::Save_Now(ALL_PropKard_NewUser);
            break;
        default:
            break;
    }
}

void C_NewUser::Set() {
    C_NewUser_State& lesson = In.Lesson;
    pine::Node& overlay = Overlay_Rebuild();
    const Lesson_Step* step = Find_Step(lesson.NewUser_Step_);
    if (!step) return;
    Step_Action(step->step, overlay);
    // The build menu has no single button to point at once the loadout has more than one kind.
    const bool hand = step->hand && !(step->step == S::Step_Build_Menu && lesson.NewUser_Prop_);
    if (hand) overlay.add(Hand(*step->hand), 1);
    if (step->caption) Add_Picture(overlay, step->caption, step->caption_at, step->style);
    Set_Holders(step->disable, false);
    Set_Holders(step->enable, true);
    lesson.NewUser_Step_ =
        step->step == S::Step_Built && lesson.NewUser_Prop_ ? S::Step_Card_Ring : step->next;
}

bool C_NewUser::Touch(int column, int row) {
    C_NewUser_State& lesson = In.Lesson;
    const bool onCell = column == Cell_Column && row == Cell_Row;
    switch (lesson.NewUser_Step_) {
        case S::Step_Build_Menu:
            if (!onCell) return false;
            GameSound::play(GameSound::kSlide);
            Set();
            return true;
        case S::Step_Ring:
        case S::Step_Card_Ring:
        case S::Step_Move_Ring:
            if (!onCell) return false;
            GameSound::play(GameSound::kSlide);
            In.Build.Chosen(column, row);
            In.Build.Battery_Operation_Show(column, row);
            Set_Holders(H_Sell, false);
            if (lesson.NewUser_Step_ == S::Step_Ring) lesson.NewUser_Step_ = S::Step_Upgrade;
            Set();
            return true;
        case S::Step_Move_Target: {
            if (!lesson.NewUser_Prop_ || column != Target_Column || row != Target_Row) return false;
            const _Map_ShuZu_Struct& cell = In.Map.Cell(column, row);
            if (!cell.Map_True || !cell.Empty_True) return false;
            GameSound::play(GameSound::kSlide);
            In.Build.Battery_BanQian(column, row);
            In.Build.Chosen(column, row);
            lesson.NewUser_Step_ = S::Step_Moved;
            Set();
            return true;
        }
        default:
            return false;
    }
}

void C_NewUser::Gift() {
    C_NewUser_State& lesson = In.Lesson;
    if (lesson.NewUser_Gift_Show_) return;
    lesson.NewUser_Gift_Show_ = true;
    In.Events.Hold_Battle();
    In.Battle.setTouchEnabled(false);

    for (int* stock : {&ALL_ChaiQianKard_Num, &ALL_KuoJianKard_Num, &ALL_XiuFuKard_Num, &ALL_MiMiKard_Num,
                       &ALL_BattTopKard_Num}) {
        *stock += 1;
        C_SaveData::Save_Value(*stock);
    }
    C_SaveData::Flush();
    In.Kards.Stock_Shown();

    pine::Node& overlay = Overlay_Rebuild();
    Add_Picture(overlay, "NewUser/Try_Prop.png", {400, 210}, Caption_Style::Blinking);
    After_Plain(Gift_Seconds, [this, &lesson] {
        if (In.Clock.Is_Paused() && !In.Top.Is_KeyPause()) In.Events.Resume_Battle();
        Overlay_Remove();
        lesson.NewUser_Gift_ = false;
        lesson.NewUser_Gift_Done_ = true;
        lesson.NewUser_Gift_Show_ = false;
    });
}

std::unique_ptr<pine::Sprite> C_NewUser::Hand(pine::Vec2 at) {
    auto hand = pine::Sprite::fromFile("NewUser/Hand.png");
    // `at` marks the hand's top-left corner, so the picture hangs down and to the right of the
    // place it points to. One pulse takes 0.4 s.
    hand->setAnchorPoint({0.0f, 1.0f});
    hand->setPosition(at);
    hand->runAction(pine::repeatForever(pine::sequence(pine::scaleTo(0.2, 0.8f), pine::scaleTo(0.2, 1.0f))));
    return hand;
}
