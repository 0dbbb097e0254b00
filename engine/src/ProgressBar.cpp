/*
 * Draws a bar that fills from the left by cutting a frame's picture rather than squeezing it. The
 * percentage and the frame both feed refresh(), which keeps a cut copy of the frame; draw() lays
 * that copy on a quad shortened by the same share, so the picture keeps its scale at any fill.
 */
#include "pine/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pine/FrameCache.h"
#include "pine/Renderer.h"
#include "pine/TextureCache.h"

namespace pine {

ProgressBar::ProgressBar(SpriteFramePtr frame) {
    setAnchorPoint({0.5f, 0.5f});
    setFrame(std::move(frame));
}

std::unique_ptr<ProgressBar> ProgressBar::fromFile(const std::string& path) {
    return std::make_unique<ProgressBar>(TextureCache::shared().frameForFile(path));
}

std::unique_ptr<ProgressBar> ProgressBar::fromFrame(const std::string& frameName) {
    return std::make_unique<ProgressBar>(FrameCache::shared().frameOrPlaceholder(frameName));
}

void ProgressBar::setPercentage(float percent) {
    // std::clamp would let NaN through, since its comparisons are false for it, so NaN becomes 0
    // first.
    percent_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
    refresh();
}

void ProgressBar::setFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
    setContentSize(frame_ ? frame_->size() : Size{});
    refresh();
}

void ProgressBar::refresh() {
    // Cut from a fresh copy of the whole frame: cutting visible_ again would compound, two calls
    // at 50 percent leaving a quarter.
    visible_ = frame_ ? *frame_ : SpriteFrame{};
    const float f = percent_ / 100.0f;
    // A turned frame holds the picture's left edge along the top of its region.
    if (visible_.rotated) {
        visible_.pixelRect.size.height *= f;
    } else {
        visible_.pixelRect.size.width *= f;
    }
}

Rect ProgressBar::visibleRect() const {
    const Size s = contentSize();
    return {0.0f, 0.0f, s.width * percent_ / 100.0f, s.height};
}

void ProgressBar::draw(Renderer& renderer, const DrawContext& ctx) {
    const Rect r = visibleRect();
    if (!frame_ || r.size.width <= 0.0f || r.size.height <= 0.0f) return;
    const Vec2 corners[4] = {ctx.world.apply({r.minX(), r.minY()}), ctx.world.apply({r.maxX(), r.minY()}),
                             ctx.world.apply({r.maxX(), r.maxY()}), ctx.world.apply({r.minX(), r.maxY()})};
    renderer.drawQuad(visible_, corners, ctx.color, BlendMode::Alpha);
}

}  // namespace pine
