// Map tiles: one sheet per chapter theme (and its dusk look for the boss levels), 8 columns by 5
// rows of 60-unit tiles, in the order the levels' tilesets (assets/data/Map/*.tsx) give them:
//   0..15  road joining the sides of the bits N = 1, E = 2, S = 4, W = 8
//   16..19 buildable ground (a faint plot), 20..23 plain ground
//   24..31 decorations on a clear background, 32 the monsters' entrance, 33 the hero's pad.
// Ground is one flat tone with its details kept off the edges, so tiles join without seams.
#include <cmath>
#include <cstdint>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// Paints a whole sheet of map tiles in one call. tileset resolves the theme into a Look once, then
// walks the tile numbers, clips to each cell and hands its top left corner to the function for
// that range of numbers; the dusk tint comes last, over the finished tile. Colours and the theme
// name travel in the Look, and scattered details come from an Rng seeded from the tile number.
// Drawing functions work in sheet coordinates, so each must add the corner it is given.
constexpr double kTile = 60;
constexpr int kColumns = 8;
// The band is 36 units wide, or 42 with its border, which leaves 9 units of ground on each side of
// a straight road.
constexpr double kRoadHalf = 18;  // half width of the road band
constexpr double kEdge = 3;       // its darker border

// A small repeatable generator: a given seed always gives the same sequence. Every call advances
// the state, so adding or removing a draw changes all details drawn after it from the same Rng.
class Rng {
  public:
    // The multiplication spreads neighbouring seeds far apart, so tiles with consecutive numbers
    // do not start from nearly equal states. Unsigned overflow simply wraps.
    explicit Rng(unsigned seed) : s_(seed * 2654435761u + 97u) {}
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits, which repeat soonest in this kind of generator, leaves 24 bits.
        // Divided by 2 to the 24th they give a value from 0 up to but not including 1.
        return static_cast<double>(s_ >> 8) / 16777216.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t s_;
};

// The colours of one theme plus its name. The name matters as much as the colours, because the
// drawing functions branch on it to choose shapes.
struct Look {
    std::string name;
    // look fills these by position and they share one type, so a change of order here must be made
    // in all three lists there; the compiler would not notice a swap.
    Color ground, groundDark, road, roadEdge, accentA, accentB, stone, plant;
};

// Every name other than desert and snow gets the meadow colours, but the name is stored as given.
// Themes are expected to be meadow, desert or snow, since the shapes are chosen by comparing that
// name.
Look look(const Canvas& c, const std::string& name) {
    if (name == "desert")
        return {name,
                c.c("desert_sand"),
                c.c("desert_sand_dark"),
                c.c("desert_ochre").lighter(0.15),
                c.c("desert_terracotta"),
                c.c("desert_bone"),
                c.c("desert_terracotta"),
                c.c("desert_rock"),
                c.c("desert_cactus")};
    if (name == "snow")
        return {name,
                c.c("snow_white"),
                c.c("snow_pale"),
                c.c("snow_pale").darker(0.08),
                c.c("snow_deep"),
                c.c("snow_ice"),
                c.c("white"),
                c.c("snow_slate"),
                c.c("snow_pine")};
    return {name,
            c.c("meadow_grass"),
            c.c("meadow_grass_dark"),
            c.c("meadow_road"),
            c.c("meadow_road").darker(0.3),
            c.c("meadow_flower_a"),
            c.c("meadow_flower_b"),
            c.c("meadow_stone"),
            c.c("meadow_leaf")};
}

// Small details of the ground, inset from the edges.
void speckle(Canvas& c, const Look& L, double ox, double oy, unsigned seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Centres stay between 8 and 52 in the tile. The tallest detail, a grass tuft, reaches 6
        // units up from there and so still keeps off the edge.
        const double x = ox + rng.range(8, kTile - 8), y = oy + rng.range(8, kTile - 8);
        if (L.name == "meadow") {
            // One detail in four is a flower and the rest are grass tufts. With a count of 8 the
            // flowers fall on 0 and 4, the first in accentA and the second in accentB; with 3 or 4
            // there is just one.
            if (i % 4 == 0) {
                c.circle(x, y, 1.8);
                c.fill(i % 8 == 0 ? L.accentA : L.accentB);
                c.newPath();
            } else {
                c.poly({{x - 2.5, y}, {x - 1, y - 5}, {x, y}, {x + 1.2, y - 6}, {x + 2.5, y}}, false);
                c.stroke(L.groundDark, 1.2);
                c.newPath();
            }
        } else if (L.name == "desert") {
            c.ellipse(x, y, rng.range(1.5, 4.5), rng.range(0.8, 2));
            c.fill(i % 3 == 0 ? L.accentA.alpha(0.7) : L.groundDark.alpha(0.7));
            c.newPath();
        } else {
            c.circle(x, y, rng.range(0.8, 2.2));
            c.fill(i % 2 == 0 ? L.accentA.alpha(0.8) : L.groundDark);
            c.newPath();
        }
    }
}

// Covers the whole cell with one opaque tone before the details. Plots and roads start with this
// call and paint over it, so it has to come first.
void ground(Canvas& c, const Look& L, double ox, double oy, unsigned seed, int count) {
    c.rect(ox, oy, kTile, kTile);
    c.fill(L.ground);
    c.newPath();
    speckle(c, L, ox, oy, seed, count);
}

// A building plot: the ground with a soft square and corner ticks.
void plot(Canvas& c, const Look& L, double ox, double oy, unsigned seed) {
    ground(c, L, ox, oy, seed, 3);
    c.roundRect(ox + 5, oy + 5, kTile - 10, kTile - 10, 8);
    c.fill(L.ground.lighter(0.16).alpha(0.55));
    c.newPath();
    const Color tick = L.groundDark.darker(0.1).alpha(0.7);
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit of the corner number picks right over left, and the high bit bottom over
        // top. The arms point inward: corner 3 sits at (52, 52) in the tile, with arms ending at
        // 44.
        const double x = ox + (corner % 2 ? kTile - 8 : 8), y = oy + (corner / 2 ? kTile - 8 : 8);
        const double dx = corner % 2 ? -8 : 8, dy = corner / 2 ? -8 : 8;
        c.poly({{x + dx, y}, {x, y}, {x, y + dy}}, false);
        c.stroke(tick, 2);
        c.newPath();
    }
}

// Builds the path only; the caller fills it. A disc in the middle is joined by one band for each
// bit set, so a bend or a dead end comes out rounded and mask 0 is a lone disc. Mask 5 is 1 + 4, a
// straight road from north to south.
void roadShape(Canvas& c, double ox, double oy, int mask, double half) {
    const double cx = ox + kTile / 2, cy = oy + kTile / 2;
    // Clears the path left by an earlier fill; otherwise the arc would be joined to it by a line.
    c.newPath();
    cairo_arc(c.cr(), cx, cy, half, 0, 2 * 3.14159265358979);
    cairo_close_path(c.cr());
    // bands run past the tile edge so neighbours meet exactly at it
    if (mask & 1) cairo_rectangle(c.cr(), cx - half, oy - 1, 2 * half, kTile / 2 + 1);
    if (mask & 4) cairo_rectangle(c.cr(), cx - half, cy, 2 * half, kTile / 2 + 1);
    if (mask & 2) cairo_rectangle(c.cr(), cx, cy - half, kTile / 2 + 1, 2 * half);
    if (mask & 8) cairo_rectangle(c.cr(), ox - 1, cy - half, kTile / 2 + 1, 2 * half);
    // Disc and bands overlap and turn the same way, so the winding rule fills them as one shape.
    // The even-odd rule would punch holes where two of them overlap.
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
}

void road(Canvas& c, const Look& L, double ox, double oy, int mask) {
    // The seed depends on the mask, so each of the sixteen road tiles has its own grass. The 1000
    // keeps these seeds away from those of plots and plain ground.
    ground(c, L, ox, oy, 1000u + static_cast<unsigned>(mask), 4);
    c.save();
    c.rect(ox, oy, kTile, kTile);
    // Cuts the bands exactly at the tile edge, which they overrun by 1 unit. Without it they would
    // spill into the next cell of the sheet.
    c.clipPath();
    // The wider shape goes down first in the border colour, and the narrower one covers all but
    // its 3-unit rim. Bands overrun the tile, so no border closes off an open end.
    roadShape(c, ox, oy, mask, kRoadHalf + kEdge);
    c.fill(L.roadEdge);
    roadShape(c, ox, oy, mask, kRoadHalf);
    c.fill(L.road);
    c.newPath();
    // a few pebbles and ruts on the road, inside the band
    Rng rng(77u + static_cast<unsigned>(mask));
    for (int i = 0; i < 5; ++i) {
        // At most 11 units each way puts the centres within about 15.6 of the middle, inside the
        // 18-unit disc that all road tiles share, so the same scatter works for every mask.
        const double x = ox + kTile / 2 + rng.range(-11, 11), y = oy + kTile / 2 + rng.range(-11, 11);
        c.ellipse(x, y, rng.range(1.5, 3), rng.range(1, 2));
        c.fill(L.roadEdge.alpha(0.45));
        c.newPath();
    }
    c.restore();
}

// (x, y) is the foot of the tree and s its nominal size; the other decorations are placed from the
// same kind of ground point. All parts scale with s except a few small fixed offsets.
void tree(Canvas& c, const Look& L, double x, double y, double s) {
    c.dropShadow(x, y, s * 0.4, s * 0.1);
    if (L.name == "snow") {
        c.rect(x - s * 0.07, y - s * 0.25, s * 0.14, s * 0.25);
        c.body(c.c("meadow_trunk"), line::kSmall, false);
        for (int i = 0; i < 3; ++i) {
            // Tiers are drawn from the bottom up. Each is 0.4 s tall but only 0.24 s above the
            // last, so it overlaps the one below, and its half width shrinks from 0.42 s to 0.24
            // s.
            const double ty = y - s * 0.2 - i * s * 0.24, tw = s * (0.42 - i * 0.09);
            c.poly({{x - tw, ty}, {x, ty - s * 0.4}, {x + tw, ty}});
            c.body(L.plant, line::kSmall);
            // The snow starts halfway up the tier, where the tier is half of tw to each side; 0.45
            // keeps the cap just inside the green edges.
            c.poly({{x - tw * 0.45, ty - s * 0.2}, {x, ty - s * 0.4}, {x + tw * 0.45, ty - s * 0.2}});
            c.fill(c.c("snow_white"));
            c.newPath();
        }
    } else if (L.name == "desert") {  // a palm
        c.poly(
            {{x - s * 0.05, y}, {x + s * 0.02, y - s * 0.7}, {x + s * 0.1, y - s * 0.7}, {x + s * 0.07, y}});
        c.body(c.c("meadow_trunk"), line::kSmall, false);
        // Angles in degrees, with y pointing down: -150 is up and to the left, 10 slightly below
        // level on the right.
        for (double a : {-150.0, -110.0, -70.0, -30.0, 10.0}) {
            const double r = a * 3.14159265358979 / 180;
            // Tips lie on a flattened ellipse around the crown, lowered by 0.1 s so that the
            // fronds droop.
            const double tx = x + s * 0.06 + std::cos(r) * s * 0.42,
                         ty = y - s * 0.72 + std::sin(r) * s * 0.3 + s * 0.1;
            // Each leaf runs from the crown to its tip and back. The two middle points are pushed
            // 4 units up and 3 down, which gives the leaf its thickness.
            c.blob({{x + s * 0.06, y - s * 0.74},
                    {(x + s * 0.06 + tx) / 2, (y - s * 0.8 + ty) / 2 - 4},
                    {tx, ty},
                    {(x + s * 0.06 + tx) / 2, (y - s * 0.7 + ty) / 2 + 3}});
            c.body(c.c("desert_cactus"), line::kSmall);
        }
    } else {
        c.rect(x - s * 0.08, y - s * 0.4, s * 0.16, s * 0.4);
        c.body(c.c("meadow_trunk"), line::kSmall, false);
        // Drawn after the trunk, whose top reaches 0.4 s while the crown comes down to 0.34 s in
        // the middle, so the join is hidden.
        c.blob({{x - s * 0.42, y - s * 0.45},
                {x - s * 0.36, y - s * 0.82},
                {x, y - s},
                {x + s * 0.36, y - s * 0.82},
                {x + s * 0.42, y - s * 0.45},
                {x, y - s * 0.34}});
        c.body(L.plant, line::kSmall);
    }
}

void rock(Canvas& c, const Look& L, double x, double y, double s) {
    c.dropShadow(x, y, s * 0.45, s * 0.1);
    c.blob({{x - s * 0.45, y},
            {x - s * 0.38, y - s * 0.42},
            {x - s * 0.05, y - s * 0.6},
            {x + s * 0.35, y - s * 0.45},
            {x + s * 0.46, y - s * 0.05}});
    c.body(L.name == "snow" ? c.c("snow_ice") : L.stone, line::kSmall);
    // The cap lies within the upper part of the rock and is filled without an outline, so it reads
    // as snow on the same stone.
    if (L.name == "snow") {
        c.blob({{x - s * 0.3, y - s * 0.4},
                {x - s * 0.05, y - s * 0.58},
                {x + s * 0.3, y - s * 0.44},
                {x, y - s * 0.36}});
        c.fill(c.c("snow_white"));
        c.newPath();
    }
}

void bush(Canvas& c, const Look& L, double x, double y, double s) {
    c.dropShadow(x, y, s * 0.42, s * 0.1);
    // Desert and snow draw their own shape and return early; what follows the two branches is the
    // berry bush.
    if (L.name == "desert") {  // a cactus
        c.roundRect(x - s * 0.1, y - s * 0.8, s * 0.2, s * 0.8, s * 0.1);
        c.body(L.plant, line::kSmall);
        c.roundRect(x - s * 0.34, y - s * 0.56, s * 0.14, s * 0.3, s * 0.07);
        c.body(L.plant, line::kSmall);
        c.roundRect(x + s * 0.2, y - s * 0.66, s * 0.14, s * 0.28, s * 0.07);
        c.body(L.plant, line::kSmall);
        return;
    }
    if (L.name == "snow") {  // a drift
        c.blob({{x - s * 0.46, y},
                {x - s * 0.3, y - s * 0.3},
                {x + s * 0.05, y - s * 0.42},
                {x + s * 0.4, y - s * 0.22},
                {x + s * 0.46, y}});
        c.body(c.c("snow_white"), line::kSmall);
        return;
    }
    c.blob({{x - s * 0.44, y},
            {x - s * 0.4, y - s * 0.4},
            {x, y - s * 0.58},
            {x + s * 0.4, y - s * 0.4},
            {x + s * 0.44, y}});
    c.body(L.plant.lighter(0.1), line::kSmall);
    for (Pt p :
         {Pt{x - s * 0.18, y - s * 0.28}, Pt{x + s * 0.15, y - s * 0.36}, Pt{x + s * 0.05, y - s * 0.12}}) {
        c.circle(p.x, p.y, s * 0.05);
        c.body(c.c("red"), 1.2, false);
    }
}

void pond(Canvas& c, const Look& L, double x, double y, double s) {
    // The middle is raised by 0.25 s, so the near rim ends just 0.03 s below the ground point. A
    // pond lies flat and gets no shadow.
    c.ellipse(x, y - s * 0.25, s * 0.46, s * 0.28);
    c.body(L.name == "desert" ? c.c("water")
           : L.name == "snow" ? c.c("snow_ice")
                              : c.c("water"),
           line::kSmall, false);
    c.ellipse(x - s * 0.12, y - s * 0.32, s * 0.16, s * 0.06);
    c.fill(c.c("white").alpha(0.5));
    c.newPath();
    if (L.name == "desert") {  // an oasis: reeds at the rim
        for (double dx : {-0.38, -0.3, 0.34})
            c.line(x + s * dx, y - s * 0.2, x + s * dx, y - s * 0.5, L.plant, 2.5);
    }
}

// The same number stands for a different thing in each theme, so a map keeps its layout when the
// theme changes: 1 is a stump in the meadow, a clay pot in the desert and a snowman in the snow.
// Values other than 0, 1 and 2 draw the last thing of the theme.
void smallThings(Canvas& c, const Look& L, double x, double y, double s, int which) {
    if (L.name == "meadow") {
        if (which == 0) {  // flowers
            int n = 0;
            for (Pt p : {Pt{x - s * 0.25, y - s * 0.2}, Pt{x + s * 0.2, y - s * 0.3}, Pt{x, y - s * 0.05}}) {
                c.line(p.x, p.y, p.x, p.y + s * 0.16, L.plant, 2);
                c.star(p.x, p.y, 5, s * 0.1, s * 0.05);
                // The counter alternates the colours: first and third flower in accentA, second in
                // accentB.
                c.body(n++ % 2 ? L.accentB : L.accentA, 1.2, false);
            }
        } else if (which == 1) {  // stump
            c.dropShadow(x, y, s * 0.3, s * 0.08);
            c.roundRect(x - s * 0.22, y - s * 0.3, s * 0.44, s * 0.3, 4);
            c.body(c.c("meadow_trunk"), line::kSmall, false);
            c.ellipse(x, y - s * 0.3, s * 0.22, s * 0.08);
            c.body(c.c("panel_tan"), 1.5, false);
        } else if (which == 2) {  // log
            c.dropShadow(x, y, s * 0.42, s * 0.08);
            c.roundRect(x - s * 0.42, y - s * 0.22, s * 0.84, s * 0.22, s * 0.11);
            c.body(c.c("meadow_trunk"), line::kSmall, false);
        } else {  // mushrooms
            for (double dx : {-0.18, 0.16}) {
                c.rect(x + s * dx - 2.5, y - s * 0.2, 5, s * 0.2);
                c.body(c.c("m_mushroom_stem"), 1.2, false);
                c.ellipse(x + s * dx, y - s * 0.22, s * 0.14, s * 0.09);
                c.body(c.c("m_mushroom_cap"), 1.5);
            }
        }
        return;
    }
    if (L.name == "desert") {
        if (which == 0) {  // bones
            c.line(x - s * 0.3, y - s * 0.12, x + s * 0.3, y - s * 0.2, L.accentA, 4);
            c.line(x - s * 0.2, y - s * 0.3, x + s * 0.1, y - s * 0.02, L.accentA, 4);
        } else if (which == 1) {  // a clay pot
            c.dropShadow(x, y, s * 0.22, s * 0.07);
            c.blob({{x - s * 0.2, y - s * 0.02},
                    {x - s * 0.24, y - s * 0.3},
                    {x - s * 0.1, y - s * 0.46},
                    {x + s * 0.1, y - s * 0.46},
                    {x + s * 0.24, y - s * 0.3},
                    {x + s * 0.2, y - s * 0.02}});
            c.body(c.c("desert_terracotta"), line::kSmall);
        } else if (which == 2) {  // a skull rock
            c.circle(x, y - s * 0.22, s * 0.22);
            c.body(L.accentA, line::kSmall);
            for (double dx : {-0.08, 0.08}) {
                c.circle(x + s * dx, y - s * 0.24, s * 0.05);
                c.fill(c.c("outline"));
                c.newPath();
            }
        } else {  // crystals
            for (double dx : {-0.15, 0.0, 0.15}) {
                // Adding the distance makes the outer crystals taller: 0.45 s against 0.3 s in the
                // middle.
                c.poly(
                    {{x + s * dx - 5, y}, {x + s * dx, y - s * (0.3 + std::abs(dx))}, {x + s * dx + 5, y}});
                c.body(c.c("violet").lighter(0.2), 1.5);
            }
        }
        return;
    }
    if (which == 0) {  // ice crystals
        for (double dx : {-0.15, 0.0, 0.15}) {
            // Subtracting it does the reverse: 0.35 s in the middle and 0.2 s at the sides.
            c.poly({{x + s * dx - 5, y}, {x + s * dx, y - s * (0.35 - std::abs(dx))}, {x + s * dx + 5, y}});
            c.body(c.c("snow_ice"), 1.5);
        }
    } else if (which == 1) {  // a snowman
        c.dropShadow(x, y, s * 0.24, s * 0.07);
        c.circle(x, y - s * 0.18, s * 0.18);
        c.body(c.c("snow_white"), line::kSmall);
        // The head reaches down to 0.32 s and the body up to 0.36 s, so the two overlap and leave
        // no gap.
        c.circle(x, y - s * 0.44, s * 0.12);
        c.body(c.c("snow_white"), line::kSmall);
        c.poly({{x, y - s * 0.45}, {x + s * 0.14, y - s * 0.43}, {x, y - s * 0.41}});
        c.body(c.c("orange"), 1);
    } else if (which == 2) {  // a sled
        c.roundRect(x - s * 0.35, y - s * 0.2, s * 0.7, s * 0.12, 3);
        c.body(c.c("red"), line::kSmall);
        c.line(x - s * 0.4, y - s * 0.04, x + s * 0.38, y - s * 0.04, c.c("metal_dark"), 2.5);
    } else {  // a lantern post
        c.line(x, y, x, y - s * 0.55, c.c("metal_dark"), 3);
        c.roundRect(x - s * 0.1, y - s * 0.66, s * 0.2, s * 0.18, 3);
        c.body(c.c("gold"), 1.5);
        // Centred on the lamp box and drawn last, so the light falls over the box and the post.
        c.glow(x, y - s * 0.57, s * 0.25, c.c("gold").alpha(0.4));
    }
}

void decoration(Canvas& c, const Look& L, double ox, double oy, int which) {
    // The ground point is in the middle of the tile, 8 units above its lower edge, and the size is
    // 52. No ground is painted, so the tile stays clear around the object.
    const double x = ox + kTile / 2, y = oy + kTile - 8, s = kTile - 8;
    switch (which) {
        case 0:
            tree(c, L, x, y, s);
            break;
        case 1:
            bush(c, L, x, y, s * 0.9);
            break;
        case 2:
            rock(c, L, x, y, s * 0.8);
            break;
        // Cases follow the tile order and not the order of smallThings: the pond is case 4, so
        // from 5 on the inner number is 4 lower. Tile 29 is case 5, which draws small thing 1.
        case 3:
            smallThings(c, L, x, y, s, 0);
            break;
        case 4:
            pond(c, L, x, y, s);
            break;
        case 5:
            smallThings(c, L, x, y, s, 1);
            break;
        case 6:
            smallThings(c, L, x, y, s, 2);
            break;
        default:
            smallThings(c, L, x, y, s, 3);
            break;
    }
}

// The monsters come out of a dark burrow; the hero stands on a round stone pad.
void entrance(Canvas& c, double ox, double oy) {
    // Takes no Look, so the burrow is the same in every theme; pad works likewise.
    const double x = ox + kTile / 2, y = oy + kTile / 2;
    c.ellipse(x, y + 4, 20, 12);
    c.body(c.c("night"), line::kSmall, false);
    c.ellipse(x, y + 4, 12, 6);
    c.fill(c.c("violet").alpha(0.6));
    c.newPath();
}

void pad(Canvas& c, double ox, double oy) {
    // Set 6 units below the middle of the tile.
    const double x = ox + kTile / 2, y = oy + kTile / 2 + 6;
    c.ellipse(x, y, 22, 12);
    c.body(c.c("base_stone"), line::kSmall, false);
    c.ellipse(x, y - 2, 15, 7);
    c.fill(c.c("gold").alpha(0.5));
    c.newPath();
}

void tileset(Canvas& c, const Item& it) {
    const Look L = look(c, it.str("theme", "meadow"));
    const bool dusk = it.integer("dusk", 0) != 0;
    for (int id = 0; id < 40; ++id) {
        // The remainder gives the column and the integer quotient the row: tile 17 is column 1,
        // row 2, with its corner at (60, 120).
        const double ox = (id % kColumns) * kTile, oy = (id / kColumns) * kTile;
        c.save();
        c.rect(ox, oy, kTile, kTile);
        // Keeps outlines, shadows and glows from leaking into the neighbouring cells, which a map
        // would show as stray marks on another tile.
        c.clipPath();
        if (id < 16) {
            road(c, L, ox, oy, id);
        } else if (id < 20) {
            plot(c, L, ox, oy, 10u + static_cast<unsigned>(id));
        } else if (id < 24) {
            // The tile number is part of the seed, so the four plain tiles differ. They get 8
            // details where plots get 3.
            ground(c, L, ox, oy, 20u + static_cast<unsigned>(id), 8);
        } else if (id < 32) {
            decoration(c, L, ox, oy, id - 24);
        } else if (id == 32) {
            entrance(c, ox, oy);
        } else if (id == 33) {
            // Numbers 34 to 39 match no branch and stay clear.
            pad(c, ox, oy);
        }
        if (dusk) {
            // evening light on whatever was drawn, clear pixels stay clear
            cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
            c.rect(ox, oy, kTile, kTile);
            c.fill(c.c("dusk_deep").alpha(0.32));
            c.newPath();
            cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
        }
        c.restore();
    }
}

}  // namespace

void addTileRecipes(Recipes& r) {
    r.add("tileset", tileset);
}

}  // namespace artgen
