#include "battle/C_Battle_Menu.h"

#include <string>

#include "battle/C_Battery.h"
#include "battle/C_Battle_Clock.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Build_Menu.h"
#include "battle/C_Kard_Bar.h"
#include "battle/C_NewUser_State.h"
#include "battle/C_Top_Bar.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/FrameCache.h"
#include "pine/Stage.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"

namespace {

// The battle's own help or settings layer: a sibling in its scene.
template <class Overlay>
Overlay* Overlay_Of(pine::Node& battle) {
    pine::Node* scene = battle.parent();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* layer = dynamic_cast<Overlay*>(child.get())) return layer;
    return nullptr;
}

}  // namespace

void C_Battle_Menu::Menu_Menu() {
    GameSound::play(GameSound::kButton);
    In.Events.Hold_Battle();
    In.Kards.Cards_Enabled(C_Kard_Bar::K_MiMi | C_Kard_Bar::K_XiuFu, false);
    if (ALL_MoShi != 3) In.Top.Buttons_Enabled(C_Top_Bar::B_JiaSu, false);
    In.Top.Buttons_Enabled(C_Top_Bar::B_Pause | C_Top_Bar::B_Menu, false);
    In.Battle.setTouchEnabled(false);
    // Their buttons would still take taps beside the window.
    if (In.Build.Is_Operation()) In.Build.Operation_Close();
    if (In.Build.Is_Battery_Creat()) In.Build.Creat_Close();
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(true);
    Tell_Bar();
}

bool C_Battle_Menu::Back_Key() {
    if (GalleryLayer* help = Overlay_Of<GalleryLayer>(In.Battle); help && help->isVisible()) {
        help->Menu_Back();
        return true;
    }
    if (C_Set_Layer* set = Overlay_Of<C_Set_Layer>(In.Battle); set && set->isVisible()) {
        set->Menu_Back();
        return true;
    }
    if (const pine::Sprite* window = Menu_DiTu.get(); window && window->isVisible()) {
        Menu_BackGame();
        return true;
    }
    return false;
}

void C_Battle_Menu::Window_Init() {
    pine::Node* ui = In.UI.get();
    if (!ui) return;
    auto window = pine::Sprite::fromFrame("Menu_DiTu.png");
    window->setPosition(400, 240);
    window->setVisible(false);
    Menu_DiTu = pine::Handle<pine::Sprite>(ui->add(std::move(window), 3)->handle());
    Menu_Menu_Init();
}

void C_Battle_Menu::Menu_Menu_Init() {
    pine::Sprite* window = Menu_DiTu.get();
    if (!window) return;
    auto on = [this](void (C_Battle_Menu::*action)()) {
        return [this, action](pine::MenuItem&) { (this->*action)(); };
    };
    Menu_DiTu_BTN[0] =
        ImageButton::add(*window, "MenuBTN_AGin.png", {135, 228}, 0, on(&C_Battle_Menu::Menu_Again));
    Menu_DiTu_BTN[1] =
        ImageButton::add(*window, "MenuBTN_Help.png", {135, 168}, 0, on(&C_Battle_Menu::Menu_Help));
    Menu_DiTu_BTN[2] =
        ImageButton::add(*window, "MenuBTN_Set.png", {135, 108}, 0, on(&C_Battle_Menu::Menu_Set));
    Menu_DiTu_BTN[3] =
        ImageButton::add(*window, "MenuBTN_Back.png", {135, 48}, 0, on(&C_Battle_Menu::Menu_GuanQiaChouse));
    Menu_DiTu_BTN[4] = ImageButton::add(*window, "Back.png", {50, 310}, 0, on(&C_Battle_Menu::Menu_BackGame));
}

void C_Battle_Menu::Overlays_Init() {
    // The overlays are the battle's siblings in its scene; a Back as the battle goes does nothing.
    const pine::Handle<pine::Layer> battle(In.Battle.handle());
    auto back = [this, battle] {
        if (battle.get()) Menu_Overlay_Back();
    };
    if (C_Set_Layer* set = Overlay_Of<C_Set_Layer>(In.Battle)) set->On_Battle_Back = back;
    if (GalleryLayer* help = Overlay_Of<GalleryLayer>(In.Battle)) help->On_Battle_Back = back;
}

void C_Battle_Menu::Menu_BackGame() {
    GameSound::play(GameSound::kButton);
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(false);
    // Paused by the button before the menu opened: it stays paused. An ending battle stays
    // stopped.
    if (!In.Top.Is_KeyPause()) In.Events.Release_Battle();
    if (In.Is_Begin) {
        if (!In.Lesson.Locks_Secret_Weapon()) In.Kards.Cards_Enabled(C_Kard_Bar::K_MiMi, true);
        In.Kards.Cards_Enabled(C_Kard_Bar::K_XiuFu, true);
        if (ALL_MoShi != 3) In.Top.Buttons_Enabled(C_Top_Bar::B_JiaSu, !In.Clock.Is_Paused());
    }
    In.Top.Buttons_Enabled(C_Top_Bar::B_Pause | C_Top_Bar::B_Menu, !In.State.Is_Over());
    In.Battle.setTouchEnabled(true);
    Tell_Bar();
}

void C_Battle_Menu::Menu_Again() {
    GameSound::play(GameSound::kButton);
    // Nothing of this attempt runs on until the new battle replaces it (a pending wave launch
    // would read the emptied tables).
    In.Battle.unscheduleUpdate();
    In.Battle.stopAllActions();
    for (const auto& battery : In.World.Batteries())
        if (battery->Battery_Sprite) battery->Sell(In.Battle);
    In.World.Clear();
    ALL_LS_Battery_XML.Clear_V_Battery();
    ALL_LS_Monster_XML.Clear_V_Monster();
    ALL_LS_Bullet_XML.Clear_V_Bullet();
    ALL_LS_Buff_XML.Clear_V_Buff();
    ALL_TheScene = 5;
    In.Events.Battle_Again();
}

void C_Battle_Menu::Menu_Help() {
    Overlay_Show("DiTu.png", Overlay_Of<GalleryLayer>(In.Battle));
}

void C_Battle_Menu::Menu_Set() {
    Overlay_Show("Set_DiTu.png", Overlay_Of<C_Set_Layer>(In.Battle));
}

void C_Battle_Menu::Overlay_Show(const char* backdropFrame, pine::Node* overlay) {
    GameSound::play(GameSound::kButton);
    pine::Node* ui = In.UI.get();
    if (!ui) return;
    if (pine::Sprite* old = DiTu_Sprite.get()) old->removeFromParent();
    // The overlays' atlas: the battle emptied the caches when it started.
    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    auto backdrop = pine::Sprite::fromFrame(backdropFrame);
    backdrop->setPosition(400, 240);
    DiTu_Sprite = pine::Handle<pine::Sprite>(ui->add(std::move(backdrop), 0)->handle());
    if (overlay) overlay->setVisible(true);
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(false);
    Tell_Bar();
}

void C_Battle_Menu::Menu_Overlay_Back() {
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(true);
    if (pine::Sprite* backdrop = DiTu_Sprite.get()) backdrop->removeFromParent();
    DiTu_Sprite.reset();
    Tell_Bar();
}

void C_Battle_Menu::Menu_GuanQiaChouse() {
    GameSound::play(GameSound::kButton);
    In.Battle.unscheduleUpdate();
    In.Battle.stopAllActions();
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}

void C_Battle_Menu::Tell_Bar() const {
    const pine::Sprite* window = Menu_DiTu.get();
    In.Top.Menu_Shown((window && window->isVisible()) || DiTu_Sprite.get());
}
