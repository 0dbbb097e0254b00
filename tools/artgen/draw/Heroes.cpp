// The hero who guards the end of the path: a small knight, 5 idle frames in each of three
// damage states (fresh, bandaged, battered).
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

void drawHero(Canvas& c, int frame) {
    const int state = (frame - 1) / 5;  // 0 fresh, 1 hurt, 2 battered
    const int f = (frame - 1) % 5;      // 0..4, played 0 1 2 3 4 3 2 1
    constexpr double kPi = 3.14159265358979;
    const double w = 64, g = 77, cx = w / 2;
    // Eased, so the ping-pong playback breathes smoothly: 0 at frame 0, 1 at frame 4.
    const double e = (1 - std::cos(f / 4.0 * kPi)) / 2;
    const double b = -2.0 * e;  // the upper body rises as he breathes in
    const double kLine = line::kCharacter;
    const Color armor = c.c("hero_armor").darker(state == 2 ? 0.12 : 0.0);
    const Color cape = state == 2 ? c.c("hero_cape").darker(0.2) : c.c("hero_cape");
    c.dropShadow(cx, g, 22, 4.5);

    // Cape behind, swaying; torn at the hem when battered.
    {
        const double sway = 2.5 * e;
        std::vector<Pt> p = {{20, 36 + b}, {44, 36 + b}, {51 + sway, g - 5}};
        if (state == 2)
            for (int i = 0; i < 5; ++i) p.push_back({47 + sway - i * 7.5, g - 5 - (i % 2 ? 6.0 : 0.0)});
        else
            p.push_back({cx + sway * 0.5, g - 2});
        p.push_back({13 + sway * 0.6, g - 5});
        c.poly(p);
        c.body(cape, kLine);
    }
    // Legs and boots.
    for (double x : {25.0, 39.0}) {
        c.roundRect(x - 4, g - 18, 8, 13, 3);
        c.body(c.c("metal_dark"), 2.5);
        c.roundRect(x - 5.5, g - 8, 11, 8, 3.5);
        c.body(c.c("panel_wood_dark"), 2.5);
    }
    // Breastplate with a lighter middle plate, a gold star and a belt.
    c.roundRect(18, 36 + b, 28, 26, 9);
    c.body(armor, kLine);
    c.roundRect(25, 39 + b, 14, 16, 5);
    c.fill(armor.lighter(0.25));
    c.newPath();
    c.star(cx, 46 + b, 5, 4.5, 2);
    c.body(c.c("gold"), 1.2, false);
    c.roundRect(18.5, 54 + b, 27, 5, 2);
    c.fill(c.c("panel_wood_dark"));
    c.newPath();
    c.roundRect(cx - 3.5, 53.5 + b, 7, 6, 1.5);
    c.body(c.c("gold"), 1.5, false);
    if (state >= 1) {
        // A dent and a scratch on the plate.
        c.line(38, 41 + b, 42, 47 + b, c.c("outline"), 1.5);
        c.line(40, 41 + b, 43, 45 + b, c.c("white").alpha(0.6), 1);
    }
    // Shoulder plates.
    for (double x : {19.0, 45.0}) {
        c.ellipse(x, 39 + b, 6.5, 5);
        c.body(c.c("metal"), 2.5);
    }

    // Head: face, helmet with nose guard and plume.
    const double hy = 25 + b;
    const double tilt = state == 2 ? 7 : 0;
    c.circle(cx, hy, 12.5);
    c.body(c.c("skin"), kLine);
    c.ellipse(cx - 7, hy + 4, 3, 1.8);
    c.fill(c.c("m_cheek").alpha(state == 2 ? 0.3 : 0.6));
    c.ellipse(cx + 7, hy + 4, 3, 1.8);
    c.fill(c.c("m_cheek").alpha(state == 2 ? 0.3 : 0.6));
    c.newPath();
    // Eyes: open and bright, then worried, then one black eye.
    for (int side : {-1, 1}) {
        const double ex = cx + side * 5.0, ey = hy + 2.5;
        if (state == 2 && side == 1) {
            c.circle(ex, ey, 4);
            c.fill(c.c("violet").alpha(0.45));
            c.newPath();
            c.line(ex - 2.5, ey, ex + 2.5, ey, c.c("outline"), 2);
            continue;
        }
        c.ellipse(ex, ey, 2.3, 2.8);
        c.fill(c.c("m_pupil"));
        c.newPath();
        c.circle(ex + 0.8, ey - 1, 0.9);
        c.fill(c.c("white"));
        c.newPath();
        if (state >= 1)
            c.line(ex - side * 3.0, ey - 4.5 + (state == 2 ? 0.5 : 0), ex + side * 2.0,
                   ey - 5.5 - (state == 2 ? 1 : 0), c.c("outline"), 1.5);
    }
    if (state == 0) {
        c.newPath();
        cairo_arc(c.cr(), cx, hy + 5, 4, 0.25, kPi - 0.25);
        cairo_close_path(c.cr());
        c.fill(c.c("m_mouth"));
        c.outline(1.5);
        c.newPath();
    } else if (state == 1) {
        c.line(cx - 3, hy + 7, cx + 3, hy + 6.5, c.c("outline"), 1.8);
        // A plaster on the cheek.
        c.save();
        c.translate(cx - 8.5, hy + 7);
        c.rotate(-30);
        c.roundRect(-3, -1.5, 6, 3, 1);
        c.body(c.c("panel_tan"), 1.2, false);
        c.restore();
    } else {
        c.newPath();
        cairo_move_to(c.cr(), cx - 4, hy + 8);
        cairo_curve_to(c.cr(), cx - 2, hy + 5.5, cx + 2, hy + 5.5, cx + 4, hy + 8);
        c.stroke(c.c("outline"), 1.8);
        c.newPath();
    }
    c.save();
    c.translate(cx, hy);
    c.rotate(tilt);
    c.newPath();
    cairo_arc(c.cr(), 0, -4, 14, kPi, 2 * kPi);
    cairo_line_to(c.cr(), 14, -3);
    cairo_line_to(c.cr(), -14, -3);
    cairo_close_path(c.cr());
    c.body(c.c("metal"), kLine);
    c.roundRect(-14.5, -7, 29, 5, 2);
    c.body(state == 2 ? c.c("metal_dark") : c.c("gold"), 2);
    c.roundRect(-1.8, -5, 3.6, 9, 1.5);
    c.body(c.c("metal"), 1.5);
    // The plume waves with the breath; bent over when battered.
    const double wave = 2 * e;
    c.newPath();
    cairo_move_to(c.cr(), -3, -17);
    if (state == 2)
        cairo_curve_to(c.cr(), 2, -25, 12, -23, 14 + wave, -15);
    else
        cairo_curve_to(c.cr(), -2, -25, 8, -28.5, 12 + wave, -23.5);
    cairo_curve_to(c.cr(), 6, -23, 5, -19, 4, -16);
    cairo_close_path(c.cr());
    c.body(c.c("red"), 2);
    if (state >= 1) {
        // Bandage round the helmet's rim.
        c.roundRect(-13, -7.5, 26, 5.5, 2);
        c.body(c.c("white"), 1.5, false);
        c.line(-4, -7, -6, -2, c.c("panel_tan"), 1);
        c.line(4, -7, 2, -2, c.c("panel_tan"), 1);
    }
    c.restore();
    if (state == 2) {
        // Sweat drops.
        for (Pt p : {Pt{14, hy - 2}, Pt{50, hy + 6}}) {
            c.newPath();
            cairo_move_to(c.cr(), p.x, p.y - 4);
            cairo_curve_to(c.cr(), p.x + 3, p.y, p.x + 3, p.y + 3, p.x, p.y + 3);
            cairo_curve_to(c.cr(), p.x - 3, p.y + 3, p.x - 3, p.y, p.x, p.y - 4);
            cairo_close_path(c.cr());
            c.body(c.c("water_light"), 1.2, false);
        }
    }

    // Sword in the right hand, raised; it glints in the middle frame of the fresh state.
    c.save();
    c.translate(49, 53 + b);
    c.rotate(-14 + 8 * e + (state == 2 ? 16 : 0));
    c.poly({{-2.8, -8}, {-2.8, -34}, {0, -38}, {2.8, -34}, {2.8, -8}});
    c.body(c.c("snow_white"), 2);
    c.line(0, -10, 0, -33, c.c("metal").alpha(0.6), 1);
    if (state == 2) {
        c.poly({{2.8, -26}, {0.5, -24}, {2.8, -22}});
        c.fill(c.c("outline"));
        c.newPath();
    }
    c.roundRect(-7.5, -9, 15, 4, 2);
    c.body(c.c("gold"), 2);
    c.roundRect(-2, -5, 4, 8, 1.5);
    c.body(c.c("panel_wood_dark"), 1.5);
    c.circle(0, 4, 2.5);
    c.body(c.c("gold"), 1.2);
    if (state == 0 && f == 2) {
        c.star(1, -30, 4, 6, 1.2);
        c.fill(c.c("white"));
        c.newPath();
    }
    c.restore();
    c.circle(49, 53 + b, 4.5);
    c.body(c.c("metal"), 2);

    // Shield on the left arm: a heater shield, gold rim, red field, gold star; cracked at the end.
    auto shield = [&] {
        c.newPath();
        cairo_move_to(c.cr(), 6, 39 + b);
        cairo_line_to(c.cr(), 24, 39 + b);
        cairo_curve_to(c.cr(), 24, 54 + b, 20, 61 + b, 15, 65 + b);
        cairo_curve_to(c.cr(), 10, 61 + b, 6, 54 + b, 6, 39 + b);
        cairo_close_path(c.cr());
    };
    shield();
    c.shaded(state == 2 ? c.c("panel_wood") : c.c("gold"), true);
    c.outline(kLine);
    c.newPath();
    c.save();
    c.translate(15, 51 + b);
    c.scale(0.74, 0.74);
    c.translate(-15, -51 - b);
    shield();
    c.restore();
    c.fill(state == 2 ? c.c("panel_wood").darker(0.15) : cape);
    c.newPath();
    c.star(15, 49 + b, 5, 5, 2.3);
    c.body(state == 2 ? c.c("panel_tan") : c.c("gold"), 1.2, false);
    if (state == 2) {
        c.poly({{12, 39 + b}, {15, 46 + b}, {13, 52 + b}, {17, 60 + b}}, false);
        c.stroke(c.c("outline"), 1.8);
        c.newPath();
    } else if (state == 1) {
        c.line(18, 53 + b, 21, 57 + b, c.c("outline"), 1.5);
    }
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
