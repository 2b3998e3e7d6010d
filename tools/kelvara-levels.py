#!/usr/bin/env python3
"""Stage sheet helper: writes sheets from a compact board description. Playing, searching
and checking stages is kelvara-solve's work (tools/README.md).

A board is X panels across and Y down. Walls are given per panel as a string of side letters
(T top, B bottom, L left, R right; lower case for a half wall: t/b/l/r = code 4, the
clockwise-end half; with a trailing ' the clockwise-start half, code 5). Cells are addressed by
panel (row, column) from 1 and a cell (row, column) 0..3 inside it.
"""
import math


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
