// The 18 turret kinds: bases, heads (pointing up, pivot at the centre of a 64 x 80 box),
// firing frames and the three levels of each.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979;
// Heads are drawn in a 64 x 80 box with y growing downward, so smaller y is forward. Recoil in the
// firing frame is therefore a positive offset added to y. A mirrored pair of parts is placed at
// kCx plus or minus one distance.
constexpr double kCx = 32, kCy = 40;  // pivot inside the head box
constexpr double kLine = line::kCharacter;

// State shared by the drawing functions below. drawTurretHead builds one Head per call and passes
// it by reference to a single kind function, which paints straight onto the canvas. Painting order
// is depth order: whatever is drawn later covers what came before, so moving a block up or down
// changes what hides what.
struct Head {
    Canvas& c;
    int kind, level;
    bool firing;
    Color col;

    const Color& k(const char* name) const { return c.c(name); }
    Color trim() const { return level >= 3 ? c.c("gold") : col.darker(0.35); }
    // A part in the house look.
    void part(const Color& base, double lw = kLine) {
        // Fill and outline use the same path, so the path must survive until the outline is
        // stroked. The fill goes first because the stroke has to lie on top of it. Clearing the
        // path at the end keeps this shape out of the next one.
        c.shaded(base, true);
        c.outline(lw);
        c.newPath();
    }
    // The main body; at level 3 a thin gold line runs just inside its outline, so the silhouette
    // and the kind's colour stay and the upgrade still shows.
    void hull(const Color& base, double lw = kLine) {
        c.shaded(base, true);
        if (level >= 3) {
            c.save();
            // A stroke is centred on its path, so the clip cuts off the outer half of the gold.
            // The outline then covers the inner lw / 2, and (lw + 3.6) / 2 - lw / 2 leaves 1.8
            // units of gold showing whatever lw is. The preserving clip keeps the path for both
            // strokes, and the save and restore pair lifts the clip again so later parts are not
            // cut to this body.
            cairo_clip_preserve(c.cr());
            c.stroke(c.c("gold"), lw + 3.6);
            c.restore();
        }
        c.outline(lw);
        c.newPath();
    }
    // Level 3 glows: a warm halo behind the head, tinted by the kind.
    void aura() {
        // Each kind function calls this before its other drawing, which is what puts the halo
        // behind the head. Below level 3 it does nothing, so callers need no check of their own.
        if (level >= 3) c.glow(kCx, kCy, 31, c.c("gold").mix(col, 0.35).alpha(0.6));
    }
    // A band or collar: plain metal, gold at level 3.
    void band(double x, double y, double w, double hgt) {
        // Half the shorter side as corner radius gives fully rounded ends in either direction: a
        // 20 x 6 collar gets radius 3.
        c.roundRect(x, y, w, hgt, std::min(hgt, w) / 2);
        c.body(level >= 3 ? c.c("gold") : c.c("metal_dark"), 2, false);
    }
    void rivet(double x, double y, double r = 1.8) {
        c.circle(x, y, r);
        c.fill(level >= 3 ? c.c("gold") : c.c("metal").lighter(0.3));
        c.outline(1);
        c.newPath();
    }
    void flash(double x, double y, double s) {
        // Callers may call this in either frame, since at rest it draws nothing. They place it
        // after the barrel so the burst covers the muzzle.
        if (!firing) return;
        // Three layers from back to front, all scaled from s. For s = 9 that is a halo of radius
        // 13.5, a seven-pointed star of 9 and a bright core star of 4.95. The start angle of -90
        // points the first spike forward.
        c.glow(x, y, s * 1.5, c.c("fire_core").alpha(0.85));
        c.star(x, y, 7, s, s * 0.45, -90);
        c.body(c.c("fire_mid"), 2, false);
        c.star(x, y, 7, s * 0.55, s * 0.25, -90);
        c.fill(c.c("fire_core"));
        c.newPath();
    }
};

void gatling(Head& h) {
    Canvas& c = h.c;
    h.aura();
    // Recoil in units toward the back. It shifts the barrels and collars, while the receiver,
    // drawn without it, stays still.
    const double rc = h.firing ? 2 : 0;
    if (h.level >= 2) {
        // An ammo box on the right feeds a brass belt into the receiver.
        c.roundRect(46, 34, 13, 22, 3);
        h.part(h.k("metal_dark"), 2.5);
        c.roundRect(48.5, 38, 8, 4, 1.5);
        c.fill(h.col);
        c.newPath();
        for (int i = 0; i < 3; ++i) {
            // The links start at x 42, 43.5 and 45 and are 6 wide, so they end at 48, 49.5 and 51.
            // The receiver is drawn afterwards and ends at x 48, so it covers the first link and
            // lets the lower ones peek out further and further, as if the belt came from inside.
            c.roundRect(42 + i * 1.5, 36.5 + i * 4.0, 6, 3.2, 1.5);
            c.body(h.k("gold_deep"), 1.2, false);
        }
    }
    c.roundRect(16, 27, 32, 32, 9);
    h.hull(h.col);
    for (int i = 0; i < 3; ++i) {
        c.roundRect(20 + i * 8.5, 51, 6, 3.5, 1.5);
        c.fill(h.col.darker(0.45));
        c.newPath();
    }
    // Three barrels held by two collars; the firing frame turns them (the middle one drops back).
    for (int i = -1; i <= 1; ++i) {
        // At rest the three muzzles are level at y 4. When firing, the outer two start at 6 and
        // the middle one at 8.
        const double top = 4 + rc + (h.firing && i == 0 ? 2 : 0);
        // The height is 33 - top, so the rear ends stay at y 33 while the muzzles drop back. A
        // spacing of 5.2 equals the barrel width, which makes the barrels touch without a gap.
        c.roundRect(kCx + i * 5.2 - 2.6, top, 5.2, 33 - top, 2.6);
        c.body(h.k("metal"), 2, i != 0);
    }
    h.band(22, 8 + rc, 20, 6);
    h.band(22, 19 + rc, 20, 6);
    c.circle(kCx, kCy, 7.5);
    c.body(h.col.darker(0.2), 2.5);
    c.circle(kCx, kCy, 2.6);
    c.fill(h.level >= 3 ? h.k("gold") : h.k("outline"));
    c.newPath();
    h.flash(kCx, 4, 9);
}

void rocket(Head& h) {
    // A bazooka: one fat launch tube with a rocket waiting in its mouth.
    Canvas& c = h.c;
    h.aura();
    // Moves the launch tube, its stripes and the side tubes. The rear bell and the sight are drawn
    // without it and stay in place.
    const double rc = h.firing ? 3 : 0;
    if (h.level >= 2)
        // Two short tubes clamped to its sides.
        for (int side : {-1, 1}) {
            // side is -1 or 1, so the tubes are centred at x 17 and 47, mirrored about the pivot.
            const double x = kCx + side * 15.0;
            c.roundRect(x - 5, 26 + rc, 10, 26, 4);
            h.part(h.k("metal_dark"), 2.5);
            // The small rockets are there only at rest. In the firing frame the tubes are empty
            // and the flash takes their place.
            if (!h.firing) {
                c.poly({{x - 4, 28 + rc}, {x - 4, 24}, {x, 18}, {x + 4, 24}, {x + 4, 28 + rc}});
                c.body(h.k("white"), 2);
            }
            h.flash(x, 24, 6);
        }
    // The bell comes before the main tube, which covers its narrow neck: the bell starts at y 55
    // and the tube reaches y 60 at rest and 63 when firing.
    c.poly({{24, 55}, {40, 55}, {44, 67}, {20, 67}});
    c.body(h.k("metal_dark"), 2.5);
    c.roundRect(22, 12 + rc, 20, 48, 7);
    h.hull(h.col);
    for (double y : {19.0, 47.0}) {
        c.rect(23.5, y + rc, 17, 4);
        c.fill(h.level >= 3 ? h.k("gold") : h.k("white").alpha(0.85));
        c.newPath();
    }
    // The sight on its left side.
    c.roundRect(13, 30, 10, 13, 3);
    c.body(h.k("metal_dark"), 2);
    c.circle(18, 36.5, 2.6);
    c.fill(h.k("water_light"));
    c.newPath();
    // The rocket's rear edge at y 15 overlaps the tube mouth at y 12, so it looks seated rather
    // than floating in front. Once fired it is replaced by a flash at the mouth and three smoke
    // puffs behind the bell, whose rear edge is at y 67.
    if (!h.firing) {
        c.poly({{25, 15}, {25, 9}, {32, 1}, {39, 9}, {39, 15}});
        c.body(h.k("white"), 2.5);
        c.poly({{28.5, 5}, {32, 1}, {35.5, 5}});
        c.body(h.level >= 3 ? h.k("gold") : h.col, 1.5, false);
    } else {
        h.flash(kCx, 12, 11);
        for (int i = 0; i < 3; ++i) {
            c.circle(26 + i * 6.0, 70 + (i % 2) * 3.0, 4.5);
            c.fill(h.k("smoke_light").alpha(0.85));
            c.newPath();
        }
    }
}

void starSpinner(Head& h) {
    // Faceted blades round a hub: each blade has a lit and a shaded half, like a pinwheel.
    Canvas& c = h.c;
    h.aura();
    // Gives 4, 6 or 8 blades for levels 1 to 3. The count has to stay even, because long and short
    // blades alternate by index and an odd count would put two long ones side by side where the
    // circle closes.
    const int blades = 2 + 2 * h.level;
    if (h.level >= 2) {
        c.circle(kCx, kCy, 18);
        // A wide dark stroke under a narrower coloured one on the same path makes an outlined
        // ring: 7 under 4 leaves 1.5 units of dark on each edge. Rings, bows and wands further
        // down are built the same way.
        c.stroke(h.k("outline"), 7);
        c.stroke(h.level >= 3 ? h.k("gold") : h.col.darker(0.3), 4);
        c.newPath();
    }
    for (int i = 0; i < blades; ++i) {
        const double len = i % 2 ? 23 : 29;
        // Each blade is drawn pointing forward from the origin and turned into place. Saving and
        // restoring per blade keeps the turns from adding up.
        c.save();
        c.translate(kCx, kCy);
        c.rotate(360.0 * i / blades);
        c.poly({{-7.5, 0}, {0, -len}, {7.5, 0}});
        c.fill(h.col);
        c.newPath();
        // Only the right half is painted over in the darker tone, which makes the fold. That
        // replaces the path, so the whole triangle has to be built again before it can be
        // outlined.
        c.poly({{0, 0}, {0, -len}, {7.5, 0}});
        c.fill(h.col.darker(0.22));
        c.newPath();
        c.poly({{-7.5, 0}, {0, -len}, {7.5, 0}});
        c.outline(2.5);
        c.newPath();
        c.restore();
    }
    c.circle(kCx, kCy, 10);
    h.part(h.col.darker(0.15), 2.5);
    c.star(kCx, kCy, 5, 6.5, 3);
    c.fill(h.level >= 3 ? h.k("gold") : h.k("white").alpha(0.8));
    c.newPath();
}

void frost(Head& h) {
    // No base of its own: an ice platform seen from above with a crystal spike forward.
    Canvas& c = h.c;
    h.aura();
    if (h.firing) c.glow(kCx, 14, 20, h.k("ice_core").alpha(0.9));
    // The platform, its inner disc and the small star share a centre 4 units behind the pivot,
    // leaving room for the spike in front.
    c.star(kCx, kCy + 4, 6, 27, 18, -90);
    h.hull(h.col.darker(0.08));
    c.circle(kCx, kCy + 4, 13);
    c.body(h.col.lighter(0.3), 2.5);
    c.star(kCx, kCy + 4, 6, 8, 3, -90);
    c.fill(h.k("white").alpha(0.8));
    c.newPath();
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            c.poly({{kCx + side * 7.0, kCy - 2}, {kCx + side * 16.0, 10}, {kCx + side * 15.0, kCy - 1}});
            c.body(h.k("ice_mid"), 2);
        }
    // The tip drops from y 2 to 5 when firing while the foot stays, so the spike shortens. The two
    // choices must be written as doubles: inside braces C++ rejects an int picked at run time
    // where a double is wanted.
    c.poly({{kCx - 7, kCy}, {kCx - 6, 14}, {kCx, h.firing ? 5.0 : 2.0}, {kCx + 6, 14}, {kCx + 7, kCy}});
    c.body(h.firing ? h.k("ice_core") : h.k("ice_mid"), 2.5);
    c.line(kCx, 6, kCx, kCy - 2, h.k("white").alpha(0.7), 1.5);
    if (h.level >= 3)
        for (int side : {-1, 1}) h.rivet(kCx + side * 9.0, kCy + 13, 2.4);
}

void waterJet(Head& h) {
    // A water cannon: a fat tank across the back and a nozzle that narrows to a brass tip.
    Canvas& c = h.c;
    h.aura();
    c.roundRect(8, 42, 48, 20, 10);
    h.hull(h.col);
    // These are left edges, not centres. With bands 5 wide on a tank from x 8 to 56, starting at
    // 12 and 47 leaves 4 units free at both ends.
    for (double x : {12.0, 47.0}) {
        c.roundRect(x, 44.5, 5, 15, 2);
        c.body(h.k("metal"), 1.5, false);
    }
    c.circle(kCx + 11, 52, 5);
    c.body(h.k("white"), 2, false);
    c.line(kCx + 11, 52, kCx + 13.5, 49, h.k("red"), 1.5);
    // Only the narrow end of the nozzle and the brass tip recoil. The wide end stays at y 44 on
    // the tank, so the nozzle gets shorter instead of coming loose.
    const double rc = h.firing ? 2 : 0;
    c.poly({{26, 44}, {28.5, 12 + rc}, {35.5, 12 + rc}, {38, 44}});
    h.part(h.k("metal"));
    // The tip's rear edge at 14 + rc lies 2 units over the nozzle's front at 12 + rc in both
    // frames, so no gap opens between them.
    c.roundRect(27, 5 + rc, 10, 9, 3);
    h.part(h.k("gold_deep"), 2.5);
    if (h.level >= 2) {
        // A red valve wheel on the nozzle.
        c.circle(kCx, 29, 8);
        c.stroke(h.k("outline"), 5.5);
        c.stroke(h.level >= 3 ? h.k("gold") : h.k("red"), 3);
        c.newPath();
        // The spokes go over the rim, and the hub comes last to hide where they cross.
        c.line(kCx - 7, 29, kCx + 7, 29, h.k("outline"), 2);
        c.line(kCx, 22, kCx, 36, h.k("outline"), 2);
        c.circle(kCx, 29, 3);
        c.body(h.k("red"), 1.5, false);
    }
    if (h.firing) {
        c.blob({{kCx - 7, 6}, {kCx - 5, -3}, {kCx, 1}, {kCx + 5, -3}, {kCx + 7, 6}});
        c.body(h.k("water_light"), 2, false);
    } else {
        c.blob({{kCx, 4}, {kCx + 2.5, 1}, {kCx, -2}, {kCx - 2.5, 1}});
        c.fill(h.k("water"));
        c.newPath();
    }
}

void flame(Head& h) {
    // Seen from above: two fuel tanks at the back, a flared bell forward with a pilot flame.
    Canvas& c = h.c;
    h.aura();
    for (int side : {-1, 1}) {
        // The tanks are painted before the body, so the round body covers their inner front
        // corners and they seem to sit behind it.
        c.roundRect(kCx + side * 10.5 - 6.5, kCy + 1, 13, 26, 6.5);
        h.part(h.k("red"), 2.5);
        c.rect(kCx + side * 10.5 - 5.5, kCy + 14, 11, 3.5);
        c.fill(h.k("yellow"));
        c.newPath();
    }
    c.circle(kCx, kCy, 14);
    h.hull(h.col);
    // The pipe runs from y 14 to 30. It is painted over the body, whose front edge is at y 26, so
    // the two join with a 4-unit overlap.
    c.roundRect(kCx - 3.5, 14, 7, kCy - 24, 2);
    c.body(h.k("metal_dark"), 2);
    if (h.level >= 2)
        // Cooling fins on the pipe.
        for (double y : {20.0, 25.5}) {
            c.roundRect(kCx - 9, y, 18, 3.5, 1.5);
            c.body(h.k("metal"), 1.5);
        }
    // The bell opens from 10 units wide at y 16 to 24 at y 5, and the rounded lip then covers its
    // front edge.
    c.poly({{kCx - 5, 16}, {kCx - 12, 5}, {kCx + 12, 5}, {kCx + 5, 16}});
    h.part(h.k("metal"));
    c.roundRect(kCx - 13, 3, 26, 5, 2.5);
    c.body(h.trim(), 2);
    if (h.firing) {
        // Glow, outer flame and bright core are stacked in that order over the lip. At rest a
        // flame 6 units wide stands in the same spot.
        c.glow(kCx, 2, 16, h.k("fire_core").alpha(0.8));
        c.blob({{kCx - 12, 5},
                {kCx - 10, -4},
                {kCx - 3, 0},
                {kCx, -7},
                {kCx + 3, 0},
                {kCx + 10, -4},
                {kCx + 12, 5}});
        c.body(h.k("fire_mid"), 2, false);
        c.blob({{kCx - 6, 5}, {kCx, -3}, {kCx + 6, 5}});
        c.fill(h.k("fire_core"));
        c.newPath();
    } else {
        c.blob({{kCx - 3, 4}, {kCx, -2}, {kCx + 3, 4}});
        c.body(h.k("fire_mid"), 1.2, false);
    }
    c.circle(kCx, kCy, 5);
    c.body(h.k("fire_mid"), 2);
}

void crossbow(Head& h) {
    Canvas& c = h.c;
    h.aura();
    const Color wood = h.col;
    // Stock along the aim, bow arms across.
    c.roundRect(kCx - 5, 14, 10, 48, 4);
    h.hull(wood);
    c.roundRect(kCx - 7, 52, 14, 8, 3);
    c.body(wood.darker(0.3), 2);
    const int bows = h.level >= 2 ? 2 : 1;
    for (int b = 0; b < bows; ++b) {
        // The front bow sits at y 22 and the second, from level 2, 12 units behind it at y 34.
        const double y = 22 + b * 12;
        // How far the string is drawn back. For the front bow the limb tips are at y 30: at rest
        // the string's middle is pulled to y 38, and when firing it lies straight at y 30.
        const double pull = h.firing ? 0 : 8;
        // The curve is built with direct cairo calls, and a move-to alone does not drop older
        // subpaths. Without this clear, leftovers would be stroked along with the bow.
        c.newPath();
        cairo_move_to(c.cr(), kCx - 26, y + 8);
        cairo_curve_to(c.cr(), kCx - 16, y - 8, kCx + 16, y - 8, kCx + 26, y + 8);
        c.stroke(h.k("outline"), 7);
        c.stroke(wood.lighter(0.15), 4);
        c.newPath();
        c.line(kCx - 26, y + 8, kCx, y + 8 + pull, h.k("panel_cream"), 1.5);
        c.line(kCx + 26, y + 8, kCx, y + 8 + pull, h.k("panel_cream"), 1.5);
        if (h.level >= 3) {
            c.circle(kCx - 26, y + 8, 3.5);
            c.body(h.k("gold"), 1.5);
            c.circle(kCx + 26, y + 8, 3.5);
            c.body(h.k("gold"), 1.5);
        }
    }
    // The bolt is shown only while the string is drawn; in the firing frame it has left.
    if (!h.firing) {
        c.roundRect(kCx - 1.5, 4, 3, 30, 1.5);
        c.body(h.k("metal"), 1.5);
        c.poly({{kCx - 4, 9}, {kCx, 2}, {kCx + 4, 9}});
        c.body(h.level >= 3 ? h.k("gold") : h.k("metal_dark"), 1.5);
    }
}

void goo(Head& h) {
    // A slime blob with a wide mouth forward; drips at its sides.
    Canvas& c = h.c;
    h.aura();
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            // The side pipes come before the blob, which then covers their lower ends.
            c.roundRect(kCx + side * 15.0 - 3.5, kCy - 20, 7, 22, 3);
            c.body(h.k("metal"), 2);
            c.circle(kCx + side * 15.0, kCy - 20, 4);
            c.body(h.k("goo").lighter(0.2), 1.5);
        }
    c.blob({{kCx - 19, kCy + 12},
            {kCx - 20, kCy - 4},
            {kCx - 10, kCy - 14},
            {kCx + 10, kCy - 14},
            {kCx + 20, kCy - 4},
            {kCx + 19, kCy + 12},
            {kCx, kCy + 20}});
    h.hull(h.col);
    for (int side : {-1, 1}) {
        c.blob({{kCx + side * 18.0, kCy + 6}, {kCx + side * 21.0, kCy + 14}, {kCx + side * 18.0, kCy + 18}});
        c.body(h.col, 2, false);
    }
    // When firing, the front of the mouth and its lip both move back 3 units while the rear edge
    // stays at y 30. Both must use the same shift or the lip would part from the funnel.
    c.poly({{kCx - 7, kCy - 10},
            {kCx - 10, h.firing ? 13.0 : 10.0},
            {kCx + 10, h.firing ? 13.0 : 10.0},
            {kCx + 7, kCy - 10}});
    h.part(h.k("metal"));
    c.roundRect(kCx - 12, h.firing ? 10.0 : 7.0, 24, 6, 3);
    c.body(h.trim(), 2);
    const int spots = h.level + 1;
    for (int i = 0; i < spots; ++i) {
        // Spreads level + 1 spots evenly from x 22 to 42, with every second one 6 units further
        // forward. Level 2 gives three spots at (22, 48), (32, 42) and (42, 48). The max keeps the
        // division valid when there is just one spot.
        c.circle(kCx - 10 + i * (20.0 / std::max(1, spots - 1)), kCy + 8 - (i % 2) * 6, 3.5);
        c.fill(h.k("goo").lighter(0.45));
        c.newPath();
    }
    if (h.firing) {
        c.blob({{kCx - 8, 8}, {kCx - 5, 0}, {kCx, 2}, {kCx + 5, 0}, {kCx + 8, 8}});
        c.body(h.k("goo").lighter(0.2), 2);
    }
}

void cannon(Head& h) {
    // A field gun from above: wheels on both sides, a tapered barrel, a knob at the breech.
    Canvas& c = h.c;
    h.aura();
    // Recoil for the muzzle end, its ring and the trim band. The wheels, axle, shield and breech
    // knob stay put, and the barrel's rear edge is fixed at y 57, so the barrel shortens.
    const double rc = h.firing ? 4 : 0;
    for (int side : {-1, 1}) {
        const double x = kCx + side * 18.0;
        c.roundRect(x - 5, 36, 10, 26, 4);
        c.body(h.k("panel_wood_dark"), 2.5);
        for (double y : {42.0, 49.0, 56.0}) c.line(x - 4, y, x + 4, y, h.k("outline").alpha(0.7), 1.5);
    }
    c.roundRect(13, 46, 38, 6, 3);
    c.body(h.k("metal_dark"), 2);
    if (h.level >= 2) {
        // A curved gun shield in front of the wheels.
        c.newPath();
        cairo_move_to(c.cr(), 11, 38);
        // The outline runs along the front curve from left to right, steps back 4 units and
        // returns along a flatter curve. At the middle the curves pass y 29 and 34.5, so the
        // shield is 5.5 units thick there and 4 at its ends.
        cairo_curve_to(c.cr(), 18, 26, 46, 26, 53, 38);
        cairo_line_to(c.cr(), 53, 42);
        cairo_curve_to(c.cr(), 46, 32, 18, 32, 11, 42);
        cairo_close_path(c.cr());
        h.part(h.k("metal"), 2.5);
    }
    c.poly({{22, 57}, {25.5, 10 + rc}, {38.5, 10 + rc}, {42, 57}});
    h.hull(h.col);
    c.roundRect(22, 5 + rc, 20, 9, 4.5);
    h.part(h.col.darker(0.15), 2.5);
    c.roundRect(23.5, 30 + rc, 17, 5, 2);
    c.body(h.trim(), 2, false);
    c.circle(kCx, 59, 6.5);
    h.part(h.col.darker(0.1), 2.5);
    h.flash(kCx, 5, 12);
    if (h.firing)
        for (int side : {-1, 1}) {
            c.circle(kCx + side * 11.0, 7, 4.5);
            c.fill(h.k("smoke_light").alpha(0.9));
            c.newPath();
        }
}

void hedgehog(Head& h) {
    Canvas& c = h.c;
    h.aura();
    // 8, 10 or 12 spikes for levels 1 to 3.
    const int spikes = 6 + 2 * h.level;
    // Firing pushes the spikes out. The body of radius 16 hides their roots, so 8 units show at
    // rest and 14 when firing. From level 2 the collar reaches radius 22, which leaves 2 and 8
    // units beyond it.
    const double len = h.firing ? 30 : 24;
    for (int i = 0; i < spikes; ++i) {
        c.save();
        c.translate(kCx, kCy);
        c.rotate(360.0 * i / spikes);
        c.poly({{-4, -10}, {0, -len}, {4, -10}});
        c.body(h.level >= 3 ? h.k("gold") : h.k("panel_cream"), 2);
        c.restore();
    }
    if (h.level >= 2) {
        // A studded iron collar round the body.
        c.circle(kCx, kCy, 18.5);
        c.stroke(h.k("outline"), 7);
        c.stroke(h.k("metal"), 4);
        c.newPath();
    }
    c.circle(kCx, kCy, 16);
    h.hull(h.col);
    if (h.level >= 2)
        for (int i = 0; i < 8; ++i) {
            // The extra kPi / 8 turns the ring of eight by half a step, so no stud sits straight
            // ahead. The radius of 18.5 matches the collar's centre line, and the studs are drawn
            // after the body so that it cannot cover them.
            const double a = kPi / 4 * i + kPi / 8;
            h.rivet(kCx + 18.5 * std::cos(a), kCy + 18.5 * std::sin(a), 1.5);
        }
    // A friendly face looking up.
    c.circle(kCx - 6, kCy - 5, 3);
    c.fill(h.k("outline"));
    c.circle(kCx + 6, kCy - 5, 3);
    c.fill(h.k("outline"));
    c.circle(kCx, kCy - 11, 3.5);
    c.fill(h.k("outline"));
    c.newPath();
}

void tesla(Head& h) {
    // A coil seen from above with two electrodes forward; the beam leaves between them.
    Canvas& c = h.c;
    h.aura();
    if (h.level >= 3) c.glow(kCx, 12, 20, h.k("electric").alpha(0.6));
    if (h.level >= 2)
        // Two capacitor pods behind the coil.
        for (int side : {-1, 1}) {
            const double x = kCx + side * 17.0;
            c.roundRect(x - 6, kCy + 8, 12, 20, 5);
            h.part(h.k("metal_dark"), 2.5);
            c.circle(x, kCy + 10, 4);
            c.body(h.k("electric"), 1.5, false);
        }
    c.circle(kCx, kCy + 4, 19);
    h.hull(h.col);
    for (int i = 0; i < 3; ++i) {
        // Rings of radius 15, 11 and 7, coloured brass, metal, brass by the parity of i.
        c.circle(kCx, kCy + 4, 15 - i * 4.0);
        c.stroke(i % 2 ? h.k("metal") : h.k("gold_deep"), 2.5);
        c.newPath();
    }
    for (int side : {-1, 1}) {
        // The electrodes run from y 8 back to the pivot, centred at x 25 and 39. The spark drawn
        // next spans x 27 to 37 and bridges the gap between them.
        c.roundRect(kCx + side * 7.0 - 3, 8, 6, kCy - 8, 3);
        c.body(h.k("metal_dark"), 2);
        c.circle(kCx + side * 7.0, 8, 5);
        c.body(h.level >= 3 ? h.k("gold") : h.k("electric"), 2);
    }
    c.poly({{kCx - 5, 10}, {kCx - 1, 6}, {kCx + 1, 11}, {kCx + 5, 7}}, false);
    // The thicker spark is the only thing that sets the firing frame apart for this kind.
    c.stroke(h.k("spark"), h.firing ? 3 : 2);
    c.newPath();
    c.circle(kCx, kCy + 4, 5);
    c.body(h.k("spark"), 2);
}

void acid(Head& h) {
    // A tall glass tube of green brew in a metal frame, spout forward, a drop at its tip.
    Canvas& c = h.c;
    h.aura();
    if (h.level >= 2)
        // Two side vials piped into the tube.
        for (int side : {-1, 1}) {
            const double x = kCx + side * 17.0;
            // The pipes run all the way to the centre line; the main tube is painted later and
            // covers their inner ends.
            c.line(x, 44, kCx, 44, h.k("outline"), 5);
            c.line(x, 44, kCx, 44, h.k("metal"), 2.5);
            c.roundRect(x - 5, 30, 10, 28, 5);
            c.fill(h.k("white").alpha(0.5));
            c.newPath();
            c.roundRect(x - 5, 38, 10, 20, 5);
            c.fill(h.col);
            c.newPath();
            // Glass and brew used different rectangles, so the full vial path is rebuilt here to
            // outline both as one.
            c.roundRect(x - 5, 30, 10, 28, 5);
            c.outline(2.5);
            c.newPath();
            c.roundRect(x - 6, 27, 12, 5, 2);
            c.body(h.level >= 3 ? h.k("gold") : h.k("metal_dark"), 2, false);
        }
    // Glass first (pale), then the brew with its wavy top and bubbles, then the outline.
    c.roundRect(21, 18, 22, 44, 10);
    c.fill(h.k("white").alpha(0.55));
    c.save();
    // Clips to the tube just filled, so the brew can be drawn carelessly wide, from x 18 to 46,
    // and still end at the glass between 21 and 43. The path is cleared next so the brew does not
    // join onto the tube shape.
    c.clipPath();
    c.newPath();
    cairo_move_to(c.cr(), 18, 30);
    cairo_curve_to(c.cr(), 24, 26, 28, 34, 32, 30);
    cairo_curve_to(c.cr(), 36, 26, 40, 34, 46, 30);
    cairo_line_to(c.cr(), 46, 64);
    cairo_line_to(c.cr(), 18, 64);
    cairo_close_path(c.cr());
    c.fill(h.col);
    c.newPath();
    c.rect(36, 18, 8, 46);
    c.fill(h.col.darker(0.25));
    c.newPath();
    for (int i = 0; i < 2 + h.level; ++i) {
        // The remainder scatters the bubbles sideways without random numbers, so the picture is
        // the same on each run. Level 3 draws five, at x 26, 33, 28, 35 and 30, rising from y 56
        // to 30, with radii alternating between 1.8 and 2.8.
        c.circle(26 + (i * 7) % 12, 56 - i * 6.5, 1.8 + (i % 2));
        c.fill(h.k("white").alpha(0.8));
        c.newPath();
    }
    // Ends the clip before the outline and the frame. Under the clip the outline would lose its
    // outer half, and the bands, which stick out 3 units on both sides, would be cut off.
    c.restore();
    c.rect(24, 22, 3, 30);
    c.fill(h.k("white").alpha(0.6));
    c.newPath();
    c.roundRect(21, 18, 22, 44, 10);
    c.outline(kLine);
    c.newPath();
    for (double y : {26.0, 50.0}) h.band(18, y, 28, 5);
    // Spout.
    c.roundRect(26, 12, 12, 8, 3);
    c.body(h.k("metal_dark"), 2.5);
    c.roundRect(29, 4 + (h.firing ? 2 : 0), 6, 10, 2);
    c.body(h.k("metal"), 2);
    // The drop's front point moves from y 1 to -2 when firing while its other points stay, so it
    // stretches forward as if about to leave.
    c.blob({{kCx, h.firing ? -2.0 : 1.0}, {kCx + 3, 4}, {kCx, 7}, {kCx - 3, 4}});
    c.body(h.k("acid"), 1.5, false);
}

void shockDome(Head& h) {
    Canvas& c = h.c;
    h.aura();
    if (h.firing) c.glow(kCx, kCy, 30, h.col.lighter(0.4).alpha(0.8));
    if (h.level >= 2)
        // Two short side antennas.
        for (int side : {-1, 1}) {
            const double x = kCx + side * 15.0;
            // The antenna feet lie inside the dome's radius, so the dome painted afterwards hides
            // them.
            c.line(x, kCy + 2, x + side * 3.0, 17, h.k("outline"), 4.5);
            c.line(x, kCy + 2, x + side * 3.0, 17, h.k("metal"), 2);
            c.circle(x + side * 3.0, 16, 3.5);
            c.body(h.firing ? h.k("spark") : h.k("yellow"), 1.5);
        }
    c.newPath();
    // With y growing downward, the arc from kPi to 2 * kPi passes over the top of the page and
    // gives the upper half. Closing the path draws the flat edge at y 50, which the metal plate
    // from y 48 to 56 then covers.
    cairo_arc(c.cr(), kCx, kCy + 10, 22, kPi, 2 * kPi);
    cairo_close_path(c.cr());
    h.hull(h.col);
    c.roundRect(kCx - 24, kCy + 8, 48, 8, 3);
    h.part(h.k("metal"), 2.5);
    for (int i = 0; i < 2; ++i) {
        // cairo_arc draws a line from the current point to its start if there is one, so the path
        // must be empty before each arc.
        c.newPath();
        cairo_arc(c.cr(), kCx, kCy + 10, 13 - i * 5.0, kPi, 2 * kPi);
        c.stroke(h.level >= 3 ? h.k("gold") : h.k("white").alpha(0.7), 2);
        c.newPath();
    }
    // The mast starts at y 28, just where the dome of radius 22 around y 50 has its top.
    c.line(kCx, kCy - 12, kCx, 8, h.k("outline"), 5);
    c.line(kCx, kCy - 12, kCx, 8, h.k("metal"), 2.5);
    c.circle(kCx, 8, 5);
    c.body(h.firing ? h.k("spark") : h.k("red"), 2);
}

void bubbles(Head& h) {
    // A wide tub of suds with a bubble wand forward.
    Canvas& c = h.c;
    h.aura();
    if (h.level >= 2)
        for (int side : {-1, 1}) {
            c.line(kCx + side * 8.0, kCy, kCx + side * 17.0, 18, h.k("outline"), 5);
            c.line(kCx + side * 8.0, kCy, kCx + side * 17.0, 18, h.k("panel_tan"), 2.5);
            c.circle(kCx + side * 18.0, 14, 5.5);
            // The film is filled first and the ring stroked over it on the same path, so the rim
            // stays crisp above the see-through film.
            c.fill(h.k("water_light").alpha(0.45));
            c.stroke(h.k("outline"), 4.5);
            c.stroke(h.level >= 3 ? h.k("gold") : h.col.lighter(0.4), 2.5);
            c.newPath();
        }
    c.ellipse(kCx, kCy + 9, 21, 15);
    h.hull(h.col);
    c.ellipse(kCx, kCy + 6, 15, 9);
    c.fill(h.col.darker(0.3));
    c.newPath();
    // Suds heaped in the tub.
    for (Pt p : {Pt{-8, 5}, Pt{0, 3}, Pt{8, 6}, Pt{-3, 10}, Pt{5, 11}}) {
        c.circle(kCx + p.x, kCy + p.y, 4.2);
        c.body(h.k("white"), 1.2, false);
    }
    c.roundRect(kCx - 2.5, 18, 5, 22, 2.5);
    c.body(h.k("panel_tan"), 2);
    c.circle(kCx, 12, 8.5);
    c.fill(h.k("water_light").alpha(0.45));
    c.stroke(h.k("outline"), 5);
    c.stroke(h.level >= 3 ? h.k("gold") : h.col.lighter(0.4), 3);
    c.newPath();
    if (h.firing) {
        // The bubble being blown is painted last, over the wand's ring and a little ahead of it.
        c.circle(kCx + 1, 5, 8);
        c.fill(h.k("water_light").alpha(0.6));
        c.stroke(h.k("white"), 2);
        c.newPath();
    }
}

void saw(Head& h) {
    // A launcher body seen from above with the saw blades ready at its front.
    Canvas& c = h.c;
    h.aura();
    const int blades = h.level >= 2 ? 2 : 1;
    // Ten teeth are 36 degrees apart, so a turn of 18 puts teeth where the gaps were, the largest
    // visible change between two frames.
    const double spin = h.firing ? 18 : 0;
    for (int b = 0; b < blades; ++b) {
        // One blade sits on the centre line; a pair sits at x 23 and 41. With radius 13 the pair
        // overlaps, and the right blade lies on top. The body, painted next from y 22, hides the
        // rear of the blades, which reach to y 29.
        const double x = blades == 1 ? kCx : kCx + (b == 0 ? -9 : 9);
        c.star(x, 16, 10, 13, 9, spin);
        c.body(h.k("metal"), 2);
        c.circle(x, 16, 4);
        c.body(h.level >= 3 ? h.k("gold") : h.k("red"), 1.5);
    }
    c.roundRect(kCx - 17, 22, 34, 36, 8);
    h.hull(h.col);
    for (int i = 0; i < 3; ++i)
        for (int side : {-1, 1}) {
            c.poly({{kCx + side * 15.5, 30 + i * 9.0},
                    {kCx + side * 9.0, 26 + i * 9.0},
                    {kCx + side * 9.0, 31 + i * 9.0},
                    {kCx + side * 15.5, 35 + i * 9.0}});
            c.fill(h.k("red"));
            c.newPath();
        }
    c.circle(kCx, kCy + 2, 6);
    c.body(h.level >= 3 ? h.k("gold") : h.k("metal_dark"), 2);
}

void missiles(Head& h) {
    // A rack of four slim missiles, noses out; level 2 adds a radar dish at the back.
    Canvas& c = h.c;
    h.aura();
    if (h.level >= 2) {
        // The dish spans y 52 to 72 and is painted before the rack, which ends at y 58 and covers
        // its front part.
        c.circle(kCx, 62, 10);
        h.part(h.k("metal").lighter(0.2), 2.5);
        c.circle(kCx, 62, 6);
        c.stroke(h.k("metal_dark"), 1.5);
        c.newPath();
        c.line(kCx - 6, 56, kCx, 62, h.k("outline"), 1.5);
        c.line(kCx + 6, 56, kCx, 62, h.k("outline"), 1.5);
        c.circle(kCx, 62, 2.5);
        c.fill(h.k("red"));
        c.outline(1);
        c.newPath();
    }
    c.roundRect(11, 26, 42, 32, 7);
    h.hull(h.col);
    for (int i = 0; i < 4; ++i) {
        const double x = 17 + i * 10.0;
        // The two middle missiles, at x 27 and 37, leave in the firing frame. Their slots turn
        // dark with a flash at the front, and the continue skips drawing the missile itself. The
        // outer two stay loaded.
        if (h.firing && (i == 1 || i == 2)) {
            c.roundRect(x - 3.5, 24, 7, 26, 3);
            c.fill(h.k("outline").alpha(0.85));
            c.newPath();
            h.flash(x, 20, 6);
            continue;
        }
        c.roundRect(x - 3.5, 15, 7, 36, 3);
        c.body(h.k("white"), 2);
        c.poly({{x - 3.5, 20}, {x, 8}, {x + 3.5, 20}});
        c.body(h.level >= 3 ? h.k("gold") : h.k("red"), 2);
    }
    // The clamp bar is painted after the missiles so that it appears to hold them down.
    c.roundRect(8, 40, 48, 8, 3);
    h.part(h.col.darker(0.15), 2.5);
    for (double x : {12.0, 52.0}) h.rivet(x, 44);
}

void sunMirror(Head& h) {
    Canvas& c = h.c;
    h.aura();
    // Unlike the aura this glow is drawn at each level, with a radius of 23, 28 or 33.
    c.glow(kCx, 22, 18 + h.level * 5, h.k("fire_core").alpha(0.55));
    const int petals = 8;
    if (h.level >= 2)
        // A second, darker crown of longer petals behind the first.
        for (int i = 0; i < petals; ++i) {
            c.save();
            c.translate(kCx, kCy);
            c.rotate(360.0 * i / petals);
            c.ellipse(0, -21, 4.5, 9);
            c.body(h.level >= 3 ? h.k("gold_deep") : h.col.darker(0.3), 2);
            c.restore();
        }
    for (int i = 0; i < petals; ++i) {
        c.save();
        c.translate(kCx, kCy);
        // Half a step of extra turn, 22.5 degrees, sets these petals between those of the rear
        // crown. The rear ones reach radius 30 and these 26, so both crowns stay visible. The body
        // of radius 15 then hides the inner ends.
        c.rotate(360.0 * i / petals + 180.0 / petals);
        c.ellipse(0, -17, 5, 9);
        c.body(h.level >= 3 ? h.k("gold") : h.col.darker(0.1), 2);
        c.restore();
    }
    c.circle(kCx, kCy, 15);
    h.hull(h.col);
    c.circle(kCx, kCy, 9);
    // The bright centre is shifted up and to the left so the disc looks domed and lit from that
    // side.
    c.radialFill(kCx - 3, kCy - 3, 10, h.k("white"), h.k("snow_ice"));
    c.outline(2);
    c.newPath();
    c.line(kCx, kCy - 9, kCx, 6, h.k("outline"), 4);
    c.line(kCx, kCy - 9, kCx, 6, h.k("gold"), 2);
}

void arcane(Head& h) {
    // A rune stone seen from above with a floating orb at its front.
    Canvas& c = h.c;
    h.aura();
    // Firing gives the strong glow at any level; at rest only level 3 keeps a faint one.
    if (h.firing || h.level >= 3) c.glow(kCx, 16, 24, h.k("magic").alpha(h.firing ? 0.9 : 0.4));
    std::vector<Pt> p;
    for (int i = 0; i < 5; ++i)
        p.push_back({kCx + 19 * std::cos(-kPi / 2 + i * 2 * kPi / 5),
                     kCy + 6 + 19 * std::sin(-kPi / 2 + i * 2 * kPi / 5)});
    c.poly(p);
    h.hull(h.col.darker(0.2));
    c.circle(kCx, kCy + 6, 11);
    c.stroke(h.level >= 2 ? h.k("gold") : h.col.lighter(0.35), 2.5);
    c.newPath();
    c.star(kCx, kCy + 6, 5, 8, 3.5);
    c.fill(h.col.lighter(0.4));
    c.newPath();
    if (h.level >= 2) {
        // The orbit ring is painted before the orb, which hides its middle. With half-widths of 17
        // and 10, 7 units stick out on each side.
        c.ellipse(kCx, 16, 17, 5);
        c.stroke(h.k("outline"), 5);
        c.stroke(h.level >= 3 ? h.k("gold") : h.col.lighter(0.3), 3);
        c.newPath();
    }
    c.circle(kCx, 16, 10);
    c.radialFill(kCx - 3, 13, 12, h.k("white"), h.k("magic"));
    c.outline(kLine);
    c.newPath();
    c.star(kCx, 16, 4, 5, 1.8, -90);
    c.fill(h.k("white"));
    c.newPath();
}

}  // namespace

// Builds the palette key from the number, so kind 7 looks up "turret_7". Heads and bases both take
// their colour from here, which keeps the two matching.
const Color& turretColor(const Canvas& c, int kind) {
    return c.c("turret_" + std::to_string(kind));
}

// Draws one head in the box coordinates of the canvas as the caller has set them up. Frame 2 is
// the firing pose, and any other frame number gives the pose at rest.
void drawTurretHead(Canvas& c, int kind, int level, int frame) {
    Head h{c, kind, level, frame == 2, turretColor(c, kind)};
    // Each level grows a little around the pivot, so an upgrade reads as growth.
    const double grow = 1.0 + 0.06 * (level - 1);
    c.save();
    // The transforms apply to a point in reverse order: pivot to the origin, scale, then back. The
    // pivot therefore stays at (32, 40) while the rest spreads out from it. At level 3 the factor
    // is 1.12, so x 16 lands at 14.08.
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
        // Kind 18 arrives here, and so does any number outside 1 to 17.
        default:
            arcane(h);
            break;
    }
    c.restore();
}

// Draws the base in its own 56 x 56 box with the centre at (28, 28), not in the head's
// coordinates. A caller that stacks the two has to line up both pivots itself.
void drawTurretBase(Canvas& c, int kind) {
    const double s = 56, m = s / 2;
    const Color col = turretColor(c, kind);
    c.dropShadow(m, m + 5, 25, 21);
    // Silhouettes vary by kind: round, square, hexagonal, star-shaped.
    const int shape = kind % 4;
    // Lays down the chosen outline at radius r without painting it, so the stone rim at 24 and the
    // coloured plate at 17 keep the same shape.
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
            // The kPi / 8 offset turns the octagon so that flat sides, not corners, face up, down,
            // left and right.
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
        // Studs on the diagonals, 20 units out, which is on the stone between the plate at 17 and
        // the rim at 24. The first is at about (42.1, 42.1).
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

// The game's icon, at any size: a top-level turret on a meadow tile under a sky band. Small
// sizes keep a thicker outline so the shape still reads at 16 pixels.
void appIcon(Canvas& c, const Item& it) {
    // Only the width is read, and the icon is laid out as a square of that side.
    const double s = c.w();
    // The inset is s / 24 but at least 1 pixel: 10 at size 240, while size 16 would give 0.67 and
    // is raised to 1. The outline is 1.5 times as wide, and its outer half, 0.75 of the inset,
    // still fits inside the canvas.
    const double edge = std::max(1.0, s / 24);
    c.roundRect(edge, edge, s - 2 * edge, s - 2 * edge, s * 0.2);
    c.linearFill(c.c("meadow_sky"), c.c("meadow_grass"), s * 0.1, s * 0.55);
    c.outline(edge * 1.5);
    c.newPath();
    const int kind = it.integer("kind", 1);
    // Base and head share the pivot, low enough that the barrel stays on the tile.
    const double k = s / 100, px = s / 2, py = s * 0.6;
    c.save();
    // Each part is shifted by its own pivot times k, 28 and 28 for the base and kCx and kCy for
    // the head, so both pivots land on (px, py). The restore in between matters, as the head would
    // otherwise be placed inside the base's scaled coordinates.
    c.translate(px - 28 * k, py - 28 * k);
    c.scale(k, k);
    drawTurretBase(c, kind);
    c.restore();
    c.save();
    c.translate(px - kCx * k, py - kCy * k);
    c.scale(k, k);
    drawTurretHead(c, kind, 3, 1);
    c.restore();
}

}  // namespace

// The three adapters have internal linkage, so this registration is the way in for code elsewhere.
// The names are the keys they are registered under and must change together with whatever refers
// to them.
void addTurretRecipes(Recipes& r) {
    r.add("turret_head", turretHead);
    r.add("turret_base", turretBase);
    r.add("app_icon", appIcon);
}

}  // namespace artgen
