// The 18 turret kinds: bases, heads (pointing up, pivot at the centre of a 64 x 80 box),
// firing frames and the three levels of each.
#include <cmath>
#include <string>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kCx = 32, kCy = 40;  // pivot inside the head box
constexpr double kLine = line::kCharacter;

struct Head {
    Canvas& c;
    int kind, level;
    bool firing;
    Color col;

    Color trim() const { return level >= 3 ? c.c("gold") : col.darker(0.35); }
    // A barrel from the pivot up to `top`, `w` wide, recoiling when firing.
    void barrel(double x, double top, double w, const Color& base, double r = 3) {
        const double recoil = firing ? 3 : 0;
        c.roundRect(x - w / 2, top + recoil, w, kCy - top, r);
        c.body(base, kLine);
        c.roundRect(x - w / 2 - 1.5, top + recoil, w + 3, 6, 2);
        c.body(level >= 3 ? c.c("gold") : base.darker(0.3), 2);
    }
    void flash(double x, double y, double s) {
        if (!firing) return;
        c.glow(x, y, s * 1.4, c.c("fire_core").alpha(0.8));
        c.star(x, y, 7, s, s * 0.45, -90);
        c.body(c.c("fire_mid"), 2, false);
        c.star(x, y, 7, s * 0.55, s * 0.25, -90);
        c.fill(c.c("fire_core"));
        c.newPath();
    }
    void hub(double r) {
        c.circle(kCx, kCy, r);
        c.body(col, kLine);
        if (level >= 2) {
            c.circle(kCx, kCy, r * 0.62);
            c.stroke(trim(), 3);
            c.newPath();
        }
        c.circle(kCx, kCy, r * 0.3);
        c.body(level >= 3 ? c.c("gold") : col.darker(0.3), 2);
    }
    void glow3() {
        if (level >= 3) c.glow(kCx, kCy, 30, c.c("gold").alpha(0.35));
    }
};

void gatling(Head& h) {
    const int n = h.level + 1;
    const double spread = 7.5;
    for (int i = 0; i < n; ++i) {
        const double x = kCx + (i - (n - 1) / 2.0) * spread;
        h.barrel(x, 6, 7, h.c.c("metal"));
    }
    for (int i = 0; i < n; ++i) h.flash(kCx + (i - (n - 1) / 2.0) * spread, 6, 6);
    h.hub(15);
}

void rocket(Head& h) {
    const int n = h.level;
    // Launcher box with one to three tubes, a rocket nose in each.
    const double tw = 13, total = n * tw + (n - 1) * 2;
    h.c.roundRect(kCx - total / 2 - 5, 22, total + 10, 34, 6);
    h.c.body(h.col, kLine);
    for (int i = 0; i < n; ++i) {
        const double x = kCx - total / 2 + tw / 2 + i * (tw + 2);
        h.c.roundRect(x - tw / 2, 8 + (h.firing ? 4 : 0), tw, 34, 4);
        h.c.body(h.c.c("metal_dark"), 2.5);
        if (!h.firing) {
            h.c.poly({{x - 5, 16}, {x, 6}, {x + 5, 16}});
            h.c.body(h.level >= 3 ? h.c.c("gold") : h.c.c("white"), 2);
        } else {
            h.flash(x, 10, 7);
        }
    }
    h.c.roundRect(kCx - 12, 50, 24, 14, 4);
    h.c.body(h.trim(), 2.5);
}

void starSpinner(Head& h) {
    const int blades = 2 + 2 * h.level;
    h.glow3();
    for (int i = 0; i < blades; ++i) {
        h.c.save();
        h.c.translate(kCx, kCy);
        h.c.rotate(360.0 * i / blades);
        h.c.poly({{-7, 0}, {0, -28}, {7, 0}});
        h.c.body(i % 2 ? h.col : h.col.lighter(0.3), 2.5);
        h.c.restore();
    }
    h.c.star(kCx, kCy, 5, 12, 6);
    h.c.body(h.level >= 3 ? h.c.c("gold") : h.col.darker(0.2), 2.5);
}

void frost(Head& h) {
    // No base of its own: an ice platform seen from above with a crystal spike forward.
    if (h.firing) h.c.glow(kCx, 14, 20, h.c.c("ice_core").alpha(0.9));
    const int arms = 6;
    h.c.star(kCx, kCy + 4, arms, 27, 18, -90);
    h.c.body(h.col.darker(0.08), kLine);
    h.c.circle(kCx, kCy + 4, 14);
    h.c.body(h.col.lighter(0.3), 2.5);
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            h.c.poly({{kCx + side * 8.0, kCy - 4}, {kCx + side * 15.0, 12}, {kCx + side * 14.0, kCy - 2}});
            h.c.body(h.col, 2);
        }
    h.c.poly({{kCx - 7, kCy}, {kCx - 6, 14}, {kCx, h.firing ? 5.0 : 2.0}, {kCx + 6, 14}, {kCx + 7, kCy}});
    h.c.body(h.firing ? h.c.c("ice_core") : h.c.c("ice_mid"), 2.5);
    h.c.line(kCx, 6, kCx, kCy - 2, h.c.c("white").alpha(0.6), 1.5);
    if (h.level >= 3) {
        h.c.circle(kCx, kCy + 4, 20);
        h.c.stroke(h.c.c("outline"), 5);
        h.c.stroke(h.c.c("gold"), 3);
        h.c.newPath();
    }
}

void waterJet(Head& h) {
    h.glow3();
    // Tank with a long nozzle.
    h.c.roundRect(kCx - 5, 6, 10, 34, 3);
    h.c.body(h.c.c("metal"), kLine);
    h.c.roundRect(kCx - 7, 4, 14, 7, 3);
    h.c.body(h.trim(), 2);
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            h.c.circle(kCx + side * 17.0, kCy + 12, 8);
            h.c.body(h.col.lighter(0.25), 2.5);
            h.c.circle(kCx + side * 17.0, kCy + 12, 3);
            h.c.fill(h.trim());
            h.c.newPath();
        }
    h.c.ellipse(kCx, kCy + 4, 17, 15);
    h.c.body(h.col, kLine);
    if (h.level >= 2) {
        h.c.ellipse(kCx, kCy + 4, 17, 5);
        h.c.stroke(h.trim(), 3);
        h.c.newPath();
    }
    h.c.circle(kCx - 5, kCy, 4);
    h.c.fill(h.c.c("water_light"));
    h.c.newPath();
}

void flame(Head& h) {
    // Seen from above: fuel tanks at the back, a flared nozzle forward.
    for (int side : {-1, 1}) {
        h.c.roundRect(kCx + side * 10.0 - 6, kCy + 2, 12, 24, 6);
        h.c.body(h.level >= 2 ? h.c.c("red") : h.c.c("metal_dark"), 2.5);
    }
    h.c.circle(kCx, kCy, 15);
    h.c.body(h.col, kLine);
    h.c.poly({{kCx - 6, kCy - 8}, {kCx - 12, 10}, {kCx + 12, 10}, {kCx + 6, kCy - 8}});
    h.c.body(h.c.c("metal"), kLine);
    h.c.roundRect(kCx - 13, 7, 26, 6, 3);
    h.c.body(h.trim(), 2);
    if (h.level >= 3) h.c.glow(kCx, 10, 14, h.c.c("fire_core").alpha(0.5));
    if (h.firing) {
        h.c.blob({{kCx - 11, 10},
                  {kCx - 9, 0},
                  {kCx - 3, 4},
                  {kCx, -2},
                  {kCx + 3, 4},
                  {kCx + 9, 0},
                  {kCx + 11, 10}});
        h.c.body(h.c.c("fire_mid"), 2, false);
        h.c.blob({{kCx - 5, 10}, {kCx, 2}, {kCx + 5, 10}});
        h.c.fill(h.c.c("fire_core"));
        h.c.newPath();
    }
    h.c.circle(kCx, kCy, 5);
    h.c.body(h.c.c("fire_mid"), 2);
}

void crossbow(Head& h) {
    const Color wood = h.col;
    // Stock along the aim, bow arms across.
    h.c.roundRect(kCx - 5, 14, 10, 48, 4);
    h.c.body(wood, kLine);
    const int bows = h.level >= 2 ? 2 : 1;
    for (int b = 0; b < bows; ++b) {
        const double y = 22 + b * 12;
        const double pull = h.firing ? 0 : 8;
        h.c.newPath();
        cairo_move_to(h.c.cr(), kCx - 26, y + 8);
        cairo_curve_to(h.c.cr(), kCx - 16, y - 8, kCx + 16, y - 8, kCx + 26, y + 8);
        h.c.stroke(h.c.c("outline"), 7);
        h.c.stroke(wood.lighter(0.15), 4);
        h.c.newPath();
        h.c.line(kCx - 26, y + 8, kCx, y + 8 + pull, h.c.c("panel_cream"), 1.5);
        h.c.line(kCx + 26, y + 8, kCx, y + 8 + pull, h.c.c("panel_cream"), 1.5);
        if (h.level >= 3) {
            h.c.circle(kCx - 26, y + 8, 3.5);
            h.c.body(h.c.c("gold"), 1.5);
            h.c.circle(kCx + 26, y + 8, 3.5);
            h.c.body(h.c.c("gold"), 1.5);
        }
    }
    if (!h.firing) {
        h.c.roundRect(kCx - 1.5, 4, 3, 30, 1.5);
        h.c.body(h.c.c("metal"), 1.5);
        h.c.poly({{kCx - 4, 9}, {kCx, 2}, {kCx + 4, 9}});
        h.c.body(h.c.c("metal_dark"), 1.5);
    }
}

void goo(Head& h) {
    // A slime blob with a wide mouth forward; drips at its sides.
    h.glow3();
    h.c.blob({{kCx - 19, kCy + 12},
              {kCx - 20, kCy - 4},
              {kCx - 10, kCy - 14},
              {kCx + 10, kCy - 14},
              {kCx + 20, kCy - 4},
              {kCx + 19, kCy + 12},
              {kCx, kCy + 20}});
    h.c.body(h.col, kLine);
    h.c.poly({{kCx - 7, kCy - 10},
              {kCx - 10, h.firing ? 13.0 : 10.0},
              {kCx + 10, h.firing ? 13.0 : 10.0},
              {kCx + 7, kCy - 10}});
    h.c.body(h.c.c("metal"), kLine);
    h.c.roundRect(kCx - 12, h.firing ? 10.0 : 7.0, 24, 6, 3);
    h.c.body(h.trim(), 2);
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            h.c.roundRect(kCx + side * 15.0 - 3.5, kCy - 20, 7, 22, 3);
            h.c.body(h.c.c("metal"), 2);
        }
    const int spots = h.level + 1;
    for (int i = 0; i < spots; ++i) {
        h.c.circle(kCx - 10 + i * (20.0 / std::max(1, spots - 1)), kCy + 8 - (i % 2) * 6, 3.5);
        h.c.fill(h.c.c("goo").lighter(0.45));
        h.c.newPath();
    }
    if (h.firing) {
        h.c.blob({{kCx - 8, 8}, {kCx - 5, 0}, {kCx, 2}, {kCx + 5, 0}, {kCx + 8, 8}});
        h.c.body(h.c.c("goo").lighter(0.2), 2);
    }
}

void cannon(Head& h) {
    h.glow3();
    h.c.roundRect(kCx - 9, 6 + (h.firing ? 4 : 0), 18, 40, 6);
    h.c.body(h.col, kLine);
    for (int i = 0; i < h.level; ++i) {
        h.c.roundRect(kCx - 11, 10 + i * 10 + (h.firing ? 4 : 0), 22, 5, 2);
        h.c.body(h.level >= 3 ? h.c.c("gold") : h.col.darker(0.3), 2);
    }
    h.flash(kCx, 6, 10);
    h.c.circle(kCx, kCy + 8, 16);
    h.c.body(h.col.darker(0.15), kLine);
    h.c.circle(kCx, kCy + 8, 6);
    h.c.body(h.c.c("metal_dark"), 2);
}

void hedgehog(Head& h) {
    const int spikes = 6 + 2 * h.level;
    const double len = h.firing ? 30 : 24;
    for (int i = 0; i < spikes; ++i) {
        h.c.save();
        h.c.translate(kCx, kCy);
        h.c.rotate(360.0 * i / spikes);
        h.c.poly({{-4, -10}, {0, -len}, {4, -10}});
        h.c.body(h.level >= 3 ? h.c.c("gold") : h.c.c("panel_cream"), 2);
        h.c.restore();
    }
    h.c.circle(kCx, kCy, 16);
    h.c.body(h.col, kLine);
    // A friendly face looking up.
    h.c.circle(kCx - 6, kCy - 5, 3);
    h.c.fill(h.c.c("outline"));
    h.c.circle(kCx + 6, kCy - 5, 3);
    h.c.fill(h.c.c("outline"));
    h.c.circle(kCx, kCy - 11, 3.5);
    h.c.fill(h.c.c("outline"));
    h.c.newPath();
}

void tesla(Head& h) {
    // A coil seen from above with two electrodes forward; the beam leaves between them.
    if (h.level >= 3) h.c.glow(kCx, 14, 22, h.c.c("electric").alpha(0.6));
    h.c.circle(kCx, kCy + 4, 19);
    h.c.body(h.col, kLine);
    for (int i = 0; i < h.level + 1; ++i) {
        h.c.circle(kCx, kCy + 4, 15 - i * 4.0);
        h.c.stroke(i % 2 ? h.c.c("metal") : h.c.c("gold_deep"), 2.5);
        h.c.newPath();
    }
    for (int side : {-1, 1}) {
        h.c.roundRect(kCx + side * 7.0 - 3, 8, 6, kCy - 8, 3);
        h.c.body(h.c.c("metal_dark"), 2);
        h.c.circle(kCx + side * 7.0, 8, 5);
        h.c.body(h.level >= 3 ? h.c.c("gold") : h.c.c("electric"), 2);
    }
    h.c.poly({{kCx - 5, 10}, {kCx - 1, 6}, {kCx + 1, 11}, {kCx + 5, 7}}, false);
    h.c.stroke(h.c.c("spark"), 2);
    h.c.newPath();
    h.c.circle(kCx, kCy + 4, 5);
    h.c.body(h.c.c("spark"), 2);
}

void acid(Head& h) {
    // A round tank with a window on its green brew and a spout forward.
    h.glow3();
    h.c.roundRect(kCx - 4, 8, 8, kCy - 12, 3);
    h.c.body(h.c.c("metal"), kLine);
    h.c.roundRect(kCx - 7, 6, 14, 6, 3);
    h.c.body(h.trim(), 2);
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            h.c.circle(kCx + side * 17.0, kCy + 16, 8);
            h.c.body(h.c.c("metal_dark"), 2.5);
            h.c.circle(kCx + side * 17.0, kCy + 16, 4.5);
            h.c.fill(h.col);
            h.c.newPath();
        }
    h.c.circle(kCx, kCy + 4, 18);
    h.c.body(h.c.c("metal_dark"), kLine);
    h.c.circle(kCx, kCy + 4, 12);
    h.c.fill(h.col);
    h.c.stroke(h.c.c("outline"), 2);
    h.c.newPath();
    for (int i = 0; i < h.level + 1; ++i) {
        h.c.circle(kCx - 5 + i * 4.5, kCy + 6 - (i % 2) * 5, 2.5);
        h.c.fill(h.c.c("white").alpha(0.75));
        h.c.newPath();
    }
    if (h.firing) {
        h.c.blob({{kCx, 0}, {kCx + 5, 6}, {kCx, 10}, {kCx - 5, 6}});
        h.c.body(h.c.c("acid"), 2);
    }
}

void shockDome(Head& h) {
    if (h.firing) h.c.glow(kCx, kCy, 30, h.col.lighter(0.4).alpha(0.8));
    h.c.newPath();
    cairo_arc(h.c.cr(), kCx, kCy + 10, 22, kPi, 2 * kPi);
    cairo_close_path(h.c.cr());
    h.c.body(h.col, kLine);
    h.c.roundRect(kCx - 24, kCy + 8, 48, 8, 3);
    h.c.body(h.c.c("metal"), 2.5);
    for (int i = 0; i < h.level; ++i) {
        h.c.newPath();
        cairo_arc(h.c.cr(), kCx, kCy + 10, 13 - i * 4.0, kPi, 2 * kPi);
        h.c.stroke(h.level >= 3 ? h.c.c("gold") : h.c.c("white").alpha(0.7), 2);
        h.c.newPath();
    }
    h.c.line(kCx, kCy - 12, kCx, 8, h.c.c("outline"), 5);
    h.c.line(kCx, kCy - 12, kCx, 8, h.c.c("metal"), 2.5);
    h.c.circle(kCx, 8, 5);
    h.c.body(h.firing ? h.c.c("spark") : h.c.c("red"), 2);
}

void bubbles(Head& h) {
    h.glow3();
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            h.c.line(kCx + side * 8.0, kCy, kCx + side * 17.0, 18, h.c.c("outline"), 5);
            h.c.line(kCx + side * 8.0, kCy, kCx + side * 17.0, 18, h.c.c("panel_tan"), 2.5);
            h.c.circle(kCx + side * 18.0, 15, 5.5);
            h.c.stroke(h.c.c("outline"), 4.5);
            h.c.stroke(h.level >= 3 ? h.c.c("gold") : h.col.lighter(0.4), 2.5);
            h.c.newPath();
        }
    h.c.ellipse(kCx, kCy + 6, 16, 15);
    h.c.body(h.col, kLine);
    h.c.roundRect(kCx - 3, 14, 6, 22, 3);
    h.c.body(h.c.c("panel_tan"), 2);
    h.c.circle(kCx, 12, 8);
    h.c.stroke(h.c.c("outline"), 5);
    h.c.stroke(h.level >= 3 ? h.c.c("gold") : h.c.c("turret_14").lighter(0.4), 3);
    h.c.newPath();
    if (h.firing) {
        h.c.circle(kCx, 6, 8);
        h.c.fill(h.c.c("water_light").alpha(0.6));
        h.c.stroke(h.c.c("white"), 2);
        h.c.newPath();
    }
}

void saw(Head& h) {
    // A launcher body seen from above with the saw blades ready at its front.
    h.glow3();
    const int blades = h.level >= 2 ? 2 : 1;
    for (int b = 0; b < blades; ++b) {
        const double x = blades == 1 ? kCx : kCx + (b == 0 ? -9 : 9);
        h.c.star(x, 16, 10, 13, 9, 0);
        h.c.body(h.c.c("metal"), 2);
        h.c.circle(x, 16, 4);
        h.c.body(h.level >= 3 ? h.c.c("gold") : h.c.c("red"), 1.5);
    }
    h.c.roundRect(kCx - 17, 22, 34, 36, 8);
    h.c.body(h.col, kLine);
    for (int i = 0; i < 3; ++i) {
        h.c.poly({{kCx - 17, 30 + i * 9.0},
                  {kCx - 9, 26 + i * 9.0},
                  {kCx - 9, 31 + i * 9.0},
                  {kCx - 17, 35 + i * 9.0}});
        h.c.fill(h.c.c("red"));
        h.c.newPath();
        h.c.poly({{kCx + 17, 30 + i * 9.0},
                  {kCx + 9, 26 + i * 9.0},
                  {kCx + 9, 31 + i * 9.0},
                  {kCx + 17, 35 + i * 9.0}});
        h.c.fill(h.c.c("red"));
        h.c.newPath();
    }
    h.c.circle(kCx, kCy + 2, 6);
    h.c.body(h.level >= 3 ? h.c.c("gold") : h.c.c("metal_dark"), 2);
}

void missiles(Head& h) {
    const int per = h.level;  // missiles per side
    h.c.roundRect(kCx - 7, 16, 14, 44, 4);
    h.c.body(h.col.darker(0.1), kLine);
    for (int side : {-1, 1})
        for (int i = 0; i < per; ++i) {
            const double x = kCx + side * (12 + i * 8.0);
            const bool gone = h.firing && i == 0;
            if (gone) {
                h.flash(x, 14, 6);
                continue;
            }
            h.c.roundRect(x - 3.5, 14, 7, 34, 3);
            h.c.body(h.c.c("white"), 2);
            h.c.poly({{x - 3.5, 18}, {x, 8}, {x + 3.5, 18}});
            h.c.body(h.level >= 3 ? h.c.c("gold") : h.c.c("red"), 2);
        }
    h.c.roundRect(kCx - 10, 50, 20, 12, 4);
    h.c.body(h.col, kLine);
}

void sunMirror(Head& h) {
    h.c.glow(kCx, 22, 18 + h.level * 5, h.c.c("fire_core").alpha(0.55));
    const int petals = 4 + 2 * h.level;
    for (int i = 0; i < petals; ++i) {
        h.c.save();
        h.c.translate(kCx, kCy);
        h.c.rotate(360.0 * i / petals + 180.0 / petals);
        h.c.ellipse(0, -17, 5, 9);
        h.c.body(h.level >= 3 ? h.c.c("gold") : h.col.darker(0.1), 2);
        h.c.restore();
    }
    h.c.circle(kCx, kCy, 15);
    h.c.body(h.col, kLine);
    h.c.circle(kCx, kCy, 9);
    h.c.radialFill(kCx - 3, kCy - 3, 10, h.c.c("white"), h.c.c("snow_ice"));
    h.c.outline(2);
    h.c.newPath();
    h.c.line(kCx, kCy - 9, kCx, 6, h.c.c("outline"), 4);
    h.c.line(kCx, kCy - 9, kCx, 6, h.c.c("gold"), 2);
}

void arcane(Head& h) {
    // A rune stone seen from above with a floating orb at its front.
    if (h.firing || h.level >= 3) h.c.glow(kCx, 16, 24, h.c.c("magic").alpha(h.firing ? 0.9 : 0.4));
    std::vector<Pt> p;
    for (int i = 0; i < 5; ++i)
        p.push_back({kCx + 19 * std::cos(-kPi / 2 + i * 2 * kPi / 5),
                     kCy + 6 + 19 * std::sin(-kPi / 2 + i * 2 * kPi / 5)});
    h.c.poly(p);
    h.c.body(h.col.darker(0.2), kLine);
    h.c.circle(kCx, kCy + 6, 11);
    h.c.stroke(h.level >= 2 ? h.c.c("gold") : h.col.lighter(0.35), 2.5);
    h.c.newPath();
    h.c.star(kCx, kCy + 6, 5, 8, 3.5);
    h.c.fill(h.col.lighter(0.4));
    h.c.newPath();
    if (h.level >= 2) {
        h.c.ellipse(kCx, 16, 17, 5);
        h.c.stroke(h.c.c("outline"), 5);
        h.c.stroke(h.level >= 3 ? h.c.c("gold") : h.col.lighter(0.3), 3);
        h.c.newPath();
    }
    h.c.circle(kCx, 16, 10);
    h.c.radialFill(kCx - 3, 13, 12, h.c.c("white"), h.c.c("magic"));
    h.c.outline(kLine);
    h.c.newPath();
    h.c.star(kCx, 16, 4, 5, 1.8, -90);
    h.c.fill(h.c.c("white"));
    h.c.newPath();
}

}  // namespace

const Color& turretColor(const Canvas& c, int kind) {
    return c.c("turret_" + std::to_string(kind));
}

void drawTurretHead(Canvas& c, int kind, int level, int frame) {
    Head h{c, kind, level, frame == 2, turretColor(c, kind)};
    // Each level grows a little around the pivot, so an upgrade reads as growth.
    const double grow = 1.0 + 0.06 * (level - 1);
    c.save();
    c.translate(kCx, kCy);
    c.scale(grow, grow);
    c.translate(-kCx, -kCy);
    switch (kind) {
        case 1:
            gatling(h);
            break;
        case 2:
            rocket(h);
            break;
        case 3:
            starSpinner(h);
            break;
        case 4:
            frost(h);
            break;
        case 5:
            waterJet(h);
            break;
        case 6:
            flame(h);
            break;
        case 7:
            crossbow(h);
            break;
        case 8:
            goo(h);
            break;
        case 9:
            cannon(h);
            break;
        case 10:
            hedgehog(h);
            break;
        case 11:
            tesla(h);
            break;
        case 12:
            acid(h);
            break;
        case 13:
            shockDome(h);
            break;
        case 14:
            bubbles(h);
            break;
        case 15:
            saw(h);
            break;
        case 16:
            missiles(h);
            break;
        case 17:
            sunMirror(h);
            break;
        default:
            arcane(h);
            break;
    }
    c.restore();
}

void drawTurretBase(Canvas& c, int kind) {
    const double s = 56, m = s / 2;
    const Color col = turretColor(c, kind);
    c.dropShadow(m, m + 5, 25, 21);
    // Silhouettes vary by kind: round, square, hexagonal, star-shaped.
    const int shape = kind % 4;
    auto outlinePath = [&](double r) {
        if (shape == 0)
            c.circle(m, m, r);
        else if (shape == 1)
            c.roundRect(m - r, m - r, 2 * r, 2 * r, r * 0.35);
        else if (shape == 2) {
            std::vector<Pt> p;
            for (int i = 0; i < 6; ++i)
                p.push_back({m + r * std::cos(kPi / 3 * i), m + r * std::sin(kPi / 3 * i)});
            c.poly(p);
        } else {
            std::vector<Pt> p;
            for (int i = 0; i < 8; ++i)
                p.push_back(
                    {m + r * std::cos(kPi / 4 * i + kPi / 8), m + r * std::sin(kPi / 4 * i + kPi / 8)});
            c.poly(p);
        }
    };
    outlinePath(24);
    c.body(c.c("base_stone"), kLine);
    outlinePath(17);
    c.body(col.darker(0.15), 2.5, false);
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 4 + kPi / 2 * i;
        c.circle(m + 20 * std::cos(a), m + 20 * std::sin(a), 2.4);
        c.body(c.c("metal"), 1.2, false);
    }
}

namespace {

void turretHead(Canvas& c, const Item& it) {
    drawTurretHead(c, it.integer("kind", 1), it.integer("level", 1), it.integer("frame", 1));
}

void turretBase(Canvas& c, const Item& it) {
    drawTurretBase(c, it.integer("kind", 1));
}

}  // namespace

void addTurretRecipes(Recipes& r) {
    r.add("turret_head", turretHead);
    r.add("turret_base", turretBase);
}

}  // namespace artgen
