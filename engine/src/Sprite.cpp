/*
 * Draws one frame as a quad the size of the node's content. The factories take a frame from a
 * shared cache, and setFrame() sets the content size from it, which draw() then maps through the
 * world transform.
 */
#include "pine/Sprite.h"

#include <utility>

#include "pine/FrameCache.h"
#include "pine/TextureCache.h"

namespace pine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::Sprite(SpriteFramePtr frame) : Sprite() {
    setFrame(std::move(frame));
}

std::unique_ptr<Sprite> Sprite::fromFile(const std::string& path) {
    return std::make_unique<Sprite>(TextureCache::shared().frameForFile(path));
}

std::unique_ptr<Sprite> Sprite::fromFrame(const std::string& frameName) {
    return std::make_unique<Sprite>(FrameCache::shared().frameOrPlaceholder(frameName));
}

void Sprite::setFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
    // A null frame is allowed: the size becomes zero and draw() returns early.
    setContentSize(frame_ ? frame_->size() : Size{});
}

void Sprite::draw(Renderer& renderer, const DrawContext& ctx) {
    if (!frame_) return;
    const Size s = contentSize();
    float x0 = 0.0f, x1 = s.width, y0 = 0.0f, y1 = s.height;
    // Swapped edges mirror the picture inside the same rectangle: at width 10 the corners' x runs
    // 10, 0, 0, 10.
    if (flipX()) std::swap(x0, x1);
    if (flipY()) std::swap(y0, y1);
    const Vec2 corners[4] = {ctx.world.apply({x0, y0}), ctx.world.apply({x1, y0}), ctx.world.apply({x1, y1}),
                             ctx.world.apply({x0, y1})};
    renderer.setWarmTurns(warmTurns_);
    renderer.drawQuad(*frame_, corners, ctx.color, blend_);
    renderer.setWarmTurns(false);
}

}  // namespace pine
