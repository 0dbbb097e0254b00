#!/usr/bin/env python3
"""Writes the game's content: the four tables, the five level files, the hidden-level and boss
requirements, the per-level grid data and the 96 Tiled maps, under assets/data/.

    python3 tools/levelgen/levelgen.py           # write everything from the stored tuning
    python3 tools/levelgen/levelgen.py --tune    # re-tune every level's strength first (~2 min)
    python3 tools/levelgen/levelgen.py --check   # write nothing; fail if the committed files differ
    python3 tools/levelgen/levelgen.py --real build/dev/towerdefense
                                                 # then check every level in the real game (below)

--real GAME applies the tuner's rule (tune.py) in the real game: every level is played by the
game's own autoplayer and by its plainer player (tools/balance), each on three seeds, on the
content as it would be written; each one's limit (the strength at which it starts to lose; a boss
level: at which the clock runs out) is searched by playing, and the level is kept at the tuner's
margin of the lower limit (boss levels: the tuner's share of the clock left, as a share of the
limit's strength). The factors on the model's strength are kept in
tuning.json ("real", "real_limit", "plain_limit", the seeds' "limits_auto" and "limits_plain"),
so a plain run writes the same files again. About twenty minutes with --jobs 4; it needs a built
game and its asset folder (--assets, default the one beside GAME).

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


REAL_ROUNDS = 8  # rounds of the search for each level's limit


def real_check(tuning, game, assets, jobs, hints=None):
    """The tuner's rule in the real game, against two kinds of player: each level's limit for each
    player and seed (the strength at which that player starts to lose) is searched by playing the
    game's own autoplayer and its plainer player (tools/balance), and the level is kept at the
    tuner's margin of the lower of them (a boss level, whose limit is where the clock runs out: the
    tuner's share of the clock left below it). The factor on the model's strength goes to tuning.json
    as "real", the limits as "real_limit" (autoplayer) and "plain_limit" (each the lowest of its
    seeds, whose own limits are "limits_auto" and "limits_plain"); a level either player then
    loses on some seed is made weaker until both win."""
    sys.path.insert(0, os.path.join(ROOT, "tools", "balance"))
    import balance  # noqa: E402
    import math
    import shutil
    import tempfile
    assets = assets or os.path.join(os.path.dirname(os.path.abspath(game)), "assets")
    work = tempfile.mkdtemp(prefix="td-levelgen-real-")
    configs = [(p, s) for p in balance.PLAYERS for s in balance.SEEDS]
    folders = {}
    for cfg in configs:
        folder = os.path.join(work, f"assets-{cfg[0]}-{cfg[1]}")
        os.makedirs(folder)
        for name in os.listdir(assets):
            if name != "XML":
                os.symlink(os.path.join(assets, name), os.path.join(folder, name))
        shutil.copytree(os.path.join(assets, "XML"), os.path.join(folder, "XML"))
        folders[cfg] = folder
    levels = design.build_levels()
    plan = {lv.key: lv for lv in levels}
    ids = {k: ({ADVENTURE: 2, CHALLENGE: 1, BOSS: 3}[lv.mode], lv.chapter, lv.num) for k, lv in plan.items()}

    def write_content(folder, factors):
        for k, f in factors.items():
            tuning[k]["real"] = f
        finish(levels, tuning)
        for rel, text in level_files(levels).items():
            with open(os.path.join(folder, rel), "w", encoding="utf-8") as f:
                f.write(text)

    def play(factors):
        """factors: config -> level -> factor; returns config -> level -> the run's figures."""
        for cfg in configs:
            write_content(folders[cfg], factors[cfg])
        out = {}
        jobs_list = [(cfg, k) for cfg in configs for k in factors[cfg]]

        def one(item):
            cfg, k = item
            r = balance.play(game, work, ids[k], [cfg], folders[cfg], tag=f"-{cfg[0]}-{cfg[1]}")
            why = balance.problem(r)
            if why:
                sys.exit(f"{k} ({cfg[0]}, seed {cfg[1]}): {why}\n{r['stderr'][-2000:]}")
            return item, r["runs"][0]["fig"]

        import concurrent.futures
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(jobs, 1)) as pool:
            for (cfg, k), fig in pool.map(one, jobs_list):
                out.setdefault(cfg, {})[k] = fig
        return out

    # The share of the limit's strength a level is kept at: the tuner's margin, or for a boss level
    # one minus its share of the clock left. The clock left itself moves in steps with the strength
    # (a lap more or less), the limit hardly.
    def share(k):
        return 1.0 - tune.boss_target(plan[k]) if plan[k].mode == BOSS else tuning[k]["margin"]

    # Factors on the model's strength: each search starts at the limit the last search found (the
    # hints: the tuning before this run), else where the last factor or the model puts it.
    def start(k, player):
        e, h = tuning[k], (hints or {}).get(k, {})
        last = h.get("real_limit" if player == "auto" else "plain_limit")
        if last:
            return last / e["strength"]
        return h.get("real", 1.0) / share(k) if plan[k].mode == BOSS else 1.0 / e["margin"]

    factor = {cfg: {k: start(k, cfg[0]) for k in plan} for cfg in configs}
    lo = {cfg: {} for cfg in configs}
    hi = {cfg: {} for cfg in configs}
    for round_ in range(1, REAL_ROUNDS + 1):
        results = play({cfg: dict(factor[cfg]) for cfg in configs})
        for cfg in configs:
            f, l_, h_ = factor[cfg], lo[cfg], hi[cfg]
            for k, p in results[cfg].items():
                if p["won"]:
                    l_[k] = f[k]
                    f[k] = math.sqrt(l_[k] * h_[k]) if k in h_ else f[k] * 1.6
                else:
                    h_[k] = f[k]
                    f[k] = math.sqrt(l_[k] * h_[k]) if k in l_ else f[k] / 1.6
        open_ = sum(1 for cfg in configs for k in plan if k not in lo[cfg] or k not in hi[cfg])
        print(f"real game, round {round_}: {open_} level searches not bracketed yet", flush=True)
    final = {}
    for k, lv in plan.items():
        missing = [cfg for cfg in configs if k not in lo[cfg]]
        if missing:
            sys.exit(f"{k}: not won in the real game at any strength tried ({missing[0][0]}, seed {missing[0][1]})")
        found = {p: [lo[(p, s)][k] for s in balance.SEEDS] for p in balance.PLAYERS}
        lowest = min(min(v) for v in found.values())
        # How finely the search found it: the next strength tried above the lowest limit.
        binding = next(cfg for cfg in configs if lo[cfg][k] == lowest)
        tuning[k]["limit_step"] = round(hi[binding][k] / lowest - 1.0, 4) if k in hi[binding] else None
        final[k] = lowest * share(k)
        for p, name in (("auto", "real_limit"), ("plain", "plain_limit")):
            tuning[k][name] = round(min(found[p]) * tuning[k]["strength"], 4)
            tuning[k]["limits_" + p] = [round(x * tuning[k]["strength"], 4) for x in found[p]]
    for round_ in range(1, 5):
        results = play({cfg: dict(final) for cfg in configs})
        lost = sorted({k for cfg in configs for k, p in results[cfg].items() if not p["won"]})
        print(f"real game, check {round_}: {len(plan) - len(lost)} of {len(plan)} won by both players on every seed"
              + (f"; weaker: {' '.join(lost)}" if lost else ""), flush=True)
        if not lost:
            break
        for k in lost:
            final[k] *= 0.9
    for k in plan:
        tuning[k]["real"] = round(final[k], 4)
    shutil.rmtree(work)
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
    previous = tune.load()
    tuning = tune.tune_all(args.jobs) if args.tune else previous
    if args.tune:
        for entry in tuning.values():
            # A new model tuning is checked afresh (the last limits found start the search).
            for name in ("real", "real_limit", "plain_limit", "limits_auto", "limits_plain", "limit_step"):
                entry.pop(name, None)
    if args.real:
        tuning = real_check(tuning, args.real, args.assets, args.jobs, previous)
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
