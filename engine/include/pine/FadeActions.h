#pragma once
// Changes of a node's opacity (0 transparent .. 255 opaque).

#include <cstdint>

#include "pine/IntervalAction.h"

namespace pine {

// Fades from the opacity the node has at the start to the given one.
class FadeTo : public IntervalAction {
  public:
    FadeTo(double duration, std::uint8_t opacity) : IntervalAction(duration), end_(opacity) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

// From transparent to opaque, whatever the opacity was.
class FadeIn : public FadeTo {
  public:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}

  protected:
    void onStart(Node& target) override;
};

// From opaque to transparent, whatever the opacity was.
class FadeOut : public FadeTo {
  public:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}

  protected:
    void onStart(Node& target) override;
};

}  // namespace pine
