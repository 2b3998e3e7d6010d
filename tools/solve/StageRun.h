#pragma once
// One stage played headless in this process by the game's own classes: the runtime, Main and
// the game scene, driven tick by tick with presses at panel centres, exactly as
// `kelvara --headless --stage N --tap F:X:Y` plays it. There is one runtime per process, so
// a search branches a run by forking the process (see TapSearch).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/MyUtil.h"

class Main;
class SlideScene;
namespace rt {
class Runtime;
}

class StageRun {
  public:
    struct Options {
        std::string assetDir;   ///< the asset library
        int stage = 0;          ///< stage number 1..54, or 0 with sheetText
        std::string sheetText;  ///< a sheet in the editor syntax, played as stage 1
        /// Changes the sheet before the board is built (the gimmick ablation uses it).
        std::function<void(StageSheet&)> editSheet;
    };
    enum class Outcome { Playing, Cleared, Died };

    /// Builds the runtime and the game on the given stage. Throws std::runtime_error with a
    /// readable message when the stage cannot be played.
    explicit StageRun(const Options& opts);
    ~StageRun();
    StageRun(const StageRun&) = delete;
    StageRun& operator=(const StageRun&) = delete;

    /// Ticks played so far; the next step plays tick() + 1 (the first tick is 1).
    long tick() const { return tick_; }
    /// Plays one tick, with the press queued by press() just before it and its release just
    /// before the tick after. Returns outcome() == Playing.
    bool step();
    /// Plays until the given tick is done or the run ends.
    bool runTo(long tick);
    /// Queues a press at the centre of panel (row, col), 1-based, before the next tick.
    void press(int row, int col);
    /// Queues a press at a design-stage point before the next tick.
    void pressAt(int x, int y);
    /// Panels the player stood on so far, bit (row - 1) * cols + (col - 1).
    uint64_t panelsVisited() const { return visited_; }
    /// Whether the last press started a quarter turn (false: the rules refused it).
    bool lastPressTurned() const { return lastPressTurned_; }
    Outcome outcome() const { return outcome_; }
    /// Tick at which the outcome came (0 while playing).
    long outcomeTick() const { return outcomeTick_; }
    /// First tick of play (the count-down over), 0 before it.
    long playStart() const { return playStart_; }
    /// True when a press before the next tick would be taken (play running, no turn).
    bool canPress() const;
    int rows() const;
    int cols() const;
    /// Design-stage point of the centre of panel (row, col), as a tap gives it.
    void tapPoint(int row, int col, int& x, int& y) const;
    /// Panel (row, col) under a design-stage point; false when none.
    bool panelAt(int x, int y, int& row, int& col) const;
    /// The game clock in seconds (whole seconds plus the frames of the running one).
    double clockSeconds() const;
    /// A hash of everything that decides the rest of the run: panels, gimmicks, characters,
    /// drops, the scene's state and every display object's look. Two runs with the same
    /// hash at the same tick play on alike.
    uint64_t stateHash() const;
    SlideScene* scene() const;

  private:
    std::string saveDir_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::shared_ptr<Main> main_;
    long tick_ = 0;
    long playStart_ = 0;
    Outcome outcome_ = Outcome::Playing;
    long outcomeTick_ = 0;
    bool pressQueued_ = false, releaseQueued_ = false, lastPressTurned_ = false;
    int pressX_ = 0, pressY_ = 0;
    uint64_t visited_ = 0;
};
