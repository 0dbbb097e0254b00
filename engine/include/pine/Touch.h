#pragma once

#include "pine/Geometry.h"

namespace pine {

// One finger (or the mouse) on the window. Locations are window units, origin bottom-left, y up.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

}  // namespace pine
