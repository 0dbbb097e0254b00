/*
 * Draws a node's content rectangle as one solid quad. The constructor splits its colour into node
 * colour and opacity; draw takes the colour from the context, not from the constructor's argument.
 */
#include "pine/ColorLayer.h"

#include "pine/Renderer.h"
#include "pine/Stage.h"

namespace pine {

ColorLayer::ColorLayer(Color4 color, Size size) {
    setContentSize(size);
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

ColorLayer::ColorLayer(Color4 color) : ColorLayer(color, Stage::shared().windowSize()) {}

void ColorLayer::draw(Renderer& renderer, const DrawContext& ctx) {
    const Size s = contentSize();
    const Vec2 corners[4] = {ctx.world.apply({0, 0}), ctx.world.apply({s.width, 0}),
                             ctx.world.apply({s.width, s.height}), ctx.world.apply({0, s.height})};
    renderer.drawSolid(corners, ctx.color);
}

}  // namespace pine
