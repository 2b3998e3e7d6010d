#pragma once
// What both compositors share: the walk of the display tree into a list of rasters to draw,
// the raster cache (bounded in bytes), and the damage between one frame's list and the last.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Geom.h"
#include "platform/Rasterizer.h"
#include "platform/Renderer.h"

namespace rt {

class DisplayObject;

/// One cached raster, and the compositor's own object made from it (a texture, a surface).
struct CachedRaster {
    uint64_t serial = 0;  ///< never reused, so a list of last frame can name a freed raster
    RasterImage img;      ///< the pixels; a compositor that uploads them may let them go
    int width = 0, height = 0;
    double originX = 0, originY = 0, scale = 1;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    void* handle = nullptr;
};

/// One raster drawn in a frame, in paint order.
struct DrawItem {
    const DisplayObject* object = nullptr;
    uint64_t raster = 0;  ///< CachedRaster::serial
    CachedRaster* entry = nullptr;
    Matrix m;                          ///< raster pixels to target pixels
    float r = 1, g = 1, b = 1, a = 1;  ///< multipliers the compositor applies while drawing
    bool smooth = true;
    PixelRect bounds;  ///< the target pixels it can touch
    bool drawsLike(const DrawItem& o) const {
        return raster == o.raster && m.a == o.m.a && m.b == o.m.b && m.c == o.m.c && m.d == o.m.d &&
               m.tx == o.m.tx && m.ty == o.m.ty && r == o.r && g == o.g && b == o.b && a == o.a &&
               smooth == o.smooth;
    }
};

class RendererScene : public Renderer {
  public:
    /// Cache budget: rasters not drawn in the current frame are freed, largest first, while
    /// the cache holds more than this.
    static constexpr size_t kCacheBudgetBytes = 24u << 20;
    /// Damage is kept as at most this many rectangles (nearest ones merge).
    static constexpr int kMaxDamageRects = 8;

    void render(Stage& stage) final;
    void invalidate() override { fullDamage_ = true; }
    const std::vector<PixelRect>& lastDamage() const override { return damage_; }
    size_t cacheBytes() const override { return cacheBytes_; }

    /// The smallest set of at most `maxRects` rectangles covering `rects` (overlapping ones
    /// merged, then the pairs whose union wastes least).
    static std::vector<PixelRect> mergeDamage(std::vector<PixelRect> rects, int maxRects);

  protected:
    RendererScene() = default;
    /// Frees every raster; compositors call it in their destructor, while they can still free
    /// their own objects.
    void releaseAll();

    /// Whether colour multipliers are baked into tinted rasters (else the compositor gets
    /// them in DrawItem's r, g, b).
    virtual bool bakesMultipliers() const = 0;
    /// Makes the compositor's object for a new raster (nullptr: it draws from img).
    virtual void* makeHandle(CachedRaster& r) = 0;
    virtual void freeHandle(void* handle) = 0;
    /// Makes the target ready at w x h; true when its old pixels are gone.
    virtual bool prepareTarget(int w, int h) = 0;
    /// Repaints the damage (never empty) from the frame's items and presents it.
    virtual void compose(const std::vector<DrawItem>& items,
                         const std::vector<PixelRect>& damage) = 0;

    Rect shown_{0, 0, 640, 960};
    int targetW_ = 0, targetH_ = 0;

  private:
    void walk(DisplayObject& d, const Matrix& parentM, const ColorTransform& parentCt);
    template <class Make>
    void addItem(const DisplayObject& d, const Matrix& toTarget, const ColorTransform& ct,
                 bool smooth, Make&& make);
    void computeDamage();
    void trimCache();

    std::unordered_map<std::string, std::unique_ptr<CachedRaster>> cache_;
    size_t cacheBytes_ = 0;
    uint64_t serials_ = 0;
    uint64_t frame_ = 0;
    bool fullDamage_ = true;
    std::vector<DrawItem> items_, lastItems_;
    std::vector<PixelRect> damage_;
    std::string key_;  ///< reused key buffer
};

}  // namespace rt
