#pragma once
// Turns vector drawings, pictures and text boxes into premultiplied ARGB rasters (cairo and
// pango); the renderer uploads them as textures and keeps them until their content changes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geom.h"
#include "platform/ShapeData.h"
#include "platform/TextField.h"

namespace rt {

/// Premultiplied ARGB pixels (0xAARRGGBB in native order), one row after another. Raster
/// pixel (0, 0) covers the object's local point (originX, originY); one raster pixel spans
/// 1 / scale local units.
struct RasterImage {
    int width = 0, height = 0;
    double originX = 0, originY = 0;
    double scale = 1;
    std::vector<uint32_t> pixels;
    /// pixels holds a single pixel, the colour of all width x height (see shapeOrColour).
    bool oneColour = false;
    bool empty() const { return width <= 0 || height <= 0; }
};

/// Where a drawing's raster lies: raster pixels [x0, x1) x [y0, y1) at `scale` raster pixels a
/// local unit (the scale asked for, lowered when a side would pass kMaxSide).
struct ShapeLayout {
    double scale = 0;
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(scale > 0) || x1 <= x0 || y1 <= y0; }
};

class Rasterizer {
  public:
    /// Largest raster side; drawings needing more are rasterised at a lower scale.
    static constexpr int kMaxSide = 4096;
    /// Transparent margin around a drawing so smoothing and filtering never cut an edge.
    static constexpr int kPad = 2;

    /// A drawing at `scale` raster pixels per local unit, aligned to whole raster pixels.
    static RasterImage shape(const ShapeData& data, double scale);
    /// The raster box of a drawing at `scale` (empty when there is nothing to draw).
    static ShapeLayout shapeLayout(const ShapeData& data, double scale);
    /// The part of the layout's raster within `part` (raster pixels of the layout, clipped to
    /// it): the same pixels the whole raster has there.
    static RasterImage shape(const ShapeData& data, const ShapeLayout& layout,
                             const ShapeLayout& part);
    /// As shape(data, layout, part), except that a part whose pixels are all one opaque
    /// colour (or all clear) comes back as that one pixel (oneColour). Made band by band, so
    /// such a part never takes its whole size in memory (the loading cover's disc over the
    /// screen); a part of more colours is then made whole.
    static RasterImage shapeOrColour(const ShapeData& data, const ShapeLayout& layout,
                                     const ShapeLayout& part);
    /// A picture at its stated pixel size (top-left at the local origin).
    static RasterImage picture(const BitmapData& data);
    /// A text box at `scale`, clipped to the box.
    static RasterImage text(const std::string& text, const TextFormat& format, double boxWidth,
                            double boxHeight, bool wordWrap, double scale);
    /// Lets go of the fonts, font sets and glyphs that text rasters have loaded (pango and
    /// cairo keep hundreds of fonts, one for each size and scale drawn); the next text loads
    /// what it needs again.
    static void releaseFontCaches();
    /// Applies a colour transform's offsets and colour multipliers (the alpha multiplier
    /// too when `withAlpha`) to premultiplied pixels.
    static void tint(RasterImage& img, const ColorTransform& ct, bool withAlpha);
    /// Premultiplied to straight alpha, for renderers without a premultiplied blend.
    static void unpremultiply(RasterImage& img);
    /// Writes premultiplied ARGB pixels as PNG. False with a reason on failure.
    /// With `opaque`, the pixels' alpha byte is ignored and no alpha is written.
    static bool writePng(const std::string& path, int width, int height, const uint32_t* pixels,
                         int pitchBytes, std::string& err, bool opaque = false);
};

}  // namespace rt
