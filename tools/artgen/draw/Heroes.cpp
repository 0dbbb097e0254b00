// The hero who guards the end of the path: a small knight, 5 idle frames in each of three
// damage states (fresh, bandaged, battered).
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

void drawHero(Canvas& c, int frame) {
    const int state = (frame - 1) / 5;  // 0 fresh, 1 hurt, 2 battered
    const int f = (frame - 1) % 5;      // 0..4, played 0 1 2 3 4 3 2 1
    const double w = 64, g = 77;
    const double breathe = std::sin(f / 4.0 * 3.14159265) * 2.5;
    const double kLine = line::kCharacter;
    c.dropShadow(w / 2, g, 22, 5);
    // Cape behind.
    c.poly({{20, 34 - breathe}, {44, 34 - breathe}, {50 + f * 0.8, g - 4}, {14 - f * 0.5, g - 4}});
    c.body(state == 2 ? c.c("hero_cape").darker(0.25) : c.c("hero_cape"), kLine);
    // Legs and body.
    c.roundRect(22, g - 20, 8, 18, 3);
    c.body(c.c("metal_dark"), 2.5);
    c.roundRect(34, g - 20, 8, 18, 3);
    c.body(c.c("metal_dark"), 2.5);
    c.roundRect(18, 36 - breathe, 28, 26, 9);
    c.body(c.c("hero_armor"), kLine);
    c.roundRect(18, 50 - breathe, 28, 5, 2);
    c.fill(c.c("panel_wood_dark"));
    c.newPath();
    // Head with helmet.
    c.circle(32, 24 - breathe, 13);
    c.body(c.c("skin"), kLine);
    c.newPath();
    cairo_arc(c.cr(), 32, 22 - breathe, 14, 3.14159265, 2 * 3.14159265);
    cairo_close_path(c.cr());
    c.body(c.c("metal"), kLine);
    c.poly({{30, 8 - breathe}, {32, -1 - breathe + 2}, {36, 8 - breathe}});
    c.body(c.c("red"), 2);
    for (double ex : {27.0, 37.0}) {
        c.circle(ex, 26 - breathe, 2.4);
        c.fill(c.c("m_pupil"));
        c.newPath();
    }
    if (state == 0) {
        c.newPath();
        cairo_arc(c.cr(), 32, 30 - breathe, 4, 0.2, 3.0);
        c.stroke(c.c("outline"), 2);
        c.newPath();
    } else {
        c.line(28, 32 - breathe, 36, 32 - breathe, c.c("outline"), 2);
    }
    if (state >= 1) {
        // Bandage across the forehead.
        c.roundRect(20, 15 - breathe, 22, 5, 2);
        c.body(c.c("white"), 1.5);
    }
    if (state == 2) {
        // A sweat drop and a dent: the last lives.
        c.blob({{16, 22 - breathe}, {19, 29 - breathe}, {16, 32 - breathe}, {13, 29 - breathe}});
        c.body(c.c("water_light"), 1.5);
        c.line(36, 12 - breathe, 41, 17 - breathe, c.c("outline"), 2);
        c.line(22, 40 - breathe, 27, 46 - breathe, c.c("outline"), 1.5);
    }
    // Shield and sword.
    c.save();
    c.translate(48, 46 - breathe);
    c.rotate(-20 + f * 6.0);
    c.roundRect(-2, -30, 5, 30, 2);
    c.body(c.c("snow_white"), 2);
    c.roundRect(-6, -2, 13, 4, 2);
    c.body(c.c("gold"), 2);
    c.restore();
    c.blob(
        {{8, 40 - breathe}, {22, 38 - breathe}, {22, 56 - breathe}, {15, 64 - breathe}, {8, 56 - breathe}});
    c.body(state == 2 ? c.c("panel_wood") : c.c("gold"), kLine);
    drawStar(c, 15, 50 - breathe, 4, true);
}

namespace {

void hero(Canvas& c, const Item& it) {
    drawHero(c, it.integer("frame", 1));
}

void cutinHero(Canvas& c, const Item&) {
    // The hero calling down the meteors: large, lit from behind, meteors flying past.
    const double w = c.w(), h = c.h();
    c.glow(w / 2, h * 0.5, h * 0.5, c.c("fire_core").alpha(0.7));
    for (int i = 0; i < 10; ++i) {
        c.save();
        c.translate(w / 2, h * 0.5);
        c.rotate(i * 36.0);
        c.poly({{-5, 0}, {-16, -h * 0.5}, {16, -h * 0.5}, {5, 0}});
        c.fill(c.c("gold").alpha(0.35));
        c.newPath();
        c.restore();
    }
    c.save();
    c.translate(w / 2 - 64 * 1.25, h - 80 * 2.3 - 4);
    c.scale(2.5, 2.3);
    drawHero(c, 5);
    c.restore();
    for (Pt p : {Pt{24, 30}, Pt{w - 30, 60}, Pt{40, h * 0.55}}) {
        c.save();
        c.translate(p.x, p.y);
        drawIcon(c, "meteor", 0, 0, 34);
        c.restore();
    }
}

}  // namespace

void addHeroRecipes(Recipes& r) {
    r.add("hero", hero);
    r.add("cutin_hero", cutinHero);
}

}  // namespace artgen
