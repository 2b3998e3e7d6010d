#pragma once
// Small geometry types of the runtime: points, rectangles and 2D affine matrices.
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 && height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    /// Smallest rectangle holding both; an empty rectangle counts as nothing.
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

/// Affine matrix mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix fromTransform(double x, double y, double rotationDeg, double sx, double sy) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    /// this applied after m (parent * child).
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// Axis-aligned bounds of a rectangle after this transform.
    Rect mapRect(const Rect& r) const {
        if (r.empty()) return {};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

/// Per-channel multipliers and offsets (offsets in 0..255 units), applied as
/// out = in * multiplier + offset, then clamped.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
               alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
               alphaOffset == 0;
    }
    bool hasOffsets() const {
        return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0;
    }
    /// Child transform seen through this (parent) one.
    ColorTransform concat(const ColorTransform& child) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * child.redMultiplier;
        r.greenMultiplier = greenMultiplier * child.greenMultiplier;
        r.blueMultiplier = blueMultiplier * child.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * child.alphaMultiplier;
        r.redOffset = child.redOffset * redMultiplier + redOffset;
        r.greenOffset = child.greenOffset * greenMultiplier + greenOffset;
        r.blueOffset = child.blueOffset * blueMultiplier + blueOffset;
        r.alphaOffset = child.alphaOffset * alphaMultiplier + alphaOffset;
        return r;
    }
    bool operator==(const ColorTransform& o) const = default;
};

}  // namespace rt
