#pragma once
// A plain screen shown until the main menu exists: proves the window, drawing, input and
// the clock work end to end.

#include <memory>

#include "pine/Layer.h"
#include "pine/Scene.h"

class PlaceholderScreen : public pine::Layer {
  public:
    static std::unique_ptr<pine::Scene> scene();
    PlaceholderScreen();
    bool onTouchBegan(const pine::Touch& touch) override;

    int taps() const { return taps_; }

  private:
    int taps_ = 0;
};
