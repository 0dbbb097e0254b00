#pragma once
// Shown over the main menu; its pages come with its own screen.

#include "screens/MenuOverlay.h"

class GalleryLayer : public MenuOverlay {
  public:
    GalleryLayer() : MenuOverlay(false) {}
};
