// Buttons, windows, HUD pieces, digits and small markers.
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// Draws the flat 2D pieces of the game's interface, one free function per piece, each painting a
// whole canvas from back to front. A function takes its sizes from the canvas and its options
// (palette names, words, icons, on/off flags) from the item, and it keeps no state between calls.
// Shapes are built as a path and then painted, so path, fill and outline calls depend on their
// order. Some pieces scale with the canvas, while others use fixed pixel positions that must agree
// with where the game places digits, knobs and buttons. The functions are private here and become
// reachable only through addUiRecipes, which registers each under a string key.
constexpr double kPi = 3.14159265358979;

// Two lookups in a row: the item's value under key is itself a palette name, which the canvas
// turns into a colour. The fallback is therefore a palette name too, not a colour value.
Color named(const Canvas& c, const Item& it, const char* key, const char* fallback) {
    return c.c(it.str(key, fallback));
}

void ringButton(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    const Color base = named(c, it, "color", "green");
    // The radius is half the inner height, which makes the ends full semicircles.
    drawButtonShape(c, 2, 2, w - 4, h - 4, base, (h - 4) / 2);
    // Icon medallion on the left.
    const double r = h * 0.36;
    c.circle(h * 0.5, h * 0.45, r);
    c.body(base.darker(0.3), line::kSmall, false);
    drawIcon(c, it.str("icon"), h * 0.5, h * 0.45, r * 1.5);
    // The word is centred in the space right of the medallion. With w = 200 and h = 60 the
    // medallion ends at x 51.6, and the text is centred at 128 with a width limit of 130, so it
    // spans at most 63 to 193. The canvas must be more than 10 pixels wider than it is high, or no
    // width is left for the word.
    c.text(it.str("word"), (h + w) / 2 - 2, h * 0.44, c.buttonText(h * 0.46, w - h - 10));
}

void button(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    // The corner radius grows with the height until h = 45, where 0.4 * h reaches the cap of 18.
    // Taller buttons keep that same corner.
    drawButtonShape(c, 2, 2, w - 4, h - 4, named(c, it, "color", "green"), std::min(h * 0.4, 18.0));
    c.text(it.str("word"), w / 2, h * 0.45, c.buttonText(h * 0.52, w - 16));
}

// Two discs make the raised look: a darker one first, then the face 6% of s higher, so at s = 100
// a rim about 6 pixels deep shows below the face. Using the smaller side keeps both discs round on
// a canvas that is not square. The icon shares the face's centre, so the two offsets must change
// together.
void roundButton(Canvas& c, const Item& it) {
    const double s = std::min(c.w(), c.h());
    const Color base = named(c, it, "color", "orange");
    c.circle(c.w() / 2, c.h() / 2 + s * 0.04, s / 2 - 2.5);
    c.fill(base.darker(0.4));
    c.outline(line::kButton * 0.8);
    c.circle(c.w() / 2, c.h() / 2 - s * 0.02, s / 2 - 3.5);
    c.body(base, line::kButton * 0.8);
    drawIcon(c, it.str("icon"), c.w() / 2, c.h() / 2 - s * 0.02, s * 0.56);
}

void blurCover(Canvas& c, const Item&) {
    // Frosted veil over the buttons at the back of the carousel.
    const double w = c.w(), h = c.h();
    // Four nested pills, each inset by a further 1.5 pixels, give a soft edge. The outermost ring
    // gets one coat of 0.14, while the middle gets all four, which add up to about 0.45 opacity (1
    // - 0.86^4) with normal blending.
    for (int i = 0; i < 4; ++i) {
        const double in = i * 1.5;
        c.roundRect(in, in, w - 2 * in, h - 2 * in, (h - 2 * in) / 2);
        c.fill(c.c("panel_cream").alpha(0.14));
        c.newPath();
    }
}

void window(Canvas& c, const Item& it) {
    drawPanel(c, 0, 0, c.w(), c.h(), 22);
    // The ribbon and the title are tested separately. An item that asks for both gets the title
    // bar painted over the ribbon, since the title is drawn last.
    if (it.integer("ribbon") == 1) {
        // A ribbon across the top for the end window's title.
        const double w = c.w(), y0 = 14, y1 = 54;
        // The two swallow-tailed ends go first and 6 pixels lower than the band. They reach in to
        // 18% of the width while the band starts at 14%, so the band hides their inner edges and
        // appears to lie in front.
        c.poly({{2, y0 + 6},
                {w * 0.18, y0 + 6},
                {w * 0.18, y1 + 6},
                {2, y1 + 6},
                {w * 0.08, (y0 + y1) / 2 + 6}});
        c.body(c.c("red").darker(0.3), line::kSmall + 1);
        c.poly({{w - 2, y0 + 6},
                {w * 0.82, y0 + 6},
                {w * 0.82, y1 + 6},
                {w - 2, y1 + 6},
                {w * 0.92, (y0 + y1) / 2 + 6}});
        c.body(c.c("red").darker(0.3), line::kSmall + 1);
        c.roundRect(w * 0.14, y0, w * 0.72, y1 - y0, 8);
        c.body(c.c("red"), line::kButton * 0.75);
    }
    const std::string title = it.str("title");
    if (!title.empty()) {
        // Right of the back button, which the game puts in the top-left corner.
        const double x0 = 88, tw = c.w() - x0 - 14;
        drawButtonShape(c, x0, 8, tw, 42, c.c("orange"), 16);
        c.text(title, x0 + tw / 2, 26, c.buttonText(26, tw - 20));
    }
}

void settingsPanel(Canvas& c, const Item&) {
    drawPanel(c, 0, 0, c.w(), c.h(), 22);
    // Right of the back button the game puts at (45, 230).
    c.text("SETTINGS", 168, 40, {Font::Display, 30, c.c("text_dark"), c.c("white"), 0, Align::Center, 150});
    // Labels sit above the two switches (music at y 150, sound at y 75 from the bottom).
    TextStyle lab{Font::Display, 20, c.c("text_dark"), c.c("white"), 0, Align::Left, 0};
    // The game counts y from the bottom and the canvas from the top, hence c.h() - y. On a panel
    // 300 high the music row is centred at y 150, its groove covers 122 to 178, and its label is
    // centred at 114, 8 pixels above the groove. Moving a switch in the game means changing both
    // the label and the loop below.
    c.text("MUSIC", 70, c.h() - 150 - 36, lab);
    c.text("SOUND", 70, c.h() - 75 - 36, lab);
    for (double y : {c.h() - 150.0, c.h() - 75.0}) {
        c.roundRect(60, y - 28, 150, 56, 28);
        c.fill(c.c("panel_inset"));
        c.newPath();
    }
}

void tab(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    // The height is h - 2 from y 2, so the lower edge lies exactly on the canvas border while the
    // other three sides keep a 2 pixel margin.
    c.roundRect(2, 2, w - 4, h - 2, 12);
    c.body(named(c, it, "color", "blue"), line::kSmall + 1);
    c.text(it.str("word"), w / 2, h / 2, c.buttonText(h * 0.48, w - 12));
}

void tabMarker(Canvas& c, const Item&) {
    c.roundRect(4, 4, c.w() - 8, c.h() - 6, 5);
    c.body(c.c("gold"), line::kSmall);
}

void arrowButton(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    const Color base = named(c, it, "color", "orange");
    // Points left; the game mirrors it for the right arrow.
    std::vector<Pt> p = {{4, h / 2}, {w - 6, 5}, {w - 6, h - 5}};
    c.poly(p);
    c.fill(base.darker(0.4));
    c.outline(line::kButton * 0.8);
    c.newPath();
    c.save();
    // Cairo transforms points as they are added to a path, so the shift must come before the
    // second poly call. It lifts the face 2 pixels above the darker copy drawn from the same
    // points, and restore keeps the shift from leaking out.
    c.translate(0, -2);
    c.poly(p);
    c.body(base, line::kButton * 0.8);
    c.restore();
}

// --- digits: each set keeps one width for every digit so that a fixed step lays them out.
void digit(Canvas& c, const Item& it) {
    const std::string set = it.str("set", "plain");
    const std::string v = it.str("value", "0");
    // Only "slash" is translated, to "/". Any other value, "s" included, is drawn exactly as
    // given.
    std::string s = v == "slash" ? "/" : v == "s" ? "s" : v;
    TextStyle st;
    st.font = Font::Display;
    st.outline = c.c("outline");
    // Each set fixes colour, size and outline. An unknown set name falls through to the plain
    // style instead of failing.
    if (set == "gold") {
        st.fill = c.c("gold");
        st.size = c.h() * 1.05;
        st.outlineWidth = 2.2;
    } else if (set == "popup") {
        st.fill = c.c("gold").lighter(0.3);
        st.size = c.h() * 1.05;
        st.outlineWidth = 2.4;
    } else if (set == "boss") {
        st.fill = c.c("dusk_glow").lighter(0.4);
        st.size = c.h() * 1.0;
        st.outlineWidth = 3;
    } else {
        st.fill = c.c("text_light");
        st.size = c.h() * 1.05;
        st.outlineWidth = 3;
    }
    // Dosis digits are narrow; widen them so that a number reads as one block at its fixed step.
    const double stretch = set == "gold" ? 1.15 : 1.3;
    // The limit is divided by the stretch because the scale below multiplies it again. For a plain
    // digit 20 pixels wide the limit is (20 + 1.5) / 1.3, about 16.5, which comes out as 21.5 on
    // the canvas. The extra half outline lets the edge of the outline, not the glyph body, run
    // slightly past the cell.
    st.maxWidth = (c.w() + st.outlineWidth * 0.5) / stretch;
    c.save();
    // The origin moves to the middle before scaling, so the digit is drawn at x 0 and widens
    // equally to both sides. Scaling first would also multiply the offset and push the digit off
    // centre.
    c.translate(c.w() / 2, 0);
    c.scale(stretch, 1);
    c.text(s, 0, c.h() / 2, st);
    c.restore();
}

void topBar(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    // A wooden shelf along the top edge: planks, a darker lip, iron bands with rivets.
    c.roundRect(-10, -20, w + 20, h + 16, 18);
    c.fill(c.c("panel_wood").darker(0.35));
    c.newPath();
    c.roundRect(-10, -20, w + 20, h + 12, 18);
    c.linearFill(c.c("panel_wood").lighter(0.08), c.c("panel_wood").darker(0.06), 0, h);
    c.outline(line::kButton);
    c.newPath();
    for (double x = 40; x < w; x += 120) c.line(x, 0, x, h - 10, c.c("panel_wood").darker(0.18), 2);
    c.line(0, 8, w, 8, c.c("panel_wood").lighter(0.18), 2);
    // Bands and sockets stand at fixed x positions that do not follow the canvas width. The band
    // at 725 covers 720 to 730 and just fits between the two round sockets, which end at 718 and
    // begin at 732.
    for (double x : {120.0, 330.0, 530.0, 725.0}) {
        c.rect(x - 5, 0, 10, h - 8);
        c.body(c.c("metal_dark"), 1.5, false);
        for (double y : {10.0, h - 18}) {
            c.circle(x, y, 2.2);
            c.fill(c.c("metal"));
            c.newPath();
        }
    }
    // Sockets behind the controls every mode has: gold, secret weapon, pause, menu.
    c.roundRect(8, 14, 140, 40, 18);
    c.fill(c.c("panel_wood_dark"));
    c.stroke(c.c("outline").alpha(0.6), 2);
    c.newPath();
    for (double x : {690.0, 760.0}) {
        c.circle(x, h - 35, 28);
        c.fill(c.c("panel_wood_dark").alpha(0.7));
        c.newPath();
    }
    c.roundRect(180 - 33, h - 35 - 30, 66, 60, 14);
    c.fill(c.c("panel_wood_dark").alpha(0.7));
    c.newPath();
    drawCoin(c, 28, 34, 14);
}

void hudCard(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    drawButtonShape(c, 3, 2, w - 6, h - 4, named(c, it, "color", "red"), 12);
    drawIcon(c, it.str("icon"), w / 2, h * 0.36, h * 0.6);
    // Dark strip at the bottom for the stock number.
    c.roundRect(8, h - 19, w - 16, 14, 6);
    c.fill(c.c("outline").alpha(0.55));
    c.newPath();
}

void wavePlate(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(1, 2, w - 2, h - 4, (h - 4) / 2);
    c.fill(c.c("panel_wood_dark"));
    c.outline(line::kSmall);
    c.newPath();
    drawIcon(c, "flag", 14, h / 2, 22);
    // The slash stays at x 70 regardless of the plate width, and the space on both sides of it is
    // left empty.
    c.text("/", 70, h / 2, {Font::Display, 26, c.c("text_light"), c.c("outline"), 3, Align::Center, 0});
}

void speedKnob(Canvas& c, const Item&) {
    const double s = c.w();
    c.circle(s / 2, s / 2, s / 2 - 2);
    c.body(c.c("orange"), line::kSmall + 0.5);
    drawIcon(c, "fast", s / 2, s / 2, s * 0.56);
}

void speedTrack(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    // Only the value 2 selects the fast look; any other number is drawn as "x1". The word is at
    // 30% of the width for fast and at 70% for normal, so the knob belongs at the right end for
    // fast and at the left for normal.
    const bool fast = it.integer("speed") == 2;
    c.roundRect(2, 4, w - 4, h - 8, (h - 8) / 2);
    c.fill(fast ? c.c("red").darker(0.2) : c.c("panel_wood_dark"));
    c.outline(line::kSmall);
    c.newPath();
    // The knob covers one end; the word shows at the other.
    c.text(fast ? "x2" : "x1", fast ? w * 0.3 : w * 0.7, h / 2,
           {Font::Display, 22, c.c("text_light"), c.c("outline"), 3, Align::Center, 0});
}

void ringAction(Canvas& c, const Item& it) {
    const double s = c.w();
    const Color base = named(c, it, "color", "green");
    c.circle(s / 2, s / 2, s / 2 - 3);
    c.body(base, line::kButton * 0.75);
    drawIcon(c, it.str("icon"), s / 2, s * 0.4, s * 0.5);
    // Price / stock strip at the bottom (the digits are drawn by the game at y 8).
    c.roundRect(s * 0.18, s - 17, s * 0.64, 13, 6);
    c.fill(c.c("outline").alpha(0.65));
    c.newPath();
}

void ringCover(Canvas& c, const Item&) {
    const double s = c.w();
    // Same radius formula as the disc in ringAction, so on canvases of equal size the cover
    // matches the button exactly. Change the two together.
    c.circle(s / 2, s / 2, s / 2 - 3);
    c.fill(c.c("cover_dark"));
    c.newPath();
}

void switchKnob(Canvas& c, const Item& it) {
    const double s = c.w();
    c.circle(s / 2, s / 2, s / 2 - 2);
    c.body(c.c("panel_cream"), line::kSmall + 1);
    c.circle(s / 2, s / 2, s * 0.32);
    c.fill(c.c("blue"));
    c.newPath();
    drawIcon(c, it.str("icon"), s / 2, s / 2, s * 0.46);
}

void switchTrack(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    const bool on = it.integer("on") == 1;
    c.roundRect(2, 2, w - 4, h - 4, (h - 4) / 2);
    c.body(on ? c.c("green") : c.c("grey"), line::kSmall + 1, false);
    // The word sits on the right when on and on the left when off, the reverse of speedTrack,
    // where the active state puts its word on the left.
    c.text(on ? "ON" : "OFF", on ? w * 0.68 : w * 0.32, h / 2, c.buttonText(h * 0.5));
}

void plate(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    c.roundRect(1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    c.fill(c.c("night").alpha(0.78));
    c.outline(line::kSmall);
    c.newPath();
    const double s = h * 0.8;
    drawIcon(c, it.str("icon"), h * 0.55, h / 2, s);
}

void popupPlate(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    c.roundRect(1.5, 2, w - 3, h - 4, (h - 4) / 2);
    c.fill(c.c("outline").alpha(0.6));
    c.newPath();
    // With no icon given the popup shows a coin, and only the coin version has a "+" in front.
    // Other icons take the place of both, so the free space to the right begins in a similar spot
    // either way.
    const std::string icon = it.str("icon", "coin");
    if (icon == "coin") {
        c.text("+", 9, h / 2,
               {Font::Display, 18, c.c("gold").lighter(0.3), c.c("outline"), 2.5, Align::Center, 0});
        drawCoin(c, 21, h / 2, 7);
    } else {
        drawIcon(c, icon, 17, h / 2, 22);
    }
}

void timePopup(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(1.5, 2, w - 3, h - 4, (h - 4) / 2);
    c.fill(c.c("outline").alpha(0.6));
    c.newPath();
    drawIcon(c, "clock", 15, h / 2, 22);
    c.text("+5s", 44, h / 2, {Font::Display, 20, c.c("heal"), c.c("outline"), 2.5, Align::Center, 0});
}

void barFill(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    c.roundRect(0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    const Color base = named(c, it, "color", "green");
    c.linearFill(base.lighter(0.25), base.darker(0.15), 0, h);
    c.newPath();
    // A gloss line in the upper part, from 15% to 40% of the height. It is shortened by 0.4 * h at
    // both ends to stay off the rounded caps, so the bar must be wider than 0.8 * h.
    c.roundRect(h * 0.4, h * 0.15, w - h * 0.8, h * 0.25, h * 0.12);
    c.fill(c.c("white").alpha(0.4));
    c.newPath();
}

void barFrame(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(1, 1, w - 2, h - 2, h / 2 - 1);
    c.fill(c.c("outline").alpha(0.85));
    c.outline(line::kSmall * 0.75);
    c.newPath();
}

void loadBar(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(1, 1, w - 2, h - 2, h / 2 - 1);
    c.linearFill(c.c("gold").lighter(0.2), c.c("orange"), 0, h);
    c.newPath();
    for (double x = 8; x < w; x += 24) {
        // A stripe 10 pixels wide that leans right by 10 pixels from bottom to top. With a step of
        // 24 the gap between stripes is 14.
        c.poly({{x, h - 2}, {x + 10, 2}, {x + 20, 2}, {x + 10, h - 2}});
        c.fill(c.c("white").alpha(0.18));
        c.newPath();
    }
}

void loadFrame(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(2, 2, w - 4, h - 4, (h - 4) / 2);
    c.body(c.c("panel_wood"), line::kButton, false);
    // The channel is always 29 pixels high and centred, so only the wooden rim grows with the
    // canvas. The canvas must be higher than 29.
    c.roundRect(8, (h - 29) / 2, w - 16, 29, 14);
    c.fill(c.c("outline").alpha(0.8));
    c.newPath();
}

void solid(Canvas& c, const Item& it) {
    c.rect(0, 0, c.w(), c.h());
    c.fill(named(c, it, "color", "black"));
    c.newPath();
}

void corner(Canvas& c, const Item&) {
    // Top-left ornament: a wooden bracket with a gold stud; the game mirrors it for other corners.
    const double s = c.w();
    // An L shape with arms 20% of s thick. The arm ends run from s on the outer edge to 0.82 * s
    // on the inner edge, which gives the slanted tips, and the stud covers the inner corner.
    c.poly({{0, 0}, {s, 0}, {s * 0.82, s * 0.2}, {s * 0.2, s * 0.2}, {s * 0.2, s * 0.82}, {0, s}});
    c.body(c.c("panel_wood"), line::kSmall + 1);
    c.circle(s * 0.2, s * 0.2, s * 0.14);
    c.body(c.c("gold"), line::kSmall);
}

void upgradeBadge(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.circle(w / 2, h / 2 + 2, w / 2 - 1.5);
    c.body(c.c("green"), line::kSmall);
}

void upgradeArrow(Canvas& c, const Item&) {
    const double s = c.w();
    c.poly({{s / 2, 1},
            {s - 1, s * 0.55},
            {s * 0.68, s * 0.55},
            {s * 0.68, s - 1},
            {s * 0.32, s - 1},
            {s * 0.32, s * 0.55},
            {1, s * 0.55}});
    c.body(c.c("gold"), 1.5, false);
}

void startMarker(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    // A signpost standing on the cell centre (anchor at its bottom).
    c.dropShadow(w / 2, h - 3, 14, 4);
    c.roundRect(w / 2 - 3.5, h * 0.25, 7, h * 0.73, 3);
    c.body(c.c("panel_wood"), line::kSmall);
    // The board is drawn over the post to hide its top end. Its position is fixed at y 6 to 26
    // while the post starts at a quarter of the height, so on a canvas higher than about 104 the
    // post would no longer reach it.
    c.poly({{6, 6}, {w - 12, 6}, {w - 3, 16}, {w - 12, 26}, {6, 26}});
    c.body(c.c("red"), line::kSmall);
    // The limit w - 18 is exactly the straight part of the board, from x 6 to w - 12. The text
    // centre is 1 pixel right of that part's middle, towards the tip.
    c.text("START", (w - 6) / 2 + 1, 16, c.buttonText(12, w - 18));
}

void cellFrame(Canvas& c, const Item&) {
    const double s = c.w();
    const double k = s * 0.28;
    for (int i = 0; i < 4; ++i) {
        c.save();
        // One corner bracket is drawn four times by turning the canvas about its centre: move the
        // centre to the origin, rotate, move back. Canvas::rotate takes degrees, unlike the raw
        // cairo_arc call in countdownSweep, and the canvas must be square for the brackets to land
        // in the corners.
        c.translate(s / 2, s / 2);
        c.rotate(90.0 * i);
        c.translate(-s / 2, -s / 2);
        c.poly({{3, 3 + k}, {3, 3}, {3 + k, 3}}, false);
        // The wide dark stroke goes first and the narrow yellow one follows on the same path,
        // leaving 1.5 pixels of dark edge on either side. In the other order the yellow would
        // vanish.
        c.stroke(c.c("outline"), 6);
        c.stroke(c.c("yellow"), 3);
        c.newPath();
        c.restore();
    }
    c.roundRect(5, 5, s - 10, s - 10, 6);
    c.fill(c.c("white").alpha(0.15));
    c.newPath();
}

void countdownDigit(Canvas& c, const Item& it) {
    c.text(it.str("value"), c.w() / 2, c.h() / 2,
           {Font::Display, c.h() * 0.95, c.c("text_light"), c.c("outline"), 6, Align::Center, 0});
}

void countdownBack(Canvas& c, const Item&) {
    const double s = c.w();
    c.circle(s / 2, s / 2, s / 2 - 3);
    c.fill(c.c("night").alpha(0.7));
    c.stroke(c.c("gold"), 5);
    c.outline(2);
    c.newPath();
    // Twelve ticks, 30 degrees apart, like a clock face. At s = 100 they run from 40 to 44 pixels
    // from the centre, just inside the gold ring, which is 5 wide around radius 47.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        c.line(s / 2 + std::cos(a) * s * 0.4, s / 2 + std::sin(a) * s * 0.4, s / 2 + std::cos(a) * s * 0.44,
               s / 2 + std::sin(a) * s * 0.44, c.c("gold"), 3);
    }
}

void countdownSweep(Canvas& c, const Item&) {
    // A quarter-disc of light whose corner (bottom right) is the pivot.
    const double s = c.w();
    // The wedge is built with direct cairo calls, and cairo keeps a path until it is cleared, so
    // any leftover shape would be filled with it. With y pointing down, the arc from pi to 1.5 pi
    // goes from the left point (2, s) up to (s, 2). The starting point at the pivot makes cairo
    // add the first straight edge, and closing the path adds the second.
    c.newPath();
    cairo_move_to(c.cr(), s, s);
    cairo_arc(c.cr(), s, s, s - 2, kPi, 1.5 * kPi);
    cairo_close_path(c.cr());
    c.radialFill(s, s, s, c.c("gold").alpha(0.05), c.c("gold").alpha(0.55));
    c.newPath();
}

void rangeCircle(Canvas& c, const Item&) {
    const double s = c.w();
    c.circle(s / 2, s / 2, s / 2 - 3);
    c.radialFill(s / 2, s / 2, s / 2, c.c("white").alpha(0.08), c.c("white").alpha(0.22));
    c.stroke(c.c("white").alpha(0.75), 3);
    c.newPath();
}

void pathArrow(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    const int step = it.integer("step", 1);
    // Step 1 is pure yellow, step 2 mixes in 0.4 orange and step 3 mixes in 0.8. A step above 3
    // would take the mix factor past 1.
    const Color col = c.c("yellow").mix(c.c("orange"), (step - 1) * 0.4);
    c.poly({{3, h * 0.3},
            {w * 0.45, h * 0.3},
            {w * 0.45, 4},
            {w - 3, h / 2},
            {w * 0.45, h - 4},
            {w * 0.45, h * 0.7},
            {3, h * 0.7}});
    c.body(col, line::kSmall + 0.5);
}

void targetMarker(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.poly({{3, 3}, {w - 3, 3}, {w / 2, h - 3}});
    c.body(c.c("red"), line::kSmall);
}

void fence(Canvas& c, const Item&) {
    // Picket fences in the two bottom corners where the build menu must not open.
    const double h = c.h();
    for (double x0 : {10.0, 610.0}) {
        c.roundRect(x0, h * 0.42, 180, 8, 3);
        c.body(c.c("panel_wood"), line::kSmall);
        c.roundRect(x0, h * 0.68, 180, 8, 3);
        c.body(c.c("panel_wood"), line::kSmall);
        // Gives 8 pickets per fence, at offsets 6, 28 and so on up to 160. The last is 12 wide and
        // ends at 172, within the 180 pixel rails. Pickets follow the rails so that they stand in
        // front of them.
        for (double x = x0 + 6; x < x0 + 180; x += 22) {
            c.poly({{x, h * 0.3}, {x + 6, h * 0.16}, {x + 12, h * 0.3}, {x + 12, h - 4}, {x, h - 4}});
            c.body(c.c("panel_tan"), line::kSmall);
        }
    }
}

void lock(Canvas& c, const Item&) {
    drawLock(c, c.w() / 2, c.h() * 0.52, std::min(c.w(), c.h()) * 0.95);
}

void slot(Canvas& c, const Item& it) {
    const double s = c.w();
    const bool open = it.integer("open") == 1;
    c.roundRect(3, 3, s - 6, s - 6, 14);
    c.fill(open ? c.c("panel_wood_dark") : c.c("grey").darker(0.3));
    c.outline(line::kButton * 0.75);
    c.newPath();
    c.roundRect(9, 9, s - 18, s - 18, 10);
    c.fill(open ? c.c("panel_inset").darker(0.2) : c.c("grey").darker(0.5));
    c.newPath();
    // A closed slot is locked; the game offers the expand card on the first one.
    if (!open) drawLock(c, s / 2, s / 2, s * 0.42);
}

void expandCard(Canvas& c, const Item&) {
    // A low plate that fits between the slot row and the turret grid: "+ SLOT", and a round
    // inset on the right where the game puts the stock digit.
    const double w = c.w(), h = c.h();
    c.roundRect(2, 2, w - 4, h - 4, (h - 4) / 2);
    c.body(c.c("teal"), line::kSmall + 1);
    drawIcon(c, "plus", h * 0.5, h / 2, h * 0.55);
    // The word has to fit between the plus and the round inset. With w = 160 and h = 40 it is
    // centred at x 73 and may be 80 wide, so it spans 33 to 113, while the plus ends at 31 and the
    // inset starts at 122. The plate must be wider than twice its height.
    TextStyle st = c.buttonText(h * 0.56, w - 2 * h);
    st.outlineWidth = 2.5;
    c.text("SLOT", (w - h * 0.45) / 2 + 1, h / 2, st);
    c.circle(w - h / 2 - 2, h / 2, h / 2 - 4);
    c.fill(c.c("outline").alpha(0.6));
    c.newPath();
}

void cardFrame(Canvas& c, const Item&) {
    const double s = c.w();
    c.roundRect(2, 2, s - 4, s - 4, 10);
    c.body(c.c("panel_wood"), line::kSmall + 1, false);
    c.roundRect(6, 6, s - 12, s - 12, 7);
    c.fill(c.c("panel_cream"));
    c.newPath();
}

void cardLock(Canvas& c, const Item&) {
    const double s = c.w();
    c.roundRect(2, 2, s - 4, s - 4, 8);
    c.fill(c.c("slate").darker(0.3));
    c.newPath();
    c.text("?", s / 2, s * 0.42,
           {Font::Display, s * 0.6, c.c("slate").lighter(0.3), c.c("outline"), 3, Align::Center, 0});
    drawLock(c, s * 0.72, s * 0.74, s * 0.32);
}

void starRow(Canvas& c, const Item& it) {
    const int n = it.integer("stars", 3);
    const bool boss = it.str("style") == "boss";
    const double w = c.w(), h = c.h();
    // The radius is bound by height or width, whichever is tighter. Three stars spaced 2.2 * r
    // apart need about 6.4 * r, so w / 7.5 leaves a margin: with w = 150 and h = 60, r is 20 and
    // the centres are at 31, 75 and 119.
    const double r = std::min(h * 0.42, w / 7.5);
    for (int i = 0; i < 3; ++i) {
        const double cx = w / 2 + (i - 1) * r * 2.2;
        // The middle star is raised and the outer two are lowered, forming a shallow arch.
        const double cy = h / 2 + (i == 1 ? -h * 0.08 : h * 0.06);
        if (boss) {
            // Boss ratings are crowns of gold or grey.
            c.poly({{cx - r, cy + r * 0.6},
                    {cx - r, cy - r * 0.5},
                    {cx - r * 0.5, cy},
                    {cx, cy - r * 0.8},
                    {cx + r * 0.5, cy},
                    {cx + r, cy - r * 0.5},
                    {cx + r, cy + r * 0.6}});
            c.body(i < n ? c.c("gold") : c.c("grey").darker(0.35), std::max(2.0, r * 0.14), i < n);
        } else {
            // The first n places from the left are lit, so zero or less lights none and more than
            // 3 lights all three.
            drawStar(c, cx, cy, i == 1 ? r * 1.08 : r * 0.95, i < n);
        }
    }
}

void starColumn(Canvas& c, const Item& it) {
    const int n = it.integer("stars", 3);
    const double w = c.w(), h = c.h();
    // Index 0 is the lowest star, at 80% of the height, and index 2 the highest, at 20%, so a
    // rating fills from the bottom up.
    for (int i = 0; i < 3; ++i) drawStar(c, w / 2, h * (0.2 + 0.3 * (2 - i)), w * 0.44, i < n);
}

void ribbon(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    c.poly({{2, 6}, {w - 2, 6}, {w - 12, h / 2}, {w - 2, h - 6}, {2, h - 6}, {12, h / 2}});
    c.body(c.c("green"), line::kSmall + 0.5);
    c.text(it.str("text"), w / 2, h / 2, c.buttonText(h * 0.42, w - 30));
}

void pageDot(Canvas& c, const Item& it) {
    const double s = c.w();
    const bool on = it.integer("on") == 1;
    c.circle(s / 2, s / 2, on ? s / 2 - 2 : s * 0.34);
    c.body(on ? c.c("gold") : c.c("panel_cream").darker(0.3), line::kSmall);
}

void spotlight(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.poly({{w * 0.4, 0}, {w * 0.6, 0}, {w, h}, {0, h}});
    // Both ends use the same yellow and differ only in alpha, so the beam fades out without
    // shifting in colour.
    c.linearFill(c.c("yellow").alpha(0.45), c.c("yellow").alpha(0.0), 0, h);
    c.newPath();
}

void label(Canvas& c, const Item& it) {
    const std::string a = it.str("align", "center");
    TextStyle st{Font::Display, c.h() * 0.85, c.c("text_dark"), c.c("white"), 0, Align::Center, c.w() - 4};
    double x = c.w() / 2;
    // Only "right" changes the layout. Any other value, "left" included, is drawn centred.
    if (a == "right") {
        // Leaves room for the number the game draws right after the word.
        st.align = Align::Right;
        x = c.w() - 8;
    }
    c.text(it.str("text"), x, c.h() / 2, st);
}

void waveLabel(Canvas& c, const Item&) {
    TextStyle st{Font::Display, c.h() * 0.85, c.c("text_dark"), c.c("white"), 0, Align::Left, 0};
    c.text("WAVES", 2, c.h() / 2, st);
    st.align = Align::Center;
    // The slash has a fixed x while the letter size follows the height, so changing the canvas
    // height alters the gap after the word. timeLabel has the same dependency for its "s".
    c.text("/", 115, c.h() / 2, st);
}

void timeLabel(Canvas& c, const Item&) {
    TextStyle st{Font::Display, c.h() * 0.85, c.c("text_dark"), c.c("white"), 0, Align::Left, 0};
    c.text("TIME", 2, c.h() / 2, st);
    st.align = Align::Center;
    c.text("s", 142, c.h() / 2, st);
}

void loadoutCard(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(3, 3, w - 6, h - 6, 12);
    c.body(c.c("panel_wood"), line::kButton * 0.75, false);
    c.roundRect(9, 9, w - 18, h - 18, 8);
    c.fill(c.c("panel_inset"));
    c.newPath();
}

void hand(Canvas& c, const Item&) {
    // Pointing hand; the fingertip is the top-left corner (the game anchors it there).
    const Color skin = c.c("skin");
    c.save();
    // Turns the hand about (4, 4), close to the fingertip, so the tip stays near the top-left
    // corner while the wrist swings right. This also brings the negative x values below into view:
    // the palm corner (-4, 28) lands near (8, 29).
    c.translate(4, 4);
    c.rotate(-28);
    c.translate(-4, -4);
    c.roundRect(0, 2, 12, 36, 6);
    c.body(skin, line::kCharacter);
    // The palm covers the base of the finger, and the cuff later covers the bottom of the palm, so
    // the parts must keep this order.
    c.roundRect(-4, 28, 40, 34, 12);
    c.body(skin, line::kCharacter);
    for (int i = 0; i < 3; ++i) c.line(12 + i * 8.0, 30, 12 + i * 8.0, 40, c.c("outline"), 2);
    c.roundRect(-6, 56, 44, 14, 5);
    c.body(c.c("blue"), line::kCharacter);
    c.restore();
}

}  // namespace

// The only way out of the unnamed namespace: a drawing function that is not added here cannot be
// reached by any item. The strings are the names used for lookup, so renaming a function is
// harmless but changing its key is not. Each function takes the same two parameters, even when it
// ignores the item, so that all fit the same add call.
void addUiRecipes(Recipes& r) {
    r.add("ring_button", ringButton);
    r.add("button", button);
    r.add("round_button", roundButton);
    r.add("blur_cover", blurCover);
    r.add("window", window);
    r.add("settings_panel", settingsPanel);
    r.add("tab", tab);
    r.add("tab_marker", tabMarker);
    r.add("arrow_button", arrowButton);
    r.add("digit", digit);
    r.add("top_bar", topBar);
    r.add("hud_card", hudCard);
    r.add("wave_plate", wavePlate);
    r.add("speed_knob", speedKnob);
    r.add("speed_track", speedTrack);
    r.add("ring_action", ringAction);
    r.add("ring_cover", ringCover);
    r.add("switch_knob", switchKnob);
    r.add("switch_track", switchTrack);
    r.add("plate", plate);
    r.add("popup_plate", popupPlate);
    r.add("time_popup", timePopup);
    r.add("bar_fill", barFill);
    r.add("bar_frame", barFrame);
    r.add("load_bar", loadBar);
    r.add("load_frame", loadFrame);
    r.add("solid", solid);
    r.add("corner", corner);
    r.add("upgrade_badge", upgradeBadge);
    r.add("upgrade_arrow", upgradeArrow);
    r.add("start_marker", startMarker);
    r.add("cell_frame", cellFrame);
    r.add("countdown_digit", countdownDigit);
    r.add("countdown_back", countdownBack);
    r.add("countdown_sweep", countdownSweep);
    r.add("range_circle", rangeCircle);
    r.add("path_arrow", pathArrow);
    r.add("target_marker", targetMarker);
    r.add("fence", fence);
    r.add("lock", lock);
    r.add("slot", slot);
    r.add("expand_card", expandCard);
    r.add("card_frame", cardFrame);
    r.add("card_lock", cardLock);
    r.add("star_row", starRow);
    r.add("star_column", starColumn);
    r.add("ribbon", ribbon);
    r.add("page_dot", pageDot);
    r.add("spotlight", spotlight);
    r.add("label", label);
    r.add("wave_label", waveLabel);
    r.add("time_label", timeLabel);
    r.add("loadout_card", loadoutCard);
    r.add("hand", hand);
}

}  // namespace artgen
