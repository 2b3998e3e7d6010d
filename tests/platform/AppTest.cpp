// The command line and the run loop: option values, scripted taps by tick, the exit event,
// and byte-identical snapshots of headless runs.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/App.h"
#include "platform/OffscreenView.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Store.h"

namespace fs = std::filesystem;

namespace {

/// Sets (or unsets, with nullopt) an environment variable for the scope.
class EnvGuard {
  public:
    // The old value is copied into a string before anything is set, because the pointer from
    // `getenv` may stop being valid once `setenv` or `unsetenv` changes the same variable.
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again instead of being left empty, since the two
    // can mean different things to the code that reads it.
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

/// Makes `rel` (a folder inside `dir`) look like an asset library; its full path.
std::string library(const TempDir& dir, const std::string& rel = "lib") {
    // The `symbols` folder is what tells a library from any other folder: the tests below expect a
    // directory without it to be refused or passed over.
    fs::create_directories(fs::path(dir.path) / rel / "symbols");
    return (fs::path(dir.path) / rel).string();
}

int parse(std::vector<std::string> args, rt::AppOptions& o) {
    // The program name goes in before any pointer is taken, since an insert may move the strings.
    // `args` is a copy, so the parser gets writable text that lives until the call returns.
    args.insert(args.begin(), "kelvara");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return rt::parseOptions(static_cast<int>(argv.size()), argv.data(), o, "9.9.9");
}

// One command line without the program name. `check` is left null where parsing ends the program,
// as there are no options worth reading then.
struct ParseCase {
    std::vector<std::string> args;
    int status;  ///< -1: go on
    std::function<void(const rt::AppOptions&)> check;
};

TEST(AppOptions, ParsesGoodAndRejectsBadValues) {
    TempDir tmp;
    const std::string lib = library(tmp);
    std::string stageSeen;
    // Registers `--stage` the way a game adds its own option. The handler takes digits only; when
    // it returns false, parsing ends with status 2, as the "twelve" case shows.
    auto withExtras = [&](rt::AppOptions& o) {
        o.extras.push_back(
            {"stage", true, "start on a stage", [&](const std::string& v, std::string& err) {
                 if (v.empty() || v.find_first_not_of("0123456789") != v.npos) {
                     err = "bad value for --stage: '" + v + "'";
                     return false;
                 }
                 stageSeen = v;
                 return true;
             }});
    };
    // Statuses are -1 to go on, 0 after help or version, and 2 for a bad command line. `--version
    // --bogus` gives 0 because parsing stops at the first option that ends it. Tap ticks begin at
    // 1, so `0:1:2` is refused, while a shot at tick 0 is accepted, and `--frames 0` is valid
    // although -1 is not. `-1` is only the internal default for an unset frame count.
    const ParseCase cases[] = {
        {{},
         -1,
         [](const rt::AppOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.fullscreen);
             EXPECT_EQ(o.frames, -1);
             EXPECT_EQ(o.screenWidth, 640);
             EXPECT_EQ(o.screenHeight, 960);
             EXPECT_FALSE(o.assetDir.empty());
         }},
        {{"--headless", "--frames", "30", "--seed", "18446744073709551615", "--screen", "750x1334",
          "--mute"},
         -1,
         [](const rt::AppOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_TRUE(o.mute);
             EXPECT_EQ(o.frames, 30);
             // This is 2^64 - 1, the largest seed; reading it through a signed or floating type
             // would lose it.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
             EXPECT_EQ(o.screenWidth, 750);
             EXPECT_EQ(o.screenHeight, 1334);
         }},
        {{"--tap", "3:10.5:-20", "--tap=4:1:2", "--shot", "0:a.png", "--shot=7:dir/b c.png"},
         -1,
         [](const rt::AppOptions& o) {
             ASSERT_EQ(o.taps.size(), 2u);
             EXPECT_EQ(o.taps[0].frame, 3);
             EXPECT_DOUBLE_EQ(o.taps[0].x, 10.5);
             // Coordinates may be fractional or negative, so a tap can be placed outside the
             // stage.
             EXPECT_DOUBLE_EQ(o.taps[0].y, -20);
             EXPECT_EQ(o.taps[1].frame, 4);
             ASSERT_EQ(o.shots.size(), 2u);
             EXPECT_EQ(o.shots[0].frame, 0);
             // The path is all that follows the colon, spaces and slashes included.
             EXPECT_EQ(o.shots[1].path, "dir/b c.png");
         }},
        {{"-f", "-w", "--frames=0", "--save-dir", "/tmp/k s"},
         -1,
         [](const rt::AppOptions& o) {
             // `-f` is followed by `-w` here, and the later option wins.
             EXPECT_FALSE(o.fullscreen);
             EXPECT_EQ(o.frames, 0);
             EXPECT_EQ(o.saveDir, "/tmp/k s");
         }},
        {{"--assets", lib}, -1, [&](const rt::AppOptions& o) { EXPECT_EQ(o.assetDir, lib); }},
        // A folder without a library in it is refused, not loaded as an empty library.
        {{"--assets", tmp.path}, 2, nullptr},
        {{"--stage", "12"}, -1, [&](const rt::AppOptions&) { EXPECT_EQ(stageSeen, "12"); }},
        {{"--compositor", "software"},
         -1,
         [](const rt::AppOptions& o) {
             EXPECT_EQ(o.compositor, rt::AppOptions::Compositor::SOFTWARE);
         }},
        {{"--compositor=gl"},
         -1,
         [](const rt::AppOptions& o) { EXPECT_EQ(o.compositor, rt::AppOptions::Compositor::GL); }},
        {{"--compositor", "vulkan"}, 2, nullptr},
        {{"-h"}, 0, nullptr},
        {{"--version", "--bogus"}, 0, nullptr},
        {{"--frames", "-1"}, 2, nullptr},
        {{"--frames", "3x"}, 2, nullptr},
        {{"--frames"}, 2, nullptr},
        {{"--tap", "0:1:2"}, 2, nullptr},
        {{"--tap", "1:2"}, 2, nullptr},
        {{"--tap", "1:a:2"}, 2, nullptr},
        {{"--shot", "5"}, 2, nullptr},
        {{"--shot", "5:"}, 2, nullptr},
        {{"--shot", "x:a.png"}, 2, nullptr},
        {{"--screen", "640"}, 2, nullptr},
        {{"--screen", "0x960"}, 2, nullptr},
        {{"--seed", "-3"}, 2, nullptr},
        {{"--save-dir="}, 2, nullptr},
        {{"--assets", "/nonexistent/kelvara"}, 2, nullptr},
        {{"--mute=1"}, 2, nullptr},
        {{"--nope"}, 2, nullptr},
        {{"-x"}, 2, nullptr},
        {{"stray"}, 2, nullptr},
        {{"--stage", "twelve"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        // Fresh options for each case, so no value carries over from an earlier command line.
        rt::AppOptions o;
        withExtras(o);
        EXPECT_EQ(parse(c.args, o), c.status);
        if (c.check) c.check(o);
    }
}

// The run's seed: --seed wins, a headless run repeats without it, and a window draws a new
// one from the system at every start (so its random numbers differ from start to start).
TEST(AppOptions, SeedFromTheCommandLineFixedHeadlessElseFromTheSystem) {
    struct Case {
        std::vector<std::string> args;
        bool differs;   ///< two starts get different seeds
        uint64_t seed;  ///< else the seed both get
    };
    const Case cases[] = {
        {{}, true, 0},
        {{"--fullscreen"}, true, 0},
        {{"--seed", "7"}, false, 7},
        {{"--seed", "1"}, false, 1},
        {{"--headless"}, false, rt::AppOptions::kHeadlessSeed},
        {{"--headless", "--seed", "0"}, false, 0},
    };
    for (const Case& c : cases) {
        // Two separate parses stand for two starts of the program with the same arguments.
        rt::AppOptions a, b;
        ASSERT_EQ(parse(c.args, a), -1);
        ASSERT_EQ(parse(c.args, b), -1);
        const uint64_t first = rt::runSeed(a), second = rt::runSeed(b);
        // Two draws from the system could in principle be equal, but over 64 bits that is too rare
        // to matter.
        if (c.differs) {
            EXPECT_NE(first, second) << testing::PrintToString(c.args);
        } else {
            EXPECT_EQ(first, c.seed) << testing::PrintToString(c.args);
            EXPECT_EQ(second, c.seed) << testing::PrintToString(c.args);
        }
    }
}

TEST(AppOptions, SaveAndAssetFoldersResolveInOrder) {
    TempDir tmp;
    const std::string assets = library(tmp, "env"), given = library(tmp, "given");
    // The expected fallback comes from the password database because the cases replace `HOME`, so
    // the variable cannot serve as the reference.
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string pwHome = std::string(pw->pw_dir) + "/.local/share/kelvara";
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> envSave, xdg, home, envAssets;
        std::string saveDir, assetDir;  ///< "" for assetDir: not checked
        int status;
    };
    const Case cases[] = {
        {{"--save-dir", "/a"}, "/b", "/x", "/h", std::nullopt, "/a", "", -1},
        {{}, "/b", "/x", "/h", std::nullopt, "/b", "", -1},
        {{}, std::nullopt, "/x", "/h", std::nullopt, "/x/kelvara", "", -1},
        // A relative XDG_DATA_HOME is not to be used.
        {{}, std::nullopt, "rel", "/h", std::nullopt, "/h/.local/share/kelvara", "", -1},
        {{}, std::nullopt, std::nullopt, "/h", assets, "/h/.local/share/kelvara", assets, -1},
        {{"--assets", given},
         std::nullopt,
         std::nullopt,
         "/h",
         assets,
         "/h/.local/share/kelvara",
         given,
         -1},
        {{}, std::nullopt, std::nullopt, "/h", "/nonexistent/kelvara", "", "", 2},
        {{}, std::nullopt, std::nullopt, "/h", tmp.path, "", "", 2},
        // Without a usable HOME the password database names the home, never "." .
        {{}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, pwHome, "", -1},
        {{}, std::nullopt, std::nullopt, "", std::nullopt, pwHome, "", -1},
        {{}, std::nullopt, std::nullopt, "rel", std::nullopt, pwHome, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveDir);
        // All four variables are set or unset for every case, so values from the environment of
        // whoever runs the tests cannot leak in. The guards put them back at the end of each pass,
        // also when an assertion leaves the test early.
        EnvGuard e1("KELVARA_SAVE_DIR", c.envSave), e2("XDG_DATA_HOME", c.xdg), e3("HOME", c.home),
            e4("KELVARA_ASSETS", c.envAssets);
        rt::AppOptions o;
        ASSERT_EQ(parse(c.args, o), c.status);
        // A refused command line leaves no folders to compare.
        if (c.status != -1) continue;
        EXPECT_EQ(o.saveDir, c.saveDir);
        // Without an option or a variable the library found depends on where the test binary lies,
        // so those cases leave it unchecked.
        if (!c.assetDir.empty()) {
            EXPECT_EQ(o.assetDir, c.assetDir);
        }
    }
}

TEST(AppOptions, APlainArgumentGoesToTheNamedOption) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> sheets;  ///< the values the option's handler was given
    };
    // Only one plain argument is taken: in `a.txt b.txt` the second ends parsing with 2 before the
    // handler sees it. In `--sheet a.txt b.txt` the first value belongs to the option itself, so
    // the plain one is still free and both arrive.
    const Case cases[] = {
        {{"stage.txt"}, -1, {"stage.txt"}},
        {{"--headless", "dir/s t.txt", "--frames", "3"}, -1, {"dir/s t.txt"}},
        {{"-"}, -1, {"-"}},
        // After "--" a name that looks like an option is the file.
        {{"--", "-odd.txt"}, -1, {"-odd.txt"}},
        {{"--", "--"}, -1, {"--"}},
        {{"a.txt", "b.txt"}, 2, {"a.txt"}},
        {{"--sheet", "a.txt", "b.txt"}, -1, {"a.txt", "b.txt"}},
        {{"bad.txt"}, 2, {"bad.txt"}},
        {{"--", "-x", "-y"}, 2, {"-x"}},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        std::vector<std::string> seen;
        rt::AppOptions o;
        o.extras.push_back(
            {"sheet", true, "play FILE", [&](const std::string& v, std::string& err) {
                 // The value is logged before it is judged, which is why the refused `bad.txt`
                 // still appears in the expected list. `err` is filled even for good values; only
                 // the returned false makes the parse fail.
                 seen.push_back(v);
                 err = "cannot read '" + v + "'";
                 return v != "bad.txt";
             }});
        // Must match the name of the extra registered above, whose handler then receives the plain
        // argument as if `--sheet` had been written before it.
        o.plainOption = "sheet";
        o.plainName = "SHEET";
        EXPECT_EQ(parse(c.args, o), c.status);
        EXPECT_EQ(seen, c.sheets);
    }
}

TEST(AppOptions, AssetLibraryIsSearchedInOrder) {
    // An install (usr/bin beside usr/share/kelvara), a build tree and a source tree.
    TempDir t;
    const std::string bin = t.path + "/usr/bin", build = t.path + "/build";
    fs::create_directories(bin);
    fs::create_directories(build + "/sub");
    fs::create_directories(t.path + "/build-2");
    fs::create_directories(t.path + "/bare/bin");
    fs::create_directories(t.path + "/bare/share/kelvara");  // a folder, but no library
    const std::string installed = library(t, "usr/share/kelvara"),
                      source = library(t, "src/assets");
    const std::string given = library(t, "given"), env = library(t, "env");
    struct Case {
        const char* what;
        std::string given, env, exeDir, dir;  ///< dir: "" when none is found
    };
    const Case cases[] = {
        {"the option first", given, env, bin, given},
        {"then the environment", "", env, bin, env},
        {"then the install's own", "", "", bin, installed},
        {"then the source tree, from the build tree", "", "", build, source},
        {"or a folder inside it", "", "", build + "/sub", source},
        {"an install without its library falls to nothing", "", "", t.path + "/bare/bin", ""},
        {"a sibling of the build tree is outside it", "", "", t.path + "/build-2", ""},
        {"an unknown binary folder", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The search takes all its inputs from this struct, so the cases need no environment guard
        // and do not depend on where the test binary was built.
        rt::AssetSearch s;
        s.given = c.given;
        s.env = c.env;
        s.exeDir = c.exeDir;
        // Taken relative to `exeDir`: from `usr/bin` it leads to `usr/share/kelvara`, and from
        // `bare/bin` to a folder that exists but has no `symbols` in it.
        s.fromBinary = "../share/kelvara";
        // The source tree counts only for a binary in this folder or below it. `build-2` begins
        // with the same text as `build` but is another folder, so comparing plain string prefixes
        // would wrongly accept it.
        s.buildDir = build;
        s.sourceAssets = source;
        std::string err;
        EXPECT_EQ(rt::findAssetDir(s, err), c.dir);
        if (c.dir.empty()) {
            EXPECT_NE(err.find("no asset library"), std::string::npos) << err;
            // The message has to stay on one line.
            EXPECT_EQ(err.find('\n'), std::string::npos) << err;
        }
    }
}

TEST(AppOptions, HelpAndVersionTouchNoFile) {
    TempDir tmp;
    std::string save = tmp.path + "/never";
    // Points the default save location into the temporary folder, so a save folder created there
    // by the runs without `--save-dir` would be noticed below.
    EnvGuard e("XDG_DATA_HOME", tmp.path + "/xdg");
    for (const char* opt : {"--help", "-v"}) {
        rt::AppOptions o;
        // The save folder comes before the option that ends parsing, so it has already been read
        // when help or version is reached and still must not be created.
        EXPECT_EQ(parse({"--save-dir", save, opt}, o), 0);
        EXPECT_EQ(parse({opt}, o), 0);
    }
    EXPECT_FALSE(fs::exists(save));
    EXPECT_FALSE(fs::exists(tmp.path + "/xdg"));
}

/// What a headless run delivered, by tick count at the moment of delivery.
struct RunLog {
    std::vector<int64_t> downs, ups, exits;
    int64_t ticks = 0;
};

/// A stage-wide target that logs pointer and app events; exits itself at `exitAt` if set.
std::function<void(rt::Runtime&)> logger(RunLog& log, int64_t exitAt = -1) {
    // The log is captured by reference and must outlive the run. The default `exitAt` of -1 never
    // equals a tick count, so such a run ends only by its frame limit.
    return [&log, exitAt](rt::Runtime& r) {
        auto d = std::make_shared<rt::ShapeData>();
        rt::ShapeCmd c;
        c.kind = rt::ShapeCmd::RECT;
        // Covers the whole default stage of 640 by 960, so every tap inside it lands on the target
        // and one at -50,-50 lands on nothing.
        c.v = {0, 0, 640, 960};
        c.fill.on = true;
        d->cmds.push_back(c);
        d->id = rt::ShapeData::nextId();
        auto target = std::make_shared<rt::Sprite>();
        target->addChild(std::make_shared<rt::Shape>(d));
        r.stage().addChild(target);
        rt::Runtime* rp = &r;
        target->addEventListener(rt::Event::MOUSE_DOWN,
                                 [&log, rp](rt::Event&) { log.downs.push_back(rp->ticks()); });
        target->addEventListener(rt::Event::MOUSE_UP,
                                 [&log, rp](rt::Event&) { log.ups.push_back(rp->ticks()); });
        // Fires when the run ends by its frame limit; the `GameExits` case expects no entry here
        // when the game calls `exit` itself.
        r.addAppListener("exiting", [&log, rp] { log.exits.push_back(rp->ticks()); });
        r.addFrameListener([&log, rp, exitAt] {
            log.ticks = rp->ticks();
            if (rp->ticks() == exitAt) rp->exit(3);
        });
    };
}

TEST(AppRun, HeadlessDeliversTapsAroundTheirTickAndEnds) {
    struct Case {
        const char* name;
        long frames;
        std::vector<rt::Tap> taps;
        int64_t exitAt;
        int status;
        std::vector<int64_t> downs, ups, exits;
        int64_t ticks;
    };
    // A tap at tick N is pressed when N - 1 ticks are done and released when N are done. With taps
    // at 1 and 2 the presses are logged at 0 and 1 and the releases at 1 and 2, so the first
    // release and the second press fall between the same two ticks.
    const Case cases[] = {
        // Pressed just before tick 3 (two ticks done), released just before tick 4.
        {"TapAtThree", 6, {{3, 100, 100}}, -1, 0, {2}, {3}, {6}, 6},
        {"BackToBackTaps", 5, {{1, 10, 10}, {2, 20, 20}}, -1, 0, {0, 1}, {1, 2}, {5}, 5},
        // A tap outside the stage reaches no object.
        {"TapOffStage", 3, {{1, -50, -50}}, -1, 0, {}, {}, {3}, 3},
        // The game ends the run itself: no exit event, its own status.
        {"GameExits", 10, {}, 4, 3, {}, {}, {}, 4},
        {"NoTicks", 0, {}, -1, 0, {}, {}, {0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir save;
        rt::AppOptions o;
        o.headless = true;
        o.mute = true;
        o.frames = c.frames;
        o.taps = c.taps;
        o.saveDir = save.path;
        RunLog log;
        EXPECT_EQ(rt::runApp(o, logger(log, c.exitAt)), c.status);
        // The stores are closed while the temporary save folder still exists; `save` is removed at
        // the end of this pass, and the next case uses another folder.
        rt::Store::closeAll();
        EXPECT_EQ(log.downs, c.downs);
        EXPECT_EQ(log.ups, c.ups);
        EXPECT_EQ(log.exits, c.exits);
        EXPECT_EQ(log.ticks, c.ticks);
    }
}

std::string slurp(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // which is why callers check the size before trusting a comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool glAvailable() {
    std::string err;
    // Tries to open a small view and drops it at once. This can load a GL driver into the process,
    // so the test that looks for loaded drivers must not call it.
    return rt::OffscreenView::open(64, 64, err) != nullptr;
}

/// A start that scatters turning shapes by the seeded generator.
void scatter(rt::Runtime& r) {
    for (int i = 0; i < 40; ++i) {
        auto d = std::make_shared<rt::ShapeData>();
        rt::ShapeCmd c;
        c.kind = i % 2 ? rt::ShapeCmd::ELLIPSE : rt::ShapeCmd::RECT;
        c.v = {-20, -15, 40, 30};
        c.radius = 6;
        c.fill.on = true;
        c.fill.gradient = true;
        c.fill.color = 0x3060c0ff;
        c.fill.color2 = 0xc03060ff;
        c.stroke.on = true;
        c.strokeWidth = 2;
        d->cmds.push_back(c);
        d->id = rt::ShapeData::nextId();
        auto s = std::make_shared<rt::Shape>(d);
        // Each shape takes three numbers from the runtime's generator, for x, y and alpha, in this
        // order. The picture depends on the seed through these draws, so adding or reordering one
        // changes every shape after it.
        s->x = r.randomUnit() * 640;
        s->y = r.randomUnit() * 960;
        s->alpha = 0.5 + r.randomUnit() / 2;
        r.stage().addChild(s);
        rt::Shape* raw = s.get();
        // Every shape turns at its own pace, 7 degrees a tick for the first and 46 for the last,
        // so the picture also depends on how many ticks have run. The raw pointer is valid because
        // the stage keeps the shape.
        r.addFrameListener([raw, i] { raw->setRotation(raw->rotation() + 7 + i); });
    }
}

TEST(AppRun, HeadlessShotsAreByteIdenticalForTheSameOptions) {
    if (!glAvailable()) GTEST_SKIP() << "no offscreen GL renderer";
    TempDir tmp;
    auto run = [&](uint64_t seed, const std::string& name) {
        rt::AppOptions o;
        o.headless = true;
        o.mute = true;
        o.frames = 12;
        o.seed = seed;
        o.saveDir = tmp.path;
        // The shot is taken at tick 12, the last of the run, so any drift over the ticks would
        // show in it.
        o.shots = {{12, tmp.path + "/" + name}};
        EXPECT_EQ(rt::runApp(o, scatter), 0);
        // All three runs share one save folder in the same process, so its stores are closed
        // before the next run opens them.
        rt::Store::closeAll();
        return slurp(tmp.path + "/" + name);
    };
    std::string a = run(5, "a.png"), b = run(5, "b.png"), c = run(6, "c.png");
    // Two missing files would compare equal as empty strings; the size check rules that out before
    // the comparison.
    ASSERT_GT(a.size(), 100u);
    // A PNG file begins with the byte 0x89, followed by these three letters.
    EXPECT_EQ(a.substr(1, 3), "PNG");
    // Compared as a bool, so a failure does not print the binary contents.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(AppOptions, CompositorFromTheEnvironmentUnlessGiven) {
    using C = rt::AppOptions::Compositor;
    {
        // The inner block ends this guard before the second one is made, so the two never overlap
        // and each restores the original value.
        EnvGuard e("KELVARA_COMPOSITOR", std::string("gl"));
        rt::AppOptions a, b;
        EXPECT_EQ(parse({}, a), -1);
        EXPECT_EQ(a.compositor, C::GL);
        EXPECT_EQ(parse({"--compositor", "auto"}, b), -1);
        EXPECT_EQ(b.compositor, C::AUTO) << "the command line wins";
    }
    EnvGuard e("KELVARA_COMPOSITOR", std::string("fast"));
    rt::AppOptions o;
    // An unknown name in the variable is refused like one on the command line, not silently
    // replaced by the default.
    EXPECT_EQ(parse({}, o), 2);
}

TEST(AppRun, HeadlessShotsLoadNoVideoOrGlDriver) {
    const char* gl[] = {"libGL", "libEGL", "mesa", "swrast", "gallium"};
    // Libraries stay mapped for the whole process, so one loaded by an earlier test could not be
    // told from one loaded by this run. The check means something only when none is present
    // beforehand.
    for (const char* lib : gl)
        if (slurp("/proc/self/maps").find(lib) != std::string::npos)
            GTEST_SKIP() << "an earlier test in this process loaded " << lib;
    TempDir tmp;
    rt::AppOptions o;
    o.headless = true;
    o.mute = true;
    o.frames = 3;
    o.saveDir = tmp.path;
    o.shots = {{3, tmp.path + "/a.png"}};
    EXPECT_EQ(rt::runApp(o, scatter), 0);
    rt::Store::closeAll();
    EXPECT_GT(slurp(tmp.path + "/a.png").size(), 100u);
    // Read again after the run: the shot was written, and still none of these names may appear
    // among the mapped files.
    std::string maps = slurp("/proc/self/maps");
    for (const char* lib : gl) EXPECT_EQ(maps.find(lib), std::string::npos) << lib << " is loaded";
}

TEST(AppRun, ShotToAnUnwritablePathFails) {
    if (!glAvailable()) GTEST_SKIP() << "no offscreen GL renderer";
    TempDir tmp;
    rt::AppOptions o;
    o.headless = true;
    o.mute = true;
    o.frames = 1;
    o.saveDir = tmp.path;
    // The parent folders do not exist and the run must not hide that: the failed shot turns into
    // status 1. No start function is needed, as the stage may be empty.
    o.shots = {{1, tmp.path + "/missing/dir/x.png"}};
    EXPECT_EQ(rt::runApp(o, nullptr), 1);
    rt::Store::closeAll();
}

/// Runs the built game; returns its exit status and standard error.
int runBinary(const std::string& args, std::string& err) {
    TempDir tmp;
    std::string errFile = tmp.path + "/err";
    // The shell splits `args`, so callers pass several options in one string. Standard output is
    // dropped, and standard error goes to a file that is read before its temporary folder is
    // removed.
    std::string cmd = std::string(KELVARA_BINARY) + " " + args + " 2>" + errFile + " >/dev/null";
    int rc = std::system(cmd.c_str());
    err = slurp(errFile);
    // -1 stands for a command that did not end by a normal exit, so it cannot be mistaken for one
    // of the statuses 0 to 255.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(AppBinary, ExitStatusesAndDeterministicShots) {
    if (!fs::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TempDir tmp;
    std::string err;
    std::string save = "--save-dir " + tmp.path + "/save";

    EXPECT_EQ(runBinary("--version", err), 0);
    EXPECT_EQ(runBinary("--frames nine", err), 2);
    EXPECT_NE(err.find("--frames"), std::string::npos) << err;
    // Exactly one line break: the error is a single line, with no usage text after it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    {
        // With no display and no chosen video driver the windowed start must fail with 1, and its
        // message has to point to `--headless`. The block ends the guards before the later runs.
        EnvGuard d("DISPLAY", std::nullopt), w("WAYLAND_DISPLAY", std::nullopt),
            v("SDL_VIDEODRIVER", std::nullopt);
        EXPECT_EQ(runBinary(save, err), 1);
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    }

    // Skipping this late keeps the status checks above active on machines without a renderer; only
    // the shots are left out.
    if (!glAvailable()) GTEST_SKIP() << "no offscreen GL renderer";
    // The tap at tick 20 of 40 leaves twenty ticks for its effects to reach the picture, so
    // scripted input is part of what must repeat.
    std::string shotArgs = "--headless --mute --frames 40 --seed 3 --tap 20:320:700 " + save;
    ASSERT_EQ(runBinary(shotArgs + " --shot 40:" + tmp.path + "/1.png", err), 0) << err;
    ASSERT_EQ(runBinary(shotArgs + " --shot 40:" + tmp.path + "/2.png", err), 0) << err;
    std::string a = slurp(tmp.path + "/1.png");
    EXPECT_GT(a.size(), 100u);
    EXPECT_TRUE(a == slurp(tmp.path + "/2.png"));
}

}  // namespace
