// Chapter pages, level cards, monster cards, turret portraits and the build buttons.
#include <cmath>
#include <string>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// Paints the pictures a player picks from: each recipe function takes a Canvas and an Item, reads
// a chapter, level, monster or turret kind from the item and fills the canvas in proportion to its
// size. Painting goes from back to front: scenery inside a rounded clip, then road and figures,
// and last the plates and labels, which must cover what lies below. Chapter pages and level cards
// share framed and road, while build buttons and portraits share turretFigure. A chapter number
// outside 2 to 4 gets the meadow theme.
const char* themeOf(int chapter) {
    switch (chapter) {
        case 2:
            return "desert";
        case 3:
            return "snow";
        case 4:
            return "dusk";
        default:
            return "meadow";
    }
}

// Draws the scenery first and the frame over its clipped edge. The same path is stroked twice, the
// wider dark line first, so the wooden line on top leaves 2 units of outline showing on each side.
// The clip ends with the restore, so it does not cut the frame.
void framed(Canvas& c, const std::string& theme, unsigned seed, double radius) {
    const double w = c.w(), h = c.h();
    c.save();
    c.roundRect(6, 6, w - 12, h - 12, radius);
    c.clipPath();
    drawScenery(c, theme, w, h, seed);
    c.restore();
    c.roundRect(5, 5, w - 10, h - 10, radius);
    c.stroke(c.c("outline"), line::kButton + 4);
    c.stroke(c.c("panel_wood"), line::kButton);
    c.newPath();
}

// A winding road across a card, different for every level.
void road(Canvas& c, const std::string& theme, unsigned seed) {
    const double w = c.w(), h = c.h();
    // Themes without a colour of their own here, dusk among them, get the meadow road.
    const Color col = theme == "desert" ? c.c("desert_ochre")
                      : theme == "snow" ? c.c("snow_deep")
                                        : c.c("meadow_road");
    std::vector<Pt> pts;
    // The seed acts as a phase, so the same seed gives the same road. The first point lies between
    // 0.45 and 0.65 of the height, the later ones between 0.44 and 0.76.
    double y = h * (0.55 + 0.1 * std::sin(seed * 1.7));
    for (int i = 0; i <= 6; ++i) {
        pts.push_back({w * i / 6.0, y});
        y = h * (0.6 + 0.16 * std::sin(seed * 0.9 + i * 1.3));
    }
    c.newPath();
    cairo_move_to(c.cr(), pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Pt& a = pts[i - 1];
        const Pt& b = pts[i];
        // Both control points sit halfway across, one at the height of each end, so the curve is
        // level at every point and the pieces join without a kink.
        cairo_curve_to(c.cr(), (a.x + b.x) / 2, a.y, (a.x + b.x) / 2, b.y, b.x, b.y);
    }
    // The wide dark stroke goes first, and the 18-unit one over it leaves a 3-unit border on each
    // side.
    c.stroke(col.darker(0.3), 24);
    c.stroke(col, 18);
    c.newPath();
}

void chapterPage(Canvas& c, const Item& it) {
    const int ch = it.integer("chapter", 1);
    const double w = c.w(), h = c.h();
    framed(c, themeOf(ch), static_cast<unsigned>(ch) * 5u, 22);
    c.save();
    // The road runs from one canvas edge to the other, so it is clipped to an inset rectangle to
    // keep it from running across the whole frame.
    c.roundRect(8, 8, w - 16, h - 16, 20);
    c.clipPath();
    road(c, themeOf(ch), static_cast<unsigned>(ch) * 3u);
    c.restore();
    // A few of the chapter's monsters stand on the page.
    for (int i = 0; i < 3; ++i) {
        // Chapters 1 to 3 own seven ids each, and steps of 3 pick the first, middle and last:
        // chapter 2 gives 8, 11 and 14. Chapter 4 takes the last of each group: 7, 14 and 21.
        const int id = ch == 4 ? 7 * i + 7 : (ch - 1) * 7 + 1 + i * 3;
        double mw, mh;
        monsterBox(id, mw, mh);
        const double s = 0.7;
        c.save();
        // Centres the scaled box at a quarter, half and three quarters of the width. A tenth of
        // its height hangs below the 0.82 line.
        c.translate(w * (0.25 + 0.25 * i) - mw * s / 2, h * 0.82 - mh * s * 0.9);
        c.scale(s, s);
        drawMonster(c, id, 1, mw, mh);
        c.restore();
    }
    const char* title = ch == 1 ? "CHAPTER 1" : ch == 2 ? "CHAPTER 2" : ch == 3 ? "CHAPTER 3" : "CHALLENGE";
    const char* sub = ch == 1   ? "Green Meadow"
                      : ch == 2 ? "Sunny Canyon"
                      : ch == 3 ? "Frozen Peaks"
                                : "30 hard levels";
    drawButtonShape(c, w / 2 - 110, 14, 220, 52, ch == 4 ? c.c("violet") : c.c("orange"), 20);
    c.text(title, w / 2, 36, c.buttonText(32, 200));
    c.roundRect(w / 2 - 80, 70, 160, 28, 14);
    c.fill(c.c("outline").alpha(0.55));
    c.newPath();
    c.text(sub, w / 2, 84, {Font::Body, 15, c.c("text_light"), c.c("outline"), 0, Align::Center, 150});
}

void levelCard(Canvas& c, const Item& it) {
    const int ch = it.integer("chapter", 1), lv = it.integer("level", 1);
    const double w = c.w(), h = c.h();
    const bool hidden = ch <= 3 && lv >= 13;
    std::string theme = themeOf(ch);
    if (ch == 4) theme = lv % 3 == 1 ? "meadow" : lv % 3 == 2 ? "desert" : "snow";
    const unsigned seed = static_cast<unsigned>(ch * 100 + lv);
    framed(c, hidden ? "dusk" : theme, seed, 20);
    c.save();
    c.roundRect(8, 8, w - 16, h - 16, 18);
    c.clipPath();
    road(c, hidden ? "dusk" : theme, seed);
    // Scenery along the horizon, different on every card.
    for (int i = 0; i < 4; ++i) {
        const double x = 30 + std::fmod(seed * 37.0 + i * 83.0, w - 60);
        drawTree(c, x, h * 0.5 + (i % 2) * 6, 26 + (i % 3) * 6, hidden ? "meadow" : theme);
    }
    if (!hidden) {
        // One of the level's likely monsters waits at the lower left (cards of hidden levels
        // carry their card requirements there instead).
        const int id = ch == 4 ? (lv - 1) % 21 + 1 : (ch - 1) * 7 + (lv - 1) % 7 + 1;
        double mw, mh;
        monsterBox(id, mw, mh);
        const double s = 70.0 / std::max(mw, mh);
        c.translate(24, h - 16 - mh * s);
        c.scale(s, s);
        drawMonster(c, id, 1, mw, mh);
    }
    c.restore();
    if (hidden) {
        c.glow(w * 0.5, h * 0.55, 60, c.c("magic").alpha(0.35));
    }
    if (ch == 4) {
        c.roundRect(5, 5, w - 10, h - 10, 20);
        c.stroke(c.c("violet"), 5);
        c.newPath();
    }
    // Level plate at the top right (the cleared ribbon goes top left, stars and lock at the right).
    const std::string label = hidden ? "SECRET " + std::to_string(lv - 12)
                                     : (ch == 4 ? "CHALLENGE " : "LEVEL ") + std::to_string(lv);
    // Inside the frame's inner edge (8 units in), raised edge and outline included.
    const double px = 118, pw = w - px - 24, py = 18, ph = 38;
    drawButtonShape(c, px, py, pw, ph, hidden ? c.c("violet") : ch == 4 ? c.c("red") : c.c("orange"), 14);
    c.text(label, px + pw / 2, py + ph / 2 - 2, c.buttonText(23, pw - 16));
}

void monsterCard(Canvas& c, const Item& it) {
    const int id = it.integer("monster", 1);
    const double w = c.w(), h = c.h();
    // Integer division groups the ids by seven: 1 to 7 give chapter 1, 8 to 14 chapter 2, 15 to 21
    // chapter 3.
    const int ch = (id - 1) / 7 + 1;
    c.save();
    c.roundRect(2, 2, w - 4, h - 4, 8);
    c.clipPath();
    drawScenery(c, themeOf(ch), w, h * 1.6, static_cast<unsigned>(id));
    double mw, mh;
    monsterBox(id, mw, mh);
    // The smaller ratio keeps the monster's proportions and fits both ways. The box ends 4 units
    // above the bottom and leaves at least 10 free at the top.
    const double s = std::min((w - 8) / mw, (h - 14) / mh);
    c.translate(w / 2 - mw * s / 2, h - 4 - mh * s);
    c.scale(s, s);
    drawMonster(c, id, 1, mw, mh);
    c.restore();
    c.roundRect(2, 2, w - 4, h - 4, 8);
    c.outline(line::kSmall);
    c.newPath();
    c.circle(12, 12, 9);
    c.body(c.c("gold"), 1.5);
    c.text(std::to_string(id), 12, 12,
           {Font::Display, 12, c.c("text_dark"), c.c("white"), 0, Align::Center, 16});
}

// A turret standing on its base, scaled into a box.
void turretFigure(Canvas& c, int kind, int level, double cx, double baseY, double s) {
    c.save();
    // Puts the base's local point (28, 28) at (cx, baseY), so baseY is the middle of the base and
    // not its lower edge.
    c.translate(cx - 28 * s, baseY - 28 * s);
    c.scale(s, s);
    // Kind 4 is drawn without a base.
    if (kind != 4) drawTurretBase(c, kind);
    // Moves the head's point (32, 40) onto the base's (28, 28); both are in unscaled units because
    // the scale is already set.
    c.translate(28 - 32, 28 - 40);
    drawTurretHead(c, kind, level, 1);
    c.restore();
}

void buildButton(Canvas& c, const Item& it) {
    const int kind = it.integer("kind", 1);
    const double w = c.w(), h = c.h();
    c.roundRect(3, 3, w - 6, h - 6, 14);
    c.body(turretColor(c, kind).mix(c.c("panel_cream"), 0.6), line::kButton * 0.75, false);
    turretFigure(c, kind, 1, w / 2, h * 0.5, 0.78);
    // Price tag along the bottom.
    c.roundRect(8, h - 20, w - 16, 15, 7);
    c.fill(c.c("outline").alpha(0.75));
    c.newPath();
    drawCoin(c, 17, h - 12.5, 5);
    // Shifted 5 units right of the middle to make room for the coin.
    c.text(it.str("price"), w / 2 + 5, h - 12.5,
           {Font::Display, 13, c.c("gold"), c.c("outline"), 0, Align::Center, 40});
}

void buildCover(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    // Uses the button's rectangle and price position, so the cover lines up when laid over a build
    // button of the same size. Change both together.
    c.roundRect(3, 3, w - 6, h - 6, 14);
    c.fill(c.c("cover_dark"));
    c.newPath();
    c.text(it.str("price"), w / 2 + 5, h - 12.5,
           {Font::Display, 13, c.c("red").lighter(0.3), c.c("outline"), 0, Align::Center, 40});
}

void turretPortrait(Canvas& c, const Item& it) {
    const int kind = it.integer("kind", 1);
    const double w = c.w(), h = c.h();
    drawPanel(c, 0, 0, w, h, 16);
    // The window ends at h - 48, 2 units above the title plate that starts at h - 46.
    c.roundRect(14, 14, w - 28, h - 62, 10);
    c.fill(turretColor(c, kind).mix(c.c("panel_cream"), 0.55));
    c.newPath();
    turretFigure(c, kind, 2, w / 2, 14 + (h - 62) * 0.58, 1.45);
    drawButtonShape(c, 10, h - 46, w - 20, 34, turretColor(c, kind).darker(0.1), 12);
    c.text(it.str("title"), w / 2, h - 31, c.buttonText(20, w - 34));
}

}  // namespace

// The drawing functions have internal linkage, so other files can reach them only through the
// names registered here.
void addSelectRecipes(Recipes& r) {
    r.add("chapter_page", chapterPage);
    r.add("level_card", levelCard);
    r.add("monster_card", monsterCard);
    r.add("build_button", buildButton);
    r.add("build_cover", buildCover);
    r.add("turret_portrait", turretPortrait);
}

}  // namespace artgen
