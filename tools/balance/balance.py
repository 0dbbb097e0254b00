#!/usr/bin/env python3
"""The balance sweep: every level played by the game's autoplayer, each from a save folder holding
the progress of a player who has just opened it (the driver's `reach`), then once more doing
nothing. Writes the table (docs/balance.md) and the figures the plot is drawn from.

    tools/balance/balance.py [--game build/dev/towerdefense] [--assets DIR] [--jobs 2]
                             [--levels 1-4 5-3 ...] [--no-nothing]
                             [--docs docs --plot build/dev/tools/levelplot/levelplot]

Level ids are CHAPTER-LEVEL as in docs/levels.md: 1-1 .. 3-15, 4-1 .. 4-30 challenge, 5-1 .. 5-21
boss. It fails (exit 1) on any sanitizer report, failed run or battle that did not end, which
makes it the soak in the sanitizer build (docs/fuzzing.md); a lost level is only reported.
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


def play(game, work, level, nothing_too, assets=None):
    mode, c, n = level
    key = f"{c}-{n}"
    folder = os.path.join(work, key)
    os.makedirs(folder, exist_ok=True)
    for name in ("progress.sqlite", "play.json", "nothing.json"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    # The same seed every time: a level's figures change only when the game or the level does.
    lines = ["seed 1", f"reach {mode} {c} {n}", f"autoplay {mode} {c} {n}", "dump play.json"]
    if nothing_too:
        lines += [f"reach {mode} {c} {n}", f"autoplay {mode} {c} {n} nothing", "dump nothing.json"]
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
           "stderr": run.stderr, "report": any(m in run.stderr for m in REPORT_MARKS)}
    # `autoplay` writes one line of figures per battle it finished, in order.
    figures = [json.loads(line[len("autoplay "):]) for line in run.stdout.splitlines()
               if line.startswith("autoplay {")]
    for name, fig in zip(("play", "nothing"), figures):
        out[name] = fig
    for name in ("play", "nothing"):
        path = os.path.join(folder, name + ".json")
        if os.path.exists(path):
            with open(path) as f:
                battle = json.load(f).get("battle") or {}
            out[name + "_over"] = bool(battle.get("Is_Over"))
    return out


def sweep(game, levels, jobs, work=None, nothing_too=True, assets=None):
    """Plays the levels ((mode, chapter, level) each) in parallel; one result a level, in order."""
    if work is None:
        with tempfile.TemporaryDirectory(prefix="td-balance-") as folder:
            return sweep(game, levels, jobs, folder, nothing_too, assets)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(jobs, 1)) as pool:
        return list(pool.map(lambda lv: play(game, work, lv, nothing_too, assets), levels))


def problem(r, nothing_too=True):
    """Why a run does not count, or the empty string."""
    if r["report"]:
        return "sanitizer report"
    if r["rc"] != 0:
        return f"exit code {r['rc']}"
    if not r.get("play") or not r.get("play_over"):
        return "the battle did not end"
    if nothing_too and not r.get("nothing_over"):
        return "the do-nothing battle did not end"
    return ""


def room(r):
    """Room the autoplayer had, as it played: boss levels the share of the clock left; the others the
    share of the road in front of the deepest monster, or, once lives were lost, minus the share of
    the lives lost."""
    p = r["play"]
    if r["mode"] == 3:
        return p["boss_time"] / p["boss_limit"] if p["won"] and p["boss_limit"] > 0 else 0.0
    start = max(p["lives_at_start"], 1)
    if p["fewest_lives"] < start:
        return -(start - p["fewest_lives"]) / start
    return 1.0 - p["deepest"]


def difficulty(r, model):
    """The level's strength as a share of its limit in the real game (the strength at which the
    autoplayer starts to lose, found by `levelgen.py --real`); boss levels the share of the clock
    used. Without a real limit in the tuning: 1 - room."""
    e = model.get(r["key"], {})
    if r["mode"] != 3 and e.get("real_limit"):
        return e["strength"] * e.get("real", 1.0) / e["real_limit"]
    return 1.0 - room(r)


def model_figures():
    """The model's lives and boss time left at the tuned strength, by CHAPTER-LEVEL id."""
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


def write_docs(results, docs):
    model = model_figures()
    rows = []
    gaps = []
    for r in results:
        p, z = r["play"], r.get("nothing")
        m = model.get(r["key"], {})
        boss = f"{p['boss_time']:.0f} / {p['boss_limit']:.0f}" if r["mode"] == 3 else ""
        model_boss = f" ({m.get('time_left', 0):.0f})" if r["mode"] == 3 and m else ""
        if m and r["mode"] != 3:
            gaps.append(p["lives"] - m.get("lives", 0))
        rows.append("| {} | {} | {} | {} / {} | {} | {} | {} | {} | {}{} | {:.2f} | {:+.2f} | {} | {} |".format(
            r["key"], "won" if p["won"] else "**lost**", " ".join(str(k) for k in p["loadout"]), p["lives"],
            p["lives_at_start"], p["fewest_lives"], m.get("lives", ""), p["gold"], p["spent"], boss, model_boss,
            1.0 - difficulty(r, model), room(r), ("won" if z["won"] else "lost") if z else "",
            round(p["steps"] / 60)))
    won = sum(1 for r in results if r["play"]["won"])
    idle = sum(1 for r in results if r.get("nothing") and not r["nothing"]["won"])
    within = sum(1 for g in gaps if abs(g) <= 2)
    mean = sum(gaps) / len(gaps) if gaps else 0.0
    ratios = sorted(e["real_limit"] / (e["strength"] / e["margin"]) for e in model.values()
                    if e.get("real_limit") and e.get("margin"))
    limits = ("The real limits are {:.2f} to {:.2f} times the model's (median {:.2f}).".format(
        ratios[0], ratios[-1], ratios[len(ratios) // 2]) if ratios else "")
    text = f"""# Balance: every level played by the autoplayer

Written by `tools/balance/balance.py` (see docs/driver.md, `autoplay`): each level is played in the
real game, headless, by the autoplayer, from a save folder holding the progress of a player who has
just opened it (`reach`: the levels before it won, the kinds they unlock, three loadout slots, the
cards a hidden level asks for; 1-1 is its replay after the lesson). Then the same level is played
doing nothing (no turret built). Do not edit by hand: run the tool.

**{won} of {len(results)} levels won; doing nothing loses {idle} of {len(results)}.**

Against the model (tools/levelgen/sim.py): `levelgen.py --real` keeps each level at the tuner's
margin of its limit in the real game, where the model keeps it at that margin of the model's own
limit. {limits} At those strengths, on the {len(gaps)} levels with lives to lose, the real game
leaves {mean:+.1f} lives on average against the model and is within 2 lives of it on {within}.
Boss levels are won by the clock; the model's seconds left are in brackets.

Columns: the level (chapter-level; 4 is the challenge, 5 the boss levels); the result; the loadout
the autoplayer took; lives left of the lives at the start; the fewest lives it had; the model's
lives left; gold left at the end and gold spent on turrets and upgrades; boss levels: seconds
left on the clock of the limit (the model's); the margin; the room; doing nothing; the battle's
game seconds (at speed-up, so about half the waves' time).

The **margin** is how far the level is from beating the autoplayer: 1 minus the level's strength
as a share of its limit in the real game, the strength at which the autoplayer starts to lose
(`levelgen.py --real` finds it by playing; the tuner keeps each level at a rising share of it, as
docs/levels.md says of the model); on a boss level the share of the clock left. The **room** is
what this one play left: on a boss level the clock's share again; elsewhere, while no life was
lost, the share of the road still in front of the monster that got deepest (0 at the hero), and
once lives were lost minus the share of the lives lost. The plot's curve is 1 - margin.

![balance](balance.png)

| level | result | loadout | lives | fewest | model | gold left | spent | boss time | margin | room | nothing | s |
|---|---|---|---|---|---|---|---|---|---|---|---|---|
""" + "\n".join(rows) + "\n"
    with open(os.path.join(docs, "balance.md"), "w") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "dev", "towerdefense"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--levels", nargs="*", help="CHAPTER-LEVEL ids (all 96 when none)")
    ap.add_argument("--assets", help="the game's asset folder (default: the one beside the game)")
    ap.add_argument("--work", help="where the save folders go (default: a temporary folder)")
    ap.add_argument("--docs", help="write balance.md and balance.tsv here")
    ap.add_argument("--plot", help="levelplot, to draw balance.png beside balance.md")
    ap.add_argument("--no-nothing", action="store_true", help="skip the do-nothing runs")
    args = ap.parse_args()

    levels = [parse_id(x) for x in args.levels] if args.levels else every_level()
    work = args.work or tempfile.mkdtemp(prefix="td-balance-")
    start = time.monotonic()
    results = sweep(args.game, levels, args.jobs, work, not args.no_nothing, args.assets)
    elapsed = time.monotonic() - start
    if not args.work:
        atexit.register(shutil.rmtree, work, True)

    bad = 0
    for r in results:
        p = r.get("play")
        why = problem(r, not args.no_nothing)
        if why:
            bad += 1
            print(f"{r['key']}: {why}\n{r['stderr'][-4000:]}", file=sys.stderr)
            continue
        z = r.get("nothing")
        print(f"{r['key']:>5}  {'won ' if p['won'] else 'LOST'}  lives {p['lives']:2}/{p['lives_at_start']}  "
              f"gold {p['gold']:5}  spent {p['spent']:5}  room {room(r):+.2f}"
              + (f"  nothing: {'WON' if z['won'] else 'lost'}" if z else "") + f"  ({r['seconds']:.1f} s)")
    won = sum(1 for r in results if r.get("play") and r["play"]["won"])
    print(f"{won} of {len(results)} won, {bad} failed runs, {elapsed:.0f} s with {args.jobs} jobs")

    if args.docs and bad == 0:
        os.makedirs(args.docs, exist_ok=True)
        write_docs(results, args.docs)
        tsv = os.path.join(work, "balance.tsv")
        model = model_figures()
        with open(tsv, "w") as f:
            f.write("level\twon\tdifficulty\tlives\tmodel_lives\tnothing_won\n")
            for r in results:
                z = r.get("nothing")
                f.write(f"{r['key']}\t{int(r['play']['won'])}\t{difficulty(r, model):.4f}\t{r['play']['lives']}\t"
                        f"{model.get(r['key'], {}).get('lives', -1)}\t{int(z['won']) if z else 0}\n")
        if args.plot:
            subprocess.run([args.plot, "balance", "--results", tsv, "--out", os.path.join(args.docs, "balance.png")],
                           check=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
