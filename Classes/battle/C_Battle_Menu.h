#pragma once
// The battle menu (retry, help, settings, level select, close) over a paused battle, and the help
// and settings overlays it opens.

#include <array>

#include "common/ImageButton.h"
#include "pine/Layer.h"
#include "pine/Sprite.h"

class C_Battle_Clock;
class C_Battle_Events;
class C_Battle_State;
class C_Battle_World;
class C_Build_Menu;
class C_Kard_Bar;
class C_NewUser_State;
class C_Top_Bar;

class C_Battle_Menu {
  public:
    // What the menu reaches: the world (a retry sells its turrets first), the score and the clock
    // (whether the battle is ending or paused), the lesson (it may keep the secret weapon locked),
    // the bar, the card buttons and the build menu (their holders lock under the window), the bar
    // layer it shows on, the battle layer (its taps, its pending launches), whether the first wave
    // came; and the battle, held while the window shows and told of a retry.
    struct Inputs {
        C_Battle_World& World;
        const C_Battle_State& State;
        const C_Battle_Clock& Clock;
        const C_NewUser_State& Lesson;
        C_Top_Bar& Top;
        C_Kard_Bar& Kards;
        C_Build_Menu& Build;
        const pine::Handle<pine::Node>& UI;
        pine::Layer& Battle;
        const bool& Is_Begin;
        C_Battle_Events& Events;
    };
    explicit C_Battle_Menu(const Inputs& inputs) : In(inputs) {}
    C_Battle_Menu(const C_Battle_Menu&) = delete;
    C_Battle_Menu& operator=(const C_Battle_Menu&) = delete;

    // The hidden window on the bar layer, then its five buttons.
    void Window_Init();
    void Menu_Menu_Init();
    // The help and settings layers of the battle's scene bring their Back here.
    void Overlays_Init();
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
    // The bar hears whether the window or an overlay shows (its shade follows).
    void Tell_Bar() const;

    Inputs In;
};
