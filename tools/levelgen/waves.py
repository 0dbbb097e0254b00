"""Waves, starting gold and unlocks: the difficulty curve.

Every level has a tier t: 0 at the first level, 1 at the end of chapter 3 (challenge levels run
from 0.75 to 1.1). Waves, monster counts, gold and speed follow t by formula; the life factor of
every wave is then scaled by one number per level, the level's strength, which the tuner sets so
that the reference player keeps the margin the curve asks for (see tune.py).
"""

from model import ADVENTURE, BOSS, CHALLENGE, Group
from tables import MONSTER

CHAPTER_KINDS = {1: list(range(1, 8)), 2: list(range(8, 15)), 3: list(range(15, 22))}

# Roles inside a chapter's seven kinds (offsets 0..6): plain, tougher, fast, tank, swarm, quick-tough,
# heavy. Chapters 2 and 3 use their own order of the same roles.
ROLE = {
    1: {"plain": 1, "tough": 2, "fast": 3, "tank": 4, "swarm": 5, "brute": 6, "heavy": 7},
    2: {"plain": 8, "tough": 9, "brute": 10, "fast": 11, "tank": 12, "swarm": 13, "heavy": 14},
    3: {"plain": 15, "tank": 16, "swarm": 17, "brute": 18, "fast": 19, "heavy": 20, "dragon": 21},
}

# Which kinds a chapter's level n has met so far (new kinds arrive one by one).
INTRO = {
    1: [("plain", 1), ("tough", 2), ("fast", 3), ("swarm", 4), ("tank", 5), ("brute", 6), ("heavy", 8)],
    2: [("plain", 1), ("tough", 1), ("fast", 2), ("brute", 3), ("swarm", 4), ("tank", 5), ("heavy", 7)],
    3: [("plain", 1), ("fast", 1), ("swarm", 2), ("tank", 3), ("brute", 4), ("heavy", 7), ("dragon", 13)],
}

# Adventure levels whose last wave brings the chapter's boss.
BOSS_WAVE_LEVELS = {6, 12, 15}

# Level of each chapter after which boss k opens (k = 1..7 of the chapter).
BOSS_OPENS_AT = [2, 3, 5, 6, 8, 10, 12]


def tier(level):
    if level.mode == ADVENTURE:
        c, n = level.chapter, level.num
        base = (c - 1) + ((n - 1) / 12.0 if n <= 12 else 1.0 + (n - 13) * 0.04)
        return base / 3.0
    if level.mode == CHALLENGE:
        return 0.75 + 0.35 * (level.num - 1) / 29.0
    c, lv = boss_opening(level.num)
    return ((c - 1) + (lv - 1) / 12.0) / 3.0


def boss_opening(n):
    return (n - 1) // 7 + 1, BOSS_OPENS_AT[(n - 1) % 7]


def roster(level):
    """Monster kinds a level may field."""
    if level.mode == ADVENTURE:
        c, n = level.chapter, level.num
        return [ROLE[c][role] for role, first in INTRO[c] if n >= first]
    if level.mode == CHALLENGE:
        # challenge opens late in chapter 3: desert and snow monsters, the snow ones taking over
        n = level.num
        if n <= 10:
            return [9, 10, 11, 13, 15, 16, 17, 18, 19]
        if n <= 20:
            return [9, 10, 11, 12, 15, 16, 17, 18, 19]
        return [15, 16, 17, 18, 19, 10, 12]
    c = (level.num - 1) // 7 + 1
    return [k for k in CHAPTER_KINDS[c] if k != level.num and k != 21] or [CHAPTER_KINDS[c][0]]


def unlocked_at(level):
    """Turret kinds the player owns when meeting the level for the first time."""
    if level.mode == ADVENTURE and level.chapter == 1 and level.num == 1:
        return [1]
    if level.mode == ADVENTURE:
        c, n = level.chapter, min(level.num, 13)
        count = {1: min(2 + max(0, n - 2), 6), 2: min(6 + max(0, n - 1), 12), 3: min(12 + max(0, n - 1), 18)}[c]
        return list(range(1, count + 1))
    if level.mode == CHALLENGE:
        return list(range(1, 19))
    c, lv = boss_opening(level.num)
    # the boss opens once level lv is won, and that win may itself unlock a kind
    done = {1: min(2 + max(0, lv - 1), 6), 2: min(6 + lv, 12), 3: min(12 + lv, 18)}[c]
    return list(range(1, done + 1))


def wave_count(level, t):
    if level.mode == BOSS:
        return 1
    if level.mode == CHALLENGE:
        return round(16 + 12 * (level.num - 1) / 29.0)
    if level.chapter == 1 and level.num <= 2:
        return 6 + level.num - 1
    return round(6 + 14 * t) + (2 if level.num >= 13 else 0)


def init_gold(level, t):
    if level.mode == ADVENTURE and level.chapter == 1 and level.num == 1:
        return 260  # a turret, its upgrade in the lesson, and one more
    if level.mode == CHALLENGE:
        return round10(1100 + 800 * (level.num - 1) / 29.0)
    if level.mode == BOSS:
        return round10(700 + 2100 * t)
    return round10(300 + 850 * t)


def gold_factor(t):
    return 1.0 + 0.9 * t


def round10(x):
    return int(round(x / 10.0)) * 10


WAVE_STYLES = ["mixed", "plain", "rush", "mixed", "heavy", "swarm"]


# Monster life per gold the player can have spent by a wave (at strength 1). Tuned so that
# strength 1 is about where the reference player starts to lose.
HP_PER_GOLD = 7.0
RAMP = 0.45  # the last wave of a level is this much heavier, relative to the gold, than the first


def make_waves(level, strength):
    """All waves of a level; `strength` scales the life of every monster in them."""
    t = tier(level)
    if level.mode == BOSS:
        return boss_waves(level, strength, t)
    kinds = roster(level)
    total = wave_count(level, t)
    two = len(level.paths) > 1
    gf = gold_factor(t)
    waves = []
    budget = float(init_gold(level, t))
    for w in range(1, total + 1):
        p = (w - 1) / max(1, total - 1)
        count = round((6 + 4 * t) + (7 + 10 * t) * p)
        if level.mode == ADVENTURE and level.chapter == 1 and level.num == 2 and w == 1:
            count = 8  # the card lesson's first wave must get six past the hero
        speed = round(1.0 + 0.12 * p + 0.08 * t, 2)
        style = WAVE_STYLES[(w - 1) % len(WAVE_STYLES)] if w > 2 else "plain"
        groups = []
        # the last waves' gold comes when there is little left to buy: half of it in the wave
        # before the last, a quarter in the last (an elite's too)
        late = {total: 0.25, total - 1: 0.5}.get(w, 1.0)
        picks = pick_kinds(kinds, style, w)
        shares = {1: [1.0], 2: [0.6, 0.4], 3: [0.45, 0.35, 0.2]}[len(picks)]
        for kind, share in zip(picks, shares):
            m = MONSTER[kind]
            # heavier kinds come in fewer numbers
            weight = (m.life / MONSTER[kinds[0]].life) ** 0.6
            n = max(1, round(count * share / weight * (1.5 if style == "swarm" else 1.0)))
            gold = max(1, round(m.gold * gf * (1.0 + 0.25 * p) * level.kill * late))
            groups.append(Group(kind, n, 1.0, speed, gold))
        if level.mode == ADVENTURE and level.num in BOSS_WAVE_LEVELS and w == total:
            heavy = boss_kind(level)
            # it dies last, when its gold can buy nothing: it pays as an ordinary one
            groups.append(Group(heavy, 1, 9.0, 1.0, round(MONSTER[heavy].gold * gf * level.kill), boss=True))
        elif t >= 0.08 and w % 4 == 0:
            tough = max((k for k in kinds if k != 21), key=lambda k: MONSTER[k].life)
            groups.append(Group(tough, 1, 3.0, speed, max(1, round(MONSTER[tough].gold * gf * 3 * level.kill * late)),
                                elite=True))
        # the wave's life follows what the player can have spent by now
        hp_at_1 = sum(g.count * weighted_life(g) for g in groups if not (g.boss or g.elite))
        factor = strength * HP_PER_GOLD * budget * (1.0 + RAMP * p) / hp_at_1
        for g in groups:
            g.life = round(g.life * factor, 2)
        budget += sum(2 * g.gold * g.count for g in groups)
        if two:
            groups = split_paths(groups, w)
        waves.append(groups)
    return waves


def weighted_life(g):
    """Life of one monster of a group at factor 1, counting fast walkers as tougher."""
    m = MONSTER[g.monster]
    return m.life * g.life * (m.speed * g.speed / 40.0) ** 0.7


def boss_kind(level):
    c = level.chapter
    if level.mode == ADVENTURE and c == 3 and level.num >= 12:
        return 21
    return ROLE[c]["heavy"]


def pick_kinds(kinds, style, w):
    """One to three monster kinds for a wave of the given style."""
    ordinary = [k for k in kinds if k not in (7, 14, 20, 21)] or kinds
    newest = ordinary[-1]
    fast = [k for k in ordinary if MONSTER[k].speed >= 56]
    heavy = [k for k in ordinary if MONSTER[k].life >= 2.2 * MONSTER[ordinary[0]].life]
    swarm = [k for k in ordinary if MONSTER[k].life <= 0.8 * MONSTER[ordinary[0]].life]
    rot = ordinary[(w * 3) % len(ordinary)]
    if style == "plain":
        picks = [ordinary[(w - 1) % len(ordinary)]]
    elif style == "rush" and fast:
        picks = [fast[w % len(fast)], rot]
    elif style == "heavy" and heavy:
        picks = [heavy[w % len(heavy)], rot]
    elif style == "swarm" and swarm:
        picks = [swarm[w % len(swarm)], rot]
    else:
        picks = [rot, newest]
        if len(ordinary) >= 4 and w > 6:
            picks.append(ordinary[(w * 5) % len(ordinary)])
    out = []
    for k in picks:
        if k not in out:
            out.append(k)
    return out


def split_paths(groups, w):
    """Two roads: groups alternate between them; a lone group is split in two."""
    if len(groups) == 1 and groups[0].count >= 2:
        g = groups[0]
        a = g.count // 2
        groups = [Group(g.monster, g.count - a, g.life, g.speed, g.gold),
                  Group(g.monster, a, g.life, g.speed, g.gold)]
    for i, g in enumerate(groups):
        g.path = 1 + ((i + w) % 2)
    return groups


def boss_waves(level, strength, t):
    n = level.num
    kinds = roster(level)
    gf = gold_factor(t)
    esc = kinds[(n * 2) % len(kinds)]
    esc2 = kinds[(n * 3 + 1) % len(kinds)]
    m1, m2 = MONSTER[esc], MONSTER[esc2]
    life = max(1.0, strength ** 0.5)
    lead = Group(esc, 6 + n // 4, round(life, 2), 1.0, max(1, round(m1.gold * gf)))
    boss = Group(n, 1, round(strength * 12.0, 2), 0.9, 0, boss=True)
    tail = Group(esc2, 4 + n // 5, round(life * 1.2, 2), 1.05, max(1, round(m2.gold * gf)))
    return [[lead, boss, tail]]


def boss_time(level):
    return 120 + 8 * (level.num - 1)
