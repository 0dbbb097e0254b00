"""The compact description of all 96 levels and the layout pass that turns it into roads, grids,
decorations, props and preset turrets.

Each road is (side it enters from, length in cells, bends); a second road also joins the first
somewhere in `join` (fraction of the first road). Seeds pick one of the generator's layouts; the
ones listed in SEEDS were chosen by eye.
"""

import random
import zlib

import pathgen
import waves
from grid import (COLS, FENCE_CELLS, ROWS, TUTORIAL_CELLS, art_to_cells, cells_of, centre, neighbours,
                  parse_path)
from model import ADVENTURE, BOSS, CHALLENGE, SHAPE_NAME, Level, Prop, footprint

# The three layouts everybody knows from the first screens of each mode.
FIXED = {
    "1_1": ("1,2|5,2|5,4|8,4|8,2|11,2|11,4", [
        ".............",
        ".............",
        ".....####..#.",
        ".....#..#..#.",
        ".#####..####.",
        ".............",
        "###.......###"]),
    "T1": ("8,1|1,1|1,5|5,5|5,3|3,3", [
        ".............",
        ".#####.......",
        ".#...#.......",
        ".#.###.......",
        ".#...........",
        ".########....",
        "............."]),
    "B1": ("3,0|6,0|6,2|8,2|8,3|10,3|10,6|7,6|7,5|3,5|3,1", [
        ".......####..",
        "...#####..#..",
        "...#......#..",
        "...#....###..",
        "...#..###....",
        "...#..#......",
        "#######...###"]),
}

# Roads drawn by hand: the card lesson of 1-2 builds on (3, 3) and moves the turret to (12, 3), so
# the road passes by both.
HAND_ROADS = {"1_2": ["0,4|2,4|2,1|6,1|6,5|11,5|11,1|9,1"]}

# Decorated (blocked) cells chosen by hand, key -> cells; other levels get a few from the generator.
DECOR_CELLS = {}

CHALLENGE_FENCE = {8, 9, 10, 14, 15, 21, 22, 23, 29, 30}
BOSS_FENCE = {1, 2, 10, 11, 12, 13, 14}

# Adventure roads per chapter, levels 1..15.
ADVENTURE_ROADS = {
    1: [None,
        [("W", 26, 6)],
        [("S", 27, 6)],
        [("E", 26, 6)],
        [("W", 25, 7)],
        [("E", 24, 6)],
        [("S", 24, 7)],
        [("W", 22, 5), ("E", 12, 3)],
        [("E", 24, 7)],
        [("W", 20, 5), ("S", 12, 2)],
        [("S", 22, 6)],
        [("W", 20, 5), ("E", 14, 3)],
        [("W", 19, 4), ("E", 13, 3)],
        [("E", 19, 5), ("W", 12, 2)],
        [("S", 18, 4), ("W", 13, 3)]],
    2: [[("W", 25, 6)],
        [("E", 24, 6)],
        [("S", 24, 7)],
        [("W", 23, 6)],
        [("W", 20, 5), ("E", 12, 2)],
        [("E", 23, 7)],
        [("S", 20, 5), ("W", 13, 3)],
        [("W", 22, 6)],
        [("E", 19, 5), ("S", 12, 2)],
        [("S", 21, 6)],
        [("W", 19, 4), ("E", 12, 3)],
        [("E", 18, 4), ("W", 13, 3)],
        [("W", 18, 4), ("S", 12, 2)],
        [("E", 17, 4), ("W", 12, 3)],
        [("S", 18, 4), ("E", 12, 2)]],
    3: [[("W", 23, 6)],
        [("E", 23, 7)],
        [("S", 22, 6)],
        [("W", 19, 5), ("E", 12, 2)],
        [("E", 21, 6)],
        [("W", 18, 4), ("S", 12, 2)],
        [("S", 21, 7)],
        [("E", 18, 4), ("W", 12, 3)],
        [("W", 18, 5), ("E", 12, 2)],
        [("W", 20, 6)],
        [("S", 17, 4), ("W", 12, 3)],
        [("E", 17, 4), ("W", 12, 3)],
        [("W", 16, 4), ("E", 12, 3)],
        [("S", 16, 4), ("E", 11, 2)],
        [("E", 16, 4), ("S", 12, 2)]],
}

# Challenge roads, levels 2..30 (level 1 is fixed).
CHALLENGE_ROADS = [None, None,
                   [("E", 22, 6)], [("W", 18, 4), ("E", 12, 2)], [("S", 21, 6)], [("E", 17, 4), ("W", 12, 3)],
                   [("W", 20, 6)], [("S", 17, 4), ("E", 12, 2)], [("W", 20, 5)], [("E", 17, 4), ("W", 11, 2)],
                   [("S", 19, 6)], [("W", 17, 4), ("S", 12, 2)], [("E", 19, 6)], [("W", 16, 4), ("E", 12, 3)],
                   [("S", 16, 4), ("W", 11, 2)], [("W", 18, 6)], [("E", 16, 4), ("S", 11, 2)], [("S", 18, 5)],
                   [("W", 16, 4), ("E", 11, 3)], [("E", 17, 5)], [("S", 15, 3), ("E", 11, 2)],
                   [("W", 16, 4), ("E", 11, 2)], [("E", 17, 6)], [("W", 15, 4), ("S", 11, 2)],
                   [("S", 16, 5)], [("E", 15, 4), ("W", 11, 2)], [("W", 15, 3), ("E", 11, 3)],
                   [("S", 16, 5)], [("E", 15, 4), ("W", 10, 2)], [("S", 15, 4), ("W", 11, 2)],
                   [("W", 14, 3), ("E", 10, 2)]]

# Boss loops, levels 2..21: (box columns lo, rows lo, columns hi, rows hi, cells wanted), dents.
BOSS_RINGS = [None, None,
              ((1, 1, 11, 6, 28), 2), ((0, 0, 8, 6, 24), 2), ((4, 0, 12, 6, 24), 2), ((1, 1, 11, 5, 26), 3),
              ((2, 0, 10, 6, 28), 3), ((0, 1, 9, 6, 24), 2), ((3, 0, 12, 6, 26), 3), ((1, 0, 11, 6, 30), 2),
              ((1, 1, 11, 6, 26), 3), ((0, 1, 8, 6, 22), 2), ((4, 1, 12, 6, 22), 2), ((2, 1, 10, 6, 24), 3),
              ((1, 1, 11, 6, 28), 2), ((0, 0, 9, 6, 24), 3), ((3, 0, 12, 6, 24), 3), ((1, 0, 11, 5, 26), 2),
              ((1, 1, 11, 6, 22), 3), ((0, 0, 10, 6, 26), 2), ((2, 0, 12, 6, 24), 3), ((1, 0, 11, 6, 20), 3)]

# Layout seeds chosen after looking at the candidates (key -> seed); others use the key's hash.
SEEDS = {}

# Turret kind a level unlocks when won (and shows as a preset turret to try).
UNLOCKS = {(1, 2): 3, (1, 3): 4, (1, 4): 5, (1, 5): 6,
           (2, 1): 7, (2, 2): 8, (2, 3): 9, (2, 4): 10, (2, 5): 11, (2, 6): 12,
           (3, 1): 13, (3, 2): 14, (3, 3): 15, (3, 4): 16, (3, 5): 17, (3, 6): 18}


def seed_of(key, part):
    return SEEDS.get(f"{key}/{part}", zlib.crc32(f"{key}/{part}".encode()))


def forbidden_for(level):
    forbid = set(FENCE_CELLS)  # roads keep off the HUD corners in every level
    if level.mode == ADVENTURE and level.chapter == 1 and level.num in (1, 2):
        forbid |= TUTORIAL_CELLS
    return forbid


def make_roads(level, roads):
    forbid = forbidden_for(level)
    # a first road that leaves no room for the second is thrown away for the next candidate
    for attempt in range(30):
        first = pathgen.single(seed_of(level.key, 1) + attempt, roads[0][0], roads[0][1], roads[0][2], forbid)
        if len(roads) == 1:
            return [first]
        side, length, bends = roads[1]
        try:
            return [first, pathgen.second(seed_of(level.key, 2) + attempt, first, side, length, bends, forbid)]
        except RuntimeError:
            continue
    raise RuntimeError(f"{level.key}: no pair of roads")


def make_ring(level, box, dents):
    return [pathgen.ring(seed_of(level.key, 1), box, dents, forbidden_for(level))]


def road_cells(level):
    cells = set()
    for pts in level.paths:
        cells |= set(cells_of(pts))
    if level.loop:
        cells |= set(cells_of([level.paths[0][-1], level.paths[0][0]]))
    return cells


def near_road(cell, road, radius=130.0):
    x, y = centre(cell)
    return sum(1 for q in road if (centre(q)[0] - x) ** 2 + (centre(q)[1] - y) ** 2 <= radius * radius)


def reserved(level):
    if level.mode == ADVENTURE and level.chapter == 1 and level.num in (1, 2):
        return set(TUTORIAL_CELLS)
    return set()


def pick_decor(level, rng, road):
    """A few blocked cells with decorations: trees, rocks, ponds on poor building spots."""
    fence = FENCE_CELLS if level.fence else frozenset()
    taken = road | set(fence) | reserved(level)
    free = [(c, r) for c in range(COLS) for r in range(ROWS) if (c, r) not in taken]
    want = rng.randint(2, 5)
    base = len(road) + len(fence)
    want = max(want, 16 - base)
    want = min(want, 53 - base)
    chosen = set()
    # poor spots first: far from the road, at the map's edge
    ranked = sorted(free, key=lambda cl: (near_road(cl, road), -edge(cl), rng.random()))
    pool = ranked[:max(want * 3, 8)]
    rng.shuffle(pool)
    for cell in pool:
        if len(chosen) >= want:
            break
        if any(n in road for n in neighbours(cell)) and rng.random() < 0.7:
            continue  # leave the roadside to turrets, mostly
        chosen.add(cell)
    return frozenset(chosen)


def edge(cell):
    c, r = cell
    return int(c in (0, COLS - 1)) + int(r in (0, ROWS - 1))


def free_cells(level, road, extra=()):
    fence = FENCE_CELLS if level.fence else frozenset()
    taken = road | set(fence) | set(level.decor) | reserved(level) | set(extra)
    for p in level.props:
        taken |= set(p.cells)
    for _, _, cell in level.presets:
        taken.add(cell)
    return [(c, r) for c in range(COLS) for r in range(ROWS) if (c, r) not in taken]


def best_spots(level, road, count, rng):
    free = free_cells(level, road)
    ranked = sorted(free, key=lambda cl: (-near_road(cl, road), rng.random()))
    return ranked[:count]


def place_prop(level, road, rng, kind, spread=0.5):
    """Anchor of a footprint on free cells near the road, or None."""
    free = set(free_cells(level, road))
    options = []
    for (c, r) in free:
        cells = footprint(kind, (c, r))
        if all(cl in free for cl in cells):
            # keep props apart so each can be targeted on its own
            if any(n in q.cells for cl in cells for n in neighbours(cl) for q in level.props):
                continue
            value = sum(near_road(cl, road) for cl in cells) / len(cells)
            options.append((value, rng.random(), (c, r)))
    if not options:
        return None
    options.sort(reverse=True)
    top = options[:max(1, int(len(options) * spread))]
    return rng.choice(top)[2]


def prop_picture(theme, kind, rng, time=False):
    if time:
        return f"Prop{theme}_Time.png"
    variants = {1: 2, 20: 2, 21: 2, 4: 2, 6: 1, 9: 1}[kind]  # 1x1 variant 3 is the card chest
    return f"Prop{theme}_{SHAPE_NAME[kind]}_{rng.randint(1, variants)}.png"


def build_levels():
    levels = []
    for ch in (1, 2, 3):
        for n in range(1, 16):
            lv = Level(ADVENTURE, ch, n, theme=ch, fence=(ch == 1), paths=[])
            if lv.key in FIXED:
                lv.paths = [parse_path(FIXED[lv.key][0])]
            elif lv.key in HAND_ROADS:
                lv.paths = [parse_path(p) for p in HAND_ROADS[lv.key]]
            else:
                lv.paths = make_roads(lv, ADVENTURE_ROADS[ch][n - 1])
            levels.append(lv)
    for n in range(1, 31):
        theme = 1 + (n - 1) // 10
        lv = Level(CHALLENGE, 4, n, theme=theme, fence=(n in CHALLENGE_FENCE), paths=[])
        lv.paths = [parse_path(FIXED["T1"][0])] if n == 1 else make_roads(lv, CHALLENGE_ROADS[n])
        levels.append(lv)
    for n in range(1, 22):
        theme = 1 + (n - 1) // 7
        lv = Level(BOSS, 5, n, theme=theme, fence=(n in BOSS_FENCE), paths=[])
        lv.paths = [parse_path(FIXED["B1"][0])] if n == 1 else make_ring(lv, *BOSS_RINGS[n])
        levels.append(lv)
    for lv in levels:
        lay_out(lv)
        lv.kill = kill_share(lv)
    return levels


# Gold a level pays at most, as a share of what its cells near the road can take (every one a
# turret of the cheapest kind taken, fully upgraded: a player who builds what the gold pays now
# fills the cells with it). Beyond it a player runs out of cells, not gold, and ends the level rich.
CELLS_GOLD_SHARE = 0.9


def kill_share(level):
    """The share of the kill gold a level pays: 1 unless its gold would outgrow its cells."""
    import sim
    from tables import TURRET
    if level.mode == BOSS:
        return 1.0
    road = road_cells(level)
    kinds = sim.loadout(list(level.unlocked), level.slots)
    reach = max(TURRET[k].levels[0].r for k in kinds) + 18.0  # a monster's body reaches in
    points = [centre(c) for c in road]
    usable = [c for c in free_cells(level, road)
              if any((centre(c)[0] - x) ** 2 + (centre(c)[1] - y) ** 2 <= reach * reach for x, y in points)]
    room = CELLS_GOLD_SHARE * len(usable) * min(TURRET[k].invested(3) for k in kinds)
    kills = sum(2 * g.gold * g.count for w in waves.make_waves(level, 1.0) for g in w)
    if kills <= 0 or level.init_gold + kills <= room:
        return 1.0
    return round(max(0.2, (room - level.init_gold) / kills), 3)


# Monster cards: which cards the props of each adventure level may drop. Walking a chapter in
# order, each level offers the cards of monsters met so far that have been offered least, so every
# card 1..20 drops in two normal levels at least; card 21 comes with the dragon (3-12 on).
_CARD_PLANS = {}


def card_plan(level):
    if level.mode != ADVENTURE:
        return []
    if level.chapter not in _CARD_PLANS:
        _CARD_PLANS[level.chapter] = plan_chapter_cards(level.chapter)
    return _CARD_PLANS[level.chapter].get(level.num, [])


def plan_chapter_cards(chapter):
    offered = {}
    plans = {}
    for n in range(1, 16):
        if chapter == 1 and n == 1:
            continue  # the first lesson stays about building
        probe = Level(ADVENTURE, chapter, n, theme=chapter, fence=False, paths=[])
        kinds = [k for k in waves.roster(probe) if k != 21]
        if chapter == 3 and n >= 12:
            kinds.append(21)
        for k in kinds:
            offered.setdefault(k, 0)
        # least offered first; among equals the newest monster
        ranked = sorted(kinds, key=lambda k: (offered[k], -kinds.index(k)))
        plan = [[ranked[0]]]
        if len(ranked) > 1:
            plan.append([ranked[1]])
        if n >= 12 and len(ranked) > 3:
            plan.append([ranked[2], ranked[3]])
        for cards in plan:
            for k in cards:
                offered[k] += 1
        plans[n] = plan
    return plans


# Hidden levels 13..15 of each chapter ask for these cards (all dropped in levels 1..12).
HIDDEN_CARDS = {
    1: {13: [1, 2], 14: [3, 5, 4], 15: [6, 7, 4, 1]},
    2: {13: [8, 9], 14: [11, 13, 10], 15: [12, 14, 9, 11]},
    3: {13: [15, 16], 14: [18, 17, 19], 15: [20, 19, 16, 15]},
}


def prop_shapes(level, rng):
    t = waves.tier(level)
    if level.mode == ADVENTURE and level.chapter == 1 and level.num <= 2:
        return [1, 1] if level.num == 1 else [1, 20, 21]
    count = 3 + (level.num % 3) + (1 if t > 0.3 else 0)
    pool = [1, 1, 1, 20, 21, 4] + ([4, 6] if t > 0.2 else []) + ([9] if t > 0.45 else [])
    shapes = [rng.choice(pool) for _ in range(count)]
    if level.num % 4 == 0 and level.mode != BOSS:
        shapes[0] = 9 if t > 0.3 else 4  # a treasure worth clearing the way for
    return shapes


def lay_out(level):
    rng = random.Random(seed_of(level.key, "layout"))
    road = road_cells(level)
    fence = set(FENCE_CELLS) if level.fence else set()
    if level.key in FIXED:
        level.blocked = art_to_cells(FIXED[level.key][1])
        level.decor = frozenset(level.blocked - road - fence)
    else:
        level.decor = frozenset(DECOR_CELLS[level.key]) if level.key in DECOR_CELLS else pick_decor(level, rng, road)
        level.blocked = frozenset(road | fence | set(level.decor))
    t = waves.tier(level)
    level.init_gold = waves.init_gold(level, t)
    level.unlocked = tuple(waves.unlocked_at(level))
    level.slots = 1 if level.key == "1_1" else 3
    # a preset turret of the kind this level unlocks, so it can be tried before it is owned
    unlock = UNLOCKS.get((level.chapter, level.num)) if level.mode == ADVENTURE else None
    if unlock and level.key != "1_2":
        cell = best_spots(level, road, 6, rng)[rng.randrange(3, 6)]
        level.presets.append((unlock, 1, cell))
    elif level.mode == CHALLENGE and level.num % 3 == 0:
        kind = [16, 17, 15, 9, 13, 6, 11, 14, 7, 12][(level.num // 3) % 10]
        cell = best_spots(level, road, 8, rng)[rng.randrange(4, 8)]
        level.presets.append((kind, 2, cell))
    elif level.mode == BOSS and level.num % 4 == 2:
        kinds = [k for k in waves.unlocked_at(level) if k > 2]
        cell = best_spots(level, road, 8, rng)[rng.randrange(4, 8)]
        level.presets.append((kinds[-1] if kinds else 1, 2, cell))
    # props
    shapes = prop_shapes(level, rng)
    cards = card_plan(level)
    gold_unit = level.init_gold * 0.035
    for i, kind in enumerate(shapes):
        anchor = place_prop(level, road, rng, kind)
        if anchor is None:
            continue
        cells = footprint(kind, anchor)
        gold = max(5, int(round(gold_unit * len(cells) / 5.0)) * 5)
        prop = Prop(kind, anchor, life=0.0, gold=gold, picture=prop_picture(level.theme, kind, rng))
        if i < len(cards):
            prop.cards = cards[i]
            if kind == 1:
                prop.picture = f"Prop{level.theme}_1x1_3.png"
            prop.chance = 0.5 if len(prop.cards) == 1 else 0.6
        elif level.mode != BOSS and len(cells) >= 2 and i == len(shapes) - 1 and t > 0.05:
            # a supply crate: turrets appear where it stood
            owned = [k for k in level.unlocked if k > 1] or [1]
            tkind = owned[(level.num * 7) % len(owned)]
            prop.dead_tag = 1
            prop.turrets = [(tkind, 1 if t < 0.5 else 2, cells[0])]
            prop.gold = max(5, prop.gold // 2)
        level.props.append(prop)
    if level.mode == BOSS:
        for _ in range(2 + level.num % 2):
            anchor = place_prop(level, road, rng, 1, spread=0.8)
            if anchor is None:
                break
            level.props.append(Prop(1, anchor, life=0.0, gold=max(5, int(gold_unit / 5) * 5),
                                    picture=prop_picture(level.theme, 1, rng, time=True), dead_tag=2))


def set_prop_life(level):
    """Props pay better per life than monsters do, so they are worth a turret's time."""
    hp = paid = 0.0
    for wave in level.waves:
        for g in wave:
            hp += g.count * waves.MONSTER[g.monster].life * g.life
            paid += 2 * g.gold * g.count
    per_gold = hp / max(1.0, paid) if paid else 10.0
    if level.mode == BOSS:
        per_gold = min(per_gold, 8.0 * waves.HP_PER_GOLD)
    for p in level.props:
        p.life = float(max(50, int(round(per_gold * 2 * p.gold * 0.6 / 10.0)) * 10))
