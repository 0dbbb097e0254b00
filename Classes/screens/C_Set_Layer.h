#pragma once
// The settings panel: music and sound switches and Back. One lives hidden in the main-menu
// scene and one in the battle scene; their owners show them.

#include <functional>

#include "common/ImageButton.h"
#include "pine/Layer.h"
#include "pine/Sprite.h"

class C_Set_Layer : public pine::Layer {
  public:
    C_Set_Layer();

    void Menu_Music();
    void Menu_Sound();
    void Menu_Back();

    // The battle's Back: it hides its overlay, shows its menu panel and drops its backdrop.
    std::function<void()> On_Battle_Back;

    pine::Vec2 Music_Knob_Position() const;
    pine::Vec2 Sound_Knob_Position() const;

  private:
    void MyInit();
    void BTN_Init();
    void Switch_Show(bool on, const ImageButton& onTrack, const ImageButton& offTrack,
                     const ImageButton& knob, float y);

    pine::Handle<pine::Node> Set_Root;
    pine::Handle<pine::Node> Set_Panel;
    ImageButton Music_Item;
    ImageButton Sound_Item;
    ImageButton Music_On, Music_Off, Sound_On, Sound_Off;
};
