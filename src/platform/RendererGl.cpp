/*
 * Keeps each cached raster as an SDL texture and draws the frame's items as textured quads into a
 * target texture that outlives the frame. The base class's render drives it: prepareTarget sizes
 * the target, makeHandle uploads rasters as the walk meets new ones, and compose then repaints the
 * damaged area and presents. Because the target keeps its pixels between frames, compose can leave
 * everything outside the damage alone. Pixels are premultiplied throughout, which the blend mode
 * and the vertex colours both rely on.
 */
#include "platform/RendererGl.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

/// A raster's texture, owned, and the scale mode it was last given (changing it flushes
/// SDL's batch of draws).
struct Texture {
    SDL_Texture* tex = nullptr;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() {
        if (tex) SDL_DestroyTexture(tex);
    }
};

}  // namespace

RendererGl::RendererGl(SDL_Window* window, SDL_Renderer* renderer) : win_(window), ren_(renderer) {
    // The source factor is one because the raster's colours already carry their alpha; the target
    // keeps 1 - alpha of its own.
    premulBlend_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

RendererGl::~RendererGl() {
    // Called here and not left to the base destructor: freeHandle is virtual, and by then this
    // class's override could no longer be reached.
    releaseAll();
    if (target_) SDL_DestroyTexture(target_);
}

// A handle comes back even when the texture could not be created; draw skips such an entry. The
// caller has counted the raster's bytes before this call, so emptying the pixels leaves the
// cache's total right.
void* RendererGl::makeHandle(CachedRaster& r) {
    auto* t = new Texture;
    // A one-colour raster is a single texel, stretched over the quad as any texture is.
    t->tex = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               r.img.width, r.img.height);
    if (t->tex) {
        SDL_UpdateTexture(t->tex, nullptr, r.img.pixels.data(), r.img.width * 4);
        SDL_SetTextureBlendMode(t->tex, premulBlend_);
        SDL_SetTextureScaleMode(t->tex, SDL_ScaleModeLinear);
    }
    // The texture holds the pixels now.
    r.img.pixels = {};
    return t;
}

void RendererGl::freeHandle(void* handle) { delete static_cast<Texture*>(handle); }

// True means the target is new and its content undefined, which makes render damage all of it. If
// creation fails, target_ stays null, compose does nothing and the next render tries again.
bool RendererGl::prepareTarget(int w, int h) {
    int tw = 0, th = 0;
    if (target_) SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
    if (target_ && tw == w && th == h) return false;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target_) {
        // The copy to the window replaces what is there and needs no blending.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    }
    return true;
}

void RendererGl::compose(const std::vector<DrawItem>& items, const std::vector<PixelRect>& damage) {
    if (!target_) return;
    // SDL clips to one rectangle, so the damage is joined: 10 x 10 areas at (0, 0) and (100, 100)
    // repaint 110 x 110. The fill wipes that whole area, so each item touching it is drawn again,
    // in list order from back to front.
    PixelRect all;
    for (const auto& r : damage) all = all.united(r);
    SDL_SetRenderTarget(ren_, target_);
    SDL_Rect clip{all.x, all.y, all.w, all.h};
    SDL_RenderSetClipRect(ren_, &clip);
    // The document's background.
    SDL_SetRenderDrawColor(ren_, 255, 255, 255, 255);
    SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(ren_, &clip);
    for (const auto& item : items)
        if (item.bounds.intersects(all)) draw(item);
    SDL_RenderSetClipRect(ren_, nullptr);
    SDL_SetRenderTarget(ren_, nullptr);

    // The window's back buffer can't be relied on after a present, so it is cleared and the whole
    // target copied each time; the black left uncovered forms the letterbox bars.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(ren_, &ow, &oh);
    SDL_SetRenderDrawColor(ren_, 0, 0, 0, 255);
    SDL_RenderClear(ren_);
    PixelRect b = letterbox(ow, oh, shown_.width, shown_.height);
    SDL_Rect dst{b.x, b.y, b.w, b.h};
    SDL_RenderCopy(ren_, target_, nullptr, &dst);
    SDL_RenderPresent(ren_);
}

void RendererGl::draw(const DrawItem& item) {
    auto* t = static_cast<Texture*>(item.entry->handle);
    if (!t || !t->tex) return;
    // Colour factors are multiplied by alpha too, to match premultiplied texels: white at a = 0.5
    // gives 128 in all four channels.
    SDL_Color col{static_cast<Uint8>(std::lround(item.r * item.a * 255)),
                  static_cast<Uint8>(std::lround(item.g * item.a * 255)),
                  static_cast<Uint8>(std::lround(item.b * item.a * 255)),
                  static_cast<Uint8>(std::lround(item.a * 255))};
    // The entry's size, not the texture's: a one-colour raster has a 1 x 1 texture but still
    // covers its full width and height.
    const double w = item.entry->width, h = item.entry->height;
    Point p[4] = {item.m.apply({0, 0}), item.m.apply({w, 0}), item.m.apply({0, h}),
                  item.m.apply({w, h})};
    SDL_Vertex v[4];
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
        v[i].color = col;
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    // Corners run top left, top right, bottom left, bottom right; the two triangles share the
    // diagonal from 1 to 2.
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    SDL_ScaleMode mode = item.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (mode != t->mode) {
        SDL_SetTextureScaleMode(t->tex, mode);
        t->mode = mode;
    }
    SDL_RenderGeometry(ren_, t->tex, v, 4, idx, 6);
}

bool RendererGl::readPixels(std::vector<uint32_t>& argb, int& width, int& height,
                            std::string& err) {
    if (!target_ || targetW_ <= 0) {
        err = "nothing rendered yet";
        return false;
    }
    argb.assign(static_cast<size_t>(targetW_) * targetH_, 0u);
    // SDL reads from the current render target, so the texture is bound for the read and the
    // window put back before the result is checked, on failure as well.
    SDL_SetRenderTarget(ren_, target_);
    int rc =
        SDL_RenderReadPixels(ren_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), targetW_ * 4);
    SDL_SetRenderTarget(ren_, nullptr);
    if (rc != 0) {
        err = std::string("reading the frame back failed: ") + SDL_GetError();
        return false;
    }
    width = targetW_;
    height = targetH_;
    return true;
}

bool RendererGl::savePng(const std::string& path, std::string& err) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h, err)) return false;
    // The target is opaque, so its pixels read the same premultiplied or not.
    return Rasterizer::writePng(path, w, h, px.data(), w * 4, err);
}

void RendererGl::windowToStage(double wx, double wy, double& sx, double& sy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    // Sizes are asked for on each call, so a resized window maps correctly at once, while shown_
    // is the rectangle of the last render.
    SDL_GetWindowSize(win_, &ww, &wh);
    SDL_GetRendererOutputSize(ren_, &ow, &oh);
    windowToDesign(ww, wh, ow, oh, shown_.x, shown_.y, shown_.width, shown_.height, wx, wy, sx, sy);
}

std::unique_ptr<Renderer> Renderer::create(SDL_Window* window, SDL_Renderer* renderer) {
    // Neither pointer is owned, and both must outlive the result, whose destructor still destroys
    // textures made with the SDL renderer.
    if (!window || !renderer) return nullptr;
    return std::make_unique<RendererGl>(window, renderer);
}

}  // namespace rt
