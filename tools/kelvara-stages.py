#!/usr/bin/env python3
"""The 54 stage boards, described for kelvara-levels.py.

kelvara-stages.py write [N ...]  writes assets/texts/gim*.txt from the boards below

Solving, checking and the target times are kelvara-solve's (tools/README.md).
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("kl", os.path.join(HERE, "kelvara-levels.py"))
kl = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(kl)
Board, rot = kl.Board, kl.rot
S, G = kl.START_R, kl.GOAL
SL = kl.START_L
STAIRS_L = kl.STAIRS  # rising to the left: climbed walking left
STAIRS_R = rot(kl.STAIRS, 3)  # rising to the right: climbed walking right
CNT_L = kl.CNT_STAIRS
CNT_R = rot(kl.CNT_STAIRS, 3)
EN_L, EN_R = kl.ENEMY_L, kl.ENEMY_R
STRIP_TOP = kl.STRIP  # hangs from the ceiling
STRIP_FLOOR = rot(kl.STRIP, 2)
SPIKE_RIGHT = rot(kl.SIDE_SPIKE, 2)  # on the right wall: kills a walker going right
SPIKE_LEFT = kl.SIDE_SPIKE  # on the left wall: kills a walker going left
JUMP, STICKY = kl.JUMP, kl.STICKY
DRIP = kl.DRIPPER
POLE, BUTTON = kl.POLE, kl.BUTTON
W1, W2, W3 = kl.WARP1, kl.WARP2, kl.WARP3


def spin(b, py, px, quarters):
    """Starts panel (py, px) turned clockwise by the given quarter turns: its walls and cells
    move as a tap would move them, so each missing quarter is one tap for the player."""
    for _ in range(quarters % 4):
        w = b.walls[py][px]
        b.walls[py][px] = {{"T": "R", "R": "B", "B": "L", "L": "T"}[k]: v for k, v in w.items()}
        moved = {}
        for (y, x, cy, cx), code in list(b.cells.items()):
            if (y, x) != (py, px):
                continue
            del b.cells[(y, x, cy, cx)]
            if 16 <= code < 80:  # a gimmick: 16 codes per quarter turn
                code = 16 + (code - 16) % 16 + 16 * ((code - 16) // 16 + 1) % 64
            moved[(y, x, cx, 3 - cy)] = code
        b.cells.update(moved)
    return b


STAGES = {}
# Panels the tap search may use (default: all) and search depth per stage.
SEARCH = {}


def stage(n, panels=None, depth=4, plan=None):
    """plan: the intended panels to tap, in order; the search then only finds the times."""

    def deco(fn):
        STAGES[n] = fn
        SEARCH[n] = (panels, depth, plan)
        return fn

    return deco


# ---- Level 1: walls, half walls, stairs, the goal -------------------------------------------


@stage(1)
def s1():
    b = Board(2, 1)
    b.wall(1, 1, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 2, 3, 2, G)
    return b


@stage(2)
def s2():
    b = Board(2, 2)
    b.wall(1, 1, "BR")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 2, 3, 2, G)
    return b


@stage(3)
def s3():
    b = Board(2, 2)
    b.wall(1, 1, "BR").wall(1, 2, "B").wall(2, 1, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 1, 3, 1, G)
    return b


@stage(4)
def s4():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "b").wall(2, 2, "R").wall(1, 3, "L")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 3, 3, 2, G)
    return b


@stage(5)
def s5():
    b = Board(2, 2)
    b.wall(1, 1, "B").wall(2, 1, "T")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 2, 0, 0, rot(STAIRS_L, 2))
    b.cell(1, 2, 3, 3, G)
    return b


@stage(6)
def s6():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "BR").wall(2, 1, "R").wall(2, 3, "B")
    b.cell(3, 1, 1, 1, S)
    b.cell(3, 2, 0, 0, rot(STAIRS_L, 2))
    b.cell(2, 3, 0, 0, rot(STAIRS_L, 2))
    b.cell(1, 3, 3, 2, G)
    b.wall(3, 3, "L")
    return b


# ---- Level 2: enemies, spike strips, side spikes --------------------------------------------


@stage(7, plan=[(1, 3)])
def s7():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(1, 3, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 1, 2, 1, EN_R)
    b.cell(2, 3, 3, 2, G)
    return b


@stage(8)
def s8():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(1, 3, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 1, 3, 1, STRIP_FLOOR)
    b.cell(2, 3, 3, 2, G)
    return b


@stage(9)
def s9():
    b = Board(2, 2)
    b.wall(1, 1, "B").wall(1, 2, "BR")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 2, 3, 3, SPIKE_RIGHT)
    b.cell(2, 1, 3, 1, STRIP_FLOOR)
    b.cell(2, 2, 3, 2, G)
    return b


@stage(10)
def s10():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(1, 3, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 2, 2, 2, EN_L)
    b.cell(2, 3, 3, 2, G)
    b.wall(2, 2, "L")
    b.bottom = [1, 0, 1]
    return b


@stage(11, plan=[(1, 1), (1, 1)])
def s11():
    b = Board(3, 2)
    b.wall(1, 1, "BR").wall(1, 2, "B").wall(1, 3, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 3, 2, 2, EN_L)
    b.cell(2, 2, 3, 1, STRIP_FLOOR)
    b.cell(2, 1, 3, 1, G)
    b.bottom = [1, 1, 0]
    return b


@stage(12, plan=[(1, 3), (2, 3)])
def s12():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(1, 3, "B")
    b.wall(2, 1, "B").wall(2, 2, "B").wall(2, 3, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 2, 2, 1, EN_L)
    b.cell(2, 1, 3, 0, SPIKE_LEFT)
    b.cell(3, 1, 3, 1, STRIP_FLOOR)
    b.cell(3, 2, 3, 1, STRIP_FLOOR)
    b.cell(3, 3, 3, 2, G)
    return b


# ---- Level 3: jump pads and sticky pads -----------------------------------------------------


@stage(13)
def s13():
    b = Board(2, 2)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(2, 1, "R")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 1, 3, 1, JUMP)
    b.cell(1, 2, 3, 2, G)
    spin(b, 1, 2, 3)
    return b


@stage(14, plan=[(1, 1), (1, 1)])
def s14():
    b = Board(2, 2)
    b.wall(1, 1, "BR").wall(1, 2, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 2, 3, 2, JUMP)
    b.cell(1, 2, 3, 2, G)
    b.wall(2, 1, "L")
    spin(b, 1, 2, 1)
    return b


@stage(15, plan=[(1, 2), (1, 1)])
def s15():
    b = Board(3, 2)
    b.wall(1, 1, "R").wall(1, 2, "B").wall(1, 3, "B").wall(2, 1, "R")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 1, 3, 1, JUMP)
    b.cell(2, 2, 3, 1, STRIP_FLOOR)
    b.cell(2, 3, 3, 1, STRIP_FLOOR)
    b.cell(1, 3, 3, 2, G)
    spin(b, 1, 2, 3)
    return b


@stage(16, plan=[(1, 1), (1, 2)])
def s16():
    b = Board(2, 2)
    b.wall(1, 1, "BR").wall(1, 2, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 2, 3, 2, STICKY)
    b.cell(2, 1, 3, 1, STRIP_FLOOR)
    b.cell(2, 2, 3, 2, G)
    return b


@stage(17, plan=[(1, 1), (1, 2)])
def s17():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "BR").wall(2, 3, "L")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 2, 3, 2, STICKY)
    b.cell(2, 2, 3, 2, JUMP)
    b.cell(1, 3, 3, 2, G)
    b.wall(1, 3, "B")
    spin(b, 1, 2, 1)
    return b


@stage(18, plan=[(1, 1), (1, 1), (1, 2)])
def s18():
    b = Board(3, 3)
    b.wall(1, 1, "BR").wall(1, 2, "BR").wall(2, 1, "B").wall(1, 3, "T")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 1, 3, 1, JUMP)
    b.cell(2, 2, 3, 1, STICKY)
    b.wall(2, 2, "B")
    b.cell(3, 2, 3, 1, STRIP_FLOOR)
    b.cell(3, 3, 3, 1, STRIP_FLOOR)
    b.cell(1, 3, 3, 2, G)
    return b


# ---- Level 4: warps -------------------------------------------------------------------------


@stage(19, plan=[(2, 1), (2, 2)])
def s19():
    b = Board(2, 2)
    b.wall(1, 1, "B").wall(1, 2, "L").wall(2, 1, "R")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 2, 2, 3, rot(W1, 3))
    b.cell(1, 2, 3, 2, W1)
    b.cell(1, 2, 3, 3, G)
    b.wall(1, 2, "B")
    return b


@stage(20, plan=[(2, 3), (1, 2)])
def s20():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "R").wall(1, 3, "B")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 3, 2, 3, rot(W1, 3))
    b.cell(1, 1, 3, 1, W1)
    b.cell(1, 3, 3, 2, G)
    return b


@stage(21, plan=[(1, 2), (1, 3)])
def s21():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "BR").wall(1, 3, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 2, 3, 2, W1)
    b.cell(2, 3, 3, 2, W1)
    b.cell(1, 3, 3, 2, G)
    b.cell(2, 2, 3, 1, STRIP_FLOOR)
    b.wall(2, 3, "L")
    spin(b, 1, 3, 3)
    return b


@stage(22)
def s22():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "R").wall(2, 3, "B").wall(2, 2, "B")
    b.cell(3, 1, 1, 1, S)
    b.cell(3, 2, 3, 2, W1)
    b.cell(1, 1, 3, 1, W1)
    b.cell(2, 3, 3, 1, W2)
    b.cell(1, 2, 3, 2, W2)
    b.cell(1, 3, 3, 2, G)
    return b


@stage(23, plan=[(3, 3), (1, 2)])
def s23():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "R").wall(1, 3, "B")
    b.wall(2, 1, "B").wall(2, 3, "B")
    b.cell(3, 1, 1, 1, S)
    b.cell(3, 3, 2, 3, rot(W1, 3))
    b.cell(1, 1, 3, 1, W1)
    b.cell(2, 2, 3, 1, STRIP_FLOOR)
    b.cell(2, 1, 2, 2, EN_R)
    b.cell(1, 3, 3, 2, G)
    return b


@stage(24, plan=[(3, 3), (2, 3)])
def s24():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(2, 1, "B").wall(2, 2, "B").wall(2, 3, "B")
    b.cell(3, 1, 1, 1, S)
    b.cell(3, 3, 2, 3, rot(W1, 3))
    b.cell(2, 1, 3, 1, W1)
    b.cell(2, 3, 2, 3, rot(W2, 3))
    b.cell(1, 1, 3, 1, W2)
    b.cell(3, 2, 0, 1, STRIP_TOP)
    b.cell(1, 2, 0, 1, STRIP_TOP)
    b.cell(1, 3, 3, 2, G)
    return b


# ---- Level 5: countdown stairs and poison drippers ------------------------------------------


@stage(25, plan=[(2, 2)])
def s25():
    b = Board(2, 2)
    b.wall(1, 1, "B").wall(2, 1, "T")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 2, 0, 0, rot(CNT_L, 2))
    b.cell(1, 2, 3, 3, G)
    return b


@stage(26, plan=[(2, 1)])
def s26():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(2, 1, "R").wall(2, 3, "T")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 2, 0, 0, CNT_R)
    b.cell(2, 2, 0, 1, 104)
    b.cell(1, 3, 3, 2, G)
    return b


@stage(27)
def s27():
    b = Board(3, 1)
    b.wall(1, 1, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 2, 0, 1, DRIP)
    b.cell(1, 3, 3, 2, G)
    b.wall(1, 3, "L")
    return b


@stage(28, plan=[(2, 1), (2, 2)])
def s28():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(2, 1, "R").wall(2, 3, "T")
    b.cell(2, 1, 1, 1, S)
    b.cell(1, 2, 0, 1, DRIP)
    b.cell(2, 2, 0, 0, rot(CNT_L, 2))
    b.cell(2, 2, 0, 1, 104 + 16)
    b.cell(1, 3, 3, 2, G)
    return b


@stage(29, plan=[(3, 2)])
def s29():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(2, 1, "B")
    b.cell(3, 1, 1, 1, S)
    b.cell(3, 1, 0, 1, DRIP)
    b.cell(3, 2, 0, 0, rot(CNT_L, 2))
    b.cell(3, 2, 0, 1, 104 + 16)
    b.cell(2, 3, 0, 0, CNT_R)
    b.cell(2, 3, 0, 1, 104)
    b.cell(1, 3, 3, 2, G)
    return b


@stage(30, plan=[(3, 2), (2, 3)])
def s30():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(2, 1, "B")
    b.cell(3, 1, 1, 1, S)
    b.cell(2, 2, 0, 1, DRIP)
    b.cell(3, 2, 0, 0, rot(CNT_L, 2))
    b.cell(2, 3, 0, 0, rot(CNT_L, 2))
    b.cell(2, 3, 0, 1, 104 + 16)
    b.cell(1, 3, 3, 2, G)
    return b


# ---- Level 6: extending poles and the all-spin button ---------------------------------------


@stage(31, plan=[(2, 1)])
def s31():
    b = Board(2, 2)
    b.wall(1, 1, "B").wall(2, 1, "R")
    b.cell(2, 1, 1, 1, S)
    b.cell(2, 2, 3, 2, POLE)
    b.cell(1, 2, 3, 3, G)
    return b


@stage(32, plan=[(1, 1)])
def s32():
    b = Board(2, 2)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(2, 2, "LT")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 1, 3, 1, BUTTON)
    b.cell(2, 2, 3, 2, G)
    return b


@stage(33)
def s33():
    b = Board(3, 2)
    b.wall(1, 1, "BR").wall(2, 3, "TL")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 2, 3, 2, POLE)
    b.cell(1, 3, 3, 2, G)
    return b


@stage(34, plan=[(1, 2)])
def s34():
    b = Board(3, 2)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(1, 3, "B").wall(2, 1, "R").wall(2, 3, "LT")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 2, 3, 2, BUTTON)
    b.cell(2, 3, 0, 2, G)
    return b


@stage(35, plan=[(3, 2)])
def s35():
    b = Board(3, 3)
    b.wall(1, 1, "B").wall(1, 2, "B").wall(2, 1, "B").wall(3, 3, "T").wall(1, 3, "B")
    b.cell(3, 1, 1, 1, S)
    b.cell(3, 2, 1, 3, rot(POLE, 3))
    b.cell(2, 3, 3, 2, G)
    b.cell(2, 1, 3, 2, JUMP)
    return b


@stage(36)
def s36():
    b = Board(3, 3)
    b.wall(1, 1, "BR").wall(2, 2, "T").wall(2, 3, "B")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 2, 3, 2, BUTTON)
    b.cell(3, 1, 3, 2, POLE)
    b.cell(2, 3, 3, 2, G)
    return b


# ---- Levels 7 to 9: everything together on larger boards ------------------------------------


def floors(b, row, cols, sides="B"):
    for c in cols:
        b.wall(row, c, sides)


@stage(37, plan=[(4, 3), (3, 4)])
def s37():
    b = Board(4, 4)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [2, 3])
    b.wall(3, 1, "B").wall(3, 4, "L")
    b.cell(4, 1, 1, 1, S)
    b.cell(4, 2, 3, 1, JUMP)
    b.cell(4, 3, 0, 0, rot(STAIRS_L, 2))
    b.cell(4, 4, 3, 1, STRIP_FLOOR)
    b.cell(2, 2, 2, 2, EN_L)
    b.cell(3, 4, 3, 2, G)
    return b


@stage(38, depth=4)
def s38():
    b = Board(4, 4)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [1, 2, 3])
    floors(b, 3, [1, 2, 3, 4])
    b.wall(1, 2, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(4, 2, 3, 1, STRIP_FLOOR)
    b.cell(4, 3, 3, 1, STRIP_FLOOR)
    b.cell(2, 2, 2, 2, EN_L)
    b.cell(4, 1, 3, 1, G)
    return b


@stage(39, plan=[(1, 1), (3, 2)])
def s39():
    b = Board(4, 4)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [1, 3, 4])
    floors(b, 3, [1, 2, 3])
    b.wall(1, 2, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(1, 4, 3, 2, W1)
    b.cell(3, 1, 3, 1, W1)
    b.cell(2, 3, 2, 2, EN_R)
    b.cell(3, 3, 0, 1, DRIP)
    b.wall(3, 3, "R").wall(1, 3, "L")
    b.cell(1, 3, 3, 2, G)
    for x in (1, 2, 3, 4):
        b.cell(4, x, 3, 1, STRIP_FLOOR)
    spin(b, 3, 2, 3)
    return b


@stage(40, depth=4)
def s40():
    b = Board(4, 5)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [2, 3, 4])
    floors(b, 3, [1, 2, 3])
    floors(b, 4, [2, 3, 4])
    b.wall(1, 1, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 3, 2, 2, EN_L)
    b.cell(3, 2, 3, 2, STICKY)
    b.cell(4, 3, 0, 1, DRIP)
    b.cell(5, 2, 3, 1, STRIP_FLOOR)
    b.cell(5, 3, 3, 1, STRIP_FLOOR)
    b.cell(5, 1, 3, 1, G)
    return b


@stage(41, plan=[(1, 2), (1, 3)])
def s41():
    b = Board(4, 5)
    floors(b, 1, [1, 2, 3])
    floors(b, 2, [1, 2, 4])
    floors(b, 3, [2, 3, 4])
    floors(b, 4, [1, 2, 3])
    b.wall(1, 2, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 4, 3, 2, W1)
    b.cell(4, 1, 3, 2, W1)
    b.cell(3, 2, 2, 2, EN_R)
    b.cell(5, 4, 0, 0, CNT_R)
    b.cell(5, 2, 3, 1, STRIP_FLOOR)
    b.cell(4, 4, 3, 2, G)
    spin(b, 1, 3, 3)
    return b


@stage(42, plan=[(1, 2), (4, 3)])
def s42():
    b = Board(4, 5)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [1, 3, 4])
    floors(b, 3, [1, 2, 4])
    floors(b, 4, [2, 3])
    b.wall(1, 3, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 3, 3, 2, POLE)
    b.cell(3, 4, 2, 2, EN_L)
    b.cell(4, 2, 0, 1, DRIP)
    b.cell(5, 1, 3, 2, JUMP)
    b.cell(5, 3, 3, 1, STRIP_FLOOR)
    b.cell(5, 4, 3, 2, G)
    spin(b, 4, 3, 3)
    return b


@stage(43, depth=4)
def s43():
    b = Board(5, 5)
    floors(b, 1, [1, 2, 3, 4, 5])
    floors(b, 2, [2, 3, 4, 5])
    floors(b, 3, [1, 2, 3, 4])
    floors(b, 4, [2, 3, 4, 5])
    b.wall(1, 2, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 3, 2, 2, EN_L)
    b.cell(3, 2, 2, 2, EN_R)
    b.cell(4, 4, 0, 1, DRIP)
    for x in (1, 2, 3, 4):
        b.cell(5, x, 3, 1, STRIP_FLOOR)
    b.cell(5, 5, 3, 2, G)
    return b


@stage(44, depth=4)
def s44():
    b = Board(5, 5)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [2, 3, 4, 5])
    floors(b, 3, [1, 2, 3, 5])
    floors(b, 4, [1, 2, 3, 4])
    b.wall(1, 3, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 4, 3, 2, W1)
    b.cell(4, 5, 3, 2, W1)
    b.cell(3, 3, 2, 2, EN_R)
    b.cell(4, 2, 3, 2, STICKY)
    b.cell(5, 5, 0, 0, STAIRS_L)
    b.cell(5, 3, 3, 1, STRIP_FLOOR)
    b.cell(5, 1, 3, 2, G)
    return b


@stage(45, depth=4)
def s45():
    b = Board(5, 5)
    floors(b, 1, [1, 2, 3, 4, 5])
    floors(b, 2, [1, 2, 4, 5])
    floors(b, 3, [2, 3, 4, 5])
    floors(b, 4, [1, 2, 3, 4])
    b.wall(1, 2, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 5, 2, 2, EN_L)
    b.cell(3, 3, 0, 1, DRIP)
    b.cell(3, 5, 3, 2, BUTTON)
    b.cell(4, 2, 2, 2, EN_R)
    b.cell(5, 3, 3, 1, STRIP_FLOOR)
    b.cell(5, 4, 3, 1, STRIP_FLOOR)
    b.cell(5, 5, 3, 2, G)
    return b


@stage(46, depth=4)
def s46():
    b = Board(5, 5)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [1, 3, 4, 5])
    floors(b, 3, [1, 2, 3, 4])
    floors(b, 4, [2, 3, 4, 5])
    b.wall(1, 1, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 4, 2, 2, EN_L)
    b.cell(3, 2, 3, 2, JUMP)
    b.cell(4, 3, 0, 1, DRIP)
    b.cell(5, 5, 0, 0, CNT_L)
    b.cell(5, 2, 3, 1, STRIP_FLOOR)
    b.cell(5, 1, 3, 2, G)
    return b


@stage(47, plan=[(1, 2), (4, 2)])
def s47():
    b = Board(5, 5)
    floors(b, 1, [1, 2, 3, 4, 5])
    floors(b, 2, [2, 3, 4, 5])
    floors(b, 3, [1, 2, 3, 4])
    floors(b, 4, [2, 3, 4, 5])
    b.wall(1, 3, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 4, 2, 2, EN_L)
    b.cell(3, 2, 2, 2, EN_R)
    b.cell(4, 3, 0, 1, DRIP)
    b.cell(4, 4, 2, 2, EN_L)
    b.cell(5, 3, 3, 2, POLE)
    b.cell(5, 2, 3, 1, STRIP_FLOOR)
    b.cell(5, 4, 3, 1, STRIP_FLOOR)
    b.cell(5, 1, 3, 2, G)
    spin(b, 4, 2, 3)
    return b


@stage(48, plan=[(1, 1), (4, 3)])
def s48():
    b = Board(5, 5)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 2, [2, 3, 4, 5])
    floors(b, 3, [1, 2, 4, 5])
    floors(b, 4, [1, 2, 3, 4])
    b.wall(1, 2, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 2, 2, 2, EN_L)
    b.cell(3, 4, 0, 1, DRIP)
    b.cell(3, 1, 3, 2, STICKY)
    b.cell(4, 4, 2, 2, EN_R)
    b.cell(5, 5, 0, 0, STAIRS_L)
    b.cell(5, 2, 3, 1, STRIP_FLOOR)
    b.cell(5, 3, 3, 1, STRIP_FLOOR)
    b.cell(4, 5, 3, 2, G)
    spin(b, 4, 3, 3)
    return b


def big(b, rows):
    """rows: for each panel row, the columns that get a floor."""
    for r, cols in enumerate(rows, 1):
        floors(b, r, cols)


def chain(b, y0, x0, kinds):
    """Stairs up and to the right from panel (y0, x0), one panel a step; kinds per step:
    'turn' overhanging stairs (one tap makes them climbable), 'cnt2' overhanging countdown
    stairs at 2 (one tap leaves 1), 'keep' countdown stairs at 1 already climbable (a tap
    would bring out its spikes)."""
    for i, k in enumerate(kinds):
        y, x = y0 - i, x0 + i
        if k == "turn":
            b.cell(y, x, 0, 0, rot(STAIRS_L, 2))
        elif k == "cnt2":
            b.cell(y, x, 0, 0, rot(CNT_L, 2))
            b.cell(y, x, 0, 1, 104 + 16)
        elif k == "keep":
            b.cell(y, x, 0, 0, CNT_R)
            b.cell(y, x, 0, 1, 104)


@stage(49, plan=[(6, 2), (5, 3), (3, 5)])
def s49():
    b = Board(5, 6)
    chain(b, 6, 2, ["turn", "cnt2", "keep", "turn"])
    b.cell(6, 1, 1, 1, S)
    b.cell(6, 4, 3, 1, STRIP_FLOOR)
    b.cell(6, 5, 3, 1, STRIP_FLOOR)
    floors(b, 1, [1, 2, 3])
    floors(b, 3, [1, 2])
    b.cell(1, 2, 2, 2, EN_L)
    b.cell(3, 1, 2, 2, EN_R)
    b.cell(2, 5, 3, 2, G)
    return b


@stage(50, depth=4)
def s50():
    b = Board(6, 5)
    big(b, [[1, 2, 3, 4, 5, 6], [1, 3, 4, 5, 6], [1, 2, 3, 4, 5], [2, 3, 4, 5, 6]])
    b.wall(1, 3, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 4, 2, 2, EN_L)
    b.cell(3, 3, 2, 2, EN_R)
    b.cell(3, 5, 3, 2, JUMP)
    b.cell(4, 2, 0, 1, DRIP)
    b.cell(5, 6, 0, 0, CNT_L)
    b.cell(5, 3, 3, 1, STRIP_FLOOR)
    b.cell(5, 4, 3, 1, STRIP_FLOOR)
    b.cell(5, 1, 3, 2, G)
    return b


@stage(51, depth=4)
def s51():
    b = Board(6, 6)
    big(b, [[1, 2, 3, 4, 5, 6], [2, 3, 4, 5, 6], [1, 2, 3, 4, 5], [2, 3, 4, 5, 6],
            [1, 2, 3, 4, 5]])
    b.wall(1, 2, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 4, 2, 2, EN_L)
    b.cell(3, 3, 2, 2, EN_R)
    b.cell(4, 5, 0, 1, DRIP)
    b.cell(5, 2, 2, 2, EN_L)
    b.cell(6, 3, 3, 1, STRIP_FLOOR)
    b.cell(6, 4, 3, 1, STRIP_FLOOR)
    b.cell(6, 2, 3, 1, STRIP_FLOOR)
    b.cell(6, 6, 3, 2, G)
    return b


@stage(52, depth=4)
def s52():
    b = Board(6, 6)
    big(b, [[1, 2, 3, 4, 5], [2, 3, 4, 5, 6], [1, 2, 3, 5, 6], [1, 2, 3, 4, 5],
            [2, 3, 4, 5, 6]])
    b.wall(1, 3, "R")
    b.cell(1, 1, 1, 1, S)
    b.cell(2, 5, 3, 2, W1)
    b.cell(4, 1, 3, 2, W1)
    b.cell(3, 2, 2, 2, EN_R)
    b.cell(4, 4, 0, 1, DRIP)
    b.cell(5, 3, 2, 2, EN_R)
    b.cell(6, 2, 3, 1, STRIP_FLOOR)
    b.cell(6, 3, 3, 1, STRIP_FLOOR)
    b.cell(6, 1, 3, 2, G)
    return b


@stage(53, plan=[(7, 2), (6, 3), (4, 5), (3, 6)])
def s53():
    b = Board(6, 7)
    chain(b, 7, 2, ["turn", "cnt2", "keep", "turn", "cnt2"])
    b.cell(7, 1, 1, 1, S)
    b.cell(6, 2, 0, 1, DRIP)
    b.cell(4, 4, 0, 1, DRIP)
    for x in (4, 5, 6):
        b.cell(7, x, 3, 1, STRIP_FLOOR)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 3, [1, 2, 3])
    floors(b, 5, [1])
    b.cell(1, 3, 2, 2, EN_L)
    b.cell(3, 2, 2, 2, EN_R)
    b.cell(5, 1, 2, 2, EN_R)
    b.cell(2, 6, 3, 2, G)
    return b


@stage(54, plan=[(7, 1), (7, 2), (6, 3), (5, 4), (3, 6)])
def s54():
    b = Board(6, 7)
    chain(b, 7, 2, ["turn", "cnt2", "turn", "keep", "turn"])
    b.cell(7, 1, 1, 1, S)
    b.wall(7, 1, "R")
    b.cell(6, 1, 0, 1, DRIP)
    b.cell(5, 3, 0, 1, DRIP)
    b.cell(3, 5, 0, 1, DRIP)
    for x in (3, 4, 5, 6):
        b.cell(7, x, 3, 1, STRIP_FLOOR)
    floors(b, 1, [1, 2, 3, 4])
    floors(b, 3, [1, 2, 3])
    floors(b, 5, [1])
    b.wall(1, 4, "BR").wall(3, 3, "BR").wall(5, 1, "BR")
    b.cell(1, 2, 2, 2, EN_R)
    b.cell(3, 1, 2, 2, EN_R)
    b.cell(5, 1, 2, 2, EN_L)
    b.cell(2, 6, 3, 2, G)
    return b


# ---- Driver ---------------------------------------------------------------------------------

ROOT = os.path.dirname(HERE)
TEXTS = os.path.join(ROOT, "assets", "texts")


def write_sheets(which=None):
    for n, fn in sorted(STAGES.items()):
        if which and n not in which:
            continue
        text = fn().sheet()
        with open(os.path.join(TEXTS, "gim%d.txt" % n), "w") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] != "write":
        sys.exit("usage: kelvara-stages.py write [N ...]")
    write_sheets([int(v) for v in sys.argv[2:]] or None)
