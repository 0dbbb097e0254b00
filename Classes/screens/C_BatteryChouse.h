#pragma once
// Turret loadout: the 18 turret kinds in a grid and a row of nine slots, of which the opened
// ones take a kind each; an expand card opens one more slot for good. Confirm starts the battle
// with the chosen kinds. The first visit walks the player through it step by step.

#include <array>
#include <memory>
#include <string>

#include "common/AllGlobals.h"
#include "common/DigitNumber.h"
#include "common/ImageButton.h"
#include "pine/Layer.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"

class C_BatteryChouse : public pine::Layer {
  public:
    static constexpr int Kind_Count = 18;
    static constexpr int Slot_Count = ALL_Groove_Count;

    static std::unique_ptr<pine::Scene> scene();
    // The live screen; null when it is not running.
    static C_BatteryChouse* GetThis();

    C_BatteryChouse();
    void onEnter() override;
    // Escape closes the expansion offer first, then leaves as Back does.
    void onBackKey() override;
    bool onTouchBegan(const pine::Touch& touch) override;

    void Menu_Battery(int kind);            // a grid button, kind 1..18
    void Menu_BatteryChouseOpen(int slot);  // a slot button, slot 1..9
    void Menu_KuoJian();
    void Menu_Sure();
    void Menu_Back();
    void KuoJian_BTN_False();
    void KuoJian_BTN_True();

    // For the driver and tests.
    int Open_Slots() const { return GrooveOpen_Num; }
    int Chosen_Count() const { return Chouse_Num; }
    int Slot_Kind(int slot) const { return Groove_BatteryID[at(slot)]; }
    bool Is_Offer_Open() const { return KuoJian_Show_True; }
    bool Is_Tutorial() const { return NewUser_True; }
    int Tutorial_Step() const { return NewUser_Step; }
    const ImageButton& Kind_Button(int kind) const { return Battery_Item[at(kind)]; }
    const ImageButton& Slot_Button(int slot) const { return Groove_Item[at(slot)]; }
    const ImageButton& Expand_Button() const { return KuoJian_Item; }
    const ImageButton& Sure_Button() const { return Sure_Item; }
    // The picture shown in the slot, or null when it is empty.
    pine::Sprite* Slot_Sprite(int slot) const;
    bool Slot_Pulses(int slot) const;
    int Stock_Shown() const { return Stock_Value; }
    // The lesson's hint (hand and tip, or the closing caption), or null.
    pine::Node* Hint_Node() const { return NewUser_Node.get(); }
    // The tip shown after confirm with an empty loadout, while it lasts.
    pine::Node* Empty_Tip() const { return Empty_Hint.get(); }
    // The reason a refused tap gave, while it shows.
    pine::Node* Refused_Tip() const { return Why_Tip.get(); }
    const std::string& Refused_Reason() const { return Why_Shown; }

  private:
    static std::size_t at(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }
    static pine::Vec2 Kind_At(int kind);
    static pine::Vec2 Slot_At(int slot);

    void MyInit();
    void BTN_Init();
    void Battery_Show_BtnInit();
    void Battery_Chouse();
    void Groove_Button(int slot, bool open);
    void KuoJian_NumShow(int n);
    void BatteryMove(pine::Sprite* picture, int spriteIndex, int kind);
    void BTN_HuanYuan();
    void Pulse_First_Closed();
    void Refresh_Buttons();
    bool In_Loadout(int kind) const;
    bool Kind_Place(int kind, bool flying);
    void Last_Loadout_Offer();
    void Refuse(const char* reason, pine::Vec2 near);
    void New_User_Start();
    void New_User();
    void New_User_HuiDiao(pine::Node& hint);
    void Empty_Hint_Show();

    pine::Handle<pine::Node> Root_Node;
    int GrooveOpen_Num = 2;
    int Chouse_Num = 0;
    std::array<ImageButton, Kind_Count> Battery_Item;
    std::array<pine::Handle<pine::Sprite>, Kind_Count> Battery_Sprite;
    std::array<ImageButton, Slot_Count> Groove_Item;
    std::array<bool, Slot_Count> Groove_True{};
    std::array<int, Slot_Count> Groove_BatteryID{};
    std::array<int, Slot_Count> Groove_SpriteIndex{};
    std::array<pine::Handle<pine::Sprite>, Slot_Count> Chouse_Sprite;
    ImageButton KuoJian_Item;
    ImageButton Sure_Item;
    DigitNumber KuoJian_NumSprite{DigitStyles::CardStock};
    int Stock_Value = 0;
    bool KuoJian_Show_True = false;
    bool NewUser_True = false;
    int NewUser_Step = 0;
    pine::Handle<pine::Node> NewUser_Node;
    pine::Handle<pine::Node> Empty_Hint;
    pine::Handle<pine::Node> Why_Tip;
    std::string Why_Shown;  // the picture of the last reason given
};
