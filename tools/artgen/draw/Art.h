#pragma once
// Pieces that several families share: icons, stars, panels, and the characters that also appear
// on cards, portraits and help pages.

#include <string>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace artgen {

// A simple icon centred at (cx, cy), `size` across, light on a coloured button.
void drawIcon(Canvas& c, const std::string& icon, double cx, double cy, double size);
// A five-pointed star with outline; `lit` false draws the empty grey socket.
void drawStar(Canvas& c, double cx, double cy, double r, bool lit);
// Wooden window with a cream inset, the look of every panel.
void drawPanel(Canvas& c, double x, double y, double w, double h, double radius = 18);
// A pill or rounded button in a named palette colour.
void drawButtonShape(Canvas& c, double x, double y, double w, double h, const Color& base, double radius);
// A coin (gold disc with a rim).
void drawCoin(Canvas& c, double cx, double cy, double r);
// Overlapping circles filled as one shape with a single outline round the outside, shaded low
// right and lit top left: clouds, bushes, tree crowns, smoke.
void drawPuffs(Canvas& c, const std::vector<Pt>& centres, const std::vector<double>& radii, const Color& col,
               double outline);
// A padlock.
void drawLock(Canvas& c, double cx, double cy, double size);

// Monster `id` (1..21) walk frame `frame` (1..3), facing right, feet at 10 % of the box height.
void drawMonster(Canvas& c, int id, int frame, double w, double h);
// Frame size of a monster kind in design units (the manifest carries the same numbers).
void monsterBox(int id, double& w, double& h);

// Turret head of `kind` at `level`, pointing up, centred in a 64 x 80 box at the origin.
void drawTurretHead(Canvas& c, int kind, int level, int frame);
// Turret base in a 56 x 56 box at the origin.
void drawTurretBase(Canvas& c, int kind);
const Color& turretColor(const Canvas& c, int kind);

// The hero, frame 1..15 (5 idle frames per damage state), in a 64 x 80 box.
void drawHero(Canvas& c, int frame);

// A tree (meadow), cactus (desert) or pine (snow) standing at (x, y), about `s` tall.
void drawTree(Canvas& c, double x, double y, double s, const std::string& theme);

// Scenery of a chapter theme ("meadow", "desert", "snow", "dusk") filling w x h.
void drawScenery(Canvas& c, const std::string& theme, double w, double h, unsigned seed);

}  // namespace artgen
