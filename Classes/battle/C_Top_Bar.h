#pragma once
// The top bar: its picture, the gold and wave counters, the speed-up, pause and battle-menu
// buttons, the boss's life bar and clock, and the letterbox bars beside the battlefield.

#include <functional>

#include "common/DigitNumber.h"
#include "common/ImageButton.h"
#include "pine/Sprite.h"

class C_Battle_Clock;
class C_Battle_Events;
class C_Battle_State;
namespace pine {
class ProgressBar;
}

class C_Top_Bar {
  public:
    // What the bar reaches: the score (the counters, the boss clock's defeat), the battle's clock
    // (speed-up, whether paused), the battle layer (the letterbox bars) and its margin, the bar
    // layer and the field layer (the boss clock, the pause shade); and the battle, told of the
    // player's pause and resume.
    struct Inputs {
        C_Battle_State& State;
        C_Battle_Clock& Clock;
        pine::Node& Battle;
        const float& Offset_Len;
        const pine::Handle<pine::Node>& UI;
        const pine::Handle<pine::Node>& Field;
        C_Battle_Events& Events;
    };
    explicit C_Top_Bar(const Inputs& inputs) : In(inputs) {}
    C_Top_Bar(const C_Top_Bar&) = delete;
    C_Top_Bar& operator=(const C_Top_Bar&) = delete;

    // The black bars on both sides of the letterboxed battlefield.
    void Window_Show();
    // The bar picture with its counters, then Menu_Init.
    void Top_Bar_Init();
    // The top bar's fixed pictures (wave counter back, speed marks, the paused mark).
    void Menu_Init();
    // The bar's buttons (after the card buttons: they are on the bar too); `menu` opens the
    // battle menu. Every holder starts touch-disabled (the wave launch enables them).
    void BTN_Init(std::function<void()> menu);

    // Gold on the bar.
    void Gold_Show(int gold);
    void The_BoCi_Show(int wave);
    void all_BoCi_Show(int count);
    // Boss mode: the clock runs down; at 0 the battle is lost.
    void BOSS_Time_Show(float dt);

    // The buttons.
    void Menu_JiaSu();
    // One button for both ways: it stays enabled while paused.
    void Menu_KeyPause();
    // The field dims under the battle menu and its overlays, and when the player paused (button,
    // Space, focus lost) it also says so in its middle; nothing once the battle is ending. The
    // battle menu says when it opens and closes.
    void Pause_Shade_Update();
    void Menu_Shown(bool open);
    bool Is_Field_Dimmed() const;
    bool Is_Pause_Sign_Shown() const;

    pine::Handle<pine::Sprite> UI_Sprite;  // "UI.png" at (400, 447)
    DigitNumber Gold_Number{DigitStyles::Gold};
    DigitNumber BoCi_Number{DigitStyles::Wave};
    DigitNumber All_BoCi_Number{DigitStyles::AllWaves};
    ImageButton JiaSu_BTN;
    ImageButton Pause_BTN;
    ImageButton Menu_BTN;
    pine::Handle<pine::Sprite> Continue_Sprite;  // the paused mark
    pine::Handle<pine::Sprite> JiaSu_X1;
    pine::Handle<pine::Sprite> JiaSu_X2;
    pine::Handle<pine::ProgressBar> Boss_LifeBar;
    pine::Handle<pine::Sprite> Boss_Time_Sprite;
    float Boss_Time = 0.0f;                 // boss mode: game seconds left
    bool Is_KeyPause = false;               // paused by the button
    pine::Handle<pine::Node> Pause_Shade;   // over the field, under the bar
    pine::Handle<pine::Sprite> Pause_Sign;  // "PAUSED", over the shade

  private:
    Inputs In;
    bool Menu_Open = false;  // the battle menu or one of its overlays
};
