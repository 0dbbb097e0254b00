// Bullets (pointing up, the direction of flight), beams (vertical strips that stretch cleanly)
// and the area blast, for every turret kind and level. Frame 2 is the flicker frame.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

void beam(Canvas& c, const Color& core, const Color& edge, int level, bool alt) {
    // Uniform along its length, so a vertical stretch never distorts it.
    const double w = c.w(), h = c.h();
    const double k = alt ? 0.86 : 1.0;
    c.rect(0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, edge.r, edge.g, edge.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5 - 0.32 * k, edge.r, edge.g, edge.b, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0.5 - 0.12 * k, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5 + 0.12 * k, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5 + 0.32 * k, edge.r, edge.g, edge.b, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
    if (level >= 3) {
        c.rect(w * 0.47, 0, w * 0.06, h);
        c.fill(c.c("white"));
        c.newPath();
    }
}

void blast(Canvas& c, const Color& col, int level, bool alt) {
    const double s = c.w(), m = s / 2;
    c.circle(m, m, m - 3);
    c.radialFill(m, m, m, col.alpha(0.05), col.alpha(alt ? 0.35 : 0.5));
    c.stroke(col.lighter(0.5).alpha(0.9), 5);
    c.newPath();
    for (int i = 1; i <= level; ++i) {
        c.circle(m, m, (m - 3) * (0.45 + 0.15 * i));
        c.stroke(c.c("white").alpha(0.45), 2.5);
        c.newPath();
    }
}

void bullet(Canvas& c, const Item& it) {
    const int kind = it.integer("kind", 1), level = it.integer("level", 1);
    const bool alt = it.integer("frame", 1) == 2;
    const double w = c.w(), h = c.h(), m = w / 2;
    const Color col = turretColor(c, kind);
    const Color gold = c.c("gold");
    const double lw = line::kSmall;
    switch (kind) {
        case 1:  // gatling pellet
            c.roundRect(2, 2, w - 4, h - 4, (w - 4) / 2);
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
            c.poly({{m - w * 0.22, h * 0.8}, {m, h - (alt ? 4 : 1)}, {m + w * 0.22, h * 0.8}});
            c.body(c.c("fire_mid"), 1.5, false);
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
            beam(c, c.c("water_light"), c.c("water"), level, alt);
            break;
        case 11:
            beam(c, c.c("spark"), c.c("electric"), level, alt);
            break;
        case 17:
            beam(c, c.c("white"), c.c("fire_core"), level, alt);
            break;
        case 6:  // fireball
            c.blob({{m, 2}, {w - 3, h * 0.5}, {w * 0.8, h - 4}, {m, h - 2}, {w * 0.2, h - 4}, {3, h * 0.5}});
            c.body(c.c("fire_outer"), lw, false);
            c.circle(m, h * 0.64, w * 0.28);
            c.fill(alt ? c.c("fire_core") : c.c("fire_mid"));
            c.newPath();
            break;
        case 7:  // crossbow bolt
            c.roundRect(m - 1.5, 6, 3, h - 10, 1.5);
            c.body(c.c("panel_wood"), 1.5);
            c.poly({{m - 4.5, 9}, {m, 1}, {m + 4.5, 9}});
            c.body(level >= 3 ? gold : c.c("metal"), 1.5);
            c.poly({{m - 4.5, h - 2}, {m, h - 9}, {m + 4.5, h - 2}});
            c.body(c.c("red"), 1.5);
            break;
        case 8:  // goo ball
            c.blob({{m, 2}, {w - 2, h * 0.55}, {m, h - 2}, {2, h * 0.55}});
            c.body(alt ? c.c("goo").lighter(0.2) : c.c("goo"), lw);
            break;
        case 9:  // cannonball
            c.circle(m, h / 2, w / 2 - 2);
            c.body(level >= 3 ? c.c("metal_dark").mix(gold, 0.4) : c.c("metal_dark"), lw);
            break;
        case 10:  // spike
            c.poly({{m, 1}, {w - 2, h - 3}, {m, h - 7}, {2, h - 3}});
            c.body(level >= 3 ? gold : c.c("panel_cream"), 1.5);
            break;
        case 12:  // acid drop
            c.blob({{m, 2}, {w - 2, h * 0.62}, {m, h - 2}, {2, h * 0.62}});
            c.body(c.c("acid"), lw);
            break;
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
        default:  // arcane orb
            c.glow(m, h / 2, w / 2, c.c("magic").alpha(0.7));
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
