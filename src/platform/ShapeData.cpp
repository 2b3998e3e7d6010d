/*
 * Measures vector drawings and tests points against them. A drawing's bounds unite those of its
 * commands, and a point hits it as soon as one command contains it. A command reads its number
 * list by its kind and tries the fill first, then the stroke, starting from the same
 * stroke-widened bounds.
 */
#include "platform/ShapeData.h"

#include <atomic>
#include <cmath>

namespace rt {

namespace {
// Even-odd rule: each edge crossed to the right of p flips the result. For the square (0,0) (10,0)
// (10,10) (0,10) and p (5,5), only the edge at x = 10 flips it, so p is inside.
bool pointInPoly(const std::vector<double>& v, Point p) {
    bool in = false;
    size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        double xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        // The first test also skips horizontal edges, so yj - yi is never zero in the division.
        if (((yi > p.y) != (yj > p.y)) && (p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi)) in = !in;
    }
    return in;
}
double segDist(Point p, double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    double len2 = dx * dx + dy * dy;
    // A zero-length segment takes t = 0, giving the distance to its one point.
    double t = len2 > 0 ? ((p.x - x1) * dx + (p.y - y1) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double cx = x1 + t * dx - p.x, cy = y1 + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}
}  // namespace

Rect ShapeCmd::bounds() const {
    Rect r;
    switch (kind) {
        case RECT:
            if (v.size() >= 4) r = {v[0], v[1], v[2], v[3]};
            break;
        case ELLIPSE:
            // Centre and radii: {50, 40, 10, 5} gives x 40, y 35, width 20, height 10.
            if (v.size() >= 4) r = {v[0] - v[2], v[1] - v[3], 2 * v[2], 2 * v[3]};
            break;
        case POLY:
        case POLYLINE: {
            if (v.size() < 2) break;
            double l = v[0], t = v[1], rr = v[0], b = v[1];
            for (size_t i = 0; i + 1 < v.size(); i += 2) {
                l = std::min(l, v[i]);
                rr = std::max(rr, v[i]);
                t = std::min(t, v[i + 1]);
                b = std::max(b, v[i + 1]);
            }
            r = {l, t, rr - l, b - t};
            break;
        }
    }
    if (stroke.on && strokeWidth > 0) {
        double h = strokeWidth / 2;
        r = {r.x - h, r.y - h, r.width + strokeWidth, r.height + strokeWidth};
    }
    return r;
}

bool ShapeCmd::contains(Point p) const {
    bool filled = fill.on && kind != POLYLINE;
    switch (kind) {
        case RECT:
            if (v.size() < 4) return false;
            if (filled && Rect{v[0], v[1], v[2], v[3]}.contains(p.x, p.y)) return true;
            break;
        case ELLIPSE: {
            // Zero radii must stop here, before the divisions below.
            if (v.size() < 4 || v[2] <= 0 || v[3] <= 0) return false;
            double dx = (p.x - v[0]) / v[2], dy = (p.y - v[1]) / v[3];
            if (filled && dx * dx + dy * dy <= 1) return true;
            break;
        }
        case POLY:
            if (filled && v.size() >= 6 && pointInPoly(v, p)) return true;
            break;
        case POLYLINE:
            break;
    }
    if (stroke.on && strokeWidth > 0) {
        // Strokes count as part of the drawing for hits: a band around the outline.
        Rect b = bounds();
        if (!b.contains(p.x, p.y)) return false;
        if (kind == POLYLINE || kind == POLY) {
            size_t n = v.size() / 2;
            for (size_t i = 0; i + 1 < n; ++i)
                if (segDist(p, v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3]) <=
                    strokeWidth / 2)
                    return true;
            // The closing edge from last point to first; with two points it would only repeat
            // their one segment.
            if (kind == POLY && n > 2 &&
                segDist(p, v[2 * n - 2], v[2 * n - 1], v[0], v[1]) <= strokeWidth / 2)
                return true;
            return false;
        }
        return true;
    }
    return false;
}

Rect ShapeData::bounds() const {
    Rect r;
    for (auto& c : cmds) r = r.united(c.bounds());
    return r;
}

bool ShapeData::contains(Point p) const {
    for (auto& c : cmds)
        if (c.contains(p)) return true;
    return false;
}

uint64_t ShapeData::nextId() {
    // Atomic, so calls from several threads still get different ids.
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace rt
