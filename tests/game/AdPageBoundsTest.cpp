// An ad page that would build more than a page may is a failed ad, as a server error is:
// the slot stays hidden and says so. Spans are read as browsers read them, so a page whose
// only fault is a vast span shows.
#include <gtest/gtest.h>

#include "AdServer.h"
#include "HostileInput.h"
#include "system/Ad.h"
#include "system/AdManager.h"

TEST(AdPageBoundsTest, APageThatBuildsTooMuchIsAFailedAd) {
    const std::string footer = "/ad/kel/kel_fotter.php";
    const std::string head = "<html><head><title>Top</title></head><body>";
    struct Case {
        const char* what;
        std::string page;
        bool shows;
    };
    const Case cases[] = {
        {"a span of 100,000,000 columns", head + "<table><tr><td colspan=100000000>x</table>",
         true},
        {"a span of 10,000,000 columns", head + "<table><tr><td colspan=10000000>x</table>", true},
        {"nesting 50,000 deep", head + hostile::repeat("<div>", 50000), false},
        {"a grid of 100,000 cells",
         head + "<table>" + hostile::repeat("<tr><td colspan=1000>", 100), false},
    };
    AdServer server;
    TestRuntime rt(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setBody(footer, c.page);
        AdManager mgr(nullptr, server.host(), 91, "kel", "1.1.0");
        auto ad = mgr.addFotter();  // loads at once
        int ok = 0, ng = 0;
        ad->addEventListener(Ad::DISPLAY_OK, [&](rt::Event&) { ++ok; });
        ad->addEventListener(Ad::DISPLAY_NG, [&](rt::Event&) { ++ng; });
        ad->_start();
        ASSERT_TRUE(pumpUntil(rt, [&] { return !ad->webView().loading(); }));
        EXPECT_EQ(ad->ngFlg, c.shows ? Ad::NG_OK : Ad::NG_FAILED);
        EXPECT_EQ(ad->visible, c.shows);
        EXPECT_EQ(ok, c.shows ? 1 : 0);
        EXPECT_EQ(ng, c.shows ? 0 : 1);
    }
}
