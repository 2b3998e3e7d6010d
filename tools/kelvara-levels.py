#!/usr/bin/env python3
"""Stage sheet helper: writes sheets from a compact board description, plays them in the
headless game and searches tap timings.

A board is X panels across and Y down. Walls are given per panel as a string of side letters
(T top, B bottom, L left, R right; lower case for a half wall: t/b/l/r = code 4, the
clockwise-end half; with a trailing ' the clockwise-start half, code 5). Cells are addressed by
panel (row, column) from 1 and a cell (row, column) 0..3 inside it.
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = os.environ.get("KELVARA_EXE", os.path.join(ROOT, "build-levels", "kelvara"))

# Cell codes at start rotation 0; add 16 per quarter turn clockwise.
STAIRS, GOAL, ENEMY_L, ENEMY_R, STRIP, SIDE_SPIKE = 16, 17, 18, 19, 20, 21
STICKY, JUMP, CNT_STAIRS, DRIPPER, WARP1, WARP2, WARP3 = 22, 23, 24, 25, 26, 27, 28
POLE, BUTTON, START_R, START_L = 29, 30, 99, 98


def rot(code, quarters):
    """Sheet code of a gimmick turned by the given quarter turns (clockwise)."""
    return code + 16 * quarters


def scale_of(X, Y):
    if X == 1:
        return 2.5
    if X == 2:
        return 1.5
    if X == 3:
        return 1.2 if Y == 4 else 1.5
    if X == 4:
        return 1.0
    if X == 5:
        return 0.85 if Y == 6 else 0.9
    if X == 6:
        return 0.7 if Y == 7 else 0.8
    return 1.0


class Board:
    def __init__(self, X, Y):
        self.X, self.Y = X, Y
        self.walls = [[{} for _ in range(X + 1)] for _ in range(Y + 1)]
        self.cells = {}
        self.top = [1] * X
        self.bottom = [1] * X
        self.left = [1] * Y
        self.right = [1] * Y

    def wall(self, py, px, sides):
        """sides: letters T B L R (full), t b l r (half, clockwise-end), t' ... (clockwise-start)."""
        i = 0
        while i < len(sides):
            ch = sides[i]
            code = 3
            if ch.islower():
                code = 4
                if i + 1 < len(sides) and sides[i + 1] == "'":
                    code = 5
                    i += 1
            self.walls[py][px][ch.upper()] = code
            i += 1
        return self

    def cell(self, py, px, cy, cx, code):
        self.cells[(py, px, cy, cx)] = code
        return self

    def sheet(self):
        X, Y = self.X, self.Y
        lines = []
        for py in range(1, Y + 1):
            row = []
            for px in range(1, X + 1):
                w = self.walls[py][px]
                row += [w.get("T", 0), w.get("B", 0), w.get("L", 0), w.get("R", 0)]
            lines.append(row)
        for r in range(4 * Y):
            py, cy = r // 4 + 1, r % 4
            row = []
            for c in range(4 * X):
                px, cx = c // 4 + 1, c % 4
                row.append(self.cells.get((py, px, cy, cx), 0))
            lines.append(row)
        lines.append(self.top + self.bottom)
        lines.append(self.left + self.right)
        lines.append([0] * 8)
        lines.append([0] * X)
        return "\n".join(",".join(str(v) for v in row) for row in lines) + "\n"

    def panel_of(self, x, y):
        xmin = int(-(125 * self.X + 13) / 2)
        ymin = int(-(125 * self.Y + 13) / 2)
        return (int((y - ymin - 6) // 125) + 1, int((x - xmin - 6) // 125) + 1)

    def tap_point(self, py, px, d=0):
        s = scale_of(self.X, self.Y)
        xmin = int(-(125 * self.X + 13) / 2)
        ymin = int(-(125 * self.Y + 13) / 2)
        bx = xmin + 69 + 125 * (px - 1)
        by = ymin + 69 + 125 * (py - 1)
        return int(round(320 + s * bx)), int(round(500 + d / 4 + s * by))


def parse_sheet(text):
    rows = [r for r in text.strip().replace("\r", "\n").split("\n")]
    return [[int(v) for v in r.split(",") if v.strip() != ""] for r in rows]


def size_of_sheet(text):
    rows = parse_sheet(text)
    R, N = len(rows), len(rows[0])
    return max(1, math.ceil(N / 4)), max(1, math.ceil((R - 4) / 5))


def tap_point_of(X, Y, py, px):
    b = Board(X, Y)
    return b.tap_point(py, px)


_BASE_SAVE = None


def base_save():
    """A save directory with one cleared stage, so no tutorial runs."""
    global _BASE_SAVE
    if _BASE_SAVE:
        return _BASE_SAVE
    d = tempfile.mkdtemp(prefix="kel-base-")
    subprocess.run([EXE, "--headless", "--save-dir", d, "--frames", "2"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p = os.path.join(d, "kel.json")
    data = json.load(open(p))
    data["stage_data"][2] = {"saisoku_time": 30, "stageClear_Flg": 1}
    data["unLockData"] = 9
    json.dump(data, open(p, "w"))
    _BASE_SAVE = d
    return d


def play(sheet=None, stage=None, taps=(), frames=3000, tutorial=False, keep_trace=False):
    """Plays a sheet (text) or a stage number with taps [(frame, x, y)].
    Returns dict: result 'clear'/'dead'/'none', tick, play_start, trace (when asked)."""
    work = tempfile.mkdtemp(prefix="kel-run-")
    try:
        save = os.path.join(work, "save")
        if tutorial:
            os.mkdir(save)
        else:
            shutil.copytree(base_save(), save)
        args = [EXE, "--headless", "--save-dir", save, "--frames", str(frames), "--trace",
                os.path.join(work, "t.jsonl")]
        if sheet is not None:
            sp = os.path.join(work, "s.txt")
            open(sp, "w").write(sheet)
            args += ["--sheet", sp]
        else:
            args += ["--stage", str(stage)]
        for f, x, y in taps:
            args += ["--tap", "%d:%d:%d" % (f, x, y)]
        pr = subprocess.run(args, capture_output=True, text=True)
        out = {"result": "none", "tick": None, "play_start": None, "rc": pr.returncode,
               "stderr": pr.stderr[-2000:]}
        trace = []
        tp = os.path.join(work, "t.jsonl")
        if os.path.exists(tp):
            for line in open(tp):
                try:
                    r = json.loads(line)
                except ValueError:
                    continue
                trace.append(r)
                if out["play_start"] is None and r.get("gameStat") == 1:
                    out["play_start"] = r["tick"]
                if r.get("gameStat") == 3 and out["result"] == "none":
                    out["result"], out["tick"] = "clear", r["tick"]
                    out["time"] = r.get("time")
                    break
                if (r.get("hitFlg") or 0) > 0 and out["result"] == "none":
                    out["result"], out["tick"] = "dead", r["tick"]
                    break
        if keep_trace:
            out["trace"] = trace
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def play_many(jobs, workers=14):
    with ThreadPoolExecutor(workers) as ex:
        return list(ex.map(lambda j: play(**j), jobs))


def goal_point(board):
    X, Y = board.X, board.Y
    xmin = int(-(125 * X + 13) / 2)
    ymin = int(-(125 * Y + 13) / 2)
    for (py, px, cy, cx), code in board.cells.items():
        if code in (17, 33, 49, 65, 81):
            return (xmin + 69 + 125 * (px - 1) - 45 + 30 * cx,
                    ymin + 69 + 125 * (py - 1) - 45 + 30 * cy)
    return (0, 0)


def score(board, run, upto=None):
    if run["result"] == "clear":
        return 1e6 - run["tick"]
    gx, gy = goal_point(board)
    best = 1e9
    for r in run.get("trace", []):
        if r.get("x") is None or r.get("gameStat") not in (1, 2):
            continue
        d = math.hypot(r["x"] - gx, r["y"] - gy)
        best = min(best, d)
    return -best - (300 if run["result"] == "dead" else 0)


def solve(board, panels=None, depth=4, beam=6, step=10, horizon=260, frames=2500, log=True,
          local=None, window=700, plan=None):
    """Beam search over taps. panels: list of (row, col) allowed; default all."""
    sheet = board.sheet()
    if local is None:
        local = board.X * board.Y > 6 and panels is None
    if panels is None:
        panels = [(py, px) for py in range(1, board.Y + 1) for px in range(1, board.X + 1)]
    base = play(sheet=sheet, frames=frames, keep_trace=True)
    if base["result"] == "clear":
        return [], base
    start = base["play_start"] or 150
    frontier = [([], base)]
    seen = 0
    if plan is not None:
        depth = len(plan)
    for level in range(depth):
        jobs, prefixes = [], []
        for taps, run in frontier:
            t0 = taps[-1][0] + 11 if taps else start + 1
            end = run["tick"] if run["result"] == "dead" else t0 + horizon
            t = t0
            where = {}
            if local:
                for r in run.get("trace", []):
                    if r.get("x") is not None and r.get("gameStat") == 1:
                        where[r["tick"]] = board.panel_of(r["x"], r["y"])
            while t < min(end, t0 + horizon):
                near = panels
                if plan is not None:
                    near = [plan[len(taps)]] if len(taps) < len(plan) else []
                elif local:
                    py0, px0 = where.get(t, (0, 0))
                    near = [p for p in panels
                            if (p[0] - py0, p[1] - px0) in ((0, 0), (0, 1), (0, -1), (1, 0))]
                for (py, px) in near:
                    x, y = board.tap_point(py, px)
                    nt = taps + [(t, x, y)]
                    prefixes.append(nt)
                    jobs.append(dict(sheet=sheet, taps=nt, keep_trace=True,
                                     frames=min(frames, t + window)))
                t += step
        runs = play_many(jobs)
        seen += len(runs)
        scored = sorted(zip([score(board, r) for r in runs], range(len(runs))), reverse=True)
        for sc, i in scored:
            if runs[i]["result"] == "clear":
                if log:
                    print("solved after", seen, "runs:", prefixes[i], runs[i]["tick"])
                return prefixes[i], runs[i]
        frontier = []
        for sc, i in scored[:beam]:
            frontier.append((prefixes[i], runs[i]))
        if log:
            print("depth", level + 1, "runs", seen, "best", scored[0][0])
    return None, None


if __name__ == "__main__":
    # kelvara-levels.py STAGE [F:X:Y ...]: play a stage and print its outcome.
    st = int(sys.argv[1])
    taps = [tuple(int(v) for v in t.split(":")) for t in sys.argv[2:]]
    r = play(stage=st, taps=taps)
    print(r["result"], r["tick"], r.get("time"), "play from", r["play_start"])
