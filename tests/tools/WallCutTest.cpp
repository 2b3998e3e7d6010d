// The wall cut: a lower bound on the taps of any clearing run from the board's full walls.
// It is only useful if it never exceeds the truth, so it is checked three ways: against a
// brute force over every assignment of turns on small boards, on sheets whose least taps the
// search proves, and on every stage against its recorded solution and its stored proof.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "StageSheetInfo.h"
#include "StageTable.h"
#include "TapSearch.h"
#include "WallCut.h"

namespace {

using W = WallCut;

std::string sourceRoot() { return std::string(KELVARA_SOURCE_ASSETS) + "/.."; }

W::Board blank(int rows, int cols) {
    W::Board b;
    b.rows = rows;
    b.cols = cols;
    b.panels.assign(rows * cols, W::PanelWalls{});
    return b;
}

int neighbourOf(const W::Board& b, int p, int d) {
    const int r = p / b.cols + (d == W::BOTTOM) - (d == W::TOP);
    const int c = p % b.cols + (d == W::RIGHT) - (d == W::LEFT);
    return r < 0 || r >= b.rows || c < 0 || c >= b.cols ? -1 : r * b.cols + c;
}

/// Whether the turns t (taps per panel) let the walker reach the goal or someone an
/// all-spin button: the model's rules written out plainly, panel by panel.
bool opens(const W::Board& b, const std::vector<int>& t) {
    const int n = b.rows * b.cols;
    auto sideOpen = [&](int p, int d) { return W::need(b.panels[p], d) <= t[p]; };
    auto reach = [&](std::vector<int> from, std::vector<int> fromSide) {
        std::vector<bool> seen(n, false);
        std::vector<int> todo;
        for (std::size_t i = 0; i < from.size(); ++i)
            if (fromSide[i] < 0 || sideOpen(from[i], fromSide[i])) {
                seen[from[i]] = true;
                todo.push_back(from[i]);
            }
        while (!todo.empty()) {
            const int p = todo.back();
            todo.pop_back();
            auto go = [&](int q) {
                if (q >= 0 && !seen[q]) {
                    seen[q] = true;
                    todo.push_back(q);
                }
            };
            for (int d = 0; d < 4; ++d) {
                const int q = neighbourOf(b, p, d);
                if (q < 0) continue;
                if (sideOpen(p, d) && sideOpen(q, (d + 2) % 4)) go(q);
                if (b.panels[p].carries && t[p] >= 1) go(q);
                if (b.panels[p].pole && d == W::TOP) go(q);
            }
            for (auto [a, z] : b.warps) {
                if (a == p) go(z);
                if (z == p) go(a);
            }
        }
        return seen;
    };
    if (b.startSide >= 0 && b.goalSide >= 0) return true;  // along the top of the frame
    const auto walker = reach({b.start}, {b.startSide});
    for (int p : b.buttons)
        if (walker[p]) return true;
    if (b.goalSide < 0 && walker[b.goal]) return true;
    if (b.goalSide >= 0 && walker[b.goal] && sideOpen(b.goal, b.goalSide)) return true;
    for (int d = 0; d < 4 && b.goalSide < 0; ++d) {
        const int q = neighbourOf(b, b.goal, d);
        if (q >= 0 && walker[q] && sideOpen(q, (d + 2) % 4) && b.goalReach[d] <= t[b.goal])
            return true;
    }
    if (!b.buttons.empty() && !b.enemies.empty()) {
        const auto e = reach(b.enemies, std::vector<int>(b.enemies.size(), -1));
        for (int p : b.buttons)
            if (e[p]) return true;
    }
    return false;
}

/// The least total of turns over every assignment of 0..3 turns a panel, -1 for none.
int bruteForce(const W::Board& b) {
    const int n = b.rows * b.cols;
    int best = -1;
    std::vector<int> t(n, 0);
    std::function<void(int, int)> each = [&](int i, int sum) {
        if (best >= 0 && sum >= best) return;
        if (i == n) {
            if (opens(b, t)) best = sum;
            return;
        }
        for (int k = 0; k <= 3; ++k) {
            t[i] = k;
            each(i + 1, sum + k);
        }
        t[i] = 0;
    };
    each(0, 0);
    return best;
}

/// The game's least taps up to maxTaps, searched within 15 s of play.
SearchResult searchTaps(const StageRun::Options& o, int maxTaps) {
    SearchOptions so;
    so.boundSeconds = 15;
    so.maxTaps = maxTaps;
    so.threads = 3;
    so.tableBits = 16;
    return TapSearch::run(o, so);
}

int boundOf(const W::Board& b) {
    const W::Result r = W::solve(b);
    return r.reachable ? r.bound : -1;
}

}  // namespace

TEST(WallCut, HandMadeBoards) {
    // 1 x 2 boards, walker left, goal right in a centre cell unless a case says otherwise.
    struct Case {
        const char* what;
        std::function<void(W::Board&)> make;
        int bound;  ///< -1: no way at all
    };
    const std::vector<Case> cases = {
        {"no walls", [](W::Board&) {}, 0},
        {"a full wall on the start's right: one turn brings its open top there",
         [](W::Board& b) { b.panels[0].full[W::RIGHT] = true; }, 1},
        {"full walls right and top: two turns bring the open left",
         [](W::Board& b) { b.panels[0].full[W::RIGHT] = b.panels[0].full[W::TOP] = true; }, 2},
        {"walls right, top and left: three turns bring the open bottom",
         [](W::Board& b) {
             b.panels[0].full[W::RIGHT] = b.panels[0].full[W::TOP] = true;
             b.panels[0].full[W::LEFT] = true;
         },
         3},
        {"both sides of the shared edge walled: each panel turns",
         [](W::Board& b) { b.panels[0].full[W::RIGHT] = b.panels[1].full[W::LEFT] = true; }, 2},
        {"half walls count as open",
         [](W::Board& b) { b.panels[0].half[W::RIGHT] = b.panels[1].half[W::LEFT] = true; }, 0},
        {"a panel walled all round never opens",
         [](W::Board& b) {
             for (bool& f : b.panels[0].full) f = true;
         },
         -1},
        {"walled in, but a warp leads to the goal's panel",
         [](W::Board& b) {
             for (bool& f : b.panels[0].full) f = true;
             b.warps.push_back({0, 1});
         },
         0},
        {"walled in on a sticky pad: one turn carries the walker out",
         [](W::Board& b) {
             for (bool& f : b.panels[0].full) f = true;
             b.panels[0].carries = true;
         },
         1},
        {"goal walled off, but it sweeps to the shared side in its panel's second turn",
         [](W::Board& b) {
             for (bool& f : b.panels[1].full) f = true;
             b.goalReach[W::LEFT] = 2;
         },
         2},
        {"walled in with an all-spin button an enemy can reach",
         [](W::Board& b) {
             for (bool& f : b.panels[0].full) f = true;
             b.buttons.push_back(1);
             b.enemies.push_back(1);
         },
         0},
        {"an outside goal above the right panel, whose top is walled",
         [](W::Board& b) {
             b.goalSide = W::TOP;
             b.panels[1].full[W::TOP] = true;
         },
         1},
    };
    for (const Case& c : cases) {
        W::Board b = blank(1, 2);
        b.start = 0;
        b.goal = 1;
        c.make(b);
        EXPECT_EQ(boundOf(b), c.bound) << c.what;
        EXPECT_EQ(bruteForce(b), c.bound) << c.what;
    }
}

// The search by routes must find exactly the least total over all assignments of turns,
// with walls, warps, carrying panels, poles, sweeping goals and buttons thrown in at random.
TEST(WallCut, EqualsTheBruteForceOverEveryAssignmentOfTurns) {
    std::mt19937 rng(17);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const std::vector<std::pair<int, int>> shapes = {{1, 4}, {2, 2}, {2, 3}, {3, 2}, {1, 6}};
    int reachable = 0;
    for (int i = 0; i < 400; ++i) {
        const auto [rows, cols] = shapes[i % shapes.size()];
        W::Board b = blank(rows, cols);
        const int n = rows * cols;
        for (auto& p : b.panels) {
            for (bool& f : p.full) f = chance(45);
            p.carries = chance(5);
            p.pole = chance(5);
        }
        b.start = static_cast<int>(rng() % n);
        b.goal = static_cast<int>(rng() % n);
        if (chance(20)) b.startSide = W::TOP, b.start = static_cast<int>(rng() % cols);
        if (chance(20)) b.goalSide = W::TOP, b.goal = static_cast<int>(rng() % cols);
        for (int& k : b.goalReach) k = chance(30) ? static_cast<int>(rng() % 5) : 4;
        if (chance(15))
            b.warps.push_back({static_cast<int>(rng() % n), static_cast<int>(rng() % n)});
        if (chance(10)) b.buttons.push_back(static_cast<int>(rng() % n));
        if (chance(10)) b.enemies.push_back(static_cast<int>(rng() % n));
        const int want = bruteForce(b);
        const W::Result r = W::solve(b);
        ASSERT_EQ(r.reachable ? r.bound : -1, want) << "board " << i << "\n" << W::picture(b);
        if (!r.reachable) continue;
        ++reachable;
        // The opening it prints is one: those turns do open a way, and they add up.
        int sum = 0;
        for (int t : r.turns) sum += t;
        EXPECT_EQ(sum, r.bound) << "board " << i;
        EXPECT_TRUE(opens(b, r.turns)) << "board " << i << "\n" << W::picture(b, &r);
    }
    EXPECT_GT(reachable, 100) << "the random boards no longer exercise the search";
}

/// A one-row, two-panel sheet: the wall slots of both panels (top, bottom, left, right each),
/// the walker in cell line 3 of a column and a goal at a cell (cell line 1..4, column 1..8).
std::string twoPanelSheet(const std::string& walls, int startColumn, int goalLine, int goalColumn) {
    std::string cells;
    for (int line = 1; line <= 4; ++line) {
        for (int c = 1; c <= 8; ++c) {
            const char* v = line == goalLine && c == goalColumn ? "17"
                            : line == 3 && c == startColumn     ? "99"
                                                                : "0";
            cells += std::string(c > 1 ? "," : "") + v;
        }
        cells += "\r";
    }
    return walls + "\r" + cells + "1,1,1,1\r1,1\r0,0,0,0,0,0,0,0\r0,0\r";
}

// Boards as the game builds them from sheets, with the bound worked out by hand: the sides
// read from the panels, half walls, a goal that sweeps out of its walled panel, and sheets
// whose least taps the search proves (tests/tools/TapSearchTest.cpp).
TEST(WallCut, ReadsTheBoardTheGameBuilds) {
    auto fixture = [](const char* name) {
        return StageTable::readFile(sourceRoot() + "/tests/fixtures/" + name + ".txt");
    };
    struct Case {
        const char* what;
        std::string sheet;
        int bound;
    };
    const std::vector<Case> cases = {
        {"solve_one_turn (least 1)", fixture("solve_one_turn"), 1},
        {"solve_two_turns (least 2)", fixture("solve_two_turns"), 2},
        {"turn_basic: the walker boxed in by four walls", fixture("turn_basic"), -1},
        {"walls top, left and right of the walker: the open bottom comes right in 3 turns",
         twoPanelSheet("3,0,3,3,0,0,0,0", 2, 4, 7), 3},
        {"the same sides as half walls count open", twoPanelSheet("5,0,4,4,0,0,0,0", 2, 4, 7), 0},
        // The goal's centre lies 34 px off its panel's in a corner cell, 48 px from it: at
        // the panel's right or bottom side, 12 px short of the side, within the walker's
        // 14 px reach of the neighbour's territory; at the left or top 5 px of gap more.
        {"goal panel walled round, goal top right: its first turn sweeps it to the right",
         twoPanelSheet("3,3,3,3,0,0,0,0", 6, 1, 4), 1},
        {"goal top left: the second turn", twoPanelSheet("3,3,3,3,0,0,0,0", 6, 1, 1), 2},
        {"goal bottom right: it would take a fourth", twoPanelSheet("3,3,3,3,0,0,0,0", 6, 4, 4),
         -1},
        {"goal in a centre cell: never met", twoPanelSheet("3,3,3,3,0,0,0,0", 6, 2, 2), -1},
        {"goal in the walled right panel's bottom left: it never reaches the left",
         twoPanelSheet("0,0,0,0,3,3,3,3", 2, 4, 5), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageRun::Options o;
        o.assetDir = KELVARA_SOURCE_ASSETS;
        o.sheetText = c.sheet;
        const W::Board b = W::fromStage(o);
        const StageSheetInfo info(o.sheetText);
        EXPECT_EQ(b.rows, info.rows);
        EXPECT_EQ(b.cols, info.cols);
        EXPECT_EQ(boundOf(b), c.bound) << W::picture(b);
    }
}

// No stage's recorded solution, nor any least count the search proved, may take fewer taps
// than the bound: a designer relies on it where no search can go.
TEST(WallCut, NeverExceedsARecordedSolutionOrAProvenLeast) {
    const StageTable table(sourceRoot());
    const auto solutions = table.solutions();
    const auto proofs = table.proofs();
    for (int n = 1; n <= 54; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        StageRun::Options o;
        o.assetDir = KELVARA_SOURCE_ASSETS;
        o.stage = n;
        const W::Board b = W::fromStage(o);
        const W::Result r = W::solve(b);
        ASSERT_TRUE(r.reachable) << W::picture(b);
        auto s = solutions.find(n);
        if (s != solutions.end()) {
            EXPECT_LE(r.bound, static_cast<int>(s->second.size()));
        }
        auto p = proofs.find(n);
        const std::string digest = StageSheetInfo(table.sheetText(n)).digest();
        if (p != proofs.end() && p->second.digest == digest && p->second.leastTaps >= 0) {
            EXPECT_LE(r.bound, p->second.leastTaps);
        }
    }
}

// The game agrees where the model is tight or says never: the walker walled in on three
// sides needs exactly the three turns the walls demand, and a goal whose sweep never reaches
// the walker's panel is never met, whatever is tapped.
TEST(WallCut, TheSearchFindsNoSolutionBelowTheBound) {
    struct Case {
        const char* what;
        std::string sheet;
        int least;  ///< what the search proves, -1: none with up to 3 taps
    };
    const std::vector<Case> cases = {
        {"walled on three sides", twoPanelSheet("3,0,3,3,0,0,0,0", 2, 4, 7), 3},
        {"goal bottom right in a walled panel", twoPanelSheet("3,3,3,3,0,0,0,0", 6, 4, 4), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageRun::Options o;
        o.assetDir = KELVARA_SOURCE_ASSETS;
        o.sheetText = c.sheet;
        const W::Result cut = W::solve(W::fromStage(o));
        const SearchResult r = searchTaps(o, 3);
        EXPECT_EQ(r.found ? r.leastTaps : -1, c.least);
        if (r.found) {
            EXPECT_EQ(cut.bound, r.leastTaps);
        } else {
            EXPECT_FALSE(cut.reachable);
        }
    }
}

// Through an open top bar the walker leaves the board and may come back in elsewhere: here it
// starts above the left panel, whose top is walled, walks along the frame and drops through
// the open bar over the right panel onto the goal with no tap at all. The cut, which would
// need the left panel turned, claims nothing for such a sheet; open bottom bars, which
// nothing comes back through, leave it its bound.
TEST(WallCut, ClaimsNothingWhereTheFrameIsOpen) {
    struct Case {
        const char* bars;  ///< the top and bottom bar line
        std::vector<std::string> open;
        int bound;  ///< -1: the cut does not apply
    };
    const Case cases[] = {
        {"99,0,1,1", {"top bar over column 2"}, -1},
        {"99,255,1,1", {"top bar over column 2"}, -1},
        {"99,1,0,-1", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bars);
        StageRun::Options o;
        o.assetDir = KELVARA_SOURCE_ASSETS;
        o.sheetText =
            "3,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r"
            "0,0,0,0,0,0,17,0\r" +
            std::string(c.bars) + "\r1,1\r0\r0\r";
        const W::Board b = W::fromStage(o);
        EXPECT_EQ(b.openBars, c.open);
        const W::Result cut = W::solve(b);
        EXPECT_EQ(cut.applies, c.bound >= 0);
        EXPECT_TRUE(cut.reachable);
        EXPECT_EQ(cut.bound, std::max(c.bound, 0));
        EXPECT_EQ(W::report(b, cut, "open").find("the cut does not apply") != std::string::npos,
                  c.bound < 0);
        if (c.bound >= 0) continue;
        const SearchResult r = searchTaps(o, 0);
        ASSERT_TRUE(r.found) << "the game clears it without a tap";
        EXPECT_LE(cut.bound, r.leastTaps);
    }
}
