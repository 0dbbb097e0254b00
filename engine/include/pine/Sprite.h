#pragma once
// A node that draws one sprite frame, centred on its position by default (anchor 0.5, 0.5).
// Its content size is the frame's size in design units.

#include <memory>
#include <string>

#include "pine/Node.h"
#include "pine/Renderer.h"
#include "pine/SpriteFrame.h"

namespace pine {

class Sprite : public Node {
  public:
    Sprite();
    explicit Sprite(SpriteFramePtr frame);
    // From a picture file (asset path); a missing file draws the placeholder.
    static std::unique_ptr<Sprite> fromFile(const std::string& path);
    // From an atlas frame already in the frame cache; a missing frame draws the placeholder.
    static std::unique_ptr<Sprite> fromFrame(const std::string& frameName);

    const SpriteFramePtr& frame() const { return frame_; }
    // Changes the picture; the content size follows the new frame.
    void setFrame(SpriteFramePtr frame);
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    // A sprite that keeps turning (a turret's head): drawn turned by our compositor, its other
    // turns are prepared ahead on a worker thread (see ResampleCache::warmTurns).
    void setWarmTurns(bool warm) { warmTurns_ = warm; }
    bool warmTurns() const { return warmTurns_; }

    void draw(Renderer& renderer, const DrawContext& ctx) override;

  private:
    SpriteFramePtr frame_;
    BlendMode blend_ = BlendMode::Alpha;
    bool warmTurns_ = false;
};

}  // namespace pine
