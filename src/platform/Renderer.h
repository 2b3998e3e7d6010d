#pragma once
// Draws the stage: cairo and pango rasterise shapes, pictures and texts into cached
// premultiplied textures; SDL's renderer composes them into a design-sized target that
// is scaled into the window, letterboxed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace rt {

class Stage;

class Renderer {
  public:
    virtual ~Renderer() = default;
    /// Draws the stage's displayRect into the target and presents it in the window.
    virtual void render(Stage& stage) = 0;
    /// Writes the last rendered target as PNG. False with a reason on failure.
    virtual bool savePng(const std::string& path, std::string& err) = 0;
    /// The last rendered target as premultiplied ARGB pixels (0xAARRGGBB), row after row.
    virtual bool readPixels(std::vector<uint32_t>& argb, int& width, int& height,
                            std::string& err) = 0;
    /// Window pixels to design units (for pointer input).
    virtual void windowToStage(double wx, double wy, double& sx, double& sy) const = 0;
    static std::unique_ptr<Renderer> create(SDL_Window* window, SDL_Renderer* renderer);
};

}  // namespace rt
