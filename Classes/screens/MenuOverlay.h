#pragma once
// What the main menu's overlays share until each has its own screen: a hidden layer with a
// Back button that hands the menu back.

#include "common/ImageButton.h"
#include "pine/Layer.h"

class MenuOverlay : public pine::Layer {
  public:
    explicit MenuOverlay(bool settingsBackdrop);
    void Menu_Back();

  protected:
    pine::Handle<pine::Node> Overlay_Root;

  private:
    bool settingsBackdrop_;
};
