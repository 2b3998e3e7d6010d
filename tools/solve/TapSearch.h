#pragma once
// Searches the taps that clear a stage by number of taps, and proves the least number within
// a bound: every sequence of taps on a grid of ticks, clearing within the first `boundSeconds`
// of play, is tried with fewer taps first.
//
// A run branches by forking its process (copy-on-write snapshots of the whole game); each
// branch taps one panel, the parent plays on untapped. Runs meet again often (a panel turned
// at two nearby ticks away from the walker leaves the same board and walker), so every
// branch point records the state's hash with the taps still to spend in a table shared by
// all processes: a state reached again at the same tick with no more taps to spend has
// nothing new to show and ends there. Many processes run at once, up to `threads`.
#include <cstdint>
#include <string>
#include <vector>

#include "StageRun.h"

struct Tap {
    long tick = 0;  ///< pressed just before this tick (ticks counted from 1 at start-up)
    int row = 0, col = 0;
    int x = 0, y = 0;  ///< the design-stage point of the press (the panel's centre)
};

struct SearchOptions {
    int grid = 3;                ///< ticks between tap times tried (from the first tick of play)
    double boundSeconds = 40;    ///< a solution clears within this much play
    int maxTaps = 6;             ///< gives up beyond this many taps
    int threads = 12;            ///< processes simulating at once
    int tableBits = 24;          ///< 2^bits entries in the state table (16 bytes each)
    bool progress = false;       ///< a progress line on standard error every second
    double firstTapSeconds = 0;  ///< taps are tried from this far into play (0: its first tick)
    double timeLimit = 0;        ///< seconds, 0 none: past it the search ends with what it proved
    int solutions = 1;           ///< solutions of the least count to collect before stopping
};

struct SearchResult {
    bool found = false;
    int leastTaps = -1;     ///< proven least taps (when found)
    std::vector<Tap> taps;  ///< one solution with that many taps (the first found)
    std::vector<std::vector<Tap>> solutions;  ///< up to SearchOptions::solutions of them
    std::vector<long> clearTicks;             ///< their clear ticks
    long clearTick = 0;
    long playStart = 0;
    long boundTick = 0;   ///< last tick a solution may clear on
    int provenBelow = 0;  ///< no solution with fewer taps than this within the bound
    uint64_t branches = 0, ticks = 0, states = 0, merged = 0;
    bool tableFull = false;  ///< some states found no room (only slower, never wrong)
    bool timedOut = false;   ///< stopped at the time limit while trying provenBelow taps
    double seconds = 0;
};

class TapSearch {
  public:
    /// Runs the search on the stage in a forked process tree; the caller's process is left
    /// as it was. Throws std::runtime_error when the stage cannot be built.
    static SearchResult run(const StageRun::Options& stage, const SearchOptions& opts);
};
