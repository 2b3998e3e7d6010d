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

// Sheets whose least taps the search proves (tests/tools/TapSearchTest.cpp): the walls alone
// already need them.
TEST(WallCut, ReadsTheBoardTheGameBuilds) {
    struct Case {
        const char* sheet;
        int bound;
    };
    for (const Case& c :
         {Case{"solve_one_turn", 1}, Case{"solve_two_turns", 2}, Case{"turn_basic", -1}}) {
        SCOPED_TRACE(c.sheet);
        StageRun::Options o;
        o.assetDir = KELVARA_SOURCE_ASSETS;
        o.sheetText = StageTable::readFile(sourceRoot() + "/tests/fixtures/" + c.sheet + ".txt");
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
