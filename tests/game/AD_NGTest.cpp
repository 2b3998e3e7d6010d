// The ad address list: its download, the CR LF split, the kept list on an empty reply, the
// 15-second retry beat and the 10-second time-out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AdServer.h"
#include "platform/Http.h"
#include "system/AD_NG.h"

namespace {

// Reads in binary mode, so two results can be compared byte for byte. A file that can't be opened
// gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kList = "/api_v1/ad_ng_list.php";

// Each case seeds the store, lets one download finish, then reads the list back from disk through
// a second AD_NG.
TEST(AD_NGTest, ReplyReplacesTheStoredListUnlessEmpty) {
    AdServer server;
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::string reply;
        std::vector<std::string> want;
    };
    // Trimming covers the whole reply, not each line: "  a\r\n b \r\n\r\n" shrinks to "a\r\n b",
    // which splits into "a" and " b" with its inner space kept.
    const Case cases[] = {
        {"two CR LF lines", {"old"}, "a.example\r\nb.example\r\n", {"a.example", "b.example"}},
        {"trimmed ends", {}, "  a\r\n b \r\n\r\n", {"a", " b"}},
        {"empty reply keeps", {"old"}, "", {"old"}},
        {"blank reply keeps", {"old"}, " \r\n\r\n", {"old"}},
        {"LF alone is one entry", {}, "a\nb\n", {"a\nb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime brings a new save folder, so no case sees the list of the one before.
        TestRuntime rt(false);
        rt::Value::List stored(c.stored.begin(), c.stored.end());
        auto store = rt::Store::getLocal("ng_ad_string");
        store->data["ngArray"] = stored;
        store->flush();
        server.setBody(kList, c.reply);
        {
            AD_NG ng(server.host(), nullptr);
            // loadedCnt also rises for an empty reply, so this wait ends in the cases that keep
            // the old list too.
            ASSERT_TRUE(pumpUntil(rt, [&] { return ng.loadedCnt == 1; }));
            EXPECT_EQ(ng.get_ng_list(), c.want);
            EXPECT_NE(server.queryOf(kList).find("xram="), std::string::npos);
        }
        // The list outlives the run.
        rt::Store::closeAll();
        // With no host there is no download, so the entries can only come from the saved file.
        AD_NG again("", nullptr);
        EXPECT_EQ(again.get_ng_list(), c.want);
    }
}

TEST(AD_NGTest, FailedDownloadIsRetriedOnAFifteenSecondBeat) {
    AdServer server;
    TestRuntime rt(false);
    server.setBody(kList, "busy", 503);
    AD_NG ng(server.host(), nullptr);
    ASSERT_TRUE(pumpUntil(rt, [&] { return server.hitsOf(kList) == 1; }));
    // The server counts a hit before it replies. The failure must be delivered before the clock
    // moves, because the beat is measured from it.
    settle(rt);
    EXPECT_TRUE(ng.get_ng_list().empty()) << "an error page is not a list";
    EXPECT_FALSE(std::filesystem::exists(ng.so->path())) << "a failure writes nothing";
    server.setBody(kList, "x.example\r\n");
    // pumpUntil and settle advance the clock by 0, so the retry falls exactly at 14999 + 1 = 15000
    // ms.
    rt->advanceClock(14999);
    settle(rt);
    EXPECT_EQ(server.hitsOf(kList), 1);
    rt->advanceClock(1);
    ASSERT_TRUE(pumpUntil(rt, [&] { return ng.loadedCnt == 1; }));
    EXPECT_EQ(ng.get_ng_list(), std::vector<std::string>{"x.example"});
    // Long enough for four more beats, had the timer kept running.
    rt->advanceClock(60000);
    settle(rt);
    EXPECT_EQ(server.hitsOf(kList), 2) << "no download after a reply";
}

TEST(AD_NGTest, UnansweredDownloadTimesOutAfterTenSeconds) {
    AdServer server;
    TestRuntime rt(false);
    // Set before the AD_NG exists, because the server's thread reads this field once a request
    // arrives.
    server.silentPath = kList;
    rt::Store::getLocal("ng_ad_string")->data["ngArray"] = rt::Value::List{"old"};
    AD_NG ng(server.host(), nullptr);
    ASSERT_TRUE(pumpUntil(rt, [&] { return server.hitsOf(kList) == 1; }));
    rt->advanceClock(10000);  // time-out: the retry timer starts its beat
    rt->advanceClock(14999);
    settle(rt);
    EXPECT_EQ(server.hitsOf(kList), 1);
    // The second request is due 10000 + 15000 = 25000 ms after the first.
    rt->advanceClock(1);
    ASSERT_TRUE(pumpUntil(rt, [&] { return server.hitsOf(kList) == 2; }));
    EXPECT_EQ(ng.get_ng_list(), std::vector<std::string>{"old"});
    EXPECT_EQ(ng.loadedCnt, 0);
}

// The page is 13 bytes over the cap (6 for the opening tag, 7 for the closing one) and has status
// 200, so size alone makes it fail.
TEST(AD_NGTest, ReplyOverTheTextCapFailsAndKeepsTheStoredList) {
    AdServer server;
    TestRuntime rt(false);
    auto store = rt::Store::getLocal("ng_ad_string");
    store->data["ngArray"] = rt::Value::List{"old"};
    // Flushed first, so that the snapshot below holds the list as it is on disk.
    ASSERT_TRUE(store->flush());
    const std::string before = fileText(store->path());
    // A whole page where lines of addresses belong.
    server.setBody(kList, "<html>" + std::string(rt::HttpRequest::TEXT_CAP, 'x') + "</html>");
    AD_NG ng(server.host(), nullptr);
    ASSERT_TRUE(pumpUntil(rt, [&] { return server.hitsOf(kList) == 1; }));
    settle(rt);
    EXPECT_EQ(ng.loadedCnt, 0);
    EXPECT_EQ(ng.get_ng_list(), std::vector<std::string>{"old"});
    EXPECT_EQ(fileText(store->path()), before);
    server.setBody(kList, "a.example\r\n");
    rt->advanceClock(15000);  // the retry beat
    ASSERT_TRUE(pumpUntil(rt, [&] { return ng.loadedCnt == 1; }));
    EXPECT_EQ(ng.get_ng_list(), std::vector<std::string>{"a.example"});
}

TEST(AD_NGTest, WithoutAHostNothingIsAskedAndAnEmptyListIsMade) {
    TestRuntime rt(false);
    AD_NG ng("", nullptr);
    EXPECT_TRUE(ng.url.empty());
    EXPECT_TRUE(ng.get_ng_list().empty());
    // Tells a stored empty list from a missing value, which get_ng_list() alone would not show.
    EXPECT_TRUE(ng.so->data["ngArray"].isList());
}

}  // namespace
