#pragma once
// The build menu a free cell opens, the ring a turret opens (upgrade, sell, upgrade card,
// relocation card) and the relocation that follows the card.

#include <array>
#include <string>

#include "battle/C_Battery.h"
#include "common/DigitNumber.h"
#include "common/ImageButton.h"
#include "pine/Sprite.h"

class C_Battle_Events;
class C_Battle_Map;
class C_Battle_State;
class C_Battle_World;
class C_Beam_Sounds;
class C_NewUser_State;

class C_Build_Menu {
  public:
    // What building reaches: the world, the score, the ground (its cells, building, a new
    // turret's target), the beam sounds (a sold or moved beam), the lesson, the prices, the field
    // layer, the build menu's node and the battle layer (a sold turret's blasts stop there); and
    // the battle, told when a build or an upgrade was the lesson's step.
    struct Inputs {
        C_Battle_World& World;
        C_Battle_State& State;
        C_Battle_Map& Map;
        C_Beam_Sounds& Beams;
        C_NewUser_State& Lesson;
        const std::array<int, Battery_Kinds + 1>& Price;
        const pine::Handle<pine::Node>& Field;
        const pine::Handle<pine::Node>& Build_Node;
        pine::Node& Battle;
        C_Battle_Events& Events;
    };
    explicit C_Build_Menu(const Inputs& inputs) : In(inputs) {}
    C_Build_Menu(const C_Build_Menu&) = delete;
    C_Build_Menu& operator=(const C_Build_Menu&) = delete;

    // --- the build menu ----------------------------------------------------------------------
    // One button per loadout kind, numbered without gaps, and the cell frame.
    void Battery_BTN_Init();
    void Battery_BTN_Init_2(int kind, int number, pine::Vec2 position);
    void Battery_BTN_Init_3(const std::string& picture, int number, pine::Vec2 position);
    // Opens the build menu on a cell, or closes it when open.
    void Battery_Creat(int column, int row);
    // Build button `number` (1..9) pressed.
    void Menu_Battery(int number);
    // Build buttons grey and untouchable while gold is short of their price.
    void Battery_Gold_True();
    // The build menu closes without building (a tap beside it, the battle menu, the end).
    void Creat_Close();
    // The gold changed: the build buttons, the open ring's upgrade and the turrets' upgrade
    // badges follow it.
    void Gold_Shown(int gold);

    // --- the turret ring -----------------------------------------------------------------------
    void Operation_Init();
    void Battery_Operation_Show(int column, int row);
    void Operation_Close();
    void Menu_LevelUp();
    void Menu_Sell();
    void Menu_ShengJi();
    void Menu_BanQian();
    // Relocation ends on a free buildable cell.
    void Battery_BanQian(int column, int row);
    void LevelUp_Show(int price);
    void Sell_Show(int refund);
    void ShengJiKard_Show(int stock);
    void BanQianKard_Show(int stock);
    void Level_Up_Editor(pine::Vec2 position);
    void Battery_BanQina_Editor(pine::Vec2 position);

    // A new battle: nothing open, no cell chosen, no build button numbered yet.
    void Reset();
    // The cell the player's last tap on the field chose.
    void Chosen(int column, int row);

    const std::array<int, 9>& Battery_BTN_ID() const { return Battery_BTN_ID_; }  // kind of button k + 1
    bool Is_Battery_Creat() const { return Is_Battery_Creat_; }                   // build menu open
    bool Is_Operation() const { return Is_Operation_; }                           // ring open
    int Operation_Num() const {
        return Operation_Num_;
    }  // serial of the turret whose ring is (or was last) open
    int Chouse_X() const { return Chouse_X_; }
    int Chouse_Y() const { return Chouse_Y_; }
    bool Is_BanQian() const { return Is_BanQian_; }  // relocation under way

    std::array<ImageButton, 9> Battery_BTN;
    std::array<pine::Handle<pine::Sprite>, 9> Battery_FG;
    pine::Handle<pine::Sprite> Creat_Kuang;    // marks the cell the build menu is for
    pine::Handle<pine::Sprite> BanQian_Kuang;  // over the turret being relocated
    ImageButton LevelUp_BTN, Sell_BTN, ShengJi_BTN, BanQian_BTN;
    pine::Handle<pine::Sprite> LevelUp_FG, ShengJi_FG, BanQian_FG;
    DigitNumber LevelUp_Number{DigitStyles::UpgradePrice};
    DigitNumber Sell_Number{DigitStyles::SellPrice};
    DigitNumber ShengJiKard_Number{DigitStyles::SmallCardStock};
    DigitNumber BanQianKard_Number{DigitStyles::SmallCardStock};

  private:
    std::array<int, 9> Battery_BTN_ID_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool Is_Battery_Creat_ = false;
    bool Is_Operation_ = false;
    int Operation_Num_ = 0;
    int Chouse_X_ = -1, Chouse_Y_ = -1;
    bool Is_BanQian_ = false;
    Inputs In;
};
