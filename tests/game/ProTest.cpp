// The stage data model: board size, scale and look from a sheet, rank bars, the library's
// editor texts, and the totals counted from the save store.
#include <gtest/gtest.h>

#include <set>

#include "TestRuntime.h"
#include "game/Main.h"
#include "lib/Pro.h"

namespace {

/// A well-formed sheet text of a board of x by y panels (5y + 4 lines, 4x values in line 1).
std::string sheetText(int x, int y) {
    std::string t;
    auto line = [&](int n) {
        for (int i = 0; i < n; ++i) t += (i ? ",0" : "0");
        t += "\r";
    };
    for (int i = 0; i < 5 * y; ++i) line(4 * x);
    line(2 * x);
    line(2 * y);
    line(8);
    line(x);
    return t;
}

TEST(ProTest, BoardSizeScaleAndLook) {
    struct Case {
        int x, y;
        double scale;
        int red;
    } cases[] = {
        {1, 1, 2.5, 0}, {1, 2, 2.5, 0}, {2, 1, 1.5, 0}, {2, 3, 1.5, 0}, {3, 3, 1.5, 0},
        {3, 4, 1.2, 0}, {4, 5, 1, 0},   {4, 7, 1, 0},   {5, 5, 0.9, 0}, {5, 6, 0.85, 7},
        {6, 4, 0.8, 0}, {6, 5, 0.8, 7}, {6, 6, 0.8, 7}, {6, 7, 0.7, 7}, {7, 2, 1, 0},
    };
    TestRuntime rt;
    Pro pro(nullptr);
    for (const auto& c : cases) {
        StageSheet s = MyUtil::textToArrayArray(sheetText(c.x, c.y), ",");
        SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y));
        ASSERT_EQ(static_cast<int>(s.size()) - 1, 5 * c.y + 4);
        EXPECT_EQ(Pro::boardColumns(s), c.x);
        EXPECT_EQ(Pro::boardRows(s), c.y);
        // Played as a stage: the size, the scale and the look the board is built with.
        pro.stageArr[1] = s;
        pro.nextStage = 1;
        pro.playStageLoad();
        EXPECT_EQ(pro.panelMaxX, c.x);
        EXPECT_EQ(pro.panelMaxY, c.y);
        EXPECT_DOUBLE_EQ(pro.playScale, c.scale);
        EXPECT_EQ(pro.red_level_flg, c.red);
    }
    // A short sheet still gives a board of at least one panel.
    StageSheet one = MyUtil::textToArrayArray("0", ",");
    EXPECT_EQ(Pro::boardColumns(one), 1);
    EXPECT_EQ(Pro::boardRows(one), 1);
}

TEST(ProTest, RankBars) {
    struct Case {
        int t, T, bars;
    } cases[] = {{30, 30, 5}, {0, 30, 5},  {31, 30, 4}, {36, 30, 4}, {37, 30, 3},
                 {45, 30, 3}, {46, 30, 2}, {60, 30, 2}, {61, 30, 1}, {8, 7, 4},
                 {9, 7, 3},   {10, 7, 3},  {11, 7, 2},  {14, 7, 2},  {15, 7, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Pro::rankBars(c.t, c.T), c.bars) << c.t << " s against " << c.T;
}

TEST(ProTest, EveryEditorTextExistsAndParses) {
    TestRuntime rt;
    auto& lib = rt->library();
    std::set<int> sizes;  // x * 10 + y, to see the scale table used
    for (int n = 1; n <= Main::stageMax; ++n) {
        const std::string name = "gim" + std::to_string(n);
        SCOPED_TRACE(name);
        ASSERT_TRUE(lib.hasText(name));
        StageSheet s = MyUtil::textToArrayArray(lib.text(name), ",");
        const int x = Pro::boardColumns(s), y = Pro::boardRows(s);
        sizes.insert(10 * x + y);
        ASSERT_EQ(static_cast<int>(s.size()) - 1, 5 * y + 4);
        for (int l = 1; l <= 5 * y; ++l) EXPECT_EQ(static_cast<int>(s[l].size()) - 1, 4 * x);
        EXPECT_EQ(static_cast<int>(s[5 * y + 1].size()) - 1, 2 * x);
        EXPECT_EQ(static_cast<int>(s[5 * y + 2].size()) - 1, 2 * y);
        EXPECT_GE(s[5 * y + 3].size(), 2u);
        EXPECT_GE(s[5 * y + 4].size(), 2u);
        if (n == 1) {
            EXPECT_GE(x, 2);  // the tutorial highlights two panels of row 1
        }
    }
    // Small and large boards both occur (the select screen's normal and red looks).
    EXPECT_GT(sizes.size(), 3u);

    StageSheet title = MyUtil::textToArrayArray(lib.text("title_game"), ",");
    ASSERT_GE(title.size(), 8u);
    EXPECT_EQ(title[1].size(), 9u);
    EXPECT_EQ(title[6].size(), 5u);
    EXPECT_EQ(title[7].size(), 3u);

    TextList times = MyUtil::textToArray(lib.text("jouken_stage_time"), "\r");
    ASSERT_EQ(times.size(), 55u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(std::stoi(times[i]), 0);
    TextList words = MyUtil::textToArray(lib.text("clearMongon_text"), "\r");
    ASSERT_EQ(words.size(), 6u);
    for (size_t i = 1; i < words.size(); ++i) EXPECT_EQ(MyUtil::trim(words[i]), words[i]);
}

TEST(ProTest, PlayStageLoadAndTitleLoad) {
    TestRuntime rt;
    Pro pro(nullptr);  // reads the library texts directly
    pro.stageArr[5] = MyUtil::textToArrayArray(sheetText(6, 7), ",");
    pro.nextStage = 5;
    pro.playStageLoad();
    EXPECT_EQ(pro.panelMaxX, 6);
    EXPECT_EQ(pro.panelMaxY, 7);
    EXPECT_DOUBLE_EQ(pro.playScale, 0.7);
    EXPECT_EQ(pro.red_level_flg, Pro::RED_ON);
    EXPECT_EQ(pro.gimArr, &pro.stageArr[5]);  // the very list, not a copy
    pro.titleStageLoad();
    EXPECT_EQ(pro.panelMaxX, 2);
    EXPECT_EQ(pro.panelMaxY, 1);
    EXPECT_DOUBLE_EQ(pro.playScale, 1.5);
    EXPECT_EQ(pro.red_level_flg, Pro::RED_ON);  // the title keeps the look
    EXPECT_EQ(pro.clearStageCnt, 0);
    EXPECT_EQ(pro.stageNewRecord.size(), 55u);
}

}  // namespace
