// Renders one frame of a library symbol or picture to PNG, without a display, so that art
// can be reviewed without playing.
//
//   kelvara-view SYMBOL [--frame N] [--scale S | --size N] [--transparent] [--out PATH]
//                [--assets DIR]
//   kelvara-view --list [--assets DIR]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/MovieClip.h"
#include "platform/OffscreenView.h"
#include "platform/Rasterizer.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Store.h"

namespace {

/// Blank margin around the drawing, in output pixels.
constexpr int kMargin = 16;
/// With --size: the blank margin on each side, as a part of the side (icons keep their art
/// just off the edge).
constexpr double kSizeMargin = 1.0 / 32;

// The result is the process exit status, so main can return the call directly: help that was asked
// for goes to stdout and gives 0, while a missing symbol prints the same text to stderr and gives
// 2.
int usage(FILE* to) {
    std::fprintf(to,
                 "Usage: kelvara-view SYMBOL [--frame N] [--scale S | --size N] [--transparent]\n"
                 "                    [--out PATH] [--assets DIR]\n"
                 "       kelvara-view --list [--assets DIR]\n"
                 "Writes one frame of a symbol or picture as PNG (default SYMBOL.png); art\n"
                 "drawn around its origin has the origin at the centre. --size N makes an\n"
                 "N x N picture with the art scaled to fit and centred (icons);\n"
                 "--transparent leaves the background transparent instead of white.\n");
    return to == stderr ? 2 : 0;
}

// Gives status 2 for a wrong request, so that a check can report and leave main in one statement.
// Failures while opening the view, drawing or saving give 1 instead.
int bad(const std::string& msg) {
    std::fprintf(stderr, "kelvara-view: %s\n", msg.c_str());
    return 2;
}

/// Renders the stage once on its white background and once over black: the difference is
/// the art's coverage, the render over black its premultiplied colour. False with a reason.
bool renderTransparent(rt::Runtime& rt, rt::Renderer& renderer, int w, int h,
                       std::vector<uint32_t>& out, std::string& err) {
    // The stage must already hold the art at its final place and scale. The black rectangle added
    // below stays on the stage afterwards, so a later render would no longer show the white
    // background.
    std::vector<uint32_t> onWhite;
    int ww = 0, wh = 0, bw = 0, bh = 0;
    renderer.render(rt.stage());
    if (!renderer.readPixels(onWhite, ww, wh, err)) return false;
    auto black = std::make_shared<rt::ShapeData>();
    rt::ShapeCmd c;
    c.kind = rt::ShapeCmd::RECT;
    c.v = {0, 0, static_cast<double>(w), static_cast<double>(h)};
    c.fill.on = true;
    c.fill.color = 0x000000ff;
    black->cmds.push_back(c);
    black->id = rt::ShapeData::nextId();
    // Index 0 puts the rectangle beneath the art, so it replaces only the background.
    rt.stage().addChildAt(std::make_shared<rt::Shape>(black), 0);
    renderer.invalidate();
    renderer.render(rt.stage());
    if (!renderer.readPixels(out, bw, bh, err)) return false;
    // The loop below uses one index for both buffers, and the caller writes the PNG with rows of w
    // pixels, so both readings must have exactly the requested size.
    if (ww != w || wh != h || bw != w || bh != h) {
        err = "the renderer drew another size than the picture's";
        return false;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // Each channel over white minus over black is 255 * (1 - alpha); the channels'
        // mean evens out their rounding.
        int gap = 0;
        for (int shift : {0, 8, 16})
            gap += int((onWhite[i] >> shift) & 0xff) - int((out[i] >> shift) & 0xff);
        // Adding 1 before the division rounds the mean to the nearest whole number. A half covered
        // red pixel may read 255,127,127 over white and 128,0,0 over black: the gap is 381, the
        // mean 127 and alpha 128. The clamp catches a gap that rounding has made negative.
        uint32_t alpha = static_cast<uint32_t>(std::clamp(255 - (gap + 1) / 3, 0, 255));
        uint32_t p = out[i];
        // A premultiplied channel can't exceed its alpha, but the averaged alpha may come out
        // slightly below a channel, so each one is capped.
        uint32_t r = std::min((p >> 16) & 0xff, alpha), g = std::min((p >> 8) & 0xff, alpha),
                 b = std::min(p & 0xff, alpha);
        out[i] = alpha << 24 | r << 16 | g << 8 | b;
    }
    return true;
}

// Owns a scratch folder for the runtime's saves and deletes it with its contents on destruction.
// If the folder can't be made, path stays empty and nothing is deleted.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a literal.
        char tmpl[] = "/tmp/kelvara-view-XXXXXX";
        char* d = mkdtemp(tmpl);
        path = d ? d : "";
    }
    ~TempDir() {
        // With an error code, remove_all reports file system errors there instead of throwing them
        // out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string name, out, assets = rt::defaultAssetDir();
    // The variable beats the built-in default, and --assets, parsed later, beats both. An empty
    // variable counts as unset.
    if (const char* env = std::getenv("KELVARA_ASSETS"); env && *env) assets = env;
    int frame = 1;
    double scale = 1;
    long size = 0;  // 0: the picture's size follows the art and --scale
    bool list = false, transparent = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, whatever it looks
        // like: after --out, even "--list" is read as a path. It returns false when no argument is
        // left.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") return usage(stdout);
        if (a == "--list") {
            list = true;
        } else if (a == "--transparent") {
            transparent = true;
        } else if (a == "--frame") {
            char* end = nullptr;
            // value must succeed before strtol runs, because end is only set there. A remaining
            // character refuses input such as "3x", and an empty string converts to 0 and fails
            // the lower limit.
            if (!value(v) || (frame = static_cast<int>(std::strtol(v.c_str(), &end, 10))) < 1 ||
                *end)
                return bad("--frame needs a frame number from 1");
        } else if (a == "--scale") {
            char* end = nullptr;
            // Written as not above 0 so that NaN, for which every comparison is false, is refused
            // too. Infinity fails the upper limit.
            if (!value(v) || !((scale = std::strtod(v.c_str(), &end)) > 0) || *end || scale > 16)
                return bad("--scale needs a number above 0, at most 16");
        } else if (a == "--size") {
            char* end = nullptr;
            if (!value(v) || (size = std::strtol(v.c_str(), &end, 10)) < 1 || *end || size > 8192)
                return bad("--size needs a side in pixels from 1 to 8192");
        } else if (a == "--out") {
            if (!value(out) || out.empty()) return bad("--out needs a path");
        } else if (a == "--assets") {
            if (!value(assets)) return bad("--assets needs a folder");
        } else if (!a.empty() && a[0] == '-') {
            return bad("unknown option '" + a + "'");
        } else if (name.empty()) {
            name = a;
        } else {
            return bad("one symbol at a time");
        }
    }
    if (name.empty() && !list) return usage(stderr);

    // Declared outside the try block so that the folder outlives the runtime that gets it as its
    // save folder.
    TempDir save;
    int status = 0;
    try {
        rt::RuntimeConfig cfg;
        cfg.headless = true;
        cfg.mute = true;
        cfg.assetDir = assets;
        cfg.saveDir = save.path;
        // From here on, rt alone means this object, while rt:: still finds the namespace, because
        // lookup before :: ignores variables.
        rt::Runtime rt(cfg);
        rt::Library& lib = rt.library();
        if (list) {
            for (const auto& n : lib.symbolNames())
                std::printf("symbol  %s (%d frames)\n", n.c_str(), lib.symbol(n)->frames);
            for (const auto& n : lib.pictureNames()) {
                auto p = lib.picture(n);
                std::printf("picture %s (%dx%d)\n", n.c_str(), p->width, p->height);
            }
            return 0;
        }
        if (!lib.hasSymbol(name) && !lib.hasPicture(name))
            return bad("no symbol or picture named '" + name + "' (see --list)");

        rt::DisplayObjectPtr obj = lib.create(name);
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(obj)) {
            // Frames count from 1, so the total itself is still valid. The frame is chosen before
            // the bounds are taken below, so they are measured on that frame.
            if (frame > clip->totalFrames())
                return bad(name + " has " + std::to_string(clip->totalFrames()) + " frames");
            clip->gotoAndStop(frame);
        }
        // Art drawn around its origin keeps the origin on the centre pixel; art hanging from
        // its top-left corner (pictures) is framed by its bounds alone.
        rt::Rect b = obj->localBounds();
        bool aroundOrigin = b.x < 0 || b.y < 0;
        // The larger reach to either side is doubled, which puts the origin halfway. Bounds from
        // -30 to 50 give 2 * 50 = 100. The floor of 1 keeps empty art from giving a zero span.
        double spanW =
            aroundOrigin ? 2 * std::max({-b.x, b.right(), 1.0}) : std::max(b.right(), 1.0);
        double spanH =
            aroundOrigin ? 2 * std::max({-b.y, b.bottom(), 1.0}) : std::max(b.bottom(), 1.0);
        // Rounding half the span up and then doubling keeps the size even, so w / 2 is a whole
        // pixel. A span of 100 at scale 1.5 gives 2 * (75 + 16) = 182.
        int w = 2 * (static_cast<int>(std::ceil(spanW * scale / 2)) + kMargin);
        int h = 2 * (static_cast<int>(std::ceil(spanH * scale / 2)) + kMargin);
        if (w > 8192 || h > 8192) return bad("the picture would be larger than 8192 pixels");

        auto holder = std::make_shared<rt::Sprite>();
        holder->x = aroundOrigin ? w / 2 : (w - spanW * scale) / 2;
        holder->y = aroundOrigin ? h / 2 : (h - spanH * scale) / 2;
        if (size > 0) {
            // The art's own bounds, not its origin, are centred in the square.
            w = h = static_cast<int>(size);
            // Replaces any --scale value. For size 64 the margins leave 60 pixels, so art of 120
            // by 80 gets 60 / 120 = 0.5; the longer side decides, and the floor of 1 avoids a
            // division by zero.
            scale = size * (1 - 2 * kSizeMargin) / std::max({b.width, b.height, 1.0});
            // Moves the scaled middle of the bounds to the middle of the square. With the same art
            // starting at x = -20, the middle is 40 and x is 32 - 20 = 12, so the art spans 2 to
            // 62.
            holder->x = size / 2.0 - (b.x + b.width / 2) * scale;
            holder->y = size / 2.0 - (b.y + b.height / 2) * scale;
        }
        holder->scaleX = holder->scaleY = scale;
        holder->addChild(obj);
        rt.stage().addChild(holder);
        rt.stage().displayRect = {0, 0, static_cast<double>(w), static_cast<double>(h)};

        std::string err;
        auto view = rt::OffscreenView::open(w, h, err);
        // The software view is tried only when the default one can't be opened.
        if (!view) view = rt::OffscreenView::open(w, h, err, rt::OffscreenView::SOFTWARE);
        if (!view) {
            std::fprintf(stderr, "kelvara-view: %s\n", err.c_str());
            return 1;
        }
        if (out.empty()) out = name + ".png";
        bool saved = false;
        if (transparent) {
            std::vector<uint32_t> pixels;
            // The && keeps a failed render from writing a file. The stride is in bytes, four for
            // each packed pixel.
            saved = renderTransparent(rt, view->renderer(), w, h, pixels, err) &&
                    rt::Rasterizer::writePng(out, w, h, pixels.data(), w * 4, err);
        } else {
            view->renderer().render(rt.stage());
            saved = view->renderer().savePng(out, err);
        }
        if (!saved) {
            std::fprintf(stderr, "kelvara-view: %s\n", err.c_str());
            status = 1;
        } else {
            std::printf("%s: %dx%d, frame %d\n", out.c_str(), w, h, frame);
        }
        view.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvara-view: %s\n", e.what());
        status = 1;
    }
    // The runtime has left scope by now, and the save folder is still there, since its destructor
    // runs only when main returns.
    rt::Store::closeAll();
    return status;
}
