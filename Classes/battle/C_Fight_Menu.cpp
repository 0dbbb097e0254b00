// The top bar's buttons (speed-up, pause, battle menu) and the battle-menu window: retry, help,
// settings, level select, close.

#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Fight.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/FrameCache.h"
#include "pine/ProgressBar.h"
#include "pine/Stage.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"

namespace {

// The knob's resting place. With the shift it moves to 630, so the speed mark at 600 lies midway
// between both positions.
constexpr float JiaSu_X = 570.0f;
constexpr float JiaSu_Shift = 60.0f;

// Binds a button to a method of the battle through a handle instead of a plain pointer, so a tap
// does nothing once the battle is gone.
template <class Action>
pine::MenuItem::Callback On(const pine::Handle<C_Fight>& self, Action action) {
    return [self, action](pine::MenuItem&) {
        if (C_Fight* fight = self.get()) (fight->*action)();
    };
}

}  // namespace

// Every holder starts touch-disabled: the wave launch enables them.
void C_Fight::BTN_Init() {
    // Needs the bar made by Top_Bar_Init; without it no button is created.
    pine::Sprite* top = UI_Sprite.get();
    if (!top) return;
    const pine::Handle<C_Fight> self(handle());
    Kard_BTN_Init();
    if (ALL_MoShi != 3) {
        JiaSu_BTN =
            ImageButton::add(*top, "UIBTN_JiaSu.png", {JiaSu_X, 35}, 1, On(self, &C_Fight::Menu_JiaSu));
        JiaSu_BTN.setTouchEnabled(false);
    }
    // The boss life bar stands where the other modes have their wave counter and speed button.
    if (ALL_MoShi == 3) {
        auto bar = pine::ProgressBar::fromFile("Boss_Num/Boss_LifeBar.png");
        bar->setPercentage(100);
        bar->setPosition(480, 33);
        auto frame = pine::Sprite::fromFile("Boss_Num/Boss_LifeBar_DiTu.png");
        frame->setPosition(130, 9);
        bar->add(std::move(frame), -1);
        Boss_LifeBar = pine::Handle<pine::ProgressBar>(top->add(std::move(bar), 1)->handle());
    }
    Pause_BTN = ImageButton::add(*top, "UIBTN_Pause.png", {690, 35}, 1, On(self, &C_Fight::Menu_KeyPause));
    Pause_BTN.setTouchEnabled(false);
    Menu_BTN = ImageButton::add(*top, "UIBTN_Menu.png", {760, 35}, 1, On(self, &C_Fight::Menu_Menu));
    Menu_BTN.setTouchEnabled(false);

    Battery_BTN_Init();
    // Reads the slots' kinds, so it has to follow Battery_BTN_Init.
    Battery_Gold_True();
    Operation_Init();

    // The settings and help layers report their closing through this hook, which leads to
    // Menu_Overlay_Back and so to the battle menu, not into the running battle. It checks the
    // handle first, as the buttons do.
    if (C_Set_Layer* set = GetSetLayer())
        set->On_Battle_Back = [self] {
            if (C_Fight* fight = self.get()) fight->Menu_Overlay_Back();
        };
    if (GalleryLayer* help = GetHelpLayer())
        help->On_Battle_Back = [self] {
            if (C_Fight* fight = self.get()) fight->Menu_Overlay_Back();
        };
}

// Runs from Menu_Init once Menu_DiTu is set. The buttons are children of the window, so hiding or
// showing the window takes them along.
void C_Fight::Menu_Menu_Init() {
    pine::Sprite* window = Menu_DiTu.get();
    if (!window) return;
    const pine::Handle<C_Fight> self(handle());
    Menu_DiTu_BTN[0] =
        ImageButton::add(*window, "MenuBTN_AGin.png", {135, 228}, 0, On(self, &C_Fight::Menu_Again));
    Menu_DiTu_BTN[1] =
        ImageButton::add(*window, "MenuBTN_Help.png", {135, 168}, 0, On(self, &C_Fight::Menu_Help));
    Menu_DiTu_BTN[2] =
        ImageButton::add(*window, "MenuBTN_Set.png", {135, 108}, 0, On(self, &C_Fight::Menu_Set));
    Menu_DiTu_BTN[3] =
        ImageButton::add(*window, "MenuBTN_Back.png", {135, 48}, 0, On(self, &C_Fight::Menu_GuanQiaChouse));
    Menu_DiTu_BTN[4] = ImageButton::add(*window, "Back.png", {50, 310}, 0, On(self, &C_Fight::Menu_BackGame));
}

// Flips the speed and brings three things in line with the new flag: the mark, the knob's place
// and the monsters already on the field.
void C_Fight::Menu_JiaSu() {
    GameSound::play(GameSound::kButton);
    Is_JiaSu = !Is_JiaSu;
    if (pine::Sprite* s = JiaSu_X1.get()) s->setVisible(!Is_JiaSu);
    if (pine::Sprite* s = JiaSu_X2.get()) s->setVisible(Is_JiaSu);
    if (pine::MenuItem* knob = JiaSu_BTN.item.get())
        knob->setPosition(JiaSu_X + (Is_JiaSu ? JiaSu_Shift : 0), 35);
    for (const auto& monster : Monster_List) {
        // Monsters that are not active are passed over, so their speed is not touched here.
        if (!monster->Is_Active()) continue;
        if (Is_JiaSu)
            monster->Monster_JiaSu();
        else
            monster->Monster_JiaSu_Remove();
    }
}

// One button for both ways: it stays enabled while paused.
void C_Fight::Menu_KeyPause() {
    GameSound::play(GameSound::kButton);
    // Is_KeyPause tells this pause apart from one made by opening the menu. This branch ends it;
    // the lines below start it.
    if (Is_KeyPause) {
        Is_KeyPause = false;
        if (Is_Pause) Menu_UnPause();
        return;
    }
    Is_KeyPause = true;
    // Guarded because Menu_Pause does not check for itself whether the battle is already paused.
    if (!Is_Pause) Menu_Pause();
    Menu_BTN.setTouchEnabled(true);
}

// Closes the battle menu and returns to the state before it opened. Whether the battle runs on
// depends on who paused it: a pause made by Menu_Menu is lifted, one made by the pause button
// stays.
void C_Fight::Menu_BackGame() {
    GameSound::play(GameSound::kButton);
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(false);
    // Paused by the button before the menu opened: it stays paused. An ending battle stays
    // stopped.
    if (Is_Pause && !Is_KeyPause && !Is_Over) Menu_UnPause();
    if (Is_Begin) {
        if (!MiMi_Lesson_Lock()) MiMi_BTN.setTouchEnabled(ALL_MiMiKard_Num > 0);
        if (ALL_MoShi != 3) {
            XiuFu_BTN.setTouchEnabled(ALL_XiuFuKard_Num > 0);
            // Follows the outcome above: speed-up remains off when the battle is still paused.
            JiaSu_BTN.setTouchEnabled(!Is_Pause);
        }
    }
    // Menu_Menu disabled both buttons, so they have to be given back here, unless the battle has
    // ended.
    Pause_BTN.setTouchEnabled(!Is_Over);
    Menu_BTN.setTouchEnabled(!Is_Over);
    setTouchEnabled(true);
}

void C_Fight::Menu_Again() {
    GameSound::play(GameSound::kButton);
    // Nothing of this attempt runs on until the new battle replaces it (a pending wave launch
    // would read the emptied tables).
    unscheduleUpdate();
    stopAllActions();
    // Runs while the list is still full. Sell must not add or remove entries in Battery_List,
    // since this loop is walking it.
    for (const auto& battery : Battery_List)
        if (battery->Battery_Sprite) battery->Sell();
    Battery_List.clear();
    Monster_List.clear();
    Prop_List.clear();
    Bullet_List.clear();
    GetGold_List.clear();
    // These tables are global and outlive the scene, so they are emptied by hand to keep this
    // attempt's entries out of the next battle.
    ALL_LS_Battery_XML.Clear_V_Battery();
    ALL_LS_Monster_XML.Clear_V_Monster();
    ALL_LS_Bullet_XML.Clear_V_Bullet();
    ALL_LS_Buff_XML.Clear_V_Buff();
    ALL_TheScene = 5;
    pine::Stage::shared().replaceScene(C_Fight::scene());
}

// Opens help over the paused battle: a backdrop goes in, the overlay is shown and the menu window
// is hidden. The battle stays paused, and Menu_Overlay_Back reverses the steps.
void C_Fight::Menu_Help() {
    GameSound::play(GameSound::kButton);
    pine::Node* ui = UI_Layer.get();
    if (!ui) return;
    // DiTu_Sprite is shared with Menu_Set, so a backdrop still present is removed before the
    // handle is overwritten.
    if (pine::Sprite* old = DiTu_Sprite.get()) old->removeFromParent();
    // The overlays' atlas: the battle emptied the caches when it started.
    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    auto backdrop = pine::Sprite::fromFrame("DiTu.png");
    backdrop->setPosition(400, 240);
    DiTu_Sprite = pine::Handle<pine::Sprite>(ui->add(std::move(backdrop), 0)->handle());
    if (GalleryLayer* help = GetHelpLayer()) help->setVisible(true);
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(false);
}

void C_Fight::Menu_Set() {
    GameSound::play(GameSound::kButton);
    pine::Node* ui = UI_Layer.get();
    if (!ui) return;
    if (pine::Sprite* old = DiTu_Sprite.get()) old->removeFromParent();
    // Loaded here as well, because settings may be opened without help having been opened first.
    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    auto backdrop = pine::Sprite::fromFrame("Set_DiTu.png");
    backdrop->setPosition(400, 240);
    DiTu_Sprite = pine::Handle<pine::Sprite>(ui->add(std::move(backdrop), 0)->handle());
    if (C_Set_Layer* set = GetSetLayer()) set->setVisible(true);
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(false);
}

// Common way back from help and settings. It leaves pause and touch state alone; those wait for
// Menu_BackGame.
void C_Fight::Menu_Overlay_Back() {
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(true);
    if (pine::Sprite* backdrop = DiTu_Sprite.get()) backdrop->removeFromParent();
    // An empty handle tells the next Menu_Help or Menu_Set that there is no old backdrop to
    // remove.
    DiTu_Sprite.reset();
}

void C_Fight::Menu_GuanQiaChouse() {
    GameSound::play(GameSound::kButton);
    // Stops the update and pending actions, such as a delayed Defeated, so that nothing of the
    // battle fires while the scene is being replaced.
    unscheduleUpdate();
    stopAllActions();
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}
