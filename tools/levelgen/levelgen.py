#!/usr/bin/env python3
"""Writes the game's content: the four tables, the five level files, the hidden-level and boss
requirements, the per-level grid data and the 96 Tiled maps, under assets/data/.

    python3 tools/levelgen/levelgen.py           # write everything from the stored tuning
    python3 tools/levelgen/levelgen.py --tune    # re-tune every level's strength first (~2 min)
    python3 tools/levelgen/levelgen.py --check   # write nothing; fail if the committed files differ
    python3 tools/levelgen/levelgen.py --real build/dev/towerdefense
                                                 # then check every level in the real game (below)

--real GAME applies the tuner's rule (tune.py) in the real game: every level is played by the
game's own autoplayer (tools/balance) on the content as it would be written, its limit (the
strength at which the autoplayer starts to lose) is searched by playing, and the level is kept at
the tuner's margin of that limit (boss levels: the tuner's share of the clock left). The factors
on the model's strength are kept in tuning.json ("real", and "real_limit"), so a plain run writes
the same files again. About three minutes on 4 cores; it needs a built game and its asset folder
(--assets, default the one beside GAME).

Only the standard library is used; the output is committed and the build never runs this.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import design  # noqa: E402
import tables  # noqa: E402
import tmx  # noqa: E402
import tune  # noqa: E402
import waves  # noqa: E402
from grid import cells_to_art, path_str  # noqa: E402
from model import ADVENTURE, BOSS, CHALLENGE  # noqa: E402
from tables import MONSTER, fmt  # noqa: E402
from xmlout import Xml  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "assets", "data")
NOTE = tables.GENERATED


def finish(levels, tuning):
    """Waves, boss figures and prop life from the tuned strengths."""
    missing = []
    for lv in levels:
        entry = tuning.get(lv.key)
        if entry is None:
            missing.append(lv.key)
        # The model's strength, times what the check in the real game took off.
        strength = entry["strength"] * entry.get("real", 1.0) if entry else 1.0
        lv.waves = waves.make_waves(lv, strength)
        if lv.mode == BOSS:
            lv.time_limit = waves.boss_time(lv)
            boss = next(g for g in lv.waves[0] if g.boss)
            lv.boss_life = int(round(MONSTER[boss.monster].life * boss.life))
            lv.opens_after = waves.boss_opening(lv.num)
        design.set_prop_life(lv)
    if missing:
        print(f"warning: no tuning for {len(missing)} levels ({', '.join(missing[:5])}...); run --tune",
              file=sys.stderr)


def level_comment(lv):
    roads = "two roads" if len(lv.paths) > 1 else ("a loop" if lv.loop else "one road")
    waves_n = len(lv.waves)
    kinds = sorted({g.monster for w in lv.waves for g in w})
    names = ", ".join(MONSTER[k].name for k in kinds)
    return f"level {lv.num}: {roads}, {waves_n} wave{'s' if waves_n > 1 else ''}; {names}"


def scene_xml(levels, chapter_id):
    x = Xml("Scene", NOTE)
    x.open("ZhangJie", [("ID", chapter_id)])
    for lv in levels:
        x.comment(level_comment(lv))
        x.open("GuanQia", [("ID", lv.num), ("background", lv.theme), ("AllWave", len(lv.waves)),
                           ("InitGold", lv.init_gold), ("BatteryIsTrue", 1 if lv.presets else 0)])
        x.open("Paths")
        for i, pts in enumerate(lv.paths, start=1):
            x.leaf("Path", [("ID", i), ("Str", path_str(pts))])
        x.close()
        if lv.presets:
            x.open("Batterys")
            for kind, level, (c, r) in lv.presets:
                x.leaf("Battery", [("BatteryID", kind), ("Level", level), ("X", c), ("Y", r)])
            x.close()
        x.open("Props")
        for p in lv.props:
            px, py = p.point
            hw, hh = p.half
            attrs = [("ID", p.kind), ("X", p.anchor[0]), ("Y", p.anchor[1]), ("Gold", p.gold),
                     ("Kard", fmt(p.chance)), ("KardID", ",".join(map(str, p.cards)) if p.cards else "0"),
                     ("Life", fmt(p.life)), ("PointX", fmt(px)), ("PointY", fmt(py)), ("PictrueName", p.picture),
                     ("HitH", fmt(hh)), ("HitW", fmt(hw)), ("Dead_Tag", p.dead_tag)]
            if p.dead_tag == 1:
                x.open("Prop", attrs)
                x.open("Batterys")
                for kind, level, (c, r) in p.turrets:
                    x.leaf("Battery", [("BatteryID", kind), ("Level", level), ("X", c), ("Y", r)])
                x.close()
                x.close()
            else:
                x.leaf("Prop", attrs)
        x.close()
        x.open("Waves")
        for w, groups in enumerate(lv.waves, start=1):
            x.open("Wave", [("WaveID", w)])
            for g in groups:
                x.leaf("Monster", [("DeadGold", g.gold), ("MonsterID", g.monster), ("MonsterNum", g.count),
                                   ("MonsterLife", fmt(g.life)), ("MonsterSpeed", fmt(g.speed)),
                                   ("MonsterPath", g.path), ("BOSS", int(g.boss)), ("Elite", int(g.elite))])
            x.close()
        x.close()
        x.close()
    return x.text()


def hidden_xml(levels):
    x = Xml("HiddenBarriers", NOTE)
    for ch in (1, 2, 3):
        x.comment(f"chapter {ch}: monster cards that open the hidden levels")
        x.open("Chapters", [("ID", ch)])
        for n in (13, 14, 15):
            cards = design.HIDDEN_CARDS[ch][n]
            x.leaf("Level", [("ID", n), ("OpenNum", len(cards))] +
                   [(f"OpenNum_{i}", c) for i, c in enumerate(cards, start=1)])
        x.close()
    x.comment("boss levels: adventure chapter and level to win first, boss life shown, seconds allowed")
    x.open("Chapters", [("ID", 5)])
    for lv in levels:
        if lv.mode != BOSS:
            continue
        c, n = lv.opens_after
        x.leaf("Level", [("ID", lv.num), ("OpenNum", 4), ("OpenNum_1", c), ("OpenNum_2", n),
                         ("OpenNum_3", lv.boss_life), ("OpenNum_4", lv.time_limit)])
    x.close()
    return x.text()


def grid_xml(levels):
    x = Xml("Grids", NOTE)
    x.comment("One Level per playable level: Chapter 1..3 adventure, 4 challenge, 5 boss; ID the level;")
    x.comment("Map the tiled map; Fence 1 = the bottom fence (its six corner cells are blocked too).")
    x.comment("Row Y (6 top .. 0 bottom), character k is column k: '#' nothing may be built, '.' buildable.")
    for lv in levels:
        x.open("Level", [("Chapter", lv.chapter), ("ID", lv.num), ("Map", lv.map_file),
                         ("Fence", 1 if lv.fence else 0)])
        for i, row in enumerate(cells_to_art(lv.blocked)):
            x.leaf("Row", [("Y", 6 - i)], text=row)
        x.close()
    return x.text()


CHECK_ONLY = False
DIFFERENT = []


def write(rel, text):
    path = os.path.join(DATA, rel)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old == text:
        return 0
    if CHECK_ONLY:
        DIFFERENT.append(rel)
        return 1
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return 1


def level_files(levels):
    """The files that follow from the levels' strengths: path under assets/data -> text."""
    out = {"XML/Battery.xml": tables.battery_xml(), "XML/Bullets.xml": tables.bullets_xml(),
           "XML/Buff.xml": tables.buff_xml(), "XML/Monster.xml": tables.monster_xml()}
    files = {1: "XML/Scene.xml", 2: "XML/Scene_2.xml", 3: "XML/Scene_3.xml", 4: "XML/Scene_4.xml",
             5: "XML/Scene_Boss.xml"}
    for chapter, name in files.items():
        out[name] = scene_xml([lv for lv in levels if lv.chapter == chapter], chapter)
    out["XML/HiddenBarriers.xml"] = hidden_xml(levels)
    out["XML/Grid.xml"] = grid_xml(levels)
    return out


REAL_ROUNDS = 9  # rounds of the search for each level's limit


def real_check(tuning, game, assets, jobs):
    """The tuner's rule in the real game: each level's limit (the strength at which the game's own
    autoplayer starts to lose) is searched by playing, and the level is kept at the tuner's margin
    of it; a boss level is set so the autoplayer beats it with the tuner's share of the clock left.
    The factor on the model's strength goes to tuning.json as "real", the real limit as
    "real_limit"; a level the autoplayer then loses is made weaker until it wins."""
    sys.path.insert(0, os.path.join(ROOT, "tools", "balance"))
    import balance  # noqa: E402
    import math
    import shutil
    import tempfile
    assets = assets or os.path.join(os.path.dirname(os.path.abspath(game)), "assets")
    folder = tempfile.mkdtemp(prefix="td-levelgen-real-")
    for name in os.listdir(assets):
        if name != "XML":
            os.symlink(os.path.join(assets, name), os.path.join(folder, name))
    shutil.copytree(os.path.join(assets, "XML"), os.path.join(folder, "XML"))
    plan = {lv.key: lv for lv in design.build_levels()}
    ids = {k: ({ADVENTURE: 2, CHALLENGE: 1, BOSS: 3}[lv.mode], lv.chapter, lv.num) for k, lv in plan.items()}

    def play(factors):
        for k, f in factors.items():
            tuning[k]["real"] = f
        levels = design.build_levels()
        finish(levels, tuning)
        for rel, text in level_files(levels).items():
            with open(os.path.join(folder, rel), "w", encoding="utf-8") as f:
                f.write(text)
        keys = list(factors)
        results = balance.sweep(game, [ids[k] for k in keys], jobs, nothing_too=False, assets=folder)
        for k, r in zip(keys, results):
            why = balance.problem(r, False)
            if why:
                sys.exit(f"{k}: {why}\n{r['stderr'][-2000:]}")
        return dict(zip(keys, results))

    def harder_ok(k, r):
        """True when the level may be made harder: won, and for a boss more clock left than aimed at."""
        p = r["play"]
        if plan[k].mode == BOSS:
            return p["won"] and p["boss_time"] / max(p["boss_limit"], 1.0) > tune.boss_target(plan[k])
        return p["won"]

    # Factors on the model's strength: a normal level starts at the model's limit (strength / margin).
    factor = {k: 1.0 if plan[k].mode == BOSS else 1.0 / tuning[k]["margin"] for k in plan}
    lo, hi = {}, {}
    for round_ in range(1, REAL_ROUNDS + 1):
        results = play(dict(factor))
        for k, r in results.items():
            if harder_ok(k, r):
                lo[k] = factor[k]
                factor[k] = math.sqrt(lo[k] * hi[k]) if k in hi else factor[k] * 1.6
            else:
                hi[k] = factor[k]
                factor[k] = math.sqrt(lo[k] * hi[k]) if k in lo else factor[k] / 1.6
        open_ = sum(1 for k in plan if k not in lo or k not in hi)
        print(f"real game, round {round_}: {open_} levels not bracketed yet")
    final = {}
    for k, lv in plan.items():
        if k not in lo:
            sys.exit(f"{k}: not won in the real game at any strength tried")
        # A normal level at the tuner's margin of its real limit; a boss level at its found factor.
        final[k] = lo[k] if lv.mode == BOSS else lo[k] * tuning[k]["margin"]
        tuning[k]["real_limit"] = round(lo[k] * tuning[k]["strength"], 4) if lv.mode != BOSS else None
    for round_ in range(1, 4):
        results = play(dict(final))
        lost = [k for k, r in results.items() if not r["play"]["won"]]
        print(f"real game, check {round_}: {len(plan) - len(lost)} of {len(plan)} won"
              + (f"; weaker: {' '.join(lost)}" if lost else ""))
        if not lost:
            break
        for k in lost:
            final[k] *= 0.9
    for k in plan:
        tuning[k]["real"] = round(final[k], 4)
    shutil.rmtree(folder)
    return tuning


def lv_mode(key):
    return BOSS if key.startswith("B") else CHALLENGE if key.startswith("T") else ADVENTURE


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tune", action="store_true", help="re-tune every level with the reference player")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--report", action="store_true", help="print the tuning table")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if a committed file differs")
    ap.add_argument("--real", metavar="GAME", help="then check every level in the real game (see above)")
    ap.add_argument("--assets", help="with --real: the game's asset folder")
    args = ap.parse_args()
    global CHECK_ONLY
    CHECK_ONLY = args.check
    tuning = tune.tune_all(args.jobs) if args.tune else tune.load()
    if args.tune:
        for entry in tuning.values():
            entry.pop("real", None)  # a new model tuning is checked afresh
            entry.pop("real_limit", None)
    if args.real:
        tuning = real_check(tuning, args.real, args.assets, args.jobs)
    if args.tune or args.real:
        tune.save(tuning)
    levels = design.build_levels()
    finish(levels, tuning)
    changed = 0
    for rel, text in level_files(levels).items():
        changed += write(rel, text)
    for name, text in tmx.tileset_files().items():
        changed += write("Map/" + name, text)
    for lv in levels:
        if tmx.kept_by_hand(os.path.join(DATA, lv.map_file)):
            print(f"{lv.map_file}: kept (finished by hand)")
            continue
        changed += write(lv.map_file, tmx.map_text(lv))
    if CHECK_ONLY:
        for rel in DIFFERENT:
            print(f"{rel}: differs from what the generator writes")
        print(f"{len(levels)} levels; {changed} committed files differ under {os.path.relpath(DATA, ROOT)}")
        if changed:
            sys.exit(1)
        return
    print(f"{len(levels)} levels; {changed} files changed under {os.path.relpath(DATA, ROOT)}")
    if args.report:
        for lv in levels:
            e = tuning.get(lv.key, {})
            top = e.get("limit")
            print(f"{lv.key:5} strength {e.get('strength', 0):8.3f} margin {e.get('margin')} "
                  f"limit {top if top is not None else '-'} lives {e.get('lives')} time left {e.get('time_left')}")


if __name__ == "__main__":
    main()
