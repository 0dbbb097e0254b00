#pragma once
// An RGBA colour with channels 0..1, and the shade rules every drawing shares.

#include <algorithm>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // The shadow tone of the style: about 25 % darker, a little more saturated.
    Color shadow() const { return darker(0.25); }
    Color darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    Color lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Color alpha(double na) const { return {r, g, b, na}; }
    Color mix(const Color& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Color grey() const {
        const double l = 0.3 * r + 0.59 * g + 0.11 * b;
        return {l, l, l, a};
    }
};

}  // namespace artgen
