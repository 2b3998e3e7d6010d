// The stage solver on small boards: the proof of the least taps, the replays it is checked
// with, the state table's merges, each tap's window and the target rule.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReplayPool.h"
#include "SharedArena.h"
#include "SolveFixtures.h"
#include "StageCheck.h"
#include "StageSheetInfo.h"
#include "TapSearch.h"

namespace {

using solvetest::fixture;
using solvetest::quick;

StageRun::Options sheetStage(const std::string& name) { return solvetest::sheetOf(fixture(name)); }

}  // namespace

// solve_one_turn: a wall right of the start; one turn of the start panel opens the way.
// solve_two_turns: the goal lies under a walled-off panel; two turns are needed.
TEST(TapSearch, ProvesTheLeastTapsAndItsSolutionClearsInTheGame) {
    struct Case {
        const char* sheet;
        int least;
    };
    for (const Case& c : {Case{"solve_one_turn", 1}, Case{"solve_two_turns", 2}}) {
        SCOPED_TRACE(c.sheet);
        const auto stage = sheetStage(c.sheet);
        const SearchResult r = TapSearch::run(stage, quick(12, 3));
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r.leastTaps, c.least);
        EXPECT_EQ(r.provenBelow, c.least);
        ASSERT_EQ(r.taps.size(), static_cast<std::size_t>(c.least));
        EXPECT_LE(r.clearTick, r.boundTick);
        for (const Tap& t : r.taps) EXPECT_GT(t.tick, r.playStart);
        // Replayed as presses at the reported points, the solution clears on the same tick.
        const auto res = ReplayPool::run(stage, {r.taps, {}}, 3000, 2);
        EXPECT_TRUE(res[0].cleared());
        EXPECT_EQ(res[0].tick, r.clearTick);
        EXPECT_FALSE(res[1].cleared());
    }
}

TEST(TapSearch, StatesWhatItProvedWhenItFindsNone) {
    // Fewer taps than needed: no solution, and the proof covers every count below the most.
    const SearchResult r = TapSearch::run(sheetStage("solve_two_turns"), quick(12, 1));
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.provenBelow, 2);
    EXPECT_FALSE(r.timedOut);
    // A bound too short for the walk: none with the taps that suffice otherwise.
    const SearchResult s = TapSearch::run(sheetStage("solve_two_turns"), quick(1, 2));
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.provenBelow, 3);
}

// The search ends a line of play that meets a state met before at the same tick. That is
// sound only if equal hashes mean equal futures: two runs tapped at different ticks whose
// hashes meet must play on tick for tick alike.
TEST(TapSearch, RunsWhoseStatesMeetPlayOnAlike) {
    const auto stage = sheetStage("solve_two_turns");
    constexpr int kTicks = 400;
    struct Trace {
        uint64_t hash[kTicks + 1];
        int outcome;
    };
    // The start panel turned early or three ticks later: the walker stands boxed in until
    // the turn, so the two boards meet once both turns are done.
    const std::vector<std::pair<long, long>> pairs = {{170, 173}, {200, 203}};
    SharedArena arena(sizeof(Trace) * 2 * pairs.size());
    auto* traces = arena.as<Trace>();
    int met = 0;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        for (int k = 0; k < 2; ++k) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                StageRun run(stage);
                Trace& tr = traces[2 * p + k];
                const long at = k ? pairs[p].second : pairs[p].first;
                for (long t = 1; t <= kTicks; ++t) {
                    if (t == at) run.press(1, 1);
                    run.step();
                    tr.hash[t] = run.stateHash() ^ static_cast<uint64_t>(run.outcome());
                }
                tr.outcome = static_cast<int>(run.outcome());
                _exit(0);
            }
            waitpid(pid, nullptr, 0);
        }
        const Trace& a = traces[2 * p];
        const Trace& b = traces[2 * p + 1];
        long first = 0;
        for (long t = pairs[p].second + 1; t <= kTicks && !first; ++t)
            if (a.hash[t] == b.hash[t]) first = t;
        if (!first) continue;
        ++met;
        for (long t = first; t <= kTicks; ++t) ASSERT_EQ(a.hash[t], b.hash[t]) << "tick " << t;
        EXPECT_EQ(a.outcome, b.outcome);
    }
    EXPECT_GT(met, 0) << "no pair of runs met: the fixture no longer shows a merge";
}

TEST(StageCheck, WindowsEndWhereTheTapStopsClearing) {
    const auto stage = sheetStage("solve_one_turn");
    const SearchResult r = TapSearch::run(stage, quick(12, 1));
    ASSERT_TRUE(r.found);
    CheckOptions o;
    o.search = quick(12, 1);
    o.windowReach = 40;
    const auto taps = r.taps;
    const auto w = StageCheck::windows(stage, taps, 3000, o);
    ASSERT_EQ(w.size(), 1u);
    // The first tick of play is the earliest tap the game takes.
    EXPECT_EQ(w[0].earliest, r.playStart + 1);
    EXPECT_TRUE(w[0].earliestRefused);
    // Every tick inside clears; the ticks just outside do not (or lie past the reach).
    std::vector<std::vector<Tap>> cases;
    for (long t = w[0].earliest; t <= w[0].latest + 1; ++t)
        cases.push_back({{t, 1, 1, taps[0].x, taps[0].y}});
    const auto res = ReplayPool::run(stage, cases, 3000, 4);
    for (std::size_t i = 0; i + 1 < res.size(); ++i)
        EXPECT_TRUE(res[i].cleared()) << "tick " << cases[i][0].tick;
    if (!w[0].latestAtReach) {
        EXPECT_FALSE(res.back().cleared());
    }
}

TEST(StageReport, TargetIsClearTimePlusASecondATapPlusAFifthOfASecondAPanel) {
    struct Case {
        double clear;
        int taps, panels, target;
    };
    for (const Case& c : {Case{2.42, 1, 2, 4}, Case{5.0, 2, 4, 8}, Case{4.2, 2, 4, 7},
                          Case{28.58, 3, 30, 38}, Case{10.0, 0, 5, 11}}) {
        EXPECT_EQ(StageReport::targetFor(c.clear, c.taps, c.panels), c.target)
            << c.clear << " s, " << c.taps << " taps, " << c.panels << " panels";
    }
}

TEST(StageSheetInfo, NamesTheGimmicksAndEmptiesOneKind) {
    // Stairs (16) in one panel, a jump pad (23 turned once: 39) in another, start and goal.
    const std::string sheet =
        "0,0,0,4,0,0,0,0\r0,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r0,99,0,0,0,0,0,0\r"
        "16,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,39\r0,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r"
        "0,0,0,0,0,0,0,0\r0,0,0,0,0,17,0,0\r1,1,1,1\r1,1,1,1\r0,0,0,0,0,0,0,0\r0,0\r";
    StageSheetInfo info(sheet);
    EXPECT_EQ(info.cols, 2);
    EXPECT_EQ(info.rows, 2);
    EXPECT_EQ(info.present, (std::vector<std::string>{"half walls", "stairs", "jump pads"}));
    const StageSheetInfo without(info.without("jump pads"));
    EXPECT_EQ(without.present, (std::vector<std::string>{"half walls", "stairs"}));
    EXPECT_EQ(StageSheetInfo(info.without("half walls")).present,
              (std::vector<std::string>{"stairs", "jump pads"}));
    EXPECT_NE(without.digest(), info.digest());
    EXPECT_THROW(StageSheetInfo("0,0\r0,0\r"), std::runtime_error);
}
