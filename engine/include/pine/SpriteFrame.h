#pragma once
// A rectangle of a texture that a sprite draws: a whole picture file or one frame of an atlas.

#include <memory>
#include <string>

#include "pine/Geometry.h"
#include "pine/Texture.h"

namespace pine {

struct SpriteFrame {
    TexturePtr texture;
    Rect pixelRect;       // in texture pixels, origin top-left
    bool rotated = false; // stored turned 90 degrees clockwise in the atlas
    std::string name;

    // Size in design units.
    Size size() const {
        const float d = texture ? texture->density() : 1.0f;
        return {pixelRect.size.width / d, pixelRect.size.height / d};
    }
};

using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

}  // namespace pine
