#pragma once
// The designer's check of one stage and its recorded solution: the least-taps proof, each
// tap's window, the whole solution moved, no taps, the clear and target times, what each
// gimmick kind does to the answer, and how much of the board is used.
#include <string>
#include <vector>

#include "ReplayPool.h"
#include "StageSheetInfo.h"
#include "TapSearch.h"
#include "WallCut.h"

struct CheckOptions {
    SearchOptions search;
    bool prove = true;     ///< run the least-taps proof
    bool ablate = true;    ///< prove again with each gimmick kind emptied
    int windowReach = 72;  ///< ticks a window is looked for on each side of a tap
    int shift = 6;         ///< ticks the whole solution is moved each way
    long maxTick = 3000;   ///< the recorded solution and no taps are played this long
    /// A moved tap (or the moved solution) still clears if it clears at most this many ticks
    /// after the recorded solution does (10 s): a walker left standing would play forever.
    long laterClear = 240;
};

/// Where a tap may land with the others held: earliest..latest tick that still clears.
struct TapWindow {
    long earliest = 0, latest = 0;
    bool earliestAtReach = false, latestAtReach = false;  ///< the look stopped, not a failure
    bool earliestRefused = false;  ///< earlier, the press falls in the turn of the tap before
    long width() const { return latest - earliest + 1; }
};

struct Ablation {
    std::string kind;
    bool found = false;
    int leastTaps = -1;
    int provenBelow = 0;
};

struct StageReport {
    std::string name;  ///< "stage N" or the sheet file
    int stage = 0;
    std::string sheetDigest;
    int rows = 0, cols = 0;
    bool red = false;
    std::vector<std::string> gimmicks;
    bool proved = false;
    SearchResult proof;
    SearchOptions proofOptions;
    std::vector<Tap> taps;  ///< the recorded solution
    std::string solutionLabel = "recorded solution";
    ReplayResult recorded, noTaps, earlier, later;
    bool shiftRefused = false;
    std::vector<TapWindow> windows;
    int filledPanels = 0;  ///< wall, gimmick or the walker's path
    double targetExact = 0;
    int targetSeconds = 0;
    std::vector<Ablation> ablations;
    WallCut::Result cut;  ///< the wall cut's lower bound on the taps
    bool cutDone = false;

    /// The human target: the recorded clear time, 1 s per tap, 0.2 s per panel to read the
    /// board, rounded up to whole seconds.
    static int targetFor(double clearSeconds, int taps, int panels, double* exact = nullptr);
    /// The report as text for a terminal.
    std::string text() const;
    /// The wall cut's line of text().
    std::string cutText() const;
    /// The least-taps lines of text() alone.
    std::string proofText() const;
};

class StageCheck {
  public:
    /// Checks a stage (sheetText from assets or a file) with its recorded taps.
    static StageReport run(const StageRun::Options& stage, const std::string& sheetText,
                           const std::vector<Tap>& taps, const CheckOptions& opts);
    /// Each tap's window (see TapWindow), by replays only.
    static std::vector<TapWindow> windows(const StageRun::Options& stage,
                                          const std::vector<Tap>& taps, long limit,
                                          const CheckOptions& opts);
};
