#pragma once
// The monster-card collection over the main menu: 21 places on four pages, collected cards
// first in card order, the rest locked. Laid out once; the menu is rebuilt on every visit, so
// it shows the progress of that moment.

#include <memory>

#include "common/DigitNumber.h"
#include "common/ImageButton.h"
#include "pine/Layer.h"
#include "pine/Sprite.h"

class C_Kard_Layer : public pine::Layer {
  public:
    static constexpr int kPlaces = 21;
    static constexpr int kPerPage = 6;
    static constexpr int kPages = 4;

    C_Kard_Layer();
    static std::unique_ptr<C_Kard_Layer> create();

    void Menu_Left();
    void Menu_Right();
    void Menu_Back();

    // The picture of card 1..21; null for any other id.
    static std::unique_ptr<pine::Sprite> Sprite_Load(int cardId);
    // Where place 0..20 lies on the card strip.
    static pine::Vec2 Place_Position(int place);
    // The window rectangle the layer draws into.
    static pine::Rect Clip_Rect();

    int YeShu() const { return YeShu_Num; }
    pine::Node* Kard_Strip() const { return Kard_Node.get(); }
    // The card (or lock) picture of a place; null before layout.
    pine::Sprite* Place_Picture(int place) const;
    pine::Sprite* Page_Digit() const { return YeShu_Digit.head(); }
    const ImageButton& Left_Button() const { return Left_Menu; }
    const ImageButton& Right_Button() const { return Right_Menu; }

  private:
    void MyInit();
    void BTN_Init();
    void Kard_Show();
    void YeShu_JiSuan();
    void Page_Move();

    pine::Handle<pine::Node> Root_Node;
    pine::Handle<pine::Node> Kard_Panel;
    pine::Handle<pine::Node> Kard_Node;
    pine::Handle<pine::Sprite> Place_Sprite[kPlaces];
    int YeShu_Num = 1;
    DigitNumber YeShu_Digit;
    ImageButton Left_Menu, Right_Menu;
};
