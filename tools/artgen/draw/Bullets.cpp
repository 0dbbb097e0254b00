// Bullets (pointing up, the direction of flight), beams (vertical strips that stretch cleanly)
// and the area blast, for every turret kind and level. Frame 2 is the flicker frame.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979;

// A profile across the strip: stops of (x from 0 to 1, colour). Uniform along its length, so the
// vertical stretch that reaches the target never distorts it.
void strip(Canvas& c, const std::vector<std::pair<double, Color>>& stops) {
    const double w = c.w(), h = c.h();
    c.rect(0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    for (const auto& [x, col] : stops) cairo_pattern_add_color_stop_rgba(p, x, col.r, col.g, col.b, col.a);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
}

void lengthLine(Canvas& c, double x, double width, const Color& col) {
    c.rect(x - width / 2, 0, width, c.h());
    c.fill(col);
    c.newPath();
}

void waterBeam(Canvas& c, int level, bool alt) {
    // A solid stream: a dark edge, blue body, pale core and two flow lines that shift between the
    // frames, so the jet seems to rush.
    const double w = c.w();
    const Color edge = c.c("water").darker(0.35), body = c.c("water"), core = c.c("water_light");
    const Color clear = body.alpha(0);
    strip(c, {{0.0, clear},
              {0.08, edge.alpha(0.9)},
              {0.16, body},
              {0.38, core},
              {0.62, core},
              {0.84, body},
              {0.92, edge.alpha(0.9)},
              {1.0, clear}});
    const double k = alt ? 0.06 : 0.0;
    lengthLine(c, w * (0.3 + k), 1.6, c.c("white").alpha(0.75));
    lengthLine(c, w * (0.62 - k), 1.2, c.c("white").alpha(0.55));
    if (level >= 3) lengthLine(c, w * 0.47, 2.2, c.c("white"));
}

void electricBeam(Canvas& c, int level, bool alt) {
    // A soft violet glow with a white-hot core and thin crackle lines either side that jump
    // between the frames.
    const double w = c.w();
    const Color glow = c.c("electric"), core = c.c("spark");
    strip(c, {{0.0, glow.alpha(0)},
              {0.25, glow.alpha(0.55)},
              {0.42, glow.lighter(0.4).alpha(0.9)},
              {0.5, core},
              {0.58, glow.lighter(0.4).alpha(0.9)},
              {0.75, glow.alpha(0.55)},
              {1.0, glow.alpha(0)}});
    lengthLine(c, w * 0.5, level >= 3 ? 3.0 : 2.2, c.c("white"));
    const double off = alt ? 0.28 : 0.2;
    lengthLine(c, w * (0.5 - off), 1.1, core.alpha(0.85));
    lengthLine(c, w * (0.5 + off * 0.8), 1.1, core.alpha(0.7));
}

void sunBeam(Canvas& c, int level, bool alt) {
    // Warm light: a wide gold haze, a white core, fine gold edges.
    const double w = c.w();
    const Color gold = c.c("gold"), core = c.c("fire_core");
    const double a = alt ? 0.8 : 1.0;
    strip(c, {{0.0, gold.alpha(0)},
              {0.14, gold.alpha(0.35 * a)},
              {0.3, core.alpha(0.85 * a)},
              {0.44, c.c("white")},
              {0.56, c.c("white")},
              {0.7, core.alpha(0.85 * a)},
              {0.86, gold.alpha(0.35 * a)},
              {1.0, gold.alpha(0)}});
    lengthLine(c, w * 0.2, 1.2, c.c("gold_deep").alpha(0.8));
    lengthLine(c, w * 0.8, 1.2, c.c("gold_deep").alpha(0.8));
    if (level >= 3) lengthLine(c, w * 0.5, 2.5, c.c("white"));
}

void blast(Canvas& c, const Color& col, int level, bool alt) {
    // A shock ring: nearly clear inside, a bright rim, sparks of electricity on it (turned on the
    // second frame), one inner ring per level.
    const double s = c.w(), m = s / 2, r = m - 8;
    c.circle(m, m, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, r);
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.04);
    cairo_pattern_add_color_stop_rgba(p, 0.7, col.r, col.g, col.b, alt ? 0.14 : 0.2);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, alt ? 0.45 : 0.6);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
    c.stroke(c.c("outline").alpha(0.5), 7);
    c.stroke(col.lighter(0.35), 4.5);
    c.stroke(c.c("white").alpha(0.9), 1.5);
    c.newPath();
    for (int i = 1; i <= level; ++i) {
        c.circle(m, m, r * (0.5 + 0.13 * i));
        c.stroke(c.c("white").alpha(0.35), 2);
        c.newPath();
    }
    const int arcs = 10;
    for (int i = 0; i < arcs; ++i) {
        const double a = (i + (alt ? 0.5 : 0.0)) * 2 * kPi / arcs;
        c.newPath();
        for (int k = 0; k <= 6; ++k) {
            const double aa = a + (k - 3) * 0.045;
            const double rr = r + ((k % 2) ? 5 : -4);
            if (k == 0)
                cairo_move_to(c.cr(), m + std::cos(aa) * rr, m + std::sin(aa) * rr);
            else
                cairo_line_to(c.cr(), m + std::cos(aa) * rr, m + std::sin(aa) * rr);
        }
        c.stroke(c.c("outline").alpha(0.5), 4);
        c.stroke(c.c("spark"), 2);
        c.newPath();
    }
}

// A fading streak behind a bullet (below it, since bullets fly up).
void trail(Canvas& c, double x, double top, double bottom, double width, const Color& col) {
    c.roundRect(x - width / 2, top, width, bottom - top, width / 2);
    c.linearFill(col.alpha(0.85), col.alpha(0), top, bottom);
    c.newPath();
}

void bullet(Canvas& c, const Item& it) {
    const int kind = it.integer("kind", 1), level = it.integer("level", 1);
    const bool alt = it.integer("frame", 1) == 2;
    const double w = c.w(), h = c.h(), m = w / 2;
    const Color col = turretColor(c, kind);
    const Color gold = c.c("gold");
    const double lw = line::kSmall;
    switch (kind) {
        case 1:  // gatling pellet with a tracer streak
            trail(c, m, h * 0.35, h - 1, w * 0.5, c.c("fire_core"));
            c.roundRect(m - w * 0.3, 2, w * 0.6, h * 0.5, w * 0.3);
            c.body(level >= 3 ? gold : c.c("yellow"), lw);
            break;
        case 2:     // rocket with exhaust
        case 16: {  // missile
            c.roundRect(m - w * 0.3, h * 0.18, w * 0.6, h * 0.6, 3);
            c.body(kind == 2 ? c.c("white") : col.lighter(0.3), lw);
            c.poly({{m - w * 0.3, h * 0.22}, {m, 2}, {m + w * 0.3, h * 0.22}});
            c.body(kind == 2 ? col : c.c("red"), lw);
            c.poly({{2, h * 0.78}, {m - w * 0.3, h * 0.55}, {m - w * 0.3, h * 0.78}});
            c.body(col.darker(0.2), 1.5);
            c.poly({{w - 2, h * 0.78}, {m + w * 0.3, h * 0.55}, {m + w * 0.3, h * 0.78}});
            c.body(col.darker(0.2), 1.5);
            c.poly({{m - w * 0.24, h * 0.79}, {m, h - (alt ? 5 : 1)}, {m + w * 0.24, h * 0.79}});
            c.body(c.c("fire_mid"), 1.5, false);
            c.poly({{m - w * 0.12, h * 0.8}, {m, h - (alt ? 9 : 5)}, {m + w * 0.12, h * 0.8}});
            c.fill(c.c("fire_core"));
            c.newPath();
            break;
        }
        case 3:  // spinning star
            c.star(m, h / 2, 4 + level, w / 2 - 2, w * 0.2, alt ? -60 : -90);
            c.body(level >= 3 ? gold : col, lw);
            break;
        case 4:  // ice shard
            c.poly({{m, 2}, {w - 2, h * 0.4}, {m, h - 2}, {2, h * 0.4}});
            c.body(alt ? c.c("ice_core") : col, lw);
            break;
        case 5:
            waterBeam(c, level, alt);
            break;
        case 11:
            electricBeam(c, level, alt);
            break;
        case 17:
            sunBeam(c, level, alt);
            break;
        case 6: {  // fireball: a round head flying up, three flame tongues trailing below
            const double r = w / 2 - 3, cy = r + 2.5;
            c.glow(m, cy, w / 2, c.c("fire_mid").alpha(0.6));
            const double sway = alt ? 2 : -1;
            for (int i = -1; i <= 1; ++i) {
                const double x = m + i * r * 0.55, len = i == 0 ? h - cy - 1.5 : (h - cy) * 0.72;
                c.newPath();
                cairo_move_to(c.cr(), x - r * 0.45, cy);
                cairo_curve_to(c.cr(), x - r * 0.45, cy + len * 0.6, x + sway * 0.5, cy + len * 0.8, x + sway,
                               cy + len);
                cairo_curve_to(c.cr(), x + r * 0.2, cy + len * 0.6, x + r * 0.45, cy + len * 0.4,
                               x + r * 0.45, cy);
                cairo_close_path(c.cr());
                c.linearFill(c.c("fire_mid"), c.c("fire_outer").alpha(0.1), cy, cy + len);
                c.newPath();
            }
            c.circle(m, cy, r);
            c.body(c.c("fire_outer"), lw, false);
            c.circle(m, cy + 0.5, r * 0.68);
            c.fill(c.c("fire_mid"));
            c.circle(m - 1, cy - 0.5, r * 0.38);
            c.fill(alt ? c.c("white") : c.c("fire_core"));
            c.newPath();
            break;
        }
        case 7:  // crossbow bolt
            c.roundRect(m - 1.5, 6, 3, h - 10, 1.5);
            c.body(c.c("panel_wood"), 1.5);
            c.poly({{m - 4.5, 9}, {m, 1}, {m + 4.5, 9}});
            c.body(level >= 3 ? gold : c.c("metal"), 1.5);
            c.poly({{m - 4.5, h - 2}, {m, h - 9}, {m + 4.5, h - 2}});
            c.body(c.c("red"), 1.5);
            break;
        case 8:  // goo ball, wobbling between the frames, a drip behind
            c.circle(m + 1, h - 3.5, 2);
            c.body(c.c("goo"), 1.2, false);
            c.ellipse(m, h * 0.44, w / 2 - (alt ? 3 : 2), w / 2 - (alt ? 2 : 3));
            c.body(c.c("goo"), lw);
            break;
        case 9:  // cannonball with a smoke puff behind on the second frame
            if (alt) {
                c.circle(m + 3, h - 5, 4);
                c.fill(c.c("smoke_light").alpha(0.7));
                c.newPath();
            }
            c.circle(m, h / 2 - 1, w / 2 - 3);
            c.body(level >= 3 ? c.c("metal_dark").mix(gold, 0.4) : c.c("metal_dark"), lw);
            break;
        case 10:  // spike
            c.poly({{m, 1}, {w - 2, h - 3}, {m, h - 7}, {2, h - 3}});
            c.body(level >= 3 ? gold : c.c("panel_cream"), 1.5);
            break;
        case 12: {  // acid blob with droplets flung behind it
            const double r = w / 2 - 2;
            c.circle(m + (alt ? 1.5 : -1.5), h - 2.8, 1.8);
            c.body(c.c("acid"), 1, false);
            c.circle(m + (alt ? -1 : 1), h - r - 5.5, 2.6);
            c.body(c.c("acid"), 1.2, false);
            c.ellipse(m, r + 2, r, r * 1.08);
            c.body(level >= 3 ? c.c("acid").mix(gold, 0.3) : c.c("acid"), lw);
            c.circle(m + r * 0.3, r + 3.5, r * 0.22);
            c.fill(c.c("acid").lighter(0.6));
            c.newPath();
            break;
        }
        case 13:
            blast(c, col, level, alt);
            break;
        case 14:  // bubble
            c.circle(m, h / 2, w / 2 - 2);
            c.fill(c.c("water_light").alpha(alt ? 0.4 : 0.55));
            c.stroke(col.lighter(0.3), 2);
            c.newPath();
            c.circle(m - w * 0.15, h * 0.35, w * 0.1);
            c.fill(c.c("white"));
            c.newPath();
            break;
        case 15:  // saw blade
            c.star(m, h / 2, 10, w / 2 - 2, w * 0.32, alt ? -72 : -90);
            c.body(level >= 3 ? gold : c.c("metal"), lw);
            c.circle(m, h / 2, w * 0.12);
            c.body(c.c("red"), 1.5);
            break;
        default:  // arcane orb with a sparkle trail
            c.glow(m, h / 2, w / 2, c.c("magic").alpha(0.7));
            c.star(m + (alt ? 2 : -2), h - 4, 4, 3.5, 0.9);
            c.fill(c.c("white"));
            c.newPath();
            c.circle(m, h / 2, w * 0.3);
            c.radialFill(m - 2, h / 2 - 2, w * 0.3, c.c("white"), alt ? c.c("violet") : c.c("magic"));
            c.outline(1.5);
            c.newPath();
            break;
    }
}

}  // namespace

void addBulletRecipes(Recipes& r) {
    r.add("bullet", bullet);
}

}  // namespace artgen
