/*
 * Draws the small reusable parts of the game art on a Canvas: stars, puffs, coins, locks, buttons,
 * panels and the named icons that go with them. A function builds a path around the caller's
 * position, paints it in palette colours and goes on to the next piece, so later pieces cover
 * earlier ones and the order of calls is part of the picture. Measures are mostly fractions of the
 * size passed in, with lower limits on many line widths. y grows downward, so a negative offset
 * lies higher. drawIcon picks a shape by name and builds some of them with drawStar and drawCoin.
 */
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979;
}

// The inner corners lie at 0.48 of r. The line width is 0.16 of r but at least 1.5: r = 20 gives
// 3.2, while r = 8 would give 1.28 and is raised to 1.5.
void drawStar(Canvas& c, double cx, double cy, double r, bool lit) {
    c.star(cx, cy, 5, r, r * 0.48);
    if (lit)
        c.body(c.c("gold"), std::max(1.5, r * 0.16));
    else
        c.body(c.c("grey").darker(0.35), std::max(1.5, r * 0.16), false);
}

// centres and radii run in parallel, so radii needs at least as many entries as centres. All puffs
// form one path that is stroked, filled, measured and then used as a clip, which relies on the
// stroke and the fill leaving the path in place. An outline of 0 or less skips the stroke.
void drawPuffs(Canvas& c, const std::vector<Pt>& centres, const std::vector<double>& radii, const Color& col,
               double outline) {
    c.newPath();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        // Without a new sub-path cairo would join this arc to the end of the previous one with a
        // straight line.
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), centres[i].x, centres[i].y, radii[i], 0, 2 * kPi);
    }
    // The outline is stroked twice as wide under the fill, so only its outer half shows.
    if (outline > 0) c.stroke(c.c("outline"), 2 * outline);
    c.fill(col);
    double x0, y0, x1, y1;
    // The extents have to be read while the cluster's path is still current. They later place the
    // highlight in the upper left of the whole cluster, however many puffs it has.
    cairo_path_extents(c.cr(), &x0, &y0, &x1, &y1);
    const double bw = x1 - x0, bh = y1 - y0;
    c.save();
    c.clipPath();
    // Each puff's lower right, the part its own copy moved up-left does not cover.
    for (std::size_t i = 0; i < centres.size(); ++i) {
        // d is how far the copy moves, and so how thick the shadow gets: r = 20 gives 4.4, r = 3
        // is raised to 1 and r = 50 is held at 8.
        const double r = radii[i], d = std::clamp(r * 0.22, 1.0, 8.0);
        c.save();
        c.circle(centres[i].x, centres[i].y, r);
        c.clipPath();
        c.rect(centres[i].x - r - 2, centres[i].y - r - 2, 2 * r + 4, 2 * r + 4);
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), centres[i].x - d, centres[i].y - d, r, 0, 2 * kPi);
        // Under the even-odd rule a point inside both the rectangle and the moved circle stays
        // unpainted, so the fill covers the rectangle less the circle. Clipped to the puff, that
        // leaves a crescent. Where the moved circle sticks out of the rectangle it is filled too,
        // but the clip hides it.
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        c.fill(col.shadow());
        // cairo does not keep the path in its saved state, so it is dropped by hand. The restore
        // brings back the cluster's clip and the former fill rule for the next puff.
        c.newPath();
        c.restore();
    }
    c.ellipse(x0 + bw * 0.32, y0 + bh * 0.24, bw * 0.14, bh * 0.08);
    c.fill(c.c("white").alpha(0.4));
    c.newPath();
    c.restore();
}

void drawCoin(Canvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r);
    // Rim and inner ring scale with r but have their own lower limits: r = 20 gives a 3.6 rim and
    // a 2.8 ring at radius 12.4, while r = 5 gives 1.5 and 1.
    c.body(c.c("gold"), std::max(1.5, r * 0.18));
    c.circle(cx, cy, r * 0.62);
    c.stroke(c.c("gold_deep"), std::max(1.0, r * 0.14));
    c.newPath();
}

// s is roughly the full height: the shackle's stroke reaches 0.44 s above cy and the body 0.46 s
// below it. The shackle goes first because the body's top edge lies 0.02 s above the shackle's
// ends and hides them.
void drawLock(Canvas& c, double cx, double cy, double s) {
    const double lw = std::max(2.0, s * 0.07);
    c.newPath();
    // With y downward, the angles from pi to 2 pi pass over the top, which gives the upper half of
    // the circle.
    cairo_arc(c.cr(), cx, cy - s * 0.08, s * 0.26, kPi, 2 * kPi);
    // Both strokes follow the same path. The narrower metal one on top leaves (0.2 - 0.11) / 2 =
    // 0.045 s of dark edge on either side, about 2.5 units for s = 56.
    c.stroke(c.c("outline"), s * 0.2);
    c.stroke(c.c("metal"), s * 0.11);
    c.newPath();
    c.roundRect(cx - s * 0.4, cy - s * 0.1, s * 0.8, s * 0.56, s * 0.1);
    c.body(c.c("gold"), lw);
    c.circle(cx, cy + s * 0.12, s * 0.08);
    c.fill(c.c("outline"));
    c.rect(cx - s * 0.03, cy + s * 0.14, s * 0.06, s * 0.16);
    c.fill(c.c("outline"));
    c.newPath();
}

void drawButtonShape(Canvas& c, double x, double y, double w, double h, const Color& base, double radius) {
    // A darker lip under the face gives the button its thickness.
    c.roundRect(x, y + h * 0.1, w, h * 0.9, radius);
    c.fill(base.darker(0.4));
    c.outline(line::kButton);
    c.newPath();
    // The face ends at 0.88 h and the lip at h, so 0.12 h of lip stays visible below, 6 units for
    // h = 50. The face has to come second to cover the rest of the lip.
    c.roundRect(x, y, w, h * 0.88, radius);
    c.body(base, line::kButton);
    c.roundRect(x + w * 0.08, y + h * 0.1, w * 0.84, h * 0.22, radius * 0.5);
    c.fill(c.c("white").alpha(0.3));
    c.newPath();
}

void drawPanel(Canvas& c, double x, double y, double w, double h, double radius) {
    c.roundRect(x + 2, y + 2, w - 4, h - 4, radius);
    c.body(c.c("panel_wood"), line::kButton, false);
    // The border is measured from the outer box, not from the frame drawn 2 units inside it. A 414
    // x 257 panel gets 257 * 0.045 = 11.6; a shorter side under about 178 falls back to 8.
    const double in = std::max(8.0, std::min(w, h) * 0.045);
    c.roundRect(x + in, y + in, w - 2 * in, h - 2 * in, radius * 0.6);
    c.fill(c.c("panel_cream"));
    c.stroke(c.c("panel_wood_dark"), 2);
    c.newPath();
    // Nail heads in the corners.
    for (double nx : {x + in * 0.55, x + w - in * 0.55})
        for (double ny : {y + in * 0.55, y + h - in * 0.55}) {
            // Centre and radius are fractions of the border, so a nail spans 0.33 to 0.77 of its
            // width and touches neither of its straight edges.
            c.circle(nx, ny, in * 0.22);
            c.fill(c.c("panel_wood_dark"));
            c.newPath();
        }
}

// (cx, cy) is the centre and s the nominal size; most shapes stay within half of s from the
// centre. Names are compared exactly, and one that matches no branch draws a plain disc instead of
// failing.
void drawIcon(Canvas& c, const std::string& icon, double cx, double cy, double s) {
    const Color light = c.c("text_light");
    const Color& ol = c.c("outline");
    const double lw = std::max(1.5, s * 0.07);
    auto lightBody = [&] { c.body(light, lw, false); };
    if (icon == "sword") {
        c.save();
        c.translate(cx, cy);
        // The sword is built upright around the origin with its tip at -0.56 s, and the turn then
        // points it to the upper right. The guard covers the foot of the blade, and the grip
        // overlaps the guard by 0.02 s.
        c.rotate(45);
        c.poly({{-s * 0.07, -s * 0.46},
                {0, -s * 0.56},
                {s * 0.07, -s * 0.46},
                {s * 0.07, s * 0.18},
                {-s * 0.07, s * 0.18}});
        lightBody();
        c.roundRect(-s * 0.22, s * 0.14, s * 0.44, s * 0.1, s * 0.04);
        c.body(c.c("gold"), lw);
        c.roundRect(-s * 0.05, s * 0.22, s * 0.1, s * 0.24, s * 0.04);
        c.body(c.c("panel_wood"), lw);
        c.restore();
    } else if (icon == "skull") {
        c.blob({{cx - s * 0.38, cy - s * 0.05},
                {cx - s * 0.3, cy - s * 0.36},
                {cx, cy - s * 0.45},
                {cx + s * 0.3, cy - s * 0.36},
                {cx + s * 0.38, cy - s * 0.05},
                {cx + s * 0.2, cy + s * 0.22},
                {cx, cy + s * 0.3},
                {cx - s * 0.2, cy + s * 0.22}});
        lightBody();
        c.roundRect(cx - s * 0.2, cy + s * 0.15, s * 0.4, s * 0.26, s * 0.06);
        lightBody();
        for (double ex : {-0.16, 0.16}) {
            c.circle(cx + s * ex, cy - s * 0.08, s * 0.1);
            c.fill(ol);
            c.newPath();
        }
        c.line(cx - s * 0.07, cy + s * 0.3, cx - s * 0.07, cy + s * 0.4, ol, lw);
        c.line(cx + s * 0.07, cy + s * 0.3, cx + s * 0.07, cy + s * 0.4, ol, lw);
    } else if (icon == "book") {
        c.roundRect(cx - s * 0.4, cy - s * 0.32, s * 0.8, s * 0.64, s * 0.06);
        lightBody();
        c.line(cx, cy - s * 0.3, cx, cy + s * 0.3, ol, lw);
        for (double ly : {-0.14, 0.0, 0.14}) {
            c.line(cx - s * 0.3, cy + s * ly, cx - s * 0.1, cy + s * ly, c.c("slate"), lw * 0.8);
            c.line(cx + s * 0.1, cy + s * ly, cx + s * 0.3, cy + s * ly, c.c("slate"), lw * 0.8);
        }
    } else if (icon == "card") {
        c.save();
        c.translate(cx, cy);
        c.rotate(-12);
        c.roundRect(-s * 0.26, -s * 0.36, s * 0.52, s * 0.72, s * 0.08);
        c.body(c.c("violet").lighter(0.3), lw);
        c.restore();
        c.save();
        c.translate(cx + s * 0.08, cy);
        c.rotate(10);
        c.roundRect(-s * 0.26, -s * 0.36, s * 0.52, s * 0.72, s * 0.08);
        lightBody();
        // Drawn inside the front card's translated and rotated frame, so (0, 0) is the card's
        // middle and the star tilts with it.
        drawStar(c, 0, 0, s * 0.17, true);
        c.restore();
    } else if (icon == "gear") {
        c.star(cx, cy, 8, s * 0.44, s * 0.34, 0);
        lightBody();
        c.circle(cx, cy, s * 0.14);
        c.fill(c.c("slate"));
        c.outline(lw);
        c.newPath();
    } else if (icon == "info") {
        c.circle(cx, cy, s * 0.42);
        lightBody();
        c.circle(cx, cy - s * 0.2, s * 0.07);
        c.fill(c.c("teal").darker(0.3));
        c.roundRect(cx - s * 0.06, cy - s * 0.06, s * 0.12, s * 0.32, s * 0.04);
        c.fill(c.c("teal").darker(0.3));
        c.newPath();
    } else if (icon == "plus") {
        c.roundRect(cx - s * 0.1, cy - s * 0.38, s * 0.2, s * 0.76, s * 0.06);
        lightBody();
        c.roundRect(cx - s * 0.38, cy - s * 0.1, s * 0.76, s * 0.2, s * 0.06);
        lightBody();
        // Goes on after both bars: a plain square without an outline that evens out the middle of
        // the crossing, where the second bar lies over the first.
        c.roundRect(cx - s * 0.08, cy - s * 0.08, s * 0.16, s * 0.16, 0);
        c.fill(light);
        c.newPath();
    } else if (icon == "back") {
        c.poly({{cx - s * 0.42, cy},
                {cx - s * 0.02, cy - s * 0.36},
                {cx - s * 0.02, cy - s * 0.14},
                {cx + s * 0.38, cy - s * 0.14},
                {cx + s * 0.38, cy + s * 0.14},
                {cx - s * 0.02, cy + s * 0.14},
                {cx - s * 0.02, cy + s * 0.36}});
        lightBody();
    } else if (icon == "pause") {
        c.roundRect(cx - s * 0.3, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.05);
        lightBody();
        c.roundRect(cx + s * 0.1, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.05);
        lightBody();
    } else if (icon == "play") {
        c.poly({{cx - s * 0.24, cy - s * 0.36}, {cx + s * 0.36, cy}, {cx - s * 0.24, cy + s * 0.36}});
        lightBody();
    } else if (icon == "menu") {
        for (double ly : {-0.25, 0.0, 0.25}) {
            c.roundRect(cx - s * 0.34, cy + s * ly - s * 0.08, s * 0.68, s * 0.16, s * 0.06);
            lightBody();
        }
    } else if (icon == "meteor") {
        // A burning rock falling to the lower right, flames streaming behind it.
        c.save();
        c.translate(cx + s * 0.12, cy + s * 0.12);
        // The flames are built pointing up from the origin and turned to the upper left. The rock
        // is added after the restore, in icon coordinates, and covers their base.
        c.rotate(-45);
        c.poly({{-s * 0.26, 0},
                {-s * 0.16, -s * 0.62},
                {-s * 0.04, -s * 0.2},
                {s * 0.06, -s * 0.7},
                {s * 0.14, -s * 0.18},
                {s * 0.22, -s * 0.5},
                {s * 0.26, 0}});
        c.body(c.c("fire_mid"), lw, false);
        c.poly({{-s * 0.14, 0},
                {-s * 0.06, -s * 0.36},
                {s * 0.02, -s * 0.14},
                {s * 0.1, -s * 0.4},
                {s * 0.14, 0}});
        c.fill(c.c("fire_core"));
        c.newPath();
        c.restore();
        c.blob({{cx - s * 0.06, cy + s * 0.12},
                {cx + s * 0.04, cy - s * 0.1},
                {cx + s * 0.28, cy - s * 0.04},
                {cx + s * 0.4, cy + s * 0.16},
                {cx + s * 0.3, cy + s * 0.38},
                {cx + s * 0.06, cy + s * 0.38}});
        c.body(c.c("desert_rock"), lw);
    } else if (icon == "heart") {
        // The raw cairo calls below append to the current path, so leftovers are cleared first.
        // The outline runs from the bottom tip up the left side to the notch at cy - 0.2 s and
        // back down a mirrored curve.
        c.newPath();
        cairo_t* cr = c.cr();
        cairo_move_to(cr, cx, cy + s * 0.38);
        cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.02, cx - s * 0.32, cy - s * 0.56, cx, cy - s * 0.2);
        cairo_curve_to(cr, cx + s * 0.32, cy - s * 0.56, cx + s * 0.6, cy - s * 0.02, cx, cy + s * 0.38);
        cairo_close_path(cr);
        c.body(c.c("red").lighter(0.1), lw);
    } else if (icon == "upgrade") {
        c.poly({{cx, cy - s * 0.44},
                {cx + s * 0.36, cy - s * 0.02},
                {cx + s * 0.14, cy - s * 0.02},
                {cx + s * 0.14, cy + s * 0.3},
                {cx - s * 0.14, cy + s * 0.3},
                {cx - s * 0.14, cy - s * 0.02},
                {cx - s * 0.36, cy - s * 0.02}});
        c.body(c.c("gold"), lw);
    } else if (icon == "sell") {
        drawCoin(c, cx, cy, s * 0.36);
    } else if (icon == "topcard") {
        c.roundRect(cx - s * 0.28, cy - s * 0.38, s * 0.56, s * 0.76, s * 0.08);
        lightBody();
        drawStar(c, cx, cy - s * 0.06, s * 0.2, true);
        c.text("TOP", cx, cy + s * 0.24,
               {Font::Display, s * 0.22, c.c("violet").darker(0.3), ol, 0, Align::Center, s * 0.5});
    } else if (icon == "movecard") {
        c.roundRect(cx - s * 0.28, cy - s * 0.38, s * 0.56, s * 0.76, s * 0.08);
        lightBody();
        c.poly({{cx - s * 0.18, cy}, {cx - s * 0.04, cy - s * 0.13}, {cx - s * 0.04, cy + s * 0.13}});
        c.fill(c.c("blue"));
        c.newPath();
        c.poly({{cx + s * 0.18, cy}, {cx + s * 0.04, cy - s * 0.13}, {cx + s * 0.04, cy + s * 0.13}});
        c.fill(c.c("blue"));
        c.newPath();
        // The shaft reaches 0.04 s into each arrowhead, whose flat sides are at 0.04 s from the
        // centre, so no gap shows between them.
        c.line(cx - s * 0.08, cy, cx + s * 0.08, cy, c.c("blue"), lw);
    } else if (icon == "note") {
        c.ellipse(cx - s * 0.16, cy + s * 0.22, s * 0.15, s * 0.11);
        lightBody();
        c.ellipse(cx + s * 0.2, cy + s * 0.14, s * 0.15, s * 0.11);
        lightBody();
        // Both stems and the slanted beam are one polygon, drawn after the heads so that the feet
        // of the stems lie over them.
        c.poly({{cx - s * 0.05, cy + s * 0.2},
                {cx - s * 0.05, cy - s * 0.34},
                {cx + s * 0.33, cy - s * 0.42},
                {cx + s * 0.33, cy + s * 0.12},
                {cx + s * 0.27, cy + s * 0.12},
                {cx + s * 0.27, cy - s * 0.24},
                {cx + s * 0.01, cy - s * 0.18},
                {cx + s * 0.01, cy + s * 0.2}});
        lightBody();
    } else if (icon == "speaker") {
        c.poly({{cx - s * 0.38, cy - s * 0.12},
                {cx - s * 0.18, cy - s * 0.12},
                {cx + s * 0.06, cy - s * 0.34},
                {cx + s * 0.06, cy + s * 0.34},
                {cx - s * 0.18, cy + s * 0.12},
                {cx - s * 0.38, cy + s * 0.12}});
        lightBody();
        for (double r : {0.22, 0.36}) {
            c.newPath();
            cairo_arc(c.cr(), cx + s * 0.06, cy, s * r, -0.8, 0.8);
            // A dark stroke under one half as wide gives the wave an edge of 0.45 lw on either
            // side: with s = 40, lw is 2.8 and the edge about 1.3.
            c.stroke(ol, lw * 1.8);
            c.stroke(light, lw * 0.9);
            c.newPath();
        }
    } else if (icon == "clock") {
        c.circle(cx, cy, s * 0.42);
        lightBody();
        c.line(cx, cy, cx, cy - s * 0.28, ol, lw * 1.2);
        c.line(cx, cy, cx + s * 0.2, cy + s * 0.06, ol, lw * 1.2);
        c.circle(cx, cy, s * 0.05);
        c.fill(ol);
        c.newPath();
    } else if (icon == "coin") {
        drawCoin(c, cx, cy, s * 0.4);
    } else if (icon == "flag") {
        c.line(cx - s * 0.22, cy - s * 0.4, cx - s * 0.22, cy + s * 0.42, ol, lw * 1.6);
        c.poly({{cx - s * 0.2, cy - s * 0.4}, {cx + s * 0.36, cy - s * 0.26}, {cx - s * 0.2, cy - s * 0.06}});
        c.body(c.c("red"), lw);
    } else if (icon == "fast") {
        // The first triangle spans -0.34 s to 0 and the second -0.04 s to 0.3 s, so the second
        // overlaps the tip of the first.
        for (double ox : {-0.18, 0.12}) {
            c.poly({{cx + s * (ox - 0.16), cy - s * 0.3},
                    {cx + s * (ox + 0.18), cy},
                    {cx + s * (ox - 0.16), cy + s * 0.3}});
            lightBody();
        }
    } else {
        c.circle(cx, cy, s * 0.35);
        lightBody();
    }
}

}  // namespace artgen
