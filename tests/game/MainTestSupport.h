#pragma once
// A headless game with Main built as the document, for the app-shell tests.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TestRuntime.h"
#include "game/Main.h"
#include "system/SceneController.h"

struct MainGame {
    TestRuntime rt;
    std::shared_ptr<Main> main;

    explicit MainGame(int screenW = 640, int screenH = 960) : rt(true, screenW, screenH) {}
    ~MainGame() {
        if (main && main->parent()) main->parent()->removeChild(main.get());
        main.reset();
    }
    Main& start(const MainSettings& s = MainSettings()) {
        main = std::make_shared<Main>(s);
        rt->stage().addChild(main);
        return *main;
    }
    /// Ticks until the running switch has revealed its scene; the number of ticks taken
    /// (-1 if it did not within `limit`).
    int runUntilStarted(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            rt.run(1);
            if (main->sceneController->is_start) return i;
        }
        return -1;
    }
};

/// Runs the built game with args; its exit status, standard error in err.
inline int runGame(const std::string& args, const std::string& dir, std::string& err,
                   const std::string& env = "") {
    const std::string errFile = dir + "/stderr.txt";
    const std::string cmd =
        env + std::string(KELVARA_BINARY) + " " + args + " 2>" + errFile + " >/dev/null";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    err = ss.str();
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
