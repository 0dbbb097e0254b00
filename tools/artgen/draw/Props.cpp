// Props: destructible objects on the battlefield, by chapter theme and footprint (1x1 .. 3x3),
// drawn to fill their cells minus 4 units all round.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

constexpr double kLine = line::kCharacter;

void rock(Canvas& c, double cx, double cy, double rx, double ry, const Color& col) {
    c.blob({{cx - rx, cy + ry * 0.6},
            {cx - rx * 0.8, cy - ry * 0.5},
            {cx - rx * 0.1, cy - ry},
            {cx + rx * 0.7, cy - ry * 0.6},
            {cx + rx, cy + ry * 0.4},
            {cx + rx * 0.2, cy + ry}});
    c.body(col, kLine);
}

void chest(Canvas& c, double cx, double cy, double s) {
    c.dropShadow(cx, cy + s * 0.42, s * 0.48, s * 0.1);
    c.roundRect(cx - s * 0.45, cy - s * 0.1, s * 0.9, s * 0.5, 4);
    c.body(c.c("panel_wood"), kLine);
    c.roundRect(cx - s * 0.47, cy - s * 0.4, s * 0.94, s * 0.32, s * 0.14);
    c.body(c.c("panel_wood").lighter(0.1), kLine);
    c.roundRect(cx - s * 0.08, cy - s * 0.16, s * 0.16, s * 0.2, 2);
    c.body(c.c("gold"), 2);
    for (double x : {-0.3, 0.3}) {
        c.rect(cx + s * x - 2, cy - s * 0.4, 4, s * 0.8);
        c.fill(c.c("gold_deep"));
        c.newPath();
    }
}

void hourglass(Canvas& c, double cx, double cy, double s) {
    c.dropShadow(cx, cy + s * 0.42, s * 0.3, s * 0.08);
    c.poly({{cx - s * 0.28, cy - s * 0.34},
            {cx + s * 0.28, cy - s * 0.34},
            {cx + s * 0.04, cy},
            {cx + s * 0.28, cy + s * 0.34},
            {cx - s * 0.28, cy + s * 0.34},
            {cx - s * 0.04, cy}});
    c.body(c.c("snow_ice").alpha(0.9), 2.5);
    c.poly({{cx - s * 0.16, cy + s * 0.3}, {cx + s * 0.16, cy + s * 0.3}, {cx, cy + s * 0.12}});
    c.fill(c.c("desert_sand"));
    c.newPath();
    for (double y : {-0.4, 0.4}) {
        c.roundRect(cx - s * 0.36, cy + s * y - 4, s * 0.72, 8, 3);
        c.body(c.c("panel_wood"), 2.5);
    }
}

// One scenery object per theme and shape; variants change the object.
void prop(Canvas& c, const Item& it) {
    const int ch = it.integer("chapter", 1);
    const std::string shape = it.str("shape", "1x1");
    const int v = it.integer("variant", 1);
    const double w = c.w(), h = c.h(), cx = w / 2, cy = h / 2;
    const double s = std::min(w, h);
    if (shape == "time") {
        hourglass(c, cx, cy, s);
        return;
    }
    if (shape == "1x1" && v == 3) {
        chest(c, cx, cy + 2, s * 0.9);
        return;
    }
    const Color stone = ch == 2 ? c.c("desert_rock") : ch == 3 ? c.c("snow_slate") : c.c("meadow_stone");
    const Color plant = ch == 2 ? c.c("desert_cactus") : ch == 3 ? c.c("snow_pine") : c.c("meadow_leaf");
    c.dropShadow(cx, h - 6, w * 0.44, h * 0.08);
    if (shape == "1x1") {
        if (v == 1) {
            if (ch == 1) {  // bush with berries
                c.blob({{4, h - 8}, {6, cy}, {cx, 5}, {w - 6, cy}, {w - 4, h - 8}});
                c.body(plant, kLine);
                for (Pt p : {Pt{cx - 8, cy}, Pt{cx + 6, cy - 6}, Pt{cx + 4, cy + 8}}) {
                    c.circle(p.x, p.y, 3.5);
                    c.body(c.c("red"), 1.5);
                }
            } else if (ch == 2) {  // clay pot
                c.blob({{cx - 12, h - 6},
                        {cx - 20, cy + 4},
                        {cx - 10, 12},
                        {cx + 10, 12},
                        {cx + 20, cy + 4},
                        {cx + 12, h - 6}});
                c.body(c.c("desert_terracotta"), kLine);
                c.roundRect(cx - 12, 6, 24, 8, 3);
                c.body(c.c("desert_terracotta").darker(0.1), 2.5);
            } else {  // snowman-ish ice lump
                c.circle(cx, cy + 6, s * 0.36);
                c.body(c.c("snow_white"), kLine);
                c.circle(cx, cy - 12, s * 0.22);
                c.body(c.c("snow_white"), kLine);
            }
        } else {
            rock(c, cx, cy + 4, w * 0.4, h * 0.34, stone);
        }
        return;
    }
    if (shape == "2x1" || shape == "1x2") {
        const bool wide = shape == "2x1";
        if (v == 1) {  // a log or a fallen column
            const Color wood = ch == 2   ? c.c("desert_bone")
                               : ch == 3 ? c.c("snow_deep")
                                         : c.c("meadow_trunk");
            if (wide) {
                c.roundRect(6, cy - 14, w - 12, 28, 14);
                c.body(wood, kLine);
                c.ellipse(w - 20, cy, 9, 13);
                c.body(wood.lighter(0.25), 2.5);
            } else {
                c.roundRect(cx - 16, 6, 32, h - 12, 14);
                c.body(wood, kLine);
                c.ellipse(cx, 20, 14, 9);
                c.body(wood.lighter(0.25), 2.5);
            }
        } else {  // two plants or two rocks
            for (int i = 0; i < 2; ++i) {
                const double px = wide ? w * (0.27 + 0.46 * i) : cx;
                const double py = wide ? cy : h * (0.27 + 0.46 * i);
                rock(c, px, py, 22, 20, i ? stone : stone.lighter(0.1));
            }
        }
        return;
    }
    // Large props: 2x2, 2x3, 3x3.
    if (shape == "2x2" && v == 2) {
        // A little house or tent.
        const Color wall = ch == 2 ? c.c("desert_sand") : ch == 3 ? c.c("snow_pale") : c.c("panel_tan");
        c.rect(14, cy - 6, w - 28, h * 0.48);
        c.body(wall, kLine, false);
        c.poly({{6, cy}, {cx, 8}, {w - 6, cy}});
        c.body(ch == 3 ? c.c("snow_white") : c.c("red"), kLine);
        c.roundRect(cx - 10, h - 40, 20, 30, 8);
        c.body(c.c("panel_wood_dark"), 2.5);
        return;
    }
    if (ch == 1 && shape == "3x3") {
        // A red barn.
        c.rect(16, h * 0.42, w - 32, h * 0.5);
        c.body(c.c("red"), kLine, false);
        c.poly({{8, h * 0.46}, {w * 0.3, h * 0.14}, {w * 0.7, h * 0.14}, {w - 8, h * 0.46}});
        c.body(c.c("panel_wood_dark"), kLine);
        c.rect(cx - 26, h * 0.58, 52, h * 0.34);
        c.body(c.c("panel_tan"), kLine, false);
        c.line(cx - 26, h * 0.58, cx + 26, h * 0.92, c.c("outline"), 3);
        c.line(cx + 26, h * 0.58, cx - 26, h * 0.92, c.c("outline"), 3);
        c.circle(cx, h * 0.32, 11);
        c.body(c.c("panel_cream"), 2.5);
    } else if (ch == 1) {
        // A big tree; a tall one gets a bush at its foot.
        const double crownH = shape == "2x3" ? h * 0.62 : h * 0.7;
        c.roundRect(cx - 11, crownH * 0.7, 22, h - 8 - crownH * 0.7, 5);
        c.body(c.c("meadow_trunk"), kLine);
        c.blob({{8, crownH * 0.8},
                {10, crownH * 0.35},
                {cx, 6},
                {w - 10, crownH * 0.35},
                {w - 8, crownH * 0.8},
                {cx, crownH}});
        c.body(plant, kLine);
        c.circle(cx - w * 0.18, crownH * 0.4, 6);
        c.body(c.c("red"), 2);
        c.circle(cx + w * 0.16, crownH * 0.62, 6);
        c.body(c.c("red"), 2);
        if (shape == "2x3") {
            c.blob({{6, h - 8}, {10, h - 40}, {cx - 6, h - 50}, {cx + 4, h - 30}, {cx - 2, h - 8}});
            c.body(plant.lighter(0.1), kLine);
        }
    } else if (ch == 2) {
        if (shape == "2x3") {
            // A tall rock spire with a cactus.
            c.poly({{10, h - 8},
                    {w * 0.26, h * 0.3},
                    {w * 0.44, 8},
                    {w * 0.66, h * 0.22},
                    {w * 0.8, h * 0.6},
                    {w - 10, h - 8}});
            c.body(c.c("desert_rock"), kLine);
            for (double f : {0.45, 0.7})
                c.line(w * 0.2, h * f, w * 0.84, h * f, c.c("desert_terracotta").darker(0.2), 3);
            drawTree(c, w * 0.8, h - 8, 40, "desert");
        } else {
            // A mesa rock with strata.
            c.poly({{6, h - 8}, {w * 0.18, h * 0.2}, {w * 0.5, 8}, {w * 0.82, h * 0.22}, {w - 6, h - 8}});
            c.body(c.c("desert_rock"), kLine);
            for (double f : {0.45, 0.65})
                c.line(w * 0.14, h * f, w * 0.86, h * f, c.c("desert_terracotta").darker(0.2), 3);
            if (w > 120) {
                c.roundRect(w * 0.4, h * 0.7, w * 0.2, h * 0.22, 10);
                c.fill(c.c("outline").alpha(0.6));
                c.newPath();
            }
        }
    } else if (shape == "2x3") {
        drawTree(c, w * 0.4, h - 46, 100, "snow");
        drawTree(c, w * 0.66, h - 6, 82, "snow");
    } else {
        // An ice crystal formation.
        const int n = static_cast<int>(w / 40) + 1;
        for (int i = 0; i < n; ++i) {
            const double x = 12 + (w - 24) * (i + 0.5) / n;
            const double top = 8 + (i % 2) * h * 0.2;
            c.poly({{x - 16, h - 8}, {x - 12, top + 14}, {x, top}, {x + 12, top + 14}, {x + 16, h - 8}});
            c.body(i % 2 ? c.c("snow_ice") : c.c("ice_mid"), kLine);
        }
    }
}

}  // namespace

void addPropRecipes(Recipes& r) {
    r.add("prop", prop);
}

}  // namespace artgen
