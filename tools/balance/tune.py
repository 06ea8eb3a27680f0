#!/usr/bin/env python3
"""Tunes the hit points of the Normal maps so that difficulty rises smoothly over the stages,
with the boss stages (every tenth) as peaks. Difficulty is read from the plain fixed-angle
player of report.py: the number of its 20 games a stage that win. For each stage a factor on
every plain brick's hit points is searched until the wins come near the stage's target, and
the solver must still win the stage; the map (and its variant-B map) is then rewritten.

usage: tools/balance/tune.py [--build DIR] [--jobs N] [--stages N,FIRST-LAST,...] [--dry-run]
Stages 1 and 2 stay as they are (the scripted first games play them).
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report  # noqa: E402

ROOT = report.ROOT
CONTENT = os.path.join(ROOT, "content")
LEGEND = re.compile(r"^(\s+\S+\s+)(BLK\d+)(\s+)(\d+)(.*)$")
SEARCH_STEPS = 7
LOW, HIGH = 0.3, 3.0


def target_wins(stage, stages=60, games=20):
    """Plain wins out of 20: 16 at the first stage down to 3 at the last; bosses 3 below."""
    t = 16.0 - 13.0 * (stage - 1) / (stages - 1)
    if stage % report.BOSS_EVERY == 0:
        t -= 3.0
    return max(1.0, t) * games / 20.0


def scalable_kinds():
    with open(os.path.join(CONTENT, "tables", "BlockDataCollection.json")) as f:
        blocks = json.load(f)["DataArray"]
    return {b["ID"] for b in blocks if b["ItemTypeInt"] == 0 and b["ActionTypeInt"] in (0, 1, 2, 3, 5, 6, 7, 8, 9)}


def scale_map(text, factor, kinds):
    out = []
    in_legend = False
    for line in text.split("\n"):
        stripped = line.split("#", 1)[0].strip()
        if stripped == "legend:":
            in_legend = True
        elif stripped == "grid:":
            in_legend = False
        m = LEGEND.match(line) if in_legend else None
        if m and m.group(2) in kinds:
            hp = max(1, int(round(int(m.group(4)) * factor)))
            width = len(m.group(3)) + len(m.group(4))
            line = m.group(1) + m.group(2) + str(hp).rjust(width) + m.group(5)
        out.append(line)
    return "\n".join(out)


def map_paths(name):
    paths = [os.path.join(CONTENT, "maps", "MapData", name + ".txt")]
    b = os.path.join(CONTENT, "maps", "MapData_B", name + ".txt")
    if os.path.exists(b):
        paths.append(b)
    return paths


def plain_wins(sim, assets, stage):
    wins = 0
    for aims in report.PLAIN_AIMS:
        for seed in report.PLAIN_SEEDS:
            r = report.result_of(report.run_sim(sim, assets, ["--mode", "normal", "--stage", str(stage), "--variant", "A",
                                                              "--seed", str(seed), "--aim", aims,
                                                              "--turns", str(report.STAGE_TURNS)]))
            wins += r["result"] == "win"
    return wins


def solver_wins(sim, assets, stage):
    lines = report.run_sim(sim, assets, ["--mode", "normal", "--stage", str(stage), "--variant", "A",
                                         "--turns", str(report.STAGE_TURNS), "--solve"])
    return report.result_of(lines)["result"] == "win"


def tune_stage(build, stage, name, kinds):
    sim = os.path.join(build, "trelix-sim")
    tool = os.path.join(build, "trelix-data")
    work = tempfile.mkdtemp(prefix="trelix-tune-")
    try:
        content = os.path.join(work, "content")
        shutil.copytree(CONTENT, content)
        originals = {p: open(p).read() for p in map_paths(name)}
        assets = os.path.join(work, "assets")

        def build_with(factor):
            for p, text in originals.items():
                with open(os.path.join(content, os.path.relpath(p, CONTENT)), "w") as f:
                    f.write(scale_map(text, factor, kinds))
            shutil.rmtree(assets, ignore_errors=True)
            subprocess.run([tool, "build", content, assets], check=True, capture_output=True)

        target = target_wins(stage)
        tried = {}

        def wins_at(factor):
            if factor not in tried:
                build_with(factor)
                tried[factor] = plain_wins(sim, assets, stage)
            return tried[factor]

        lo, hi = math.log(LOW), math.log(HIGH)
        if wins_at(1.0) >= target:
            lo = 0.0
        else:
            hi = 0.0
        for _ in range(SEARCH_STEPS):
            mid = round(math.exp((lo + hi) / 2), 3)
            if wins_at(mid) >= target:
                lo = math.log(mid)
            else:
                hi = math.log(mid)
        best = min(tried, key=lambda f: (abs(tried[f] - target), abs(math.log(f))))
        factor = best
        build_with(factor)
        while not solver_wins(sim, assets, stage) and factor > LOW:
            factor = round(factor * 0.85, 3)
            build_with(factor)
        return {"stage": stage, "factor": factor, "target": target, "wins": wins_at(factor), "was": tried[1.0],
                "texts": {p: scale_map(t, factor, kinds) for p, t in originals.items()}}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    p.add_argument("--jobs", type=int, default=8)
    p.add_argument("--stages", default="3-60")
    p.add_argument("--dry-run", action="store_true")
    a = p.parse_args()
    stages = []
    for part in a.stages.split(","):
        first, _, last = part.partition("-")
        stages += range(int(first), int(last or first) + 1)
    kinds = scalable_kinds()
    table = report.read_table("A")
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(tune_stage, a.build, n, table[n - 1]["MapFilePath"], kinds) for n in stages]
        for fut in concurrent.futures.as_completed(futures):
            r = fut.result()
            results.append(r)
            print("stage %2d: factor %.3f, plain wins %2d (was %2d, target %.1f)" % (
                r["stage"], r["factor"], r["wins"], r["was"], r["target"]), file=sys.stderr, flush=True)
    if not a.dry_run:
        for r in results:
            for path, text in r["texts"].items():
                with open(path, "w") as f:
                    f.write(text)


if __name__ == "__main__":
    main()
