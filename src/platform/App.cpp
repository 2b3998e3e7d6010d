#include "platform/App.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <malloc.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/Renderer.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string& progName() {
    static std::string name = "kelvara";
    return name;
}

void fail(const std::string& msg) {
    std::fprintf(stderr, "%s: %s\n", progName().c_str(), msg.c_str());
}

bool parseLong(const std::string& s, long minValue, long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < minValue) return false;
    out = v;
    return true;
}

bool parseU64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno || *end) return false;
    out = v;
    return true;
}

bool parseReal(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseCompositor(const std::string& s, AppOptions::Compositor& out) {
    if (s == "auto")
        out = AppOptions::Compositor::AUTO;
    else if (s == "gl")
        out = AppOptions::Compositor::GL;
    else if (s == "software")
        out = AppOptions::Compositor::SOFTWARE;
    else
        return false;
    return true;
}

bool isDir(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

/// Whether a folder looks like an asset library: the symbols are what every screen draws.
bool holdsLibrary(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "symbols", ec);
}

std::string exeDir() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}

std::string defaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "kelvara").string();
    const char* home = std::getenv("HOME");
    std::string dir = home && *home == '/' ? home : "";
    if (dir.empty()) {
        // A session without HOME (a service, env -i) still has a home in the password
        // database; without either there is no folder of the player's own.
        const passwd* pw = ::getpwuid(::getuid());
        if (pw && pw->pw_dir && pw->pw_dir[0] == '/') dir = pw->pw_dir;
    }
    if (dir.empty()) return "";
    return (fs::path(dir) / ".local" / "share" / "kelvara").string();
}

struct OptSpec {
    const char* longName;
    char shortName;         ///< 0: none
    const char* valueName;  ///< nullptr: takes no value
    const char* help;
};

const OptSpec kOptions[] = {
    {"help", 'h', nullptr, "show this help and exit"},
    {"version", 'v', nullptr, "show the version and exit"},
    {"window", 'w', nullptr, "play in a window (the default)"},
    {"fullscreen", 'f', nullptr, "play on the whole screen"},
    {"mute", 0, nullptr, "open no audio device at all"},
    {"compositor", 0, "KIND",
     "auto, gl or software: who draws the window (also $KELVARA_COMPOSITOR)"},
    {"save-dir", 0, "DIR", "where saves live (also $KELVARA_SAVE_DIR)"},
    {"assets", 0, "DIR", "the asset library to load (also $KELVARA_ASSETS)"},
    {"headless", 0, nullptr, "run without a window or sound, on a virtual clock"},
    {"frames", 0, "N", "stop after N ticks"},
    {"tap", 0, "F:X:Y", "press at stage point X,Y before tick F, release before F+1"},
    {"shot", 0, "F:FILE", "write a PNG of the display after tick F (0: before the first)"},
    {"screen", 0, "WxH", "screen size in pixels that the game sees (default 640x960)"},
    {"seed", 0, "N", "seed of the random numbers"},
};

void printHelp(const AppOptions& opts) {
    const std::string& prog = progName();
    std::printf("Usage: %s [OPTION]...%s\nA puzzle of turning panels.\n", prog.c_str(),
                opts.plainName.empty() ? "" : (" [" + opts.plainName + "]").c_str());
    if (!opts.plainOption.empty())
        std::printf("A %s given without an option is played as --%s %s.\n", opts.plainName.c_str(),
                    opts.plainOption.c_str(), opts.plainName.c_str());
    std::printf("\n");
    // Option, then its help wrapped at word ends to stay within 79 columns.
    constexpr int kLeft = 28, kRight = 79 - kLeft - 3;
    auto line = [](const std::string& left, const std::string& help) {
        std::string rest = help;
        const char* lead = left.c_str();
        while (!rest.empty()) {
            size_t cut = rest.size();
            if (cut > kRight) {
                cut = rest.rfind(' ', kRight);
                if (cut == std::string::npos || cut == 0) cut = kRight;
            }
            std::printf("  %-*s %s\n", kLeft, lead, rest.substr(0, cut).c_str());
            rest =
                rest.substr(std::min(rest.size(), cut + (cut < rest.size() && rest[cut] == ' ')));
            lead = "";
        }
    };
    for (const auto& o : kOptions) {
        std::string left = o.shortName ? std::string("-") + o.shortName + ", " : "    ";
        left += std::string("--") + o.longName;
        if (o.valueName) left += std::string(" ") + o.valueName;
        line(left, o.help);
    }
    for (const auto& e : opts.extras)
        line(std::string("    --") + e.name + (e.takesValue ? " " + e.valueName : ""), e.help);
    std::printf(
        "\nValues: N is a whole number, F a tick number, X and Y a point on the 640x960\n"
        "stage, FILE a file, DIR a folder, HOST[:PORT] a host name with an optional port,\n"
        "WxH a width and a height in pixels, KIND one of the words listed.\n");
    // Where saves go without --save-dir, worked out here without creating anything.
    std::string saves = opts.saveDir;
    if (saves.empty()) {
        const char* env = std::getenv("KELVARA_SAVE_DIR");
        saves = env && *env ? env : defaultSaveDir();
    }
    std::printf(
        "\nSaves: kel.json and push-token.txt in %s\n"
        "(--save-dir, else $KELVARA_SAVE_DIR, else $XDG_DATA_HOME/kelvara, else\n"
        "~/.local/share/kelvara). To start afresh, move kel.json out of that folder, or\n"
        "play with --save-dir naming an empty folder. Options given on the command line\n"
        "are never saved.\n",
        saves.empty() ? "no folder (there is no home folder)" : saves.c_str());
    std::printf(
        "\nExit status: 0 when the game ends, 1 when it cannot start or run (no display,\n"
        "no asset library, a save folder that cannot be made, a file it cannot write),\n"
        "2 after a bad option or value.\n");
}

/// Applies one built-in option. False with err set on a bad value.
bool apply(const std::string& name, const std::string& value, AppOptions& o, std::string& err) {
    auto bad = [&](const char* expected) {
        err = "bad value for --" + name + ": '" + value + "' (expected " + expected + ")";
        return false;
    };
    if (name == "window") {
        o.fullscreen = false;
    } else if (name == "fullscreen") {
        o.fullscreen = true;
    } else if (name == "mute") {
        o.mute = true;
    } else if (name == "headless") {
        o.headless = true;
    } else if (name == "compositor") {
        if (!parseCompositor(value, o.compositor)) return bad("auto, gl or software");
        o.compositorGiven = true;
    } else if (name == "save-dir") {
        if (value.empty()) return bad("a folder");
        o.saveDir = value;
    } else if (name == "assets") {
        if (!holdsLibrary(value)) return bad("a folder holding the asset library");
        o.assetDir = value;
    } else if (name == "frames") {
        if (!parseLong(value, 0, o.frames)) return bad("a whole number of ticks, 0 or more");
    } else if (name == "seed") {
        uint64_t seed = 0;
        if (!parseU64(value, seed)) return bad("a whole number, 0 or more");
        o.seed = seed;
    } else if (name == "screen") {
        auto xpos = value.find('x');
        long w = 0, h = 0;
        if (xpos == std::string::npos || !parseLong(value.substr(0, xpos), 1, w) ||
            !parseLong(value.substr(xpos + 1), 1, h) || w > 16384 || h > 16384)
            return bad("WIDTHxHEIGHT in pixels, such as 640x960");
        o.screenWidth = static_cast<int>(w);
        o.screenHeight = static_cast<int>(h);
    } else if (name == "tap") {
        auto c1 = value.find(':');
        auto c2 = c1 == std::string::npos ? c1 : value.find(':', c1 + 1);
        Tap t{};
        if (c2 == std::string::npos || !parseLong(value.substr(0, c1), 1, t.frame) ||
            !parseReal(value.substr(c1 + 1, c2 - c1 - 1), t.x) ||
            !parseReal(value.substr(c2 + 1), t.y))
            return bad("FRAME:X:Y with a frame of 1 or more, such as 30:320:480");
        o.taps.push_back(t);
    } else if (name == "shot") {
        auto c = value.find(':');
        Shot s{};
        if (c == std::string::npos || !parseLong(value.substr(0, c), 0, s.frame) ||
            c + 1 >= value.size())
            return bad("FRAME:PATH, such as 48:title.png");
        s.path = value.substr(c + 1);
        o.shots.push_back(s);
    }
    return true;
}

}  // namespace

uint64_t runSeed(const AppOptions& opts, const std::function<uint64_t()>& entropy) {
    if (opts.seed) return *opts.seed;
    if (opts.headless) return AppOptions::kHeadlessSeed;
    if (entropy) return entropy();
    std::random_device dev;  // the system's entropy source
    return static_cast<uint64_t>(dev()) << 32 ^ dev();
}

std::string findAssetDir(const AssetSearch& s, std::string& err) {
    if (!s.given.empty()) return s.given;
    if (!s.env.empty()) return s.env;
    std::string looked;
    std::error_code ec;
    if (!s.exeDir.empty() && !s.fromBinary.empty()) {
        fs::path p = fs::weakly_canonical(fs::path(s.exeDir) / s.fromBinary, ec);
        if (!ec && holdsLibrary(p)) return p.string();
        looked = (fs::path(s.exeDir) / s.fromBinary).lexically_normal().string();
    }
    // The source tree serves only binaries of its own build tree: an installed binary never
    // reaches into the tree it was built from.
    if (!s.exeDir.empty() && !s.buildDir.empty() && !s.sourceAssets.empty()) {
        fs::path exe = fs::weakly_canonical(s.exeDir, ec);
        fs::path build = ec ? fs::path() : fs::weakly_canonical(s.buildDir, ec);
        auto rel = ec ? fs::path() : exe.lexically_relative(build);
        bool inBuild = !rel.empty() && *rel.begin() != "..";
        if (inBuild && holdsLibrary(s.sourceAssets)) return s.sourceAssets;
        if (inBuild) looked += (looked.empty() ? "" : " or ") + s.sourceAssets;
    }
    err = "no asset library" + (looked.empty() ? std::string() : " in " + looked) +
          "; give one with --assets DIR or KELVARA_ASSETS";
    return "";
}

AssetSearch defaultAssetSearch() {
    AssetSearch s;
    s.exeDir = exeDir();
    s.fromBinary = KELVARA_DATA_FROM_BIN;
    s.buildDir = KELVARA_BUILD_DIR;
    s.sourceAssets = KELVARA_SOURCE_ASSETS;
    return s;
}

std::string defaultAssetDir() {
    std::string err;
    return findAssetDir(defaultAssetSearch(), err);
}

int parseOptions(int argc, char** argv, AppOptions& opts, const std::string& version) {
    if (argc > 0 && argv[0] && *argv[0]) progName() = fs::path(argv[0]).filename().string();
    bool optionsEnded = false;  // after "--" every argument is plain
    bool plainTaken = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name, value;
        bool hasValue = false;
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (opts.plainOption.empty() || plainTaken) {
                fail("unexpected argument '" + arg + "' (try --help)");
                return 2;
            }
            plainTaken = true;
            name = opts.plainOption;
            value = arg;
            hasValue = true;
        } else if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
            for (const auto& o : kOptions)
                if (o.shortName == arg[1]) name = o.longName;
            if (name.empty()) {
                fail("unknown option '" + arg + "' (try --help)");
                return 2;
            }
        } else if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
            name = arg.substr(2);
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasValue = true;
            }
        } else {
            fail("unexpected argument '" + arg + "' (try --help)");
            return 2;
        }

        const OptSpec* known = nullptr;
        for (const auto& o : kOptions)
            if (name == o.longName) known = &o;
        const AppOptions::Extra* extra = nullptr;
        if (!known)
            for (const auto& e : opts.extras)
                if (name == e.name) extra = &e;
        if (!known && !extra) {
            fail("unknown option '--" + name + "' (try --help)");
            return 2;
        }
        bool takesValue = known ? known->valueName != nullptr : extra->takesValue;
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) {
                fail("option --" + name + " needs a value");
                return 2;
            }
            value = argv[++i];
        } else if (!takesValue && hasValue) {
            fail("option --" + name + " takes no value");
            return 2;
        }

        if (name == "help") {
            printHelp(opts);
            return 0;
        }
        if (name == "version") {
            std::printf("%s %s\n", progName().c_str(), version.c_str());
            return 0;
        }
        std::string err;
        bool ok = known ? apply(name, value, opts, err) : extra->handle(value, err);
        if (!ok) {
            fail(err.empty() ? "bad value for --" + name + ": '" + value + "'" : err);
            return 2;
        }
    }

    if (opts.saveDir.empty()) {
        const char* env = std::getenv("KELVARA_SAVE_DIR");
        opts.saveDir = env && *env ? env : defaultSaveDir();
        if (opts.saveDir.empty()) {
            fail(
                "no save folder: HOME is not set and the password database has no home "
                "folder for this user; give one with --save-dir or KELVARA_SAVE_DIR");
            return 1;
        }
    }
    if (!opts.compositorGiven) {
        const char* env = std::getenv("KELVARA_COMPOSITOR");
        if (env && *env && !parseCompositor(env, opts.compositor)) {
            fail(std::string("KELVARA_COMPOSITOR must be auto, gl or software, not '") + env + "'");
            return 2;
        }
    }
    AssetSearch search = defaultAssetSearch();
    search.given = opts.assetDir;
    if (const char* env = std::getenv("KELVARA_ASSETS"); env && *env && search.given.empty()) {
        if (!holdsLibrary(env)) {
            fail(std::string("KELVARA_ASSETS names no asset library: '") + env + "'");
            return 2;
        }
        search.env = env;
    }
    std::string err;
    opts.assetDir = findAssetDir(search, err);
    if (opts.assetDir.empty()) {
        fail(err);
        return 1;
    }
    return -1;
}

namespace {

/// Whether GL here is only a CPU rasteriser (Mesa's llvmpipe or softpipe) or missing: then
/// cairo composes faster and in a fraction of the memory. Decided without loading a GL
/// driver: by the driver overrides, the kernel's render nodes, and (for X) whether the
/// server offers direct rendering at all.
bool softwareGlOnly(SDL_Window* window) {
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (always && *always && std::strcmp(always, "0") != 0) return true;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    if (gallium && (std::strcmp(gallium, "llvmpipe") == 0 ||
                    std::strcmp(gallium, "softpipe") == 0 || std::strcmp(gallium, "swr") == 0))
        return true;
    bool renderNode = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0 &&
            access(e.path().c_str(), R_OK | W_OK) == 0)
            renderNode = true;
    if (!renderNode) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // SDL has libX11 loaded already; ask the server for its direct-rendering extensions.
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
        auto query =
            x11 ? reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension")) : nullptr;
        bool direct = true;
        if (query) {
            int op = 0, ev = 0, er = 0;
            direct = query(info.info.x11.display, "DRI3", &op, &ev, &er) ||
                     query(info.info.x11.display, "DRI2", &op, &ev, &er);
        }
        if (x11) dlclose(x11);
        if (!direct) return true;
    }
#else
    (void)window;
#endif
    return false;
}

/// The process's heap policy, set once when the compositor is chosen, before it allocates.
void chooseHeapPolicy(bool glDriver) {
    if (glDriver) {
        // Mesa's CPU GL driver allocates and frees blocks of 64 KB for every batch of draws.
        // With glibc's default trimming the heap top is handed back and faulted in again on
        // every frame, which costs the main thread several times the drawing itself; pages
        // of their own for such blocks would cost the same.
        mallopt(M_MMAP_THRESHOLD, 256 << 10);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    } else {
        // Blocks from 64 KB on (rasters, sounds' samples) get pages of
        // their own, which go back to the system when freed: a raster let go of lowers the
        // resident size at once, and leaves no hole in the heap for smaller blocks to pin.
        mallopt(M_MMAP_THRESHOLD, 64 << 10);
    }
}

/// The window (if any) and compositor of a run, closed in order.
struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    ~Video() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
};

/// Opens the video side. Headless runs compose their shots in memory without any video
/// driver (with --compositor=gl, on SDL's offscreen driver). Returns an exit status on
/// failure, -1 on success.
int openVideo(const AppOptions& opts, Video& v, int& screenW, int& screenH) {
    using C = AppOptions::Compositor;
    if (opts.headless && opts.compositor != C::GL) {
        chooseHeapPolicy(false);
        v.renderer = Renderer::createSoftware(nullptr);
        return -1;
    }
    if (opts.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        const char* forced = std::getenv("SDL_VIDEODRIVER");
        bool anyDisplay =
            std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || (forced && *forced);
        if (!anyDisplay) {
            fail(
                "no display to open a window on (DISPLAY is not set); use --headless to run "
                "without one");
            return 1;
        }
    }
    // The window's own surface stays plain memory: SDL would otherwise put a GL texture
    // behind it, loading the very driver the software compositor does without.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail(std::string(opts.headless ? "cannot start offscreen video: "
                                       : "cannot open the display: ") +
             SDL_GetError() + (opts.headless ? "" : " (use --headless to run without one)"));
        return 1;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!opts.headless && (driver == "offscreen" || driver == "dummy") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        fail("no display to open a window on; use --headless to run without one");
        return 1;
    }

    int winW = screenW, winH = screenH;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        SDL_DisplayMode dm;
        bool haveDesktop = SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0;
        if (opts.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // The game lays itself out for the real screen unless one was asked for.
            if (haveDesktop && screenW == 640 && screenH == 960) {
                screenW = winW = dm.w;
                screenH = winH = dm.h;
            }
        } else {
            SDL_Rect usable{0, 0, 0, 0};
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
                // A portrait window taking most of the desktop's height, never upscaled.
                double s = std::min({1.0, 0.85 * usable.w / screenW, 0.85 * usable.h / screenH});
                winW = std::max(1, static_cast<int>(std::lround(screenW * s)));
                winH = std::max(1, static_cast<int>(std::lround(screenH * s)));
            }
        }
    }
    v.window = SDL_CreateWindow("Kelvara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW,
                                winH, flags);
    if (!v.window) {
        fail(std::string("cannot create the window: ") + SDL_GetError());
        return 1;
    }
    bool gl = opts.compositor == C::GL ||
              (opts.compositor == C::AUTO && !opts.headless && !softwareGlOnly(v.window));
    chooseHeapPolicy(gl);
    if (gl) {
        // Video and the GL driver stay up until the process ends: a driver unloaded takes
        // the bookkeeping of its own allocations with it (leak checkers then report them).
        SDL_GL_LoadLibrary(nullptr);
        v.sdl =
            SDL_CreateRenderer(v.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (v.sdl) {
            v.renderer = Renderer::create(v.window, v.sdl);
        } else {
            fail(std::string("no accelerated renderer (") + SDL_GetError() +
                 "), composing in software");
        }
    }
    if (!v.renderer) v.renderer = Renderer::createSoftware(v.window);
    if (!v.renderer) {
        fail("cannot create the renderer");
        return 1;
    }
    return -1;
}

/// Taps and shots of a run, by tick number.
struct Script {
    const AppOptions& opts;
    Renderer* renderer;
    bool shotFailed = false;

    /// Pointer work due just before tick `f` (1-based): releases of taps pressed before
    /// the previous tick, then presses.
    void beforeTick(Runtime& rt, long f) const {
        for (const auto& t : opts.taps)
            if (t.frame == f - 1) rt.pointerUp(t.x, t.y);
        for (const auto& t : opts.taps)
            if (t.frame == f) rt.pointerDown(t.x, t.y);  // moves the pointer there first
    }
    bool hasShot(long f) const {
        return std::any_of(opts.shots.begin(), opts.shots.end(),
                           [f](const Shot& s) { return s.frame == f; });
    }
    /// Writes the shots due after tick `f` (0: before the first tick). True if any was due.
    bool afterTick(Runtime& rt, long f) {
        if (!hasShot(f) || !renderer) return false;
        renderer->render(rt.stage());
        for (const auto& s : opts.shots) {
            if (s.frame != f) continue;
            std::string err;
            if (!renderer->savePng(s.path, err)) {
                fail("cannot write shot: " + err);
                shotFailed = true;
                rt.exit(1);  // the run's pictures are its result: it ends here
            }
        }
        return true;
    }
};

void syncScreenSaver(Runtime& rt, int& applied) {
    int want = rt.keepAwake ? 1 : 0;
    if (want == applied) return;
    applied = want;
    if (want)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

/// Frees the rasters of a screen that has gone and the heap's free pages, when the tick asked.
void releaseIfAsked(Runtime& rt, Renderer* renderer) {
    if (!rt.takeRasterRelease()) return;
    if (renderer) renderer->releaseRasters();
    malloc_trim(0);
}

int runHeadless(Runtime& rt, const AppOptions& opts, Video& v) {
    Renderer* renderer = v.renderer.get();
    Script script{opts, renderer};
    script.afterTick(rt, 0);
    int awake = -1;
    for (long f = 1; opts.frames < 0 || f <= opts.frames; ++f) {
        if (rt.exitRequested()) break;
        script.beforeTick(rt, f);
        rt.stepFrame();
        releaseIfAsked(rt, renderer);
        script.afterTick(rt, f);
        if (v.window) syncScreenSaver(rt, awake);
    }
    if (!rt.exitRequested()) rt.dispatchApp("exiting");
    int status = rt.exitRequested() ? rt.exitStatus() : 0;
    return script.shotFailed && status == 0 ? 1 : status;
}

/// $KELVARA_FRAME_LOG names a file that gets one line per tick, "MS PRESENTED": the
/// milliseconds from the loop's start at which the tick's frame was done, and 1 when it
/// presented something (0: nothing had changed). Benches read the frames' pace from it.
struct FrameLog {
    FILE* file = nullptr;
    Uint64 start = SDL_GetPerformanceCounter();
    FrameLog() {
        const char* path = std::getenv("KELVARA_FRAME_LOG");
        if (path && *path && !(file = std::fopen(path, "w")))
            fail(std::string("cannot write the frame log ") + path + ": " + std::strerror(errno));
    }
    ~FrameLog() {
        if (file) std::fclose(file);
    }
    void frameDone(bool presented) const {
        if (!file) return;
        double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
        std::fprintf(file, "%.2f %d\n", ms, presented ? 1 : 0);
    }
};

int runWindowed(Runtime& rt, const AppOptions& opts, Video& v) {
    Script script{opts, v.renderer.get()};
    const FrameLog frameLog;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double clockCarryMs = 0;  ///< real time not yet given to the runtime's clock
    double tickDebtMs = 0;    ///< real time since the last tick was due
    long ticksDone = 0;
    bool active = true;
    bool needRender = true;
    bool shown = true;  ///< a hidden or minimised window is not drawn at all
    int awake = -1;
    Uint64 lastRender = 0;
    // Making the GL renderer re-creates the window, which hides and shows it once: those
    // events are not the player's doing, and the app starts active.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    script.afterTick(rt, 0);

    auto toStage = [&](int wx, int wy, double& sx, double& sy) {
        v.renderer->windowToStage(wx, wy, sx, sy);
    };
    auto setActive = [&](bool on) {
        if (on == active) return;
        active = on;
        rt.dispatchApp(on ? "activate" : "deactivate");
    };

    while (true) {
        syncScreenSaver(rt, awake);
        double fps = rt.frameRate();
        double period = fps > 0 ? 1000.0 / fps : 0;
        // Rounded up: a wait rounded down to 0 ms would spin through the last part of a period.
        int waitMs =
            fps > 0 ? std::clamp(static_cast<int>(std::ceil(period - tickDebtMs)), 0, 100) : 50;
        SDL_Event ev;
        bool quit = false;
        bool got = SDL_WaitEventTimeout(&ev, waitMs) != 0;
        while (got) {
            double sx = 0, sy = 0;
            switch (ev.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        toStage(ev.button.x, ev.button.y, sx, sy);
                        rt.pointerDown(sx, sy);  // moves the pointer there first
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        toStage(ev.button.x, ev.button.y, sx, sy);
                        rt.pointerUp(sx, sy);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    toStage(ev.motion.x, ev.motion.y, sx, sy);
                    rt.pointerMove(sx, sy);
                    break;
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    toStage(mx, my, sx, sy);
                    rt.pointerWheel(sx, sy, ev.wheel.preciseY);
                    break;
                }
                case SDL_WINDOWEVENT:
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            setActive(false);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            setActive(true);
                            needRender = true;
                            break;
                        case SDL_WINDOWEVENT_CLOSE:
                            quit = true;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            // The window's pixels are lost or resized: all of it again.
                            v.renderer->invalidate();
                            needRender = true;
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
            if (rt.exitRequested()) break;
            got = SDL_PollEvent(&ev) != 0;
        }
        if (quit) {
            rt.dispatchApp("exiting");
            break;
        }
        if (rt.exitRequested()) break;
        bool nowShown =
            !(SDL_GetWindowFlags(v.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
        if (nowShown && !shown) {
            v.renderer->invalidate();
            needRender = true;
        }
        shown = nowShown;

        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) * 1000.0 / freq;
        last = now;
        clockCarryMs += elapsed;
        int64_t whole = static_cast<int64_t>(clockCarryMs);
        if (whole > 0) {
            clockCarryMs -= static_cast<double>(whole);
            rt.advanceClock(whole);
        }
        // Posted work (sound ends, HTTP replies) runs here, between ticks.
        rt.runPending();
        if (rt.exitRequested()) break;

        if (period > 0) {
            tickDebtMs += elapsed;
            if (tickDebtMs >= period) {
                // After a stall, catch up by one tick only rather than racing.
                tickDebtMs = std::min(tickDebtMs - period, period);
                ++ticksDone;
                script.beforeTick(rt, ticksDone);
                rt.tick();
                if (rt.exitRequested()) break;
                releaseIfAsked(rt, v.renderer.get());
                if (!script.afterTick(rt, ticksDone) && shown) v.renderer->render(rt.stage());
                frameLog.frameDone(shown && !v.renderer->lastDamage().empty());
                lastRender = now;
                needRender = false;
                if (opts.frames >= 0 && ticksDone >= opts.frames) {
                    rt.dispatchApp("exiting");
                    break;
                }
            }
        } else {
            tickDebtMs = 0;
        }
        // Without ticks the picture still follows window changes and timer work (a render
        // that finds nothing changed presents nothing).
        if (shown && (needRender || static_cast<double>(now - lastRender) * 1000.0 / freq > 250)) {
            v.renderer->render(rt.stage());
            lastRender = now;
            needRender = false;
        }
    }
    int status = rt.exitRequested() ? rt.exitStatus() : 0;
    return script.shotFailed && status == 0 ? 1 : status;
}

}  // namespace

int runApp(const AppOptions& opts, const std::function<void(Runtime&)>& start) {
    {
        std::error_code ec;
        fs::create_directories(opts.saveDir, ec);
        if (ec || !isDir(opts.saveDir)) {
            fail("cannot create the save folder " + opts.saveDir + ": " + ec.message());
            return 1;
        }
    }
    int screenW = opts.screenWidth, screenH = opts.screenHeight;
    Video video;
    // A headless run needs pictures only for its shots.
    if (!opts.headless || !opts.shots.empty()) {
        int rc = openVideo(opts, video, screenW, screenH);
        if (rc >= 0) return rc;
    }

    RuntimeConfig cfg;
    cfg.headless = opts.headless;
    cfg.assetDir = opts.assetDir;
    cfg.saveDir = opts.saveDir;
    cfg.screenWidth = screenW;
    cfg.screenHeight = screenH;
    cfg.seed = runSeed(opts);
    cfg.mute = opts.mute;
    cfg.settleHttp = opts.headless;  // replies at ticks fixed by the run
    int status = 0;
    try {
        Runtime rt(cfg);
        rt.stage().fullScreenWidth = screenW;
        rt.stage().fullScreenHeight = screenH;
        if (start) start(rt);
        if (rt.exitRequested())
            status = rt.exitStatus();
        else if (opts.headless)
            status = runHeadless(rt, opts, video);
        else
            status = runWindowed(rt, opts, video);
        // Textures go before the runtime that owns what they show.
        video.renderer.reset();
    } catch (const std::exception& e) {
        fail(e.what());
        status = 1;
    }
    return status;
}

}  // namespace rt
