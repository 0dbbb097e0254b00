#pragma once
// A rectangle of a texture that a sprite draws: a whole picture file or one frame of an atlas.

#include <memory>
#include <string>

#include "pine/Geometry.h"
#include "pine/Texture.h"

namespace pine {

struct SpriteFrame {
    TexturePtr texture;
    Rect pixelRect;        // in texture pixels, origin top-left
    bool rotated = false;  // stored turned 90 degrees clockwise in the atlas (region is h x w)
    std::string name;

    // Size in design units, as drawn (a rotated frame's region is stored turned).
    Size size() const {
        const float d = texture ? texture->density() : 1.0f;
        const Size s{pixelRect.size.width / d, pixelRect.size.height / d};
        return rotated ? Size{s.height, s.width} : s;
    }
};

using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

}  // namespace pine
