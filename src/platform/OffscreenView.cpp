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

/// Video stays initialised, and the GL driver loaded once a GL view was opened, for the rest
/// of the process: loading Mesa again for every view is slow, and a driver unloaded takes the
/// bookkeeping of its own allocations with it (leak checkers then report them).
bool startVideo(bool gl, std::string& err) {
    static bool started = false, glLoaded = false;
    if (!started) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Window surfaces stay plain memory, never a GL texture behind SDL's back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            err = std::string("cannot start offscreen video: ") + SDL_GetError();
            return false;
        }
        started = true;
    }
    if (gl && !glLoaded) {
        SDL_GL_LoadLibrary(nullptr);
        glLoaded = true;
    }
    return true;
}

}  // namespace

std::unique_ptr<OffscreenView> OffscreenView::open(int w, int h, std::string& err,
                                                   Backend backend) {
    std::unique_ptr<OffscreenView> v(new OffscreenView);
    v->impl_ = std::make_unique<Impl>();
    Impl& im = *v->impl_;
    if (!startVideo(backend == ACCELERATED, err)) return nullptr;
    im.window = SDL_CreateWindow("Kelvara", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!im.window) {
        err = std::string("cannot create an offscreen window: ") + SDL_GetError();
        return nullptr;
    }
    if (backend == SOFTWARE) {
        v->renderer_ = Renderer::createSoftware(im.window);
        return v;
    }
    im.sdl =
        SDL_CreateRenderer(im.window, -1, SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_ACCELERATED);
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
