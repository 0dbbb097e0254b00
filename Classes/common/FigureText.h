#pragma once
// A short run of figures (digits, '.', '/', '%', 's', '-') from the plain digit pictures, laid out left
// to right: the version on the about page, the turret and monster figures in the gallery.

#include <string_view>

#include "pine/Node.h"

class FigureText {
  public:
    enum class Align { Left, Centre };
    // Adds the glyphs to `parent` at `at` (the left edge, or the centre, of the run; vertically
    // the glyphs' middle) at `scale`, at depth `z`. Characters without a picture are skipped.
    // Returns the run's width in the parent's units.
    static float add(pine::Node& parent, std::string_view text, pine::Vec2 at, float scale,
                     Align align = Align::Left, int z = 1);
    // The run's width without drawing it.
    static float width(std::string_view text, float scale);
};
