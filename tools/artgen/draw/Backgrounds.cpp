// Backgrounds of the menus, the three chapter themes of the battle and the select screens.
#include <cmath>
#include <cstdint>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// Small deterministic generator so that every build draws the same scenery.
class Rng {
  public:
    // Unsigned arithmetic wraps modulo 2^32. The multiplier spreads small seeds such as 3, 5 and
    // 11 far apart, and the offset gives seed 0 a usable start too.
    explicit Rng(unsigned seed) : s_(seed * 2654435761u + 12345u) {}
    // Steps the state once and keeps its upper 24 bits, because the low bits of such a generator
    // repeat after short cycles. Dividing by 2^24 gives a value from 0 up to but not including 1.
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<double>(s_ >> 8) / 16777216.0;
    }
    // Takes exactly one draw. An extra call anywhere shifts every later value from the same
    // generator, and so moves whatever is drawn after it.
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t s_;
};

// Colours by role, so the drawing code can stay the same across themes. accentA and accentB colour
// the flower dots of groundSpeckle.
struct Theme {
    Color sky, ground, groundDark, hill, accentA, accentB;
};

// The braces fill Theme in field order, so the six colours must stay in that order. An unlisted
// name gets the meadow colours, while groundSpeckle treats it like snow; a new theme needs a
// branch in both.
Theme theme(const Canvas& c, const std::string& name) {
    if (name == "desert")
        return {c.c("desert_sky"),   c.c("desert_sand"),       c.c("desert_sand_dark"),
                c.c("desert_ochre"), c.c("desert_terracotta"), c.c("desert_cactus")};
    if (name == "snow")
        return {c.c("snow_sky"),  c.c("snow_white"), c.c("snow_pale"),
                c.c("snow_deep"), c.c("snow_pine"),  c.c("snow_ice")};
    if (name == "dusk")
        return {c.c("dusk_sky"),  c.c("meadow_grass_dark"), c.c("dusk_deep"),
                c.c("dusk_deep"), c.c("dusk_glow"),         c.c("violet")};
    return {c.c("meadow_sky"),  c.c("meadow_grass"),    c.c("meadow_grass_dark"),
            c.c("meadow_hill"), c.c("meadow_flower_a"), c.c("meadow_flower_b")};
}

// (x, y) is near the middle and `s` is half the width: with s = 40 the outline points span 80
// units. Both lower corners sit at y + 0.3 s, which gives a level underside.
void cloud(Canvas& c, double x, double y, double s) {
    c.blob({{x - s, y + s * 0.3},
            {x - s * 0.7, y - s * 0.2},
            {x - s * 0.2, y - s * 0.45},
            {x + s * 0.3, y - s * 0.5},
            {x + s * 0.8, y - s * 0.1},
            {x + s, y + s * 0.3}});
    c.fill(c.c("white").alpha(0.85));
    // fill leaves the path in place, so it is dropped here before the next shape.
    c.newPath();
}

}  // namespace

// (x, y) is the foot of the trunk and y grows downwards, so every part is placed by subtracting
// from y. Themes other than snow and desert, dusk included, get the round meadow tree.
void drawTree(Canvas& c, double x, double y, double s, const std::string& theme) {
    if (theme == "snow") {
        c.rect(x - s * 0.08, y - s * 0.3, s * 0.16, s * 0.3);
        c.body(c.c("meadow_trunk"), line::kSmall, false);
        for (int i = 0; i < 3; ++i) {
            // Each tier starts 0.28 s higher and is 0.09 s narrower on each side. With s = 100 the
            // bases are 25, 53 and 81 above the foot and the tips 70, 98 and 126, so each tier
            // overlaps the tip of the one below.
            const double ty = y - s * 0.25 - i * s * 0.28, tw = s * (0.42 - i * 0.09);
            c.poly({{x - tw, ty}, {x, ty - s * 0.45}, {x + tw, ty}});
            c.body(c.c("snow_pine"), line::kSmall);
            // The cap starts about halfway up the tier, where the tier's half width is about 0.51
            // tw. Using 0.5 tw keeps the snow just inside the green edges.
            c.poly({{x - tw * 0.5, ty - s * 0.22}, {x, ty - s * 0.45}, {x + tw * 0.5, ty - s * 0.22}});
            c.fill(c.c("snow_white"));
            c.newPath();
        }
    } else if (theme == "desert") {
        // The corner radius is half the width, here and on both arms, which makes the ends full
        // half circles.
        c.roundRect(x - s * 0.12, y - s * 0.9, s * 0.24, s * 0.9, s * 0.12);
        c.body(c.c("desert_cactus"), line::kSmall);
        c.roundRect(x - s * 0.38, y - s * 0.62, s * 0.16, s * 0.34, s * 0.08);
        c.body(c.c("desert_cactus"), line::kSmall);
        c.roundRect(x + s * 0.22, y - s * 0.74, s * 0.16, s * 0.3, s * 0.08);
        c.body(c.c("desert_cactus"), line::kSmall);
    } else {
        // The trunk reaches 0.45 s up while the crown dips to 0.38 s in the middle, so the crown,
        // drawn second, hides the trunk's top.
        c.rect(x - s * 0.09, y - s * 0.45, s * 0.18, s * 0.45);
        c.body(c.c("meadow_trunk"), line::kSmall, false);
        c.blob({{x - s * 0.45, y - s * 0.5},
                {x - s * 0.4, y - s * 0.9},
                {x, y - s * 1.1},
                {x + s * 0.4, y - s * 0.9},
                {x + s * 0.45, y - s * 0.5},
                {x, y - s * 0.38}});
        c.body(c.c("meadow_leaf"), line::kSmall);
    }
}

namespace {

// Scatters 160 details over the band from y0 to y0 + h, whatever its area, so a smaller band looks
// denser. It draws from the caller's generator, and the number of draws depends on the theme.
void groundSpeckle(Canvas& c, Rng& rng, const Theme& t, const std::string& name, double w, double y0,
                   double h) {
    for (int i = 0; i < 160; ++i) {
        const double x = rng.range(0, w), y = rng.range(y0, y0 + h);
        if (name == "meadow" || name == "dusk") {
            // Every fifth detail is a flower: 32 of 160, 16 in each accent colour. The other 128
            // are grass tufts.
            if (i % 5 == 0) {
                c.circle(x, y, 2.2);
                c.fill(i % 10 == 0 ? t.accentA : t.accentB);
                c.newPath();
            } else {
                c.poly({{x - 3, y}, {x - 1, y - 6}, {x, y}, {x + 1.5, y - 7}, {x + 3, y}}, false);
                c.stroke(t.groundDark, 1.4);
                c.newPath();
            }
        } else if (name == "desert") {
            c.ellipse(x, y, rng.range(2, 6), rng.range(1, 2.5));
            c.fill(i % 3 == 0 ? t.hill.alpha(0.5) : t.groundDark.alpha(0.6));
            c.newPath();
        } else {
            c.circle(x, y, rng.range(1, 3));
            c.fill(i % 2 == 0 ? c.c("white") : t.groundDark);
            c.newPath();
        }
    }
}

}  // namespace

// Paints from back to front, each layer covering the foot of the one before. One generator serves
// clouds, hills and speckles in turn, so adding a cloud also changes the hills.
void drawScenery(Canvas& c, const std::string& name, double w, double h, unsigned seed) {
    Rng rng(seed);
    const Theme t = theme(c, name);
    c.rect(0, 0, w, h);
    c.linearFill(t.sky.lighter(0.25), t.sky, 0, h * 0.5);
    c.newPath();
    if (name == "dusk") {
        c.glow(w * 0.7, h * 0.35, h * 0.3, c.c("dusk_glow").alpha(0.7));
    } else {
        c.glow(w * 0.82, h * 0.14, h * 0.2, c.c("white").alpha(0.5));
    }
    for (int i = 0; i < 5; ++i) cloud(c, rng.range(0, w), rng.range(h * 0.06, h * 0.3), rng.range(20, 40));
    // Far hills, then the ground plane.
    for (int layer = 0; layer < 2; ++layer) {
        // The far ridge rises from 0.42 h and the near one from 0.50 h. Both run down to the
        // bottom edge, and the ground plane from 0.55 h covers their lower part.
        const double base = h * (0.42 + 0.08 * layer);
        std::vector<Pt> p{{-10, h}, {-10, base}};
        // Going on to w + 60 puts the last ridge point beyond the right edge for any width: with w
        // = 800 it is at 840. The outline starts at -10 for the same reason.
        for (double x = 0; x <= w + 60; x += 60)
            p.push_back({x, base - rng.range(10, 45) * (layer == 0 ? 1.4 : 1)});
        p.push_back({w + 10, h});
        c.blob(p);
        c.fill(layer == 0 ? t.hill.lighter(0.25) : t.hill);
        c.newPath();
    }
    c.rect(0, h * 0.55, w, h * 0.45);
    c.linearFill(t.ground, t.groundDark, h * 0.55, h);
    c.newPath();
    groundSpeckle(c, rng, t, name, w, h * 0.56, h * 0.44);
}

namespace {

void battleBack(Canvas& c, const Item& it) {
    // The map lies on top of it; keep it calm: the theme's ground with soft patches and small
    // details, nothing that could be taken for a road or a place to build.
    const std::string name = it.str("theme", "meadow");
    // The seed comes from the length of the name: "meadow" and "desert" both give 6 * 7 + 1 = 43
    // and share their patch positions, "snow" and "dusk" both give 29.
    Rng rng(static_cast<unsigned>(name.size()) * 7u + 1u);
    const Theme t = theme(c, name);
    const double w = c.w(), h = c.h();
    c.rect(0, 0, w, h);
    c.linearFill(t.ground.lighter(0.08), t.ground.darker(0.06), 0, h);
    c.newPath();
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, w), y = rng.range(0, h);
        c.ellipse(x, y, rng.range(30, 90), rng.range(14, 40));
        c.fill(i % 2 ? t.ground.lighter(0.12).alpha(0.35) : t.groundDark.alpha(0.25));
        c.newPath();
    }
    groundSpeckle(c, rng, t, name, w, 0, h);
    if (name == "desert") {
        for (int i = 0; i < 14; ++i) {
            // A crack runs 32 to 72 units to the right in four steps and drifts at most 32 up or
            // down, so one starting at y = 60 stays below y = 28.
            double x = rng.range(0, w), y = rng.range(60, h);
            std::vector<Pt> crack{{x, y}};
            for (int k = 0; k < 4; ++k) {
                x += rng.range(8, 18);
                y += rng.range(-8, 8);
                crack.push_back({x, y});
            }
            c.poly(crack, false);
            c.stroke(t.groundDark.darker(0.15), 1.6);
            c.newPath();
        }
    } else if (name == "snow") {
        for (int i = 0; i < 18; ++i) {
            const double x = rng.range(0, w), y = rng.range(60, h);
            // The dark ellipse goes first and lower. It reaches down to y + 10 and the white one
            // only to y + 6, which leaves a shaded rim under the mound.
            c.ellipse(x, y + 3, rng.range(18, 34), 7);
            c.fill(t.groundDark.alpha(0.7));
            c.newPath();
            c.ellipse(x, y, rng.range(16, 30), 6);
            c.fill(c.c("white"));
            c.newPath();
        }
    }
    for (int i = 0; i < 16; ++i) {
        // Stopping at h - 6 keeps a stone, at most 4 units in vertical radius, from being cut by
        // the bottom edge.
        const double x = rng.range(0, w), y = rng.range(70, h - 6);
        c.ellipse(x, y, rng.range(3, 6), rng.range(2, 4));
        c.body(name == "desert" ? c.c("desert_rock")
               : name == "snow" ? c.c("snow_slate")
                                : c.c("meadow_stone"),
               1.2, false);
    }
}

// The scenery scales with the canvas, but the castle, the trees and most of the road use fixed
// coordinates; another canvas size would move the hills away from them.
void menuBack(Canvas& c, const Item&) {
    drawScenery(c, "meadow", c.w(), c.h(), 3);
    // A road winds to the hero's castle on the hill.
    c.newPath();
    // Starts 10 units below the canvas so that the blunt end of the road stays out of sight.
    cairo_move_to(c.cr(), 80, c.h() + 10);
    cairo_curve_to(c.cr(), 260, 390, 760, 420, 640, 262);
    // The same curve is stroked twice: 44 wide in the dark colour, then 36 wide on top, leaving a
    // 4-unit border on each side.
    c.stroke(c.c("meadow_road").darker(0.3), 44);
    c.stroke(c.c("meadow_road"), 36);
    c.newPath();
    // The castle's foot repeats the end point of the road curve; move both together.
    const double x = 640, y = 262;
    for (double tx : {x - 50.0, x + 50.0}) {
        c.rect(tx - 18, y - 110, 36, 110);
        c.body(c.c("meadow_stone"), line::kCharacter, false);
        c.poly({{tx - 24, y - 108}, {tx, y - 150}, {tx + 24, y - 108}});
        c.body(c.c("red"), line::kCharacter);
        c.line(tx, y - 150, tx, y - 172, c.c("outline"), 2.5);
        c.poly({{tx, y - 172}, {tx + 16, y - 166}, {tx, y - 160}});
        c.body(c.c("yellow"), 1.5);
    }
    // The hall spans x = 600 to 680 and overlaps each tower by 8 units. It is drawn after them so
    // that it stands in front.
    c.rect(x - 40, y - 80, 80, 80);
    c.body(c.c("meadow_stone").lighter(0.1), line::kCharacter, false);
    // Five battlements, at 600, 616, 632, 648 and 664, with gaps of 6. Each reaches 2 units into
    // the wall so that no slit shows.
    for (double bx = x - 40; bx < x + 40; bx += 16) {
        c.rect(bx, y - 90, 10, 12);
        c.body(c.c("meadow_stone").lighter(0.1), 2.5, false);
    }
    c.roundRect(x - 14, y - 40, 28, 40, 12);
    c.fill(c.c("panel_wood_dark"));
    c.newPath();
    Rng rng(5);
    for (int i = 0; i < 9; ++i) {
        const double tx = rng.range(20, 780), ty = rng.range(270, 330);
        // Keeps trees off the castle: its roofs reach 74 units from the centre and the widest
        // crown about 25 more. Skipped trees are not replaced, so nine is the upper limit.
        if (std::abs(tx - 640) < 110) continue;
        drawTree(c, tx, ty, rng.range(38, 56), "meadow");
    }
}

void selectBack(Canvas& c, const Item&) {
    // The whole world behind the chapter and level pages: meadow hills on the left, the canyon
    // in the middle, snowy peaks on the right, under an evening sky.
    const double w = c.w(), h = c.h();
    Rng rng(11);
    c.rect(0, 0, w, h);
    c.linearFill(c.c("dusk_sky").lighter(0.15), c.c("dusk_glow").lighter(0.35), 0, h * 0.62);
    c.newPath();
    c.glow(w * 0.5, h * 0.5, h * 0.45, c.c("fire_core").alpha(0.45));
    for (int i = 0; i < 6; ++i) cloud(c, rng.range(0, w), rng.range(h * 0.05, h * 0.3), rng.range(22, 40));
    // Far ranges.
    c.poly(
        {{-10, h * 0.62}, {60, h * 0.4}, {150, h * 0.5}, {230, h * 0.38}, {320, h * 0.55}, {-10, h * 0.7}});
    c.body(c.c("meadow_hill").darker(0.2), line::kSmall, false);
    c.poly(
        {{280, h * 0.62}, {320, h * 0.42}, {420, h * 0.42}, {450, h * 0.5}, {520, h * 0.4}, {560, h * 0.62}});
    c.body(c.c("desert_rock").lighter(0.1), line::kSmall, false);
    c.poly(
        {{520, h * 0.64}, {610, h * 0.26}, {660, h * 0.4}, {720, h * 0.22}, {810, h * 0.5}, {810, h * 0.66}});
    c.body(c.c("snow_deep"), line::kSmall, false);
    // These are the two summits of the snowy range above; the caps must move with them.
    for (Pt p : {Pt{610, h * 0.26}, Pt{720, h * 0.22}}) {
        c.poly({{p.x - 26, p.y + 36},
                {p.x, p.y},
                {p.x + 26, p.y + 36},
                {p.x + 10, p.y + 30},
                {p.x, p.y + 40},
                {p.x - 12, p.y + 30}});
        c.body(c.c("snow_white"), 1.5, false);
    }
    // Ground: three lands side by side, each with its own edge.
    const double g = h * 0.6;
    c.rect(0, g, w, h - g);
    c.body(c.c("meadow_grass"), line::kSmall, false);
    // Desert and snow are painted over the full-width meadow, the snow last so that it covers the
    // desert's right edge. Points below the canvas and beyond its right side keep those outlines
    // out of view.
    c.blob({{250, h + 20}, {300, g + 40}, {330, g - 4}, {560, g - 4}, {600, g + 60}, {560, h + 20}});
    c.body(c.c("desert_sand"), line::kSmall, false);
    c.blob({{560, h + 20}, {530, g + 70}, {560, g - 4}, {820, g - 4}, {820, h + 20}});
    c.body(c.c("snow_pale"), line::kSmall, false);
    for (int i = 0; i < 10; ++i) {
        const double x = rng.range(10, 790);
        // The limits 300 and 520 follow the borders of the lands drawn above, so each tree suits
        // the ground it stands on.
        drawTree(c, x, h * 0.64 + rng.range(0, 40), rng.range(26, 40),
                 x < 300   ? "meadow"
                 : x < 520 ? "desert"
                           : "snow");
    }
    // Darker edges make the pages in the middle stand out.
    c.rect(0, 0, w, h);
    // Clear up to 0.3 h from the centre, then darkening to 40 % black at 0.62 w. On an 800 x 480
    // canvas the radii are 144 and 496, and a corner, 466 away, gets about 37 %.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.4);
    cairo_set_source(c.cr(), v);
    cairo_fill(c.cr());
    // The context holds its own reference to the pattern; this releases the one from the create
    // call, which would otherwise leak.
    cairo_pattern_destroy(v);
}

void loadoutBack(Canvas& c, const Item&) {
    // A workshop wall of planks, a shelf for the turret grid and one for the slots.
    const double w = c.w(), h = c.h();
    // Twelve planks of 40 cover a height of 480; a taller canvas needs more. Each seam is drawn
    // after its own plank, at the top edge, so the next plank does not paint over it.
    for (int i = 0; i < 12; ++i) {
        c.rect(0, i * 40.0, w, 40);
        c.fill(i % 2 ? c.c("panel_wood") : c.c("panel_wood").darker(0.08));
        c.newPath();
        c.line(0, i * 40.0, w, i * 40.0, c.c("panel_wood_dark"), 2);
    }
    c.roundRect(12, 84, w - 24, 222, 24);
    c.fill(c.c("panel_cream").alpha(0.35));
    c.stroke(c.c("panel_wood_dark"), 3);
    c.newPath();
    // This shelf is measured from the bottom and the upper one from the top. At h = 480 they span
    // 322 to 418 and 84 to 306, leaving 16 units between them.
    c.roundRect(12, h - 158, w - 24, 96, 24);
    c.fill(c.c("panel_wood_dark").alpha(0.45));
    c.stroke(c.c("panel_wood_dark"), 3);
    c.newPath();
    c.text("CHOOSE YOUR TURRETS", w / 2, 44, c.buttonText(34, 460));
    // Workshop odds and ends in the corners.
    for (Pt p : {Pt{w - 60, 44}, Pt{w - 28, 22}}) {
        // The test on p.x tells the two gears apart: the one 28 from the right edge is small, the
        // one 60 from it is large. The same test sizes the hub below.
        c.star(p.x, p.y, 9, p.x > w - 40 ? 14 : 22, p.x > w - 40 ? 10 : 16, 0);
        c.body(c.c("metal"), line::kSmall + 0.5);
        c.circle(p.x, p.y, p.x > w - 40 ? 4 : 7);
        c.body(c.c("metal_dark"), line::kSmall);
    }
}

}  // namespace

// All four share one signature, but only battleBack reads its item, so a single recipe serves
// every battle theme.
void addBackgroundRecipes(Recipes& r) {
    r.add("battle_back", battleBack);
    r.add("menu_back", menuBack);
    r.add("select_back", selectBack);
    r.add("loadout_back", loadoutBack);
}

}  // namespace artgen
