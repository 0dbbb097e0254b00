#pragma once
// A horizontal bar over one picture that fills from the left: at p percent it draws the left
// p % of the picture, unstretched. Centred on its position like a sprite (anchor 0.5, 0.5); its
// content size is the whole picture's, so children placed on it do not move as it fills.

#include <memory>
#include <string>

#include "pine/Node.h"
#include "pine/SpriteFrame.h"

namespace pine {

class ProgressBar : public Node {
  public:
    explicit ProgressBar(SpriteFramePtr frame);
    // From a picture file (asset path) or an atlas frame; missing ones draw the placeholder.
    static std::unique_ptr<ProgressBar> fromFile(const std::string& path);
    static std::unique_ptr<ProgressBar> fromFrame(const std::string& frameName);

    float percentage() const { return percent_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    const SpriteFramePtr& frame() const { return frame_; }
    void setFrame(SpriteFramePtr frame);

    // The filled part in node space, and the part of the texture it shows.
    Rect visibleRect() const;
    const SpriteFrame& visibleFrame() const { return visible_; }

    void draw(Renderer& renderer, const DrawContext& ctx) override;

  private:
    void refresh();

    SpriteFramePtr frame_;
    SpriteFrame visible_;
    float percent_ = 100.0f;
};

}  // namespace pine
