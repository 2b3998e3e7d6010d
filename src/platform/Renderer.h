#pragma once
// Draws the stage: cairo and pango rasterise shapes, pictures and texts into cached
// premultiplied rasters; a compositor puts them together into a design-sized target that is
// shown in the window, scaled to fit and letterboxed. A frame repaints only what changed
// since the one before, and a frame in which nothing changed presents nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace rt {

class Stage;

/// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() &&
               o.y < bottom();
    }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    bool operator==(const PixelRect&) const = default;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // A renderer owns its compositor's surfaces and textures: it is never copied.
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    /// Draws what changed of the stage's displayRect into the target and presents it.
    virtual void render(Stage& stage) = 0;
    /// The next render repaints and presents everything (the window lost its pixels).
    virtual void invalidate() = 0;
    /// The target rectangles the last render repainted; empty when it presented nothing.
    virtual const std::vector<PixelRect>& lastDamage() const = 0;
    /// Bytes of rasters held in the cache.
    virtual size_t cacheBytes() const = 0;
    /// Frees every cached raster and the fonts texts were drawn with; the next render makes
    /// what it draws again and repaints everything. For the moment a whole screen has gone:
    /// what the cache holds is the old one's.
    virtual void releaseRasters() = 0;
    /// Writes the last rendered target as PNG. False with a reason on failure.
    virtual bool savePng(const std::string& path, std::string& err) = 0;
    /// The last rendered target as premultiplied ARGB pixels (0xAARRGGBB), row after row.
    virtual bool readPixels(std::vector<uint32_t>& argb, int& width, int& height,
                            std::string& err) = 0;
    /// Window pixels to design units (for pointer input).
    virtual void windowToStage(double wx, double wy, double& sx, double& sy) const = 0;

    /// Largest rectangle of the design aspect that fits an output of outW x outH, centred.
    static PixelRect letterbox(int outW, int outH, double designW, double designH);
    /// Window coordinates (a window of winW x winH showing outW x outH pixels) to design
    /// units, through the letterbox of `shown` (the stage's displayRect).
    static void windowToDesign(int winW, int winH, int outW, int outH, double shownX, double shownY,
                               double shownW, double shownH, double wx, double wy, double& sx,
                               double& sy);

    /// Composes with SDL's accelerated renderer (GL) into the window.
    static std::unique_ptr<Renderer> create(SDL_Window* window, SDL_Renderer* renderer);
    /// Composes with cairo straight into the window's own surface; without a window, into
    /// a surface of its own (pictures for headless runs). Never loads a GL driver.
    static std::unique_ptr<Renderer> createSoftware(SDL_Window* window);

  protected:
    Renderer() = default;
};

}  // namespace rt
