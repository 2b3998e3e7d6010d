#pragma once
// The program's run loop and its command line: window or headless, the fixed tick,
// scripted taps and snapshots.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Runtime.h"

namespace rt {

struct Tap {
    long frame;  ///< press just before this tick, release just before the next
    double x, y;
};
struct Shot {
    long frame;  ///< PNG of what the window shows after this tick
    std::string path;
};

struct AppOptions {
    /// The seed of a headless run without --seed: its runs repeat exactly.
    static constexpr uint64_t kHeadlessSeed = 1;
    /// Who composes the picture: chosen by what the machine has, SDL's GL renderer, or
    /// cairo straight into the window's surface (no GL driver loaded).
    enum class Compositor { AUTO, GL, SOFTWARE };
    Compositor compositor = Compositor::AUTO;  ///< --compositor, $KELVARA_COMPOSITOR
    bool compositorGiven = false;              ///< on the command line (it wins over the env)
    bool headless = false;
    bool fullscreen = false;
    bool mute = false;
    long frames = -1;  ///< headless: ticks to run (-1 for ever)
    std::vector<Tap> taps;
    std::vector<Shot> shots;
    int screenWidth = 640, screenHeight = 960;
    std::optional<uint64_t> seed;  ///< --seed N (none: not given); the run's seed is runSeed()
    std::string saveDir;           ///< resolved: --save-dir, $KELVARA_SAVE_DIR, XDG data folder
    std::string assetDir;          ///< resolved by findAssetDir
    /// Options the game adds: name (without "--"), takes a value, help text, handler, and
    /// the kind of value the help names (N, FILE, HOST[:PORT], ...).
    struct Extra {
        std::string name;
        bool takesValue;
        std::string help;
        std::function<bool(const std::string& value, std::string& err)> handle;
        std::string valueName = "VALUE";
    };
    std::vector<Extra> extras;
    /// The extra option a plain argument is given to, as if it were named ("": a plain
    /// argument is refused). The help names it in the usage line as `plainName`.
    std::string plainOption;
    std::string plainName;
};

/// Where the asset library is looked for. An empty field is not looked at.
struct AssetSearch {
    std::string given;         ///< --assets
    std::string env;           ///< $KELVARA_ASSETS
    std::string exeDir;        ///< the folder of the running binary
    std::string fromBinary;    ///< the installed library, relative to exeDir (../share/kelvara)
    std::string buildDir;      ///< the build tree
    std::string sourceAssets;  ///< the source tree's library, for binaries in the build tree
};

/// The asset library: the folder given, else $KELVARA_ASSETS, else the install's own found
/// from the running binary, else (only for a binary inside the build tree) the source tree's.
/// The last two count only when they hold a library (a symbols folder). "" when there is
/// none, with `err` saying where it looked.
std::string findAssetDir(const AssetSearch& search, std::string& err);

/// This binary's search without --assets and $KELVARA_ASSETS.
AssetSearch defaultAssetSearch();

/// Parses argv. Returns -1 to go on, or an exit status (0 after --help/--version,
/// 2 after a bad option, 1 when there is no save folder or asset library, with the message
/// on standard error).
int parseOptions(int argc, char** argv, AppOptions& opts, const std::string& version);

/// The seed of the run's one random generator: --seed when given, else kHeadlessSeed in a
/// headless run, else one from `entropy` (by default the system's), so that every desktop
/// start draws new numbers (the ad requests' cache-busters among them).
uint64_t runSeed(const AppOptions& opts, const std::function<uint64_t()>& entropy = nullptr);

/// The asset folder used when neither --assets nor $KELVARA_ASSETS names one ("" : none).
std::string defaultAssetDir();

/// Runs the app: makes the runtime, calls start() to build the document, then ticks
/// until exit. Returns the exit status.
int runApp(const AppOptions& opts, const std::function<void(Runtime&)>& start);

}  // namespace rt
