// Static helpers: sheet and list syntax, times as texts, random bounds, trimming.
#include <gtest/gtest.h>

#include <set>

#include "TestRuntime.h"
#include "common/MyUtil.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

/// The sheet without its empty slot 0s, for readable expectations.
Lines values(const StageSheet& s) {
    // Rows and values both count from 1, with an empty row and an empty string filling slot 0. The
    // text "1,2\r3,4" is held as {}, {"", "1", "2"}, {"", "3", "4"} and comes out here as {"1",
    // "2"}, {"3", "4"}.
    Lines out;
    for (size_t i = 1; i < s.size(); ++i) {
        EXPECT_TRUE(s[i].size() >= 1 && s[i][0].empty());
        out.emplace_back(s[i].begin() + 1, s[i].end());
    }
    EXPECT_TRUE(!s.empty() && s[0].empty());
    return out;
}

TEST(MyUtilTest, SheetSyntax) {
    struct Case {
        const char* what;
        const char* text;
        Lines want;
    } cases[] = {
        {"lines at CR, values at commas", "1,2\r3,4", {{"1", "2"}, {"3", "4"}}},
        {"whole text trimmed of spaces, CR, LF", " \r\n1,2\r\n ", {{"1", "2"}}},
        {"an empty line ends the table", "1\r\r2", {{"1"}}},
        {"a line of spaces is taken, without values", "1\r  \r2", {{"1"}, {}, {"2"}}},
        {"a line of LF alone is taken too", "1\r\n\r2", {{"1"}, {}, {"2"}}},
        {"an empty value ends its line", "1,2,,4", {{"1", "2"}}},
        {"a trailing comma is harmless", "1,2,\r3", {{"1", "2"}, {"3"}}},
        {"each line is trimmed", "  1,2 \r 3", {{"1", "2"}, {"3"}}},
        {"values inside are not trimmed; tabs stay", "1, 2\t,3", {{"1", " 2\t", "3"}}},
        {"LF alone does not split lines", "1,2\n3,4", {{"1", "2\n3", "4"}}},
        {"empty text gives no lines", " \r\n ", {}},
    };
    // The emptiness check on a line comes before its trimming. In "1\r\n\r2" the middle line is a
    // lone LF, so it passes the check and trims to a row without values, while the truly empty
    // line in "1\r\r2" stops the reading.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(values(MyUtil::textToArrayArray(c.text, ",")), c.want);
    }
}

TEST(MyUtilTest, ListSyntaxKeepsPiecesUntrimmed) {
    struct Case {
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {"30\r45\r60", {"", "30", "45", "60"}},
        {"\r 30 \r 45 \r\r60\r", {"", "30 ", " 45 "}},
        {"a\nb\rc", {"", "a\nb", "c"}},
        {"", {""}},
    };
    // Only the ends of the whole text are trimmed: "\r 30 \r 45 \r\r60\r" loses its leading CR and
    // space, the inner pieces keep theirs, and the empty piece ends the list before 60. Empty text
    // still yields slot 0.
    for (const auto& c : cases) EXPECT_EQ(MyUtil::textToArray(c.text, "\r"), c.want) << c.text;
}

TEST(MyUtilTest, SecToArray2) {
    // Negative times clamp to zero, and minutes grow past two digits instead of wrapping: 6000 /
    // 60 = 100.
    struct Case {
        int sec;
        const char *m, *s;
    } cases[] = {{-3, "00", "00"}, {0, "00", "00"},   {9, "00", "09"},    {59, "00", "59"},
                 {60, "01", "00"}, {605, "10", "05"}, {5999, "99", "59"}, {6000, "100", "00"}};
    for (const auto& c : cases) {
        auto r = MyUtil::secToArray2(c.sec);
        EXPECT_EQ(r[0], c.m) << c.sec;
        EXPECT_EQ(r[1], c.s) << c.sec;
    }
}

TEST(MyUtilTest, TrimTakesOnlySpacesAndLineBreaks) {
    EXPECT_EQ(MyUtil::trim(" \r\n \n"), "");
    // The leading tab is not trimmed and so shields the space behind it.
    EXPECT_EQ(MyUtil::trim("\t a b \r"), "\t a b");
    EXPECT_EQ(MyUtil::trim("x"), "x");
}

TEST(MyUtilTest, RandomStaysWithinBothEnds) {
    TestRuntime rt(false);
    std::set<int> seen;
    // With even draws, the chance of missing a given end is 0.999 to the power 20000, about 2 in a
    // billion.
    for (int i = 0; i < 20000; ++i) {
        int v = MyUtil::xGetRandom(1, 1000);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 1000);
        seen.insert(v);
    }
    EXPECT_TRUE(seen.count(1) && seen.count(1000));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(MyUtil::xGetRandom(7, 7), 7);
    // A range reaching below zero shows the rounding: cutting -0.5 toward zero gives 0, so -1
    // would hardly ever appear.
    std::set<int> two;
    for (int i = 0; i < 100; ++i) two.insert(MyUtil::xGetRandom(-1, 0));
    EXPECT_EQ(two, (std::set<int>{-1, 0}));
}

}  // namespace
