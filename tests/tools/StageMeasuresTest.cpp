// The solver's puzzle measures on small boards: the orders of a solution, what emptying a
// gimmick kind does to the least taps, and the near-copies of a board or a panel sequence.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReplayPool.h"
#include "SolveFixtures.h"
#include "StageMeasures.h"
#include "TapSearch.h"

namespace {

using solvetest::fixture;

StageRun::Options sheetStage(const std::string& text) { return solvetest::sheetOf(text); }

SearchOptions quick(int maxTaps) { return solvetest::quick(12, maxTaps); }

/// The sheet with its first line (the top row's wall slots) replaced.
std::string withTopWalls(std::string sheet, const std::string& walls) {
    return walls + sheet.substr(sheet.find_first_of("\r\n"));
}

}  // namespace

// solve_two_turns needs its start panel turned twice. With a third tap on another panel the
// taps A A B have three distinct orders (not six), and each clears: the order is free.
TEST(StageMeasures, OrderPlaysEachDistinctOrderOfThePanels) {
    const auto stage = sheetStage(fixture("solve_two_turns"));
    const std::vector<Tap> taps = {
        {159, 0, 0, 227, 407}, {171, 0, 0, 227, 407}, {190, 0, 0, 414, 594}};
    const auto rec = ReplayPool::run(stage, {taps}, 3000, 1)[0];
    ASSERT_TRUE(rec.cleared());
    const auto o = StageMeasures::order(stage, taps, rec.tick + 240, 4);
    EXPECT_TRUE(o.applies);
    EXPECT_EQ(o.orders, 3);
    EXPECT_EQ(o.clearing, 3);
    EXPECT_FALSE(o.met());
    ASSERT_EQ(o.otherClearing.size(), 3u);
    EXPECT_NE(o.otherClearing[2].x, 414) << "the other order shown is the recorded one";
    // Two taps are not measured.
    EXPECT_TRUE(StageMeasures::order(stage, {taps[0], taps[1]}, rec.tick + 240, 4).met());
}

// solve_one_turn with half walls added on top: a half wall on the goal panel's top is
// decoration (the answer stays one tap); two halves meeting across the start's right side
// close it (two taps), and emptied they leave none needed.
TEST(StageMeasures, NeedsTellsAGimmickThatDecidesFromDecoration) {
    struct Case {
        const char* walls;
        StageMeasures::Need::Verdict verdict;
    };
    for (const Case& c : {Case{"0,0,0,3,4,0,0,0", StageMeasures::Need::UNCHANGED},
                          Case{"0,0,0,4,0,0,5,0", StageMeasures::Need::CHANGED}}) {
        SCOPED_TRACE(c.walls);
        const std::string sheet = withTopWalls(fixture("solve_one_turn"), c.walls);
        const auto stage = sheetStage(sheet);
        const SearchResult r = TapSearch::run(stage, quick(2));
        ASSERT_TRUE(r.found);
        const auto needs = StageMeasures::needs(stage, sheet, r.taps, r.leastTaps, quick(2));
        ASSERT_EQ(needs.size(), 1u);
        EXPECT_EQ(needs[0].kind, "half walls");
        EXPECT_EQ(needs[0].verdict, c.verdict) << needs[0].how;
    }
}

// The fixture with an empty row of panels added above is the same board, its tap a row lower
// the same panel; mirrored (the wall on the other side, the walker facing the other way) it
// is the same board mirrored.
TEST(StageMeasures, ABoardWithAnEmptyRowAddedOrMirroredIsACopy) {
    const std::string a = fixture("solve_one_turn");
    const auto sa = StageMeasures::shape(sheetStage(a), a, {{159, 0, 0, 227, 500}}, "a");
    EXPECT_EQ(sa.panels, (std::vector<std::pair<int, int>>{{1, 1}}));
    struct Case {
        const char* fixture;
        Tap tap;
        std::pair<int, int> panel;
        const char* why;
    };
    const Case cases[] = {
        {"solve_one_turn_row_above", {159, 0, 0, 227, 595}, {1, 2}, "the same board"},
        {"solve_one_turn_mirrored", {159, 0, 0, 414, 500}, {2, 1}, "the same board mirrored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string b = fixture(c.fixture);
        const auto sb = StageMeasures::shape(sheetStage(b), b, {c.tap}, "b");
        EXPECT_EQ(sb.panels, (std::vector<std::pair<int, int>>{c.panel}));
        EXPECT_EQ(StageMeasures::copyOf(sa, sb), c.why);
        EXPECT_EQ(StageMeasures::copies({sa, sb}).size(), 1u);
    }
}

TEST(StageMeasures, CopiesCompareBoardsAndPanelSequences) {
    auto shape = [](int cols, std::vector<std::string> rows, std::vector<std::string> mirrored,
                    std::vector<std::pair<int, int>> panels) {
        StageMeasures::Shape s;
        s.cols = cols;
        s.rows = std::move(rows);
        s.mirroredRows = std::move(mirrored);
        s.panels = std::move(panels);
        return s;
    };
    const auto base = shape(3, {"x", "y"}, {"x'", "y'"}, {{1, 1}, {3, 2}});
    struct Case {
        const char* what;
        StageMeasures::Shape other;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"board mirrored", shape(3, {"x'", "y'"}, {"x", "y"}, {{2, 1}}), "the same board mirrored"},
        {"sequence two rows down", shape(3, {"p", "q", "r"}, {"p", "q", "r"}, {{1, 3}, {3, 4}}),
         "the same panel sequence"},
        {"sequence mirrored", shape(3, {"p"}, {"p"}, {{3, 1}, {1, 2}}),
         "the same panel sequence mirrored"},
        {"sequence in another order", shape(3, {"p"}, {"p"}, {{3, 2}, {1, 1}}), ""},
        {"same sequence on a wider board", shape(4, {"p"}, {"p"}, {{1, 1}, {3, 2}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StageMeasures::copyOf(base, c.other), c.why);
    }
}
