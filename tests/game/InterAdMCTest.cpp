// The interstitial inside the running app: it shows only with a page ready, covers the
// managed ads, and its close button resumes them. The slots stop counting in the background.
#include <gtest/gtest.h>

#include "AdServer.h"
#include "MainTestSupport.h"
#include "common/MyUtil.h"
#include "lib/InterAdMC.h"
#include "system/Ad.h"
#include "system/AdManager.h"

namespace {

// Follows one interstitial from a refused start, through a shown page, to the close button. The
// footer ad stands for the managed ads that have to give way and come back.
TEST(InterAdMCTest, ShowsOnlyWithAPageReadyAndItsCloseButtonResumesTheAds) {
    AdServer server;
    MainGame g;
    Main& m = g.start(MainSettings{server.host(), ""});
    AdManager& ads = *m.adManager;
    InterAdMC& inter = *ads.interAdMC;
    // Settings as the app sets them up.
    EXPECT_FALSE(inter.getSceneChangeOn());
    EXPECT_FALSE(inter.getHouchiOn());
    EXPECT_TRUE(inter.getChudanFukkiOn());
    EXPECT_EQ(inter.kirikaeCntMax, 5);
    EXPECT_EQ(inter.dispSec, 60);
    // This limit is counted in frames, so it scales with the frame rate: at Main's 24 fps it is 60
    // * 24 = 1440.
    EXPECT_EQ(inter.houchiFPSCntMax, 60 * m.fps);
    EXPECT_EQ(inter.ad1->reload_sec, 3600);
    EXPECT_EQ(inter.ad1->url_width, 600);

    // A non-zero count is planted, so the 0 checked below can only come from the refused call.
    inter.kirikaeCntNow = 3;
    EXPECT_FALSE(ads._start_interAdMC()) << "its first page is still loading";
    EXPECT_EQ(inter.kirikaeCntNow, 0) << "the counters are reset all the same";
    EXPECT_FALSE(inter.visible);

    g.runUntilStarted();
    // The footer has to be on screen before the interstitial starts, or its hiding and its return
    // would prove nothing.
    m.ad_fotter->_start();
    ASSERT_TRUE(pumpUntil(g.rt, [&] { return inter.ad1->is_conmplete() && m.ad_fotter->visible; }));
    ASSERT_TRUE(ads._start_interAdMC());
    EXPECT_EQ(inter.dispFlg, 1);
    EXPECT_TRUE(inter.visible);
    EXPECT_EQ(m.getChildAt(m.numChildren() - 1).get(), &inter) << "over everything";
    EXPECT_TRUE(inter.ad1->visible);
    // The web view's viewport takes the placeholder's global position cut to whole pixels, so the
    // page has to follow ad_dummy.
    rt::Point p = MyUtil::getGlobalPoint(*inter.ad_dummy);
    EXPECT_EQ(inter.ad1->webView().viewport().x, int(p.x));
    EXPECT_EQ(inter.ad1->webView().viewport().y, int(p.y));
    EXPECT_FALSE(m.ad_fotter->visible);
    EXPECT_TRUE(ads._start_interAdMC()) << "already showing";

    // The press is sent through the runtime's pointer input at the button's global point, so the
    // whole path from input to close is exercised.
    rt::Point c = MyUtil::getGlobalPoint(*inter.close_btn);
    g.rt->pointerDown(c.x, c.y);
    g.rt->pointerUp(c.x, c.y);
    EXPECT_EQ(inter.dispFlg, 0);
    EXPECT_FALSE(inter.visible);
    EXPECT_FALSE(inter.ad1->visible);
    EXPECT_TRUE(m.ad_fotter->visible);
}

TEST(InterAdMCTest, SlotsDoNotCountInTheBackground) {
    AdServer server;
    MainGame g;
    Main& m = g.start(MainSettings{server.host(), ""});
    g.runUntilStarted();
    // The first return after the push request leaves the ads alone; use up that one.
    g.rt->dispatchApp("deactivate");
    g.rt->dispatchApp("activate");
    Ad& footer = *m.ad_fotter;
    footer._start();
    ASSERT_TRUE(pumpUntil(g.rt, [&] { return footer.visible; }));
    g.rt->advanceClock(20000);
    const int counted = footer.timerCnt;
    // Only a lower bound, since the footer may already have counted during the pumping above.
    EXPECT_GE(counted, 20);
    g.rt->dispatchApp("deactivate");
    EXPECT_FALSE(footer.visible);
    // Two minutes away would add about 120 to a count that kept running; at most one more is
    // allowed.
    g.rt->advanceClock(120000);
    EXPECT_EQ(footer.timerFlg, 0);
    EXPECT_FALSE(footer.webView().loading()) << "no reload while away";
    EXPECT_LE(footer.timerCnt, counted + 1);
    // The count is read again here, so the one extra count allowed above cannot upset the exact +
    // 5 below.
    const int away = footer.timerCnt;
    g.rt->dispatchApp("activate");
    EXPECT_EQ(footer.timerFlg, 1);
    g.rt->advanceClock(5000);
    EXPECT_EQ(footer.timerCnt, away + 5) << "the count goes on from where it stopped";
}

}  // namespace
