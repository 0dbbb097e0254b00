#pragma once
// The design space is 800 x 480 units. Menu screens stretch it over the window; the battle fits
// it uniformly and centres it with a margin on one axis.

#include "pine/Geometry.h"

inline constexpr float kDesignWidth = 800.0f;
inline constexpr float kDesignHeight = 480.0f;

struct DesignFit {
    float scale = 1.0f;
    float margin = 0.0f;     // window units, on each side
    bool marginOnX = false;  // true: bars left and right; false: above and below
};

namespace DesignScale {
// ALL_w and ALL_h for a window.
float stretchX(pine::Size window);
float stretchY(pine::Size window);
// The uniform fit for stretch factors w and h of a window.
DesignFit uniformFit(float w, float h, pine::Size window);
}  // namespace DesignScale
