#pragma once
// The battle menu (retry, help, settings, level select, close) over a paused battle, and the help
// and settings overlays it opens.

#include <array>
#include "common/ImageButton.h"
#include "pine/Sprite.h"

class C_Fight;
class C_Battery;
class C_Monster;
class C_Prop;
class C_Bullet;
namespace pine {
class ProgressBar;
}

class C_Battle_Menu {
  public:
    explicit C_Battle_Menu(C_Fight& fight) : Fight(fight) {}
    C_Battle_Menu(const C_Battle_Menu&) = delete;
    C_Battle_Menu& operator=(const C_Battle_Menu&) = delete;

    void Menu_Menu();
    void Menu_Menu_Init();
    void Menu_Again();
    void Menu_Help();
    void Menu_Set();
    void Menu_GuanQiaChouse();
    void Menu_BackGame();
    // The help or settings overlay opened from the battle menu closed.
    void Menu_Overlay_Back();
    // Help and settings: the battle menu gives way to the overlay layer (the scene's help or
    // settings layer) over its backdrop frame; the overlay's Back comes to Menu_Overlay_Back.
    void Overlay_Show(const char* backdropFrame, pine::Node* overlay);
    pine::Handle<pine::Sprite> Menu_DiTu;    // the battle-menu window
    pine::Handle<pine::Sprite> DiTu_Sprite;  // backdrop under help or settings
    // Retry, help, settings, level select, close.
    std::array<ImageButton, 5> Menu_DiTu_BTN;

  private:
    C_Fight& Fight;
};
