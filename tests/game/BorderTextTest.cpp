// The outlined text: its copies, their offsets and colour, writes, and the missing-field error.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "common/BorderText.h"

namespace {

TEST(BorderTextTest, OutlineCopiesAndWrites) {
    TestRuntime rt;
    BorderText bt;
    // The field itself at index 0 and its eight outline copies at 1 to 8.
    ASSERT_EQ(bt.textArr.size(), 9u);
    EXPECT_EQ(bt.textArr[0], bt.txt);
    EXPECT_EQ(bt.value, "--9991646444");
    // The field's own position is the base from which the offsets are measured.
    const double x0 = bt.txt->x, y0 = bt.txt->y;
    bt._set(3, 0x112233);
    EXPECT_EQ(bt.getChildAt(bt.numChildren() - 1), bt.txt);  // the field above its copies
    const double off[9][2] = {{0, 0},  {0, -3}, {0, 3},  {-3, -3}, {3, -3},
                              {-3, 3}, {3, 3},  {-3, 0}, {3, 0}};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_DOUBLE_EQ(bt.textArr[i]->x, x0 + off[i][0]) << i;
        EXPECT_DOUBLE_EQ(bt.textArr[i]->y, y0 + off[i][1]) << i;
        // The colour goes in as RGB and is stored with an opaque alpha byte behind it: 0x112233
        // becomes 0x112233ff.
        EXPECT_EQ(bt.textArr[i]->format.color, 0x112233ffu) << i;
        EXPECT_EQ(bt.textArr[i]->format.size, bt.txt->format.size) << i;
    }
    bt._wirte(42);
    for (auto& f : bt.textArr) EXPECT_EQ(f->text, "42");
    // Altering one copy by hand leaves a mark that a skipped write keeps and a real write would
    // erase.
    bt.textArr[3]->text = "changed";
    bt._wirte("42");  // equal value: nothing is written
    EXPECT_EQ(bt.textArr[3]->text, "changed");
}

TEST(BorderTextTest, WithoutATextFieldItFails) {
    TestRuntime rt;
    // This symbol holds a rectangle and no text, so the constructor has no field to copy.
    rt->library().loadText(
        "symbol NoText\n  layer a\n    key 1\n      rect 0 0 10 10 fill #000000\nend\n",
        "test.sym");
    try {
        BorderText bt("NoText");
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "★ERROR:BorderText ダイナミックテキストをひとつ配置してください");
    }
}

}  // namespace
