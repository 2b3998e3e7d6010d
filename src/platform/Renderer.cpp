#include "platform/Renderer.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Rasterizer.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

namespace rt {

namespace {

/// Raster scales are kept on steps of an eighth of an octave (about 9 percent), rounded up,
/// so a scale tween re-rasterises a few times rather than every frame.
constexpr double kScaleStepsPerOctave = 8;
/// Renders between sweeps of the raster cache, and how long an unused raster is kept.
constexpr uint64_t kSweepEvery = 120;
constexpr uint64_t kKeepUnused = 240;
/// Free memory that the C heap keeps at its top rather than returning it at once, bytes.
constexpr int kHeapTrimThreshold = 64 << 20;

struct Letterbox {
    int x = 0, y = 0, w = 1, h = 1;
};

/// Largest rectangle of the design aspect that fits the output, centred.
Letterbox fit(int outW, int outH, double designW, double designH) {
    Letterbox b;
    if (outW <= 0 || outH <= 0 || designW <= 0 || designH <= 0) return b;
    double s = std::min(outW / designW, outH / designH);
    b.w = std::max(1, static_cast<int>(std::lround(designW * s)));
    b.h = std::max(1, static_cast<int>(std::lround(designH * s)));
    b.x = (outW - b.w) / 2;
    b.y = (outH - b.h) / 2;
    return b;
}

/// A colour transform that vertex colours cannot express (offsets, or a colour channel
/// brightened past its own value).
bool needsTint(const ColorTransform& ct) {
    return ct.hasOffsets() || ct.redMultiplier > 1 || ct.greenMultiplier > 1 ||
           ct.blueMultiplier > 1;
}

void appendNum(std::string& s, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g,", v);
    s += buf;
}

void appendInt(std::string& s, uint64_t v) {
    s += std::to_string(v);
    s += ',';
}

class SdlRenderer : public Renderer {
  public:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer) : win_(window), ren_(renderer) {
        premulBlend_ = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        // SDL's software renderer has no custom blend modes: it gets straight-alpha
        // textures and the ordinary blend instead.
        SDL_Texture* probe =
            SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        premultiplied_ = probe && SDL_SetTextureBlendMode(probe, premulBlend_) == 0;
        if (probe) SDL_DestroyTexture(probe);
    }

    ~SdlRenderer() override {
        for (auto& [k, e] : cache_)
            if (e.tex) SDL_DestroyTexture(e.tex);
        if (target_) SDL_DestroyTexture(target_);
    }

    void render(Stage& stage) override {
        ++frame_;
        shown_ = stage.displayRect;
        if (shown_.width <= 0 || shown_.height <= 0) shown_ = {0, 0, 640, 960};
        int tw = std::max(1, static_cast<int>(std::lround(shown_.width)));
        int th = std::max(1, static_cast<int>(std::lround(shown_.height)));
        if (!target_ || tw != targetW_ || th != targetH_) {
            if (target_) SDL_DestroyTexture(target_);
            target_ =
                SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
            targetW_ = tw;
            targetH_ = th;
            if (target_) {
                SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
            }
        }
        if (!target_) return;
        SDL_SetRenderTarget(ren_, target_);
        // The document's background.
        SDL_SetRenderDrawColor(ren_, 255, 255, 255, 255);
        SDL_RenderClear(ren_);
        Matrix view{1, 0, 0, 1, -shown_.x, -shown_.y};
        drawObject(stage, view, ColorTransform{});
        SDL_SetRenderTarget(ren_, nullptr);

        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(ren_, &ow, &oh);
        SDL_SetRenderDrawColor(ren_, 0, 0, 0, 255);
        SDL_RenderClear(ren_);
        Letterbox b = fit(ow, oh, shown_.width, shown_.height);
        SDL_Rect dst{b.x, b.y, b.w, b.h};
        SDL_RenderCopy(ren_, target_, nullptr, &dst);
        SDL_RenderPresent(ren_);

        if (frame_ % kSweepEvery == 0) sweep();
    }

    bool readPixels(std::vector<uint32_t>& argb, int& width, int& height,
                    std::string& err) override {
        if (!target_) {
            err = "nothing rendered yet";
            return false;
        }
        argb.assign(static_cast<size_t>(targetW_) * targetH_, 0u);
        SDL_SetRenderTarget(ren_, target_);
        int rc = SDL_RenderReadPixels(ren_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                                      targetW_ * 4);
        SDL_SetRenderTarget(ren_, nullptr);
        if (rc != 0) {
            err = std::string("reading the frame back failed: ") + SDL_GetError();
            return false;
        }
        width = targetW_;
        height = targetH_;
        return true;
    }

    bool savePng(const std::string& path, std::string& err) override {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        if (!readPixels(px, w, h, err)) return false;
        // The target is opaque, so its pixels read the same premultiplied or not.
        return Rasterizer::writePng(path, w, h, px.data(), w * 4, err);
    }

    void windowToStage(double wx, double wy, double& sx, double& sy) const override {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        SDL_GetRendererOutputSize(ren_, &ow, &oh);
        // Window coordinates to output pixels (they differ on high-density screens).
        double px = ww > 0 ? wx * ow / ww : wx;
        double py = wh > 0 ? wy * oh / wh : wy;
        Letterbox b = fit(ow, oh, shown_.width, shown_.height);
        sx = shown_.x + (px - b.x) * shown_.width / b.w;
        sy = shown_.y + (py - b.y) * shown_.height / b.h;
    }

  private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        double originX = 0, originY = 0, scale = 1;
        uint64_t lastUsed = 0;
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    };

    SDL_Window* win_;
    SDL_Renderer* ren_;
    SDL_BlendMode premulBlend_{};
    bool premultiplied_ = true;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    Rect shown_{0, 0, 640, 960};
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> cache_;
    std::string key_;  ///< reused key buffer

    static double rasterScale(const Matrix& m) {
        double s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
        if (!(s > 1e-6)) return 0;
        double steps = std::ceil(std::log2(s) * kScaleStepsPerOctave - 1e-9);
        return std::exp2(steps / kScaleStepsPerOctave);
    }

    void drawObject(DisplayObject& d, const Matrix& parentM, const ColorTransform& parentCt) {
        if (!d.visible) return;
        Matrix m = parentM * d.localMatrix();
        ColorTransform own = d.colorTransform;
        own.alphaMultiplier *= d.alpha;
        ColorTransform ct = parentCt.concat(own);
        if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;

        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&d)) {
            for (const auto& child : c->children())
                if (child) drawObject(*child, m, ct);
        } else if (auto* sh = dynamic_cast<Shape*>(&d)) {
            if (!sh->data || sh->data->cmds.empty()) return;
            double s = rasterScale(m);
            if (s <= 0) return;
            key_ = "S";
            key_ += std::to_string(sh->data->id);
            key_ += '@';
            appendNum(key_, s);
            const ShapeData* data = sh->data.get();
            drawCached(m, ct, true, [data, s] { return Rasterizer::shape(*data, s); });
        } else if (auto* bm = dynamic_cast<Bitmap*>(&d)) {
            const BitmapData* bd = bm->bitmapData.get();
            if (!bd || bd->width <= 0 || bd->height <= 0) return;
            key_ = "P";
            key_ += std::to_string(bd->drawing ? bd->drawing->id : 0);
            key_ += ':';
            key_ += bd->name;
            key_ += ':';
            key_ += std::to_string(bd->width) + "x" + std::to_string(bd->height);
            drawCached(m, ct, bm->smoothing, [bd] { return Rasterizer::picture(*bd); });
        } else if (auto* tf = dynamic_cast<TextField*>(&d)) {
            if (tf->text.empty()) return;
            double s = rasterScale(m);
            if (s <= 0) return;
            const TextFormat& f = tf->format;
            key_ = "T";
            appendNum(key_, s);
            appendNum(key_, tf->boxWidth);
            appendNum(key_, tf->boxHeight);
            appendNum(key_, f.size);
            appendInt(key_, f.color);
            appendInt(key_, f.outlineColor);
            appendNum(key_, f.outlineWidth);
            appendNum(key_, f.leading);
            key_ += f.bold ? 'b' : 'n';
            key_ += static_cast<char>('0' + f.align);
            key_ += tf->wordWrap ? 'w' : 'n';
            key_ += f.font;
            key_ += '\x1f';
            key_ += tf->text;
            drawCached(m, ct, true, [tf, s] {
                return Rasterizer::text(tf->text, tf->format, tf->boxWidth, tf->boxHeight,
                                        tf->wordWrap, s);
            });
        }
    }

    /// Draws the raster cached under key_ (made by `make` when missing) through m with the
    /// colour transform ct. Colour offsets get a tinted raster of their own.
    template <class Make>
    void drawCached(const Matrix& m, const ColorTransform& ct, bool smooth, Make&& make) {
        bool tinted = needsTint(ct);
        // With an alpha offset the alpha cannot be split off into the vertex colour.
        bool bakeAlpha = tinted && ct.alphaOffset != 0;
        if (tinted) {
            key_ += "|t";
            appendNum(key_, ct.redMultiplier);
            appendNum(key_, ct.greenMultiplier);
            appendNum(key_, ct.blueMultiplier);
            appendNum(key_, std::round(ct.redOffset));
            appendNum(key_, std::round(ct.greenOffset));
            appendNum(key_, std::round(ct.blueOffset));
            if (bakeAlpha) {
                appendNum(key_, ct.alphaMultiplier);
                appendNum(key_, std::round(ct.alphaOffset));
            }
        }
        auto it = cache_.find(key_);
        if (it == cache_.end()) {
            RasterImage img = make();
            if (tinted) {
                ColorTransform t = ct;
                t.redOffset = std::round(t.redOffset);
                t.greenOffset = std::round(t.greenOffset);
                t.blueOffset = std::round(t.blueOffset);
                t.alphaOffset = std::round(t.alphaOffset);
                Rasterizer::tint(img, t, bakeAlpha);
            }
            it = cache_.emplace(key_, upload(img)).first;
        }
        Entry& e = it->second;
        e.lastUsed = frame_;
        if (!e.tex) return;

        double alpha = bakeAlpha ? 1.0 : std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        double r = tinted ? 1.0 : std::clamp(ct.redMultiplier, 0.0, 1.0);
        double g = tinted ? 1.0 : std::clamp(ct.greenMultiplier, 0.0, 1.0);
        double b = tinted ? 1.0 : std::clamp(ct.blueMultiplier, 0.0, 1.0);
        if (premultiplied_) {
            r *= alpha;
            g *= alpha;
            b *= alpha;
        }
        SDL_Color col{
            static_cast<Uint8>(std::lround(r * 255)), static_cast<Uint8>(std::lround(g * 255)),
            static_cast<Uint8>(std::lround(b * 255)), static_cast<Uint8>(std::lround(alpha * 255))};
        if (col.a == 0) return;

        double x0 = e.originX, y0 = e.originY;
        double x1 = x0 + e.w / e.scale, y1 = y0 + e.h / e.scale;
        Point p[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x0, y1}), m.apply({x1, y1})};
        SDL_Vertex v[4];
        const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
            v[i].color = col;
            v[i].tex_coord = {uv[i][0], uv[i][1]};
        }
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        // Changing a texture's filter flushes SDL's batch of queued draws: only on a change.
        SDL_ScaleMode mode = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (mode != e.scaleMode) {
            SDL_SetTextureScaleMode(e.tex, mode);
            e.scaleMode = mode;
        }
        if (premultiplied_) {
            SDL_RenderGeometry(ren_, e.tex, v, 4, idx, 6);
        } else {
            // SDL's software renderer takes a two-triangle quad for a plain rectangle copy
            // and misplaces it when turned a quarter; one triangle at a time is drawn as
            // given.
            SDL_RenderGeometry(ren_, e.tex, v, 4, idx, 3);
            SDL_RenderGeometry(ren_, e.tex, v, 4, idx + 3, 3);
        }
    }

    Entry upload(RasterImage& img) {
        Entry e;
        if (img.empty()) return e;
        if (!premultiplied_) Rasterizer::unpremultiply(img);
        e.tex = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  img.width, img.height);
        if (!e.tex) return e;
        SDL_UpdateTexture(e.tex, nullptr, img.pixels.data(), img.width * 4);
        SDL_SetTextureBlendMode(e.tex, premultiplied_ ? premulBlend_ : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
        e.w = img.width;
        e.h = img.height;
        e.originX = img.originX;
        e.originY = img.originY;
        e.scale = img.scale;
        return e;
    }

    void sweep() {
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second.lastUsed + kKeepUnused < frame_) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
    }
};

}  // namespace

std::unique_ptr<Renderer> Renderer::create(SDL_Window* window, SDL_Renderer* renderer) {
    if (!window || !renderer) return nullptr;
    // Mesa's CPU GL driver allocates and frees blocks of 64 KB for every batch of draws.
    // With glibc's default trimming the heap top is handed back and faulted in again on
    // every frame, which costs the main thread several times the drawing itself.
    mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
    return std::make_unique<SdlRenderer>(window, renderer);
}

}  // namespace rt
