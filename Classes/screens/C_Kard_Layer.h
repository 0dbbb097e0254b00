#pragma once
// Shown over the main menu; its pages come with its own screen.

#include "screens/MenuOverlay.h"

class C_Kard_Layer : public MenuOverlay {
  public:
    C_Kard_Layer() : MenuOverlay(false) {}
};
