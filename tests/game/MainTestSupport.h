#pragma once
// A headless game with Main built as the document, for the app-shell tests.
#include <memory>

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
