#pragma once
// A headless runtime for tests: library loaded from the source tree, a fresh temporary
// save directory, virtual clock. One at a time. Also the benches' runtime.
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/Runtime.h"
#include "platform/Store.h"

struct TestRuntime {
    TempDir dir;  ///< outlives the runtime and its stores
    std::string saveDir = dir.path;
    std::unique_ptr<rt::Runtime> runtime;

    /// headless false: the runtime of a window (real clock for wall time, devices muted).
    explicit TestRuntime(bool loadAssets = true, int screenW = 640, int screenH = 960,
                         bool headless = true) {
        rt::RuntimeConfig cfg;
        cfg.headless = headless;
        cfg.assetDir = loadAssets ? KELVARA_SOURCE_ASSETS : "";
        cfg.saveDir = saveDir;
        cfg.screenWidth = screenW;
        cfg.screenHeight = screenH;
        cfg.mute = true;
        runtime = std::make_unique<rt::Runtime>(cfg);
    }
    ~TestRuntime() {
        runtime.reset();
        rt::Store::closeAll();
    }
    rt::Runtime& operator*() { return *runtime; }
    rt::Runtime* operator->() { return runtime.get(); }
    /// Runs n frames the way the headless run loop does.
    void run(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->stepFrame();
    }
};

/// Before tick `f`, as a `--tap` does: releases the taps pressed before tick f - 1 and presses
/// (after a move to it) each tap of tick f. `Taps` holds items with tick, x and y.
template <class Taps>
void pressTapsAt(rt::Runtime& runtime, const Taps& taps, long f) {
    for (const auto& t : taps)
        if (t.tick == f - 1) runtime.pointerUp(t.x, t.y);
    for (const auto& t : taps)
        if (t.tick == f) {
            runtime.pointerMove(t.x, t.y);
            runtime.pointerDown(t.x, t.y);
        }
}
