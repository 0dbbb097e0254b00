// Captions, tutorial tips, banners, the title and the help pages: every picture that is mostly words.
#include <sstream>
#include <vector>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string l;
    while (std::getline(ss, l, '|')) out.push_back(l);
    return out;
}

void caption(Canvas& c, const Item& it) {
    const std::string style = it.str("style", "title");
    TextStyle st = c.buttonText(c.h() * 0.78, c.w() - 8);
    if (style == "title_gold") st.fill = c.c("gold");
    if (style == "title_grey") st.fill = c.c("snow_pale");
    st.outlineWidth = std::max(3.0, c.h() * 0.12);
    c.text(it.str("text"), c.w() / 2, c.h() / 2, st);
}

// A speech-bubble tip in sentence case.
// `box=N`: the bubble takes the top N pixels only, so that a caption placed over a button keeps
// clear of it below.
void tip(Canvas& c, const Item& it) {
    const double w = c.w(),
                 h = std::min(c.h(), static_cast<double>(it.integer("box", static_cast<int>(c.h()))));
    c.roundRect(2, 2, w - 4, h - 4, 14);
    c.body(c.c("panel_cream"), line::kSmall + 1, false);
    const auto ls = lines(it.str("text"));
    const double lh = (h - 12) / static_cast<double>(ls.size());
    TextStyle st{Font::Body, std::min(lh * 0.62, 18.0), c.c("text_dark"), c.c("white"), 0, Align::Center,
                 w - 20};
    for (std::size_t i = 0; i < ls.size(); ++i)
        c.text(ls[i], w / 2, 6 + lh * (static_cast<double>(i) + 0.5), st);
}

// A large caption over the screen: a cream sign with a coloured rim, flat and without the
// raised edge and gloss of a button, so that nobody tries to press it.
void tipBig(Canvas& c, const Item& it) {
    // tail=down: a speech-bubble tail under the middle, towards what the caption talks about.
    const double w = c.w();
    const bool tail = it.str("tail") == "down";
    const double h = tail ? c.h() - 12 : c.h();
    auto shape = [&] {
        c.roundRect(3, 3, w - 6, h - 6, 12);
        if (!tail) return;
        // Same turning sense as the rounded rectangle, so that the two fill as one.
        cairo_t* cr = c.cr();
        cairo_new_sub_path(cr);
        cairo_move_to(cr, w / 2 + 12, h - 4);
        cairo_line_to(cr, w / 2, h + 9);
        cairo_line_to(cr, w / 2 - 12, h - 4);
        cairo_close_path(cr);
    };
    shape();
    c.fill(c.c("panel_cream"));
    c.stroke(c.c("orange"), 5);
    c.newPath();
    shape();
    c.outline(line::kSmall);
    c.newPath();
    if (tail) {  // the rim stays outside: cover the seam where the tail meets the sign
        c.poly({{w / 2 - 9, h - 6}, {w / 2, h + 3}, {w / 2 + 9, h - 6}});
        c.fill(c.c("panel_cream"));
        c.newPath();
    }
    const std::string icon = it.str("icon");
    const double iconW = icon.empty() ? 0 : h * 0.6;
    if (!icon.empty()) drawIcon(c, icon, 14 + iconW / 2, h / 2, iconW * 0.8);
    const auto ls = lines(it.str("text"));
    const double lh = (h - 14) / static_cast<double>(ls.size());
    TextStyle st{Font::Display, std::min(lh * 0.66, 26.0), c.c("text_dark"), c.c("white"), 0, Align::Center,
                 w - iconW - 34};
    for (std::size_t i = 0; i < ls.size(); ++i)
        c.text(ls[i], (w + iconW) / 2 + 4, 7 + lh * (static_cast<double>(i) + 0.5), st);
}

void banner(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    c.poly({{4, h * 0.2}, {w * 0.12, h * 0.2}, {w * 0.12, h * 0.8}, {4, h * 0.8}, {w * 0.05, h * 0.5}});
    c.body(c.c("green").darker(0.25), line::kSmall + 1);
    c.poly(
        {{w - 4, h * 0.2}, {w * 0.88, h * 0.2}, {w * 0.88, h * 0.8}, {w - 4, h * 0.8}, {w * 0.95, h * 0.5}});
    c.body(c.c("green").darker(0.25), line::kSmall + 1);
    c.roundRect(w * 0.08, 4, w * 0.84, h - 14, 12);
    c.body(c.c("green"), line::kButton);
    drawStar(c, w * 0.16, h * 0.45, h * 0.22, true);
    drawStar(c, w * 0.84, h * 0.45, h * 0.22, true);
    c.text(it.str("text"), w / 2, h * 0.45, c.buttonText(h * 0.42, w * 0.56));
}

void titleLogo(Canvas& c, const Item&) {
    // The game places the title over the back row of the carousel, so the board keeps to the
    // top 72 units of the picture and leaves the rest clear.
    const double w = c.w();
    c.roundRect(12, 4, w - 24, 66, 24);
    c.body(c.c("panel_wood"), line::kButton, false);
    c.roundRect(24, 12, w - 48, 50, 18);
    c.fill(c.c("panel_wood").darker(0.15));
    c.newPath();
    TextStyle st = c.buttonText(54, w - 80);
    st.fill = c.c("gold");
    st.outlineWidth = 7;
    c.text("POCKET TOWERS", w / 2, 37, st);
    for (double x : {34.0, w - 34}) {
        c.circle(x, 37, 7);
        c.body(c.c("gold"), line::kSmall);
    }
}

void aboutPage(Canvas& c, const Item&) {
    // Words only: the menu's backdrop behind it is the frame. The game writes its version after
    // "VERSION" (the figures start 10 units right of the middle, 88 from the top).
    const double w = c.w();
    c.text("ABOUT", w / 2, 30, {Font::Display, 30, c.c("text_dark"), c.c("white"), 0, Align::Center, 0});
    c.text("Pocket Towers", w / 2, 62,
           {Font::Display, 22, c.c("text_dark"), c.c("white"), 0, Align::Center, 0});
    c.text("VERSION", w / 2 + 2, 88, {Font::Display, 16, c.c("text_dark"), c.c("white"), 0, Align::Right, 0});
    TextStyle st{Font::Body, 12.5, c.c("text_dark"), c.c("white"), 0, Align::Center, w - 40};
    const char* text[] = {"Every picture, sound, map and level of the game",
                          "is made by the game's own tools.",
                          "",
                          "Made with these libraries, with thanks:",
                          "SDL2, SDL2_image, SDL2_mixer, tinyxml2, zlib (zlib licence),",
                          "libpng (libpng licence), SQLite (public domain).",
                          "",
                          "Code: MIT licence. Pictures and sounds: CC BY 4.0."};
    double y = 118;
    for (const char* l : text) {
        if (*l) c.text(l, w / 2, y, st);
        y += *l ? 20 : 10;
    }
}

// A how-to page, narrow enough to leave the gallery's arrows beside it: the lesson's picture and
// title on top, the words below.
void helpPage(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    const int page = it.integer("page", 1);
    c.roundRect(2, 2, w - 4, h - 4, 14);
    c.body(c.c("panel_tan"), line::kSmall + 1, false);
    struct Page {
        const char* title;
        const char* lines[4];
    };
    static const Page pages[3] = {
        {"BUILD",
         {"Tap an empty grass cell", "and pick a turret.", "Turrets fire at monsters", "walking by."}},
        {"UPGRADE",
         {"Tap a turret to open its ring:", "upgrade it, sell it, or use", "a card on it.",
          "Gold comes from beaten monsters."}},
        {"PROTECT",
         {"Monsters that reach the hero", "cost a life. Tap a prop or a", "monster to make every turret",
          "aim at it."}}};
    const Page& p = pages[std::clamp(page, 1, 3) - 1];
    const double cx = 44, cy = 46, r = 34;
    c.circle(cx, cy, r);
    c.body(c.c("panel_cream"), line::kButton * 0.75, false);
    c.save();
    if (page == 1) {
        c.translate(cx - 28 * 0.85, cy - 28 * 0.85);
        c.scale(0.85, 0.85);
        drawTurretBase(c, 1);
        c.translate(28 - 32, 28 - 40);
        drawTurretHead(c, 1, 1, 2);
    } else if (page == 2) {
        drawIcon(c, "upgrade", cx, cy - 14, 24);
        drawCoin(c, cx + 15, cy + 13, 8);
        drawIcon(c, "topcard", cx - 15, cy + 11, 24);
    } else {
        c.translate(cx - 32 * 0.78, cy - 40 * 0.78);
        c.scale(0.78, 0.78);
        drawHero(c, 1);
    }
    c.restore();
    c.text(p.title, cx + r + 12, cy,
           {Font::Display, 28, c.c("text_dark"), c.c("white"), 0, Align::Left, w - 100});
    TextStyle st{Font::Body, 14, c.c("text_dark"), c.c("white"), 0, Align::Center, w - 24};
    for (int i = 0; i < 4; ++i) c.text(p.lines[i], w / 2, 104 + i * 28.0, st);
}

// The plain panel a gallery page of figures sits on; the game lays the pictures and figures on it.
void galleryPage(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(2, 2, w - 4, h - 4, 14);
    c.body(c.c("panel_tan"), line::kSmall + 1, false);
    // Faint rules under the rows of the figures' table (16 units apart from the bottom).
    for (int row = 1; row <= 6; ++row) {
        const double y = h - 4 - row * 16.0;
        c.rect(12, y, w - 24, 1);
        c.fill(c.c("panel_tan").darker(0.12));
        c.newPath();
    }
}

void monsterPage(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    c.roundRect(2, 2, w - 4, h - 4, 14);
    c.body(c.c("panel_tan"), line::kSmall + 1, false);
    c.text("MONSTERS", w / 2, 24, {Font::Display, 24, c.c("text_dark"), c.c("white"), 0, Align::Center, 0});
    // Seven of each chapter, small, in three rows.
    for (int id = 1; id <= 21; ++id) {
        const int row = (id - 1) / 7, col = (id - 1) % 7;
        double mw, mh;
        monsterBox(id, mw, mh);
        const double s = 50.0 / std::max(mw, mh);
        c.save();
        c.translate(30 + col * 56 - mw * s / 2 + 0, 44 + row * 58 + (52 - mh * s));
        c.scale(s, s);
        drawMonster(c, id, 1, mw, mh);
        c.restore();
    }
}

// The battle's keys, beside the pause window: key caps on the left, what they do on the right.
// Rows come from `keys` as KEY=WORDS separated by '|'.
void keyLegend(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    drawPanel(c, 0, 0, w, h, 14);
    c.text("KEYS", w / 2, 22, {Font::Display, 20, c.c("text_dark"), c.c("white"), 0, Align::Center, 0});
    const auto rows = lines(it.str("keys"));
    const double top = 42, lh = (h - top - 12) / static_cast<double>(rows.size());
    const double capW = w * 0.4;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t eq = rows[i].find('=');
        const std::string key = rows[i].substr(0, eq), what = rows[i].substr(eq + 1);
        const double cy = top + lh * (static_cast<double>(i) + 0.5);
        c.roundRect(12, cy - lh * 0.4, capW, lh * 0.8, 5);
        c.body(c.c("slate"), line::kSmall, false);
        c.text(key, 12 + capW / 2, cy,
               {Font::Display, lh * 0.5, c.c("white"), c.c("text_dark"), 0, Align::Center, capW - 6});
        c.text(what, 22 + capW, cy,
               {Font::Body, lh * 0.46, c.c("text_dark"), c.c("white"), 0, Align::Left, w - capW - 34});
    }
}

}  // namespace

void addTextRecipes(Recipes& r) {
    r.add("key_legend", keyLegend);
    r.add("caption", caption);
    r.add("tip", tip);
    r.add("tip_big", tipBig);
    r.add("banner", banner);
    r.add("title_logo", titleLogo);
    r.add("about_page", aboutPage);
    r.add("help_page", helpPage);
    r.add("monster_page", monsterPage);
    r.add("gallery_page", galleryPage);
}

}  // namespace artgen
