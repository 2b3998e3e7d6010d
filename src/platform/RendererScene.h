#pragma once
// What both compositors share: the walk of the display tree into a list of rasters to draw,
// the raster cache (bounded in bytes), and the damage between one frame's list and the last.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DisplayObject.h"
#include "platform/Geom.h"
#include "platform/Rasterizer.h"
#include "platform/Renderer.h"
#include "platform/TextField.h"

namespace rt {

/// One cached raster, and the compositor's own object made from it (a texture, a surface).
struct CachedRaster {
    uint64_t serial = 0;  ///< never reused, so a list of last frame can name a freed raster
    RasterImage img;      ///< the pixels; a compositor that uploads them may let them go
    int width = 0, height = 0;
    /// All its pixels are one opaque colour: img holds that one pixel, and compositors
    /// stretch it over width x height (every sample of such a raster is that colour, so the
    /// pixels shown are the same). The loading cover's disc over the whole screen is one.
    bool uniform = false;
    uint32_t colour = 0;  ///< that colour, premultiplied ARGB (uniform rasters)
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
    PixelRect bounds;   ///< the target pixels it can touch
    bool fresh = true;  ///< not drawn the same way in the last frame
    bool drawsLike(const DrawItem& o) const {
        return raster == o.raster && m.a == o.m.a && m.b == o.m.b && m.c == o.m.c && m.d == o.m.d &&
               m.tx == o.m.tx && m.ty == o.m.ty && r == o.r && g == o.g && b == o.b && a == o.a &&
               smooth == o.smooth;
    }
};

class RendererScene : public Renderer {
  public:
    /// Cache budget: rasters not drawn in the current frame are freed, largest first, while
    /// the cache holds more than this. The screens draw 4 to 7 MB of rasters a frame, and
    /// 8 to 9 MB while the loading cover's disc, a screen-sized raster, closes over one:
    /// then what the screen drew a moment ago (the frames of its entrance) goes first.
    static constexpr size_t kCacheBudgetBytes = 8u << 20;
    /// Rasters not drawn for kStaleFrames renders (the last screen's, the loading cover's
    /// steps) are freed, largest first, while the cache holds more than this. What a screen
    /// shows again within that time (its animations' frames) stays.
    static constexpr size_t kStaleBudgetBytes = 2u << 20;
    static constexpr uint64_t kStaleFrames = 48;
    /// Damage is kept as at most this many rectangles (nearest ones merge).
    static constexpr int kMaxDamageRects = 8;

    void render(Stage& stage) final;
    void invalidate() override { fullDamage_ = true; }
    const std::vector<PixelRect>& lastDamage() const override { return damage_; }
    size_t cacheBytes() const override { return cacheBytes_; }
    void releaseRasters() override;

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
    /// What an object's raster was made from last time, so that an unchanged object finds it
    /// again without building its cache key.
    struct Recipe {
        DisplayObject::Kind kind = DisplayObject::Kind::OBJECT;
        const void* content = nullptr;  ///< the drawing, picture or text field
        uint64_t id = 0;                ///< the drawing's id
        double scale = 0;
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< the part of a drawing's raster
        ColorTransform tint;                  ///< when the raster is tinted
        std::string name, text;               ///< a picture's name, a text field's text
        TextFormat format;
        double boxWidth = 0, boxHeight = 0;
        bool wordWrap = false;
        bool operator==(const Recipe&) const = default;
    };
    struct Memo {
        const DisplayObject* object = nullptr;  ///< whose memo it is (nullptr: free)
        Recipe recipe;
        std::weak_ptr<CachedRaster> entry;
        ShapeLayout layout;  ///< a drawing's whole raster box at recipe.scale
        uint64_t frame = 0;  ///< last frame the object was drawn in
    };

    void walk(DisplayObject& d, const Matrix& parentM, const ColorTransform& parentCt);
    /// The object's memo: the one it points at when that is still its own, else one from
    /// the pool (objects another renderer keeps memos for are looked up by address).
    Memo& memoFor(const DisplayObject& d);
    template <class Same, class Build, class Key, class Make>
    void addItem(const DisplayObject& d, const Matrix& toTarget, const ColorTransform& ct,
                 bool smooth, Memo& memo, Same&& same, Build&& build, Key&& key, size_t bytes,
                 Make&& make);
    template <class Key, class Make>
    std::shared_ptr<CachedRaster> findOrMake(bool tinted, bool bakeAlpha, const ColorTransform& ct,
                                             Key&& key, size_t bytes, Make&& make);
    void place(const DisplayObject& d, const Matrix& m, const ColorTransform& ct, bool smooth,
               bool tinted, bool bakeAlpha, CachedRaster& e);
    void computeDamage();
    void trimCache();
    /// Frees rasters not drawn since frame `before`, largest first, until `incoming` more
    /// bytes fit `budget` (or none are left to free).
    void freeUnused(size_t incoming, size_t budget = kCacheBudgetBytes, uint64_t before = 0);

    using Cache = std::unordered_map<std::string, std::shared_ptr<CachedRaster>>;
    Cache::iterator dropRaster(Cache::iterator it);
    void dropRaster(const CachedRaster* r);

    Cache cache_;
    // Memos live in a pool and are only ever recycled, so that an object's pointer to one
    // never dangles while this renderer lives.
    std::vector<std::unique_ptr<Memo>> memos_;
    std::vector<Memo*> freeMemos_;
    std::unordered_map<const DisplayObject*, Memo> otherMemos_;
    static inline uint64_t renderers_ = 0;
    uint64_t id_ = ++renderers_;  ///< never reused
    size_t cacheBytes_ = 0;
    uint64_t serials_ = 0;
    uint64_t frame_ = 0;
    bool fullDamage_ = true;
    std::vector<DrawItem> items_, lastItems_;
    std::vector<PixelRect> damage_;
    std::string key_;  ///< reused key buffer
};

}  // namespace rt
