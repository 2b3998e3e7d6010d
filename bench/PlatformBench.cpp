// The runtime's per-frame costs: one tick over a display tree, one composed frame through the
// Renderer, and SDL drawing the same textures with no tree around them.
//
// This file holds the benchmark binary's main(); other bench files only add benchmarks.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestRuntime.h"
#include "platform/MovieClip.h"
#include "platform/Rasterizer.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Store.h"

namespace {

constexpr int kObjects = 400;
constexpr int kStageW = 640, kStageH = 960;
/// Side of one drawn panel, in design pixels.
constexpr double kPanel = 120;

int countTree(const rt::DisplayObject& d) {
    int n = 1;
    if (auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&d))
        for (const auto& ch : c->children()) n += countTree(*ch);
    return n;
}

rt::ShapeDataPtr panelDrawing(rt::Rgba color) {
    auto d = std::make_shared<rt::ShapeData>();
    rt::ShapeCmd c;
    c.kind = rt::ShapeCmd::RECT;
    c.v = {-kPanel / 2, -kPanel / 2, kPanel, kPanel};
    c.radius = 12;
    c.fill.on = true;
    c.fill.gradient = true;
    c.fill.color = color;
    c.fill.color2 = 0x203040ff;
    c.stroke.on = true;
    c.stroke.color = 0x101010ff;
    c.strokeWidth = 3;
    d->cmds.push_back(c);
    d->id = rt::ShapeData::nextId();
    return d;
}

/// One tick over 400 display objects: playing timeline clips of the library where there
/// are some, filled up with shapes, each turned by its own per-frame listener.
void BM_Tick400Objects(benchmark::State& state) {
    TestRuntime br(true);
    rt::Runtime& r = *br;
    auto root = std::make_shared<rt::Sprite>();
    r.stage().addChild(root);
    std::string clipName;
    for (const auto& n : r.library().symbolNames())
        if (r.library().symbol(n)->frames > 1) {
            clipName = n;
            break;
        }
    int count = 1;
    for (int i = 0; count < kObjects / 2 && !clipName.empty() && i < kObjects; ++i) {
        auto clip = std::make_shared<rt::MovieClip>(clipName);
        if (countTree(*clip) + count > kObjects) break;
        clip->play();
        count += countTree(*clip);
        root->addChild(clip);
    }
    auto drawing = panelDrawing(0x4080c0ff);
    while (count < kObjects) {
        auto s = std::make_shared<rt::Shape>(drawing);
        rt::Shape* raw = s.get();
        root->addChild(s);
        ++count;
        r.addFrameListener([raw] { raw->setRotation(raw->rotation() + 15); });
    }
    for (auto _ : state) r.tick();
    state.counters["objects"] = countTree(*root);
}
BENCHMARK(BM_Tick400Objects);

/// A hidden window and the GL renderer on SDL's offscreen driver.
struct Offscreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    bool ok = false;
    Offscreen() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, kStageW, kStageH, SDL_WINDOW_HIDDEN);
        if (window)
            sdl = SDL_CreateRenderer(window, -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ok = sdl != nullptr;
    }
    ~Offscreen() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    /// Waits for the GL work queued so far, so a frame is timed to its end.
    void finish() {
        uint32_t px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
};

/// Where panel i stands and how it is turned in frame f.
void panelPlace(int i, long f, double& x, double& y, double& deg) {
    x = 40 + (i * 53) % (kStageW - 80);
    y = 40 + (i * 97) % (kStageH - 80);
    deg = (i * 7 + f * 5) % 360;
}

/// One frame of 400 turned, cached panels composed by the Renderer into the 640x960 target
/// and shown in the window.
void BM_RenderFrame400(benchmark::State& state) {
    Offscreen off;
    if (!off.ok) {
        state.SkipWithError("no offscreen GL renderer");
        return;
    }
    {
        TestRuntime br(false);
        rt::Runtime& r = *br;
        auto renderer = rt::Renderer::create(off.window, off.sdl);
        std::vector<rt::ShapeDataPtr> drawings;
        for (int k = 0; k < 8; ++k) drawings.push_back(panelDrawing(0x3070b0ffu + 0x10200000u * k));
        std::vector<rt::Shape*> shapes;
        for (int i = 0; i < kObjects; ++i) {
            auto s = std::make_shared<rt::Shape>(drawings[i % drawings.size()]);
            shapes.push_back(s.get());
            r.stage().addChild(s);
        }
        long f = 0;
        auto place = [&] {
            for (int i = 0; i < kObjects; ++i) {
                double x, y, deg;
                panelPlace(i, f, x, y, deg);
                shapes[i]->x = x;
                shapes[i]->y = y;
                shapes[i]->setRotation(deg);
            }
            ++f;
        };
        place();
        renderer->render(r.stage());  // rasters made here, before timing
        for (auto _ : state) {
            place();
            renderer->render(r.stage());
            off.finish();
        }
        renderer.reset();
    }
}
BENCHMARK(BM_RenderFrame400)->Unit(benchmark::kMillisecond);

/// The same 400 textures drawn by SDL alone: no tree, no cache look-ups, same target,
/// same quads, same present.
void BM_RawSdlFrame400(benchmark::State& state) {
    Offscreen off;
    if (!off.ok) {
        state.SkipWithError("no offscreen GL renderer");
        return;
    }
    const int side = static_cast<int>(kPanel) + 8;
    SDL_BlendMode premul = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    std::vector<SDL_Texture*> tex;
    std::vector<uint32_t> px(static_cast<size_t>(side) * side);
    for (int k = 0; k < 8; ++k) {
        auto img = rt::Rasterizer::shape(*panelDrawing(0x3070b0ffu + 0x10200000u * k), 1);
        px = img.pixels;
        SDL_Texture* t = SDL_CreateTexture(off.sdl, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, side, side);
        SDL_UpdateTexture(t, nullptr, px.data(), side * 4);
        SDL_SetTextureBlendMode(t, premul);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        tex.push_back(t);
    }
    SDL_Texture* target = SDL_CreateTexture(off.sdl, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, kStageW, kStageH);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    long f = 1;
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    for (auto _ : state) {
        SDL_SetRenderTarget(off.sdl, target);
        SDL_SetRenderDrawColor(off.sdl, 255, 255, 255, 255);
        SDL_RenderClear(off.sdl);
        for (int i = 0; i < kObjects; ++i) {
            double x, y, deg;
            panelPlace(i, f, x, y, deg);
            double rad = deg * M_PI / 180, cs = std::cos(rad), sn = std::sin(rad);
            const double corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            SDL_Vertex v[4];
            for (int c = 0; c < 4; ++c) {
                double lx = corner[c][0] * side / 2, ly = corner[c][1] * side / 2;
                v[c].position = {static_cast<float>(x + cs * lx - sn * ly),
                                 static_cast<float>(y + sn * lx + cs * ly)};
                v[c].color = {255, 255, 255, 255};
                v[c].tex_coord = {corner[c][0] > 0 ? 1.f : 0.f, corner[c][1] > 0 ? 1.f : 0.f};
            }
            SDL_RenderGeometry(off.sdl, tex[i % tex.size()], v, 4, idx, 6);
        }
        SDL_SetRenderTarget(off.sdl, nullptr);
        SDL_SetRenderDrawColor(off.sdl, 0, 0, 0, 255);
        SDL_RenderClear(off.sdl);
        SDL_RenderCopy(off.sdl, target, nullptr, nullptr);
        SDL_RenderPresent(off.sdl);
        off.finish();
        ++f;
    }
    for (auto* t : tex) SDL_DestroyTexture(t);
    SDL_DestroyTexture(target);
}
BENCHMARK(BM_RawSdlFrame400)->Unit(benchmark::kMillisecond);

}  // namespace
