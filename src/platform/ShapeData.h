#pragma once
// Vector drawing data of the library: filled and stroked primitives, rasterised by the
// renderer once per scale and cached.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geom.h"

namespace rt {

/// Colour as 0xRRGGBBAA.
using Rgba = uint32_t;

struct Paint {
    bool on = false;
    Rgba color = 0x000000ff;
    /// When set, a vertical linear gradient from `color` (top) to `color2` (bottom).
    bool gradient = false;
    Rgba color2 = 0x000000ff;
};

struct ShapeCmd {
    enum Kind { RECT, ELLIPSE, POLY, POLYLINE };
    Kind kind = RECT;
    /// RECT: x y w h; ELLIPSE: cx cy rx ry; POLY/POLYLINE: x1 y1 x2 y2 ...
    std::vector<double> v;
    double radius = 0;  ///< corner radius of a RECT
    Paint fill;
    Paint stroke;
    double strokeWidth = 0;
    Rect bounds() const;           ///< including half the stroke
    bool contains(Point p) const;  ///< inside the filled area (or stroke band)
};

struct ShapeData {
    std::vector<ShapeCmd> cmds;
    uint64_t id = 0;  ///< unique per drawing; the renderer's cache key
    Rect bounds() const;
    bool contains(Point p) const;
    static uint64_t nextId();
};

using ShapeDataPtr = std::shared_ptr<const ShapeData>;

}  // namespace rt
