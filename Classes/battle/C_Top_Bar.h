#pragma once
// The top bar: its picture, the gold and wave counters, the speed-up, pause and battle-menu
// buttons, the boss's life bar and clock, and the letterbox bars beside the battlefield.

#include "common/DigitNumber.h"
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

class C_Top_Bar {
  public:
    explicit C_Top_Bar(C_Fight& fight) : Fight(fight) {}
    C_Top_Bar(const C_Top_Bar&) = delete;
    C_Top_Bar& operator=(const C_Top_Bar&) = delete;

    void Window_Show();
    // The top bar's fixed pictures: wave counter back, speed marks, the paused mark.
    void Menu_Init();
    void Gold_Show(int gold);
    void The_BoCi_Show(int wave);
    void all_BoCi_Show(int count);
    void BOSS_Time_Show(float dt);
    pine::Handle<pine::Sprite> UI_Sprite;  // "UI.png" at (400, 447)
    pine::Handle<pine::ProgressBar> Boss_LifeBar;
    pine::Handle<pine::Sprite> Boss_Time_Sprite;
    DigitNumber Gold_Number{DigitStyles::Gold};
    DigitNumber BoCi_Number{DigitStyles::Wave};
    DigitNumber All_BoCi_Number{DigitStyles::AllWaves};
    ImageButton JiaSu_BTN;
    ImageButton Pause_BTN;
    ImageButton Menu_BTN;
    pine::Handle<pine::Sprite> Continue_Sprite;
    pine::Handle<pine::Sprite> JiaSu_X1;
    pine::Handle<pine::Sprite> JiaSu_X2;
    void BTN_Init();
    void Menu_JiaSu();
    void Menu_KeyPause();
    bool Is_KeyPause = false;
    void Top_Bar_Init();

  private:
    C_Fight& Fight;
};
