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

    // The bar's three buttons, for the parts that lock and free them while something else holds
    // the battle (the battle menu, a lesson, a card, the ending).
    enum Button : unsigned { B_JiaSu = 1u << 0, B_Pause = 1u << 1, B_Menu = 1u << 2 };
    void Buttons_Enabled(unsigned buttons, bool on);
    // The paused mark beside the pause button.
    void Paused_Shown(bool shown);
    // A new battle: not paused by the button, no boss clock picture yet; `boss_seconds` on the
    // boss clock (0 off boss levels).
    void Start(float boss_seconds);
    // A prop's reward: more time on the boss clock.
    void Boss_Time_Add(float seconds);
    // The boss's life bar, in percent.
    void Boss_Life_Shown(float percent);

    const pine::Handle<pine::Sprite>& UI_Sprite() const { return UI_Sprite_; }  // "UI.png" at (400, 447)
    const DigitNumber& BoCi_Number() const { return BoCi_Number_; }
    const DigitNumber& All_BoCi_Number() const { return All_BoCi_Number_; }
    const ImageButton& JiaSu_BTN() const { return JiaSu_BTN_; }
    const ImageButton& Pause_BTN() const { return Pause_BTN_; }
    const ImageButton& Menu_BTN() const { return Menu_BTN_; }
    const pine::Handle<pine::Sprite>& Continue_Sprite() const { return Continue_Sprite_; }
    const pine::Handle<pine::Sprite>& JiaSu_X1() const { return JiaSu_X1_; }
    const pine::Handle<pine::Sprite>& JiaSu_X2() const { return JiaSu_X2_; }
    const pine::Handle<pine::ProgressBar>& Boss_LifeBar() const { return Boss_LifeBar_; }
    const float& Boss_Time() const { return Boss_Time_; }  // boss mode: game seconds left
    bool Is_KeyPause() const { return Is_KeyPause_; }      // paused by the button

  private:
    pine::Handle<pine::Sprite> UI_Sprite_;
    DigitNumber Gold_Number{DigitStyles::Gold};
    DigitNumber BoCi_Number_{DigitStyles::Wave};
    DigitNumber All_BoCi_Number_{DigitStyles::AllWaves};
    ImageButton JiaSu_BTN_;
    ImageButton Pause_BTN_;
    ImageButton Menu_BTN_;
    pine::Handle<pine::Sprite> Continue_Sprite_;
    pine::Handle<pine::Sprite> JiaSu_X1_;
    pine::Handle<pine::Sprite> JiaSu_X2_;
    pine::Handle<pine::ProgressBar> Boss_LifeBar_;
    pine::Handle<pine::Sprite> Boss_Time_Sprite;
    float Boss_Time_ = 0.0f;
    bool Is_KeyPause_ = false;
    pine::Handle<pine::Node> Pause_Shade;   // over the field, under the bar
    pine::Handle<pine::Sprite> Pause_Sign;  // "PAUSED", over the shade
    Inputs In;
    bool Menu_Open = false;  // the battle menu or one of its overlays
};
