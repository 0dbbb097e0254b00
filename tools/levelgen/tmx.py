"""Tiled maps: one .tmx per level over a shared .tsx tileset per theme.

The map is 13 x 8 tiles of 120 pixels (60 design units at the game's density of 2): 780 x 480
design units, drawn centred on (400, 240), so its columns fall exactly on the grid's columns
(x 10 .. 790) and its bottom seven rows on the grid's rows; the top row lies under the top bar.

Tile ids (the same in every theme's tileset, 8 columns):
  0..15  road, by the sides it joins: N = 1, E = 2, S = 4, W = 8 (a one-sided tile ends the road)
  16..19 buildable ground, with the faint square of a building plot
  20..23 plain ground (under decorations, fence corners, the top row)
  24..31 decorations (second layer), on blocked cells that are not road
  32, 33 the monsters' entrance and the hero's pad (second layer, on road cells)
Every tile says what it is in its "kind" property (and road tiles their "links"), so a map edited
in Tiled can be checked against the level's grid.
"""

import hashlib
import os
import re

from grid import COLS, FENCE_CELLS, ROWS
from xml.sax.saxutils import quoteattr

TILE = 120
MAP_ROWS = ROWS + 1  # the extra top row under the HUD
SETS = {1: "Meadow", 2: "Desert", 3: "Snow"}
DECOR_NAMES = {
    1: ["tree", "bush", "rock", "flowers", "pond", "stump", "log", "mushrooms"],
    2: ["cactus", "boulder", "skull", "dune", "bones", "palm", "pot", "crystals"],
    3: ["pine", "ice rock", "snowman", "frozen pond", "drift", "crystal", "sled", "lantern"],
}
ROAD, PLOT, GROUND, DECOR, ENTRANCE, PAD = 0, 16, 20, 24, 32, 33
TILE_COUNT = 40
COLUMNS = 8


def tileset_name(theme, dusk):
    return SETS[theme] + ("Dusk" if dusk else "")


def image_name(theme, dusk):
    return f"Tiles_{tileset_name(theme, dusk)}.png"


def links_text(mask):
    return "".join(side for bit, side in ((1, "N"), (2, "E"), (4, "S"), (8, "W")) if mask & bit)


def tsx_text(theme, dusk):
    name = tileset_name(theme, dusk)
    rows = TILE_COUNT // COLUMNS
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<tileset version="1.8" tiledversion="1.8.2" name="{name}" tilewidth="{TILE}" '
             f'tileheight="{TILE}" tilecount="{TILE_COUNT}" columns="{COLUMNS}">',
             f' <image source="{image_name(theme, dusk)}" width="{TILE * COLUMNS}" height="{TILE * rows}"/>']
    for i in range(TILE_COUNT):
        props = tile_props(theme, i)
        lines.append(f' <tile id="{i}">')
        lines.append("  <properties>")
        for k, v in props:
            lines.append(f"   <property name={quoteattr(k)} value={quoteattr(v)}/>")
        lines.append("  </properties>")
        lines.append(" </tile>")
    lines.append("</tileset>")
    return "\n".join(lines) + "\n"


def tile_props(theme, i):
    if i < 16:
        return [("kind", "road"), ("links", links_text(i))]
    if i < 20:
        return [("kind", "plot")]
    if i < 24:
        return [("kind", "ground")]
    if i < 32:
        return [("kind", "decor"), ("name", DECOR_NAMES[theme][i - 24])]
    if i == ENTRANCE:
        return [("kind", "mark"), ("name", "entrance")]
    if i == PAD:
        return [("kind", "mark"), ("name", "hero pad")]
    return [("kind", "spare")]


def cell_hash(key, cell, salt):
    digest = hashlib.md5(f"{key}:{cell[0]},{cell[1]}:{salt}".encode()).digest()
    return int.from_bytes(digest[:4], "little")


def layers(level):
    """Ground and decoration tile ids (or None) for every map cell, top map row first."""
    from grid import road_links

    links = road_links(level.paths, loop=level.loop)
    fence = FENCE_CELLS if level.fence else frozenset()
    ground, decor = [], []
    starts = {pts[0] for pts in level.paths}
    hero = level.paths[0][-1]
    for mr in range(MAP_ROWS):
        g_row, d_row = [], []
        r = ROWS - mr  # map row 0 is the band above grid row 6
        for c in range(COLS):
            cell = (c, r)
            h = cell_hash(level.key, cell, "g")
            d = None
            if r >= ROWS:
                g = GROUND + h % 4
                if h % 7 == 0:
                    d = DECOR + cell_hash(level.key, cell, "d") % 8
            elif cell in links:
                mask = 0
                for (nc, nr) in links[cell]:
                    mask |= {(0, 1): 1, (1, 0): 2, (0, -1): 4, (-1, 0): 8}[(nc - c, nr - r)]
                g = ROAD + mask
                if not level.loop and cell in starts:
                    d = ENTRANCE
                elif not level.loop and cell == hero:
                    d = PAD
            elif cell in level.blocked:
                g = GROUND + h % 4
                if cell not in fence:
                    d = DECOR + cell_hash(level.key, cell, "d") % 8
            else:
                g = PLOT + h % 4
            g_row.append(g)
            d_row.append(d)
        ground.append(g_row)
        decor.append(d_row)
    return ground, decor


def csv(rows):
    return ",\n".join(",".join(str(0 if t is None else t + 1) for t in row) for row in rows)


def map_text(level):
    dusk = level.mode == "boss"
    tsx = tileset_name(level.theme, dusk) + ".tsx"
    ground, decor = layers(level)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="{COLS}" height="{MAP_ROWS}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" nextlayerid="3" nextobjectid="1">
 <properties>
  <property name="level" value="{level.key}"/>
 </properties>
 <tileset firstgid="1" source="{tsx}"/>
 <layer id="1" name="Ground" width="{COLS}" height="{MAP_ROWS}">
  <data encoding="csv">
{csv(ground)}
</data>
 </layer>
 <layer id="2" name="Decor" width="{COLS}" height="{MAP_ROWS}">
  <data encoding="csv">
{csv(decor)}
</data>
 </layer>
</map>
"""


def kept_by_hand(path):
    """A map whose "keep" property is true was finished in Tiled: the generator leaves it alone."""
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        head = f.read(2000)
    return re.search(r'<property name="keep" (type="bool" )?value="true"/>', head) is not None


def tileset_files():
    out = {}
    for theme in SETS:
        for dusk in (False, True):
            out[tileset_name(theme, dusk) + ".tsx"] = tsx_text(theme, dusk)
    return out
