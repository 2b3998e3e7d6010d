// The web-view ad slot against a local app server: the page-title rule, the 10-second
// retry of a failed page, the 60-second reload of a started slot, and where taps on ad
// links go.
#include <gtest/gtest.h>

#include "AdServer.h"
#include "system/AD_NG.h"
#include "system/Ad.h"
#include "system/AdManager.h"

namespace {

const std::string kFooter = "/ad/kel/kel_fotter.php";
const std::string kList = "/api_v1/ad_ng_list.php";

// Tallies the three slot events, so a test can ask for exactly one result event and not merely at
// least one.
struct Counts {
    int ok = 0, ng = 0, click = 0;
};

// The listeners hold c by reference, so no event may reach them once the counter has gone out of
// scope.
void watch(Ad& ad, Counts& c) {
    ad.addEventListener(Ad::DISPLAY_OK, [&c](rt::Event&) { ++c.ok; });
    ad.addEventListener(Ad::DISPLAY_NG, [&c](rt::Event&) { ++c.ng; });
    ad.addEventListener(Ad::CLICK, [&c](rt::Event&) { ++c.click; });
}

// Says only that no load is running. It holds for a good page and a failed one alike, and before a
// first load, so tests go on to check is_conmplete() or ngFlg.
bool settled(Ad& ad) { return !ad.webView().loading(); }

TEST(AdTest, PageTitleDecidesWhetherTheSlotShows) {
    AdServer server;
    TestRuntime rt(false);
    struct Case {
        const char* title;
        bool good;
        // Rows that leave the status out are served with 200, so there the title alone decides.
        int status = 200;
    };
    const Case cases[] = {
        {"Top", true},
        {"not found", true},  // the test is case-sensitive
        {"", false},
        {"404 Not Found", false},
        {"File Not Found", false},
        {"ページが見つかりません", false},
        // A server error page fails whatever its title says.
        {"Internal Server Error", false, 500},
        {"Service Unavailable", false, 503},
        {"Top", false, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.status));
        // Title and status must be in place before addFotter(), which requests the page
        // immediately.
        server.setTitle(kFooter, c.title);
        server.setStatus(kFooter, c.status);
        AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
        auto ad = mgr.addFotter();  // loads at once
        Counts n;
        // The listeners go on before the loop is pumped, so the result event of this first load is
        // counted.
        watch(*ad, n);
        ad->_start();
        ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
        EXPECT_EQ(ad->is_conmplete(), c.good);
        EXPECT_EQ(ad->ngFlg, c.good ? Ad::NG_OK : Ad::NG_FAILED);
        EXPECT_EQ(ad->visible, c.good);
        // A good page sits at y 860, the top of the footer strip. A failed one is parked at
        // HIDDEN_Y, so the viewport has to move as well as the visible flag.
        EXPECT_EQ(ad->webView().viewport().y, c.good ? 860 : Ad::HIDDEN_Y);
        EXPECT_EQ(mgr.sinsaCheck(), c.good);
        EXPECT_EQ(n.ok, c.good ? 1 : 0);
        EXPECT_EQ(n.ng, c.good ? 0 : 1);
        const std::string q = server.queryOf(kFooter);
        EXPECT_NE(q.find("app_id=91;"), std::string::npos) << q;
        // The version is followed directly by xram, so this fixes the order of the two parameters
        // and the semicolon between them.
        EXPECT_NE(q.find("v_no=1.1.0;xram="), std::string::npos) << q;
    }
}

TEST(AdTest, FailedPageIsLoadedAgainTenSecondsLater) {
    AdServer server;
    TestRuntime rt(false);
    server.setTitle(kFooter, "404 Not Found");
    AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
    auto ad = mgr.addFotter();
    ad->_start();
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
    ASSERT_EQ(ad->ngFlg, Ad::NG_FAILED);
    EXPECT_EQ(server.hitsOf(kFooter), 1);
    // The page turns good before the clock moves, so the retry itself can succeed.
    server.setTitle(kFooter, "Top");
    // Nine seconds must not be enough. The next 1000 ms make exactly 10 000, and the load has to
    // begin on that step.
    rt->advanceClock(9000);
    EXPECT_FALSE(ad->webView().loading());
    rt->advanceClock(1000);
    EXPECT_TRUE(ad->webView().loading());
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
    // One hit for the failed load and one for the retry, so no other request went out in between.
    EXPECT_EQ(server.hitsOf(kFooter), 2);
    EXPECT_TRUE(ad->is_conmplete());
    EXPECT_TRUE(ad->visible);
    EXPECT_TRUE(mgr.sinsaCheck());
}

TEST(AdTest, StartedSlotReloadsAfterSixtySecondsAndAStoppedOneWaits) {
    AdServer server;
    TestRuntime rt(false);
    AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
    auto ad = mgr.addFotter();
    ad->_start();
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
    // One tick short of the limit: 59 000 ms must leave the page alone, and 1000 more make the 60
    // 000 that reload it.
    rt->advanceClock(59000);
    EXPECT_FALSE(ad->webView().loading());
    rt->advanceClock(1000);
    // An assertion, because the visibility check after it means something only while the new load
    // is still running.
    ASSERT_TRUE(ad->webView().loading());
    EXPECT_TRUE(ad->visible) << "the current page stays until the new one completes";
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
    EXPECT_EQ(server.hitsOf(kFooter), 2);
    EXPECT_TRUE(ad->is_conmplete());
    // rfind with position 0 can match only at the start, so this is a prefix test: the reload
    // address is adUrl with an xram parameter appended, whatever its value.
    EXPECT_EQ(ad->adUrl_ram.rfind(ad->adUrl + "&xram=", 0), 0u);

    // A stopped slot keeps counting but does not reload; its next start shows the page at
    // once and the first tick after it reloads.
    ad->_stop();
    EXPECT_FALSE(ad->visible);
    rt->advanceClock(61000);
    EXPECT_FALSE(ad->webView().loading());
    // 61 seconds passed while stopped, so the count is already beyond the reload limit. That is
    // why one tick after the restart is enough to load again.
    EXPECT_GE(ad->timerCnt, 60);
    ad->_start();
    EXPECT_TRUE(ad->visible);
    EXPECT_FALSE(ad->webView().loading());
    rt->advanceClock(1000);
    EXPECT_TRUE(ad->webView().loading());
}

TEST(AdTest, TapsOnAFreshAdPageGoToTheBrowserUnlessTheListMatches) {
    AdServer server;
    TestRuntime rt(false);
    struct Case {
        const char* list;  ///< reply of the address list
        const char* link;
        bool browser;
    };
    const Case cases[] = {
        {"", "http://adv.example/land", false},  // no list: everything stays in the view
        {"adnet.example\r\n", "http://adv.example/land", true},
        {"adnet.example\r\n", "http://cdn.adnet.example/x", false},
        {"   \r\nzzz\r\n", "http://adv.example/land", true},  // a blank entry matches nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.link);
        // The local store is looked up by name and could carry the entries of one row into the
        // next, so each row begins with an empty list.
        rt::Store::getLocal("ng_ad_string")->data["ngArray"] = rt::Value::List{};
        server.setBody(kList, c.list);
        AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
        auto ad = mgr.addFotter();
        Counts n;
        watch(*ad, n);
        ad->_start();
        // Two loads run side by side, the page and the address list. A tap made before the list is
        // in could be judged as if there were none, which the first row shows stays in the view.
        ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad) && mgr.adNG->loadedCnt == 1; }));
        ASSERT_TRUE(ad->is_conmplete());
        // The runtime is shared by the rows and its list of opened links keeps growing, so the
        // check compares with the length before the tap.
        const size_t opened = rt->browser().opened.size();
        ad->webView().followLink(c.link);
        EXPECT_EQ(rt->browser().opened.size(), opened + (c.browser ? 1 : 0));
        if (c.browser) {
            EXPECT_EQ(rt->browser().opened.back(), c.link);
        }
        EXPECT_EQ(n.click, c.browser ? 1 : 0);
        // The two outcomes exclude each other: a link given to the browser must not start a load
        // in the view, and a link kept inside must.
        EXPECT_EQ(ad->webView().loading(), !c.browser) << "followed inside the view";
        if (!c.browser) continue;
        // The view stayed on the ad page: the next tap goes out too.
        ad->webView().followLink(c.link);
        EXPECT_EQ(n.click, 2);
    }
}

TEST(AdTest, AfterTheViewMovedOnLaterTapsStayInside) {
    AdServer server;
    TestRuntime rt(false);
    rt::Store::getLocal("ng_ad_string")->data["ngArray"] = rt::Value::List{"adnet.example"};
    server.setBody(kList, "");
    AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
    auto ad = mgr.addFotter();
    ad->_start();
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad) && mgr.adNG->loadedCnt == 1; }));
    // The link points at the local server so that the page really loads and settles. The listed
    // name stands in its path here, not in its host.
    ad->webView().followLink(server.url("/adnet.example/page"));
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
    const size_t opened = rt->browser().opened.size();
    // The same link leaves for the browser from a fresh ad page when a list is loaded, as the test
    // above shows. Here the view has left that page, so the tap loads inside.
    ad->webView().followLink("http://adv.example/land");
    EXPECT_EQ(rt->browser().opened.size(), opened);
    EXPECT_TRUE(ad->webView().loading());
}

TEST(AdTest, RectangleWithoutPlaceholderCannotStart) {
    AdServer server;
    TestRuntime rt(false);
    AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
    auto ad = mgr.addRectangle(540);
    // The height follows from the width by the 600 to 500 ratio in the page's name: 540 * 500 /
    // 600 = 450.
    EXPECT_EQ(ad->url_height, 450);
    ad->_start();
    // A start without a position is refused as a whole: no start flag, no result, no timer and no
    // request. The slot can still be started later.
    EXPECT_EQ(ad->StartFlg, 0);
    EXPECT_EQ(ad->ngFlg, Ad::NG_NEVER);
    EXPECT_EQ(ad->timer(), nullptr);
    EXPECT_FALSE(ad->webView().loading());
    // Placed, it loads, and shows there once complete.
    ad->_set_position_old(50.7, 300.2, 540, 450);
    ad->_start();
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
    EXPECT_TRUE(ad->visible);
    // Fractions are cut off, not rounded: 50.7 gives 50, where rounding would give 51.
    EXPECT_EQ(ad->webView().viewport().x, 50);
    EXPECT_EQ(ad->webView().viewport().y, 300);
    // The query carries the width the slot was created with, not the 600 of the page name.
    EXPECT_NE(server.queryOf("/ad/kel/kel_600_500.php").find("width=540;"), std::string::npos);
}

TEST(AdTest, FooterOfAWideDisplayStartsLeftOfTheDesignArea) {
    AdServer server;
    TestRuntime rt(false);
    AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
    auto ad = mgr.addFotter();
    // The bottom strip of a 1920 x 1080 display: 1706 design px wide, from x -533.
    ad->_set_position_old(-533, 860, 1706, 100);
    ad->_start();
    // A negative x is a real position and must not be taken for a missing placeholder, which would
    // refuse the start.
    EXPECT_EQ(ad->StartFlg, 1);
    ASSERT_TRUE(pumpUntil(rt, [&] { return settled(*ad); }));
    EXPECT_TRUE(ad->visible);
    EXPECT_EQ(ad->webView().viewport().x, -533);
    EXPECT_EQ(ad->webView().viewport().width, 1706);
}

}  // namespace
