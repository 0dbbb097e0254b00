#pragma once
// The main menu: a carousel of six entries (three in front, the rest hidden behind), its turn
// arrows, Exit, and three overlays living in the same scene
// (gallery, card collection, settings), created hidden.

#include <array>
#include <memory>
#include <string>

#include "common/ImageButton.h"
#include "pine/Layer.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"

class GalleryLayer;
class C_Kard_Layer;
class C_Set_Layer;

class HelloWorld : public pine::Layer {
  public:
    // The carousel's buttons; the ring order runs MaoXian, Help, Kard, Set, Us, BOSS and back.
    enum Ring { Ring_MaoXian, Ring_BOSS, Ring_Help, Ring_Kard, Ring_Set, Ring_Us, Ring_Count };

    static std::unique_ptr<pine::Scene> scene();
    // The live main-menu layer and its overlays; null when the main menu is not running.
    static HelloWorld* GetHelloThis();
    static GalleryLayer* GetHelpLayer();
    static C_Kard_Layer* GetKardLayer();
    static C_Set_Layer* GetSetLayer();
    // The version the about page shows: the one --version prints.
    static void Set_Version(std::string version);
    static const std::string& Version();

    HelloWorld();
    void update(float dt) override;
    // Left / Right turn the carousel, Enter opens the entry in front.
    bool onKeyPressed(pine::Key key) override;
    void onBackKey() override;

    void Menu_MaoXian();
    void Menu_BOSS();
    void Menu_Help();
    void Menu_Kard();
    void Menu_Set();
    void Menu_Us();
    void Menu_Exit();
    void Menu_Back();  // closes the about page
    // The arrows beside the carousel: the neighbour on that side comes to the front.
    void Menu_Turn_Left();
    void Menu_Turn_Right();

    // An overlay's Back while the main menu shows: menu buttons back, its backdrop hidden.
    void Overlay_Closed(bool settingsBackdrop);

    // For the driver and tests.
    Ring Centered_Button() const;
    bool Is_Menu_Ready() const { return Menu_Ready; }
    bool Is_Overlay_Open() const;
    // Centre, left or right: the entries drawn and tapped.
    bool Is_Front(Ring r) const;
    const ImageButton& Turn_Button(bool right) const { return right ? Turn_Right : Turn_Left; }
    bool Is_About_Shown() const { return Us_Sprite.get() != nullptr; }
    pine::Sprite* About_Page() const { return Us_Sprite.get(); }
    const ImageButton& Ring_Button(Ring r) const { return Ring_BTN[r]; }
    static const char* Ring_Name(Ring r);
    // The overlays' backdrop and the title, which an overlay swaps.
    bool Is_Backdrop_Shown() const { return DiTu_Sprite.get() && DiTu_Sprite->isVisible(); }
    bool Is_Title_Shown() const { return Title_Sprite.get() && Title_Sprite->isVisible(); }
    bool Is_Dimmed() const { return Dim_Layer.get() && Dim_Layer->isVisible(); }

  private:
    void MyInit();
    void BTN_Init();
    void Ring_Tap(Ring button);
    void Centered_Action(Ring button);
    void Menu_Buttons_Show(bool shown);
    void Back_Row_Show();
    void Place_Back(Ring r);

    pine::Handle<pine::Node> Root_Node;
    pine::Handle<pine::Sprite> Title_Sprite;
    pine::Handle<pine::Node> Dim_Layer;
    pine::Handle<pine::Sprite> DiTu_Sprite;
    pine::Handle<pine::Sprite> Set_DiTu_Sprite;
    pine::Handle<pine::Sprite> Us_Sprite;
    std::array<ImageButton, Ring_Count> Ring_BTN;
    std::array<pine::Handle<pine::Sprite>, Ring_Count> Ring_MoHu;
    std::array<bool, Ring_Count> Centered{};
    ImageButton Exit_BTN;
    ImageButton Turn_Left, Turn_Right;
    bool Menu_Ready = true;
    float Move_Time = 0.0f;
};
