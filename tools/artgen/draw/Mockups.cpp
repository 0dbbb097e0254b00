// Review aids, not game pictures: whole screens put together from the game's own drawings at
// their real sizes, so that scale and contrast can be judged before the screens exist.
// Drawn only from a manifest that asks for them (see docs/art.md).
#include <cmath>
#include <map>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

// Cells are 60 units wide and rows count from the bottom of the 480 high screen, hence the flip:
// column 1, row 5 has its centre at x = 100, y = 480 - 330 = 150. Kind 4 is drawn without a base.
void cellTurret(Canvas& c, int kind, int level, int col, int row, double angle) {
    const double x = 60 * col + 40, y = 480 - (60 * row + 30);
    c.save();
    c.translate(x - 28, y - 28);
    if (kind != 4) drawTurretBase(c, kind);
    c.restore();
    c.save();
    c.translate(x, y);
    c.rotate(angle);
    // Moves the head's pivot, (32, 40) in its own picture, onto the cell centre. As this comes
    // after the rotation, the head turns about that point while the base beneath stays still.
    c.translate(-32, -40);
    drawTurretHead(c, kind, level, 1);
    c.restore();
}

// Every kind (columns) at every level on its base: resting, firing, turned, and at half size.
void turretsMockup(Canvas& c, const Item& it) {
    // Columns are 62 units apart starting at x = 40, so the default 18 kinds put the last one at
    // 1094 and the canvas must be wider than that. If last is below first, just the ground is
    // painted.
    const int first = it.integer("first", 1), last = it.integer("last", 18);
    c.rect(0, 0, c.w(), c.h());
    c.fill(c.c("meadow_grass"));
    c.newPath();
    auto at = [&](int kind, int level, int frame, double x, double y, double s, double angle) {
        c.save();
        c.translate(x, y);
        c.scale(s, s);
        if (kind != 4) {
            c.save();
            c.translate(-28, -28);
            drawTurretBase(c, kind);
            c.restore();
        }
        // The base has been restored by now, so the angle turns the head alone, while the scale
        // set earlier applies to both.
        c.rotate(angle);
        c.translate(-32, -40);
        drawTurretHead(c, kind, level, frame);
        c.restore();
    };
    for (int k = first; k <= last; ++k) {
        const double x = 40 + 62 * (k - first);
        for (int l = 1; l <= 3; ++l) {
            // For the three levels, resting heads stand at y = 50, 120 and 190, firing ones at
            // 270, 340 and 410, and half-size ones at 475, 509 and 543. The turned ones follow
            // below.
            at(k, l, 1, x, 50 + 70 * (l - 1), 1, 0);
            at(k, l, 2, x, 270 + 70 * (l - 1), 1, 0);
            at(k, l, 1, x, 475 + 34 * (l - 1), 0.5, 0);
        }
        at(k, 2, 1, x, 570, 0.5, 135);
        at(k, 3, 1, x, 615, 0.5, 60);
    }
}

// Places the point halfway across and 90% down the monster picture at (x, yUp), with yUp counted
// from the bottom of the screen. A negative x scale mirrors the figure about that point, so
// flipping does not shift it.
void walker(Canvas& c, int id, double x, double yUp, double scale, bool flip) {
    double w, h;
    monsterBox(id, w, h);
    c.save();
    c.translate(x, 480 - yUp);
    c.scale(flip ? -scale : scale, scale);
    c.translate(-w / 2, -h * 0.9);
    drawMonster(c, id, 1, w, h);
    c.restore();
}

// Draws a picture by its recipe, centred at (cx, y-up cy) of the 800 x 480 screen.
void place(Canvas& c, const std::string& recipe, double w, double h, double cx, double cyUp, double scale,
           std::map<std::string, std::string> params) {
    // Built on the first call and kept for later ones. The recipe name must be a registered one,
    // because the entry found for it is dereferenced directly.
    static const Recipes recipes = Recipes::all();
    Item it;
    it.recipe = recipe;
    it.width = w;
    it.height = h;
    it.params = std::move(params);
    // The picture is rendered at twice its size with the caller's palette and halved again when
    // painted. A 60 x 70 effect becomes 120 x 140 pixels, and the offset of (-w, -h), half of
    // that, centres it.
    Canvas pic(w, h, 2, c.pal());
    (*recipes.picture(recipe))(pic, it);
    // release() hands the surface to this function, which has to drop its reference once the
    // painting is done.
    cairo_surface_t* s = pic.release();
    c.save();
    c.translate(cx, 480 - cyUp);
    c.scale(scale * 0.5, scale * 0.5);
    cairo_set_source_surface(c.cr(), s, -w, -h);
    cairo_paint(c.cr());
    c.restore();
    cairo_surface_destroy(s);
}

// A monster at half scale with an effect picture as its child: (fx, fy) are fractions of the
// monster picture, y up, as the battle places them.
void withEffect(Canvas& c, int id, double x, double yUp, const std::string& recipe, double ew, double eh,
                double fx, double fy, std::map<std::string, std::string> params) {
    double w, h;
    monsterBox(id, w, h);
    const double s = 0.5;
    walker(c, id, x, yUp, s, false);
    // An empty recipe leaves the bare monster, for comparison with its neighbours.
    if (recipe.empty()) return;
    // walker puts yUp a tenth of the height above the picture's lower edge, so that edge is found
    // by going back down. With h = 100 and yUp = 370 it is at 365, and fy = 1 lands on the top
    // edge at 415.
    const double left = x - w / 2 * s, bottomUp = yUp - 0.1 * h * s;
    place(c, recipe, ew, eh, left + w * fx * s, bottomUp + h * fy * s, s, std::move(params));
}

// Status effects on monsters of the three lands, then the flip-books frame by frame.
void effectsMockup(Canvas& c, const Item&) {
    const char* themes[] = {"meadow_grass", "desert_sand", "snow_white"};
    for (int row = 0; row < 3; ++row) {
        c.rect(0, 160.0 * row, 800, 160);
        c.fill(c.c(themes[row]));
        c.newPath();
    }
    // One column of the sheet: the effect's recipe and size, its place as fractions of the monster
    // picture, and the frame. An empty frame means the parameter is not passed at all.
    struct E {
        const char* recipe;
        double w, h, fx, fy;
        const char* frame;
    };
    const E effects[] = {{"buff_burn", 60, 70, 0.5, 0.7, "1"},  {"buff_ice", 96, 80, 0.5, 0.1, ""},
                         {"buff_stun", 72, 44, 0.5, 1.0, "1"},  {"buff_cloud", 64, 48, 0.5, 1.0, ""},
                         {"buff_puddle", 96, 36, 0.5, 0.1, ""}, {"buff_goo", 96, 44, 0.5, 0.1, ""},
                         {"buff_burn", 60, 70, 0.5, 0.7, "4"},  {"", 0, 0, 0, 0, ""}};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 8; ++i) {
            const E& e = effects[i];
            std::map<std::string, std::string> p;
            if (*e.frame) p["frame"] = e.frame;
            // Seven monsters belong to each row, 1 to 7, 8 to 14 and 15 to 21, but there are eight
            // columns, so the last column shows the first monster of the row again.
            const int id = row * 7 + 1 + i % 7;
            // The strip for a row starts 160 * row from the top, and this puts the monster's foot
            // point 110 below that start: 370 in y-up terms for row 0.
            const double yUp = 480 - 160.0 * row - 110;
            withEffect(c, id, 55 + 98.0 * i, yUp, e.recipe, e.w, e.h, e.fx, e.fy, p);
        }
}

void flipbookMockup(Canvas& c, const Item&) {
    c.rect(0, 0, 800, 480);
    c.fill(c.c("meadow_grass"));
    c.newPath();
    // The six-frame books take the left of the two upper rows and the five-frame ones the right.
    // The last burn frame ends at x = 410 and the first stun frame starts near 428.
    for (int f = 1; f <= 6; ++f) {
        place(c, "buff_burn", 60, 70, 50 + 66.0 * (f - 1), 430, 1, {{"frame", std::to_string(f)}});
        place(c, "death_puff", 80, 80, 50 + 84.0 * (f - 1), 340, 1, {{"frame", std::to_string(f)}});
    }
    for (int f = 1; f <= 5; ++f) {
        place(c, "buff_stun", 72, 44, 460 + 68.0 * (f - 1), 440, 0.9, {{"frame", std::to_string(f)}});
        place(c, "explosion", 64, 64, 560 + 56.0 * (f - 1), 340, 0.85, {{"frame", std::to_string(f)}});
    }
    // The flash is shown over a real turret, placed by the same offsets as in cellTurret without a
    // turn. Its centre is 20 units above the turret's.
    for (int f = 1; f <= 8; ++f) {
        const double x = 50 + 96.0 * (f - 1);
        c.save();
        c.translate(x - 28, 480 - 180 - 28);
        drawTurretBase(c, 1);
        c.restore();
        c.save();
        c.translate(x - 32, 480 - 180 - 40);
        drawTurretHead(c, 1, 2, 1);
        c.restore();
        place(c, "levelup_flash", 90, 110, x, 200, 1, {{"frame", std::to_string(f)}});
    }
    for (int k = 1; k <= 18; ++k)
        place(c, "hit_splash", 50, 50, 25 + 42.0 * (k - 1), 50, 0.8, {{"kind", std::to_string(k)}});
}

void battleMockup(Canvas& c, const Item& it) {
    // Chapters 2 and 3 select desert and snow, and other values fall back to meadow colours. The
    // number also picks the monsters, seven to a chapter: chapter 2 walks 8 to 13, with 14 at full
    // size.
    const int chapter = it.integer("chapter", 1);
    const char* theme = chapter == 2 ? "desert" : chapter == 3 ? "snow" : "meadow";
    // Ground, then a road along row 3 and down column 9, as a map would draw it.
    drawScenery(c, theme, 800, 480, 1);
    c.rect(0, 0, 800, 480);
    c.fill(c.c(chapter == 2 ? "desert_sand" : chapter == 3 ? "snow_white" : "meadow_grass"));
    c.newPath();
    const Color road = c.c(chapter == 2 ? "desert_ochre" : chapter == 3 ? "snow_deep" : "meadow_road");
    // Row 3 covers 180 to 240 counted from the bottom, so its top edge is at 480 - 240. The second
    // rectangle starts at the same height and runs down to the screen's lower edge.
    c.rect(0, 480 - 240, 600, 60);
    c.fill(road);
    c.rect(540, 480 - 240, 60, 240);
    c.fill(road);
    c.newPath();
    int kind = it.integer("first", 1);
    for (int i = 0; i < 9; ++i, ++kind) {
        const int col = 1 + i, row = i % 2 ? 2 : 5;
        // Nine turrets take consecutive kinds and wrap after 18: first = 13 gives 13 to 18, then 1
        // to 3. This needs first to be at least 1. Levels cycle 1, 2, 3, and the rows alternate
        // above and below the road.
        cellTurret(c, (kind - 1) % 18 + 1, i % 3 + 1, col, row, i * 40.0 - 80);
    }
    for (int i = 0; i < 6; ++i) walker(c, (chapter - 1) * 7 + 1 + i, 80 + i * 80.0, 60 * 3 + 3, 0.5, false);
    walker(c, (chapter - 1) * 7 + 7, 570, 100, 1.0, false);
    c.save();
    c.translate(760 - 32, 480 - 210 - 80);
    drawHero(c, 1);
    c.restore();
    // The top bar and its children (positions in the bar's own coordinates, y up from 414).
    place(c, "top_bar", 800, 66, 400, 447, 1, {});
    // The bar is 66 high and centred at 447, so its lower edge is at 414. Adding that turns a
    // height within the bar into a screen height; x needs no shift, as the bar starts at 0.
    auto bar = [&](const std::string& r, double w, double h, double x, double y,
                   std::map<std::string, std::string> p) { place(c, r, w, h, x, 414 + y, 1, std::move(p)); };
    const char* gold = "1250";
    for (int i = 0; gold[i]; ++i)
        bar("digit", 18, 20, 55 + 18 * i, 34, {{"set", "plain"}, {"value", std::string(1, gold[i])}});
    bar("hud_card", 60, 56, 180, 35, {{"icon", "meteor"}, {"color", "red"}});
    // 180 - 30 is the left edge of the 60 wide card, so the count stands 28 units in from it, at x
    // = 178.
    bar("digit", 18, 20, 180 - 30 + 28, 414 - 414 + 8 + 0, {{"set", "plain"}, {"value", "3"}});
    bar("hud_card", 60, 56, 250, 35, {{"icon", "heart"}, {"color", "green"}});
    bar("wave_plate", 156, 40, 450, 35, {});
    bar("digit", 18, 20, 415, 33, {{"set", "plain"}, {"value", "4"}});
    bar("digit", 18, 20, 460, 33, {{"set", "plain"}, {"value", "1"}});
    bar("digit", 18, 20, 478, 33, {{"set", "plain"}, {"value", "5"}});
    bar("speed_track", 100, 40, 600, 35, {{"speed", "1"}});
    // The track spans 550 to 650, so the 40 wide knob at 570 sits against its left end, matching
    // speed 1. It has to follow the track to lie on top.
    bar("speed_knob", 40, 40, 570, 35, {});
    bar("round_button", 50, 50, 690, 35, {{"icon", "pause"}, {"color", "blue"}});
    bar("round_button", 50, 50, 760, 35, {{"icon", "menu"}, {"color", "orange"}});
}

void menuMockup(Canvas& c, const Item&) {
    place(c, "menu_back", 800, 480, 400, 240, 1, {});
    place(c, "title_logo", 480, 150, 400, 370, 1, {});
    place(c, "ring_button", 176, 54, 400, 350, 0.8,
          {{"word", "CARDS"}, {"color", "orange"}, {"icon", "card"}});
    // A ring button at 0.8 measures 140.8 x 43.2, which the 141 x 44 cover just hides, so it must
    // be placed after its button. ADVENTURE is at full size and gets no cover.
    place(c, "blur_cover", 141, 44, 400, 350, 1.0, {});
    place(c, "ring_button", 176, 54, 200, 270, 0.8, {{"word", "BOSS"}, {"color", "red"}, {"icon", "skull"}});
    place(c, "blur_cover", 141, 44, 200, 270, 1.0, {});
    place(c, "ring_button", 176, 54, 600, 270, 0.8, {{"word", "HELP"}, {"color", "blue"}, {"icon", "book"}});
    place(c, "blur_cover", 141, 44, 600, 270, 1.0, {});
    place(c, "ring_button", 176, 54, 400, 240, 1.0,
          {{"word", "ADVENTURE"}, {"color", "green"}, {"icon", "sword"}});
    place(c, "button", 110, 44, 700, 30, 1.0, {{"word", "EXIT"}, {"color", "red"}});
}

void loadoutMockup(Canvas& c, const Item&) {
    place(c, "loadout_back", 800, 480, 400, 240, 1, {});
    place(c, "round_button", 60, 60, 40, 432, 1, {{"icon", "back"}, {"color", "orange"}});
    for (int k = 1; k <= 18; ++k) {
        // Integer division splits the kinds into two rows of nine: kind 1 is at (60, 335), kind 10
        // at (60, 225) and kind 18 at (740, 225).
        const double x = 60 + 85 * ((k - 1) % 9), y = 335 - 110 * ((k - 1) / 9);
        place(c, "loadout_card", 82, 90, x, y, 1, {});
        // The kind's picture is a child at (41, 45) of the card, i.e. at the card's centre.
        if (k <= 6)
            place(c, "build_button", 68, 68, x, y, 1, {{"kind", std::to_string(k)}, {"price", "100"}});
        else
            place(c, "lock", 56, 56, x, y, 1, {});
    }
    // The slots share the cards' 85 unit spacing. The first three are open, and the expand card
    // below is centred over the fourth, the first closed one, at x = 315.
    for (int sIdx = 1; sIdx <= 9; ++sIdx)
        place(c, "slot", 76, 76, 60 + 85 * (sIdx - 1), 110, 1, {{"open", sIdx <= 3 ? "1" : "0"}});
    place(c, "build_button", 68, 68, 60, 110, 1, {{"kind", "1"}, {"price", "80"}});
    place(c, "expand_card", 84, 30, 60 + 85 * 3, 164, 1, {});
    place(c, "button", 180, 60, 400, 40, 1, {{"word", "FIGHT!"}, {"color", "red"}});
}

void levelMockup(Canvas& c, const Item&) {
    place(c, "select_back", 800, 480, 400, 240, 1, {});
    // The neighbours are half size and centred on the screen's side edges, so 80 units of each
    // stay visible and the middle card, from 240 to 560, is clear of them.
    place(c, "level_card", 320, 190, 0, 240, 0.5, {{"chapter", "1"}, {"level", "2"}});
    place(c, "level_card", 320, 190, 400, 240, 1, {{"chapter", "1"}, {"level", "3"}});
    place(c, "level_card", 320, 190, 800, 240, 0.5, {{"chapter", "1"}, {"level", "4"}});
    // Marks in the card's own coordinates (origin bottom-left of the 320 x 190 card).
    place(c, "star_row", 110, 40, 240 + 270, 145 + 80, 1, {{"stars", "2"}});
    // The card's lower-left corner is at (400 - 160, 240 - 95) = (240, 145), and adding it to the
    // card coordinates puts the ribbon at (305, 299.5).
    place(c, "ribbon", 100, 44, 240 + 65, 145 + 154.5, 1, {{"text", "CLEARED"}});
    place(c, "round_button", 60, 60, 50, 420, 1, {{"icon", "back"}, {"color", "orange"}});
}

void chapterMockup(Canvas& c, const Item&) {
    place(c, "select_back", 800, 480, 400, 240, 1, {});
    place(c, "chapter_page", 348, 246, 0, 240, 0.7, {{"chapter", "1"}});
    place(c, "chapter_page", 348, 246, 800, 240, 0.7, {{"chapter", "3"}});
    place(c, "chapter_page", 348, 246, 400, 240, 1, {{"chapter", "2"}});
    // (226, 117) is the lower-left corner of the middle page, 400 - 174 and 240 - 123. The page
    // must be placed before the lock that lies on it.
    place(c, "lock", 56, 64, 226 + 270, 117 + 50, 1, {});
    // The four dots run from 325 to 475, centred on 400. The second is lit to agree with chapter 2
    // in the middle.
    for (int i = 0; i < 4; ++i)
        place(c, "page_dot", 22, 22, 325 + 50 * i, 50, 1, {{"on", i == 1 ? "1" : "0"}});
    place(c, "round_button", 60, 60, 50, 430, 1, {{"icon", "back"}, {"color", "orange"}});
    place(c, "arrow_button", 56, 80, 185, 240, 1, {{"color", "orange"}});
}

void bossMockup(Canvas& c, const Item& it) {
    const int id = it.integer("monster", 21);
    place(c, "select_back", 800, 480, 400, 240, 1, {});
    place(c, "spotlight", 400, 420, 400, 480 - 210, 1, {});
    double w, h;
    monsterBox(id, w, h);
    // Adding half the height keeps the picture's lower edge at 150 whatever monster is chosen. The
    // star column is likewise set 40 units beyond its right edge, so both follow the box size.
    place(c, "monster", w, h, 400, 150 + h / 2, 1, {{"monster", std::to_string(id)}, {"frame", "1"}});
    place(c, "star_column", 36, 100, 400 - w / 2 + w + 40, 150 + 60, 1, {{"stars", "2"}});
    place(c, "plate", 208, 30, 400, 110, 1, {{"icon", "heart"}});
    place(c, "plate", 208, 40, 400, 50, 1, {{"icon", "clock"}});
    const char* life = "3000";
    // Starting 18 * 1.5 = 27 left of the plate's centre puts four digits at 373, 391, 409 and 427,
    // centred on 400. The count of 4 is tied to the length of the text.
    for (int i = 0; i < 4; ++i)
        place(c, "digit", 18, 24, 400 - 104 + 104 - 18 * (2 - 0.5) + 18 * i, 110 - 15 + 13, 1,
              {{"set", "boss"}, {"value", std::string(1, life[i])}});
    const char* secs = "120";
    for (int i = 0; i < 3; ++i)
        place(c, "digit", 18, 24, 400 - 104 + 90 + 18 * i, 50 - 20 + 23, 1,
              {{"set", "boss"}, {"value", std::string(1, secs[i])}});
    // 54 is three digits of 18, so the unit follows straight after the seconds at x = 440; a
    // longer or shorter time would need another offset.
    place(c, "digit", 18, 24, 400 - 104 + 90 + 54, 50 - 20 + 23, 1, {{"set", "boss"}, {"value", "s"}});
    place(c, "round_button", 56, 56, 50, 430, 1, {{"icon", "back"}, {"color", "orange"}});
}

void settingsMockup(Canvas& c, const Item&) {
    place(c, "menu_back", 800, 480, 400, 240, 1, {});
    place(c, "settings_panel", 270, 270, 400, 240, 1, {});
    const double ox = 265, oy = 104.5;
    place(c, "round_button", 56, 56, ox + 45, oy + 230, 1, {{"icon", "back"}, {"color", "orange"}});
    place(c, "switch_track", 140, 46, ox + 135, oy + 150, 1, {{"on", "1"}});
    // The track reaches from 65 to 205 within the panel. The knob sits 40 left of its middle for
    // on and 40 right for off, so knob position and the track's "on" value have to be changed
    // together.
    place(c, "switch_knob", 48, 48, ox + 95, oy + 150, 1, {{"icon", "note"}});
    place(c, "switch_track", 140, 46, ox + 135, oy + 75, 1, {{"on", "0"}});
    place(c, "switch_knob", 48, 48, ox + 175, oy + 75, 1, {{"icon", "speaker"}});
}

void victoryMockup(Canvas& c, const Item&) {
    place(c, "battle_back", 800, 480, 400, 240, 1, {{"theme", "meadow"}});
    c.rect(0, 0, 800, 480);
    // The veil darkens the battle picture by a little under half. It goes on before the window,
    // which therefore keeps its full brightness.
    c.fill(c.c("black").alpha(122.0 / 255));
    c.newPath();
    // The lower-left corner of the 414 x 257 window centred at (400, 210), that is (193, 81.5).
    // The positions below are relative to it.
    const double ox = 400 - 207, oy = 210 - 128.5;
    place(c, "window", 414, 257, 400, 210, 1, {{"title", ""}, {"ribbon", "1"}});
    place(c, "caption", 240, 40, ox + 207, oy + 225, 1, {{"text", "VICTORY!"}, {"style", "title_gold"}});
    place(c, "star_row", 200, 38, ox + 207, oy + 166 + 19, 1, {{"stars", "2"}});
    place(c, "label", 100, 26, ox + 207, oy + 150, 1, {{"text", "LEVEL"}, {"align", "right"}});
    place(c, "digit", 18, 20, ox + 262, oy + 150, 1, {{"set", "plain"}, {"value", "1"}});
    place(c, "digit", 18, 20, ox + 280, oy + 150, 1, {{"set", "plain"}, {"value", "2"}});
    place(c, "wave_label", 200, 26, ox + 207, oy + 105, 1, {});
    // The label goes first, and the two wave numbers are then laid over it as separate digits.
    place(c, "digit", 18, 20, ox + 195, oy + 105, 1, {{"set", "plain"}, {"value", "8"}});
    place(c, "digit", 18, 20, ox + 250, oy + 105, 1, {{"set", "plain"}, {"value", "8"}});
    place(c, "button", 110, 46, ox + 145, oy + 50, 1, {{"word", "NEXT"}, {"color", "green"}});
    place(c, "button", 110, 46, ox + 270, oy + 50, 1, {{"word", "LEVELS"}, {"color", "blue"}});
}

}  // namespace

// The drawing functions are local to this file, so other code reaches them by these names, the
// ones a manifest has to use.
void addMockupRecipes(Recipes& r) {
    r.add("victory_mockup", victoryMockup);
    r.add("settings_mockup", settingsMockup);
    r.add("boss_mockup", bossMockup);
    r.add("loadout_mockup", loadoutMockup);
    r.add("level_mockup", levelMockup);
    r.add("chapter_mockup", chapterMockup);
    r.add("battle_mockup", battleMockup);
    r.add("menu_mockup", menuMockup);
    r.add("turrets_mockup", turretsMockup);
    r.add("effects_mockup", effectsMockup);
    r.add("flipbook_mockup", flipbookMockup);
}

}  // namespace artgen
