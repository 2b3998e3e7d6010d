#pragma once
// The compositor for machines whose GL is software or absent: cairo composes the cached
// rasters straight into the window's own surface (SDL_GetWindowSurface) and only the changed
// rectangles are sent to the screen, so no GL driver is ever loaded. Without a window it
// composes into a surface of its own, for pictures of headless runs.
#include <cairo.h>
#include <pixman.h>

#include "platform/RendererScene.h"

struct SDL_Surface;

namespace rt {

class RendererSoft : public RendererScene {
  public:
    explicit RendererSoft(SDL_Window* window);
    ~RendererSoft() override;
    bool savePng(const std::string& path, std::string& err) override;
    bool readPixels(std::vector<uint32_t>& argb, int& width, int& height,
                    std::string& err) override;
    void windowToStage(double wx, double wy, double& sx, double& sy) const override;

  protected:
    bool bakesMultipliers() const override { return true; }
    void* makeHandle(CachedRaster& r) override;
    void freeHandle(void* handle) override;
    bool prepareTarget(int w, int h) override;
    void compose(const std::vector<DrawItem>& items, const std::vector<PixelRect>& damage) override;

  private:
    /// A surface and its pixels as pixman sees them: the target, the backdrop, and each
    /// cached raster (its handle). Owns both; it moves, never copies.
    struct Canvas {
        cairo_surface_t* surface = nullptr;
        pixman_image_t* image = nullptr;  ///< nullptr when the surface is unusable
        int x = 0, y = 0;                 ///< the target pixel its top-left pixel stands for

        Canvas() = default;
        /// Takes s over (nullptr: an empty canvas).
        explicit Canvas(cairo_surface_t* s);
        Canvas(Canvas&& o) noexcept;
        Canvas& operator=(Canvas&& o) noexcept;
        Canvas(const Canvas&) = delete;
        Canvas& operator=(const Canvas&) = delete;
        ~Canvas() { reset(); }
        void reset();
    };

    void draw(cairo_t* cr, const DrawItem& item);
    /// Draws item inside clip straight with pixman when it is a plain copy of its raster
    /// (whole pixels, no scale or turn, fully opaque multiplier): the same operation cairo
    /// would run, without its set-up. False when the item needs cairo.
    bool drawPlain(const Canvas& onto, const DrawItem& item, const PixelRect& clip);
    /// Draws the items meeting clip (in order) onto a canvas whose cairo context is cr.
    void drawAll(cairo_t* cr, const Canvas& onto, const std::vector<DrawItem>& items, size_t from,
                 const PixelRect& clip);
    void present(const std::vector<PixelRect>& damage);
    void dropTarget();
    /// Paints damage rectangle r from the backdrop when it holds what lies under r's changes.
    bool composeOnBackdrop(cairo_t* cr, const std::vector<DrawItem>& items, const PixelRect& r);
    void paintBackground(cairo_t* cr, const PixelRect& r);

    SDL_Window* win_;
    SDL_Surface* windowSurface_ = nullptr;  ///< the window surface the target was made for
    bool direct_ = false;                   ///< the target is the window surface itself
    Canvas target_;
    // What the unchanged rasters under a small repeatedly damaged place (a turning piece)
    // compose to, so that each frame draws only the changed one and those above it. It is
    // only as large as such a place and stands at a whole target pixel: every raster is drawn
    // into it through the target's matrix moved by whole pixels, which gives the same pixels.
    Canvas backdrop_;
    PixelRect backdropRect_;
    std::vector<DrawItem> backdropItems_;  ///< composed into it, in paint order
};

}  // namespace rt
