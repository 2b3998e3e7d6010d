#!/usr/bin/env python3
"""Writes characters.sym (run from the repository root: python3 assets/symbols/characters.gen.py > assets/symbols/characters.sym): the player and enemy clips and the enemy pictures."""
import math, sys

out = []
def w(s=""): out.append(s)
def f(v): 
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s

INK = "#3b2412"
# Player body colours by poison level 0..3 (warm yellow turning sickly green).
P_BODY = ["#ffc83d", "#e4d545", "#bcd458", "#94c86a"]
P_FEET = ["#e0782a", "#c7862c", "#8f9a37", "#6c9a42"]
BUBBLE = "#9b59d0"

def player_shapes(lvl, ox=0.0, oy=0.0, bob=0.0, f1=0.0, f2=0.0, eyes="open", lift1=0.0, lift2=0.0):
    """Shape lines of the round player facing right, centred on (ox, oy)."""
    L = []
    ink = INK
    # feet (behind the body); their outline ends on the box's bottom edge (y 14), the floor
    L.append(f"ellipse {f(ox-5+f1)} {f(oy+10.8-lift1)} 4.6 2.6 fill {P_FEET[lvl]} stroke {ink} 1.2")
    L.append(f"ellipse {f(ox+5+f2)} {f(oy+10.8-lift2)} 4.6 2.6 fill {P_FEET[lvl]} stroke {ink} 1.2")
    by = oy - 0.5 + bob
    # tuft
    L.append(f"line {f(ox-0.5)},{f(by-11)} {f(ox+1)},{f(by-14)} {f(ox+3.5)},{f(by-14.6)} stroke {ink} 1.6")
    # body
    L.append(f"circle {f(ox)} {f(by)} 11.6 fill {P_BODY[lvl]} stroke {ink} 1.6")
    L.append(f"ellipse {f(ox-4.5)} {f(by-5.5)} 4 2.4 fill #ffffff66")
    if eyes == "open":
        for ex in (2.2, 7.6):
            L.append(f"ellipse {f(ox+ex)} {f(by-2.5)} 2.5 3.3 fill #ffffff stroke {ink} 0.8")
            L.append(f"circle {f(ox+ex+0.9)} {f(by-2.1)} 1.45 fill #24160a")
        L.append(f"ellipse {f(ox+9.6)} {f(by+2.6)} 1.8 1.1 fill #ff7d6e99")
        L.append(f"ellipse {f(ox-1.2)} {f(by+2.6)} 1.8 1.1 fill #ff7d6e99")
        L.append(f"line {f(ox+3)},{f(by+3.2)} {f(ox+5)},{f(by+4.6)} {f(ox+7)},{f(by+3.2)} stroke {ink} 1.1")
    elif eyes == "x":
        for ex in (2.2, 7.6):
            L.append(f"line {f(ox+ex-1.8)},{f(by-4.3)} {f(ox+ex+1.8)},{f(by-0.7)} stroke {ink} 1.4")
            L.append(f"line {f(ox+ex-1.8)},{f(by-0.7)} {f(ox+ex+1.8)},{f(by-4.3)} stroke {ink} 1.4")
        L.append(f"ellipse {f(ox+5)} {f(by+4.2)} 2 1.5 fill #5a2a14")
    elif eyes == "squeeze":
        L.append(f"line {f(ox+0.6)},{f(by-4)} {f(ox+3.4)},{f(by-2.5)} {f(ox+0.6)},{f(by-1)} stroke {ink} 1.3")
        L.append(f"line {f(ox+9.2)},{f(by-4)} {f(ox+6.4)},{f(by-2.5)} {f(ox+9.2)},{f(by-1)} stroke {ink} 1.3")
        L.append(f"line {f(ox+3)},{f(by+3.8)} {f(ox+7)},{f(by+3.8)} stroke {ink} 1.1")
    elif eyes == "happy":
        for ex in (2.2, 7.6):
            L.append(f"line {f(ox+ex-1.8)},{f(by-1.6)} {f(ox+ex)},{f(by-3.8)} {f(ox+ex+1.8)},{f(by-1.6)} stroke {ink} 1.3")
        L.append(f"line {f(ox+3)},{f(by+3)} {f(ox+5)},{f(by+4.8)} {f(ox+7)},{f(by+3)} stroke {ink} 1.1")
    # poison bubbles
    bub = [(-8.5, -15.5, 2.3), (-3.5, -19, 1.7), (-11.5, -20, 1.4)]
    for (bx, byy, br) in bub[:lvl]:
        L.append(f"circle {f(ox+bx)} {f(by+byy+11)} {br} fill {BUBBLE}cc stroke #5d2a85 0.8")
    return L

OINK = "#36101c"
def oni_shapes(ox=15.0, oy=15.0, bob=0.0, fx=0.0, eyes="open", squash=False):
    """Shape lines of the horned enemy facing right, centred on (ox, oy) (15,15 in its picture)."""
    L = []
    ink = OINK
    sy = 9.2 if squash else 10.8
    cy = oy + (2.6 if squash else 0.6) + bob
    # feet: their outline ends on the box's bottom edge (y 14 from the centre), the floor
    L.append(f"ellipse {f(ox-5+fx)} {f(oy+11.15)} 4.2 2.3 fill #6e1626 stroke {ink} 1.1")
    L.append(f"ellipse {f(ox+5-fx)} {f(oy+11.15)} 4.2 2.3 fill #6e1626 stroke {ink} 1.1")
    # horns
    ht = cy - sy
    L.append(f"poly {f(ox-8.5)},{f(ht+4)} {f(ox-10)},{f(ht-2.4)} {f(ox-3.5)},{f(ht+1.5)} fill #f2e6c6 stroke {ink} 1.1")
    L.append(f"poly {f(ox+8.5)},{f(ht+4)} {f(ox+10)},{f(ht-2.4)} {f(ox+3.5)},{f(ht+1.5)} fill #f2e6c6 stroke {ink} 1.1")
    L.append(f"ellipse {f(ox)} {f(cy)} 12.4 {f(sy)} fill #cf3b4c stroke {ink} 1.6")
    # back spikes (left side, behind the facing)
    L.append(f"poly {f(ox-11.6)},{f(cy-3)} {f(ox-13.6)},{f(cy-1)} {f(ox-12.2)},{f(cy+1.5)} fill #a52638 stroke {ink} 0.9")
    L.append(f"ellipse {f(ox-5)} {f(cy-sy+4)} 3.8 2 fill #ffffff44")
    if eyes == "open":
        L.append(f"ellipse {f(ox+2.8)} {f(cy-1.4)} 2.6 2.8 fill #ffe45a stroke {ink} 0.8")
        L.append(f"ellipse {f(ox+8.4)} {f(cy-1.4)} 2.6 2.8 fill #ffe45a stroke {ink} 0.8")
        L.append(f"rect {f(ox+3.1)} {f(cy-3.4)} 1.3 4 fill #1a0508")
        L.append(f"rect {f(ox+8.7)} {f(cy-3.4)} 1.3 4 fill #1a0508")
        # angry brows meeting over the nose
        L.append(f"line {f(ox-0.4)},{f(cy-6.6)} {f(ox+4.8)},{f(cy-4.1)} stroke {ink} 2")
        L.append(f"line {f(ox+6.2)},{f(cy-4.1)} {f(ox+11.2)},{f(cy-6.6)} stroke {ink} 2")
    elif eyes == "x":
        for ex in (2.8, 8.4):
            L.append(f"line {f(ox+ex-1.8)},{f(cy-3.2)} {f(ox+ex+1.8)},{f(cy+0.4)} stroke {ink} 1.4")
            L.append(f"line {f(ox+ex-1.8)},{f(cy+0.4)} {f(ox+ex+1.8)},{f(cy-3.2)} stroke {ink} 1.4")
    elif eyes == "squeeze":
        L.append(f"line {f(ox+1)},{f(cy-3)} {f(ox+4)},{f(cy-1.5)} {f(ox+1)},{f(cy)} stroke {ink} 1.4")
        L.append(f"line {f(ox+10.2)},{f(cy-3)} {f(ox+7.2)},{f(cy-1.5)} {f(ox+10.2)},{f(cy)} stroke {ink} 1.4")
    # mouth with fangs
    my = cy + 4.2
    L.append(f"line {f(ox+1.4)},{f(my)} {f(ox+10.6)},{f(my-0.8)} stroke {ink} 1.3")
    L.append(f"poly {f(ox+2.6)},{f(my-0.1)} {f(ox+3.8)},{f(my+2.9)} {f(ox+5)},{f(my-0.3)} fill #ffffff stroke {ink} 0.7")
    L.append(f"poly {f(ox+7.2)},{f(my-0.5)} {f(ox+8.4)},{f(my+2.5)} {f(ox+9.6)},{f(my-0.7)} fill #ffffff stroke {ink} 0.7")
    return L

# Outline of the player's standing art (feet and body, strokes included) as points, for
# keeping turned and squashed frames on the floor.
def _outline(feet_y, feet_rx, feet_ry, body_y, body_r):
    pts = []
    for i in range(72):
        a = 2 * math.pi * i / 72
        for fx in (-5, 5):
            pts.append((fx + feet_rx * math.cos(a), feet_y + feet_ry * math.sin(a)))
        pts.append((body_r * math.cos(a), body_y + body_r * math.sin(a)))
    return pts

PLAYER_OUTLINE = _outline(10.8, 5.2, 3.2, -0.5, 12.4)
ONI_OUTLINE = _outline(11.15, 4.75, 2.85, 0.6, 13.2)

def floor_lift(outline, rot, sx, sy):
    """How far up a frame drawn turned by rot degrees and scaled sx, sy about the centre
    must move so that its lowest point stays on the floor line (y 14)."""
    r = math.radians(rot)
    low = max(x * sx * math.sin(r) + y * sy * math.cos(r) for x, y in outline)
    return min(0.0, 14 - low)

def star(cx, cy, r, n=8, col="#fff27a", ink="#c2541c"):
    pts = []
    for i in range(2 * n):
        a = math.pi * i / n - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{f(cx + rr*math.cos(a))},{f(cy + rr*math.sin(a))}")
    return f"poly {' '.join(pts)} fill {col} stroke {ink} 1"

def symbol(name, frames=None, body=None, stop=True):
    w(f"symbol {name}" + (f" frames {frames}" if frames else ""))
    for line in body:
        w(line)
    if stop:
        w("  action 1 stop")
    w("end")
    w()

def simple(name, shapes):
    symbol(name, None, ["  layer art", "    key 1"] + ["      " + s for s in shapes])

w("# Characters: the player (one look per poison level) and the enemy. Generated by")
w("# characters.gen.py next to this file; edit that and run it again.")
w("# Every clip is centred on its origin; the collision box is 28 x 28. Walking art faces")
w("# right and is mirrored by the code for a left-facing character; the death clips show")
w("# a hit from the right and the code turns them toward where the hit came from.")
w()

# ---------------- enemy pictures (30 x 30, top-left origin) ----------------
w("# Enemy walk frames O1..O3 and held look O4, shown 30 x 30 centred on the enemy.")
walk = [(-0.8, -2.6), (0.0, 0.0), (-0.8, 2.6)]
for i, (bob, fx) in enumerate(walk, 1):
    w(f"picture O{i} 30 30")
    for s in oni_shapes(15, 15, bob, fx):
        w("  " + s)
    w("end")
    w()
w("picture O4 30 30")
for s in oni_shapes(15, 15, 0, 0, eyes="squeeze", squash=True):
    w("  " + s)
w("end")
w()

# ---------------- shared pieces ----------------
simple("ImpactStar", [star(0, 0, 7), star(0, 0, 3.2, 6, "#ffffff", "#ffffff")])
simple("DizzyStar", [star(0, 0, 2.6, 5, "#fff27a", "#c2541c")])
simple("Empty", [])

# ---------------- player ----------------
for lvl in range(4):
    simple(f"PlayerBody{lvl}", player_shapes(lvl))
    simple(f"PlayerDead{lvl}", player_shapes(lvl, eyes="x"))
    simple(f"PlayerHappy{lvl}", player_shapes(lvl, eyes="happy"))
    # walk cycle: 12 frames, feet swapping, a small bob
    body = ["  layer art"]
    for fr in range(1, 13):
        t = 2 * math.pi * (fr - 1) / 12
        s = math.sin(t)
        bob = -abs(math.sin(t)) * 1.2
        body.append(f"    key {fr}")
        for sh in player_shapes(lvl, bob=bob, f1=3.2 * s, f2=-3.2 * s,
                                lift1=max(0, s) * 2.2, lift2=max(0, -s) * 2.2):
            body.append("      " + sh)
    symbol(f"PlayerWalk{lvl}", 12, body)
    # goal spin: 26 frames, turning clockwise and shrinking into the hole
    body = ["  layer art"]
    for fr in range(1, 27):
        k = (fr - 1) / 25
        sc = max(0.001, 1 - k)
        body.append(f"    key {fr}")
        body.append(f"      place PlayerHappy{lvl} rot {f(15*(fr-1))} scale {f(sc)} alpha {f(1-0.6*k)}")
    symbol(f"PlayerSpin{lvl}", 26, body)
    # warp: 20 frames, f1 fully inside, f20 fully visible
    body = ["  layer art"]
    for fr in range(1, 21):
        k = (fr - 1) / 19
        body.append(f"    key {fr}")
        body.append(f"      place PlayerBody{lvl} scale {f(max(0.001, 0.4 + 0.6*k))} {f(max(0.001, k))} alpha {f(k)}")
    symbol(f"PlayerWarp{lvl}", 20, body)
    # hit death: 17 frames, knocked to the left by a hit from the right, then dazed
    body = ["  layer body"]
    for fr in range(1, 18):
        k = (fr - 1) / 16
        if fr <= 4:
            dx, rot, sx, sy = -1.5 * fr, -6 * fr, 1 - 0.06 * fr, 1 + 0.03 * fr
        else:
            dx, rot, sx, sy = -6 + 1.2 * k, -24 + 6 * k, 0.9 + 0.1 * k, 1
        body.append(f"    key {fr}")
        # knocked over on the spot: the turned body keeps its lowest point on the floor
        dy = floor_lift(PLAYER_OUTLINE, rot, sx, sy)
        body.append(f"      place PlayerDead{lvl} at {f(dx)} {f(dy)} rot {f(rot)} scale {f(sx)} {f(sy)}")
    body.append("  layer fx")
    for fr in range(1, 18):
        body.append(f"    key {fr}")
        if fr <= 8:
            body.append(f"      place ImpactStar at {f(13 - fr*0.3)} -1 scale {f(1.3 - fr*0.1)} alpha {f(1 - (fr-1)/8)}")
        a = (fr - 1) * 40
        for j in range(3):
            aa = math.radians(a + 120 * j)
            body.append(f"      place DizzyStar at {f(-4 + 8*math.cos(aa))} {f(-15 + 2.5*math.sin(aa))}")
    symbol(f"PlayerHit{lvl}", 17, body)
    # fall death: 17 frames, the same hit look fading away as it sinks
    body = ["  layer body"]
    for fr in range(1, 18):
        k = (fr - 1) / 16
        body.append(f"    key {fr}")
        body.append(f"      place PlayerDead{lvl} at {f(-3*min(1, fr/4))} 0 rot {f(-20*min(1, fr/4) - 40*k)} scale {f(1-0.25*k)} alpha {f(1-0.85*k)}")
    body.append("  layer fx")
    for fr in range(1, 18):
        body.append(f"    key {fr}")
        if fr <= 6:
            body.append(f"      place ImpactStar at 12 -1 scale {f(1.2 - fr*0.12)} alpha {f(1 - (fr-1)/6)}")
    symbol(f"PlayerFell{lvl}", 17, body)
    # held by a sticky pad: squashed, straining
    symbol(f"PlayerHeld{lvl}", None, ["  layer art", "    key 1",
           f"      place PlayerSqueeze{lvl} at 0 2.6 scale 1.14 0.82"])
    simple(f"PlayerSqueeze{lvl}", player_shapes(lvl, eyes="squeeze"))
    # the look clip of this poison level
    kinds = ["Walk", "Spin", "Warp", "Hit", "Fell", "Held"]
    body = ["  layer look"]
    for fr, kind in enumerate(kinds, 1):
        body.append(f"    key {fr}")
        body.append(f"      place Player{kind}{lvl} as _in{fr}")
    symbol(f"PlayerLook{lvl}", 6, body)

body = ["  layer look"]
for fr in range(1, 5):
    body.append(f"    key {fr}")
    body.append(f"      place PlayerLook{fr-1} as _in{fr}")
w("# The player: frame = poison level + 1, each frame with its own look clip _in1.._in4.")
symbol("Player", 4, body)

# ---------------- enemy ----------------
simple("OniBody", ["pic O2 at -15 -15"])
simple("OniDead", oni_shapes(0, 0, eyes="x"))
body = ["  layer art"]
for fr in range(1, 21):
    k = (fr - 1) / 19
    body.append(f"    key {fr}")
    body.append(f"      place OniBody rot {f(15*(fr-1))} scale {f(max(0.001, 1-k))}")
symbol("OniSpin", 20, body)
body = ["  layer art"]
for fr in range(1, 21):
    k = (fr - 1) / 19
    body.append(f"    key {fr}")
    body.append(f"      place OniBody scale {f(max(0.001, 0.4 + 0.6*k))} {f(max(0.001, k))} alpha {f(k)}")
symbol("OniWarp", 20, body)
body = ["  layer body"]
for fr in range(1, 21):
    k = (fr - 1) / 19
    body.append(f"    key {fr}")
    rot, sc = -25*min(1, fr/4) - 30*k, 1-0.2*k
    dy = floor_lift(ONI_OUTLINE, rot, sc, sc)
    body.append(f"      place OniDead at {f(-4*min(1, fr/4))} {f(dy)} rot {f(rot)} scale {f(sc)} alpha {f(1-0.9*k)}")
body.append("  layer fx")
for fr in range(1, 21):
    body.append(f"    key {fr}")
    if fr <= 7:
        body.append(f"      place ImpactStar at 13 -1 scale {f(1.3 - fr*0.12)} alpha {f(1 - (fr-1)/7)}")
symbol("OniHit", 20, body)
body = ["  layer art"]
for fr in range(1, 26):
    k = (fr - 1) / 24
    sc = max(0.001, k)
    body.append(f"    key {fr}")
    # grows up out of the hole, feet on the floor line (y 14)
    body.append(f"      place OniBody at 0 {f(14*(1-sc))} scale {f(min(1, 0.3 + 0.7*k))} {f(sc)} alpha {f(min(1, 0.2 + k))}")
symbol("OniEmerge", 25, body)

w("# The enemy: its clip is its own look clip (f1 walk by pictures O1..O3, f2 spin, f3 warp,")
w("# f4 death, f5 emerge from the respawn hole).")
body = ["  layer look"]
for fr, kind in enumerate(["Empty", "OniSpin", "OniWarp", "OniHit", "OniEmerge"], 1):
    body.append(f"    key {fr}")
    body.append(f"      place {kind} as _in{fr}")
symbol("Gim12", 5, body)

sys.stdout.write("\n".join(out))
