// levelplot: pictures of the levels, for people.
//
//   levelplot curve --assets DIR --out FILE.png [--tuning FILE]   the difficulty curve
//   levelplot maps  --assets DIR --out FILE.png      every map, small, with its props and turrets
//   levelplot map   --assets DIR --level C-N --out FILE.png   one map at full size (C 1..5)
//   levelplot balance --results FILE.tsv --out FILE.png   the two players' sweep (tools/balance)
//
// It reads what the game reads (the level files through the game's loaders, the Tiled maps and
// their tile pictures from a built asset folder), so the pictures show the content as shipped.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/Assets.h"

namespace {

// Levels per chapter, indexed by chapter minus one; 96 in total. Chapters 1 to 3 are the
// adventure, 4 the challenge levels and 5 the boss levels.
constexpr std::array<int, 5> Level_Counts = {15, 15, 15, 30, 21};

// Figures for one level. Read_Stats fills them from the level files; the balance picture sets just
// Chapter and Number, which is what Frame and Labels need.
struct Level_Stats {
    int Chapter = 0, Number = 0;
    int Waves = 0, Monsters = 0, Init_Gold = 0;
    double Life = 0;       // all monster life of the level
    double Kill_Gold = 0;  // what all kills pay
    double Prop_Gold = 0;
    double Strongest = 0;  // life of the toughest ordinary monster
    double Boss_Life = 0;
    double Pressure = 0;  // monster life of a wave per gold the player can have by then, on average
    int Time = 0;         // boss levels
};

std::vector<Level_Stats> Read_Stats() {
    // Monster data is shared by the chapters and loaded once, while the scene loader is made anew
    // for each chapter.
    C_XML_MonsterLoad monsters;
    monsters.Monster_XML_Load();
    C_XML_HiddenOpenLoad hidden;
    hidden.Hidden_XML_Load();
    std::vector<Level_Stats> out;
    for (int chapter = 1; chapter <= 5; ++chapter) {
        // The globals are set before the scene loader is made and run. Draw_Map sets them by the
        // same rule, so a change here belongs there too.
        ALL_MoShi = chapter == 5 ? 3 : chapter == 4 ? 1 : 2;
        ALL_ZhangJie_Num = chapter;
        C_XML_SceneLoad scene;
        scene.Scene_XML_Load();
        for (int n = 1; n <= Level_Counts[static_cast<std::size_t>(chapter - 1)]; ++n) {
            Level_Stats s;
            s.Chapter = chapter;
            s.Number = n;
            s.Waves = scene.Get_AllWave(n);
            s.Init_Gold = scene.Get_InitGold(n);
            // budget is the gold available at the start of a wave, and budgets is its sum over the
            // waves. With 500 at the start and a first wave paying 100, two waves give 500 + 600 =
            // 1100.
            double budget = s.Init_Gold, budgets = 0;
            for (int w = 1; w <= s.Waves; ++w) {
                std::map<int, _Scene_Monster_Struct> groups;
                scene.Get_Monster(n, groups, w);
                double pays = 0;
                for (const auto& [i, g] : groups) {
                    // MonsterLife acts as a factor on the base life of the monster type.
                    const double life =
                        static_cast<double>(monsters.Get_Monster_Life(g.MonsterID) * g.MonsterLife);
                    s.Monsters += g.MonsterNum;
                    s.Life += life * g.MonsterNum;
                    // Gold from the level file counts double here, for kills as for props below.
                    pays += 2.0 * g.DeadGold * g.MonsterNum;
                    // Elite monsters count in the totals but not as the toughest ordinary monster,
                    // which would otherwise show their life instead.
                    if (g.BOSS)
                        s.Boss_Life = std::max(s.Boss_Life, life);
                    else if (!g.Elite)
                        s.Strongest = std::max(s.Strongest, life);
                }
                // Added before this wave's pay, since its kills cannot fund the turrets that fight
                // it.
                budgets += budget;
                budget += pays;
                s.Kill_Gold += pays;
            }
            // Total life over summed budgets: 5500 life against 1100 gold gives 5. Without any
            // gold the result is 0, which Series leaves blank.
            s.Pressure = budgets > 0 ? s.Life / budgets : 0;
            std::map<int, _Scene_Prop_Struct> props;
            scene.Get_Prop(n, props);
            for (const auto& [i, p] : props) s.Prop_Gold += 2.0 * p.Gold;
            // The other chapters keep Time at 0.
            if (chapter == 5) s.Time = hidden.Get_OpenNums(5, n, 4);
            out.push_back(s);
        }
    }
    return out;
}

// The margins the tuner kept (tools/levelgen/tuning.json: "KEY": { ... "margin": M ... }), by the
// generator's level keys: "1_3", "T7", "B4".
// Per level of tuning.json: the tuner's share of the limit it asks for, and the share measured in
// the real game (the strength as a share of the lower of the players' limits found by playing).
struct Level_Margin {
    double Target = 0;
    double Measured = 0;  // 0: not measured
};

std::map<std::string, Level_Margin> Read_Margins(const std::string& path) {
    std::map<std::string, std::map<std::string, double>> fields;
    std::ifstream in(path);
    std::string line, key;
    while (std::getline(in, line)) {
        const auto q = line.find('"');
        if (q == std::string::npos) continue;
        const auto q2 = line.find('"', q + 1);
        const std::string name = line.substr(q + 1, q2 - q - 1);
        if (line.find('{') != std::string::npos)
            key = name;
        else
            fields[key][name] = std::atof(line.c_str() + line.find(':') + 1);  // null and lists read 0
    }
    std::map<std::string, Level_Margin> out;
    for (auto& [level, f] : fields) {
        Level_Margin m;
        m.Target = f["margin"];
        double limit = 0;
        for (const char* name : {"real_limit", "plain_limit"})
            if (f[name] > 0) limit = limit > 0 ? std::min(limit, f[name]) : f[name];
        const double real = f.count("real") ? f["real"] : 1.0;
        if (limit > 0) m.Measured = f["strength"] * real / limit;
        out[level] = m;
    }
    return out;
}

std::string Key_Of(const Level_Stats& s) {
    if (s.Chapter <= 3) return std::to_string(s.Chapter) + "_" + std::to_string(s.Number);
    std::string key(1, s.Chapter == 4 ? 'T' : 'B');
    return key += std::to_string(s.Number);
}

// --- drawing helpers

struct Rgb {
    double r, g, b;
};

const Rgb Ink{0.16, 0.10, 0.06};
// Frame picks an entry from 1 to 3 for chapters 1 to 5.
const Rgb Theme_Colour[4] = {{0.55, 0.45, 0.75}, {0.49, 0.78, 0.29}, {0.85, 0.60, 0.29}, {0.50, 0.66, 0.79}};

void Colour(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// y is the baseline. alignX is the share of the text width that lies left of x: 0 starts the text
// there, 0.5 centres it and 1 ends it there. The current point is left at the end of the text.
void Text(cairo_t* cr, double x, double y, const std::string& s, double size, bool bold = false,
          double alignX = 0) {
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - alignX * e.x_advance, y);
    cairo_show_text(cr, s.c_str());
}

// Short axis numbers: 30000 gives "30k", 1500 gives "1.5k", 0.25 gives "0.25" and 40 gives "40".
std::string Num(double v) {
    char buf[32];
    if (v >= 10000)
        std::snprintf(buf, sizeof buf, "%.0fk", v / 1000);
    else if (v >= 1000)
        std::snprintf(buf, sizeof buf, "%.1fk", v / 1000);
    else if (v != std::floor(v))
        std::snprintf(buf, sizeof buf, "%.2f", v);
    else
        std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// One panel: a value per level along the play order, on a log or linear scale.
struct Panel {
    double X, Y, W, H;
    // The values at the bottom and top edge. On a log panel both must be above zero.
    double Lo, Hi;
    bool Log;
    // Gives the pixel y of a value; y grows downward, so Hi lies at Y. With Y 80, H 200 and a log
    // scale from 40 to 40000, 40 maps to 280, about 1265 to 180 and 40000 to 80. Values outside
    // the range are held at the edge.
    double Map(double v) const {
        const double t =
            Log ? (std::log(v) - std::log(Lo)) / (std::log(Hi) - std::log(Lo)) : (v - Lo) / (Hi - Lo);
        return Y + H - std::clamp(t, 0.0, 1.0) * H;
    }
};

// Draws the background of a panel: a band per level, the tick lines with their numbers, the border
// and the title. Call it before Series, or the bands would tint the curves.
void Frame(cairo_t* cr, const Panel& p, const std::string& title, const std::vector<double>& ticks,
           const std::vector<Level_Stats>& order) {
    // chapter bands
    const double step = p.W / static_cast<double>(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int ch = order[i].Chapter;
        // Challenge and boss levels change theme every ten levels: numbers 1 to 10 give 1, 11 to
        // 20 give 2 and 21 to 30 give 3.
        const int theme = ch <= 3 ? ch : 1 + (order[i].Number - 1) / 10;
        Colour(cr, Theme_Colour[theme], ch == 4 ? 0.12 : 0.22);
        cairo_rectangle(cr, p.X + step * static_cast<double>(i), p.Y, step, p.H);
        cairo_fill(cr);
    }
    Colour(cr, Ink, 0.15);
    cairo_set_line_width(cr, 1);
    for (double t : ticks) {
        cairo_move_to(cr, p.X, p.Map(t));
        cairo_line_to(cr, p.X + p.W, p.Map(t));
        cairo_stroke(cr);
        Colour(cr, Ink, 0.8);
        // Aligned to end six pixels left of the panel, whatever the length of the number.
        Text(cr, p.X - 6, p.Map(t) + 4, Num(t), 11, false, 1);
        // Back to the faint colour, because the next tick line is stroked with the current one.
        Colour(cr, Ink, 0.15);
    }
    Colour(cr, Ink);
    cairo_rectangle(cr, p.X, p.Y, p.W, p.H);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Text(cr, p.X, p.Y - 8, title, 14, true);
}

// Plots one value per level, as a line or as dots. The values must be in the same order and number
// as the levels given to Frame, or they would not sit over their bands.
void Series(cairo_t* cr, const Panel& p, const std::vector<double>& v, Rgb c, double width, bool dots) {
    const double step = p.W / static_cast<double>(v.size());
    Colour(cr, c);
    cairo_set_line_width(cr, width);
    bool drawing = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The half step puts the point in the middle of its band.
        const double x = p.X + step * (static_cast<double>(i) + 0.5);
        // Zero or less means no value: the line breaks here and starts again at the next positive
        // one. This also keeps such values away from the logarithm in Map.
        if (v[i] <= 0) {
            drawing = false;
            continue;
        }
        if (dots) {
            // For dots, width is the radius.
            cairo_arc(cr, x, p.Map(v[i]), width, 0, 6.2832);
            cairo_fill(cr);
            continue;
        }
        if (drawing)
            cairo_line_to(cr, x, p.Map(v[i]));
        else
            cairo_move_to(cr, x, p.Map(v[i]));
        drawing = true;
    }
    if (!dots) cairo_stroke(cr);
}

// Draws a small colour bar just above the baseline y, with the text 24 pixels to its right.
void Legend(cairo_t* cr, double x, double y, const std::string& what, Rgb c) {
    Colour(cr, c);
    cairo_rectangle(cr, x, y - 9, 18, 6);
    cairo_fill(cr);
    Colour(cr, Ink);
    Text(cr, x + 24, y, what, 12);
}

// Names a few levels under the panel, as there is no room for each: 1-1 and 1-13 and likewise for
// chapters 2 and 3, then every fifth one as T1, T6, T11 or B1, B6. Pass the same order as to
// Frame.
void Labels(cairo_t* cr, const Panel& p, const std::vector<Level_Stats>& order) {
    const double step = p.W / static_cast<double>(order.size());
    Colour(cr, Ink);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Level_Stats& s = order[i];
        std::string label;
        if (s.Chapter <= 3 && (s.Number == 1 || s.Number == 13))
            label = std::to_string(s.Chapter) + "-" + std::to_string(s.Number);
        if (s.Chapter == 4 && (s.Number - 1) % 5 == 0) label = "T" + std::to_string(s.Number);
        if (s.Chapter == 5 && (s.Number - 1) % 5 == 0) label = "B" + std::to_string(s.Number);
        if (!label.empty()) Text(cr, p.X + step * static_cast<double>(i), p.Y + p.H + 14, label, 11);
    }
}

int Curve(const std::string& out, const std::string& tuning) {
    const std::vector<Level_Stats> all = Read_Stats();
    const std::map<std::string, Level_Margin> margins = Read_Margins(tuning);
    std::vector<Level_Stats> play, boss;  // adventure then challenge, in the order they open
    for (const Level_Stats& s : all) (s.Chapter == 5 ? boss : play).push_back(s);
    const double W = 1200, H = 1060;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0.98, 0.94);
    cairo_paint(cr);
    Colour(cr, Ink);
    Text(cr, 40, 36, "Difficulty curve: adventure 1-1 .. 3-15, then challenge 1 .. 30 (boss levels below)",
         18, true);

    auto column = [&](auto f) {
        std::vector<double> v;
        for (const Level_Stats& s : play) v.push_back(f(s));
        return v;
    };
    const Panel life{80, 80, 1080, 200, 40, 40000, true};
    Frame(cr, life, "Monster life (per monster: average, and the toughest ordinary one)",
          {100, 300, 1000, 3000, 10000, 30000}, play);
    Series(cr, life, column([](const Level_Stats& s) { return s.Strongest; }), {0.85, 0.35, 0.25}, 2, false);
    Series(cr, life, column([](const Level_Stats& s) { return s.Life / std::max(1, s.Monsters); }), Ink, 3,
           false);
    Legend(cr, 860, 100, "average life", Ink);
    Legend(cr, 860, 118, "toughest ordinary monster", {0.85, 0.35, 0.25});

    const Panel gold{80, 340, 1080, 200, 100, 100000, true};
    Frame(cr, gold, "Gold: starting gold, and what all the kills of the level pay (props pay extra)",
          {100, 300, 1000, 3000, 10000, 30000, 100000}, play);
    Series(cr, gold, column([](const Level_Stats& s) { return s.Kill_Gold + s.Init_Gold; }), {0.9, 0.65, 0.1},
           3, false);
    Series(cr, gold, column([](const Level_Stats& s) { return 1.0 * s.Init_Gold; }), {0.55, 0.35, 0.1}, 3,
           true);
    Series(cr, gold, column([](const Level_Stats& s) { return s.Waves * 100.0; }), {0.24, 0.56, 0.88}, 2.5,
           true);
    Legend(cr, 100, 360, "starting + kill gold", {0.9, 0.65, 0.1});
    Legend(cr, 100, 378, "starting gold", {0.55, 0.35, 0.1});
    Legend(cr, 100, 396, "waves (x 100)", {0.24, 0.56, 0.88});

    const Panel room{80, 600, 1080, 140, 0, 1, false};
    Frame(cr, room,
          "Difficulty: strength as a share of the limit, measured in the real game (the lower of the two "
          "players' limits) and the tuner's target",
          {0, 0.25, 0.5, 0.75, 1}, play);
    const auto share = [&](bool measured) {
        return column([&](const Level_Stats& s) {
            auto it = margins.find(Key_Of(s));
            return it == margins.end() ? 0.0 : measured ? it->second.Measured : it->second.Target;
        });
    };
    Series(cr, room, share(false), {0.55, 0.55, 0.55}, 1.5, false);
    Series(cr, room, share(true), {0.85, 0.35, 0.25}, 3, false);
    Legend(cr, 860, 620, "measured", {0.85, 0.35, 0.25});
    Legend(cr, 860, 638, "tuner's target", {0.55, 0.55, 0.55});
    if (margins.empty()) {
        Colour(cr, Ink);
        Text(cr, 100, 680, "(no tuning file given: --tuning tools/levelgen/tuning.json)", 12);
    }

    const Panel press{80, 780, 1080, 120, 0, 12, false};
    Frame(cr, press,
          "Pressure: a wave's monster life per gold the player can have by then (start + earlier kills)",
          {0, 4, 8, 12}, play);
    Series(cr, press, column([](const Level_Stats& s) { return s.Pressure; }), {0.56, 0.36, 0.84}, 3, false);
    Labels(cr, press, play);

    // boss levels: life shown and seconds allowed
    const Panel bl{80, 955, 500, 80, 1000, 400000, true};
    std::vector<double> bossLife, bossTime;
    for (const Level_Stats& s : boss) {
        bossLife.push_back(s.Boss_Life);
        bossTime.push_back(s.Time * 1000.0);
    }
    Frame(cr, bl, "Boss levels 1..21: boss life (line), seconds allowed x 1000 (dots)", {1000, 10000, 100000},
          boss);
    Series(cr, bl, bossLife, {0.85, 0.35, 0.25}, 3, false);
    Series(cr, bl, bossTime, {0.24, 0.56, 0.88}, 2.5, true);
    Colour(cr, Ink);
    Text(cr, 640, 975, "Bands: chapter theme (meadow, desert, snow); paler bands are challenge levels.", 12);
    Text(cr, 640, 995, "Pressure follows the maps: a long road with good turret spots gets more life", 12);
    Text(cr, 640, 1015, "per gold for the same difficulty.", 12);

    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::cerr << "levelplot: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

// --- maps

struct Tile_Sheet {
    cairo_surface_t* Image = nullptr;
    int Columns = 8, Tile = 120;
};

// Paths are relative to the asset root: 1 and 3 give "Map/ZhangJie_1_3.tmx", 4 and 7 give
// "Map/tiaozhan_7.tmx", 5 and 2 give "Map/Boss_2.tmx".
std::string Map_File_Of(int chapter, int number) {
    const std::string n = std::to_string(number);
    if (chapter <= 3) return "Map/ZhangJie_" + std::to_string(chapter) + "_" + n + ".tmx";
    if (chapter == 4) return "Map/tiaozhan_" + n + ".tmx";
    return "Map/Boss_" + n + ".tmx";
}

// Tile pictures kept by path, so maps that share one load it once. The surfaces stay alive until
// main destroys them.
std::map<std::string, cairo_surface_t*>& Sheets() {
    static std::map<std::string, cairo_surface_t*> sheets;
    return sheets;
}

// Draws the map of a level with its top-left at (x, y), `cell` pixels a tile.
bool Draw_Map(cairo_t* cr, int chapter, int number, double x, double y, double cell) {
    // Draws the tile layers first, then props and turrets on top. Returns false when the map, its
    // tileset or the tile picture cannot be found, or when one of the two XML files does not
    // parse.
    const std::string file = Map_File_Of(chapter, number);
    const auto text = pine::Assets::readFile(file);
    tinyxml2::XMLDocument doc;
    if (!text || doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* map = doc.RootElement();
    const tinyxml2::XMLElement* ts = map->FirstChildElement("tileset");
    if (!ts || !ts->Attribute("source")) return false;
    // The map names its tileset relative to its own folder, hence the prefix; the picture path
    // below is built the same way.
    const std::string tsxPath = "Map/" + std::string(ts->Attribute("source"));
    const auto tsxText = pine::Assets::readFile(tsxPath);
    tinyxml2::XMLDocument tsx;
    if (!tsxText || tsx.Parse(tsxText->data(), tsxText->size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* image = tsx.RootElement()->FirstChildElement("image");
    const std::string imagePath = "Map/" + std::string(image ? image->Attribute("source") : "");
    // A reference into the cache, so assigning sheet below stores the picture for later maps. If
    // the file is not found the entry stays null, which cairo_surface_destroy accepts.
    cairo_surface_t*& sheet = Sheets()[imagePath];
    if (!sheet) {
        const auto full = pine::Assets::resolve(imagePath);
        if (!full) return false;
        sheet = cairo_image_surface_create_from_png(full->string().c_str());
    }
    const int width = map->IntAttribute("width");
    const int tile = map->IntAttribute("tilewidth");
    const int columns = tsx.RootElement()->IntAttribute("columns");
    // Layers are painted in file order, so later ones cover earlier ones.
    for (const auto* layer = map->FirstChildElement("layer"); layer;
         layer = layer->NextSiblingElement("layer")) {
        std::stringstream csv(layer->FirstChildElement("data")->GetText());
        std::string item;
        for (int i = 0; std::getline(csv, item, ','); ++i) {
            // atoi skips leading white space, so line breaks between the rows of the list do no
            // harm.
            const int gid = std::atoi(item.c_str());
            // Zero marks an empty cell, but i still counts it, which keeps the following tiles in
            // place.
            if (gid == 0) continue;
            // Tile numbers in the map start at 1, in the sheet at 0; this holds for a map whose
            // one tileset begins at 1.
            const int id = gid - 1;
            cairo_save(cr);
            // The list runs row by row: in a map 13 tiles wide, i = 15 is column 2 of row 1.
            const double tx = x + (i % width) * cell, ty = y + (i / width) * cell;
            cairo_rectangle(cr, tx, ty, cell, cell);
            // The paint below would lay down the whole sheet, so the clip limits it to this cell.
            // cairo_restore lifts the clip and the scaling again.
            cairo_clip(cr);
            cairo_translate(cr, tx, ty);
            cairo_scale(cr, cell / tile, cell / tile);
            // Shifts the sheet so the wanted tile lies at the origin. After the scaling this is in
            // tile pixels: id 10 with 8 columns of 120 pixels is column 2, row 1, so the shift is
            // -240, -120.
            cairo_set_source_surface(cr, sheet, -(id % columns) * tile, -(id / columns) * tile);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    // props and turrets over the map, as the battle places them
    ALL_MoShi = chapter == 5 ? 3 : chapter == 4 ? 1 : 2;
    ALL_ZhangJie_Num = chapter;
    // Loaded once per chapter and kept, since the overview draws many levels of the same chapter.
    static std::map<int, C_XML_SceneLoad> files;
    if (!files.count(chapter)) files[chapter].Scene_XML_Load();
    const C_XML_SceneLoad& scene = files[chapter];
    // A tile is 60 design units wide, so a cell of 60 pixels gives 1 and a cell of 16 gives about
    // 0.27.
    const double unit = cell / 60.0;  // design units to pixels; the map starts at design x 10
    auto px = [&](double dx) { return x + (dx - 10) * unit; };
    // Design y grows upward and picture y downward. The top of the eight rows is 480, so 480 maps
    // to y itself.
    auto py = [&](double dy) { return y + (480 - dy) * unit; };
    std::map<int, _Scene_Prop_Struct> props;
    scene.Get_Prop(number, props);
    for (const auto& [i, p] : props) {
        // HitW and HitH are used as half sizes, measured from the centre to the edge.
        const double hw = static_cast<double>(p.HitW), hh = static_cast<double>(p.HitH),
                     cx = static_cast<double>(p.PointX), cy = static_cast<double>(p.PointY);
        // The corner uses cy + hh, as the larger design y is the upper edge in the picture.
        cairo_rectangle(cr, px(cx - hw), py(cy + hh), 2 * hw * unit, 2 * hh * unit);
        // Props with Kard above zero are yellow, the others brown.
        cairo_set_source_rgba(cr, p.Kard > 0 ? 0.95 : 0.6, p.Kard > 0 ? 0.75 : 0.45, 0.2, 0.75);
        cairo_fill_preserve(cr);
        Colour(cr, Ink);
        // Scales with the map but stays at least one pixel wide, so small maps keep their
        // outlines.
        cairo_set_line_width(cr, std::max(1.0, unit * 3));
        cairo_stroke(cr);
    }
    std::map<int, _Scene_Battery_Struct> turrets;
    scene.Get_Battery(number, turrets);
    for (const auto& [i, b] : turrets) {
        // Turns a cell into its centre: X = 3 gives 220, which is 3.5 tiles from the map's left
        // edge at 10. Y counts from the bottom: Y = 2 gives 150, or 5.5 tiles below the top.
        cairo_arc(cr, px(60.0 * b.X + 40), py(60.0 * b.Y + 30), 20 * unit, 0, 6.2832);
        cairo_set_source_rgba(cr, 0.24, 0.56, 0.88, 0.9);
        cairo_fill_preserve(cr);
        Colour(cr, Ink);
        cairo_stroke(cr);
    }
    return true;
}

int Maps(const std::string& out) {
    // Each map has room for 13 by 8 tiles, here 208 by 128 pixels; the gap leaves space for the
    // name above it.
    const double cell = 16, mapW = 13 * cell, mapH = 8 * cell, gap = 26;
    const int perRow = 8;
    int total = 0;
    for (int n : Level_Counts) total += n;
    // Rounds up, so a last row that is not full still gets its space: 96 maps at 8 per row need 12
    // rows.
    const int rows = (total + perRow - 1) / perRow;
    const int W = static_cast<int>(perRow * (mapW + 10) + 10), H = static_cast<int>(rows * (mapH + gap) + 10);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0.98, 0.94);
    cairo_paint(cr);
    int k = 0;
    for (int chapter = 1; chapter <= 5; ++chapter) {
        // k runs on across the chapters, so a new chapter continues in the same row.
        for (int n = 1; n <= Level_Counts[static_cast<std::size_t>(chapter - 1)]; ++n, ++k) {
            // The tenth map, k = 9, is column 1 of row 1, at x = 228 and y = 180.
            const double x = 10 + (k % perRow) * (mapW + 10), y = gap + (k / perRow) * (mapH + gap);
            const std::string name = chapter <= 3   ? std::to_string(chapter) + "-" + std::to_string(n)
                                     : chapter == 4 ? "challenge " + std::to_string(n)
                                                    : "boss " + std::to_string(n);
            Colour(cr, Ink);
            Text(cr, x, y - 6, name, 12, true);
            // A map that cannot be drawn leaves a note in its place, and the others still follow.
            if (!Draw_Map(cr, chapter, n, x, y, cell)) Text(cr, x + 10, y + 40, "map missing", 12);
        }
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

int One_Map(const std::string& level, const std::string& out) {
    int chapter = 0, number = 0;
    // Both numbers must be read and the chapter be in range, because it selects the map file and
    // the level data. "2-7" is chapter 2, level 7.
    if (std::sscanf(level.c_str(), "%d-%d", &chapter, &number) != 2 || chapter < 1 || chapter > 5) {
        std::cerr << "levelplot: --level wants C-N, C 1..3 adventure, 4 challenge, 5 boss\n";
        return 2;
    }
    const double cell = 60;
    // 13 by 8 tiles at 60 pixels, 780 by 480, which makes one design unit one pixel.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 13 * 60, 8 * 60);
    cairo_t* cr = cairo_create(surface);
    const bool drawn = Draw_Map(cr, chapter, number, 0, 0, cell);
    cairo_destroy(cr);
    // The file is not written when the map could not be drawn.
    const bool ok = drawn && cairo_surface_write_to_png(surface, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

// One level of the balance sweep, as tools/balance writes it.
struct Balance_Row {
    Level_Stats Level;
    bool Won = false;       // by both players on every seed
    double Difficulty = 0;  // the autoplayer's, measured; below 0: not measured
    double Lives = 0;       // the autoplayer's median
    double Plain_Lives = 0;
    bool Nothing_Won = false;
    double Plain_Difficulty = -1;
    double Target = -1;
};

std::vector<Balance_Row> Read_Balance(const std::string& path) {
    std::vector<Balance_Row> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        Balance_Row r;
        std::string id;
        int won = 0, nothing = 0;
        char dash = 0;
        std::stringstream idCells;
        if (!(cells >> id >> won >> r.Difficulty >> r.Lives >> r.Plain_Lives >> nothing >>
              r.Plain_Difficulty >> r.Target))
            continue;
        idCells.str(id);
        idCells >> r.Level.Chapter >> dash >> r.Level.Number;
        r.Won = won != 0;
        r.Nothing_Won = nothing != 0;
        rows.push_back(r);
    }
    return rows;
}

int Balance(const std::string& results, const std::string& out) {
    const std::vector<Balance_Row> rows = Read_Balance(results);
    if (rows.empty()) {
        std::cerr << "levelplot: no rows in " << results << "\n";
        return 1;
    }
    std::vector<Level_Stats> order;
    for (const Balance_Row& r : rows) order.push_back(r.Level);
    const double W = 1200, H = 700;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0.98, 0.94);
    cairo_paint(cr);
    Colour(cr, Ink);
    Text(cr, 40, 36, "Balance in the real game: every level played by the autoplayer and the plainer player",
         18, true);
    const double step = 1080.0 / static_cast<double>(rows.size());
    const auto x_of = [step](std::size_t i) { return 80 + step * (static_cast<double>(i) + 0.5); };

    const Panel hard{80, 90, 1080, 260, 0, 1, false};
    Frame(cr, hard,
          "Difficulty: strength as a share of each player's limit, measured (boss levels: where the clock "
          "runs out)",
          {0, 0.25, 0.5, 0.75, 1}, order);
    const Rgb red{0.85, 0.35, 0.25}, blue{0.24, 0.56, 0.88}, grey{0.55, 0.55, 0.55};
    const auto line = [&](double Balance_Row::*field, Rgb c, double width) {
        Colour(cr, c);
        cairo_set_line_width(cr, width);
        bool drawing = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double v = rows[i].*field;
            const bool joins = drawing && rows[i - 1].Level.Chapter == rows[i].Level.Chapter;
            if (v < 0) {
                drawing = false;
                continue;
            }
            if (joins)
                cairo_line_to(cr, x_of(i), hard.Map(v));
            else {
                cairo_stroke(cr);
                cairo_move_to(cr, x_of(i), hard.Map(v));
            }
            drawing = true;
        }
        cairo_stroke(cr);
    };
    line(&Balance_Row::Target, grey, 1.5);
    line(&Balance_Row::Plain_Difficulty, blue, 2.5);
    line(&Balance_Row::Difficulty, red, 2.5);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Won) continue;
        const double x = x_of(i), y = hard.Map(std::max({rows[i].Difficulty, rows[i].Plain_Difficulty, 0.0}));
        Colour(cr, Ink);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - 5, y - 5);
        cairo_line_to(cr, x + 5, y + 5);
        cairo_move_to(cr, x + 5, y - 5);
        cairo_line_to(cr, x - 5, y + 5);
        cairo_stroke(cr);
    }
    Labels(cr, hard, order);

    const Panel lives{80, 420, 1080, 190, 0, 10.6, false};  // room above 10 for the dots
    Frame(cr, lives, "Lives left (median of the seeds): the autoplayer (dots) and the plainer player (rings)",
          {0, 2, 4, 6, 8, 10}, order);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Colour(cr, blue);
        cairo_new_path(cr);  // a text's end point would be joined to the circle
        cairo_arc(cr, x_of(i), lives.Map(rows[i].Plain_Lives), 4.5, 0, 6.2832);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Colour(cr, Ink);
        cairo_new_path(cr);
        cairo_arc(cr, x_of(i), lives.Map(rows[i].Lives), 2.5, 0, 6.2832);
        cairo_fill(cr);
    }
    Labels(cr, lives, order);
    Legend(cr, 880, 640, "autoplayer", red);
    Legend(cr, 880, 658, "plainer player", blue);
    Legend(cr, 880, 676, "tuner's target", grey);
    Legend(cr, 100, 640, "difficulty, a line per chapter; a cross: lost by a player on a seed", red);
    int won = 0, idle = 0;
    for (const Balance_Row& r : rows) {
        won += r.Won ? 1 : 0;
        idle += r.Nothing_Won ? 0 : 1;
    }
    Colour(cr, Ink);
    Text(cr, 100, 670,
         std::to_string(won) + " of " + std::to_string(rows.size()) + " won by both; doing nothing loses " +
             std::to_string(idle) + " of " + std::to_string(rows.size()),
         13, true);

    cairo_surface_write_to_png(surface, out.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "", assets, out, level, tuning, results;
    // Options come in pairs of key and value. An unknown key is ignored together with its value,
    // and so is a last key without one.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--assets")
            assets = value;
        else if (key == "--out")
            out = value;
        else if (key == "--level")
            level = value;
        else if (key == "--tuning")
            tuning = value;
        else if (key == "--results")
            results = value;
    }
    // Handled before the check for --assets, as this picture needs just the results file.
    if (mode == "balance" && !results.empty() && !out.empty()) {
        const int rc = Balance(results, out);
        cairo_debug_reset_static_data();
        FcFini();
        return rc;
    }
    if (assets.empty() || out.empty() || (mode != "curve" && mode != "maps" && mode != "map")) {
        std::cerr
            << "usage: levelplot curve --assets DIR --out FILE.png [--tuning tools/levelgen/tuning.json]\n"
               "       levelplot maps --assets DIR --out FILE.png\n"
               "       levelplot map --assets DIR --level C-N --out FILE.png\n"
               "       levelplot balance --results FILE.tsv --out FILE.png\n";
        return 2;
    }
    // Must come before the drawing functions, which read their files through pine::Assets.
    pine::Assets::setRoot(assets);
    int rc = mode == "curve" ? Curve(out, tuning) : mode == "maps" ? Maps(out) : One_Map(level, out);
    // The tile pictures go first, since cairo's static data may be reset only when no cairo
    // objects are in use. Fontconfig is shut down last, after cairo has dropped the fonts it
    // holds.
    for (auto& [name, sheet] : Sheets()) cairo_surface_destroy(sheet);
    // the font caches behind the text, so that leak checks stay quiet
    cairo_debug_reset_static_data();
    FcFini();
    return rc;
}
