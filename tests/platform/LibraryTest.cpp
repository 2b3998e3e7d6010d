// The library's text format: errors name the file and line; the real assets load.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/AssetParser.h"

namespace {

TEST(LibraryErrors, NameFileAndLine) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"symbol A\n  layer l\n    key 1\n      rectt 0 0 1 1 fill #fff\nend\n",
         "bad.sym:4: unknown item 'rectt'"},
        {"symbol A\n  layer l\n    key 1\n      rect 0 0 x 1 fill #ffffff\nend\n",
         "bad.sym:4: 'x' is not a number"},
        {"symbol A\n  layer l\n    key 1\n      rect 0 0 1 1 fill #ffzzff\nend\n",
         "bad.sym:4: '#ffzzff' is not a colour"},
        {"symbol A\n  layer l\n    key 1\n      place Missing\nend\n",
         "bad.sym:4: no symbol named 'Missing'"},
        {"symbol A\n  layer l\n    key 3\n    key 2\nend\n",
         "bad.sym:4: keyframes of a layer must be in frame order"},
        {"symbol A\n  layer l\n    key 1\n      text t 0 0 10 10 \"open\nend\n",
         "bad.sym:4: a quoted text is not closed"},
        {"symbol A\n", "bad.sym:1: definition not closed with 'end'"},
        // Numbers past the range are refused before anything converts them.
        {"symbol A\n  layer l\n    key 1\n      rect 0 0 1e300 1 fill #ffffff\nend\n",
         "bad.sym:4: '1e300' is out of range"},
        {"symbol A\n  layer l\n    key 4294967296\nend\n",
         "bad.sym:3: '4294967296' is out of range"},
        {"symbol A\n  layer l\n    key 1\n      poly 0,0 1e999,0 0,1 fill #ffffff\nend\n",
         "bad.sym:4: '1e999,0' is out of range"},
        {"picture P 4 4\n  place X\nend\n", "bad.sym:2: a picture holds shape items only"},
        {"symbol A frames 2\n  action 3 stop\nend\n", "bad.sym:1: symbol 'A' uses frame 3"},
    };
    for (auto& c : cases) {
        // A fresh runtime for each text, since nearly all of them define a symbol A and must not
        // meet one left by an earlier case.
        TestRuntime rt{false};
        try {
            rt->library().loadText(c.text, "bad.sym");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining texts
            // are still tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const rt::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos)
                << "got: " << e.what();
        }
    }
}

TEST(LibraryAssets, TheShippedLibraryLoads) {
    TestRuntime rt;  // throws on any malformed asset
    EXPECT_GT(rt->library().symbolNames().size(), 0u);
    EXPECT_DOUBLE_EQ(rt->frameRate(), 24);
}

TEST(LibraryTokenizer, QuotesCommentsAndColours) {
    bool ok;
    auto t = rt::AssetParser::tokenize("text a 1 2 \"x y\\n\" # note", ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(t.size(), 5u);
    // The token keeps its opening quote, which tells a quoted text from a bare word, and loses the
    // closing one. The escape \n is stored as a carriage return.
    EXPECT_EQ(t[4], "\"x y\r");
    rt::Rgba c;
    EXPECT_TRUE(rt::AssetParser::parseColor("#102030", c));
    // Colours are packed as RGBA with alpha in the lowest byte; six digits get a full alpha of ff,
    // eight digits supply their own.
    EXPECT_EQ(c, 0x102030ffu);
    EXPECT_TRUE(rt::AssetParser::parseColor("#10203040", c));
    EXPECT_EQ(c, 0x10203040u);
}

}  // namespace
