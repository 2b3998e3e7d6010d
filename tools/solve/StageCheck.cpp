/*
 * Replays and searches one stage and gathers the answers in a StageReport, which turns itself into
 * text without playing anything more. run() plays the recorded taps first, because the tick at
 * which they clear sets how long the shifted solutions and the windows are played. The least-taps
 * proof comes before the ablations, since its answer caps their searches. Replays go to ReplayPool
 * in batches, and a result is matched to its case by position.
 */
#include "StageCheck.h"

#include <cmath>
#include <sstream>

namespace {

std::vector<Tap> moved(std::vector<Tap> taps, std::size_t i, long by) {
    taps[i].tick += by;
    return taps;
}

std::string seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f s", s);
    return b;
}

std::string outcomeText(const ReplayResult& r) {
    switch (r.outcome) {
        case StageRun::Outcome::Cleared:
            return "clears at tick " + std::to_string(r.tick) + " (clock " + seconds(r.clock) + ")";
        case StageRun::Outcome::Died:
            return "the walker dies at tick " + std::to_string(r.tick);
        default:
            return "does not clear";
    }
}

}  // namespace

// Adds the parts unrounded, then rounds up. A clear at 10 s with 3 taps on 20 panels gives 10 + 3
// + 4 = 17. The 1e-9 comes off first because 0.2 has no exact binary form: a sum that lands a hair
// above 17 would otherwise become 18. A null exact is allowed.
int StageReport::targetFor(double clearSeconds, int taps, int panels, double* exact) {
    const double t = clearSeconds + 1.0 * taps + 0.2 * panels;
    if (exact) *exact = t;
    return static_cast<int>(std::ceil(t - 1e-9));
}

// Walks outward from each tap in both directions until the first offset that fails, so a window is
// one unbroken run of ticks. Offset 0 is not replayed here: the taps as given are taken to clear.
// One tap moves in a case, the others keep their ticks.
std::vector<TapWindow> StageCheck::windows(const StageRun::Options& stage,
                                           const std::vector<Tap>& taps, long limit,
                                           const CheckOptions& o) {
    std::vector<TapWindow> w(taps.size());
    // Looked for outward in rounds of eight ticks a side, all sides of all taps at once.
    constexpr int kRound = 8;
    struct Side {
        std::size_t tap;
        int dir;
        long reach = 0;  ///< last offset that cleared
        bool open = true;
        bool refused = false;
    };
    std::vector<Side> sides;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        sides.push_back({i, -1});
        sides.push_back({i, +1});
    }
    while (true) {
        std::vector<std::vector<Tap>> cases;
        std::vector<std::pair<std::size_t, long>> of;  // side, offset
        for (std::size_t s = 0; s < sides.size(); ++s) {
            if (!sides[s].open) continue;
            for (int k = 1; k <= kRound && sides[s].reach + k <= o.windowReach; ++k) {
                const long off = sides[s].reach + k;
                cases.push_back(moved(taps, sides[s].tap, sides[s].dir * off));
                of.push_back({s, off});
            }
        }
        if (cases.empty()) break;
        auto res = ReplayPool::run(stage, cases, limit, o.search.threads);
        // A side's results come in order of growing offset, and the first failure ends it. If
        // offsets 1 to 5 clear, 6 fails and 7 clears, reach stays 5. Without this flag the clear
        // at 7 would raise reach over the gap.
        std::vector<bool> stopped(sides.size(), false);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            Side& s = sides[of[c].first];
            if (stopped[of[c].first]) continue;
            if (res[c].cleared() && !res[c].refused) {
                s.reach = of[c].second;
            } else {
                stopped[of[c].first] = true;
                s.open = false;
                s.refused = res[c].refused;
            }
        }
        // A side that cleared all the way closes without a failure, so refused stays false. Each
        // round thus moves an open side outward or closes it, which is what ends the loop.
        for (auto& s : sides)
            if (s.open && s.reach >= o.windowReach) s.open = false;
    }
    // Turns the two offsets into ticks: a tap at 100 with reaches 12 and 20 gets the window
    // 88..120, 33 ticks wide. A refusal is kept for the earlier side only.
    for (const Side& s : sides) {
        TapWindow& tw = w[s.tap];
        if (s.dir < 0) {
            tw.earliest = taps[s.tap].tick - s.reach;
            tw.earliestAtReach = s.reach >= o.windowReach;
            tw.earliestRefused = s.refused;
        } else {
            tw.latest = taps[s.tap].tick + s.reach;
            tw.latestAtReach = s.reach >= o.windowReach;
        }
    }
    return w;
}

StageReport StageCheck::run(const StageRun::Options& stage, const std::string& sheetText,
                            const std::vector<Tap>& taps, const CheckOptions& o) {
    StageReport r;
    r.stage = stage.stage;
    r.name = stage.stage ? "stage " + std::to_string(stage.stage) : "the sheet";
    StageSheetInfo info(sheetText);
    r.sheetDigest = info.digest();
    r.rows = info.rows;
    r.cols = info.cols;
    r.red = info.red;
    r.gimmicks = info.present;
    r.taps = taps;
    // The wall cut is a matter of milliseconds; every report has it.
    r.cut = WallCut::solve(WallCut::fromStage(stage));
    r.cutDone = true;

    // The recorded solution, no taps, and all taps moved each way.
    std::vector<Tap> early = taps, late = taps;
    for (auto& t : early) t.tick -= o.shift;
    for (auto& t : late) t.tick += o.shift;
    auto res = ReplayPool::run(stage, {taps, {}}, o.maxTick, o.search.threads);
    r.recorded = res[0];
    r.noTaps = res[1];
    // With the default laterClear, a recorded clear at tick 500 makes the limit 740; without a
    // clear there is nothing to count from and maxTick stays.
    const long limit = r.recorded.cleared() ? r.recorded.tick + o.laterClear : o.maxTick;
    res = ReplayPool::run(stage, {early, late}, limit, o.search.threads);
    r.earlier = res[0];
    r.later = res[1];
    r.shiftRefused = res[0].refused || res[1].refused;
    if (!taps.empty()) r.windows = windows(stage, taps, limit, o);

    // One bit per panel, so the board may hold at most 64. The two masks are joined before
    // counting, so a panel with a wall that the walker also crosses counts once: 0110 and 0011
    // give 0111, three panels.
    uint64_t used = info.filledPanels | r.recorded.panelsVisited;
    for (int b = 0; b < r.rows * r.cols; ++b)
        if (used >> b & 1) ++r.filledPanels;
    if (r.recorded.cleared())
        r.targetSeconds = StageReport::targetFor(r.recorded.clock, static_cast<int>(taps.size()),
                                                 r.rows * r.cols, &r.targetExact);

    r.proofOptions = o.search;
    if (o.prove) {
        r.proof = TapSearch::run(stage, o.search);
        r.proved = true;
    }
    if (o.ablate) {
        // Emptied, does the answer change? Searched up to the least taps known, so that a
        // board that needs more (or cannot be cleared) costs no more than the proof.
        const int cap =
            r.proved && r.proof.found ? r.proof.leastTaps : static_cast<int>(taps.size());
        for (const std::string& kind : info.present) {
            StageRun::Options s = stage;
            s.stage = 0;
            s.sheetText = info.without(kind);
            SearchOptions so = o.search;
            so.maxTaps = cap;
            so.progress = false;
            Ablation a;
            a.kind = kind;
            SearchResult sr = TapSearch::run(s, so);
            a.found = sr.found;
            a.leastTaps = sr.leastTaps;
            a.provenBelow = sr.provenBelow;
            r.ablations.push_back(a);
        }
    }
    return r;
}

std::string StageReport::text() const {
    std::ostringstream s;
    const int panels = rows * cols;
    s << name << ": " << cols << " x " << rows << " panels" << (red ? ", red look" : "")
      << "; gimmicks: ";
    if (gimmicks.empty()) s << "walls only";
    for (std::size_t i = 0; i < gimmicks.size(); ++i) s << (i ? ", " : "") << gimmicks[i];
    s << "\n";
    s << proofText();
    if (cutDone) s << "  " << cutText() << "\n";
    s << "  " << solutionLabel << " (" << taps.size() << " taps):";
    for (const Tap& t : taps) s << " " << t.tick << ":" << t.x << ":" << t.y;
    s << "\n    " << outcomeText(recorded) << "; play begins at tick " << recorded.playStart
      << "\n";
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const TapWindow& w = windows[i];
        // SHORT marks a tap with fewer than 6 ticks to spare on either side: at tick 100 a window
        // of 95..130 is short, since only 5 ticks lie before the tap.
        s << "    tap " << i + 1 << " at " << taps[i].tick << ": window " << w.earliest
          << (w.earliestAtReach ? "(or earlier)" : "") << ".." << w.latest
          << (w.latestAtReach ? "(or later)" : "") << ", " << w.width() << " ticks ("
          << taps[i].tick - w.earliest << " before, " << w.latest - taps[i].tick << " after)"
          << (w.earliestRefused
                  ? "; earlier the press is refused (play not begun, or the turn before)"
                  : "")
          << (taps[i].tick - w.earliest >= 6 && w.latest - taps[i].tick >= 6 ? "" : "  SHORT")
          << "\n";
    }
    if (!taps.empty() && taps.front().tick - recorded.playStart < 48)
        s << "    first tap comes " << taps.front().tick - recorded.playStart
          << " ticks after play begins (under 2 s)\n";
    s << "  all taps 6 ticks earlier: " << (earlier.refused ? "refused, " : "")
      << outcomeText(earlier)
      << "\n  all taps 6 ticks later: " << (later.refused ? "refused, " : "") << outcomeText(later)
      << "\n  no taps: " << outcomeText(noTaps) << "\n";
    if (recorded.cleared()) {
        char b[64];
        std::snprintf(b, sizeof b, "%.2f", targetExact);
        s << "  clear time " << seconds(recorded.clock) << "; target " << targetSeconds
          << " s = ceil(" << seconds(recorded.clock) << " + " << taps.size() << " taps x 1 s + "
          << panels << " panels x 0.2 s = " << b << ")\n";
    }
    // Doubling avoids integer division: 10 of 21 panels gives 20 < 21 and is under half, whereas
    // 21 / 2 would round to 10 and pass.
    s << "  panels with a wall, a gimmick or the walker's path: " << filledPanels << " of "
      << panels << (2 * filledPanels >= panels ? "" : "  UNDER HALF") << "\n";
    // provenBelow is the lowest count not ruled out, so the last one that was is one less: 5
    // prints as up to 4 taps.
    for (const Ablation& a : ablations) {
        s << "  without " << a.kind << ": ";
        if (a.found)
            s << "least " << a.leastTaps << " taps"
              << (proof.found && a.leastTaps == proof.leastTaps ? " (unchanged)" : " (changed)");
        else
            s << "no solution with up to " << a.provenBelow - 1 << " taps (changed)";
        s << "\n";
    }
    return s.str();
}

std::string StageReport::cutText() const {
    if (!cut.reachable) return "wall cut: no turns of the panels open a way to the goal";
    std::string t = "wall cut: at least " + std::to_string(cut.bound) + " taps (full walls alone";
    // Panels are indexed row by row from 0. On a board 5 wide, index 7 is 7 / 5 + 1 = row 2 and 7
    // % 5 + 1 = column 3, printed as 2,3. Panels that need no turn are left out.
    for (std::size_t i = 0; i < cut.turns.size(); ++i)
        if (cut.turns[i])
            t += "; panel " + std::to_string(i / cols + 1) + "," + std::to_string(i % cols + 1) +
                 " x" + std::to_string(cut.turns[i]);
    return t + ")";
}

// Returns an empty string when no proof ran, so text() can append it unconditionally. Each of the
// three endings leaves a bracket open, and the shared line after them finishes the sentence with
// the limits the proof holds under.
std::string StageReport::proofText() const {
    std::ostringstream s;
    if (proved) {
        s << "  least taps: ";
        if (proof.found)
            s << proof.leastTaps << " (proven: no solution with fewer taps";
        else if (proof.timedOut)
            s << "at least " << proof.provenBelow << ", time limit reached while trying "
              << proof.provenBelow << " taps (proven: no solution with fewer taps";
        else
            s << "none found with up to " << proofOptions.maxTaps << " taps (proven";
        s << " clears within the first " << proofOptions.boundSeconds << " s of play, taps every "
          << proofOptions.grid << " ticks on any panel; " << seconds(proof.seconds) << ", "
          << proof.ticks << " ticks simulated, " << proof.branches << " branches, " << proof.merged
          << " met again" << (proof.tableFull ? ", state table full" : "") << ")\n";
        if (proof.found) {
            s << "  a least solution:";
            for (const Tap& t : proof.taps) s << " " << t.tick << ":" << t.x << ":" << t.y;
            s << "  (clears at tick " << proof.clearTick << ")\n";
        }
    }
    return s.str();
}
