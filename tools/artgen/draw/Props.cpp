// Props: destructible objects on the battlefield, by chapter theme and footprint (1x1 .. 3x3),
// drawn to fill their cells minus 4 units all round. Front views standing on the ground, each
// theme with its own things: a farm in the meadow, ruins in the canyon, a winter camp in the snow.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// Draws one battlefield object per call as layered vector shapes on a canvas. The registered
// recipe reads chapter, shape and variant, deals with the hourglass and the chest itself, and
// hands the rest to one of three theme functions, which test the shape branch by branch and end in
// a fallback drawing. These build their pictures from shared pieces such as boulders, logs and
// crowns. Later shapes cover earlier ones, so the order of calls decides what stands in front. The
// canvas's current path and clip are the state the pieces share: a clip is set between save and
// restore, and the silhouette is traced again for its contour.
constexpr double kPi = 3.14159265358979;
// Contour width of the main shapes; small parts pass their own numbers instead.
constexpr double kLine = line::kCharacter;

// --- shared pieces

// A boulder: rounded body, a lit top facet, a crack; `cap` (moss or snow) on top when given.
void boulder(Canvas& c, double cx, double cy, double rx, double ry, const Color& col,
             const Color* cap = nullptr) {
    // Kept in a variable because it is traced twice, first to shade and clip, then for the
    // contour. The points span cx - rx to cx + rx and cy - ry to cy + ry, so a caller that passes
    // cy = g - 17 and ry = 16 gets a stone resting at g - 1.
    const std::vector<Pt> outline = {{cx - rx, cy + ry * 0.7},       {cx - rx * 0.92, cy - ry * 0.2},
                                     {cx - rx * 0.5, cy - ry},       {cx + rx * 0.3, cy - ry * 0.95},
                                     {cx + rx * 0.9, cy - ry * 0.4}, {cx + rx, cy + ry * 0.5},
                                     {cx + rx * 0.6, cy + ry},       {cx - rx * 0.5, cy + ry}};
    c.blob(outline);
    c.shaded(col, false);
    c.save();
    // Relies on the outline still being the current path after shading. From here to the restore,
    // the facet and the cap can't spill over the edge of the stone.
    c.clipPath();
    c.blob({{cx - rx * 0.8, cy - ry * 0.15},
            {cx - rx * 0.4, cy - ry * 0.85},
            {cx + rx * 0.3, cy - ry * 0.8},
            {cx + rx * 0.55, cy - ry * 0.3},
            {cx, cy - ry * 0.05}});
    c.fill(col.lighter(0.22));
    c.newPath();
    if (cap) {
        // The cap's points reach 1.1 times the radii, beyond the stone on purpose: the clip trims
        // them, so moss or snow follows the silhouette exactly and leaves no bare rim.
        c.blob({{cx - rx * 1.1, cy - ry * 0.2},
                {cx - rx * 0.6, cy - ry * 1.1},
                {cx + rx * 0.4, cy - ry * 1.1},
                {cx + rx * 1.1, cy - ry * 0.35},
                {cx + rx * 0.5, cy - ry * 0.45},
                {cx, cy - ry * 0.3},
                {cx - rx * 0.5, cy - ry * 0.1}});
        c.shaded(*cap, true);
        c.newPath();
    }
    // The clip has to go before the contour is drawn. A stroke is centred on its path, so under
    // the clip its outer half would be cut away.
    c.restore();
    c.blob(outline);
    c.outline(kLine);
    c.newPath();
    // A hairline crack with a branch, low on the shaded side.
    c.poly(
        {{cx + rx * 0.2, cy + ry * 0.05}, {cx + rx * 0.32, cy + ry * 0.35}, {cx + rx * 0.28, cy + ry * 0.7}},
        false);
    c.stroke(col.darker(0.4), 1.6);
    c.newPath();
    // The branch starts at the crack's middle point, (0.32 rx, 0.35 ry) from the centre; move one
    // and the other must follow.
    c.line(cx + rx * 0.32, cy + ry * 0.35, cx + rx * 0.5, cy + ry * 0.45, col.darker(0.4), 1.3);
}

// Snow heaped along a top edge from x0 to x1 at y, `t` thick, drooping a little.
void snowCap(Canvas& c, double x0, double x1, double y, double t) {
    const double w = x1 - x0;
    // The ends stick out 2 units past x0 and x1, and the lower edge dips to different depths. With
    // t = 6 the points run from 4.8 above y to 6.6 below it, so y is the edge being covered, not
    // the top of the snow.
    c.blob({{x0 - 2, y + t * 0.3},
            {x0 + w * 0.1, y - t * 0.6},
            {x0 + w * 0.5, y - t * 0.8},
            {x0 + w * 0.9, y - t * 0.6},
            {x1 + 2, y + t * 0.3},
            {x0 + w * 0.75, y + t * 0.9},
            {x0 + w * 0.55, y + t * 0.6},
            {x0 + w * 0.3, y + t * 1.1}});
    c.body(c.c("snow_white"), line::kSmall);
}

// Hangs n spikes from the line y between x0 and x1. The span is cut into n equal slots with a
// spike in the middle of each, so none sits right at an end. Lengths repeat as 6, 9, 12: five
// spikes measure 6, 9, 12, 6, 9. With n = 0 the loop body doesn't run, so nothing is drawn and
// nothing is divided by zero.
void icicles(Canvas& c, double x0, double x1, double y, int n) {
    for (int i = 0; i < n; ++i) {
        const double x = x0 + (x1 - x0) * (i + 0.5) / n, len = 6 + (i % 3) * 3;
        c.poly({{x - 2.5, y}, {x, y + len}, {x + 2.5, y}});
        c.body(c.c("ice_mid"), 1.5, false);
    }
}

// A four-pointed glint centred on x, y, whose inner radius is a quarter of the outer one, which
// makes the points thin. It clears the path afterwards so that the next shape starts fresh.
void sparkle(Canvas& c, double x, double y, double s) {
    c.star(x, y, 4, s, s * 0.25);
    c.fill(c.c("white"));
    c.newPath();
}

// Paints from back to front: shadow, box, planks, lid, straps, lock, glint. The measures are
// fractions of s around the centre, except for small fixed ones such as strap width and corner
// radius, which don't shrink with the chest.
void chest(Canvas& c, double cx, double cy, double s) {
    // A treasure chest with planks, iron corners and a gold lock; a glint says "worth a shot".
    const Color wood = c.c("panel_wood");
    c.dropShadow(cx, cy + s * 0.42, s * 0.5, s * 0.1);
    const double x = cx - s * 0.45, w = s * 0.9;
    c.roundRect(x, cy - s * 0.08, w, s * 0.48, 4);
    c.shaded(wood);
    c.save();
    c.clipPath();
    // The box is 0.48 s high, so seams at steps of 0.16 s split it into three equal planks.
    for (int i = 1; i < 3; ++i)
        c.line(x, cy - s * 0.08 + i * s * 0.16, x + w, cy - s * 0.08 + i * s * 0.16, wood.darker(0.35), 1.5);
    c.restore();
    c.roundRect(x, cy - s * 0.08, w, s * 0.48, 4);
    c.outline(kLine);
    c.newPath();
    c.newPath();
    // The lid starts 0.02 s below the top of the box, so the two overlap and no gap shows. Both
    // control points lie at cy - 0.5 s, and such a curve climbs three quarters of the way to them:
    // the lid peaks at about cy - 0.39 s.
    cairo_move_to(c.cr(), x - 1, cy - s * 0.06);
    cairo_curve_to(c.cr(), x - 1, cy - s * 0.5, x + w + 1, cy - s * 0.5, x + w + 1, cy - s * 0.06);
    cairo_close_path(c.cr());
    c.body(wood.lighter(0.12), kLine);
    for (double fx : {0.2, 0.8}) {
        // A strap runs from cy - 0.36 s for 0.76 s, ending at cy + 0.40 s, which is the bottom of
        // the box. Change the height of the box and this length has to change too.
        c.rect(x + w * fx - 2.5, cy - s * 0.36, 5, s * 0.76);
        c.fill(c.c("metal_dark"));
        c.outline(1.2);
        c.newPath();
    }
    c.roundRect(cx - s * 0.09, cy - s * 0.16, s * 0.18, s * 0.22, 2);
    c.body(c.c("gold"), 2);
    c.circle(cx, cy - s * 0.06, 1.6);
    c.fill(c.c("outline"));
    c.newPath();
    sparkle(c, cx + s * 0.34, cy - s * 0.34, 5);
}

// Builds the glass first, then the sand inside it, and puts the wooden posts and ends on last so
// that they cover the cut edges of the glass.
void hourglass(Canvas& c, double cx, double cy, double s) {
    // Wooden ends and posts, a glass with sand running down.
    c.dropShadow(cx, cy + s * 0.44, s * 0.34, s * 0.08);
    // Half the width and half the height of the glass, measured from its centre.
    const double gw = s * 0.27, gh = s * 0.34;
    // Traces the glass without painting it, because the same path is needed for the fill and clip
    // and again for the contour. The neck is 3 units either side of the axis whatever s is, while
    // the bulbs scale with s.
    auto glass = [&] {
        c.newPath();
        cairo_move_to(c.cr(), cx - gw, cy - gh);
        cairo_curve_to(c.cr(), cx - gw, cy - gh * 0.2, cx - 3, cy - 4, cx - 3, cy);
        cairo_curve_to(c.cr(), cx - 3, cy + 4, cx - gw, cy + gh * 0.2, cx - gw, cy + gh);
        cairo_line_to(c.cr(), cx + gw, cy + gh);
        cairo_curve_to(c.cr(), cx + gw, cy + gh * 0.2, cx + 3, cy + 4, cx + 3, cy);
        cairo_curve_to(c.cr(), cx + 3, cy - 4, cx + gw, cy - gh * 0.2, cx + gw, cy - gh);
        cairo_close_path(c.cr());
    };
    glass();
    c.fill(c.c("snow_ice").alpha(0.55));
    c.save();
    c.clipPath();
    // The sand is a plain rectangle and a triangle as wide as the glass; the clip gives them the
    // curve of the bulbs. The upper sand fills the lowest 45 percent of the top bulb.
    c.rect(cx - gw, cy - gh * 0.45, 2 * gw, gh * 0.45);
    c.fill(c.c("desert_sand"));
    c.newPath();
    c.poly({{cx - gw, cy + gh}, {cx, cy + gh * 0.35}, {cx + gw, cy + gh}});
    c.fill(c.c("desert_sand"));
    c.newPath();
    c.restore();
    // The stream runs down to half of gh, below the heap's peak at 0.35 gh, so it meets the heap
    // without a gap. It is drawn after the restore and needs no clip because it stays on the axis.
    c.line(cx, cy - 2, cx, cy + gh * 0.5, c.c("desert_sand_dark"), 1.6);
    glass();
    c.outline(2.5);
    c.newPath();
    c.line(cx - gw * 0.55, cy - gh * 0.8, cx - gw * 0.4, cy - gh * 0.5, c.c("white").alpha(0.8), 2);
    for (int side : {-1, 1}) {
        // A post is 4 wide and centred gw + 2 from the axis, so its inner edge lies exactly on the
        // widest part of the glass.
        c.roundRect(cx + side * (gw + 2) - 2, cy - gh, 4, 2 * gh, 2);
        c.body(c.c("panel_wood_dark"), 1.5, false);
    }
    for (double y : {-1.0, 1.0}) {
        // An end plate is 8 high and centred gh + 2 from the middle. It spans gh - 2 to gh + 6,
        // overlapping glass and posts by 2 units to hide where they stop.
        c.roundRect(cx - s * 0.38, cy + y * (gh + 2) - 4, s * 0.76, 8, 3);
        c.body(c.c("panel_wood"), 2.5);
    }
}

// A crown of leaves for trees and bushes, as overlapping puffs round an oval.
void crown(Canvas& c, double cx, double cy, double rx, double ry, const Color& leaf, int n,
           double lw = kLine) {
    // Centres and radii are parallel lists: a puff's radius must be pushed together with its
    // point.
    std::vector<Pt> p;
    std::vector<double> r;
    for (int i = 0; i < n; ++i) {
        // Starts at the top, since y grows downwards, and goes round in n equal steps. Radii
        // alternate between 0.5 and 0.44 of the smaller half-axis to keep the edge uneven: rx = 21
        // and ry = 17 give 8.5 and 7.48.
        const double a = -kPi / 2 + i * 2 * kPi / n;
        p.push_back({cx + std::cos(a) * rx * 0.62, cy + std::sin(a) * ry * 0.58});
        r.push_back(std::min(rx, ry) * (i % 2 ? 0.44 : 0.5));
    }
    // One larger puff in the middle closes the hole that the ring would leave.
    p.push_back({cx, cy});
    r.push_back(std::min(rx, ry) * 0.6);
    drawPuffs(c, p, r, leaf, lw);
}

// The stalk starts at the top of the circle and leans 1 unit right. Callers draw the leaves first,
// as fruit painted earlier would be hidden under them.
void fruit(Canvas& c, double x, double y, double r, const Color& col) {
    c.circle(x, y, r);
    c.body(col, 1.5);
    c.line(x, y - r, x + 1, y - r - 2.5, c.c("meadow_trunk"), 1.5);
}

// The last 6 units flare into roots: w = 22 gives 17.6 at the top, 22 above the flare and 37.4 on
// the ground. The tree callers put the top inside the crown and draw the crown afterwards, which
// hides the flat cut.
void trunk(Canvas& c, double cx, double top, double bottom, double w) {
    c.poly({{cx - w * 0.4, top},
            {cx + w * 0.4, top},
            {cx + w * 0.5, bottom - 6},
            {cx + w * 0.85, bottom},
            {cx - w * 0.85, bottom},
            {cx - w * 0.5, bottom - 6}});
    c.body(c.c("meadow_trunk"), kLine);
    c.line(cx - w * 0.1, top + 8, cx - w * 0.15, bottom - 10, c.c("meadow_trunk").darker(0.35), 1.5);
}

// A fir with snow on its tiers.
void snowPine(Canvas& c, double cx, double ground, double hgt, double wid) {
    // The stem is 0.2 of the height, while the lowest tier begins at 0.14, so its upper end
    // disappears behind the branches.
    c.roundRect(cx - wid * 0.09, ground - hgt * 0.2, wid * 0.18, hgt * 0.2, 2);
    c.body(c.c("meadow_trunk"), kLine);
    // Tiers go from bottom to top so that a higher one overlaps the one below. Their bases lie at
    // 0.14, 0.40 and 0.66 of the height and their tips 0.4 above that, at 0.54, 0.80 and 1.06, so
    // the tree ends slightly above hgt. Half-widths shrink from 0.50 to 0.39 to 0.28 of wid.
    for (int i = 0; i < 3; ++i) {
        const double base = ground - hgt * (0.14 + 0.26 * i), top = base - hgt * 0.4;
        const double tw = wid * (0.5 - 0.11 * i);
        c.poly({{cx - tw, base}, {cx, top}, {cx + tw, base}});
        c.body(c.c("snow_pine"), kLine);
        c.newPath();
        // The snow begins 0.45 of the way up the tier, where the triangle is 0.55 of its base
        // width, so both corners lie exactly on the sloping edges. Change one of these factors and
        // the other must make up 1 with it.
        cairo_move_to(c.cr(), cx - tw * 0.55, base - (base - top) * 0.45);
        cairo_line_to(c.cr(), cx, top);
        cairo_line_to(c.cr(), cx + tw * 0.55, base - (base - top) * 0.45);
        cairo_curve_to(c.cr(), cx + tw * 0.2, base - (base - top) * 0.3, cx - tw * 0.2,
                       base - (base - top) * 0.55, cx - tw * 0.55, base - (base - top) * 0.45);
        cairo_close_path(c.cr());
        c.body(c.c("snow_white"), 1.5, false);
    }
}

// A faceted ice crystal standing on its base line: a lit left face, a shaded right face.
void crystal(Canvas& c, double x, double base, double w, double hgt, double lean) {
    // The tip moves by the full lean, but the shoulders by 0.4 and the ridge by 0.45 of it, so the
    // crystal tilts progressively while its foot stays put.
    const Pt tip{x + lean, base - hgt};
    const Pt l{x - w / 2 + lean * 0.4, base - hgt * 0.62}, r{x + w / 2 + lean * 0.4, base - hgt * 0.58};
    const Pt ridge{x + lean * 0.45 + w * 0.05, base - hgt * 0.7};
    // The whole silhouette is filled first. The two faces painted over it share an edge, and this
    // undercoat keeps the background from showing through along that seam.
    c.poly({{x - w / 2, base}, l, tip, r, {x + w / 2, base}});
    c.fill(c.c("ice_mid"));
    c.newPath();
    c.poly({{x - w / 2, base}, l, tip, ridge, {x + w * 0.05, base}});
    c.fill(c.c("ice_mid").lighter(0.45));
    c.newPath();
    c.poly({{x + w * 0.05, base}, ridge, tip, r, {x + w / 2, base}});
    c.fill(c.c("snow_deep"));
    c.newPath();
    // The contour is stroked last, over both faces; stroked earlier, its inner half would be
    // painted over.
    c.poly({{x - w / 2, base}, l, tip, r, {x + w / 2, base}});
    c.outline(kLine);
    c.newPath();
    c.line(ridge.x, ridge.y, tip.x, tip.y, c.c("white").alpha(0.8), 1.5);
    c.line(x - w * 0.28, base - hgt * 0.15, x - w * 0.28, base - hgt * 0.5, c.c("white").alpha(0.7), 2);
}

// A horizontal log with bark lines and a ringed end.
void log(Canvas& c, double x0, double x1, double cy, double r, const Color& bark) {
    c.roundRect(x0, cy - r, x1 - x0, 2 * r, r);
    c.shaded(bark, true);
    c.save();
    c.clipPath();
    for (int i = 0; i < 3; ++i) {
        // Bark lines lie at half a radius above the middle, on it and half a radius below. They
        // start 10, 17 and 24 units in from the left, which keeps them from looking ruled.
        const double y = cy - r * 0.5 + i * r * 0.5;
        c.line(x0 + 10 + i * 7, y, x1 - r - 10 - i * 5, y, bark.darker(0.35), 1.5);
    }
    c.restore();
    c.roundRect(x0, cy - r, x1 - x0, 2 * r, r);
    c.outline(kLine);
    c.newPath();
    // The cut end is an ellipse centred 0.7 r inside x1 and 0.62 r wide to each side, so a sliver
    // of 0.08 r of bark stays visible beyond it. The rings reuse its centre at 0.6 and 0.3 of its
    // size.
    c.ellipse(x1 - r * 0.7, cy, r * 0.62, r - 1);
    c.body(c.c("panel_tan"), 2.5, false);
    for (double k : {0.6, 0.3}) {
        c.ellipse(x1 - r * 0.7, cy, r * 0.62 * k, (r - 1) * k);
        c.stroke(c.c("panel_wood"), 1.3);
        c.newPath();
    }
}

// y is close to the foot: the stem runs from y - 7 to y + 1, sinking 1 unit into whatever the
// mushroom grows on.
void mushroomPatch(Canvas& c, double x, double y) {
    c.roundRect(x - 2, y - 7, 4, 8, 2);
    c.body(c.c("m_mushroom_stem"), 1.5, false);
    c.newPath();
    // Angles in cairo grow towards positive y, which is down here, so pi to 2 pi is the upper half
    // of the circle. The same half-turn makes the domes and arches further down. cairo_arc also
    // joins a line from an existing current point, hence the cleared path before it.
    cairo_arc(c.cr(), x, y - 6, 5.5, kPi, 2 * kPi);
    cairo_close_path(c.cr());
    c.body(c.c("m_mushroom_cap"), 1.5, false);
    c.circle(x - 1.5, y - 9, 1.1);
    c.fill(c.c("white"));
    c.newPath();
}

// --- meadow: a farm

void meadowProp(Canvas& c, const std::string& shape, int v, double w, double h) {
    // g is the ground line, 6 units above the lower edge, which leaves room for contour and
    // shadow. A branch that matches draws and returns; whatever matches none, such as a 2x2 other
    // than variant 2, reaches the trees at the end.
    const double cx = w / 2, g = h - 6;
    const Color leaf = c.c("meadow_leaf");
    if (shape == "1x1") {
        if (v == 1) {  // a berry bush
            c.dropShadow(cx, g - 1, w * 0.44, 5);
            crown(c, cx, g - 18, 21, 17, leaf, 6);
            for (Pt p : {Pt{cx - 9, g - 20}, Pt{cx + 7, g - 26}, Pt{cx + 8, g - 12}, Pt{cx - 2, g - 10}})
                fruit(c, p.x, p.y, 3.2, c.c("red"));
        } else {
            c.dropShadow(cx, g - 1, w * 0.44, 5);
            // The colour needs a name of its own because boulder takes the cap by pointer, and
            // null there means a bare stone.
            const Color moss = c.c("meadow_grass");
            boulder(c, cx, g - 17, w * 0.42, 16, c.c("meadow_stone"), &moss);
        }
        return;
    }
    if (shape == "2x1") {
        c.dropShadow(cx, g - 2, w * 0.46, 6);
        if (v == 1) {  // a fallen log with a mushroom
            log(c, 8, w - 8, g - 17, 15, c.c("meadow_trunk"));
            // The log is centred at g - 17 with radius 15, so its top is at g - 32; feet at g - 31
            // and g - 29 put the mushrooms on the bark. They must follow the log or it would cover
            // them.
            mushroomPatch(c, 30, g - 31);
            mushroomPatch(c, 40, g - 29);
            c.poly({{cx + 6, g - 31}, {cx + 2, g - 42}, {cx + 10, g - 36}});
            c.body(c.c("meadow_grass"), 1.5, false);
        } else {  // two hay bales
            for (int i = 0; i < 2; ++i) {
                // The bales start at 8 and 58 and are 46 wide, leaving a gap of 4 between them.
                // These are fixed units that don't follow w.
                const double x = 8 + i * 50.0;
                c.roundRect(x, g - 36, 46, 34, 7);
                c.shaded(c.c("meadow_flower_b").mix(c.c("panel_tan"), 0.6), true);
                c.save();
                c.clipPath();
                for (int k = 0; k < 6; ++k)
                    c.line(x + 4 + k * 8, g - 34, x + k * 8, g - 4, c.c("desert_ochre").alpha(0.7), 1.3);
                c.restore();
                c.roundRect(x, g - 36, 46, 34, 7);
                c.outline(kLine);
                c.newPath();
                for (double fx : {0.3, 0.7})
                    c.line(x + 46 * fx, g - 36, x + 46 * fx, g - 2, c.c("red").darker(0.2), 2.5);
            }
        }
        return;
    }
    if (shape == "1x2") {
        c.dropShadow(cx, g - 1, w * 0.44, 5);
        if (v == 1) {  // a tall poplar
            trunk(c, cx, g - 30, g, 12);
            std::vector<Pt> p;
            std::vector<double> r;
            // Five puffs climb 14 units at a time, swaying 3 left and right, with radii from 15
            // down to 8.6.
            for (int i = 0; i < 5; ++i) {
                p.push_back({cx + (i % 2 ? 3 : -3), g - 38 - i * 14.0});
                r.push_back(15 - i * 1.6);
            }
            // The tip is placed from the top of the canvas, while the other puffs are placed from
            // the ground. If the height changes, the distance between the tip and the fifth puff
            // changes with it.
            p.push_back({cx, 14});
            r.push_back(8);
            drawPuffs(c, p, r, leaf.lighter(0.08), kLine);
        } else {  // a scarecrow
            // The post alone follows the ground; the rest of the figure sits at fixed heights from
            // the top. Post and crossbar come first so that the shirt and head cover where they
            // cross.
            c.roundRect(cx - 2.5, 34, 5, g - 34, 2);
            c.body(c.c("panel_wood_dark"), 2);
            c.roundRect(6, 44, w - 12, 5, 2);
            c.body(c.c("panel_wood_dark"), 2);
            c.poly({{cx - 14, 42}, {cx + 14, 42}, {cx + 12, 76}, {cx - 12, 76}});
            c.body(c.c("blue"), kLine);
            c.rect(cx - 12, 52, 24, 4);
            c.fill(c.c("red"));
            c.newPath();
            for (int side : {-1, 1}) {
                c.poly({{cx + side * 20.0, 43}, {cx + side * 25.0, 50}, {cx + side * 19.0, 49}});
                c.body(c.c("meadow_flower_b"), 1.5, false);
            }
            c.circle(cx, 30, 10);
            c.body(c.c("panel_tan"), kLine);
            c.circle(cx - 4, 29, 1.8);
            c.fill(c.c("outline"));
            c.circle(cx + 4, 29, 1.8);
            c.fill(c.c("outline"));
            c.newPath();
            c.line(cx - 4, 34, cx + 4, 34, c.c("outline"), 1.5);
            // Brim, then dome, then band: the brim hides the top of the head, and the dome hides
            // the middle of the brim.
            c.ellipse(cx, 21, 17, 4);
            c.body(c.c("desert_ochre"), 2);
            c.newPath();
            cairo_arc(c.cr(), cx, 20, 9, kPi, 2 * kPi);
            cairo_close_path(c.cr());
            c.body(c.c("desert_ochre"), 2);
            c.rect(cx - 9, 16, 18, 3);
            c.fill(c.c("red"));
            c.newPath();
        }
        return;
    }
    if (shape == "2x2" && v == 2) {
        // A cottage: timber-framed walls, a tiled roof with a chimney, a flower box.
        c.dropShadow(cx, g - 2, w * 0.46, 7);
        // The chimney comes before the roof, which then covers its foot along the slope.
        c.roundRect(w - 40, 14, 12, 26, 2);
        c.body(c.c("desert_terracotta"), kLine);
        // The walls start at 54, but the eaves are at 58, so the roof painted next hides the top
        // edge of the walls.
        c.rect(16, 54, w - 32, g - 54);
        c.body(c.c("panel_cream"), kLine, false);
        c.line(16, 70, w - 16, 70, c.c("panel_wood_dark"), 3);
        c.poly({{6, 58}, {cx, 14}, {w - 6, 58}});
        c.shaded(c.c("red"), true);
        c.save();
        c.clipPath();
        // Tile rows at 25, 36 and 47 are drawn across the full width and left to the clip, so
        // their ends needn't be computed from the slope.
        for (int i = 1; i < 4; ++i) c.line(0, 14 + i * 11.0, w, 14 + i * 11.0, c.c("red").darker(0.35), 1.5);
        c.restore();
        c.poly({{6, 58}, {cx, 14}, {w - 6, 58}});
        c.outline(kLine);
        c.newPath();
        c.roundRect(cx - 11, g - 30, 22, 30, 10);
        c.body(c.c("panel_wood_dark"), 2.5);
        c.circle(cx + 5, g - 14, 1.8);
        c.fill(c.c("gold"));
        c.newPath();
        c.roundRect(w - 40, 74, 18, 16, 2);
        c.body(c.c("water_light"), 2.5);
        c.line(w - 31, 74, w - 31, 90, c.c("outline"), 1.5);
        c.roundRect(w - 42, 89, 22, 5, 2);
        c.body(c.c("panel_wood"), 1.5);
        // The flowers are centred at 87, just above the box's top at 89, and being painted after
        // it they overlap its rim.
        for (int i = 0; i < 3; ++i) {
            c.circle(w - 38 + i * 7.0, 87, 2.6);
            c.body(i % 2 ? c.c("meadow_flower_b") : c.c("meadow_flower_a"), 1.2, false);
        }
        c.roundRect(22, 74, 18, 16, 2);
        c.body(c.c("water_light"), 2.5);
        c.line(31, 74, 31, 90, c.c("outline"), 1.5);
        return;
    }
    if (shape == "3x3") {
        // A red barn: planked walls, white trim, a hay loft with hay showing, a vane.
        c.dropShadow(cx, g - 2, w * 0.47, 9);
        // Walls begin at 0.40 h and the roof comes down to 0.45 h, so the overlap hides their
        // upper edge. The barn is laid out in fractions of h, with a few fixed sizes such as the
        // loft door.
        const double wallTop = h * 0.4;
        c.rect(18, wallTop, w - 36, g - wallTop);
        c.shaded(c.c("red"), false);
        c.save();
        c.clipPath();
        for (int i = 1; i < 10; ++i)
            c.line(18 + (w - 36) * i / 10, wallTop, 18 + (w - 36) * i / 10, g, c.c("red").darker(0.3), 1.5);
        c.restore();
        c.rect(18, wallTop, w - 36, g - wallTop);
        c.outline(kLine);
        c.newPath();
        c.poly({{8, h * 0.45}, {w * 0.26, h * 0.15}, {w * 0.74, h * 0.15}, {w - 8, h * 0.45}});
        c.body(c.c("panel_wood_dark"), kLine);
        // The roof is traced again as an open line, so the cream trim follows the two slopes and
        // the top but leaves the eaves plain.
        c.poly({{8, h * 0.45}, {w * 0.26, h * 0.15}, {w * 0.74, h * 0.15}, {w - 8, h * 0.45}}, false);
        c.stroke(c.c("panel_cream"), 3);
        c.newPath();
        c.line(cx, h * 0.15, cx, h * 0.06, c.c("outline"), 2.5);
        c.poly({{cx, h * 0.04}, {cx + 12, h * 0.07}, {cx, h * 0.1}});
        c.body(c.c("gold"), 1.5);
        // Loft door with hay.
        c.roundRect(cx - 14, h * 0.22, 28, 26, 3);
        c.body(c.c("outline").mix(c.c("panel_wood_dark"), 0.5), 2.5);
        c.blob({{cx - 12, h * 0.22 + 24},
                {cx - 8, h * 0.22 + 12},
                {cx, h * 0.22 + 16},
                {cx + 8, h * 0.22 + 10},
                {cx + 12, h * 0.22 + 24}});
        c.body(c.c("meadow_flower_b"), 1.5, false);
        // Big doors with the white X.
        const double dw = 60, dh = g - h * 0.56;
        c.rect(cx - dw / 2, h * 0.56, dw, dh);
        c.body(c.c("red").darker(0.1), kLine, false);
        c.rect(cx - dw / 2, h * 0.56, dw, dh);
        c.stroke(c.c("panel_cream"), 3);
        c.newPath();
        for (int side : {0, 1}) {
            // The two door leaves are 30 wide, starting at cx - 30 and at cx. The cross is inset 2
            // units to keep its ends inside the frame.
            const double x0 = cx - dw / 2 + side * dw / 2;
            c.line(x0 + 2, h * 0.56 + 2, x0 + dw / 2 - 2, g - 2, c.c("panel_cream"), 3);
            c.line(x0 + dw / 2 - 2, h * 0.56 + 2, x0 + 2, g - 2, c.c("panel_cream"), 3);
        }
        c.line(cx, h * 0.56, cx, g, c.c("outline"), 2);
        return;
    }
    // Trees: 2x2 an apple tree, 2x3 a big oak with a bush at its foot.
    const bool tall = shape == "2x3";
    c.dropShadow(cx, g - 2, w * 0.46, 7);
    // The taller canvas gets a crown 44 by about 46, the square one 44 by about 36.
    const double crownY = tall ? h * 0.33 : h * 0.38, crownR = 44;
    // Starts 10 units below the crown's centre, well inside the leaves, so the crown has to be
    // drawn after it.
    trunk(c, cx, crownY + 10, g, 22);
    crown(c, cx, crownY, crownR, crownR * (tall ? 1.05 : 0.82), leaf, 8);
    for (Pt p : {Pt{cx - 24, crownY - 6}, Pt{cx + 18, crownY + 14}, Pt{cx + 6, crownY - 22},
                 Pt{cx - 8, crownY + 18}})
        fruit(c, p.x, p.y, 5, c.c("red"));
    if (tall) {
        // The bush is lighter than the crown and painted after the trunk, so it reads as standing
        // in front.
        crown(c, 30, g - 18, 24, 18, leaf.lighter(0.12), 5);
        for (Pt p : {Pt{24, g - 22}, Pt{36, g - 14}}) {
            c.circle(p.x, p.y, 3);
            c.body(c.c("meadow_flower_a"), 1.2, false);
        }
    }
}

// --- desert canyon: ruins and rock

void column(Canvas& c, double cx, double top, double bottom, double w, bool broken) {
    const Color stone = c.c("desert_bone").mix(c.c("desert_sand"), 0.4);
    // The foot slab is 8 high and 4 wider than the shaft on both sides; the shaft ends at bottom -
    // 8, right on top of it.
    c.roundRect(cx - w / 2 - 4, bottom - 8, w + 8, 8, 2);
    c.body(stone.darker(0.1), kLine);
    if (broken)
        c.poly({{cx - w / 2, bottom - 8},
                {cx - w / 2, top + 6},
                {cx - w * 0.2, top},
                {cx, top + 7},
                {cx + w * 0.3, top + 2},
                {cx + w / 2, top + 9},
                {cx + w / 2, bottom - 8}});
    else
        c.rect(cx - w / 2, top + 8, w, bottom - top - 16);
    c.shaded(stone, true);
    c.save();
    c.clipPath();
    for (int i = 1; i < 4; ++i)
        c.line(cx - w / 2 + w * i / 4, top, cx - w / 2 + w * i / 4, bottom, stone.darker(0.3), 1.5);
    c.restore();
    // The shaft is traced a second time because the flutes replaced the path. These points must
    // stay equal to those shaded above, or contour and fill would drift apart.
    if (broken)
        c.poly({{cx - w / 2, bottom - 8},
                {cx - w / 2, top + 6},
                {cx - w * 0.2, top},
                {cx, top + 7},
                {cx + w * 0.3, top + 2},
                {cx + w / 2, top + 9},
                {cx + w / 2, bottom - 8}});
    else
        c.rect(cx - w / 2, top + 8, w, bottom - top - 16);
    c.outline(kLine);
    c.newPath();
    if (!broken) {
        // The capital is 9 high and the shaft starts at top + 8, so they overlap by 1 unit. A
        // broken column goes without it and shows its jagged top.
        c.roundRect(cx - w / 2 - 4, top, w + 8, 9, 2);
        c.body(stone.darker(0.1), kLine);
    }
}

// y0 and y1 set where the bands are laid, not the extent of the rock, which comes from the outline
// alone.
void sandstone(Canvas& c, const std::vector<Pt>& outline, double y0, double y1) {
    // Banded rock: terracotta and ochre strata, lit on the left.
    const Color rock = c.c("desert_terracotta");
    c.poly(outline);
    c.shaded(rock, true);
    c.save();
    c.clipPath();
    // The height is cut into five equal strata, and the second and fourth are painted over the
    // base colour. With y0 = 0 and y1 = 100 the ochre bands lie at 20 to 40 and 60 to 80.
    const double step = (y1 - y0) / 5;
    for (int i = 0; i < 5; ++i) {
        if (i % 2 == 0) continue;
        c.newPath();
        const double y = y0 + step * i;
        // The band runs along its upper wave from -10 to 400 and back along the lower one. Those x
        // values are canvas positions, not relative to the rock; the clip cuts off what lies
        // outside.
        cairo_move_to(c.cr(), -10, y);
        cairo_curve_to(c.cr(), 60, y - 4, 120, y + 5, 400, y - 2);
        cairo_line_to(c.cr(), 400, y + step);
        cairo_curve_to(c.cr(), 120, y + step + 4, 60, y + step - 4, -10, y + step);
        cairo_close_path(c.cr());
        c.fill(c.c("desert_ochre").alpha(0.8));
    }
    c.newPath();
    c.restore();
    c.poly(outline);
    c.outline(kLine);
    c.newPath();
}

void saguaro(Canvas& c, double cx, double ground, double hgt, double w) {
    const Color cactus = c.c("desert_cactus");
    // Draws one arm as a bent line out from the trunk and up by len; side is -1 for left and 1 for
    // right and mirrors the x offsets.
    auto arm = [&](double side, double y, double len) {
        const double x = cx + side * w / 2;
        c.newPath();
        cairo_move_to(c.cr(), x - side * 2, y);
        cairo_line_to(c.cr(), x + side * (w * 0.5), y);
        cairo_line_to(c.cr(), x + side * (w * 0.5), y - len);
        // The same path is stroked twice, first dark and wider by two contour widths, then green.
        // What remains of the dark stroke is a border of one contour width on both sides. The
        // order can't be swapped.
        c.stroke(c.c("outline"), w * 0.6 + 2 * kLine);
        c.stroke(cactus, w * 0.6);
        c.newPath();
        c.line(x + side * (w * 0.5) - side * 2, y - 2, x + side * (w * 0.5) - side * 2, y - len,
               cactus.lighter(0.2), 1.5);
    };
    // The arms leave at different heights, 0.42 and 0.58 of hgt, and reach 0.68 and 0.80. They
    // come before the trunk, which covers their inner ends.
    arm(-1, ground - hgt * 0.42, hgt * 0.26);
    arm(1, ground - hgt * 0.58, hgt * 0.22);
    c.roundRect(cx - w / 2, ground - hgt, w, hgt, w / 2);
    c.body(cactus, kLine);
    for (double fx : {-0.2, 0.15})
        c.line(cx + w * fx, ground - hgt + 8, cx + w * fx, ground - 4, cactus.darker(0.3), 1.5);
    c.circle(cx + 2, ground - hgt + 2, 4);
    c.body(c.c("meadow_flower_a"), 1.5, false);
}

void desertProp(Canvas& c, const std::string& shape, int v, double w, double h) {
    // Works like the meadow version, with the butte as the fallback. The hut must be tested by
    // variant as well as shape, or the other 2x2 variants would not get that far.
    const double cx = w / 2, g = h - 6;
    if (shape == "1x1") {
        c.dropShadow(cx, g - 1, w * 0.42, 5);
        if (v == 1) {  // an amphora with painted bands
            const Color clay = c.c("desert_terracotta");
            c.newPath();
            cairo_move_to(c.cr(), cx - 7, 12);
            cairo_curve_to(c.cr(), cx - 24, 18, cx - 22, g - 8, cx - 8, g);
            cairo_line_to(c.cr(), cx + 8, g);
            cairo_curve_to(c.cr(), cx + 22, g - 8, cx + 24, 18, cx + 7, 12);
            cairo_close_path(c.cr());
            c.shaded(clay, true);
            c.save();
            c.clipPath();
            // The painted bands are rectangles across the full width; the clip bends their ends to
            // the belly of the jar.
            c.rect(0, 24, w, 4);
            c.fill(c.c("outline").alpha(0.75));
            c.rect(0, 32, w, 3);
            c.fill(c.c("panel_cream"));
            c.newPath();
            c.restore();
            c.newPath();
            // This is the body path from above again, now for the contour. Any change to the curve
            // has to be made in both places.
            cairo_move_to(c.cr(), cx - 7, 12);
            cairo_curve_to(c.cr(), cx - 24, 18, cx - 22, g - 8, cx - 8, g);
            cairo_line_to(c.cr(), cx + 8, g);
            cairo_curve_to(c.cr(), cx + 22, g - 8, cx + 24, 18, cx + 7, 12);
            cairo_close_path(c.cr());
            c.outline(kLine);
            c.newPath();
            // The rim spans 6 to 13 and so covers the flat top of the body at 12.
            c.roundRect(cx - 10, 6, 20, 7, 3);
            c.body(clay.darker(0.1), 2.5);
        } else {
            boulder(c, cx, g - 16, w * 0.42, 15, c.c("desert_rock"));
        }
        return;
    }
    if (shape == "2x1") {
        c.dropShadow(cx, g - 2, w * 0.46, 6);
        if (v == 1) {  // a fallen column broken in two, its capital at one end, sand drifting on it
            const Color stone = c.c("desert_bone").mix(c.c("desert_ochre"), 0.35);
            const double top = g - 30, bottom = g - 3;
            // Draws one piece of the column from its outline. The flutes are measured from the
            // shared top, not from the piece, so they line up across the break. Their spacing of
            // 6.8 divides the height of 27 into about four.
            auto drum = [&](const std::vector<Pt>& outline) {
                c.poly(outline);
                c.shaded(stone, true);
                c.save();
                c.clipPath();
                for (int k = 1; k < 4; ++k)
                    c.line(0, top + k * 6.8, w, top + k * 6.8, stone.darker(0.3), 1.5);
                c.restore();
                c.poly(outline);
                c.outline(kLine);
                c.newPath();
            };
            // The broken edges face each other, one ending between 46 and 52 and the other
            // beginning between 58 and 64, so a jagged gap stays open. The right piece also lies 2
            // units lower.
            drum({{16, top}, {50, top}, {46, top + 9}, {52, top + 17}, {47, bottom}, {16, bottom}});
            drum({{58, top + 2},
                  {64, top + 10},
                  {59, top + 19},
                  {63, bottom},
                  {w - 22, bottom},
                  {w - 22, top + 2}});
            // The end slabs overlap the pieces by 2 units at both ends and are drawn after them to
            // hide the straight cuts.
            c.roundRect(6, top - 5, 12, bottom - top + 8, 2);
            c.body(stone.darker(0.1), kLine);
            c.roundRect(w - 24, top - 3, 14, bottom - top + 6, 2);
            c.body(stone.darker(0.1), kLine);
            c.blob({{24, top + 2}, {32, top - 3}, {42, top + 1}, {36, top + 4}});
            c.body(c.c("desert_sand"), 1.5, false);
        } else {  // barrel cacti in a drift of sand
            c.ellipse(cx, g - 6, w * 0.46, 8);
            c.body(c.c("desert_sand_dark"), 2, false);
            for (int i = 0; i < 2; ++i) {
                // The left cactus has radius 15.5 and the right one 13. Since the centre is put at
                // g - 8 - r, both stand on g - 8, within the sand, whatever their size.
                const double x = i ? w * 0.68 : w * 0.32, r = i ? 13 : 15.5;
                c.ellipse(x, g - 8 - r, r, r);
                c.body(c.c("desert_cactus"), kLine);
                for (double fx : {-0.45, 0.0, 0.45})
                    c.line(x + r * fx, g - 8 - r * 1.8, x + r * fx * 1.1, g - 10,
                           c.c("desert_cactus").darker(0.3), 1.5);
                c.circle(x, g - 8 - 2 * r + 2, 4.5);
                c.body(c.c("meadow_flower_a"), 1.5, false);
            }
        }
        return;
    }
    if (shape == "1x2") {
        c.dropShadow(cx, g - 1, w * 0.44, 5);
        if (v == 1)
            column(c, cx, 10, g, 26, true);
        else
            saguaro(c, cx, g, h - 22, 16);
        return;
    }
    if (shape == "2x2" && v == 2) {
        // An adobe hut: rounded mud walls, a flat roof with its beams poking out, an arched door.
        c.dropShadow(cx, g - 2, w * 0.46, 7);
        const Color mud = c.c("desert_ochre").lighter(0.15);
        c.roundRect(12, 36, w - 24, g - 36, 8);
        c.body(mud, kLine);
        // The roof slab spans 30 to 42 and the walls begin at 36, so it hides their rounded top.
        // The beam ends at 40 to 46 then straddle its lower edge and must come after it.
        c.roundRect(8, 30, w - 16, 12, 4);
        c.body(mud.darker(0.08), kLine);
        for (int i = 0; i < 4; ++i) {
            c.roundRect(18 + i * 24.0, 40, 6, 6, 2);
            c.body(c.c("panel_wood_dark"), 1.5, false);
        }
        c.newPath();
        cairo_move_to(c.cr(), cx - 13, g);
        cairo_line_to(c.cr(), cx - 13, g - 22);
        // The arc starts at the left jamb and ends at the right one, and cairo joins it to both
        // lines. Radius 13 equals half the door's width; with another value the sides would kink.
        cairo_arc(c.cr(), cx, g - 22, 13, kPi, 2 * kPi);
        cairo_line_to(c.cr(), cx + 13, g);
        cairo_close_path(c.cr());
        c.body(c.c("outline").mix(c.c("panel_wood_dark"), 0.4), 2.5, false);
        c.roundRect(w - 34, 58, 14, 14, 7);
        c.body(c.c("outline").mix(c.c("panel_wood_dark"), 0.4), 2.5, false);
        c.ellipse(24, g - 8, 8, 8);
        c.body(c.c("desert_terracotta"), 2.5);
        return;
    }
    if (shape == "3x3") {
        // A step pyramid with a dark doorway and a gold cap.
        c.dropShadow(cx, g - 2, w * 0.48, 9);
        const int steps = 5;
        for (int i = 0; i < steps; ++i) {
            // Steps are 28 high and lose 17 percent of the base width at a time: factors 1, 0.83,
            // 0.66, 0.49 and 0.32. More than five steps would soon bring the width to zero.
            const double y1 = g - i * 28.0, y0 = y1 - 28, half = (w - 12) / 2 * (1 - i * 0.17);
            c.rect(cx - half, y0, 2 * half, 28);
            c.shaded(c.c("desert_sand").mix(c.c("desert_ochre"), 0.3), false);
            c.save();
            c.clipPath();
            for (int k = 0; k < 6; ++k) {
                // Joints on odd steps shift by half a block, so they don't line up with the steps
                // above and below.
                const double bx = cx - half + (k + (i % 2) * 0.5) * 2 * half / 6;
                c.line(bx, y0, bx, y0 + 28, c.c("desert_sand_dark").darker(0.2), 1.3);
            }
            c.line(cx - half, y0 + 14, cx + half, y0 + 14, c.c("desert_sand_dark").darker(0.2), 1.3);
            c.restore();
            c.rect(cx - half, y0, 2 * half, 28);
            c.outline(kLine);
            c.newPath();
        }
        // Five steps of 28 put the top at g - 140, where the gold cap sits and adds 18. It follows
        // the step count, but not a change to the step height.
        const double topY = g - steps * 28.0;
        c.poly({{cx - 18, topY}, {cx, topY - 18}, {cx + 18, topY}});
        c.body(c.c("gold"), kLine);
        c.newPath();
        // Drawn after the steps because the doorway is 26 + 14 = 40 high and cuts into the second
        // one.
        cairo_move_to(c.cr(), cx - 14, g);
        cairo_line_to(c.cr(), cx - 14, g - 26);
        cairo_arc(c.cr(), cx, g - 26, 14, kPi, 2 * kPi);
        cairo_line_to(c.cr(), cx + 14, g);
        cairo_close_path(c.cr());
        c.body(c.c("outline").mix(c.c("night"), 0.3), kLine, false);
        c.circle(cx, g - 56, 6);
        c.body(c.c("teal"), 2);
        return;
    }
    if (shape == "2x3") {
        // A hoodoo: a banded rock spire with a cap stone, a cactus at its foot.
        c.dropShadow(cx, g - 2, w * 0.46, 7);
        sandstone(c,
                  {{14, g},
                   {24, h * 0.62},
                   {30, h * 0.36},
                   {34, h * 0.16},
                   {w * 0.62, h * 0.13},
                   {w * 0.7, h * 0.35},
                   {w * 0.68, h * 0.6},
                   {w - 14, g}},
                  h * 0.12, g);
        // The cap stone reaches down to 0.18 h while the spire ends between 0.13 h and 0.16 h, so
        // it hides the straight top edge.
        c.blob({{24, h * 0.15},
                {32, h * 0.06},
                {w * 0.55, 10},
                {w * 0.74, h * 0.1},
                {w * 0.66, h * 0.17},
                {w * 0.4, h * 0.18}});
        c.body(c.c("desert_rock"), kLine);
        saguaro(c, w - 22, g, 50, 11);
        return;
    }
    // 2x2: a flat-topped sandstone butte.
    c.dropShadow(cx, g - 2, w * 0.46, 7);
    sandstone(c,
              {{8, g},
               {14, h * 0.5},
               {22, h * 0.22},
               {w * 0.4, h * 0.16},
               {w * 0.78, h * 0.18},
               {w - 16, h * 0.36},
               {w - 8, g}},
              h * 0.16, g);
    boulder(c, w - 24, g - 12, 14, 11, c.c("desert_rock"));
}

// --- snow: a winter camp

void snowProp(Canvas& c, const std::string& shape, int v, double w, double h) {
    // Same scheme again, but here the fallback serves two shapes: 3x3, and 2x2 other than variant
    // 2.
    const double cx = w / 2, g = h - 6;
    const Color snow = c.c("snow_white");
    if (shape == "1x1") {
        c.dropShadow(cx, g - 1, w * 0.42, 5);
        if (v == 1) {  // a pile of snowballs
            // The lower two have radius 11 and centres 22 apart, so they just touch. The third
            // comes last and overlaps them a little, as its centre is about 20.2 from theirs,
            // which makes it rest on the pair.
            for (Pt p : {Pt{cx - 11, g - 11}, Pt{cx + 11, g - 11}, Pt{cx, g - 28}}) {
                c.circle(p.x, p.y, 11);
                c.body(snow.mix(c.c("snow_pale"), 0.2), kLine);
            }
        } else {
            boulder(c, cx, g - 16, w * 0.42, 15, c.c("snow_slate"), &snow);
        }
        return;
    }
    if (shape == "2x1") {
        c.dropShadow(cx, g - 2, w * 0.46, 6);
        if (v == 1) {  // a snowy log with icicles
            log(c, 8, w - 8, g - 17, 15, c.c("meadow_trunk"));
            // The log's top is at g - 32, so snow laid along g - 31 covers the edge. The icicles
            // start at g - 3, 1 unit above the log's underside.
            snowCap(c, 12, w - 26, g - 31, 6);
            icicles(c, 20, w - 34, g - 3, 5);
        } else {  // a loaded sled
            c.newPath();
            cairo_move_to(c.cr(), 8, g - 4);
            cairo_line_to(c.cr(), w - 18, g - 4);
            cairo_curve_to(c.cr(), w - 4, g - 4, w - 4, g - 18, w - 12, g - 18);
            // Stroking the runner at 7 and again at 3.5 leaves a dark border of 1.75 on both
            // sides.
            c.stroke(c.c("outline"), 7);
            c.stroke(c.c("red"), 3.5);
            c.newPath();
            // 22.0 must stay a floating-point literal: a braced list in a loop needs a single
            // type, and w - 30 is a double.
            for (double x : {22.0, w - 30}) c.line(x, g - 4, x, g - 14, c.c("outline"), 3);
            c.roundRect(10, g - 18, w - 24, 7, 3);
            c.body(c.c("panel_wood"), kLine);
            // The parcels are 22 and 16 high and start at g - 40 and g - 34, so both stand on the
            // deck at g - 18.
            c.roundRect(18, g - 40, 34, 22, 3);
            c.body(c.c("blue"), kLine);
            c.line(35, g - 40, 35, g - 18, c.c("gold"), 3);
            c.roundRect(54, g - 34, 26, 16, 3);
            c.body(c.c("green"), kLine);
            c.line(67, g - 34, 67, g - 18, c.c("gold"), 3);
            snowCap(c, 18, 52, g - 40, 4);
        }
        return;
    }
    if (shape == "1x2") {
        c.dropShadow(cx, g - 1, w * 0.44, 5);
        if (v == 1) {  // an ice spire
            crystal(c, cx, g, 34, h - 18, -3);
            // The smaller crystal leans the other way and comes second, so it stands in front. The
            // snow drawn next buries both flat bases.
            crystal(c, cx + 12, g, 16, 34, 4);
            snowCap(c, 6, w - 6, g - 4, 5);
        } else {
            snowPine(c, cx, g, h - 10, w - 6);
        }
        return;
    }
    if (shape == "2x2" && v == 2) {
        // An igloo of snow blocks with its entrance tunnel.
        c.dropShadow(cx, g - 2, w * 0.46, 7);
        const double r = w * 0.42, by = g;
        c.newPath();
        cairo_arc(c.cr(), cx, by, r, kPi, 2 * kPi);
        cairo_close_path(c.cr());
        c.shaded(snow.mix(c.c("snow_pale"), 0.25), true);
        c.save();
        c.clipPath();
        // Three lines cut the dome into four courses, each a quarter of the radius high.
        for (int i = 1; i < 4; ++i) {
            const double y = by - r * i / 4;
            c.line(0, y, w, y, c.c("snow_deep"), 1.5);
            // Half the dome's width at this height, by Pythagoras: 0.97 r on the first line and
            // 0.66 r on the third. The max keeps a tiny negative difference from rounding away
            // from the square root.
            const double half = std::sqrt(std::max(0.0, r * r - (by - y) * (by - y)));
            for (int k = 0; k < 4; ++k) {
                // Odd courses shift by half a block, as in a brick wall. The joints run down from
                // a line to the one below, so the topmost course stays plain.
                const double x = cx - half + (k + 0.5 * (i % 2)) * 2 * half / 4;
                c.line(x, y, x, y + r / 4, c.c("snow_deep"), 1.5);
            }
        }
        c.restore();
        c.newPath();
        cairo_arc(c.cr(), cx, by, r, kPi, 2 * kPi);
        cairo_close_path(c.cr());
        c.outline(kLine);
        c.newPath();
        c.newPath();
        // The tunnel is 36 wide and 14 + 18 = 32 high. The dark opening is 20 wide and 22 high,
        // which leaves a snow wall of 8 at the sides and 10 above.
        cairo_move_to(c.cr(), cx - 18, g);
        cairo_line_to(c.cr(), cx - 18, g - 14);
        cairo_arc(c.cr(), cx, g - 14, 18, kPi, 2 * kPi);
        cairo_line_to(c.cr(), cx + 18, g);
        cairo_close_path(c.cr());
        c.body(snow, kLine);
        c.newPath();
        cairo_move_to(c.cr(), cx - 10, g);
        cairo_line_to(c.cr(), cx - 10, g - 12);
        cairo_arc(c.cr(), cx, g - 12, 10, kPi, 2 * kPi);
        cairo_line_to(c.cr(), cx + 10, g);
        cairo_close_path(c.cr());
        c.body(c.c("snow_slate").darker(0.3), 2.5, false);
        return;
    }
    if (shape == "2x3") {
        c.dropShadow(cx, g - 2, w * 0.46, 7);
        // The rear tree stands 40 units higher and is painted first, so the front one overlaps it
        // and the pair gains depth.
        snowPine(c, w * 0.38, g - 40, h - 50, 72);
        snowPine(c, w * 0.66, g, h * 0.62, 60);
        return;
    }
    // 2x2 and 3x3: crystals growing out of a snowy rock.
    c.dropShadow(cx, g - 2, w * 0.47, 8);
    const bool big = shape == "3x3";
    const double rockH = big ? 34 : 22;
    const int n = big ? 4 : 3;
    for (int i = 0; i < n; ++i) {
        // Crystals stand in the middle of equal slots within 16 units of either edge.
        const double x = 16 + (w - 32) * (i + 0.5) / n;
        const double hh = (h - rockH - 10) * (i % 2 ? 0.68 : (i == (n - 1) / 2 ? 1.0 : 0.82));
        // The lean grows from the middle outwards so that the group fans out: three crystals lean
        // -5, 0 and 5, four lean -7.5, -2.5, 2.5 and 7.5. The bases sit at 0.6 of the rock's
        // height.
        crystal(c, x, g - rockH * 0.6, big ? 40 : 30, hh, (i - (n - 1) / 2.0) * 5.0);
    }
    const Color cap = snow;
    // The rock spans g - rockH to g and comes after the crystals to hide their bases, so they seem
    // to grow out of it.
    boulder(c, cx, g - rockH / 2, w * 0.46, rockH / 2, c.c("snow_slate"), &cap);
    for (Pt p : {Pt{w * 0.3, h * 0.34}, Pt{w * 0.72, h * 0.42}}) sparkle(c, p.x, p.y, 6);
}

// One scenery object per theme and shape; variants change the object.
void prop(Canvas& c, const Item& it) {
    // The values passed alongside the keys are the fallbacks: chapter 1, shape 1x1, variant 1.
    const int ch = it.integer("chapter", 1);
    const std::string shape = it.str("shape", "1x1");
    const int v = it.integer("variant", 1);
    const double w = c.w(), h = c.h();
    // Tested before the chapter, so the hourglass looks the same in all themes. The smaller side
    // sets its size, which keeps it from being stretched.
    if (shape == "time") {
        hourglass(c, w / 2, h / 2, std::min(w, h));
        return;
    }
    // Has to come before the theme functions: their 1x1 branches treat a variant other than 1 as a
    // boulder, so a chest passed on would turn into a stone.
    if (shape == "1x1" && v == 3) {
        chest(c, w / 2, h / 2 + 2, std::min(w, h) * 0.9);
        return;
    }
    // Chapter 1 and any number other than 2 or 3 get the meadow.
    if (ch == 2)
        desertProp(c, shape, v, w, h);
    else if (ch == 3)
        snowProp(c, shape, v, w, h);
    else
        meadowProp(c, shape, v, w, h);
}

}  // namespace

// One name covers all props; the item's own values choose the picture, so a new object needs a
// branch above, not another entry here.
void addPropRecipes(Recipes& r) {
    r.add("prop", prop);
}

}  // namespace artgen
