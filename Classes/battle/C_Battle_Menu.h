#pragma once
// The battle menu (retry, help, settings, level select, close) over a paused battle, and the help
// and settings overlays it opens.

#include <array>

#include "common/ImageButton.h"
#include "pine/Sprite.h"

class C_Fight;

class C_Battle_Menu {
  public:
    explicit C_Battle_Menu(C_Fight& fight) : Fight(fight) {}
    C_Battle_Menu(const C_Battle_Menu&) = delete;
    C_Battle_Menu& operator=(const C_Battle_Menu&) = delete;

    // The window's five buttons.
    void Menu_Menu_Init();
    // The menu button: pause, lock the bar and the field, close the ring and build menu.
    void Menu_Menu();
    void Menu_Again();
    void Menu_Help();
    void Menu_Set();
    void Menu_GuanQiaChouse();
    void Menu_BackGame();
    // Help and settings: the battle menu gives way to the overlay layer (the scene's help or
    // settings layer) over its backdrop frame; the overlay's Back comes to Menu_Overlay_Back.
    void Overlay_Show(const char* backdropFrame, pine::Node* overlay);
    void Menu_Overlay_Back();
    // Escape: the open help or settings closes as its Back does, else the open menu as its
    // close button does. False when neither is open.
    bool Back_Key();

    pine::Handle<pine::Sprite> Menu_DiTu;    // the battle-menu window
    pine::Handle<pine::Sprite> DiTu_Sprite;  // backdrop under help or settings
    // Retry, help, settings, level select, close.
    std::array<ImageButton, 5> Menu_DiTu_BTN;

  private:
    C_Fight& Fight;
};
