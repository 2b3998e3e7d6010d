#include "platform/OffscreenView.h"

#include <SDL.h>

namespace rt {

struct OffscreenView::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    ~Impl() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

/// Video stays initialised and the GL driver loaded for the rest of the process once a
/// view was opened: loading Mesa again for every view is slow, and a driver unloaded
/// takes the bookkeeping of its own allocations with it (leak checkers then report them).
bool startVideo(std::string& err) {
    static bool started = false;
    if (started) return true;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err = std::string("cannot start offscreen video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_LoadLibrary(nullptr);  // without GL the software renderer still works
    started = true;
    return true;
}

}  // namespace

std::unique_ptr<OffscreenView> OffscreenView::open(int w, int h, std::string& err,
                                                   Backend backend) {
    std::unique_ptr<OffscreenView> v(new OffscreenView);
    v->impl_ = std::make_unique<Impl>();
    Impl& im = *v->impl_;
    if (!startVideo(err)) return nullptr;
    im.window = SDL_CreateWindow("Kelvara", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!im.window) {
        err = std::string("cannot create an offscreen window: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE |
                   (backend == SOFTWARE ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    im.sdl = SDL_CreateRenderer(im.window, -1, flags);
    if (!im.sdl) {
        err = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    v->renderer_ = Renderer::create(im.window, im.sdl);
    if (!v->renderer_) {
        err = "cannot create the renderer";
        return nullptr;
    }
    return v;
}

OffscreenView::~OffscreenView() {
    // Textures go before the SDL renderer that made them.
    renderer_.reset();
    impl_.reset();
}

void OffscreenView::resize(int w, int h) { SDL_SetWindowSize(impl_->window, w, h); }

}  // namespace rt
