#pragma once
// A hidden window with a compositor on SDL's offscreen video driver: pictures of the stage
// without a display, for headless tools, tests and benchmarks.
#include <memory>
#include <string>

#include "platform/Renderer.h"

namespace rt {

class OffscreenView {
  public:
    enum Backend {
        ACCELERATED,  ///< SDL's GL renderer (a CPU GL driver does without a GPU)
        SOFTWARE,     ///< cairo into the window's surface (no GL loaded)
    };
    /// Opens a view whose window is w x h pixels; nullptr with a reason on failure.
    static std::unique_ptr<OffscreenView> open(int w, int h, std::string& err,
                                               Backend backend = ACCELERATED);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    Renderer& renderer() { return *renderer_; }
    /// Resizes the window (the stage is letterboxed into it).
    void resize(int w, int h);

  private:
    OffscreenView() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace rt
