#pragma once
// A flat rectangle of colour, its size the content size (default: the window).

#include "pine/Layer.h"

namespace pine {

class ColorLayer : public Layer {
  public:
    ColorLayer(Color4 color, Size size);
    explicit ColorLayer(Color4 color);
    void draw(Renderer& renderer, const DrawContext& ctx) override;
};

}  // namespace pine
