#!/usr/bin/env python3
"""Balance report: the simulated player and a plain fixed-angle player over every Normal stage
of both stage-table variants, the rescue levels and Infinity, written as docs/balance.md.

usage: tools/balance/report.py [--build DIR] [--jobs N] [--out FILE] [--solutions FILE]
                               [--stages N] [--no-plain] [--apply-stars] [--json FILE]

Each stage is one trelix-sim process (--jobs at a time, default 8). --solutions writes the
solver's shot lists, one game a line, for the replay tests (tests/sim/solutions.txt).
--apply-stars sets every stage's Star2Score and Star3Score in both stage tables by the star
policy below (and the star line of the variant-A map's comment) before the report is written.
"""
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
VARIANTS = ("A", "B")
BOSS_EVERY = 10
INFINITY_TURNS = 100
STAGE_TURNS = 60
# The plain player: ten fixed sequences of angles, each played with two seeds.
PLAIN_AIMS = ["0", "30", "-30", "60", "-60", "45,-45", "20,-40,60", "-70,70", "10,-20,30,-40", "80,-80"]
PLAIN_SEEDS = (1, 2)


def run_sim(sim, assets, args):
    out = subprocess.run([sim, "--content", assets] + args, capture_output=True, text=True)
    if out.returncode == 2 and "--solve" not in args:
        # A ball that never came home; a player would gather the balls.
        return [{"result": "stuck", "score": 0, "turns": 0, "stars": 0}]
    if out.returncode != 0:
        raise RuntimeError("trelix-sim %s: %s" % (" ".join(args), out.stderr.strip()))
    return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]


def result_of(lines):
    return next(l for l in reversed(lines) if "result" in l)


def solve(sim, assets, target, plain):
    """One stage, level or Infinity: the solver, then the plain player."""
    kind, number, variant = target
    base = ["--mode", kind]
    if kind == "normal":
        base += ["--stage", str(number), "--variant", variant]
    elif kind == "rescue":
        base += ["--level", str(number)]
    turns = INFINITY_TURNS if kind == "infinity" else STAGE_TURNS
    start = time.monotonic()
    lines = run_sim(sim, assets, base + ["--turns", str(turns), "--solve"])
    seconds = time.monotonic() - start
    res, sol = result_of(lines), lines[-1]
    row = {"kind": kind, "number": number, "variant": variant, "args": base, "result": res["result"],
           "score": res["score"], "turns": res["turns"], "stars": res["stars"], "aim": sol["aim"],
           "near": sol["near_best_score"], "trials": sol["trials"], "seconds": round(seconds, 1)}
    if plain and kind == "normal":
        games = []
        for aims in PLAIN_AIMS:
            for seed in PLAIN_SEEDS:
                r = result_of(run_sim(sim, assets, base + ["--seed", str(seed), "--aim", aims, "--turns", str(turns)]))
                games.append(r)
        row["plain"] = [{"result": g["result"], "score": g["score"], "turns": g["turns"], "stars": g["stars"]}
                        for g in games]
    return row


def read_table(variant):
    with open(os.path.join(ROOT, "content", "tables", "StageDataCollection_%s.json" % variant)) as f:
        return json.load(f)["DataArray"]


def map_room(variant, name):
    """Rows between the lowest brick and the bottom: turns a player survives without a hit."""
    path = os.path.join(ROOT, "content", "maps", "MapData_B" if variant == "B" else "MapData", name + ".txt")
    if variant == "B" and not os.path.exists(path):
        path = os.path.join(ROOT, "content", "maps", "MapData", name + ".txt")
    grid, rows = [], []
    in_grid = False
    with open(path) as f:
        for line in f:
            text = line.split("#", 1)[0].rstrip()
            if text.strip() == "grid:":
                in_grid = True
                continue
            if in_grid and text.strip():
                grid.append(text.split())
    for i, cells in enumerate(reversed(grid)):
        if any(c not in (".", "+") for c in cells):
            rows.append(i)
    return min(rows) if rows else 0


def floor10(x):
    return int(x) // 10 * 10


def star_policy(row):
    """Three stars just under the solver's score, so a very good game reaches them and the
    plain player seldom does; two stars for a good game: better than the plain player's
    typical win, between 60% and 85% of the three-star mark."""
    star3 = max(20, floor10(row["score"] * 0.95))
    wins = sorted(g["score"] for g in row.get("plain", []) if g["result"] == "win")
    typical = statistics.median(wins) + 10 if wins else star3 * 0.7
    star2 = floor10(min(max(typical, star3 * 0.6), star3 * 0.85))
    return max(10, star2), star3


def apply_stars(rows):
    for v in VARIANTS:
        path = os.path.join(ROOT, "content", "tables", "StageDataCollection_%s.json" % v)
        with open(path) as f:
            text = f.read()
        for r in rows:
            if r["kind"] != "normal" or r["variant"] != v:
                continue
            star2, star3 = star_policy(r)
            index = r["number"] - 1
            pattern = re.compile(r'(\{"DataIndex": %d,.*?"Star2Score": )\d+(, "Star3Score": )\d+' % index)
            text, n = pattern.subn(lambda m: "%s%d%s%d" % (m.group(1), star2, m.group(2), star3), text)
            if n != 1:
                raise RuntimeError("stage row %d not found in %s" % (index, path))
            if v == "A":
                map_path = os.path.join(ROOT, "content", "maps", "MapData", read_table(v)[index]["MapFilePath"] + ".txt")
                with open(map_path) as f:
                    m = f.read()
                m = re.sub(r"stars at \d+ and \d+", "stars at %d and %d" % (star2, star3), m, count=1)
                with open(map_path, "w") as f:
                    f.write(m)
        with open(path, "w") as f:
            f.write(text)


def stars_of(score, t):
    return 3 if score >= t["Star3Score"] else 2 if score >= t["Star2Score"] else 1


def plain_summary(row):
    games = row.get("plain", [])
    wins = [g for g in games if g["result"] == "win"]
    return len(wins), len(games), wins


def write_report(rows, out, elapsed, jobs):
    tables = {v: read_table(v) for v in VARIANTS}
    normal = [r for r in rows if r["kind"] == "normal"]
    lines = ["# Balance report", "",
             "Written by `tools/balance/report.py` from games of `trelix-sim`; do not edit by hand.", "",
             "- **Solver**: `trelix-sim --solve`. Each turn it tries 61 angles from -85 to 85 degrees and",
             "  refines around the best, each from the same board (tried on the live board, taken back",
             "  with the game's undo, the turn's board rebuilt by replaying the kept shots); it keeps the",
             "  shot that wins with the highest score, else leaves the fewest hit points, with extra balls",
             "  and the lowest brick's height as tie-breaks. Its shot list replays with `--aim`.",
             "- **Near-best**: the score range if each turn had taken the lowest or highest scoring of",
             "  the shots nearly as good as the kept one (at most a tenth more hit points left).",
             "- **Plain player**: ten fixed angle sequences (%s), seeds 1 and 2 each: 20 games a stage."
             % ", ".join("`%s`" % a for a in PLAIN_AIMS),
             "- **Room**: rows between the lowest brick and the bottom at the start, the turns a player",
             "  survives without clearing anything.",
             "- **Stars** (★★, ★★★): the table's `Star2Score` and `Star3Score`, set from these games by",
             "  `--apply-stars`: three stars at 95% of the solver's score, two stars just above the plain",
             "  player's median winning score but within 60% to 85% of the three-star mark (70% when the",
             "  plain player never wins), both rounded down to tens. *Plain 3★* counts plain games that",
             "  reached three stars.",
             "- **Difficulty** rises with the stage: the plain player's wins fall from about 16 of 20 to",
             "  3 of 20, and every tenth stage (boss) sits about 3 wins below its neighbours",
             "  (`tools/balance/tune.py` scales each map's hit points to that curve).", ""]
    for v in VARIANTS:
        vr = sorted((r for r in normal if r["variant"] == v), key=lambda r: r["number"])
        won = sum(1 for r in vr if r["result"] == "win")
        plain_won = sum(1 for r in vr if plain_summary(r)[0] > 0)
        stuck = sum(1 for r in vr for g in r.get("plain", []) if g["result"] == "stuck")
        plain3 = sum(sum(1 for g in plain_summary(r)[2] if stars_of(g["score"], tables[v][r["number"] - 1]) == 3)
                     for r in vr)
        plain2 = sum(sum(1 for g in plain_summary(r)[2] if stars_of(g["score"], tables[v][r["number"] - 1]) >= 2)
                     for r in vr)
        plain_games = sum(plain_summary(r)[1] for r in vr)
        lines += ["## Normal stages, variant %s" % v, "",
                  "Solver: %d of %d stages won. Plain player: %d stages won at least once; of its %d games, "
                  "%d won with two stars or more and %d with three; %d never ended (a ball kept flying)."
                  % (won, len(vr), plain_won, plain_games, plain2, plain3, stuck), "",
                  "| Stage | Balls | Room | Solver | Turns | Score | Near-best | ★★ | ★★★ | Plain wins | Plain best | Plain 3★ |",
                  "|---:|---:|---:|:---|---:|---:|:---|---:|---:|---:|---:|---:|"]
        for r in vr:
            t = tables[v][r["number"] - 1]
            n_win, n_games, wins = plain_summary(r)
            best = max((g["score"] for g in wins), default=0)
            three = sum(1 for g in wins if stars_of(g["score"], t) == 3)
            boss = " (boss)" if r["number"] % BOSS_EVERY == 0 else ""
            lines.append("| %d%s | %d | %d | %s | %d | %d | %d–%d | %d | %d | %d/%d | %s | %d |" % (
                r["number"], boss, t["BallCount"], map_room(v, t["MapFilePath"]), r["result"], r["turns"], r["score"],
                r["near"][0], r["near"][1], t["Star2Score"], t["Star3Score"], n_win, n_games,
                best if n_win else "–", three))
        lines.append("")
    rescue = sorted((r for r in rows if r["kind"] == "rescue"), key=lambda r: r["number"])
    if rescue:
        lines += ["## Rescue levels (first rotation)", "", "| Level | Solver | Turns | Score |", "|---:|:---|---:|---:|"]
        lines += ["| %d | %s | %d | %d |" % (r["number"], r["result"], r["turns"], r["score"]) for r in rescue]
        lines.append("")
    inf = [r for r in rows if r["kind"] == "infinity"]
    if inf:
        r = inf[0]
        survived = r["turns"] if r["result"] != "turns" else r["turns"]
        lines += ["## Infinity", "",
                  "Solver, %d turns asked: %s after %d turns, score %d."
                  % (INFINITY_TURNS, "still playing" if r["result"] == "turns" else r["result"], survived, r["score"]), ""]
    lines += ["## Run", "", "%d games solved in %.0f s of wall time with %d processes." % (len(rows), elapsed, jobs), ""]
    with open(out, "w") as f:
        f.write("\n".join(lines))


def write_solutions(rows, path):
    with open(path, "w") as f:
        f.write("# Shot lists the simulated player found; written by tools/balance/report.py.\n")
        f.write("# kind number variant result score turns aims\n")
        for r in sorted(rows, key=lambda r: (r["kind"], r["variant"], r["number"])):
            f.write("%s %d %s %s %d %d %s\n" % (r["kind"], r["number"], r["variant"], r["result"], r["score"],
                                               r["turns"], r["aim"]))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    p.add_argument("--jobs", type=int, default=8)
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    p.add_argument("--solutions")
    p.add_argument("--apply-stars", action="store_true")
    p.add_argument("--stages", type=int, default=60)
    p.add_argument("--no-plain", action="store_true")
    p.add_argument("--json", help="also keep every game's row as JSON")
    a = p.parse_args()
    sim = os.path.join(a.build, "trelix-sim")
    assets = os.path.join(a.build, "assets")
    targets = [("normal", n, v) for v in VARIANTS for n in range(1, a.stages + 1)]
    targets += [("rescue", n, "-") for n in range(1, 6)] + [("infinity", 0, "-")]
    # Long games first, so the pool ends together.
    targets.sort(key=lambda t: (t[0] != "infinity", -t[1]))
    start = time.monotonic()
    rows = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(solve, sim, assets, t, not a.no_plain): t for t in targets}
        for fut in concurrent.futures.as_completed(futures):
            row = fut.result()
            rows.append(row)
            print("%-8s %2d %s %-5s turns %3d score %5d (%.1f s)" % (row["kind"], row["number"], row["variant"],
                  row["result"], row["turns"], row["score"], row["seconds"]), file=sys.stderr, flush=True)
    elapsed = time.monotonic() - start
    if a.apply_stars:
        apply_stars(rows)
    write_report(rows, a.out, elapsed, a.jobs)
    if a.solutions:
        write_solutions(rows, a.solutions)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(rows, f)
    print("wall time %.1f s" % elapsed, file=sys.stderr)


if __name__ == "__main__":
    main()
