// Status effects, explosions, death puffs, the level-up flash, hit splashes, the meteor and the
// soft particle dots.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// Draws the game's effect sprites in code, one function per sprite, on a Canvas that wraps a cairo
// context. Each recipe takes its size from the canvas and, where it animates or varies, a frame or
// kind number from the Item. Shapes are built as a current path, filled and stroked while that
// path stands, then cleared with newPath, so nothing leaks into the next shape. Painting runs from
// back to front, so the order of calls decides what covers what. The small helpers are shared
// among the recipes, and addEffectRecipes at the end ties each recipe to its name.
constexpr double kPi = 3.14159265358979;

// A flame tongue: round at the bottom, pointed at the tip, the tip leaning by `lean`.
void flameTongue(Canvas& c, double x, double base, double w, double hgt, double lean) {
    // Only the path is built here; the caller fills or strokes it. The tip lands at (x + lean,
    // base - hgt) and the round bottom just touches base. With w = 20 and base = 100, r is 10 and
    // side is 94. The last curve has both control points at 102, so its lowest point is 0.25 * 94
    // + 0.75 * 102 = 100.
    cairo_t* cr = c.cr();
    const double r = w / 2, side = base - r * 0.6;
    c.newPath();
    cairo_move_to(cr, x - r, side);
    cairo_curve_to(cr, x - r, base - hgt * 0.5, x + lean * 0.4 - r * 0.3, base - hgt * 0.75, x + lean,
                   base - hgt);
    cairo_curve_to(cr, x + lean * 0.4 + r * 0.5, base - hgt * 0.7, x + r, base - hgt * 0.45, x + r, side);
    cairo_curve_to(cr, x + r, base + r * 0.2, x - r, base + r * 0.2, x - r, side);
    cairo_close_path(cr);
}

// Three tones of fire, outlined at the outside only.
void fireTongue(Canvas& c, double x, double base, double w, double hgt, double lean, bool outline) {
    // The fill leaves the path in place, which is why the outline can follow it without building
    // the tongue again. The two inner tongues are narrower, shorter, raised a little and lean
    // less, so they stay within the outer one and get no line of their own.
    flameTongue(c, x, base, w, hgt, lean);
    c.fill(c.c("fire_outer"));
    if (outline) c.outline(line::kSmall);
    c.newPath();
    flameTongue(c, x + lean * 0.1, base - w * 0.08, w * 0.68, hgt * 0.72, lean * 0.75);
    c.fill(c.c("fire_mid"));
    c.newPath();
    flameTongue(c, x + lean * 0.15, base - w * 0.14, w * 0.36, hgt * 0.42, lean * 0.5);
    c.fill(c.c("fire_core"));
    c.newPath();
}

void buffBurn(Canvas& c, const Item& it) {
    // Flame tongues licking up from the body; six frames make one flicker cycle.
    const int f = it.integer("frame", 1);
    const double w = c.w(), h = c.h();
    // Frames 1 to 6 map to t = 0 to 5/6 of a turn. A frame 7 would equal frame 1, so the cycle
    // closes without a jump, provided t enters the sines below only in whole multiples.
    const double t = (f - 1) / 6.0 * 2 * kPi;
    const double base = h - 12;
    c.glow(w / 2, base - 8, w * 0.5, c.c("fire_mid").alpha(0.45));
    struct Tongue {
        double x, w, h, phase;
    };
    // The fields are fractions of the canvas size, plus a phase in radians. Different phases keep
    // the tongues from rising and falling together.
    const Tongue back[] = {{0.32, 0.34, 0.8, 0.0}, {0.68, 0.34, 0.72, 2.5}};
    const Tongue front[] = {{0.17, 0.28, 0.46, 1.2}, {0.5, 0.4, 0.64, 3.6}, {0.83, 0.28, 0.44, 5.1}};
    auto draw = [&](const Tongue& g) {
        // The two sines can add at most 0.17 either way, so a tongue stays between 0.67 and 1.01
        // of its nominal height. Allow for that extra hundredth when raising g.h, or the tip may
        // leave the canvas.
        const double hh = h * g.h * (0.84 + 0.12 * std::sin(t + g.phase) + 0.05 * std::sin(2 * t + g.phase));
        const double lean = 5 * std::sin(t + g.phase * 1.7);
        fireTongue(c, w * g.x, base, w * g.w, hh, lean, true);
    };
    for (const auto& g : back) draw(g);
    for (const auto& g : front) draw(g);
    // Embers rising and shrinking, wrapping round the cycle.
    for (int i = 0; i < 3; ++i) {
        // The embers are a third of a cycle apart: u is 0, 1/3 and 2/3 in frame 1. The radius
        // falls from 3.4 at u = 0 towards 0.8, so an ember is at its smallest when fmod sends it
        // back to the bottom.
        const double u = std::fmod((f - 1) / 6.0 + i / 3.0, 1.0);
        const double x = w * (0.28 + 0.22 * i) + 4 * std::sin(u * 2 * kPi + i);
        const double y = base - h * (0.35 + 0.6 * u);
        c.circle(x, y, 2.6 * (1 - u) + 0.8);
        c.fill(c.c("fire_core"));
        c.stroke(c.c("fire_outer"), 1);
        c.newPath();
    }
}

void buffIce(Canvas& c, const Item&) {
    // A block of ice round the legs, seen a little from above: front, top and side faces, see-
    // through so the monster shows, with a snow cap, glints and a crack. The picture is centred on
    // the feet, so the block's floor sits just below the middle and frozen ground spreads under it.
    const double w = c.w(), h = c.h();
    const double d = 10;  // depth of the top and side faces
    // The front face ends at x1 = w - 22, which leaves room for the side face to reach w - 11. In
    // the same way y0 = 14 leaves room above for the top face, whose back edge lies at y 3 to 4.
    const double x0 = 12, x1 = w - 12 - d, y0 = 4 + d, y1 = h * 0.5 + 12;
    c.ellipse(w / 2, y1 - 1, w / 2 - 3, 11);
    c.fill(c.c("ice_core").alpha(0.75));
    c.outline(line::kSmall);
    c.newPath();
    for (Pt p : {Pt{8, y1 + 1}, Pt{w - 10, y1 - 1}, Pt{w * 0.3, y1 + 7}}) {
        c.poly({{p.x - 4, p.y + 2}, {p.x - 1, p.y - 7}, {p.x + 4, p.y + 2}});
        c.body(c.c("ice_mid"), 1.5, false);
    }
    // Neighbouring faces repeat the same corner values: (x1, y0) belongs to all three, and (x1 +
    // d, 3) to both top and side. Change such a corner in every list at once, or a gap opens
    // between the faces.
    const std::vector<Pt> front = {{x0, y0 + 2}, {x1, y0}, {x1 + 1, y1}, {x0 - 1, y1 - 1}};
    const std::vector<Pt> top = {{x0, y0 + 2}, {x0 + d, 4}, {x1 + d, 3}, {x1, y0}};
    const std::vector<Pt> side = {{x1, y0}, {x1 + d, 3}, {x1 + d + 1, y1 - d}, {x1 + 1, y1}};
    c.poly(front);
    c.linearFill(c.c("ice_core").alpha(0.7), c.c("ice_mid").alpha(0.6), y0, y1);
    c.newPath();
    c.poly(side);
    c.fill(c.c("snow_deep").alpha(0.75));
    c.newPath();
    c.poly(top);
    c.fill(c.c("ice_core").alpha(0.85));
    c.newPath();
    // Outlining waits until all three faces are filled. If each face were outlined straight after
    // its own fill, the next translucent fill would tint half of the shared edge.
    for (const auto* face : {&front, &side, &top}) {
        c.poly(*face);
        c.outline(line::kSmall + 0.5);
        c.newPath();
    }
    // Snow heaped on the top edge.
    c.blob({{x0 - 2, y0 + 3},
            {x0 + 8, y0 - 3},
            {w * 0.35, y0 - 1},
            {w * 0.55, y0 - 4},
            {x1 - 4, y0 - 2},
            {x1 + 3, y0 + 2},
            {w * 0.6, y0 + 5},
            {w * 0.3, y0 + 6}});
    c.body(c.c("snow_white"), line::kSmall);
    // Glints and a crack.
    c.poly({{x0 + 5, y0 + 14}, {x0 + 15, y0 + 8}, {x0 + 18, y0 + 11}, {x0 + 8, y0 + 24}});
    c.fill(c.c("white").alpha(0.8));
    c.newPath();
    c.poly({{x0 + 8, y0 + 28}, {x0 + 12, y0 + 25}, {x0 + 13, y0 + 28}, {x0 + 9, y0 + 32}});
    c.fill(c.c("white").alpha(0.65));
    c.newPath();
    c.poly({{x1 - 12, y0 + 8}, {x1 - 18, y0 + 18}, {x1 - 11, y0 + 23}, {x1 - 15, y0 + 34}}, false);
    c.stroke(c.c("white").alpha(0.9), 1.8);
    c.newPath();
    for (Pt p : {Pt{x1 + d * 0.5, y0 + 10}, Pt{w * 0.45, y1 - 8}}) {
        c.star(p.x, p.y, 4, 5, 1.3);
        c.fill(c.c("white"));
        c.newPath();
    }
}

void buffStun(Canvas& c, const Item& it) {
    // Stars circling above the head: the ring's back half and the far stars first, smaller and
    // paler, then the front.
    const int f = it.integer("frame", 1);
    const double w = c.w(), h = c.h(), rx = w * 0.38, ry = h * 0.24, cy = h * 0.55;
    struct S {
        double x, y, depth;
    };
    std::vector<S> stars;
    for (int i = 0; i < 3; ++i) {
        // Over five frames the ring turns by only a third of a circle, 24 degrees a frame. At the
        // end each star stands where the next one began, and as the stars are alike the loop looks
        // endless. Changing the number of stars means changing the divisor 3 in both terms.
        const double a = (f - 1) / 5.0 * 2 * kPi / 3 + i * 2 * kPi / 3;
        // With y growing downwards, a positive sine is the lower, nearer half of the ring, so the
        // sine serves as depth as well. It ranges from -1 to 1 and sets both the size and the
        // drawing order.
        stars.push_back({w / 2 + std::cos(a) * rx, cy + std::sin(a) * ry, std::sin(a)});
    }
    auto ring = [&](double a0, double a1) {
        c.newPath();
        // The unit circle is squashed into an ellipse by the scale, but restore comes before the
        // strokes. Cairo keeps the finished path and applies the scale in force at stroke time to
        // the pen, so stroking inside the save would give a hugely thick, uneven line.
        c.save();
        c.translate(w / 2, cy);
        c.scale(rx, ry);
        cairo_arc(c.cr(), 0, 0, 1, a0, a1);
        c.restore();
        // The same path is stroked twice: the 4 wide dark line first, then the 2 wide yellow one
        // over its middle, which leaves a dark edge of 1 on either side.
        c.stroke(c.c("outline").alpha(0.6), 4);
        c.stroke(c.c("yellow").alpha(0.85), 2);
        c.newPath();
    };
    auto star = [&](const S& s) {
        // The radius runs from 5 at the very back to 10 at the very front. Stars at the back also
        // get a white veil one unit larger than themselves, so their outline pales too.
        const double r = 7.5 + 2.5 * s.depth;
        drawStar(c, s.x, s.y, r, true);
        if (s.depth < 0) {
            c.star(s.x, s.y, 5, r + 1, (r + 1) * 0.48);
            c.fill(c.c("white").alpha(0.25));
            c.newPath();
        }
    };
    // From pi to 2 pi is the upper half of the ellipse, the far side. A star with depth exactly 0
    // counts as front, so the two loops together draw each star once.
    ring(kPi, 2 * kPi);
    for (const auto& s : stars)
        if (s.depth < 0) star(s);
    ring(0, kPi);
    for (const auto& s : stars)
        if (s.depth >= 0) star(s);
}

// A falling drop with its tip s above y. The half circle below has radius 0.65 * s and its centre
// at y + 0.3 * s, so the bottom lies at y + 0.95 * s. For s = 5.5 the drop reaches 5.5 up and
// about 5.2 down.
void drop(Canvas& c, double x, double y, double s, const Color& col) {
    c.newPath();
    cairo_move_to(c.cr(), x, y - s);
    cairo_curve_to(c.cr(), x + s * 0.3, y - s * 0.4, x + s * 0.65, y, x + s * 0.65, y + s * 0.3);
    cairo_arc(c.cr(), x, y + s * 0.3, s * 0.65, 0, kPi);
    cairo_curve_to(c.cr(), x - s * 0.65, y, x - s * 0.3, y - s * 0.4, x, y - s);
    cairo_close_path(c.cr());
    c.body(col, 1.5);
}

void buffCloud(Canvas& c, const Item&) {
    // A small rain cloud over the head, dripping.
    const double w = c.w(), h = c.h();
    // The drops go first so that the cloud lies over them wherever they meet. The middle one hangs
    // slightly higher, at 0.72 of the height against 0.8.
    for (int i = 0; i < 3; ++i) drop(c, w * (0.3 + 0.2 * i), h * (0.8 - (i % 2) * 0.08), 5.5, c.c("water"));
    drawPuffs(c,
              {{w * 0.26, h * 0.46},
               {w * 0.45, h * 0.3},
               {w * 0.66, h * 0.34},
               {w * 0.78, h * 0.5},
               {w * 0.5, h * 0.52}},
              {9.5, 12.5, 10.5, 8.5, 10}, c.c("slate").lighter(0.45), line::kSmall);
}

void buffPuddle(Canvas& c, const Item&) {
    // A splat of acid round the feet: lobed edge, a paler pool inside, bubbles, flung drops.
    const double w = c.w(), h = c.h(), cx = w / 2, cy = h / 2 + 2;
    std::vector<Pt> edge;
    for (int i = 0; i < 12; ++i) {
        const double a = i * 2 * kPi / 12;
        // The two patterns combine to give the factors 0.93, 0.86, 1, 0.8, 1, 0.86, which then
        // repeat once. No factor exceeds 1, so the edge points keep 8 units from the sides and 3
        // from the bottom.
        const double r = (i % 2 ? 0.86 : 1.0) * (i % 3 == 0 ? 0.93 : 1.0);
        edge.push_back({cx + std::cos(a) * (w / 2 - 8) * r, cy + std::sin(a) * (h / 2 - 5) * r});
    }
    c.blob(edge);
    c.fill(c.c("acid").darker(0.1).alpha(0.85));
    c.outline(line::kSmall);
    c.newPath();
    c.ellipse(cx - 4, cy - 2, w * 0.3, h * 0.24);
    c.fill(c.c("acid").lighter(0.35).alpha(0.8));
    c.newPath();
    for (Pt p : {Pt{cx - 18, cy}, Pt{cx + 12, cy - 4}, Pt{cx + 26, cy + 3}}) {
        c.circle(p.x, p.y, 3.5);
        c.fill(c.c("acid").lighter(0.55));
        c.outline(1.2);
        c.newPath();
        c.circle(p.x - 1, p.y - 1.2, 1);
        c.fill(c.c("white"));
        c.newPath();
    }
    for (Pt p : {Pt{5, cy - 6}, Pt{w - 5, cy + 2}}) {
        c.circle(p.x, p.y, 2.6);
        c.body(c.c("acid"), 1.2, false);
    }
}

void buffGoo(Canvas& c, const Item&) {
    // Sticky goo round the feet: a glossy mound with lumps pulled up, bubbles in it.
    const double w = c.w(), h = c.h(), g = h - 6;
    // The points run from the left foot over three peaks, at 0.34, 0.22 and 0.32 of the height, to
    // the right foot. The last point sits a little below the floor line and closes the underside
    // with a slight bulge.
    c.blob({{4, g},
            {10, h * 0.5},
            {w * 0.22, h * 0.34},
            {w * 0.34, h * 0.46},
            {w * 0.5, h * 0.22},
            {w * 0.66, h * 0.44},
            {w * 0.8, h * 0.32},
            {w - 10, h * 0.5},
            {w - 4, g},
            {w / 2, g + 3}});
    c.body(c.c("goo"), line::kSmall);
    c.ellipse(w * 0.36, h * 0.48, 9, 3.5);
    c.fill(c.c("white").alpha(0.5));
    c.newPath();
    for (Pt p : {Pt{w * 0.62, h * 0.62}, Pt{w * 0.2, h * 0.72}, Pt{w * 0.8, h * 0.68}}) {
        c.circle(p.x, p.y, 3.2);
        c.fill(c.c("goo").lighter(0.4));
        c.outline(1.2);
        c.newPath();
    }
}

void starburst(Canvas& c, double cx, double cy, int rays, double outer, double inner, double rot,
               const Color& col) {
    // The rotation is in degrees here and in the other calls to c.star, whereas lumpyBall and
    // fireBall take radians.
    c.star(cx, cy, rays, outer, inner, rot);
    c.fill(col);
    c.newPath();
}

void deathPuff(Canvas& c, const Item& it) {
    // A cartoon poof: a white flash, then a ring of puffs that swell, turn to grey smoke and fade,
    // with sparkles flying out.
    const int f = it.integer("frame", 1);
    const double m = c.w() / 2;
    // Frames 1 to 6 give t = 0 to 1, and the distances, sizes and fades below are tuned to that
    // range.
    const double t = (f - 1) / 5.0;
    if (f <= 3) {
        c.glow(m, m, m, c.c("fire_core").alpha(0.9 - 0.2 * f));
        // The rays shrink from 0.45 to 0.25 of m over three frames while the inner radius stays at
        // 0.22. By frame 3 the burst is almost round and only a quarter opaque, so it can vanish
        // in frame 4 without a visible jump.
        starburst(c, m, m, 8, m * (0.55 - 0.1 * f), m * 0.22, -90 + 10.0 * f,
                  c.c("white").alpha(1 - 0.25 * f));
    }
    // The square root makes the puffs shoot out early and then slow down. They end 0.67 * m from
    // the centre with a radius of about 0.24 * m, so the cloud still fits on the canvas.
    const double dist = m * (0.12 + 0.55 * std::sqrt(t));
    const double r = m * (0.2 + 0.12 * std::sin(t * kPi * 0.9));
    // Opacity holds at 1 through frame 3, then drops to 0.72, 0.44 and 0.16. The outline is
    // multiplied by the same fade, so no dark rings are left behind when the puffs thin out.
    const double fade = f <= 3 ? 1.0 : 1.0 - (f - 3) * 0.28;
    const Color puff = c.c("white").mix(c.c("smoke_light"), std::min(1.0, t * 1.4)).alpha(fade);
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * kPi / 7 + t * 0.6 - kPi / 2;
        c.circle(m + std::cos(a) * dist, m + std::sin(a) * dist * 0.92, r * (i % 2 ? 0.82 : 1.0));
        c.shaded(puff, i % 3 == 0);
        c.stroke(c.c("outline").alpha(0.75 * fade), 2);
        c.newPath();
    }
    // This white core is painted after the puffs, because in the first frames they sit so close to
    // the centre that they would hide it.
    if (f <= 2) {
        c.circle(m, m, m * (0.26 - 0.08 * f));
        c.fill(c.c("white"));
        c.newPath();
    }
    if (f < 6)
        for (int i = 0; i < 4; ++i) {
            const double a = i * kPi / 2 + kPi / 4;
            const double d = m * (0.35 + 0.6 * t);
            c.star(m + std::cos(a) * d, m + std::sin(a) * d, 4, 6 * (1 - t * 0.5), 1.6);
            c.fill(i % 2 ? c.c("gold") : c.c("white"));
            c.stroke(c.c("outline").alpha(0.6), 1);
            c.newPath();
        }
}

// A bumpy ball, for fireballs and smoke.
void lumpyBall(Canvas& c, double cx, double cy, double r, int lumps, double depth, double rot) {
    // Points alternate between the full radius and the reduced one. With r = 10, lumps = 6 and
    // depth = 0.25, twelve points 30 degrees apart lie at 10 and 7.5 in turn, and the blob rounds
    // them off. The path is left for the caller to paint.
    std::vector<Pt> p;
    for (int i = 0; i < lumps * 2; ++i) {
        const double a = rot + i * kPi / lumps;
        const double rr = r * (i % 2 ? 1 - depth : 1.0);
        p.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    c.blob(p);
}

// A ball of fire made of overlapping puffs round a middle one, outlined round the outside.
void fireBall(Canvas& c, double cx, double cy, double r, const Color& col, double lw, double rot) {
    c.newPath();
    // Each circle needs its own sub-path, since cairo_arc otherwise draws a line from the current
    // point to the start of the arc. The arcs all run the same way, so under cairo's default
    // winding rule their overlaps fill solid instead of cancelling out.
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r * 0.72, 0, 2 * kPi);
    for (int i = 0; i < 7; ++i) {
        const double a = rot + i * 2 * kPi / 7;
        // A puff of radius pr is centred at r - pr, so whatever its size it touches the circle of
        // radius r from inside. The ball therefore never exceeds r, apart from its outline.
        const double pr = r * (i % 2 ? 0.36 : 0.42);
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), cx + std::cos(a) * (r - pr), cy + std::sin(a) * (r - pr), pr, 0, 2 * kPi);
    }
    // The stroke must come before the fill. It is drawn at double width along every circle, then
    // the fill hides its inner half and all the lines inside the ball, leaving lw visible round
    // the outside. A width of 0 gives a ball without outline.
    if (lw > 0) c.stroke(c.c("outline"), 2 * lw);
    c.fill(col);
    c.newPath();
}

void explosion(Canvas& c, const Item& it) {
    // Flash, fireball, darkening fireball with smoke, smoke with embers, thin smoke.
    const int f = it.integer("frame", 1);
    const double m = c.w() / 2;
    const double lw = line::kSmall;
    // The phases are separate pictures: frame 1 and frames 2 to 3 each return early, so the smoke
    // code at the bottom is reached only from frame 4 on.
    if (f == 1) {
        c.glow(m, m, m * 0.9, c.c("fire_core").alpha(0.95));
        starburst(c, m, m, 8, m * 0.62, m * 0.26, -90, c.c("fire_mid"));
        // Eight rays stand 45 degrees apart, and this star is turned 22 degrees against the one
        // beneath, so its points fall almost exactly into the gaps of the larger star.
        starburst(c, m, m, 8, m * 0.42, m * 0.2, -68, c.c("fire_core"));
        c.circle(m, m, m * 0.18);
        c.fill(c.c("white"));
        c.newPath();
        return;
    }
    if (f <= 3) {
        const double r = m * (f == 2 ? 0.72 : 0.84);
        c.glow(m, m, m, c.c("fire_mid").alpha(f == 2 ? 0.8 : 0.5));
        // Smoke first appears in frame 3 and is drawn before the fireball, so the puffs only peep
        // out over its top.
        if (f == 3)
            for (int i = 0; i < 3; ++i) {
                c.circle(m - 12 + i * 12.0, m - r * 0.55 - (i % 2) * 4, m * 0.26);
                c.shaded(c.c("smoke"));
                c.outline(lw);
                c.newPath();
            }
        fireBall(c, m, m + 1, r, f == 2 ? c.c("fire_outer") : c.c("fire_outer").darker(0.2), lw, 0.3 * f);
        fireBall(c, m - 1, m, r * 0.68, c.c("fire_mid"), 0, 0.5 * f + 0.4);
        c.circle(m - 2, m - 1, r * (f == 2 ? 0.4 : 0.28));
        c.fill(c.c("fire_core"));
        c.newPath();
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3 + 0.4;
            // The sparks are capped 2 units inside the canvas edge. With m = 50, frame 2 has r =
            // 36 and ends them at 43.9, but frame 3 has r = 42 and would reach 54.6, so the cap
            // holds them at 48.
            const double d0 = r * 1.04, d1 = std::min(r * (f == 2 ? 1.22 : 1.3), m - 2);
            c.line(m + std::cos(a) * d0, m + std::sin(a) * d0, m + std::cos(a) * d1, m + std::sin(a) * d1,
                   c.c("fire_core"), 2.2);
        }
        return;
    }
    // Smoke: grey puffs drifting up and apart, a last glow inside, embers.
    const double u = f - 4;  // 0, 1
    const double fade = 1.0 - 0.45 * u;
    const Color smoke = c.c("smoke").mix(c.c("smoke_light"), 0.3 + 0.4 * u).alpha(fade);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5 - kPi / 2;
        const double d = m * (0.32 + 0.12 * u);
        c.circle(m + std::cos(a) * d, m + std::sin(a) * d - 3 * u, m * (0.3 + 0.04 * u));
        c.shaded(smoke, i == 4);
        c.stroke(c.c("outline").alpha(0.6 * fade), 1.8);
        c.newPath();
    }
    if (f == 4) {
        c.glow(m, m, m * 0.4, c.c("fire_mid").alpha(0.7));
        for (Pt p : {Pt{m - 14, m + 12}, Pt{m + 16, m - 6}, Pt{m + 4, m + 18}}) {
            c.circle(p.x, p.y, 2.2);
            c.fill(c.c("fire_mid"));
            c.newPath();
        }
    }
}

void levelupFlash(Canvas& c, const Item& it) {
    // A column of gold light with rings rising through it, sparkles, and the arrow lifting off.
    const int f = it.integer("frame", 1);
    const double w = c.w(), h = c.h();
    const double t = (f - 1) / 7.0;
    // Overall brightness by frame: 0.5, 1, 1, 1, 1, 0.73, 0.46, 0.19. It dims the column and the
    // rings but not the sparkles.
    const double env = f <= 2 ? 0.5 * f : f <= 5 ? 1.0 : 1.0 - (f - 5) * 0.27;
    const double cw = w * (0.36 + 0.14 * std::min(1.0, t * 3));
    c.rect(w / 2 - cw / 2, 0, cw, h);
    // The gradient runs across the column, not along it. Both outer stops have zero alpha, so the
    // rectangle's sides do not show as hard edges.
    cairo_pattern_t* p = cairo_pattern_create_linear(w / 2 - cw / 2, 0, w / 2 + cw / 2, 0);
    const Color g = c.c("gold"), core = c.c("fire_core");
    cairo_pattern_add_color_stop_rgba(p, 0, g.r, g.g, g.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.3, g.r, g.g, g.b, 0.45 * env);
    cairo_pattern_add_color_stop_rgba(p, 0.5, core.r, core.g, core.b, 0.7 * env);
    cairo_pattern_add_color_stop_rgba(p, 0.7, g.r, g.g, g.b, 0.45 * env);
    cairo_pattern_add_color_stop_rgba(p, 1, g.r, g.g, g.b, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    // Cairo's context takes its own reference in cairo_set_source, so the pattern created above
    // has to be released here or it leaks.
    cairo_pattern_destroy(p);
    // Fade the column out towards the top.
    c.rect(0, 0, w, h * 0.35);
    // DEST_OUT erases what is already drawn in proportion to the source's alpha: completely at the
    // top, not at all at 0.35 of the height. Only the alpha of the black matters. The step has to
    // come before the rings, sparkles and arrow, which would be erased too, and OVER must be set
    // again before they are drawn.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_DEST_OUT);
    c.linearFill(c.c("black"), c.c("black").alpha(0), 0, h * 0.35);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    c.newPath();
    for (int i = 0; i < 2; ++i) {
        // The rings are half a cycle apart and make 1.4 trips over the animation. Their alpha
        // falls with 1 - u, so a ring has almost faded out by the time it jumps back to the
        // bottom.
        const double u = std::fmod(t * 1.4 + i * 0.5, 1.0);
        const double y = h - 14 - u * (h * 0.75), rx = w * (0.22 + 0.2 * u);
        c.ellipse(w / 2, y, rx, rx * 0.3);
        c.stroke(c.c("gold_deep").alpha((1 - u) * env), 5);
        c.stroke(c.c("white").alpha((1 - u) * env), 2);
        c.newPath();
    }
    for (int i = 0; i < 5; ++i) {
        const double u = std::fmod(t + i * 0.21, 1.0);
        const double x = w * (0.18 + 0.16 * i), y = h * (0.95 - 0.85 * u);
        const double s = (i % 2 ? 5.0 : 7.0) * (1 - 0.5 * u);
        c.star(x, y, 4, s, s * 0.28);
        c.fill(i % 2 ? c.c("white") : c.c("gold"));
        c.stroke(c.c("outline").alpha(0.5), 1);
        c.newPath();
    }
    const double ay = h * (0.72 - 0.5 * t);
    c.save();
    c.translate(w / 2, ay);
    // The arrow shrinks to 0.7 in frame 7 and 0.4 in frame 8. The translation precedes the scale,
    // so it shrinks about its own position and not towards the canvas corner.
    const double k = f >= 7 ? 1 - (f - 6) * 0.3 : 1.0;
    c.scale(k, k);
    drawIcon(c, "upgrade", 0, 0, 40);
    c.restore();
}

void hitSplash(Canvas& c, const Item& it) {
    // What a hit looks like depends on what hit: a burst, fire, ice shards, a splash, a zap or
    // a sparkle, in the kind's colour.
    const int kind = it.integer("kind", 1);
    const double m = c.w() / 2;
    // Only the sparkle and the plain burst use this colour; the other cases take fixed palette
    // colours that suit the material.
    const Color col = turretColor(c, kind);
    const double lw = line::kSmall;
    switch (kind) {
        case 2:
        case 6:
        case 16:
        case 17:  // fire
            c.glow(m, m, m, c.c("fire_mid").alpha(0.6));
            lumpyBall(c, m, m, m * 0.62, 6, 0.22, 0.2);
            c.body(c.c("fire_outer"), lw, false);
            lumpyBall(c, m, m, m * 0.42, 5, 0.2, 0.6);
            c.fill(c.c("fire_mid"));
            c.newPath();
            c.circle(m, m, m * 0.2);
            c.fill(c.c("fire_core"));
            c.newPath();
            break;
        case 4:  // ice shards
            for (int i = 0; i < 6; ++i) {
                // Each shard is drawn pointing up and turned into place. Without the save and
                // restore, the turns and the move to the centre would add up from one shard to the
                // next.
                c.save();
                c.translate(m, m);
                c.rotate(60.0 * i + 15);
                c.poly({{-4, -4}, {0, -m + 3 - (i % 2) * 6}, {4, -4}});
                c.body(i % 2 ? c.c("ice_mid") : c.c("ice_core"), lw, false);
                c.restore();
            }
            c.circle(m, m, m * 0.22);
            c.body(c.c("white"), lw, false);
            break;
        case 5:
        case 8:
        case 12:
        case 14: {  // splash
            // Only four kinds reach this case, so the last branch stands for kind 14. A kind added
            // to the labels above needs its own branch here, or it comes out as light water.
            const Color liquid = kind == 5    ? c.c("water")
                                 : kind == 8  ? c.c("goo")
                                 : kind == 12 ? c.c("acid")
                                              : c.c("water_light");
            for (int i = 0; i < 6; ++i) {
                const double a = i * kPi / 3 - kPi / 2;
                c.circle(m + std::cos(a) * m * 0.68, m + std::sin(a) * m * 0.68, 3.5 + (i % 2));
                c.body(liquid, 1.5, false);
            }
            lumpyBall(c, m, m, m * 0.5, 6, 0.25, 0);
            c.body(liquid, lw);
            c.circle(m - 4, m - 4, 3);
            c.fill(c.c("white").alpha(0.8));
            c.newPath();
            break;
        }
        case 11:
        case 13:  // zap
            c.glow(m, m, m, c.c("electric").alpha(0.6));
            // Five sparks of uneven length at uneven angles, jagged the same way.
            for (int i = 0; i < 5; ++i) {
                const double len = m * (i % 2 ? 0.62 : 0.9);
                c.save();
                c.translate(m, m);
                // The extra 0, 9 or 18 degrees breaks the even spacing: the sparks point at 0, 81,
                // 162, 216 and 297 degrees.
                c.rotate(72.0 * i + (i % 3) * 9.0);
                c.poly({{0, -5}, {3, -len * 0.45}, {-2, -len * 0.55}, {1, -len}}, false);
                c.stroke(c.c("outline"), 5);
                c.stroke(c.c("spark"), 2.5);
                c.newPath();
                c.restore();
            }
            c.circle(m, m, m * 0.22);
            c.body(c.c("spark"), lw, false);
            break;
        case 3:
        case 18:  // sparkle
            c.glow(m, m, m, col.alpha(0.6));
            // A long four-pointed star in the pale kind colour, then a white one of about half the
            // size turned by 45 degrees, so its points show between the long ones.
            c.star(m, m, 4, m - 3, m * 0.18);
            c.body(col.lighter(0.4), lw, false);
            c.star(m, m, 4, m * 0.5, m * 0.12, 45);
            c.fill(c.c("white"));
            c.newPath();
            break;
        default:  // a plain burst
            c.star(m, m, 8, m - 3, m * 0.45, -90);
            c.body(col.lighter(0.35), lw, false);
            c.star(m, m, 8, m * 0.5, m * 0.22, -70);
            c.fill(c.c("white"));
            c.newPath();
            break;
    }
}

void beamHitMarker(Canvas& c, const Item&) {
    const double m = c.w() / 2;
    c.glow(m, m, m, c.c("spark").alpha(0.7));
    // Four spikes at right angles, each drawn pointing up and ending 2 units short of the canvas
    // edge. Their bases start 6 units out, which leaves the glow visible in the middle.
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
    // The rock comes after both flame shapes and hides their roots, so the fire seems to stream
    // from behind it.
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
    // The inner star's points reach 0.55 * m, just beyond the 0.5 * m notches of the outer one, so
    // the pale core nearly fills the blast and leaves mainly its spikes in the darker tone.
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
        // The gradient is set while the canvas is still turned, so each of the seven beams fades
        // along its own length. They cover -42 to 42 degrees, and where neighbours overlap near
        // the bottom their light adds up.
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
    // The glow goes last, to cover the hub where the twelve narrow beam ends meet.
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
        // Each arm is an open spiral of about 25 short lines, turning 3.6 radians, a little over
        // half a circle, while its radius shrinks from m - 10 towards 0. The exact test for t == 0
        // works because the loop starts from that very value.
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
    // The stars are centred 6 units inside the canvas edge and drawn last, so they sit on top of
    // the ring's rim.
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
    // The slanted stripes use fixed steps and do not scale with w: they start 24 apart, shift 30
    // to the right on the way down, and the last one ends at x = 198. A wider band would need more
    // of them.
    for (int i = 0; i < 8; ++i) c.line(i * 24.0, 20, i * 24.0 + 30, h - 20, c.c("white").alpha(0.12), 6);
}

void softDot(Canvas& c, const Item&) {
    const double m = c.w() / 2;
    c.circle(m, m, m);
    // White throughout, with only the alpha falling from 1 to 0.6 at two fifths of the radius and
    // 0 at the rim. The gradient ends exactly on the circle that is filled, so the dot has no
    // visible edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, m);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
}

void softStar(Canvas& c, const Item& it) {
    // The dot supplies the halo and must come first; the solid star is then painted over it, with
    // its points reaching the canvas edge.
    softDot(c, it);
    const double m = c.w() / 2;
    c.star(m, m, 4, m, m * 0.18);
    c.fill(c.c("white"));
    c.newPath();
}

}  // namespace

// The names are the keys the recipes are registered under, so a new effect needs a line here as
// well as its function. The burn, stun, death puff, explosion and level-up recipes read "frame",
// made for 6, 5, 6, 5 and 8 frames; the hit splash reads "kind"; the rest ignore the item's
// settings.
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
