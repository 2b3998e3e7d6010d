// The own full-screen ad inside the running app: shown from its page loaded ahead, closed by
// its button or after 3 s without a page, and the managed ads suspended meanwhile and
// resumed through Main's callbacks.
#include <gtest/gtest.h>

#include "AdServer.h"
#include "MainTestSupport.h"
#include "common/AdZengamen.h"
#include "common/MyUtil.h"
#include "game/Zengamen.h"
#include "system/Ad.h"
#include "system/AdManager.h"

namespace {

const std::string kPage = "/app_cm/300x250_disp_ver2.php";
const std::string kFooter = "/ad/kel/kel_fotter.php";

/// The app on a local server, past its title start, with the footer started and on screen.
struct LiveApp {
    AdServer server;  // outlives the runtime
    MainGame g;
    Main* m = nullptr;
    AdManager* ads = nullptr;
    // `silent` is handed to the server before the app starts, because the ad page is requested
    // without any call from the test and a later change could miss that first request.
    explicit LiveApp(const std::string& silent = "") {
        server.silentPath = silent;
        m = &g.start(MainSettings{server.host(), ""});
        ads = m->adManager.get();
        g.runUntilStarted();
        m->ad_fotter->_start();
        pumpUntil(g.rt, [this] { return m->ad_fotter->visible; });
    }
};

TEST(ZengamenTest, PageLoadedAheadShowsAtOnceAndTheCloseButtonResumesTheAds) {
    LiveApp app;
    Zengamen& z = *app.ads->jishaZengamen;
    // Nothing has called `_start_jishaZengamen()` yet, so `compFlg` reaching 1 here comes from the
    // load made ahead. Without this wait the start below could find no page and take the loading
    // path of the next test.
    ASSERT_TRUE(pumpUntil(app.g.rt, [&] { return z.adZengamen->compFlg == 1; }));
    ASSERT_TRUE(app.m->ad_fotter->visible);
    const int cnt = app.ads->zengamenCnt;
    app.ads->_start_jishaZengamen();
    EXPECT_EQ(app.ads->zengamenCnt, cnt + 1);
    EXPECT_EQ(z.stat, Zengamen::STAT_SHOWN);
    EXPECT_EQ(z.x, 0);
    EXPECT_TRUE(z.adZengamen->visible);
    EXPECT_TRUE(z.adZengamen->webView().attached());
    EXPECT_EQ(z.adZengamen->webView().viewport().y, 283);
    EXPECT_TRUE(z.child<rt::DisplayObject>("haikei")->visible);
    EXPECT_FALSE(z.child<rt::DisplayObject>("loading")->visible);
    EXPECT_TRUE(app.ads->_is_disp_jishaZengamen());
    EXPECT_FALSE(app.m->ad_fotter->visible) << "managed ads are suspended under it";
    EXPECT_EQ(app.m->ad_fotter->chudanFlg, 1);

    auto btn = z.child<rt::MovieClip>("haikei")->child<rt::DisplayObject>("close_btn");
    // The button sits inside nested clips, so its position is turned into a stage point, and the
    // press goes through the normal pointer path. No pump follows the release: the close and the
    // footer's return must happen within the pointer events themselves.
    rt::Point p = MyUtil::getGlobalPoint(*btn);
    app.g.rt->pointerDown(p.x, p.y);
    app.g.rt->pointerUp(p.x, p.y);
    EXPECT_EQ(z.x, Zengamen::PARK);
    EXPECT_FALSE(app.ads->_is_disp_jishaZengamen());
    EXPECT_FALSE(z.adZengamen->webView().attached());
    EXPECT_TRUE(app.m->ad_fotter->visible) << "resumed by Main's close callback";
}

TEST(ZengamenTest, PageNotUpThreeSecondsAfterTheStartClosesTheAd) {
    LiveApp app(kPage);
    Zengamen& z = *app.ads->jishaZengamen;
    // One request has arrived but no page has come back, so the start below happens with the first
    // load still open.
    ASSERT_TRUE(pumpUntil(app.g.rt, [&] { return app.server.hitsOf(kPage) == 1; }));
    app.ads->_start_jishaZengamen();
    EXPECT_EQ(z.x, 0);
    EXPECT_TRUE(z.child<rt::DisplayObject>("loading")->visible);
    EXPECT_FALSE(z.child<rt::DisplayObject>("haikei")->visible) << "no close button yet";
    EXPECT_TRUE(z.adZengamen->webView().loading()) << "loaded again with a new cache-buster";
    EXPECT_FALSE(app.m->ad_fotter->visible);
    // The limit is counted from the start of the ad and is exact: at 2999 ms it is still on
    // screen, and the one further millisecond that makes 3000 parks it.
    app.g.rt->advanceClock(2999);
    EXPECT_EQ(z.x, 0);
    app.g.rt->advanceClock(1);
    EXPECT_EQ(z.x, Zengamen::PARK);
    EXPECT_EQ(z.stat, Zengamen::STAT_NONE) << "a later start tries again";
    EXPECT_FALSE(z.adZengamen->webView().loading());
    EXPECT_FALSE(app.ads->_is_disp_jishaZengamen());
    EXPECT_TRUE(app.m->ad_fotter->visible) << "resumed by Main's failure callback";
}

TEST(ZengamenTest, FailedPageIsNotShownAgainInTheRun) {
    struct Case {
        const char* title;
        int status;
    };
    // The first case answers with status 200, so only its title marks it as failed; the second
    // also carries status 500.
    for (const Case c : {Case{"404 Not Found", 200}, Case{"Internal Server Error", 500}}) {
        SCOPED_TRACE(c.title);
        AdServer server;
        server.setTitle(kPage, c.title);
        server.setStatus(kPage, c.status);
        MainGame g;
        Main& m = g.start(MainSettings{server.host(), ""});
        Zengamen& z = *m.adManager->jishaZengamen;
        ASSERT_TRUE(pumpUntil(g.rt, [&] { return z.stat == Zengamen::STAT_FAILED; }));
        // The page is made good again before the start, so a retry would succeed and show the ad.
        // That the ad stays parked therefore comes from the remembered failure alone.
        server.setTitle(kPage, "Top");
        server.setStatus(kPage, 200);
        m.adManager->_start_jishaZengamen();
        EXPECT_EQ(z.x, Zengamen::PARK);
        EXPECT_FALSE(m.adManager->_is_disp_jishaZengamen());
        // A stray request gets time to reach the server before the count is read; one hit means
        // the start asked for nothing new.
        settle(g.rt);
        EXPECT_EQ(server.hitsOf(kPage), 1);
    }
}

}  // namespace
