#pragma once
// What the main menu's overlays share until each has its own screen: a hidden layer with a
// Back button that hands the menu back.

#include <functional>

#include "common/ImageButton.h"
#include "pine/Layer.h"

class MenuOverlay : public pine::Layer {
  public:
    explicit MenuOverlay(bool settingsBackdrop);
    void Menu_Back();

    // The battle's Back: it shows its menu panel again and drops its backdrop.
    std::function<void()> On_Battle_Back;

  protected:
    pine::Handle<pine::Node> Overlay_Root;

  private:
    bool settingsBackdrop_;
};
