#!/usr/bin/env python3
"""Writes one frame-1 drawing of a library symbol as a square SVG, for the scalable icon.

    data/symbol-svg.py SYMBOL_FILE SYMBOL > icon.svg

Only drawings are taken (rect, ellipse, circle, poly, line: the shape items of
assets/README.md); a symbol placing other symbols, pictures or texts is refused, since the
picture would then need the whole library and its fonts. Strokes have round joins and caps,
and `grad` runs from the top of a shape to its bottom, as the game draws them. The art is
centred in the square with the same margin as `kelvara-view --size`.
"""
import sys

MARGIN = 1.0 / 32  # blank part of each side, as kelvara-view --size keeps it


def fail(msg):
    sys.stderr.write("symbol-svg: %s\n" % msg)
    sys.exit(1)


def tokens(line):
    """The line's tokens without its comment (a hash then a space, or at the end)."""
    out = []
    for tok in line.split():
        if tok == "#" or (tok.startswith("#") and len(tok) > 1 and not all(
                c in "0123456789abcdefABCDEF" for c in tok[1:])):
            break
        out.append(tok)
    return out


def colour(tok, where):
    hexpart = tok[1:]
    if not tok.startswith("#") or len(hexpart) not in (6, 8):
        fail("%s: '%s' is not a colour" % (where, tok))
    try:
        int(hexpart, 16)
    except ValueError:
        fail("%s: '%s' is not a colour" % (where, tok))
    alpha = int(hexpart[6:], 16) / 255.0 if len(hexpart) == 8 else 1.0
    return "#" + hexpart[:6].lower(), alpha


def number(tok, where):
    try:
        return float(tok)
    except ValueError:
        fail("%s: '%s' is not a number" % (where, tok))


def fmt(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


class Item:
    def __init__(self, kind, toks, where):
        self.kind = kind
        self.fill = None  # (colour, alpha) or a gradient ((c1, a1), (c2, a2))
        self.grad = None
        self.stroke = None
        self.width = 0.0
        self.radius = 0.0
        geometry = {"rect": 4, "ellipse": 4, "circle": 3}
        rest = toks
        if kind in geometry:
            n = geometry[kind]
            if len(toks) < n:
                fail("%s: %s needs %d numbers" % (where, kind, n))
            v = [number(t, where) for t in toks[:n]]
            rest = toks[n:]
            if kind == "circle":
                kind = self.kind = "ellipse"
                v = [v[0], v[1], v[2], v[2]]
            self.v = v
        else:
            pts = []
            while rest and "," in rest[0]:
                x, y = rest[0].split(",", 1)
                pts.append((number(x, where), number(y, where)))
                rest = rest[1:]
            if len(pts) < 2:
                fail("%s: %s needs two points or more" % (where, kind))
            self.points = pts
        i = 0
        while i < len(rest):
            key = rest[i]
            if key == "fill" and i + 1 < len(rest):
                self.fill = colour(rest[i + 1], where)
                i += 2
            elif key == "grad" and i + 2 < len(rest):
                self.grad = (colour(rest[i + 1], where), colour(rest[i + 2], where))
                i += 3
            elif key == "stroke" and i + 2 < len(rest):
                self.stroke = colour(rest[i + 1], where)
                self.width = number(rest[i + 2], where)
                i += 3
            elif key == "radius" and i + 1 < len(rest):
                self.radius = number(rest[i + 1], where)
                i += 2
            else:
                fail("%s: '%s' is not understood here" % (where, key))

    def extent(self):
        """(left, top, right, bottom) of the geometry, without the stroke."""
        if self.kind == "rect":
            x, y, w, h = self.v
            return min(x, x + w), min(y, y + h), max(x, x + w), max(y, y + h)
        if self.kind == "ellipse":
            cx, cy, rx, ry = self.v
            return cx - abs(rx), cy - abs(ry), cx + abs(rx), cy + abs(ry)
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def bounds(self):
        l, t, r, b = self.extent()
        h = self.width / 2 if self.stroke else 0
        return l - h, t - h, r + h, b + h

    def svg(self, gid):
        defs = ""
        attrs = []
        filled = self.kind != "line" and (self.fill or self.grad)
        if self.kind != "line" and self.grad:
            _, top, _, bottom = self.extent()
            (c1, a1), (c2, a2) = self.grad
            defs = ('<linearGradient id="g%d" gradientUnits="userSpaceOnUse" x1="0" y1="%s" '
                    'x2="0" y2="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="%s"/></linearGradient>' %
                    (gid, fmt(top), fmt(bottom), c1, fmt(a1), c2, fmt(a2)))
            attrs.append('fill="url(#g%d)"' % gid)
        elif filled:
            c, a = self.fill
            attrs.append('fill="%s"' % c)
            if a < 1:
                attrs.append('fill-opacity="%s"' % fmt(a))
        else:
            attrs.append('fill="none"')
        if self.stroke and self.width > 0:
            c, a = self.stroke
            attrs.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                         'stroke-linecap="round"' % (c, fmt(self.width)))
            if a < 1:
                attrs.append('stroke-opacity="%s"' % fmt(a))
        style = " ".join(attrs)
        if self.kind == "rect":
            l, t, r, b = self.extent()
            rad = max(0.0, min(self.radius, (r - l) / 2, (b - t) / 2))
            extra = ' rx="%s"' % fmt(rad) if rad > 0 else ""
            shape = '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
                fmt(l), fmt(t), fmt(r - l), fmt(b - t), extra, style)
        elif self.kind == "ellipse":
            cx, cy, rx, ry = self.v
            shape = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
                fmt(cx), fmt(cy), fmt(abs(rx)), fmt(abs(ry)), style)
        else:
            pts = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in self.points)
            tag = "polygon" if self.kind == "poly" else "polyline"
            shape = '<%s points="%s" %s/>' % (tag, pts, style)
        return defs, shape


def read_symbol(path, name):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror))
    items, inside, layer_keys = [], False, {}
    layer = None
    for no, line in enumerate(lines, 1):
        where = "%s:%d" % (path, no)
        t = tokens(line)
        if not t:
            continue
        if not inside:
            inside = len(t) >= 2 and t[0] == "symbol" and t[1] == name
            continue
        head = t[0]
        if head == "end":
            return items
        if head == "layer":
            layer = t[1] if len(t) > 1 else ""
            layer_keys[layer] = None
        elif head == "key":
            layer_keys[layer] = number(t[1], where) if len(t) > 1 else None
        elif head == "action":
            continue
        elif layer_keys.get(layer) != 1:
            continue  # only what frame 1 shows
        elif head in ("rect", "ellipse", "circle", "poly", "line"):
            items.append(Item(head, t[1:], where))
        else:
            fail("%s: '%s' needs the whole library; only drawings make an SVG here" % (where, head))
    if not inside:
        fail("no symbol named '%s' in %s" % (name, path))
    fail("the symbol '%s' in %s has no end" % (name, path))


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("Usage: symbol-svg.py SYMBOL_FILE SYMBOL > icon.svg\n")
        sys.exit(2)
    items = read_symbol(sys.argv[1], sys.argv[2])
    if not items:
        fail("the symbol '%s' draws nothing on frame 1" % sys.argv[2])
    bs = [it.bounds() for it in items]
    l, t = min(b[0] for b in bs), min(b[1] for b in bs)
    r, b = max(b[2] for b in bs), max(b[3] for b in bs)
    side = max(r - l, b - t) / (1 - 2 * MARGIN)
    x0, y0 = (l + r - side) / 2, (t + b - side) / 2
    defs, shapes = [], []
    for i, it in enumerate(items):
        d, s = it.svg(i)
        if d:
            defs.append(d)
        shapes.append(s)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
           'viewBox="%s %s %s %s">' % (fmt(x0), fmt(y0), fmt(side), fmt(side))]
    if defs:
        out.append("<defs>" + "".join(defs) + "</defs>")
    out.extend(shapes)
    out.append("</svg>")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
