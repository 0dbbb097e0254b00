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
void tip(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    c.roundRect(2, 2, w - 4, h - 4, 14);
    c.body(c.c("panel_cream"), line::kSmall + 1, false);
    const auto ls = lines(it.str("text"));
    const double lh = (h - 12) / static_cast<double>(ls.size());
    TextStyle st{Font::Body, std::min(lh * 0.62, 18.0), c.c("text_dark"), c.c("white"), 0, Align::Center,
                 w - 20};
    for (std::size_t i = 0; i < ls.size(); ++i)
        c.text(ls[i], w / 2, 6 + lh * (static_cast<double>(i) + 0.5), st);
}

void tipBig(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    drawButtonShape(c, 2, 2, w - 4, h - 4, c.c("orange"), 18);
    const std::string icon = it.str("icon");
    const double iconW = icon.empty() ? 0 : h * 0.7;
    if (!icon.empty()) drawIcon(c, icon, 12 + iconW / 2, h * 0.45, iconW * 0.8);
    const auto ls = lines(it.str("text"));
    const double lh = (h * 0.82 - 8) / static_cast<double>(ls.size());
    TextStyle st = c.buttonText(std::min(lh * 0.7, 26.0), w - iconW - 30);
    for (std::size_t i = 0; i < ls.size(); ++i)
        c.text(ls[i], (w + iconW) / 2 + 4, 6 + lh * (static_cast<double>(i) + 0.5), st);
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
    const double w = c.w(), h = c.h();
    // Board behind the words, hung from two ropes.
    c.roundRect(20, 18, w - 40, h - 30, 28);
    c.body(c.c("panel_wood"), line::kButton, false);
    c.roundRect(34, 30, w - 68, h - 54, 20);
    c.fill(c.c("panel_wood").darker(0.15));
    c.newPath();
    TextStyle st = c.buttonText(76, w - 90);
    st.fill = c.c("gold");
    st.outlineWidth = 8;
    c.text("POCKET TOWERS", w / 2, h * 0.42, st);
    TextStyle sub{Font::Body, 20, c.c("text_light"), c.c("outline"), 4, Align::Center, w - 120};
    c.text("defend the hero!", w / 2, h * 0.76, sub);
    for (double x : {60.0, w - 60}) {
        c.circle(x, 20, 8);
        c.body(c.c("gold"), line::kSmall);
    }
}

void aboutPage(Canvas& c, const Item&) {
    const double w = c.w(), h = c.h();
    drawPanel(c, 0, 0, w, h, 20);
    c.text("ABOUT", w / 2, 40, {Font::Display, 32, c.c("text_dark"), c.c("white"), 0, Align::Center, 0});
    TextStyle st{Font::Body, 15, c.c("text_dark"), c.c("white"), 0, Align::Center, w - 60};
    const char* text[] = {"Pocket Towers",
                          "A tower defense game made from scratch:",
                          "every picture, sound and level",
                          "is drawn and built by our own tools.",
                          "",
                          "Build turrets, beat the waves,",
                          "collect every monster card!"};
    double y = 86;
    for (const char* l : text) {
        c.text(l, w / 2, y, st);
        y += 26;
    }
}

void helpPage(Canvas& c, const Item& it) {
    const double w = c.w(), h = c.h();
    const int page = it.integer("page", 1);
    c.roundRect(2, 2, w - 4, h - 4, 14);
    c.body(c.c("panel_tan"), line::kSmall + 1, false);
    struct Page {
        const char* title;
        const char* lines[4];
        const char* icon;
    };
    static const Page pages[3] = {
        {"BUILD",
         {"Tap an empty grass cell", "and pick a turret.", "Turrets fire at monsters", "walking by."},
         "plus"},
        {"UPGRADE",
         {"Tap a turret to open its ring:", "upgrade it, sell it, or use", "a card on it.",
          "Gold comes from beaten monsters."},
         "upgrade"},
        {"PROTECT",
         {"Monsters that reach the hero", "cost a life. Tap a prop or a", "monster to make every turret",
          "aim at it."},
         "heart"}};
    const Page& p = pages[std::clamp(page, 1, 3) - 1];
    c.circle(56, h / 2, 38);
    c.body(c.c("orange"), line::kButton * 0.75);
    drawIcon(c, p.icon, 56, h / 2, 46);
    c.text(p.title, 110, 36, {Font::Display, 28, c.c("text_dark"), c.c("white"), 0, Align::Left, 0});
    TextStyle st{Font::Body, 14, c.c("text_dark"), c.c("white"), 0, Align::Left, w - 120};
    for (int i = 0; i < 4; ++i) c.text(p.lines[i], 110, 80 + i * 30.0, st);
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

}  // namespace

void addTextRecipes(Recipes& r) {
    r.add("caption", caption);
    r.add("tip", tip);
    r.add("tip_big", tipBig);
    r.add("banner", banner);
    r.add("title_logo", titleLogo);
    r.add("about_page", aboutPage);
    r.add("help_page", helpPage);
    r.add("monster_page", monsterPage);
}

}  // namespace artgen
