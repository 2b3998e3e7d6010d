#!/usr/bin/env python3
"""Writes a gallery of headless screenshots for review: every screen and pop-up on the five
screen shapes, and every stage's board in its look.

kelvara-gallery.py OUT_DIR [--exe build/kelvara] [--shapes 640x960,...] [--stages 1-54]
                           [--no-boards] [--no-screens] [--app-host HOST:PORT]

OUT_DIR receives one PNG per picture and index.html that shows them side by side. Nothing in
OUT_DIR belongs in the repository.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHAPES = ["640x960", "640x1136", "768x1024", "1080x2340", "1920x1080"]
PAUSE_BTN = (586, 58)  # the pause button's design position (not moved on tall screens)
TITLE_START = (320, 770)  # the title's start button before its d/4 shift
JISHA_BTN = (68, 64)  # the title's own-apps button (not moved on tall screens)
APP_HOST = None  # host:port of a local app server (tools/kelvara-appserver.py), for the ads


def read_solutions():
    sol = {}
    with open(os.path.join(ROOT, "tests", "fixtures", "solutions.txt")) as f:
        for line in f:
            if ":" not in line:
                continue
            n, rest = line.split(":", 1)
            sol[int(n)] = [tuple(int(v) for v in t.split(":")) for t in rest.split()]
    return sol


def make_save(exe, cleared, levels=9):
    """A save folder where the stages in `cleared` are cleared and `levels` levels are open."""
    d = tempfile.mkdtemp(prefix="kel-gallery-")
    subprocess.run([exe, "--headless", "--save-dir", d, "--frames", "2"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p = os.path.join(d, "kel.json")
    data = json.load(open(p))
    for n in cleared:
        data["stage_data"][n] = {"saisoku_time": 20 + n, "stageClear_Flg": 1}
    data["unLockData"] = levels
    json.dump(data, open(p, "w"))
    return d


def shape_d(shape):
    """Spare design height of a screen shape, as the start-up widens the display."""
    w, h = (int(v) for v in shape.split("x"))
    if h * 640 >= w * 960:
        return h * 640 / w - 960
    return 0


def run(exe, save, out, args, shots, trace=False):
    """One headless run on a copy of `save`; shots = [(frame, name)]."""
    work = tempfile.mkdtemp(prefix="kel-gallery-run-")
    try:
        s = os.path.join(work, "save")
        if save:
            shutil.copytree(save, s)
        else:
            os.mkdir(s)
        last = max(f for f, _ in shots)
        cmd = [exe, "--headless", "--mute", "--save-dir", s, "--frames", str(last + 1)] + args
        if APP_HOST:
            cmd += ["--app-host", APP_HOST]
        for f, name in shots:
            cmd += ["--shot", "%d:%s" % (f, os.path.join(out, name))]
        tr = os.path.join(work, "t.jsonl")
        if trace:
            cmd += ["--trace", tr]
        r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            print("failed: %s\n%s" % (" ".join(cmd), r.stderr), file=sys.stderr)
        if trace and os.path.exists(tr):
            return [json.loads(line) for line in open(tr)]
        return []
    finally:
        shutil.rmtree(work, ignore_errors=True)


def tap(f, x, y):
    return ["--tap", "%d:%d:%d" % (f, x, y)]


def first_tick(trace, key, value):
    for r in trace:
        if r.get(key) == value:
            return r["tick"]
    return None


def screens(exe, out, shapes, sol):
    jobs = []
    played = make_save(exe, [1, 2, 3, 4], levels=1)  # 5 and 6 playable, not cleared; page 2 locked
    allclear = make_save(exe, range(1, 55))
    for shape in shapes:
        sc = ["--screen", shape]
        d = shape_d(shape)
        start = (TITLE_START[0], int(TITLE_START[1] + d / 4))
        arrow_up = (530, int(815 + d / 2))
        jobs.append((played, sc, [(150, "title_%s.png" % shape)]))
        jobs.append((played, sc + tap(150, *start), [(260, "select_%s.png" % shape)]))
        # the own app wall, opened by the title's own-apps button (its page needs --app-host)
        jobs.append((played, sc + tap(130, *JISHA_BTN), [(200, "appwall_%s.png" % shape)]))
        # page 2 is locked with stages 5 and 6 uncleared
        jobs.append((played, sc + tap(150, *start) + tap(260, *arrow_up),
                     [(330, "select_locked_%s.png" % shape)]))
        jobs.append((allclear, sc + tap(150, *start), [(260, "select_cleared_%s.png" % shape)]))
        for stage in (13, 50):
            jobs.append((played, sc + ["--stage", str(stage)] + tap(90, *PAUSE_BTN),
                         [(110, "pause_stage%d_%s.png" % (stage, shape))]))
        # a tap anywhere on the darkened screen takes a message card out
        adv = tap(150, 320, 900) + tap(200, 320, 900) + tap(250, 320, 900) + tap(300, 320, 900)
        jobs.append((None, sc + ["--stage", "1"] + adv,
                     [(f, "tutorial_%04d_%s.png" % (f, shape))
                      for f in (140, 190, 240, 290, 340, 420)]))
        jobs.append(("result", shape, 1))
        jobs.append(("result", shape, 50))
        jobs.append(("gameover", shape, 1))

    def do(job):
        if job[0] == "result":
            _, shape, stage = job
            taps = []
            for f, x, y in sol.get(stage, []):  # recorded on 640x960; the board moves d/4
                taps += tap(f, x, int(y + shape_d(shape) / 4))
            args = ["--screen", shape, "--stage", str(stage)] + taps
            tr = run(exe, played, out, args, [(1500, "_probe.png")], trace=True)
            t = first_tick(tr, "clearFlg", 1)
            if t is None:
                print("stage %d did not clear on %s" % (stage, shape), file=sys.stderr)
                return
            run(exe, played, out, args, [(t + 60, "result_stage%d_anim_%s.png" % (stage, shape)),
                                         (t + 200, "result_stage%d_%s.png" % (stage, shape))])
        elif job[0] == "gameover":
            _, shape, stage = job
            # stage 9 left alone kills the walker
            args = ["--screen", shape, "--stage", "9"]
            tr = run(exe, played, out, args, [(900, "_probe2.png")], trace=True)
            t = first_tick(tr, "gameStat", 4)
            if t is None:
                return
            run(exe, played, out, args, [(t + 200, "gameover_%s.png" % shape)])
        else:
            save, args, shots = job
            run(exe, save, out, args, shots)

    with ThreadPoolExecutor(6) as ex:
        list(ex.map(do, jobs))
    for junk in ("_probe.png", "_probe2.png"):
        p = os.path.join(out, junk)
        if os.path.exists(p):
            os.remove(p)


def sampler(X, Y):
    """A board holding every gimmick, upright and turned, for a look at the smallest scales."""
    import importlib.util
    found = importlib.util.spec_from_file_location("kl", os.path.join(HERE, "kelvara-levels.py"))
    kl = importlib.util.module_from_spec(found)
    found.loader.exec_module(kl)
    b = kl.Board(X, Y)
    r = kl.rot
    items = [
        (kl.START_R, 1, 1, 3, 1), (kl.GOAL, 1, X, 3, 2),
        (kl.POLE, 2, 1, 3, 0), (r(kl.POLE, 1), 2, 2, 0, 0), (r(kl.POLE, 2), 2, 3, 0, 3),
        (kl.JUMP, 3, 1, 3, 1), (r(kl.JUMP, 2), 3, 2, 0, 1), (r(kl.JUMP, 1), 3, 3, 1, 0),
        (kl.CNT_STAIRS, 4, 1, 0, 0), (kl.STAIRS, 4, 2, 0, 0),
        (kl.WARP1, 1, 2, 3, 0), (kl.WARP1, 1, 3, 3, 3), (kl.WARP2, 2, 4, 3, 0),
        (kl.WARP2, 2, 5, 3, 3), (kl.WARP3, 3, 4, 3, 0), (kl.WARP3, 3, 5, 3, 3),
        (kl.DRIPPER, 4, 3, 0, 1), (kl.STRIP, 4, 4, 0, 1), (r(kl.STRIP, 2), 4, 5, 3, 1),
        (kl.SIDE_SPIKE, 5, 1, 2, 0), (r(kl.SIDE_SPIKE, 2), 5, 2, 2, 3),
        (kl.STICKY, 5, 3, 3, 0), (kl.BUTTON, 5, 4, 3, 1), (kl.ENEMY_R, 5, 5, 3, 1),
    ]
    for code, py, px, cy, cx in items:
        if py <= Y and px <= X:
            b.cell(py, px, cy, cx, code)
    b.wall(1, 1, "R").wall(2, 2, "B").wall(3, 3, "t").wall(2, 3, "L")
    return b.sheet()


def samplers(exe, out):
    save = make_save(exe, [1])
    work = tempfile.mkdtemp(prefix="kel-gallery-sheet-")
    try:
        for X, Y, name in ((6, 7, "smallest, red"), (5, 5, "normal")):
            path = os.path.join(work, "s%dx%d.txt" % (X, Y))
            open(path, "w").write(sampler(X, Y))
            run(exe, save, out, ["--sheet", path],
                [(80, "sampler_%dx%d.png" % (X, Y))])
    finally:
        shutil.rmtree(work, ignore_errors=True)


def boards(exe, out, stages):
    save = make_save(exe, [1])
    jobs = [(save, ["--stage", str(n)], [(80, "board_%02d.png" % n)]) for n in stages]
    with ThreadPoolExecutor(6) as ex:
        list(ex.map(lambda j: run(exe, j[0], out, j[1], j[2]), jobs))


def ad_frames(exe, out):
    """The own ads' frames as drawn by the artwork, without a page in them: the
    interstitial only shows on a return from the background, which a headless run has not."""
    view = os.path.join(os.path.dirname(exe), "kelvara-view")
    for sym in ("InterAdFrame", "InterAdDummy", "ZengamenFrame", "JishaT"):
        subprocess.run([view, sym, "--out", os.path.join(out, "adart_%s.png" % sym)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def index(out):
    """One row per picture kind, its screen shapes side by side, so a fault on one shape
    stands out against the others."""
    pics = sorted(p for p in os.listdir(out) if p.endswith(".png"))
    rows = {}
    for p in pics:
        stem = p[:-4]
        kind, _, shape = stem.rpartition("_")
        if shape not in SHAPES:
            kind, shape = stem, ""
        rows.setdefault(kind, []).append((SHAPES.index(shape) if shape else 0, shape, p))
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("<!doctype html><title>Kelvara gallery</title><body style='background:#333;"
                "color:#eee;font-family:sans-serif'>\n")
        for kind in sorted(rows):
            f.write("<h3>%s</h3><div style='white-space:nowrap'>\n" % kind)
            for _, shape, p in sorted(rows[kind]):
                f.write("<figure style='display:inline-block;margin:6px;vertical-align:top'>"
                        "<img src='%s' style='max-height:480px'><figcaption>%s</figcaption>"
                        "</figure>\n" % (p, shape or p))
            f.write("</div>\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "kelvara"))
    ap.add_argument("--shapes", default=",".join(SHAPES))
    ap.add_argument("--stages", default="1-54")
    ap.add_argument("--no-boards", action="store_true")
    ap.add_argument("--no-screens", action="store_true")
    ap.add_argument("--app-host", help="HOST:PORT of a local app server, so the ads show")
    a = ap.parse_args()
    global APP_HOST
    APP_HOST = a.app_host
    if not os.access(a.exe, os.X_OK):
        sys.exit("kelvara-gallery: no game at %s (build it first or give --exe)" % a.exe)
    lo, _, hi = a.stages.partition("-")
    stages = range(int(lo), int(hi or lo) + 1)
    os.makedirs(a.out, exist_ok=True)
    if not a.no_screens:
        screens(a.exe, a.out, a.shapes.split(","), read_solutions())
        ad_frames(a.exe, a.out)
    if not a.no_boards:
        samplers(a.exe, a.out)
        boards(a.exe, a.out, stages)
    index(a.out)
    print("wrote %s" % os.path.join(a.out, "index.html"))


if __name__ == "__main__":
    main()
