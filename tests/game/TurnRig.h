#pragma once
// A game scene built from a small sheet under tests/fixtures and run headless until play
// begins, with taps on its panels delivered through the runtime's pointer input.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TestRuntime.h"
#include "common/MyUtil.h"
#include "game/Main.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SaveFixtures.h"
#include "game/SlideScene.h"
#include "game/TapPanel.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "lib/Pro.h"
#include "platform/Store.h"
#include "system/SceneController.h"

struct TurnRig {
    TestRuntime rt;
    std::shared_ptr<Main> main;
    SlideScene* scene = nullptr;

    /// Loads tests/fixtures/<name>.txt as stage 1 and runs until play begins.
    explicit TurnRig(const std::string& name) {
        saveWithOneClearedStage();  // no tutorial runs
        main = std::make_shared<Main>();
        rt->stage().addChild(main);
        main->pro->stageArr[1] = MyUtil::textToArrayArray(readFixture(name));
        main->pro->nextStage = 1;
        main->sceneController->toScene(SlideScene::sceneClass());
        for (int i = 0; i < 2000 && !(scene && scene->gameStat == SlideScene::STAT_PLAY); ++i) {
            rt.run();
            scene = dynamic_cast<SlideScene*>(main->sceneController->currentScene());
        }
        if (!scene || scene->gameStat != SlideScene::STAT_PLAY)
            ADD_FAILURE() << "fixture " << name << " never reached play";
    }

    static std::string readFixture(const std::string& name) {
        std::ifstream in(std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/" + name +
                         ".txt");
        if (!in) ADD_FAILURE() << "no fixture " << name;
        std::stringstream ss;
        ss << in.rdbuf();
        std::string s = ss.str();
        for (char& c : s)
            if (c == '\n') c = '\r';
        return s;
    }

    Panel& panel(int row, int col) { return *scene->instancesPanelObj[row][col]; }
    Player& player() { return *scene->player; }
    Gim* gim(int row, int col) { return scene->instancesGimObj[row][col].get(); }

    /// Press and release at the centre of a panel, between two frames.
    void tap(int row, int col) {
        rt::Point p = panel(row, col).localToGlobal(rt::Point{0, 0});
        rt->pointerMove(p.x, p.y);
        rt->pointerDown(p.x, p.y);
        rt->pointerUp(p.x, p.y);
    }
    void run(int n = 1) { rt.run(n); }
    /// Runs frames until pred holds or n frames have passed; the frames run.
    template <class F>
    int runUntil(F pred, int n) {
        for (int i = 1; i <= n; ++i) {
            rt.run();
            if (pred()) return i;
        }
        return -1;
    }
};
