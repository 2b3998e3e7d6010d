#pragma once
// The compositor for machines with hardware GL: SDL's accelerated renderer composes the
// cached rasters as textures into a design-sized target texture, which is scaled into the
// window, letterboxed.
#include <SDL.h>

#include "platform/RendererScene.h"

namespace rt {

class RendererGl : public RendererScene {
  public:
    RendererGl(SDL_Window* window, SDL_Renderer* renderer);
    ~RendererGl() override;
    bool savePng(const std::string& path, std::string& err) override;
    bool readPixels(std::vector<uint32_t>& argb, int& width, int& height,
                    std::string& err) override;
    void windowToStage(double wx, double wy, double& sx, double& sy) const override;

  protected:
    bool bakesMultipliers() const override { return false; }
    void* makeHandle(CachedRaster& r) override;
    void freeHandle(void* handle) override;
    bool prepareTarget(int w, int h) override;
    void compose(const std::vector<DrawItem>& items, const std::vector<PixelRect>& damage) override;

  private:
    void draw(const DrawItem& item);

    SDL_Window* win_;
    SDL_Renderer* ren_;
    SDL_BlendMode premulBlend_{};
    SDL_Texture* target_ = nullptr;
};

}  // namespace rt
