// Status effects, explosions, death puffs, the level-up flash, hit splashes, the meteor and the
// soft particle dots.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979;

void flameTongue(Canvas& c, double x, double base, double w, double hgt, double lean) {
    c.blob({{x - w / 2, base},
            {x - w * 0.4, base - hgt * 0.5},
            {x + lean, base - hgt},
            {x + w * 0.45, base - hgt * 0.45},
            {x + w / 2, base}});
}

void buffBurn(Canvas& c, const Item& it) {
    const int f = it.integer("frame", 1);
    const double w = c.w(), h = c.h();
    const double t = (f - 1) / 6.0 * 2 * kPi;
    for (int i = 0; i < 3; ++i) {
        const double x = w * (0.3 + 0.2 * i);
        const double hgt = h * (0.55 + 0.25 * std::sin(t + i * 2.1));
        flameTongue(c, x, h - 6, w * 0.3, hgt, 4 * std::sin(t * 2 + i));
        c.body(c.c("fire_outer"), line::kSmall, false);
        flameTongue(c, x, h - 8, w * 0.16, hgt * 0.6, 2 * std::sin(t * 2 + i));
        c.fill(c.c("fire_core"));
        c.newPath();
    }
}

void buffIce(Canvas& c, const Item&) {
    // An ice block round the feet: the monster is stuck.
    const double w = c.w(), h = c.h();
    c.poly({{6, h - 4}, {4, h * 0.3}, {w * 0.3, 6}, {w * 0.72, 10}, {w - 4, h * 0.28}, {w - 6, h - 4}});
    c.fill(c.c("ice_mid").alpha(0.55));
    c.stroke(c.c("outline"), line::kSmall + 1);
    c.newPath();
    c.poly({{12, h * 0.36}, {w * 0.32, 12}, {w * 0.4, 16}, {18, h * 0.46}});
    c.fill(c.c("white").alpha(0.7));
    c.newPath();
    c.line(w * 0.6, h * 0.4, w * 0.75, h * 0.7, c.c("white").alpha(0.8), 2);
}

void buffStun(Canvas& c, const Item& it) {
    // Little stars circling above the head.
    const int f = it.integer("frame", 1);
    const double w = c.w(), h = c.h();
    c.ellipse(w / 2, h / 2, w * 0.4, h * 0.22);
    c.stroke(c.c("yellow").alpha(0.5), 2);
    c.newPath();
    for (int i = 0; i < 3; ++i) {
        const double a = (f - 1) / 5.0 * 2 * kPi + i * 2 * kPi / 3;
        const double x = w / 2 + std::cos(a) * w * 0.4, y = h / 2 + std::sin(a) * h * 0.22;
        drawStar(c, x, y, 8 + 2 * std::sin(a), true);
    }
}

void buffCloud(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.blob({{6, h * 0.55},
            {10, h * 0.25},
            {w * 0.35, 4},
            {w * 0.62, 6},
            {w - 8, h * 0.3},
            {w - 6, h * 0.58},
            {w / 2, h * 0.66}});
    c.body(c.c("slate").lighter(0.35), line::kSmall);
    for (double x : {0.3, 0.52, 0.74}) {
        c.blob({{w * x, h * 0.7}, {w * x + 4, h * 0.86}, {w * x, h - 2}, {w * x - 4, h * 0.86}});
        c.body(c.c("water"), 1.5);
    }
}

void buffPuddle(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    c.fill(c.c("acid").alpha(0.7));
    c.outline(line::kSmall);
    c.newPath();
    for (double r : {0.3, 0.16}) {
        c.ellipse(w / 2, h / 2, w * r, h * r);
        c.stroke(c.c("white").alpha(0.6), 2);
        c.newPath();
    }
}

void buffGoo(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.blob({{4, h - 6},
            {10, h * 0.4},
            {w * 0.3, h * 0.25},
            {w * 0.5, 4},
            {w * 0.7, h * 0.28},
            {w - 10, h * 0.4},
            {w - 4, h - 6}});
    c.body(c.c("goo"), line::kSmall);
    c.circle(w * 0.35, h * 0.5, 4);
    c.fill(c.c("white").alpha(0.5));
    c.newPath();
}

void deathPuff(Canvas& c, const Item& it) {
    // A cartoon poof: a flash, then a ring of smoke balls that swell and fade, with sparks.
    const int f = it.integer("frame", 1);
    const double m = c.w() / 2;
    const double t = (f - 1) / 5.0;
    if (f <= 2) c.glow(m, m, m * 0.8, c.c("white").alpha(0.8 - 0.3 * f));
    const double r = m * (0.18 + 0.42 * t);
    const double ball = m * (0.34 - 0.14 * t);
    const double alpha = f <= 3 ? 1.0 : 1.0 - (f - 3) * 0.28;
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * kPi / 7 + t * 0.8;
        c.circle(m + std::cos(a) * r, m + std::sin(a) * r * 0.9, ball * (i % 2 ? 0.85 : 1.0));
        c.fill(c.c("smoke_light").lighter(0.3).alpha(alpha));
        c.stroke(c.c("outline").alpha(0.7 * alpha), 2);
        c.newPath();
    }
    if (f <= 3) {
        c.circle(m, m, m * 0.3 * (1 - t));
        c.fill(c.c("white").alpha(alpha));
        c.newPath();
    }
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2 + kPi / 4;
        const double d = m * (0.3 + 0.6 * t);
        if (f < 6) drawStar(c, m + std::cos(a) * d, m + std::sin(a) * d, 5 * (1 - t * 0.6), true);
    }
}

void explosion(Canvas& c, const Item& it) {
    const int f = it.integer("frame", 1);
    const double m = c.w() / 2;
    const double t = (f - 1) / 4.0;
    if (f <= 3) {
        c.glow(m, m, m * (0.6 + 0.4 * t), c.c("fire_core").alpha(0.9));
        c.star(m, m, 9, m * (0.5 + 0.4 * t), m * (0.3 + 0.2 * t), -90 + f * 12);
        c.body(c.c("fire_mid"), 2, false);
        c.circle(m, m, m * (0.3 + 0.1 * t));
        c.fill(c.c("fire_core"));
        c.newPath();
    } else {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * kPi / 5;
            c.circle(m + std::cos(a) * m * 0.45, m + std::sin(a) * m * 0.45, m * (0.3 - 0.08 * (f - 4)));
            c.fill(c.c("smoke").alpha(0.7 - 0.25 * (f - 4)));
            c.newPath();
        }
    }
}

void levelupFlash(Canvas& c, const Item& it) {
    const int f = it.integer("frame", 1);
    const double w = c.w(), h = c.h();
    const double t = (f - 1) / 7.0;
    const double alpha = f < 6 ? 1.0 : 1.0 - (f - 5) / 3.0;
    c.rect(w * 0.2, 0, w * 0.6, h);
    c.linearFill(c.c("gold").alpha(0), c.c("gold").alpha(0.5 * alpha), 0, h);
    c.newPath();
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.2 + 0.2 * i), y = h * (1 - std::fmod(t + i * 0.27, 1.0));
        drawStar(c, x, y, 5 + i % 2 * 2, true);
    }
    const double ay = h * (0.7 - 0.5 * t);
    c.save();
    c.translate(w / 2, ay);
    drawIcon(c, "upgrade", 0, 0, 40);
    c.restore();
}

void hitSplash(Canvas& c, const Item& it) {
    const int kind = it.integer("kind", 1);
    const double m = c.w() / 2;
    const Color col = turretColor(c, kind);
    c.star(m, m, 8, m - 3, m * 0.45, -90);
    c.body(col.lighter(0.35), line::kSmall, false);
    c.star(m, m, 8, m * 0.5, m * 0.22, -70);
    c.fill(c.c("white"));
    c.newPath();
}

void beamHitMarker(Canvas& c, const Item&) {
    const double m = c.w() / 2;
    c.glow(m, m, m, c.c("spark").alpha(0.7));
    for (int i = 0; i < 4; ++i) {
        c.save();
        c.translate(m, m);
        c.rotate(90.0 * i);
        c.poly({{-4, -6}, {0, -m + 2}, {4, -6}});
        c.body(c.c("yellow"), 1.5, false);
        c.restore();
    }
}

void meteor(Canvas& c, const Item&) {
    // A burning rock flying down to the right; its flames trail up to the left.
    const double s = c.w(), m = s * 0.6;
    c.glow(m, m, s * 0.4, c.c("fire_mid").alpha(0.7));
    c.blob({{m - 10, m - 16}, {4, 10}, {m - 16, m - 4}, {10, 4}, {m + 2, m - 20}});
    c.body(c.c("fire_outer"), line::kSmall, false);
    c.blob({{m - 6, m - 10}, {14, 14}, {m - 10, m - 4}});
    c.fill(c.c("fire_core"));
    c.newPath();
    c.blob(
        {{m - 18, m}, {m - 12, m - 16}, {m + 4, m - 18}, {m + 18, m - 4}, {m + 14, m + 14}, {m - 4, m + 18}});
    c.body(c.c("desert_rock"), line::kCharacter);
    c.circle(m + 5, m + 3, 4);
    c.body(c.c("desert_rock").darker(0.3), 1.5, false);
    c.circle(m - 5, m - 6, 2.5);
    c.body(c.c("desert_rock").darker(0.3), 1.2, false);
}

void meteorBlast(Canvas& c, const Item&) {
    const double m = c.w() / 2;
    c.glow(m, m, m, c.c("fire_core").alpha(0.9));
    c.star(m, m, 12, m * 0.9, m * 0.5);
    c.body(c.c("fire_mid"), line::kCharacter, false);
    c.star(m, m, 12, m * 0.55, m * 0.3, -75);
    c.fill(c.c("fire_core"));
    c.newPath();
}

void rays(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    // A fan of light rising from the bottom centre.
    for (int i = -3; i <= 3; ++i) {
        c.save();
        c.translate(w / 2, h);
        c.rotate(i * 14.0);
        c.poly({{-10, 0}, {-34, -h}, {34, -h}, {10, 0}});
        c.linearFill(c.c("gold").alpha(0.7), c.c("gold").alpha(0), 0, -h);
        c.newPath();
        c.restore();
    }
}

void shine(Canvas& c, const Item&) {
    const double m = c.w() / 2;
    for (int i = 0; i < 12; ++i) {
        c.save();
        c.translate(m, m);
        c.rotate(i * 30.0);
        c.poly({{-6, 0}, {-16, -m}, {16, -m}, {6, 0}});
        c.fill(c.c("gold").alpha(i % 2 ? 0.35 : 0.6));
        c.newPath();
        c.restore();
    }
    c.glow(m, m, m * 0.6, c.c("white").alpha(0.8));
}

void spawnSwirl(Canvas& c, const Item&) {
    // A magic portal ring the monsters step out of.
    const double m = c.w() / 2;
    c.ellipse(m, m, m - 4, m - 4);
    c.radialFill(m, m, m, c.c("night").alpha(0.85), c.c("violet").alpha(0.5));
    c.stroke(c.c("outline"), 5);
    c.stroke(c.c("magic"), 3);
    c.newPath();
    for (int arm = 0; arm < 4; ++arm) {
        c.newPath();
        for (double t = 0; t < 1; t += 0.04) {
            const double a = arm * kPi / 2 + t * 3.6;
            const double r = (m - 10) * (1 - t);
            if (t == 0)
                cairo_move_to(c.cr(), m + std::cos(a) * r, m + std::sin(a) * r);
            else
                cairo_line_to(c.cr(), m + std::cos(a) * r, m + std::sin(a) * r);
        }
        c.stroke(c.c("electric").lighter(0.3).alpha(0.85), 3.5);
        c.newPath();
    }
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        drawStar(c, m + std::cos(a) * (m - 6), m + std::sin(a) * (m - 6), 4.5, true);
    }
}

void shadow(Canvas& c, const Item&) {
    c.dropShadow(c.w() / 2, c.h() / 2, c.w() / 2 - 1, c.h() / 2 - 1);
}

void cutinBand(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.rect(0, 0, w, h);
    c.linearFill(c.c("fire_outer"), c.c("dusk_deep"), 0, h);
    c.newPath();
    c.rect(0, 6, w, 4);
    c.fill(c.c("gold"));
    c.rect(0, h - 10, w, 4);
    c.fill(c.c("gold"));
    c.newPath();
    for (int i = 0; i < 8; ++i) c.line(i * 24.0, 20, i * 24.0 + 30, h - 20, c.c("white").alpha(0.12), 6);
}

void softDot(Canvas& c, const Item&) {
    const double m = c.w() / 2;
    c.circle(m, m, m);
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, m);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
}

void softStar(Canvas& c, const Item& it) {
    softDot(c, it);
    const double m = c.w() / 2;
    c.star(m, m, 4, m, m * 0.18);
    c.fill(c.c("white"));
    c.newPath();
}

}  // namespace

void addEffectRecipes(Recipes& r) {
    r.add("buff_burn", buffBurn);
    r.add("buff_ice", buffIce);
    r.add("buff_stun", buffStun);
    r.add("buff_cloud", buffCloud);
    r.add("buff_puddle", buffPuddle);
    r.add("buff_goo", buffGoo);
    r.add("death_puff", deathPuff);
    r.add("explosion", explosion);
    r.add("levelup_flash", levelupFlash);
    r.add("hit_splash", hitSplash);
    r.add("beam_hit_marker", beamHitMarker);
    r.add("meteor", meteor);
    r.add("meteor_blast", meteorBlast);
    r.add("rays", rays);
    r.add("shine", shine);
    r.add("spawn_swirl", spawnSwirl);
    r.add("shadow", shadow);
    r.add("cutin_band", cutinBand);
    r.add("soft_dot", softDot);
    r.add("soft_star", softStar);
}

}  // namespace artgen
