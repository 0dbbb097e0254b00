#pragma once
// The two item cards of the top bar: repair (the hero back to full life) and the secret weapon,
// a cut-in and then five meteors that wipe the walking monsters and halve a boss.

#include "common/DigitNumber.h"
#include "common/ImageButton.h"
#include "pine/Sprite.h"

class C_Battle_Clock;
class C_Battle_Events;
class C_Battle_State;
class C_Battle_World;
class C_NewUser_State;
class C_Top_Bar;

class C_Kard_Bar {
  public:
    // What the cards reach: the world (the meteors' monsters), the score (repair), whether the
    // battle is paused, the card lesson, the bar (its holders, the boss's life bar), the field
    // layer (cut-in and meteors) and the battle layer (it shakes); and the battle, held while
    // the cut-in plays.
    struct Inputs {
        C_Battle_World& World;
        C_Battle_State& State;
        const C_Battle_Clock& Clock;
        C_NewUser_State& Lesson;
        C_Top_Bar& Top;
        const pine::Handle<pine::Node>& Field;
        pine::Node& Battle;
        C_Battle_Events& Events;
    };
    explicit C_Kard_Bar(const Inputs& inputs) : In(inputs) {}
    C_Kard_Bar(const C_Kard_Bar&) = delete;
    C_Kard_Bar& operator=(const C_Kard_Bar&) = delete;

    // The two card buttons on the bar (repair not in boss mode); called by BTN_Init.
    void Kard_BTN_Init();
    // Stock on the button; grey and untouchable with none. XiuFuKard_Show: not in boss mode.
    void MiMiWuQiKard_Show(int stock);
    void XiuFuKard_Show(int stock);
    // Repair: spent even at full life.
    void Menu_XiuFu();
    // The secret weapon: the cut-in, then the meteors.
    void Menu_MiMi();
    void MiMi_HuiDiao(pine::Node& node);
    void LiuXingYu();
    // One meteor landed: its blast and the shake; the fifth one strikes.
    void Bullet_FanWei_Remove(pine::Node& meteor);
    void ZhenDong();
    // Walking monsters die, a boss loses half its life; the bar is given back.
    void LiuXingYu_HuiDiao();
    // Every holder of the bar the shower locks (card, repair, speed-up, pause, menu).
    void MiMi_Lock_BTN(bool locked);

    // The card buttons for the parts that lock and free the bar; a card without stock stays
    // untouchable whatever they ask.
    enum Card : unsigned { K_MiMi = 1u << 0, K_XiuFu = 1u << 1 };
    void Cards_Enabled(unsigned cards, bool on);
    // The stock of both cards on their buttons, greyed without any; touch is left as it is.
    void Stock_Shown();

    const ImageButton& MiMi_BTN() const { return MiMi_BTN_; }
    const ImageButton& XiuFu_BTN() const { return XiuFu_BTN_; }
    const DigitNumber& MiMiKard_Number() const { return MiMiKard_Number_; }
    const DigitNumber& XiuFuKard_Number() const { return XiuFuKard_Number_; }
    pine::Handle<pine::Node> MiMi_Node;  // the cut-in
    int LiuXingYu_Struck = 0;            // meteors landed of the running shower
    bool Is_MiMi = false;
    bool Is_ZhenDong = false;
    static constexpr int ZhenDong_Tag = 10;

  private:
    ImageButton MiMi_BTN_;
    ImageButton XiuFu_BTN_;
    DigitNumber MiMiKard_Number_{DigitStyles::CardStock};
    DigitNumber XiuFuKard_Number_{DigitStyles::CardStock};
    Inputs In;
};
