#pragma once
// The runtime: stage, library, clock, ticks, timers, pointer and app events, random
// numbers and device services. One instance per run, reached by Runtime::get().
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Event.h"
#include "platform/Library.h"
#include "platform/Services.h"
#include "platform/Stage.h"

namespace rt {

class Timer;
class Mixer;
class HttpEngine;

struct RuntimeConfig {
    bool headless = true;  ///< virtual clock, no devices
    std::string assetDir;  ///< "" : no library loaded
    std::string saveDir;   ///< where stores live
    int screenWidth = 640, screenHeight = 960;
    uint64_t seed = 1;
    bool mute = false;     ///< no audio device at all
    double frameRate = 0;  ///< 0: the library's
    /// Each frame first waits until every HTTP request in flight has finished or failed, so
    /// replies reach the game at ticks fixed by the run (headless runs).
    bool settleHttp = false;
};

class Runtime {
  public:
    explicit Runtime(const RuntimeConfig& cfg);
    ~Runtime();
    static Runtime& get();  ///< the current runtime (aborts if none)
    static bool exists();

    const RuntimeConfig& config() const { return cfg_; }
    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stagePtr() { return stage_; }
    Library& library() { return library_; }
    DeviceInfo& device() { return device_; }
    Browser& browser() { return *browser_; }
    Mixer& mixer() { return *mixer_; }
    HttpEngine& http() { return *http_; }
    std::mt19937_64& random() { return rng_; }
    /// The app's own descriptor (app.xml of the asset folder) as text; "" when there is none.
    std::string appDescriptor() const;
    /// Uniform real in [0, 1) from the one seeded generator.
    double randomUnit();

    // Clock.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);               ///< 0 means no ticks
    int64_t getTimer() const { return nowMs_; }  ///< ms since start
    int64_t unixTimeMs() const;  ///< wall clock (headless: a fixed epoch plus getTimer)
    /// Moves the clock forward, firing due timers and delivering pending work.
    void advanceClock(int64_t ms);
    int64_t ticks() const { return ticks_; }
    /// One frame of a virtual-clock run: the clock moves one frame period (accumulated
    /// exactly, no drift), due timers fire, pending work runs, then one tick (none while
    /// the frame rate is 0).
    void stepFrame();

    /// One tick: playing timelines advance, then per-frame listeners in order added.
    void tick();
    ListenerId addFrameListener(std::function<void()> fn);
    void removeFrameListener(ListenerId id);
    /// A container was added, removed or reordered somewhere in a tree (called by containers).
    void treeChanged();

    /// Work to run between ticks (HTTP completions, sound ends, ...), in order posted.
    void post(std::function<void()> fn);
    void runPending();

    // Pointer input, in design units; delivered at once (callers run it between ticks). A
    // press, a release and a wheel turn each move the pointer there first.
    void pointerDown(double sx, double sy);
    void pointerUp(double sx, double sy);
    void pointerMove(double sx, double sy);
    /// The wheel turned by `notches` (positive away from the user) with the pointer here.
    void pointerWheel(double sx, double sy, double notches);
    /// The object that would take a press at this stage point (nullptr: none/stage).
    DisplayObject* hitTarget(double sx, double sy);

    // App events: "activate", "deactivate", "exiting".
    ListenerId addAppListener(const std::string& type, std::function<void()> fn);
    void removeAppListener(ListenerId id);
    void dispatchApp(const std::string& type);
    bool keepAwake = false;  ///< screen kept awake while true
    /// A whole screen has gone: before the next frame the run loop frees the rasters drawn
    /// of it and hands the heap's free pages back, so that the next screen's are not made
    /// on top of them.
    void releaseRasters() { releaseRasters_ = true; }
    /// Whether releaseRasters was asked for since the last call.
    bool takeRasterRelease() { return std::exchange(releaseRasters_, false); }
    /// Ask the run loop to end (after the current tick) with this status.
    void exit(int status = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitStatus() const { return exitStatus_; }

    // Timers register themselves.
    void addTimer(Timer* t);
    void removeTimer(Timer* t);

  private:
    RuntimeConfig cfg_;
    std::shared_ptr<Stage> stage_;
    Library library_;
    DeviceInfo device_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<HttpEngine> http_;
    std::mt19937_64 rng_;
    double frameRate_ = 24;
    int64_t nowMs_ = 0;
    int64_t ticks_ = 0;
    int64_t startUnixMs_ = 0;
    double virtualMs_ = 0;                 ///< exact virtual time; nowMs_ is its whole part
    double lastPeriodMs_ = 1000.0 / 24.0;  ///< frame period of the last non-zero rate
    struct FrameListener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<FrameListener> frameListeners_;
    struct AppListener {
        ListenerId id;
        std::string type;
        std::function<void()> fn;
    };
    std::vector<AppListener> appListeners_;
    std::vector<Timer*> timers_;
    std::deque<std::function<void()>> pending_;
    ListenerId nextId_ = 1;
    std::weak_ptr<DisplayObject> pressTarget_;
    std::weak_ptr<DisplayObject> overTarget_;
    bool exitRequested_ = false;
    bool releaseRasters_ = false;
    int exitStatus_ = 0;
    // The timelines on the stage, in tick order, as of tree revision clipsRevision_; held
    // (and so kept alive) only while no container was added, removed or moved since, or until
    // the end of the tick that moved one, as a list made afresh each tick would be.
    std::vector<std::shared_ptr<DisplayObject>> clips_;
    uint64_t clipsRevision_ = 0;
    bool clipsValid_ = false;
    bool inTick_ = false;
    void collectClips(DisplayObject* d, std::vector<std::shared_ptr<DisplayObject>>& out);
    void dropStaleClips();
};

}  // namespace rt
