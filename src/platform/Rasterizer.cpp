/*
 * Draws vector commands and text with cairo and pango into premultiplied 32-bit pixel buffers, and
 * can recolour those buffers or pass pixels on to be written as PNG. A shape is first measured in
 * whole pixels by shapeLayout; shape then draws a part of that layout, while shapeOrColour tries
 * to reduce the part to a single pixel and falls back on shape. Drawing goes through a Canvas that
 * borrows the image's memory, so the image must be sized first and its pixel buffer not resized
 * until the Canvas is gone. Tinting expects premultiplied pixels, so it has to come before
 * unpremultiply.
 */
#include "platform/Rasterizer.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/PngWriter.h"

namespace rt {

namespace {

/// Blank gap between a text box's edge and its text, in box units.
constexpr double kTextGutter = 2;

// The colour is packed as 0xRRGGBBAA with straight alpha, unlike the ARGB pixels: 0xff000080 gives
// red 1 and alpha 128/255, about 0.5. Cairo does the premultiplying.
void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, ((c >> 24) & 0xff) / 255.0, ((c >> 16) & 0xff) / 255.0,
                          ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0);
}

void addColorStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, ((c >> 24) & 0xff) / 255.0, ((c >> 16) & 0xff) / 255.0,
                                      ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0);
}

/// Geometric extent of a command (without its stroke), for gradients.
void geometryExtent(const ShapeCmd& cmd, double& top, double& bottom) {
    // Too few values leave both ends at 0, so the caller always has numbers to build a gradient
    // from.
    top = 0;
    bottom = 0;
    const auto& v = cmd.v;
    switch (cmd.kind) {
        case ShapeCmd::RECT:
            if (v.size() >= 4) {
                // A height may be negative: y 10 with height -4 spans 6 to 10.
                top = std::min(v[1], v[1] + v[3]);
                bottom = std::max(v[1], v[1] + v[3]);
            }
            break;
        case ShapeCmd::ELLIPSE:
            if (v.size() >= 4) {
                top = v[1] - std::fabs(v[3]);
                bottom = v[1] + std::fabs(v[3]);
            }
            break;
        case ShapeCmd::POLY:
        case ShapeCmd::POLYLINE:
            // Points are stored as x, y pairs, so the y values sit at odd indexes; the first one
            // seeds both ends.
            for (size_t i = 1; i < v.size(); i += 2) {
                if (i == 1 || v[i] < top) top = v[i];
                if (i == 1 || v[i] > bottom) bottom = v[i];
            }
            break;
    }
}

/// Puts the command's outline into the current path. False when it has nothing to draw.
bool buildPath(cairo_t* cr, const ShapeCmd& cmd) {
    const auto& v = cmd.v;
    cairo_new_path(cr);
    switch (cmd.kind) {
        case ShapeCmd::RECT: {
            if (v.size() < 4) return false;
            double x = std::min(v[0], v[0] + v[2]), y = std::min(v[1], v[1] + v[3]);
            double w = std::fabs(v[2]), h = std::fabs(v[3]);
            // The radius is held to half the shorter side so that opposite corners cannot overlap:
            // a 10 by 4 box with radius 5 gets 2. A negative radius becomes 0 and takes the plain
            // rectangle.
            double r = std::clamp(cmd.radius, 0.0, std::min(w, h) / 2);
            if (r <= 0) {
                cairo_rectangle(cr, x, y, w, h);
            } else {
                cairo_new_sub_path(cr);
                // Corners go top right, bottom right, bottom left, top left. Cairo joins each arc
                // to the end of the one before with a straight line, which draws the sides, so the
                // order matters.
                cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
                cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
                cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
                cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
                cairo_close_path(cr);
            }
            return true;
        }
        case ShapeCmd::ELLIPSE: {
            // A zero radius would give a scale that cannot be inverted, which puts the cairo
            // context into an error state and stops all later drawing on it.
            if (v.size() < 4 || v[2] == 0 || v[3] == 0) return false;
            cairo_save(cr);
            cairo_translate(cr, v[0], v[1]);
            cairo_scale(cr, std::fabs(v[2]), std::fabs(v[3]));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(cr);
            // The path survives the restore, but the scale does not. Stroking with the scale still
            // set would stretch the line width along with the unit circle.
            cairo_restore(cr);
            return true;
        }
        case ShapeCmd::POLY:
        case ShapeCmd::POLYLINE: {
            // At least two points are needed; the loop's bound drops an odd value left at the end.
            if (v.size() < 4) return false;
            cairo_move_to(cr, v[0], v[1]);
            for (size_t i = 2; i + 1 < v.size(); i += 2) cairo_line_to(cr, v[i], v[i + 1]);
            if (cmd.kind == ShapeCmd::POLY) cairo_close_path(cr);
            return true;
        }
    }
    return false;
}

// Fills first and strokes afterwards, so the inner half of the line lies over the edge of the
// fill. An open polyline is never filled, even if its fill is on.
void drawCmd(cairo_t* cr, const ShapeCmd& cmd) {
    if (!buildPath(cr, cmd)) return;
    if (cmd.fill.on && cmd.kind != ShapeCmd::POLYLINE) {
        if (cmd.fill.gradient) {
            double top, bottom;
            geometryExtent(cmd, top, bottom);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
            addColorStop(p, 0, cmd.fill.color);
            addColorStop(p, 1, cmd.fill.color2);
            cairo_set_source(cr, p);
            // The context holds its own reference to the pattern by now, so this only gives up
            // ours.
            cairo_pattern_destroy(p);
        } else {
            setColor(cr, cmd.fill.color);
        }
        // A plain fill consumes the path, so it is kept when a stroke still has to follow it.
        if (cmd.stroke.on && cmd.strokeWidth > 0)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (cmd.stroke.on && cmd.strokeWidth > 0) {
        if (cmd.stroke.gradient) {
            double top, bottom;
            geometryExtent(cmd, top, bottom);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
            addColorStop(p, 0, cmd.stroke.color);
            addColorStop(p, 1, cmd.stroke.color2);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
        } else {
            setColor(cr, cmd.stroke.color);
        }
        cairo_set_line_width(cr, cmd.strokeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // With neither fill nor stroke nothing has consumed the path, so it is dropped here.
    cairo_new_path(cr);
}

/// A cairo context drawing into img's pixels (which must already be sized).
struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    explicit Canvas(RasterImage& img) {
        // Cairo writes straight into the vector's memory without owning it. Four bytes per pixel
        // with no row padding meets cairo's stride rule for this format.
        surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(img.pixels.data()), CAIRO_FORMAT_ARGB32, img.width,
            img.height, img.width * 4);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    }
    // Callers declare the Canvas after its image, so it is torn down while the pixels still exist.
    // The flush finishes pending drawing before anyone reads them.
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// Negative sizes become 0, and every pixel starts as transparent. The product is taken in size_t
// so that it does not overflow int.
void allocate(RasterImage& img, int w, int h) {
    img.width = std::max(w, 0);
    img.height = std::max(h, 0);
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0u);
}

// Rounds to nearest before clamping, so 254.5 gives 255 and -3 gives 0.
uint8_t clampByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// Finds the pixel edges and the scale actually used, which is lower than asked when the shape
// would exceed kMaxSide. The edges are rounded outwards and then widened by kPad on each side.
ShapeLayout Rasterizer::shapeLayout(const ShapeData& data, double scale) {
    ShapeLayout l;
    Rect b = data.bounds();
    // A shape flat in one direction, such as a level line, still passes. Writing the test as
    // !(scale > 0) turns away NaN too.
    if (data.cmds.empty() || (b.width <= 0 && b.height <= 0) || !(scale > 0)) return l;
    double s = scale;
    for (int attempt = 0; attempt < 2; ++attempt) {
        l.x0 = static_cast<long>(std::floor(b.x * s)) - kPad;
        l.y0 = static_cast<long>(std::floor(b.y * s)) - kPad;
        l.x1 = static_cast<long>(std::ceil(b.right() * s)) + kPad;
        l.y1 = static_cast<long>(std::ceil(b.bottom() * s)) + kPad;
        long side = std::max(l.x1 - l.x0, l.y1 - l.y0);
        if (side <= kMaxSide) break;
        // The padding does not shrink with the scale, and rounding outwards can add a pixel at
        // each end, so both are taken off the target. Were kMaxSide 100 and kPad 2, a shape from 0
        // to 200 at scale 1 would measure 204; s becomes 94/204, the shape about 92.2 wide, and
        // the second pass measures 97.
        s *= static_cast<double>(kMaxSide - 2 * kPad - 2) / side;
    }
    l.scale = s;
    return l;
}

RasterImage Rasterizer::shape(const ShapeData& data, double scale) {
    ShapeLayout l = shapeLayout(data, scale);
    return shape(data, l, l);
}

// Draws only where the part overlaps the layout. The scale comes from the layout alone; the part's
// own scale is not read.
RasterImage Rasterizer::shape(const ShapeData& data, const ShapeLayout& layout,
                              const ShapeLayout& part) {
    RasterImage img;
    if (layout.empty()) return img;
    long x0 = std::max(layout.x0, part.x0), y0 = std::max(layout.y0, part.y0);
    long x1 = std::min(layout.x1, part.x1), y1 = std::min(layout.y1, part.y1);
    if (x1 <= x0 || y1 <= y0) return img;
    double s = layout.scale;
    allocate(img, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    img.scale = s;
    // The origin goes back into shape units: a left edge at pixel -6 with scale 2 gives -3.
    img.originX = x0 / s;
    img.originY = y0 / s;
    Canvas c(img);
    // Translating before scaling makes the shift count in whole pixels: at scale 2 with x0 at 4,
    // point 5 lands on 2 * 5 - 4 = 6. Parts of one layout therefore share the same pixel grid.
    cairo_translate(c.cr, -static_cast<double>(x0), -static_cast<double>(y0));
    cairo_scale(c.cr, s, s);
    for (const auto& cmd : data.cmds) drawCmd(c.cr, cmd);
    return img;
}

// Draws the part in bands and gives up at the first pixel that differs, so a part of many colours
// costs little more than the direct call to shape. Only one band is in memory at a time.
RasterImage Rasterizer::shapeOrColour(const ShapeData& data, const ShapeLayout& layout,
                                      const ShapeLayout& part) {
    // Rows a band holds: small, so that a part of more colours is found out early.
    constexpr long kBandRows = 16;
    if (layout.empty()) return {};
    long x0 = std::max(layout.x0, part.x0), y0 = std::max(layout.y0, part.y0);
    long x1 = std::min(layout.x1, part.x1), y1 = std::min(layout.y1, part.y1);
    if (x1 <= x0 || y1 <= y0) return {};
    const double s = layout.scale;
    RasterImage band;
    uint32_t colour = 0;
    for (long y = y0; y < y1; y += kBandRows) {
        // The last band may be shorter: 40 rows go as 16, 16 and 8. Allocating again also clears
        // what the previous band drew.
        allocate(band, static_cast<int>(x1 - x0), static_cast<int>(std::min(kBandRows, y1 - y)));
        {
            // The inner scope ends the Canvas, and with it the flush, before the pixels are
            // compared and the band is resized.
            Canvas c(band);
            cairo_translate(c.cr, -static_cast<double>(x0), -static_cast<double>(y));
            cairo_scale(c.cr, s, s);
            for (const auto& cmd : data.cmds) drawCmd(c.cr, cmd);
        }
        if (y == y0) {
            colour = band.pixels[0];
            // Only an opaque colour, or transparent nothing, may be kept as one pixel.
            if ((colour >> 24) != 0xff && colour != 0) return shape(data, layout, part);
        }
        if (!std::all_of(band.pixels.begin(), band.pixels.end(),
                         [colour](uint32_t p) { return p == colour; }))
            return shape(data, layout, part);
    }
    RasterImage img;
    img.width = static_cast<int>(x1 - x0);
    img.height = static_cast<int>(y1 - y0);
    img.scale = s;
    img.originX = x0 / s;
    img.originY = y0 / s;
    // Width and height still give the full area although only one pixel is stored, so code that
    // indexes by row and column must check oneColour first.
    img.pixels = {colour};
    img.oneColour = true;
    return img;
}

RasterImage Rasterizer::picture(const BitmapData& data) {
    RasterImage img;
    if (data.width <= 0 || data.height <= 0) return img;
    // An oversized picture is cropped at the right and bottom, not scaled down.
    allocate(img, std::min(data.width, kMaxSide), std::min(data.height, kMaxSide));
    img.scale = 1;
    // Stored pixels are used only if their count matches the size exactly; otherwise the drawing
    // is run, and without one the picture stays transparent.
    if (data.pixels.size() == static_cast<size_t>(data.width) * data.height) {
        // Source and target rows differ in length once the picture is cropped, so each row is
        // copied from its own offset.
        for (int y = 0; y < img.height; ++y)
            std::copy_n(data.pixels.begin() + static_cast<ptrdiff_t>(y) * data.width, img.width,
                        img.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width);
        return img;
    }
    if (!data.drawing) return img;
    Canvas c(img);
    for (const auto& cmd : data.drawing->cmds) drawCmd(c.cr, cmd);
    return img;
}

RasterImage Rasterizer::text(const std::string& text, const TextFormat& format, double boxWidth,
                             double boxHeight, bool wordWrap, double scale) {
    RasterImage img;
    if (boxWidth <= 0 || boxHeight <= 0 || !(scale > 0)) return img;
    // The scale is lowered when the box's longer side would go past kMaxSide; the image records
    // the scale really used.
    double s = std::min(scale, kMaxSide / std::max(boxWidth, boxHeight));
    allocate(img, static_cast<int>(std::ceil(boxWidth * s)),
             static_cast<int>(std::ceil(boxHeight * s)));
    img.scale = s;
    // Empty text still yields a transparent image of the box's size.
    if (text.empty() || img.empty()) return img;

    // Both break styles become pango's.
    std::string t;
    t.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "a\r\nb\rc" becomes "a\nb\nc": the line feed after a carriage return is skipped so that
        // it does not make an extra empty line.
        if (text[i] == '\r') {
            t += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            t += text[i];
        }
    }

    Canvas c(img);
    cairo_t* cr = c.cr;
    // From here on everything is in box units. The clip cuts off text that runs over the box, but
    // lets an outline reach into the gutter.
    cairo_scale(cr, s, s);
    cairo_rectangle(cr, 0, 0, boxWidth, boxHeight);
    cairo_clip(cr);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Unhinted outlines and metrics: the same layout at every scale, and on every run.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    cairo_font_options_destroy(fo);
    // The layout already exists, so it has to be told that its context's font options changed.
    pango_layout_context_changed(layout);

    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, format.font.empty() ? kTextFont : format.font.c_str());
    // An absolute size is not affected by the screen's resolution. Pango counts in units of
    // 1/PANGO_SCALE, and sizes below 1 are raised to 1.
    pango_font_description_set_absolute_size(fd, std::max(format.size, 1.0) * PANGO_SCALE);
    pango_font_description_set_weight(fd, format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    if (format.leading != 0)
        pango_layout_set_spacing(layout, static_cast<int>(format.leading * PANGO_SCALE));
    // A box 100 wide leaves 96 for text. The floor of 1 matters because pango takes a width of -1
    // to mean no wrapping.
    double avail = std::max(boxWidth - 2 * kTextGutter, 1.0);
    if (wordWrap) {
        pango_layout_set_width(layout, static_cast<int>(avail * PANGO_SCALE));
        // Breaks between words where possible, and inside a word that is too long for a line by
        // itself.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, t.c_str(), static_cast<int>(t.size()));

    struct LinePos {
        PangoLayoutLine* line;
        double x, y;
    };
    std::vector<LinePos> lines;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    // A layout has at least one line, even for empty text, so the body may run before the first
    // test.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        double lw = static_cast<double>(logical.width) / PANGO_SCALE;
        double x = kTextGutter;
        if (format.align == TextFormat::CENTER)
            x += (avail - lw) / 2;
        else if (format.align == TextFormat::RIGHT)
            x += avail - lw;
        double y =
            kTextGutter + static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
        // The line still belongs to the layout, so the layout must stay alive and unchanged until
        // the last line is drawn.
        lines.push_back({pango_layout_iter_get_line_readonly(it), x, y});
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);

    if (format.outlineWidth > 0) {
        cairo_new_path(cr);
        for (const auto& l : lines) {
            cairo_move_to(cr, l.x, l.y);
            pango_cairo_layout_line_path(cr, l.line);
        }
        setColor(cr, format.outlineColor);
        // A stroke lies half inside the glyph's edge, so it is drawn at twice the width; the text
        // painted afterwards covers the inner half. All outlines come before any text, so none
        // covers a neighbouring line's letters.
        cairo_set_line_width(cr, 2 * format.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    setColor(cr, format.color);
    for (const auto& l : lines) {
        cairo_move_to(cr, l.x, l.y);
        pango_cairo_show_layout_line(cr, l.line);
    }
    g_object_unref(layout);
    return img;
}

void Rasterizer::releaseFontCaches() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    // Pango must let go of its fonts first; only then are they unused in cairo's eyes and open to
    // being pushed out below.
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(map));
    // Cairo keeps the last kHeldOver scaled fonts that nothing uses any more (those pango just
    // let go of among them) with all their glyphs. As many new empty ones (of a user font
    // face, which has no glyphs) push them out; each call makes fonts of its own sizes, so
    // that none of them is one held over from the last call.
    constexpr int kHeldOver = 256;
    // The face is made once and kept for later calls, since a font's identity in cairo's cache
    // includes its face.
    static cairo_font_face_t* empty = cairo_user_font_face_create();
    static int calls = 0;
    ++calls;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    for (int i = 0; i < kHeldOver; ++i) {
        cairo_matrix_t size;
        // The third call makes sizes (3, 1) to (3, 256), none of which an earlier call has made.
        cairo_matrix_init_scale(&size, calls, 1 + i);
        // Giving the font up at once is what places it among the unused ones cairo holds.
        cairo_scaled_font_destroy(cairo_scaled_font_create(empty, &size, &ctm, options));
    }
    cairo_font_options_destroy(options);
}

// Works on straight colour and premultiplies again at the end. Pixel 0x80400000 has straight red
// 64 * 255 / 128 = 127.5; a red multiplier of 2 makes it 255, and the result is 0x80800000.
// Without withAlpha the old alpha stays, so clear pixels stay clear.
void Rasterizer::tint(RasterImage& img, const ColorTransform& ct, bool withAlpha) {
    for (auto& p : img.pixels) {
        double a = (p >> 24) & 0xff;
        double na = withAlpha ? std::clamp(a * ct.alphaMultiplier + ct.alphaOffset, 0.0, 255.0) : a;
        if (na <= 0) {
            p = 0;
            continue;
        }
        // Straight colour of the pixel; a fully clear pixel takes only the offsets.
        double r = a > 0 ? ((p >> 16) & 0xff) * 255.0 / a : 0;
        double g = a > 0 ? ((p >> 8) & 0xff) * 255.0 / a : 0;
        double bl = a > 0 ? (p & 0xff) * 255.0 / a : 0;
        r = std::clamp(r * ct.redMultiplier + ct.redOffset, 0.0, 255.0);
        g = std::clamp(g * ct.greenMultiplier + ct.greenOffset, 0.0, 255.0);
        bl = std::clamp(bl * ct.blueMultiplier + ct.blueOffset, 0.0, 255.0);
        // Colours are multiplied by the rounded alpha that is stored, so no channel can come out
        // above it, as premultiplied pixels require.
        uint32_t A = clampByte(na);
        p = (A << 24) | (static_cast<uint32_t>(clampByte(r * A / 255.0)) << 16) |
            (static_cast<uint32_t>(clampByte(g * A / 255.0)) << 8) | clampByte(bl * A / 255.0);
    }
}

// Changes the pixels in place, so a second run would brighten translucent ones again. Alpha 0 is
// skipped to avoid dividing by zero, and 255 because nothing would change.
void Rasterizer::unpremultiply(RasterImage& img) {
    for (auto& p : img.pixels) {
        uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
        // cap catches a channel larger than its alpha, which would otherwise spill into the next
        // byte.
        uint32_t r = std::min(255u, (((p >> 16) & 0xff) * 255 + a / 2) / a);
        uint32_t g = std::min(255u, (((p >> 8) & 0xff) * 255 + a / 2) / a);
        uint32_t b = std::min(255u, ((p & 0xff) * 255 + a / 2) / a);
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// Takes premultiplied pixels, so an image that went through unpremultiply does not belong here.
// With knownOpaque the alpha byte is ignored.
bool Rasterizer::writePng(const std::string& path, int width, int height, const uint32_t* pixels,
                          int pitchBytes, std::string& err, bool knownOpaque) {
    return PngWriter::write(path, width, height, pixels, pitchBytes, err, knownOpaque);
}

}  // namespace rt

// fontconfig keeps its font caches until the process ends, by design; a leak checker
// that runs at exit would otherwise report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The leak checker looks both hooks up by these exact names, hence the C linkage; this one stops
// it from listing the suppressions it matched.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
