/*
 * Composes frames on the CPU: cached rasters are painted into a cairo image, which is then shown
 * through SDL's window surface. A frame goes from prepareTarget, which picks or keeps the target
 * image, to compose, which repaints each damaged rectangle and ends in present. Each Canvas pairs
 * a cairo surface with a pixman image over the same memory, so unscaled opaque copies can bypass
 * cairo while turned, scaled or faded rasters go through it. The two share pixels, so cairo has to
 * be flushed before pixman or SDL touches them. A small cached backdrop saves redrawing unchanged
 * rasters under a small moving piece.
 */
#include "platform/RendererSoft.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {

namespace {

// Exact on purpose, with no tolerance: 3.0 passes and 3.25 does not, so a raster even slightly off
// the pixel grid is resampled rather than snapped.
bool whole(double v) { return v == std::floor(v); }

/// Whether the window surface's pixels are what cairo's RGB24 format writes.
bool cairoCanWrite(const SDL_Surface* s) {
    // Both formats are 32-bit words with red, green and blue in the same places as RGB24; they
    // differ only in the meaning of the top byte.
    return s && s->pixels &&
           (s->format->format == SDL_PIXELFORMAT_RGB888 ||
            s->format->format == SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

RendererSoft::RendererSoft(SDL_Window* window) : win_(window) {}

RendererSoft::~RendererSoft() {
    releaseAll();
    dropTarget();
}

// Takes ownership of the surface, even one in an error state. The pixman image is a second view of
// the surface's own memory, not a copy, and is made only for a healthy surface, so callers test
// image before using pixman.
RendererSoft::Canvas::Canvas(cairo_surface_t* s) : surface(s) {
    if (s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        image = pixman_image_create_bits(
            cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 ? PIXMAN_a8r8g8b8
                                                                     : PIXMAN_x8r8g8b8,
            cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
            reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)),
            cairo_image_surface_get_stride(s));
}

// The source gives up both pointers, so the surface and its image keep a single owner.
RendererSoft::Canvas::Canvas(Canvas&& o) noexcept
    : surface(std::exchange(o.surface, nullptr)),
      image(std::exchange(o.image, nullptr)),
      x(o.x),
      y(o.y) {}

RendererSoft::Canvas& RendererSoft::Canvas::operator=(Canvas&& o) noexcept {
    // Without this test a self-assignment would free the surface and image just before taking
    // them.
    if (this != &o) {
        reset();
        surface = std::exchange(o.surface, nullptr);
        image = std::exchange(o.image, nullptr);
        x = o.x;
        y = o.y;
    }
    return *this;
}

void RendererSoft::Canvas::reset() {
    // The image goes first because it reads memory that the surface may own. The nulls set below
    // make a second reset harmless.
    if (image) pixman_image_unref(image);
    if (surface) cairo_surface_destroy(surface);
    image = nullptr;
    surface = nullptr;
}

void RendererSoft::dropTarget() {
    // The window surface belongs to SDL, so it is only forgotten here, while the canvases are
    // released. With backdropItems_ empty, composeOnBackdrop cannot take an old backdrop for a
    // valid one.
    target_.reset();
    backdrop_.reset();
    backdropItems_.clear();
    windowSurface_ = nullptr;
    direct_ = false;
}

// Wraps the raster's pixels without copying them, so img.pixels must stay allocated and in place
// for as long as the handle lives. On failure it returns nullptr, and both drawPlain and draw then
// leave the raster out.
void* RendererSoft::makeHandle(CachedRaster& r) {
    auto* pixels = reinterpret_cast<unsigned char*>(r.img.pixels.data());
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        pixels, CAIRO_FORMAT_ARGB32, r.img.width, r.img.height, r.img.width * 4);
    // Cairo reports failure with an error surface rather than a null pointer, hence the status
    // check.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto* c = new Canvas(s);
    // A one-colour raster's single pixel, stretched over the raster's whole rectangle.
    if (r.uniform && c->image) pixman_image_set_repeat(c->image, PIXMAN_REPEAT_PAD);
    return c;
}

void RendererSoft::freeHandle(void* handle) { delete static_cast<Canvas*>(handle); }

bool RendererSoft::prepareTarget(int w, int h) {
    // The target is kept only if the window surface, the direct mode and the size are all as
    // before. A 640x960 target in a 640x960 window of a suitable format is painted directly; in a
    // 1280x960 window it gets an image of its own, which present scales.
    SDL_Surface* ws = win_ ? SDL_GetWindowSurface(win_) : nullptr;
    bool direct = ws && cairoCanWrite(ws) && ws->w == w && ws->h == h;
    if (target_.surface && ws == windowSurface_ && direct == direct_ &&
        cairo_image_surface_get_width(target_.surface) == w &&
        cairo_image_surface_get_height(target_.surface) == h)
        return false;
    dropTarget();
    // Set after dropTarget, which clears both fields.
    windowSurface_ = ws;
    direct_ = direct;
    if (direct)
        target_ = Canvas(cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(ws->pixels), CAIRO_FORMAT_RGB24, w, h, ws->pitch));
    else
        target_ = Canvas(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    return true;
}

void RendererSoft::compose(const std::vector<DrawItem>& items,
                           const std::vector<PixelRect>& damage) {
    if (!target_.surface || !target_.image ||
        cairo_surface_status(target_.surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_t* cr = cairo_create(target_.surface);
    // Each rectangle is repainted alone, from the background up. When composeOnBackdrop returns
    // false it has not touched the target, so the full repaint can follow. The save and restore
    // pair removes the clip that paintBackground leaves behind.
    for (const auto& r : damage) {
        if (composeOnBackdrop(cr, items, r)) continue;
        cairo_save(cr);
        paintBackground(cr, r);
        drawAll(cr, target_, items, 0, r);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Pending cairo drawing must be in memory before present hands the pixels to SDL.
    cairo_surface_flush(target_.surface);
    present(damage);
}

// Draws items from index `from` upwards in paint order. The context must already be clipped to
// `clip`: draw relies on that clip, while drawPlain works outside the context and cuts to the
// rectangle itself.
void RendererSoft::drawAll(cairo_t* cr, const Canvas& onto, const std::vector<DrawItem>& items,
                           size_t from, const PixelRect& clip) {
    for (size_t i = from; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.bounds.intersects(clip)) continue;
        if (drawPlain(onto, item, clip)) continue;
        draw(cr, item);
    }
}

// True means the item is dealt with, even if nothing of it falls inside the clip; false sends the
// caller to draw. It needs full alpha because no mask is passed, and a pure whole-pixel shift
// because nothing is resampled.
bool RendererSoft::drawPlain(const Canvas& onto, const DrawItem& item, const PixelRect& clip) {
    const Matrix& m = item.m;
    auto* src = static_cast<Canvas*>(item.entry->handle);
    if (!src || !src->image || !onto.image || item.a < 1 || m.a != 1 || m.b != 0 || m.c != 0 ||
        m.d != 1 || !whole(m.tx) || !whole(m.ty))
        return false;
    int x = static_cast<int>(m.tx), y = static_cast<int>(m.ty);
    // With tx = 10, a raster 50 wide and a clip starting at 40, r covers 40 to 60. Copying then
    // starts at raster column 30, and on a canvas whose x is 20 it lands at column 20. Pixman
    // knows nothing of cairo's translation, so the canvas origin is subtracted by hand.
    PixelRect r = PixelRect{x, y, item.entry->width, item.entry->height}.intersected(clip);
    if (r.empty()) return true;
    // Cairo's own pixels first, then ours, then cairo told which ones changed.
    cairo_surface_flush(onto.surface);
    pixman_image_composite32(PIXMAN_OP_OVER, src->image, nullptr, onto.image, r.x - x, r.y - y, 0,
                             0, r.x - onto.x, r.y - onto.y, r.w, r.h);
    cairo_surface_mark_dirty_rectangle(onto.surface, r.x - onto.x, r.y - onto.y, r.w, r.h);
    return true;
}

// Leaves the context clipped to r, which the drawing that follows depends on; the caller's
// cairo_restore or cairo_destroy ends it. SOURCE replaces the last frame's pixels instead of
// blending with them.
void RendererSoft::paintBackground(cairo_t* cr, const PixelRect& r) {
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    // The document's background.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Keeps a picture of the unchanged rasters beneath a small change, so that later frames copy it
// and draw only what lies above. Returns false, with the target untouched, when the caller should
// repaint the rectangle in full.
bool RendererSoft::composeOnBackdrop(cairo_t* cr, const std::vector<DrawItem>& items,
                                     const PixelRect& r) {
    // A small place only: a larger change repaints as it is.
    constexpr int kMaxSide = 256;
    // How far around the damage the backdrop reaches, so that a piece turning or moving a
    // little stays inside it.
    constexpr int kMargin = 24;
    if (r.w > kMaxSide || r.h > kMaxSide) return false;
    const PixelRect target{0, 0, targetW_, targetH_};
    auto inside = [](const PixelRect& in, const PixelRect& out) {
        return in.x >= out.x && in.y >= out.y && in.right() <= out.right() &&
               in.bottom() <= out.bottom();
    };
    // The backdrop serves while the rasters it holds are still the lowest ones over its
    // area, drawn the same way.
    size_t next = 0;
    // Walks items and backdropItems_ together, skipping items that miss the backdrop's area. On
    // success `next` is the index just past the last match, where drawing resumes: if items 0 and
    // 2 match and item 1 lies elsewhere, it ends at 3.
    bool valid = backdrop_.image && !backdropItems_.empty() && inside(r, backdropRect_);
    for (size_t k = 0; valid && k < backdropItems_.size(); ++next) {
        if (next == items.size()) {
            valid = false;
            break;
        }
        if (!items[next].bounds.intersects(backdropRect_)) continue;
        const DrawItem& had = backdropItems_[k++];
        // Compares the raster's serial, not its entry: the entry pointer kept from an earlier
        // frame may name a raster freed since and must not be followed.
        valid = items[next].object == had.object && items[next].drawsLike(had);
    }
    if (!valid) {
        // Made afresh from the unchanged rasters under the first changed one.
        PixelRect area{r.x - kMargin, r.y - kMargin, r.w + 2 * kMargin, r.h + 2 * kMargin};
        // Damage of 100x100 at (10, 200) grows to 148x148 at (-14, 176), then is cut at the
        // target's left edge to 134x148 at (0, 176).
        area = area.intersected(target);
        std::vector<DrawItem> under;
        for (next = 0; next < items.size(); ++next) {
            if (!items[next].bounds.intersects(area)) continue;
            // A fresh raster is likely to change again, so it and those above it stay out; `next`
            // stops on it and drawing resumes there.
            if (items[next].fresh) break;
            under.push_back(items[next]);
        }
        // Nothing under the change, or the change at the bottom: no saving.
        if (under.size() < 2 || next == items.size()) return false;
        // Allocated once at the largest size, 256 + 2 * 24 = 304 pixels a side, and reused. Pixels
        // outside the current area may be left over, but r always lies within the area.
        if (!backdrop_.image) {
            constexpr int kSide = kMaxSide + 2 * kMargin;  // the largest area
            backdrop_ = Canvas(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide));
            if (!backdrop_.image) {
                backdrop_.reset();
                return false;
            }
        }
        // The origin is needed twice: drawPlain subtracts x and y itself, while cairo drawing gets
        // the same shift from the translation below. The two must agree or the rasters would not
        // line up.
        backdrop_.x = area.x;
        backdrop_.y = area.y;
        cairo_t* bc = cairo_create(backdrop_.surface);
        cairo_translate(bc, -area.x, -area.y);
        paintBackground(bc, area);
        drawAll(bc, backdrop_, under, 0, area);
        cairo_destroy(bc);
        cairo_surface_flush(backdrop_.surface);
        backdropRect_ = area;
        backdropItems_ = std::move(under);
    }
    // The backdrop's pixels as they are (the copy cairo would make), then what lies above.
    cairo_surface_flush(target_.surface);
    pixman_image_composite32(PIXMAN_OP_SRC, backdrop_.image, nullptr, target_.image,
                             r.x - backdrop_.x, r.y - backdrop_.y, 0, 0, r.x, r.y, r.w, r.h);
    cairo_surface_mark_dirty_rectangle(target_.surface, r.x, r.y, r.w, r.h);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    // Starts above the rasters already in the copied backdrop; drawing those again would blend
    // translucent edges twice.
    drawAll(cr, target_, items, next, r);
    cairo_restore(cr);
    return true;
}

// The general path, for whatever drawPlain declined. Its save and restore pair keeps the
// transform, clip and antialias setting from reaching the next item.
void RendererSoft::draw(cairo_t* cr, const DrawItem& item) {
    auto* h = static_cast<Canvas*>(item.entry->handle);
    if (!h) return;
    cairo_surface_t* src = h->surface;
    const Matrix& m = item.m;
    cairo_save(cr);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_transform(cr, &cm);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(src);
    // This can still hold here, for instance when an alpha below 1 ruled out drawPlain.
    const bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && whole(m.tx) && whole(m.ty);
    // Raster pixels on target pixels: a plain copy. Otherwise as a texture is drawn: the
    // quad's pixel centres sample the raster, the edge texels stretched outwards.
    cairo_pattern_set_filter(p,
                             plain || !item.smooth ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // A one-colour raster's single pixel is stretched over its rectangle in either case.
    if (!plain || item.entry->uniform) {
        // Padding makes the pattern endless, so the clip to the raster's rectangle is what stops
        // its edge colours from flooding the damage. Without antialiasing the clip takes whole
        // pixels, leaving no soft rim.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, 0, 0, item.entry->width, item.entry->height);
        cairo_clip(cr);
    }
    cairo_set_source(cr, p);
    if (item.a >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, item.a);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void RendererSoft::present(const std::vector<PixelRect>& damage) {
    // Without a window the frame simply stays in the target, where readPixels and savePng can
    // fetch it.
    if (!win_ || !windowSurface_) return;
    std::vector<SDL_Rect> rects;
    if (direct_) {
        // The pixels are already in the window's memory, so SDL only has to be told which parts
        // changed.
        for (const auto& r : damage) rects.push_back({r.x, r.y, r.w, r.h});
        SDL_UpdateWindowSurfaceRects(win_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    // The window is another size than the target: scale the damage into it, letterboxed.
    SDL_Surface* ws = windowSurface_;
    PixelRect box = letterbox(ws->w, ws->h, targetW_, targetH_);
    double sx = static_cast<double>(box.w) / targetW_, sy = static_cast<double>(box.h) / targetH_;
    // Only damage covering the whole target repaints the black bars and updates the whole window;
    // smaller damage leaves the bars alone.
    bool all = damage.size() == 1 && damage[0] == PixelRect{0, 0, targetW_, targetH_};
    if (cairoCanWrite(ws)) {
        cairo_surface_t* out = cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(ws->pixels), CAIRO_FORMAT_RGB24, ws->w, ws->h, ws->pitch);
        cairo_t* cr = cairo_create(out);
        if (all) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            rects.push_back({0, 0, ws->w, ws->h});
        }
        for (const auto& r : damage) {
            // One window pixel more on each side: the scaling filter reaches that far.
            int x0 = box.x + static_cast<int>(std::floor(r.x * sx)) - 1;
            int y0 = box.y + static_cast<int>(std::floor(r.y * sy)) - 1;
            int x1 = box.x + static_cast<int>(std::ceil(r.right() * sx)) + 1;
            int y1 = box.y + static_cast<int>(std::ceil(r.bottom() * sy)) + 1;
            // At half scale, damage from x = 11 to 21 maps to 5.5 to 10.5, which is rounded
            // outwards and widened to 4 to 12, relative to the box. Cutting to the box keeps the
            // extra pixel off the bars.
            PixelRect wr = PixelRect{x0, y0, x1 - x0, y1 - y0}.intersected(box);
            if (wr.empty()) continue;
            cairo_save(cr);
            // The clip is set in window pixels, before the translation and scale. All rectangles
            // share that same transform, so a partial repaint samples the target just as a full
            // one does.
            cairo_rectangle(cr, wr.x, wr.y, wr.w, wr.h);
            cairo_clip(cr);
            cairo_translate(cr, box.x, box.y);
            cairo_scale(cr, sx, sy);
            cairo_set_source_surface(cr, target_.surface, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_restore(cr);
            if (!all) rects.push_back({wr.x, wr.y, wr.w, wr.h});
        }
        cairo_destroy(cr);
        cairo_surface_flush(out);
        cairo_surface_destroy(out);
    } else {
        // A pixel format cairo does not write: SDL converts and scales the whole picture.
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(target_.surface), targetW_, targetH_, 32,
            cairo_image_surface_get_stride(target_.surface), SDL_PIXELFORMAT_RGB888);
        // Nothing has been changed yet, so on failure the window surface keeps its last picture.
        if (!src) return;
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
        SDL_Rect dst{box.x, box.y, box.w, box.h};
        SDL_BlitScaled(src, nullptr, ws, &dst);
        // Frees only the wrapper; the pixels still belong to target_.
        SDL_FreeSurface(src);
        rects = {{0, 0, ws->w, ws->h}};
    }
    // Can be empty if all the damage fell outside the box.
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(win_, rects.data(), static_cast<int>(rects.size()));
}

// Copies the target out as tightly packed opaque ARGB. On failure only err is written; argb, width
// and height keep their values.
bool RendererSoft::readPixels(std::vector<uint32_t>& argb, int& width, int& height,
                              std::string& err) {
    if (!target_.surface || targetW_ <= 0 ||
        cairo_surface_status(target_.surface) != CAIRO_STATUS_SUCCESS) {
        err = "nothing rendered yet";
        return false;
    }
    cairo_surface_flush(target_.surface);
    const unsigned char* data = cairo_image_surface_get_data(target_.surface);
    int stride = cairo_image_surface_get_stride(target_.surface);
    argb.resize(static_cast<size_t>(targetW_) * targetH_);
    for (int y = 0; y < targetH_; ++y) {
        // Rows are found by stride, which may be larger than the width times 4, while the output
        // has no padding.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint32_t* out = argb.data() + static_cast<size_t>(y) * targetW_;
        // The target is opaque; its unused byte says nothing.
        for (int x = 0; x < targetW_; ++x) out[x] = row[x] | 0xff000000u;
    }
    width = targetW_;
    height = targetH_;
    return true;
}

bool RendererSoft::savePng(const std::string& path, std::string& err) {
    if (!target_.surface || targetW_ <= 0 ||
        cairo_surface_status(target_.surface) != CAIRO_STATUS_SUCCESS) {
        err = "nothing rendered yet";
        return false;
    }
    // Brings the image memory up to date, since writePng reads it directly. The stride goes along
    // because rows may be padded.
    cairo_surface_flush(target_.surface);
    // Straight from the target: it is opaque, its unused byte says nothing.
    return Rasterizer::writePng(
        path, targetW_, targetH_,
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target_.surface)),
        cairo_image_surface_get_stride(target_.surface), err, true);
}

void RendererSoft::windowToStage(double wx, double wy, double& sx, double& sy) const {
    // Before the first render there is no target size, so the rounded size of shown_ stands in.
    int tw = targetW_ > 0 ? targetW_ : static_cast<int>(std::lround(shown_.width));
    int th = targetH_ > 0 ? targetH_ : static_cast<int>(std::lround(shown_.height));
    // Without a window both sizes equal the target's, giving a one-to-one mapping. With one, the
    // size in window units and the size in pixels are asked for separately, as they differ on
    // high-density displays.
    int ww = tw, wh = th, ow = tw, oh = th;
    if (win_) {
        SDL_GetWindowSize(win_, &ww, &wh);
        SDL_GetWindowSizeInPixels(win_, &ow, &oh);
    }
    windowToDesign(ww, wh, ow, oh, shown_.x, shown_.y, shown_.width, shown_.height, wx, wy, sx, sy);
}

// The window may be null: frames are then composed in memory only.
std::unique_ptr<Renderer> Renderer::createSoftware(SDL_Window* window) {
    return std::make_unique<RendererSoft>(window);
}

}  // namespace rt
