// kelvara: parses the command line, makes the runtime and the document, runs the loop.
#include "game/Main.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/StageLauncher.h"
#include "game/TestScene.h"
#include "platform/App.h"
#include "platform/Runtime.h"
#include "system/SceneController.h"

extern const char* const kelvaraVersion;

namespace {

/// A host is "name" or "name:port", without scheme or path (addresses are built on it).
bool validHost(const std::string& h, std::string& err, const char* option) {
    if (h.find("://") != std::string::npos || h.find('/') != std::string::npos ||
        h.find(' ') != std::string::npos) {
        err = std::string("--") + option + " takes a host name such as example.net:8080, not '" +
              h + "'";
        return false;
    }
    return true;
}

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? std::string(v) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppOptions opts;
    MainSettings settings;
    // These record that an option was given, whatever its value, so that even an empty --app-host=
    // beats the environment variable.
    bool appHostGiven = false, pushHostGiven = false;
    opts.extras.push_back({"app-host", true,
                           "the app server for ads, the install report and sharing (default none; "
                           "also $KELVARA_APP_HOST)",
                           [&](const std::string& v, std::string& err) {
                               // Returning false makes parseOptions print err and end with status
                               // 2.
                               if (!validHost(v, err, "app-host")) return false;
                               settings.appHost = v;
                               appHostGiven = true;
                               return true;
                           },
                           "HOST[:PORT]"});
    opts.extras.push_back({"push-host", true,
                           "the push server (default none; also $KELVARA_PUSH_HOST)",
                           [&](const std::string& v, std::string& err) {
                               if (!validHost(v, err, "push-host")) return false;
                               settings.pushHost = v;
                               pushHostGiven = true;
                               return true;
                           },
                           "HOST[:PORT]"});
    StageLauncher launcher;  // --stage, --sheet, --trace
    launcher.addOptions(opts);
    // This has to follow addOptions, which adds these entries, and come before parseOptions, which
    // may print them in the help text.
    for (auto& e : opts.extras)
        if (e.name == "stage")
            e.valueName = "N";
        else if (e.name == "sheet" || e.name == "trace")
            e.valueName = "FILE";
    // A file named without an option is a stage sheet to play: `kelvara my-stage.txt`.
    opts.plainOption = "sheet";
    // parseOptions hands one plain argument to the sheet option's handler and refuses a second one
    // with status 2.
    opts.plainName = "SHEET";
    bool testScene = false;
    // The handler returns the value it assigns, true, which parseOptions takes as success.
    opts.extras.push_back({"test-scene", false,
                           "open the developer screen that plays a CSV stage sheet as stage 1",
                           [&](const std::string&, std::string&) { return testScene = true; }});
    // A result of -1 means go on. Anything else is the exit status: 0 after help or version, 1
    // without a save folder or asset library, 2 after a bad option or value.
    int rc = rt::parseOptions(argc, argv, opts, kelvaraVersion);
    if (rc >= 0) return rc;
    std::string err;
    // The environment is read only after parsing, so --help works even when a variable is
    // malformed, and a variable overruled by its option is never checked.
    if (!appHostGiven) {
        settings.appHost = envOr("KELVARA_APP_HOST", "");
        if (!validHost(settings.appHost, err, "app-host")) {
            std::fprintf(stderr, "kelvara: KELVARA_APP_HOST: %s\n", err.c_str());
            return 2;
        }
    }
    if (!pushHostGiven) {
        settings.pushHost = envOr("KELVARA_PUSH_HOST", "");
        if (!validHost(settings.pushHost, err, "push-host")) {
            std::fprintf(stderr, "kelvara: KELVARA_PUSH_HOST: %s\n", err.c_str());
            return 2;
        }
    }
    // runApp calls this once, after the runtime is built and before the first tick, and returns
    // only when the run is over, so the captured locals of main outlive their use.
    return rt::runApp(opts, [&](rt::Runtime& r) {
        // The stage owns the document for the whole run.
        auto doc = std::make_shared<Main>(settings);
        r.stage().addChild(doc);
        launcher.start(*doc);
        // This comes after launcher.start, so the developer screen is the last scene asked for
        // before the loop begins.
        if (testScene) doc->sceneController->toScene(TestScene::sceneClass());
    });
}
