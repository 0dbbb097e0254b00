"""Sets each level's strength from the reference player (sim.py).

For every level the tuner finds the strength at which the reference player just stops winning
(its limit), then keeps the level at a fraction of it: the margin. The margin rises through the
game, which is what "steadily harder" means here: early levels leave the player a lot of room,
late ones little. Boss levels are measured the same way against their time limit.
"""

import json
import multiprocessing
import os

import design
import sim
import waves
from model import BOSS, CHALLENGE

TUNING_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tuning.json")


def margin(level):
    t = waves.tier(level)
    if level.mode == CHALLENGE:
        return round(0.72 + 0.14 * (level.num - 1) / 29.0, 3)
    if level.mode == BOSS:
        return round(0.55 + 0.25 * (level.num - 1) / 20.0, 3)
    if level.key == "1_1":
        return 0.35  # the first lesson
    # Hidden levels ask what the chapter's end asks, so the next chapter's first level is not
    # easier than they are.
    if level.hidden:
        t = min(t, level.chapter / 3.0)
    return round(0.45 + 0.32 * t, 3)


def battle_for(level, strength, seed=1):
    ws = waves.make_waves(level, strength)
    road = design.road_cells(level)
    free = design.free_cells(level, road)
    kinds = sim.loadout(list(level.unlocked), level.slots)
    first = None
    if level.key == "1_1":
        first = (1, (3, 3), 1, False)  # the building lesson: a turret on (3, 3), upgraded once
    elif level.key == "1_2":
        first = (1, (12, 3), 2, True)  # the card lesson: built, topped by card, moved to (12, 3)
        ws = ws[1:]  # its first wave is the lesson's scripted loss, repaired by the card
    return sim.Battle(level, ws, kinds, seed=seed, free_cells=free,
                      boss_time=waves.boss_time(level), first_build=first)


def outcome(level, strength):
    r = battle_for(level, strength).run()
    return r


def limit(level):
    lo, hi = 0.05, 1.0
    # grow the bracket until the player loses
    while outcome(level, hi)["won"] and hi < 200:
        lo, hi = hi, hi * 2.0
    for _ in range(14):
        mid = (lo * hi) ** 0.5
        if outcome(level, mid)["won"]:
            lo = mid
        else:
            hi = mid
    return lo


_LEVELS = {}


def boss_target(level):
    """Share of the time limit the reference player should have left: half at first, a third at the end."""
    return round(0.5 - 0.2 * (level.num - 1) / 20.0, 3)


def boss_strength(level):
    target = boss_target(level)

    def left(s):
        r = outcome(level, s)
        return (r["time_left"] or 0.0) / waves.boss_time(level) if r["won"] else 0.0

    lo, hi = 0.05, 1.0
    while left(hi) > target and hi < 2000:
        lo, hi = hi, hi * 2.0
    for _ in range(14):
        mid = (lo * hi) ** 0.5
        if left(mid) > target:
            lo = mid
        else:
            hi = mid
    return lo


def tune_one(key):
    if not _LEVELS:
        _LEVELS.update({lv.key: lv for lv in design.build_levels()})
    level = _LEVELS[key]
    if level.mode == BOSS:
        strength = boss_strength(level)
        r = outcome(level, strength)
        return key, {"limit": None, "margin": boss_target(level), "strength": round(strength, 4),
                     "lives": r["lives"], "time_left": round(r["time_left"] or 0.0, 1), "won": r["won"]}
    top = limit(level)
    strength = top * margin(level)
    r = outcome(level, strength)
    return key, {"limit": round(top, 4), "margin": margin(level), "strength": round(strength, 4),
                 "lives": r["lives"], "time_left": r["time_left"], "won": r["won"]}


def tune_all(jobs=8):
    keys = [lv.key for lv in design.build_levels()]
    with multiprocessing.Pool(jobs) as pool:
        results = dict(pool.map(tune_one, keys))
    save(results)
    return results


def save(results):
    with open(TUNING_FILE, "w") as f:
        json.dump(results, f, indent=1, sort_keys=True)
        f.write("\n")


def load():
    if not os.path.exists(TUNING_FILE):
        return {}
    with open(TUNING_FILE) as f:
        return json.load(f)
