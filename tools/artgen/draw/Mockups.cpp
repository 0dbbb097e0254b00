// Review aids, not game pictures: whole screens put together from the game's own drawings at
// their real sizes, so that scale and contrast can be judged before the screens exist.
// Drawn only from a manifest that asks for them (see docs/art.md).
#include <cmath>

#include "Art.h"
#include "Recipes.h"

namespace artgen {

namespace {

void cellTurret(Canvas& c, int kind, int level, int col, int row, double angle) {
    const double x = 60 * col + 40, y = 480 - (60 * row + 30);
    c.save();
    c.translate(x - 28, y - 28);
    if (kind != 4) drawTurretBase(c, kind);
    c.restore();
    c.save();
    c.translate(x, y);
    c.rotate(angle);
    c.translate(-32, -40);
    drawTurretHead(c, kind, level, 1);
    c.restore();
}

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

void battleMockup(Canvas& c, const Item& it) {
    const int chapter = it.integer("chapter", 1);
    const char* theme = chapter == 2 ? "desert" : chapter == 3 ? "snow" : "meadow";
    // Ground, then a road along row 3 and down column 9, as a map would draw it.
    drawScenery(c, theme, 800, 480, 1);
    c.rect(0, 0, 800, 480);
    c.fill(c.c(chapter == 2 ? "desert_sand" : chapter == 3 ? "snow_white" : "meadow_grass"));
    c.newPath();
    const Color road = c.c(chapter == 2 ? "desert_ochre" : chapter == 3 ? "snow_deep" : "meadow_road");
    c.rect(0, 480 - 240, 600, 60);
    c.fill(road);
    c.rect(540, 480 - 240, 60, 240);
    c.fill(road);
    c.newPath();
    int kind = it.integer("first", 1);
    for (int i = 0; i < 9; ++i, ++kind) {
        const int col = 1 + i, row = i % 2 ? 2 : 5;
        cellTurret(c, (kind - 1) % 18 + 1, i % 3 + 1, col, row, i * 40.0 - 80);
    }
    for (int i = 0; i < 6; ++i) walker(c, (chapter - 1) * 7 + 1 + i, 80 + i * 80.0, 60 * 3 + 3, 0.5, false);
    walker(c, (chapter - 1) * 7 + 7, 570, 100, 1.0, false);
    c.save();
    c.translate(760 - 32, 480 - 210 - 80);
    drawHero(c, 1);
    c.restore();
    // The top bar.
    c.rect(0, 0, 800, 66);
    c.fill(c.c("panel_wood"));
    c.newPath();
}

}  // namespace

void addMockupRecipes(Recipes& r) {
    r.add("battle_mockup", battleMockup);
}

}  // namespace artgen
