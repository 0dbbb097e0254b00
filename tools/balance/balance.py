#!/usr/bin/env python3
"""The balance sweep: every level played by two kinds of player, the game's autoplayer and the
plainer player, each on three of the game's seeds, from a save folder holding the progress of a
player who has just opened it (the driver's `reach`), then once more doing nothing; a level of two
roads also by the one-road player (the plainer player beside one road only). Writes the table
(docs/balance.md) and the figures the plot is drawn from.

    tools/balance/balance.py [--game build/dev/towerdefense] [--assets DIR] [--jobs 4]
                             [--levels 1-4 5-3 ...] [--no-nothing] [--players auto plain oneroad]
                             [--one-road-on 4-13 ...]
                             [--docs docs --plot build/dev/tools/levelplot/levelplot]

Level ids are CHAPTER-LEVEL as in docs/levels.md: 1-1 .. 3-15, 4-1 .. 4-30 challenge, 5-1 .. 5-21
boss. It fails (exit 1) on any sanitizer report, failed run or battle that did not end, which
makes it the soak in the sanitizer build (docs/fuzzing.md), and on any level lost by either player
on any seed, or by the one-road player where the roads are not plainly two (TWO_ROADS_APART).
Without --docs it writes nothing into the checkout. Standard library only.
"""

import argparse
import atexit
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHAPTERS = [(2, 1, 15), (2, 2, 15), (2, 3, 15), (1, 4, 30), (3, 5, 21)]  # mode, chapter, levels
REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer")


def every_level():
    return [(m, c, n) for m, c, count in CHAPTERS for n in range(1, count + 1)]


def parse_id(text):
    c, n = (int(x) for x in text.split("-"))
    mode = {4: 1, 5: 3}.get(c, 2)
    return mode, c, n


PLAYERS = ("auto", "plain")  # the autoplayer, and the plainer player (docs/driver.md, `autoplay`)
ONE_ROAD = "oneroad"  # the plainer player beside one road: played where there are two, not tuned for
# Two roads are plain to see when each runs more than this many cells farther than two cells (about
# a ring) from the other: defending one of them only is then a mistake the level may punish.
TWO_ROADS_APART = 4
SEEDS = (1, 2, 3)  # the game's random seed (the driver's `seed`): effects' chances, card drops


def play(game, work, level, runs, assets=None, tag=""):
    """Plays one level once for every (player, seed) of `runs` (player auto, plain or nothing), in
    one run of the game; the results keep that order."""
    mode, c, n = level
    key = f"{c}-{n}"
    folder = os.path.join(work, key + tag)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name == "progress.sqlite" or name.endswith(".json"):
            os.remove(os.path.join(folder, name))
    # Fixed seeds: a level's figures change only when the game or the level does.
    lines = []
    for i, (player, seed) in enumerate(runs):
        how = "" if player == "auto" else " " + player
        lines += [f"seed {seed}", f"reach {mode} {c} {n}", f"autoplay {mode} {c} {n}{how}", f"dump run{i}.json"]
    script = os.path.join(folder, "sweep.td")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    start = time.monotonic()
    command = [game, "--headless", "--save-dir", folder, "--out", folder, "--script", script]
    if assets:
        command += ["--assets", assets]
    run = subprocess.run(command, capture_output=True, text=True)
    seconds = time.monotonic() - start
    out = {"key": key, "mode": mode, "chapter": c, "level": n, "rc": run.returncode, "seconds": seconds,
           "stderr": run.stderr, "report": any(m in run.stderr for m in REPORT_MARKS), "runs": []}
    # `autoplay` writes one line of figures per battle it finished, in order.
    figures = [json.loads(line[len("autoplay "):]) for line in run.stdout.splitlines()
               if line.startswith("autoplay {")]
    for i, (player, seed) in enumerate(runs):
        entry = {"player": player, "seed": seed, "fig": figures[i] if i < len(figures) else None, "over": False}
        path = os.path.join(folder, f"run{i}.json")
        if os.path.exists(path):
            with open(path) as f:
                battle = json.load(f).get("battle") or {}
            entry["over"] = bool(battle.get("Is_Over"))
        out["runs"].append(entry)
    return out


def sweep(game, levels, jobs, work=None, runs=None, assets=None, tag=""):
    """Plays the levels ((mode, chapter, level) each) in parallel, each with every (player, seed) of
    `runs` (default: both players on every seed, then doing nothing once; or a function of the
    level giving its runs); one result a level."""
    runs = runs if runs is not None else all_runs(True)
    runs_of = runs if callable(runs) else (lambda lv: list(runs))
    if work is None:
        with tempfile.TemporaryDirectory(prefix="td-balance-") as folder:
            return sweep(game, levels, jobs, folder, runs_of, assets, tag)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(jobs, 1)) as pool:
        return list(pool.map(lambda lv: play(game, work, lv, runs_of(lv), assets, tag), levels))


def all_runs(nothing_too):
    return [(p, s) for p in PLAYERS for s in SEEDS] + ([("nothing", SEEDS[0])] if nothing_too else [])


def problem(r):
    """Why a run does not count, or the empty string."""
    if r["report"]:
        return "sanitizer report"
    if r["rc"] != 0:
        return f"exit code {r['rc']}"
    for run in r["runs"]:
        if not run["fig"] or not run["over"]:
            return f"the battle ({run['player']}, seed {run['seed']}) did not end"
    return ""


def figures_of(r, player):
    return [run["fig"] for run in r["runs"] if run["player"] == player and run["fig"]]


def median(values):
    v = sorted(values)
    if not v:
        return 0
    return v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2


def lost_by(r):
    """The players (and seeds) that lost the level: 'plain 2' and the like (the tuned players)."""
    return [f"{run['player']} {run['seed']}" for run in r["runs"]
            if run["player"] in PLAYERS and run["fig"] and not run["fig"]["won"]]


def road_cells(text):
    """The cells of a road from its corners ("x,y|x,y|...")."""
    corners = [tuple(int(v) for v in p.split(",")) for p in text.split("|")]
    cells = [corners[0]]
    for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
        dx, dy = (x1 > x0) - (x1 < x0), (y1 > y0) - (y1 < y0)
        x, y = x0, y0
        while (x, y) != (x1, y1):
            x, y = x + dx, y + dy
            cells.append((x, y))
    return cells


def roads_apart(assets):
    """By CHAPTER-LEVEL id, for every level of two roads: the fewer, over the two roads, of a road's
    cells farther than two cells from every cell of the other."""
    import math
    import xml.etree.ElementTree as ET
    out = {}
    for name, chapter in (("Scene.xml", 1), ("Scene_2.xml", 2), ("Scene_3.xml", 3), ("Scene_4.xml", 4),
                          ("Scene_Boss.xml", 5)):
        for level in ET.parse(os.path.join(assets, "XML", name)).getroot().iter("GuanQia"):
            roads = [road_cells(p.get("Str")) for p in level.iter("Path")]
            if len(roads) != 2:
                continue
            far = [sum(1 for c in a if min(math.dist(c, d) for d in b) > 2) for a, b in (roads, roads[::-1])]
            out[f"{chapter}-{level.get('ID')}"] = min(far)
    return out


def unfair_losses(results, apart):
    """Levels the one-road player lost although their roads are not plainly two."""
    return [r["key"] for r in results
            if r["key"] in apart and apart[r["key"]] <= TWO_ROADS_APART
            and any(not f["won"] for f in figures_of(r, ONE_ROAD))]


def upgrade_bills(assets):
    """The dearest upgrade of every turret kind, from the game's own table."""
    import xml.etree.ElementTree as ET
    bills = {}
    root = ET.parse(os.path.join(assets, "XML", "Battery.xml")).getroot()
    for b in root.iter("Battery"):
        bills[int(b.get("BatteryID"))] = max(int(l.get("LevelUp", "0")) for l in b.iter("Level"))
    return bills


def allowance(r, bills):
    """Gold a level may leave unspent: 1.5 times its largest upgrade bill (the loadout's kinds)."""
    loadout = next((f["loadout"] for f in figures_of(r, "auto")), [])
    return 1.5 * max((bills.get(k, 0) for k in loadout), default=0)


def model_figures():
    """The tuning by CHAPTER-LEVEL id: the model's strength and figures, and the limits found by
    playing the real game (levelgen.py --real)."""
    path = os.path.join(ROOT, "tools", "levelgen", "tuning.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        tuning = json.load(f)
    out = {}
    for key, e in tuning.items():
        if key[0] in "TB":
            out[f"{4 if key[0] == 'T' else 5}-{key[1:]}"] = e
        else:
            out[key.replace("_", "-")] = e
    return out


def margins(r, model):
    """The measured margin per player: 1 minus the level's strength as a share of the strength at
    which that player starts to lose on some seed (a boss level: the clock runs out), found by
    playing. And the tuner's target (a boss level's: its share of the clock left)."""
    e = model.get(r["key"], {})
    out = {}
    strength = e.get("strength", 0) * e.get("real", 1.0)
    for player, name in (("auto", "real_limit"), ("plain", "plain_limit")):
        out[player] = 1.0 - strength / e[name] if e.get(name) else None
    if e.get("margin"):
        out["target"] = e["margin"] if r["mode"] == 3 else 1.0 - e["margin"]
    else:
        out["target"] = None
    return out


def clock_left(r):
    """A boss level's share of the clock left when the plainer player won (median of the seeds)."""
    return median([f["boss_time"] / f["boss_limit"] if f["won"] and f["boss_limit"] > 0 else 0.0
                   for f in figures_of(r, "plain")])


def noise(model):
    """How much a measured margin moves with the seed and with the search: per level and player
    the spread of the margin over the three seeds' limits (median, 90th percentile), and the
    search's step at the lower limit (the next strength it tried above it, median). The curve is
    checked against the larger of the 90th percentile and the step."""
    spreads, steps = [], []
    for e in model.values():
        strength = e.get("strength", 0) * e.get("real", 1.0)
        for name in ("limits_auto", "limits_plain"):
            seeds = [x for x in (e.get(name) or []) if x]
            if len(seeds) > 1:
                spreads.append(strength / min(seeds) - strength / max(seeds))
        limit = min([x for x in (e.get("real_limit"), e.get("plain_limit")) if x] or [0])
        if limit and e.get("limit_step"):
            steps.append(strength / limit * e["limit_step"] / (1.0 + e["limit_step"]))
    spreads.sort()
    steps.sort()
    if not spreads:
        return {"seed": 0.0, "seed90": 0.0, "step": 0.0, "tolerance": 0.0}
    out = {"seed": spreads[len(spreads) // 2], "seed90": spreads[min(len(spreads) - 1, int(len(spreads) * 0.9))],
           "step": steps[len(steps) // 2] if steps else 0.0}
    out["tolerance"] = max(out["seed90"], out["step"])
    return out


CHAPTER_NAMES = {1: "chapter 1", 2: "chapter 2", 3: "chapter 3", 4: "the challenge", 5: "the boss levels"}


def curve_faults(results, model, tolerance):
    """Where the measured margin (of the player nearer losing) rises by more than the noise: from one
    level to the next within a chapter, and from an adventure chapter's last level to the next
    chapter's first."""
    faults = []
    prev = None
    for r in results:
        m = margins(r, model)
        vals = [m[p] for p in PLAYERS if m.get(p) is not None]
        if not vals:
            prev = None
            continue
        cur = (r, min(vals))
        if prev and cur[1] > prev[1] + tolerance:
            same = prev[0]["chapter"] == r["chapter"]
            between = prev[0]["chapter"] + 1 == r["chapter"] <= 3 and r["level"] == 1
            if same or between:
                faults.append(f"{r['key']} ({cur[1]:.2f}) after {prev[0]['key']} ({prev[1]:.2f})")
        prev = cur
    return faults


def summary(r, player):
    """Won on every seed (or which lost), lives median and worst, the most gold left unspent."""
    figs = figures_of(r, player)
    lost = [str(run["seed"]) for run in r["runs"] if run["player"] == player and run["fig"] and not run["fig"]["won"]]
    won = "won" if not lost else "**lost " + ",".join(lost) + "**"
    lives = [f["lives"] for f in figs]
    return won, median(lives), min(lives, default=0), max((f["gold"] for f in figs), default=0)


def write_docs(results, docs, bills, apart):
    model = model_figures()
    n = noise(model)
    faults = curve_faults(results, model, n["tolerance"])
    unfair = unfair_losses(results, apart)
    rows = []
    rich = []
    fmt = lambda v: "" if v is None else f"{v:.2f}"  # noqa: E731
    for r in results:
        m = margins(r, model)
        allowed = allowance(r, bills)
        cells = [r["key"]]
        for player in PLAYERS:
            won, lives, worst, gold = summary(r, player)
            over = r["mode"] != 3 and gold > allowed
            if over and r["key"] not in rich:
                rich.append(r["key"])
            cells += [won, f"{lives:g} / {worst}", f"**{gold}**" if over else str(gold)]
        if figures_of(r, ONE_ROAD):
            won, lives, worst, _ = summary(r, ONE_ROAD)
            cells += [won.replace("**", "") if r["key"] not in unfair else won, f"{lives:g} / {worst}",
                      str(apart.get(r["key"], ""))]
        else:
            cells += ["", "", ""]
        z = figures_of(r, "nothing")
        cells += ["" if r["mode"] == 3 else f"{allowed:.0f}", fmt(m.get("auto")), fmt(m.get("plain")),
                  fmt(m.get("target")), fmt(clock_left(r)) if r["mode"] == 3 else "",
                  ("won" if z[0]["won"] else "lost") if z else "",
                  str(round(median([f["steps"] for f in figures_of(r, "plain")]) / 60))]
        rows.append("| " + " | ".join(cells) + " |")
    lost = [f"{r['key']} ({', '.join(lost_by(r))})" for r in results if lost_by(r)]
    both = sum(1 for r in results if not lost_by(r))
    idle = sum(1 for r in results if figures_of(r, "nothing") and not figures_of(r, "nothing")[0]["won"])
    two = [r for r in results if figures_of(r, ONE_ROAD)]
    one_lost = [r["key"] for r in two if any(not f["won"] for f in figures_of(r, ONE_ROAD))]
    plain_two = [r["key"] for r in two if apart.get(r["key"], 0) > TWO_ROADS_APART]
    seeds = ", ".join(str(x) for x in SEEDS)
    if not faults:
        curve = ("Within each chapter the margin of the player nearer losing falls (no step up by more than the "
                 "noise), and no adventure chapter starts easier than the one before ends.")
    else:
        curve = "Margin rising by more than the noise: " + "; ".join(faults) + "."
    text = f"""# Balance: every level played by three kinds of player

Written by `tools/balance/balance.py` (see docs/driver.md, `autoplay`): each level is played in the
real game, headless, from a save folder holding the progress of a player who has just opened it
(`reach`: the levels before it won, the kinds they unlock, three loadout slots, the cards a hidden
level asks for; 1-1 is its replay after the lesson), by two players on each of the game's random
seeds {seeds}, a level of two roads also by a third, then once doing nothing (no turret built).
Do not edit by hand: run the tool.

- **auto**, the autoplayer: buys what adds the most fire on the road per gold (a turret on the
  free cell that sees most road, or an upgrade), saving for it; speed-up on.
- **plain**, the plainer player: builds the strongest kind it can pay now on the free cell nearest
  the road's end whose ring reaches the road; upgrades, nearest the end first, once no such cell
  is left; never the speed-up.
- **one road**, the plainer player beside one road only: its first build picks the road that
  cell sees most of, and only that road counts from then on. The levels are not tuned for it: it
  shows where defending one road is punished.

What they read: all three see the battle as a player does (gold, lives, waves, the cells, the
turrets, the monsters, the roads drawn on the map, the buttons) and know of the turret kinds only
what the game prints: the build price on the build menu, and the help page's figures per level
(damage, shots a second, range, the effect and its chance and time, and the price, the upgrade's
being the one the ring prints: `TurretFigures`, the one function the help page prints from; a
test checks that the two agree). A kind's fire is damage times shots a second. Not the bullets a
shot fires, nor how they fly: no screen shows those. The plainer players use the build price (what
the gold pays now), the fire (which kind is strongest) and the range (which cells see the road);
the autoplayer weighs fire on the road per gold of every build and upgrade price, a kind with an
effect counting a third more.

**{both} of {len(results)} levels won by both players on every seed; doing nothing loses {idle} of
{len(results)}.**{(" Lost: " + "; ".join(lost) + ".") if lost else ""}

**Margin** (how far the level is from beating a player): 1 minus the level's strength as a share
of that player's limit, the strength at which it starts to lose on one of the seeds (a boss level:
at which the clock runs out; `levelgen.py --real` finds it by playing the real game, both players,
every seed). **Target**: the tuner's margin (docs/levels.md; a boss level's: its share of the clock
left); the level is kept at that margin of the lower of the two limits, so the player nearer losing
sits on it and the other above it. **Clock**: a boss level's share of the clock left when the plain
player won (median of the seeds), which moves in steps as the strength does (a lap more or less).
**Noise**: the seed alone moves a level's measured margin by {n["seed"]:.3f} (median over levels and
players; 90 % of them by at most {n["seed90"]:.3f}), the spread between the limits of the three
seeds; the search finds a limit to within {n["step"]:.3f} of margin (median). The curve is checked
against the larger, {n["tolerance"]:.3f}.
{curve}

**Gold left**: the most gold a player had unspent at the end, over the seeds; **allowed** is 1.5
times the level's largest upgrade bill (the loadout's dearest upgrade). {("Above it (bold): " + ", ".join(rich) + ".") if rich else "No adventure or challenge level ends above it."}

**One road**: played on the {len(two)} levels of two roads. **Apart**: the fewer, over the two
roads, of a road's cells farther than two cells (about a ring) from every cell of the other; the
roads are plainly two when it is more than {TWO_ROADS_APART} ({len(plain_two)} of the {len(two)}). The one-road player lost
{", ".join(one_lost) if one_lost else "none"}; {("on roads not plainly two (bold, a trap): " + ", ".join(unfair)) if unfair else "every one of them where the roads are plainly two"}.

Columns: the level (chapter-level; 4 is the challenge, 5 the boss levels); per player the result on
every seed, lives left (median / worst) and gold left; the one-road player's result, lives and the
roads' apart; gold allowed; the measured margins, the target and a boss level's clock; doing
nothing; the plain player's battle in game seconds (median).

![balance](balance.png)

| level | auto | lives | gold left | plain | lives | gold left | one road | lives | apart | allowed | margin auto | margin plain | target | clock | nothing | s |
|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|
""" + "\n".join(rows) + "\n"
    with open(os.path.join(docs, "balance.md"), "w") as f:
        f.write(text)
    return faults, rich, unfair


def write_tsv(results, path):
    """The plot's figures, a level a line (levelplot balance)."""
    model = model_figures()
    with open(path, "w") as f:
        f.write("level\twon\tdifficulty\tlives\tplain_lives\tnothing_won\tplain_difficulty\ttarget\n")
        for r in results:
            m = margins(r, model)
            z = figures_of(r, "nothing")
            hard = lambda v: -1.0 if v is None else 1.0 - v  # noqa: E731
            f.write(f"{r['key']}\t{int(not lost_by(r))}\t{hard(m.get('auto')):.4f}\t"
                    f"{median([x['lives'] for x in figures_of(r, 'auto')]):g}\t"
                    f"{median([x['lives'] for x in figures_of(r, 'plain')]):g}\t{int(z[0]['won']) if z else 0}\t"
                    f"{hard(m.get('plain')):.4f}\t{hard(m.get('target')):.4f}\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "dev", "towerdefense"))
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 2))
    ap.add_argument("--levels", nargs="*", help="CHAPTER-LEVEL ids (all 96 when none)")
    ap.add_argument("--assets", help="the game's asset folder (default: the one beside the game)")
    ap.add_argument("--work", help="where the save folders go (default: a temporary folder)")
    ap.add_argument("--docs", help="write balance.md (and with --plot balance.png) here")
    ap.add_argument("--plot", help="levelplot, to draw balance.png beside balance.md")
    ap.add_argument("--no-nothing", action="store_true", help="skip the do-nothing runs")
    ap.add_argument("--players", nargs="*", choices=PLAYERS + (ONE_ROAD,),
                    help="only these players (default: all three; oneroad plays only levels of two roads)")
    ap.add_argument("--one-road-on", nargs="*", metavar="LEVEL",
                    help="the one-road player on only these levels of two roads (default: all of them)")
    ap.add_argument("--seeds", nargs="*", type=int, help=f"only these seeds (default: {' '.join(map(str, SEEDS))})")
    args = ap.parse_args()

    levels = [parse_id(x) for x in args.levels] if args.levels else every_level()
    players = args.players or list(PLAYERS) + [ONE_ROAD]
    seeds = args.seeds or list(SEEDS)
    work = args.work or tempfile.mkdtemp(prefix="td-balance-")
    assets = args.assets or os.path.join(os.path.dirname(os.path.abspath(args.game)), "assets")
    apart = roads_apart(assets)

    def runs(level):
        key = f"{level[1]}-{level[2]}"
        one_road = key in apart and (args.one_road_on is None or key in args.one_road_on)
        return ([(p, s) for p in players if p != ONE_ROAD or one_road for s in seeds]
                + ([] if args.no_nothing else [("nothing", seeds[0])]))

    start = time.monotonic()
    results = sweep(args.game, levels, args.jobs, work, runs, args.assets)
    elapsed = time.monotonic() - start
    if not args.work:
        atexit.register(shutil.rmtree, work, True)

    bad = 0
    for r in results:
        why = problem(r)
        if why:
            bad += 1
            print(f"{r['key']}: {why}\n{r['stderr'][-4000:]}", file=sys.stderr)
            continue
        line = f"{r['key']:>5}"
        for player in players:
            if not figures_of(r, player):
                continue
            won, lives, worst, gold = summary(r, player)
            line += f"  {player}: {'won ' if won == 'won' else 'LOST'} lives {lives:g}/{worst} gold {gold:5}"
        z = figures_of(r, "nothing")
        print(line + (f"  nothing: {'WON' if z[0]['won'] else 'lost'}" if z else "") + f"  ({r['seconds']:.1f} s)")
    lost = [r for r in results if not problem(r) and lost_by(r)]
    unfair = unfair_losses([r for r in results if not problem(r)], apart)
    sys.stdout.flush()
    for r in lost:
        print(f"{r['key']}: lost by {', '.join(lost_by(r))}", file=sys.stderr)
    for key in unfair:
        print(f"{key}: lost by the one-road player, its roads not plainly two (apart {apart[key]})", file=sys.stderr)
    print(f"{len(results) - len(lost) - bad} of {len(results)} won by every player on every seed, {len(lost)} lost, "
          f"{bad} failed runs, {elapsed:.0f} s with {args.jobs} jobs")

    if args.docs and bad == 0 and set(players) == set(PLAYERS + (ONE_ROAD,)) and not args.seeds:
        os.makedirs(args.docs, exist_ok=True)
        faults, rich, _ = write_docs(results, args.docs, upgrade_bills(assets), apart)
        for f in faults:
            print(f"margin rises: {f}")
        if rich:
            print(f"gold left above 1.5x the largest upgrade bill: {' '.join(rich)}")
        tsv = os.path.join(work, "balance.tsv")
        write_tsv(results, tsv)
        if args.plot:
            subprocess.run([args.plot, "balance", "--results", tsv, "--out", os.path.join(args.docs, "balance.png")],
                           check=True)
    return 1 if bad or lost or unfair else 0


if __name__ == "__main__":
    sys.exit(main())
