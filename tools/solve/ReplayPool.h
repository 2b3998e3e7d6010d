#pragma once
// Plays many tap sequences on one stage at once: the stage is built once, played up to each
// sequence's first tap and forked there, so sequences share the play before their taps.
#include <cstdint>
#include <vector>

#include "StageRun.h"
#include "TapSearch.h"

struct ReplayResult {
    StageRun::Outcome outcome = StageRun::Outcome::Playing;
    long tick = 0;         ///< tick of the outcome (0: still playing at the limit)
    double clock = 0;      ///< the game clock at the outcome, seconds
    bool refused = false;  ///< a press was refused by the rules (a turn was running)
    uint64_t panelsVisited = 0;
    long playStart = 0;
    bool played = false;  ///< the case's process finished and wrote this
    bool cleared() const { return outcome == StageRun::Outcome::Cleared; }
};

class ReplayPool {
  public:
    /// Plays each sequence (presses at each Tap's tick, x, y) until it ends or `maxTick`.
    static std::vector<ReplayResult> run(const StageRun::Options& stage,
                                         const std::vector<std::vector<Tap>>& cases, long maxTick,
                                         int threads);
};
