/*
 * Judges a stage by replaying, searching and comparing, and turns the findings into table cells
 * and failure lines. order() and needs() play variants of the stage; shape() reduces it to keys
 * that copyOf() and copies() compare without playing. shape() and smallestGimmick() bring their
 * run through toScene() before they read the board, since the scene is missing until loading is
 * past. A Stage only holds such results: failures() decides what is unmet, and met() asks it.
 */
#include "StageMeasures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "ReplayPool.h"
#include "StageSheetInfo.h"
#include "WallCut.h"
#include "game/SlideScene.h"
#include "gimim/Gim.h"
#include "platform/DisplayObjectContainer.h"

namespace {

constexpr int kTicksPerSecond = 24;
/// A gimmick reads at a glance from about this size on the screen, in pixels.
constexpr double kReadablePixels = 19.5;
/// Beyond this many taps the orders (9! and more) are too many to play.
constexpr std::size_t kMostOrderedTaps = 8;

/// A built run of the stage with its game scene up (the loading screen past).
void toScene(StageRun& run) {
    // The 400 steps bound the wait, so a stage that never brings up its scene ends in the
    // exception and not in an endless loop.
    for (int i = 0; i < 400 && !run.scene(); ++i) run.step();
    if (!run.scene()) throw std::runtime_error("the stage has no game scene");
}

/// One panel's sides and cells as a key: per side F full, h half, . open.
std::string panelKey(const WallCut::PanelWalls& w, const std::vector<int>& cells, bool mirrored) {
    // A panel with side 0 full, side 2 half and the cells 0 and 3 gives F.h.,0,3; where the commas
    // and the closing semicolon keep neighbouring numbers and panels from running together.
    std::string k;
    // 4 - d swaps left and right only because the two constants add up to 4; a new numbering would
    // break the mirrored keys.
    for (int d = 0; d < 4; ++d) {
        // Mirrored left to right, the left side is read where the right one stood.
        const int from = mirrored && (d == WallCut::LEFT || d == WallCut::RIGHT) ? 4 - d : d;
        k += w.full[from] ? 'F' : w.half[from] ? 'h' : '.';
    }
    for (int c : cells) k += "," + std::to_string(c);
    return k + ";";
}

bool emptyPanel(const WallCut::PanelWalls& w, const std::vector<int>& cells) {
    for (int d = 0; d < 4; ++d)
        if (w.full[d] || w.half[d]) return false;
    return std::all_of(cells.begin(), cells.end(), [](int c) { return c == 0; });
}

}  // namespace

StageMeasures::Smallest StageMeasures::smallestGimmick(const StageRun::Options& stage) {
    // The kinds a player must read in a cell; walls, frame pieces, holes, the goal and the
    // stair steps (hidden spikes) are left out.
    static const std::pair<int, const char*> kNames[] = {
        {Gim::KIND_STAIRS, "stairs"},
        {Gim::KIND_SPIKE_STRIP, "spike strip"},
        {Gim::KIND_SIDE_SPIKE, "side spike"},
        {Gim::KIND_STICKY, "sticky pad"},
        {Gim::KIND_JUMP, "jump pad"},
        {Gim::KIND_COUNTDOWN_STAIRS, "countdown stairs"},
        {Gim::KIND_DRIPPER, "poison dripper"},
        {Gim::KIND_WARP, "warp"},
        {Gim::KIND_POLE, "pole"},
        {Gim::KIND_SPIN_BUTTON, "all-spin button"},
    };
    StageRun run(stage);
    toScene(run);
    // A few ticks more: the reading marks show from the first tick after the build.
    for (int i = 0; i < 3; ++i) run.step();
    Smallest out;
    const SlideScene& s = *run.scene();
    for (const auto& row : s.instancesGimObj)
        for (const auto& g : row) {
            if (!g) continue;
            const char* name = nullptr;
            for (const auto& [kind, n] : kNames)
                if (g->shurui == kind) name = n;
            if (!name) continue;
            // What shows: the visible children's bounds on the screen.
            bool any = false;
            rt::Rect u{};
            for (const auto& ch : g->children()) {
                if (!ch->visible) continue;
                const rt::Rect b = ch->getBounds(nullptr);
                // Both sides must be zero to skip a child, so a thin line with one zero side still
                // counts.
                if (b.width <= 0 && b.height <= 0) continue;
                if (!any) {
                    u = b;
                } else {
                    // The far edges are worked out before u.x and u.y move. With u from 10 to 30
                    // and b from 25 to 40, x1 is 40 and the width 30; after a change of u.x, u.x +
                    // u.width would no longer be the old right edge.
                    const double x1 = std::max(u.x + u.width, b.x + b.width);
                    const double y1 = std::max(u.y + u.height, b.y + b.height);
                    u.x = std::min(u.x, b.x);
                    u.y = std::min(u.y, b.y);
                    u.width = x1 - u.x;
                    u.height = y1 - u.y;
                }
                any = true;
            }
            if (!any) continue;
            const double px = std::max(u.width, u.height);
            if (out.kind.empty() || px < out.pixels) out = {name, px};
        }
    return out;
}

StageMeasures::Order StageMeasures::order(const StageRun::Options& stage,
                                          const std::vector<Tap>& taps, long limit, int threads) {
    Order o;
    // Below three taps the counts stay 0 and met() is true, so short solutions do not fail this
    // measure.
    o.applies = taps.size() >= 3;
    if (!o.applies) return o;
    if (taps.size() > kMostOrderedTaps)
        throw std::runtime_error("the order measure plays at most " +
                                 std::to_string(kMostOrderedTaps) + " taps");
    // The points as ids, so that taps on one panel make one order, not several alike.
    std::vector<std::pair<int, int>> points;
    std::vector<int> ids;
    for (const Tap& t : taps) {
        // The taps A, B, A get the ids 0, 1, 0 and so 3 distinct orders instead of 6. Two taps
        // share an id only when x and y are both equal.
        auto it = std::find(points.begin(), points.end(), std::make_pair(t.x, t.y));
        ids.push_back(static_cast<int>(it - points.begin()));
        if (it == points.end()) points.push_back({t.x, t.y});
    }
    const std::vector<int> recorded = ids;
    // next_permutation steps upward and stops after the highest order, so it must start from the
    // sorted ids to reach them all; the recorded order is copied beforehand because the sort
    // destroys it.
    std::sort(ids.begin(), ids.end());
    std::vector<std::vector<Tap>> cases;
    std::vector<bool> isRecorded;
    do {
        std::vector<Tap> c = taps;
        for (std::size_t i = 0; i < c.size(); ++i) {
            c[i].x = points[ids[i]].first;
            c[i].y = points[ids[i]].second;
        }
        cases.push_back(c);
        isRecorded.push_back(ids == recorded);
    } while (std::next_permutation(ids.begin(), ids.end()));
    const auto res = ReplayPool::run(stage, cases, limit, threads);
    o.orders = static_cast<int>(cases.size());
    // The recorded order is counted too. With 6 orders, met() allows 2 to clear; with the 3 orders
    // of A, B, A, a clearing recorded order uses up the whole allowance.
    for (std::size_t i = 0; i < res.size(); ++i) {
        if (!res[i].cleared() || res[i].refused) continue;
        ++o.clearing;
        if (!isRecorded[i] && o.otherClearing.empty()) o.otherClearing = cases[i];
    }
    return o;
}

std::vector<StageMeasures::Need> StageMeasures::needs(const StageRun::Options& stage,
                                                      const std::string& sheetText,
                                                      const std::vector<Tap>& solution, int least,
                                                      const SearchOptions& search, bool noSearch) {
    // For each kind the cheap tests come first and the search last, and every path adds exactly
    // one Need. The sheet is emptied in a copy of the options, so one kind's board does not affect
    // the next.
    const StageSheetInfo info(sheetText);
    std::vector<Need> out;
    for (const std::string& kind : info.present) {
        Need n;
        n.kind = kind;
        StageRun::Options s = stage;
        s.stage = 0;
        s.sheetText = info.without(kind);
        const WallCut::Result cut = WallCut::solve(WallCut::fromStage(s));
        // The cut is a lower bound. If the walls alone need 4 taps and the stage's least is 3, the
        // answer must have changed, whatever a search would find.
        if (!cut.reachable || cut.bound > least) {
            n.verdict = Need::CHANGED;
            n.how = cut.reachable ? "walls need " + std::to_string(cut.bound) : "no way";
            out.push_back(n);
            continue;
        }
        SearchOptions so = search;
        so.progress = false;
        so.solutions = 1;
        // Does the solution still clear within the search's bound? Then the least is at most
        // `least`, and only fewer taps are left to look for; none when the walls need as many.
        bool stillClears = false;
        if (!solution.empty()) {
            const long maxTick = 3000;
            const ReplayResult r = ReplayPool::run(s, {solution}, maxTick, 1)[0];
            // Time counts from the start of play, as the search's does: a bound of 40 s allows 40
            // x 24 = 960 ticks after playStart. A later clear proves nothing about a search that
            // stops there.
            stillClears =
                r.cleared() && !r.refused &&
                r.tick - r.playStart <= static_cast<long>(so.boundSeconds * kTicksPerSecond);
        }
        // Here the bound cannot exceed least any more, so it equals it: the solution caps the
        // answer from above, the walls from below.
        if (stillClears && cut.bound >= least) {
            n.verdict = Need::UNCHANGED;
            n.how = "the solution clears without it, walls need " + std::to_string(cut.bound);
            out.push_back(n);
            continue;
        }
        if (noSearch) {
            n.how = "walls need " + std::to_string(cut.bound);
            out.push_back(n);
            continue;
        }
        // With least 4 and a solution that still clears, up to 3 taps are tried and any find means
        // changed. Otherwise 4 is tried as well, and a least of 4 means unchanged.
        so.maxTaps = stillClears ? least - 1 : least;
        if (so.maxTaps < 0) {
            n.verdict = Need::UNCHANGED;
            n.how = "the solution clears without it";
            out.push_back(n);
            continue;
        }
        const SearchResult r = TapSearch::run(s, so);
        if (r.found) {
            n.verdict = r.leastTaps == least ? Need::UNCHANGED : Need::CHANGED;
            n.how = "least " + std::to_string(r.leastTaps);
        } else if (r.timedOut) {
            n.how = "time limit at " + std::to_string(r.provenBelow) + " taps";
        } else if (stillClears) {
            n.verdict = Need::UNCHANGED;
            n.how = "the solution clears without it";
        } else {
            n.verdict = Need::CHANGED;
            // The bound is part of the claim: no run of so many taps clears within it.
            std::ostringstream how;
            how << "none with up to " << least << " in " << so.boundSeconds << " s";
            n.how = how.str();
        }
        out.push_back(n);
    }
    return out;
}

StageMeasures::Shape StageMeasures::shape(const StageRun::Options& stage,
                                          const std::string& sheetText,
                                          const std::vector<Tap>& solution,
                                          const std::string& name) {
    const StageSheetInfo info(sheetText);
    Shape sh;
    sh.name = name;
    StageRun run(stage);
    toScene(run);
    const WallCut::Board b = WallCut::fromScene(*run.scene());
    sh.cols = b.cols;
    for (int r = 1; r <= b.rows; ++r) {
        std::string key, mirrored;
        bool empty = true;
        for (int c = 1; c <= b.cols; ++c) {
            const WallCut::PanelWalls& w = b.panels[b.index(r, c)];
            const std::vector<int> cells = info.cellKinds(r, c, false);
            empty = empty && emptyPanel(w, cells);
            key += panelKey(w, cells, false);
            const int mc = b.cols + 1 - c;  // the panel that stands here mirrored
            mirrored += panelKey(b.panels[b.index(r, mc)], info.cellKinds(r, mc, true), true);
        }
        // Blank rows are dropped from both lists together, so boards that differ only in blank
        // rows compare equal and the lists stay in step.
        if (empty) continue;
        sh.rows.push_back(key);
        sh.mirroredRows.push_back(mirrored);
    }
    for (const Tap& t : solution) {
        int row = 0, col = 0;
        if (!run.panelAt(t.x, t.y, row, col))
            throw std::runtime_error(name + ": the tap at " + std::to_string(t.x) + "," +
                                     std::to_string(t.y) + " is on no panel");
        // Stored column first, the reverse of panelAt()'s arguments, because copyOf() mirrors the
        // first number and shifts the second.
        sh.panels.push_back({col, row});
    }
    return sh;
}

std::string StageMeasures::copyOf(const Shape& a, const Shape& b) {
    if (a.cols != b.cols) return "";
    if (a.rows == b.rows) return "the same board";
    if (a.rows == b.mirroredRows) return "the same board mirrored";
    if (a.panels.empty()) return "";
    // The sequences with their rows counted from the top one tapped: the same taps a row
    // further down are the same sequence.
    auto fromTop = [](std::vector<std::pair<int, int>> p, int mirrorCols) {
        // The panels (2,4), (3,5) become (2,0), (3,1); mirrored on 5 columns they become (4,0),
        // (3,1). Columns are not shifted, so the same taps a column further over count as
        // different.
        int top = p.front().second;
        for (const auto& q : p) top = std::min(top, q.second);
        for (auto& q : p) {
            q.second -= top;
            if (mirrorCols) q.first = mirrorCols + 1 - q.first;
        }
        return p;
    };
    const auto pa = fromTop(a.panels, 0);
    if (pa == fromTop(b.panels, 0)) return "the same panel sequence";
    if (pa == fromTop(b.panels, b.cols)) return "the same panel sequence mirrored";
    return "";
}

std::vector<std::string> StageMeasures::copies(const std::vector<Shape>& shapes) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            const std::string why = copyOf(shapes[i], shapes[j]);
            if (!why.empty()) out.push_back(shapes[i].name + " and " + shapes[j].name + ": " + why);
        }
    return out;
}

bool StageMeasures::Stage::met() const { return failures().empty(); }

std::vector<std::string> StageMeasures::Stage::failures() const {
    std::vector<std::string> f;
    if (!order.met())
        f.push_back("order: " + std::to_string(order.clearing) + " of " +
                    std::to_string(order.orders) + " orders clear");
    // An undecided need counts as a failure too.
    for (const Need& n : needs)
        if (!n.met())
            f.push_back("without " + n.kind + ": " +
                        (n.verdict == Need::UNCHANGED ? "unchanged" : "undecided") + " (" + n.how +
                        ")");
    for (const std::string& c : copies) f.push_back("near-copy of " + c);
    return f;
}

std::string StageMeasures::Stage::orderCell() const {
    if (!order.applies) return "–";
    // Two of 6 gives 2/6, three of 6 gives 3/6 MANY.
    return std::to_string(order.clearing) + "/" + std::to_string(order.orders) +
           (order.met() ? "" : " MANY");
}

std::string StageMeasures::Stage::needsCell() const {
    if (needs.empty()) return "–";
    std::string no, open;
    for (const Need& n : needs) {
        // A CHANGED kind also picks open here, but the next line adds nothing for it.
        std::string& to = n.verdict == Need::UNCHANGED ? no : open;
        if (n.verdict != Need::CHANGED) to += (to.empty() ? "" : ", ") + n.kind;
    }
    if (no.empty() && open.empty()) return "yes";
    std::string s;
    if (!no.empty()) s += "NOT " + no;
    if (!open.empty()) s += (s.empty() ? "" : "; ") + std::string("undecided ") + open;
    return s;
}

std::string StageMeasures::Stage::smallestCell() const {
    if (smallest.kind.empty()) return "–";
    // The flag looks at the unrounded size and still agrees with the number shown: 19.4 prints as
    // 19 SMALL, 19.5 as 20.
    return smallest.kind + " " + std::to_string(static_cast<int>(std::lround(smallest.pixels))) +
           (smallest.pixels < kReadablePixels ? " SMALL" : "");
}

std::string StageMeasures::Stage::copiesCell() const {
    if (copies.empty()) return "no";
    std::string s;
    // Copied, because the replacements edit it in place. A mirrored entry keeps its last word:
    // "stage 9: the same board mirrored" becomes "9 board mirrored".
    for (std::string c : copies) {
        // "stage 9: the same panel sequence" -> "9 panels"
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"stage ", ""},
                                       {": the same panel sequence", " panels"},
                                       {": the same board", " board"}}) {
            const auto at = c.find(from);
            if (at != std::string::npos) c.replace(at, from.size(), to);
        }
        s += (s.empty() ? "" : ", ") + c;
    }
    return "SAME AS " + s;
}
