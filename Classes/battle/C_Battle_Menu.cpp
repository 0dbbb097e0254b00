#include "battle/C_Battle_Menu.h"

#include <string>

#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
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

template <class Action>
pine::MenuItem::Callback On(const pine::Handle<C_Fight>& self, Action action) {
    return [self, action](pine::MenuItem&) {
        if (C_Fight* fight = self.get()) (fight->*action)();
    };
}

}  // namespace

void C_Battle_Menu::Menu_Menu() {
    GameSound::play(GameSound::kButton);
    if (!Fight.Clock.Is_Paused()) Fight.Menu_Pause();
    Fight.Kards.MiMi_BTN.setTouchEnabled(false);
    if (ALL_MoShi != 3) {
        Fight.Kards.XiuFu_BTN.setTouchEnabled(false);
        Fight.Top_Bar.JiaSu_BTN.setTouchEnabled(false);
    }
    Fight.Top_Bar.Pause_BTN.setTouchEnabled(false);
    Fight.Top_Bar.Menu_BTN.setTouchEnabled(false);
    Fight.setTouchEnabled(false);
    // Their buttons would still take taps beside the window.
    if (Fight.Build.Is_Operation) Fight.Build.Operation_Close();
    if (Fight.Build.Is_Battery_Creat) {
        if (pine::Node* menu = Fight.Battery_Creat_Node.get()) menu->setVisible(false);
        if (pine::Sprite* frame = Fight.Build.Creat_Kuang.get()) frame->setVisible(false);
        Fight.Build.Is_Battery_Creat = false;
    }
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(true);
    Fight.Top_Bar.Pause_Shade_Update();
}

bool C_Battle_Menu::Back_Key() {
    if (GalleryLayer* help = Fight.GetHelpLayer(); help && help->isVisible()) {
        help->Menu_Back();
        return true;
    }
    if (C_Set_Layer* set = Fight.GetSetLayer(); set && set->isVisible()) {
        set->Menu_Back();
        return true;
    }
    if (const pine::Sprite* window = Menu_DiTu.get(); window && window->isVisible()) {
        Menu_BackGame();
        return true;
    }
    return false;
}

void C_Battle_Menu::Menu_Menu_Init() {
    pine::Sprite* window = Menu_DiTu.get();
    if (!window) return;
    const pine::Handle<C_Fight> self(Fight.handle());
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

void C_Battle_Menu::Menu_BackGame() {
    GameSound::play(GameSound::kButton);
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(false);
    // Paused by the button before the menu opened: it stays paused. An ending battle stays
    // stopped.
    if (Fight.Clock.Is_Paused() && !Fight.Top_Bar.Is_KeyPause && !Fight.State.Is_Over()) Fight.Menu_UnPause();
    if (Fight.Is_Begin) {
        if (!Fight.MiMi_Lesson_Lock()) Fight.Kards.MiMi_BTN.setTouchEnabled(ALL_MiMiKard_Num > 0);
        if (ALL_MoShi != 3) {
            Fight.Kards.XiuFu_BTN.setTouchEnabled(ALL_XiuFuKard_Num > 0);
            Fight.Top_Bar.JiaSu_BTN.setTouchEnabled(!Fight.Clock.Is_Paused());
        }
    }
    Fight.Top_Bar.Pause_BTN.setTouchEnabled(!Fight.State.Is_Over());
    Fight.Top_Bar.Menu_BTN.setTouchEnabled(!Fight.State.Is_Over());
    Fight.setTouchEnabled(true);
    Fight.Top_Bar.Pause_Shade_Update();
}

void C_Battle_Menu::Menu_Again() {
    GameSound::play(GameSound::kButton);
    // Nothing of this attempt runs on until the new battle replaces it (a pending wave launch
    // would read the emptied tables).
    Fight.unscheduleUpdate();
    Fight.stopAllActions();
    for (const auto& battery : Fight.World.Batteries())
        if (battery->Battery_Sprite) battery->Sell(Fight);
    Fight.World.Clear();
    ALL_LS_Battery_XML.Clear_V_Battery();
    ALL_LS_Monster_XML.Clear_V_Monster();
    ALL_LS_Bullet_XML.Clear_V_Bullet();
    ALL_LS_Buff_XML.Clear_V_Buff();
    ALL_TheScene = 5;
    pine::Stage::shared().replaceScene(C_Fight::scene());
}

void C_Battle_Menu::Menu_Help() {
    Overlay_Show("DiTu.png", Fight.GetHelpLayer());
}

void C_Battle_Menu::Menu_Set() {
    Overlay_Show("Set_DiTu.png", Fight.GetSetLayer());
}

void C_Battle_Menu::Overlay_Show(const char* backdropFrame, pine::Node* overlay) {
    GameSound::play(GameSound::kButton);
    pine::Node* ui = Fight.UI_Layer.get();
    if (!ui) return;
    if (pine::Sprite* old = DiTu_Sprite.get()) old->removeFromParent();
    // The overlays' atlas: the battle emptied the caches when it started.
    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    auto backdrop = pine::Sprite::fromFrame(backdropFrame);
    backdrop->setPosition(400, 240);
    DiTu_Sprite = pine::Handle<pine::Sprite>(ui->add(std::move(backdrop), 0)->handle());
    if (overlay) overlay->setVisible(true);
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(false);
    Fight.Top_Bar.Pause_Shade_Update();
}

void C_Battle_Menu::Menu_Overlay_Back() {
    if (pine::Sprite* window = Menu_DiTu.get()) window->setVisible(true);
    if (pine::Sprite* backdrop = DiTu_Sprite.get()) backdrop->removeFromParent();
    DiTu_Sprite.reset();
    Fight.Top_Bar.Pause_Shade_Update();
}

void C_Battle_Menu::Menu_GuanQiaChouse() {
    GameSound::play(GameSound::kButton);
    Fight.unscheduleUpdate();
    Fight.stopAllActions();
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}
