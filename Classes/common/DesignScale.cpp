/*
 * Derives per-axis stretch factors and a centred uniform fit from the window size.
 */
#include "common/DesignScale.h"

namespace DesignScale {

float stretchX(pine::Size window) {
    return window.width / kDesignWidth;
}
float stretchY(pine::Size window) {
    return window.height / kDesignHeight;
}

// The smaller factor wins, so nothing overflows: a 1000 x 480 window gives 1.25 and 1, hence scale
// 1 and side margins of 100.
DesignFit uniformFit(float w, float h, pine::Size window) {
    DesignFit fit;
    if (w <= h) {
        fit.scale = w;
        fit.margin = (window.height - w * kDesignHeight) / 2.0f;
        fit.marginOnX = false;
    } else {
        fit.scale = h;
        fit.margin = (window.width - h * kDesignWidth) / 2.0f;
        fit.marginOnX = true;
    }
    return fit;
}

}  // namespace DesignScale
