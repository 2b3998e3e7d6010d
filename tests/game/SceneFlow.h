#pragma once
// A headless game for scene tests: the save prepared before start-up, frames run until a
// scene is shown, and taps on display objects the way a finger gives them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TestRuntime.h"
#include "game/Loading.h"
#include "game/Main.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "gimim/Gim12.h"
#include "lib/Pro.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Store.h"
#include "system/SceneController.h"

struct SceneFlow {
    TestRuntime rt;
    std::shared_ptr<Main> main;

    /// `save` prepares the store before start-up (nullptr: a fresh installation).
    explicit SceneFlow(const std::function<void(rt::Value&)>& save = nullptr, int screenW = 640,
                       int screenH = 960)
        : rt(true, screenW, screenH) {
        if (save) {
            auto so = rt::Store::getLocal("kel");
            save(so->data);
            so->flush();
        }
        main = std::make_shared<Main>();
        rt->stage().addChild(main);
    }
    ~SceneFlow() {
        if (main && main->parent()) main->parent()->removeChild(main.get());
        main.reset();
    }

    /// The current scene as T once it has been started, else nullptr.
    template <class T>
    T* started() const {
        auto* sc = main->sceneController.get();
        if (!sc || !sc->is_start || sc->switching()) return nullptr;
        // the cover plays out over the new scene; taps wait until it is gone
        if (sc->loading && sc->loading->parent()) return nullptr;
        return dynamic_cast<T*>(sc->currentScene());
    }
    /// Runs frames until T is the started scene (at most `limit` frames).
    template <class T>
    T* runUntil(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (T* s = started<T>()) return s;
            rt.run(1);
        }
        return started<T>();
    }
    /// A press and a release over the middle of o.
    void tap(rt::DisplayObject* o) {
        ASSERT_NE(o, nullptr);
        rt::Rect b = o->getBounds(nullptr);
        tapAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    void tapAt(double x, double y) {
        rt->pointerMove(x, y);
        rt->pointerDown(x, y);
        rt->pointerUp(x, y);
    }
};

/// A save after `cleared` stages (1..cleared) were cleared in `secs` seconds each, with
/// `open` levels open and the select page on `level`.
inline void progressSave(rt::Value& d, int cleared, int open, int level, int secs = 30) {
    d["ini"] = 1;
    d["review_flg"] = 0;
    d["zenkai_nanido"] = level;
    d["unLockData"] = open;
    d["install"] = 1;
    d["pushFlg"] = 1;
    rt::Value::List list(55);
    for (int s = 1; s <= 54; ++s) {
        rt::Value rec;
        rec["saisoku_time"] = s <= cleared ? secs : -1;
        rec["stageClear_Flg"] = s <= cleared ? 1 : 0;
        list[s] = rec;
    }
    d["stage_data"] = list;
}

/// Hides the walker and the enemies, so that a shot of `scene` shows the board alone.
inline void hideWalkers(SlideScene& scene) {
    if (scene.player) scene.player->visible = false;
    for (int i = 1; i < scene.oniCount; ++i) scene.instancesOniObj[i]->visible = false;
}

/// Starts the game scene on `stage` and runs `settle` frames once it shows (nullptr when it
/// never came). The save must let the stage start directly, without the tutorial.
inline SlideScene* startStageSettled(SceneFlow& g, int stage, int settle = 60) {
    g.main->pro->nextStage = stage;
    g.main->sceneController->toScene(SlideScene::sceneClass());
    auto* scene = g.runUntil<SlideScene>(400);
    if (scene) g.rt.run(settle);
    return scene;
}
