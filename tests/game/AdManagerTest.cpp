// The ad layer without an app server: everything stays hidden, nothing is reported, and the
// state that start-up, background and return and the scene switch read stays consistent.
#include <gtest/gtest.h>

#include <utility>

#include "MainTestSupport.h"
#include "common/AdZengamen.h"
#include "game/Zengamen.h"
#include "lib/InterAdMC.h"
#include "system/Ad.h"
#include "system/AdManager.h"

namespace {

TEST(AdManagerTest, WithoutAHostEveryAdStaysHidden) {
    MainGame g;
    Main& m = g.start();
    ASSERT_EQ(g.runUntilStarted(), 10);
    AdManager& ads = *m.adManager;
    // The title's push request raised the count, so it did not start the own full-screen
    // ad; its page had failed at the load ahead anyway.
    EXPECT_EQ(ads.zengamenCnt, 1);
    EXPECT_EQ(ads.jishaZengamen->stat, Zengamen::STAT_FAILED);
    EXPECT_FALSE(ads._is_disp_jishaZengamen());
    EXPECT_FALSE(ads._is_disp_jishaWall());
    EXPECT_FALSE(ads._start_interAdMC());  // no page ready
    EXPECT_FALSE(ads._is_disp_interAdMC());
    EXPECT_FALSE(ads.sinsaCheck());
    ads._start_jishaWall();
    EXPECT_FALSE(ads._is_disp_jishaWall());
    for (auto& a : ads.adArr) {
        a->_start();
        EXPECT_FALSE(a->visible);
        EXPECT_EQ(a->ngFlg, Ad::NG_FAILED);
    }
    // The footer sits on the display's bottom strip.
    EXPECT_EQ(m.ad_fotter->adY, 860);
    EXPECT_EQ(m.ad_fotter->adW, 640);
    EXPECT_EQ(m.ad_rectan510->url_height, 425);
    // A return from the background with no page to show goes on silently.
    g.rt->dispatchApp("deactivate");
    g.rt->dispatchApp("activate");
    EXPECT_FALSE(ads._is_disp_interAdMC());
    EXPECT_EQ(std::as_const(m.so->data)["install"].toInt(), 0);
}

TEST(AdManagerTest, ReloadPeriodBelowThirtySecondsIsRefused) {
    TestRuntime rt(false);
    try {
        Ad ad(nullptr, nullptr, "", 29, 600, 500);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "AD ERROR:リロード秒数は30秒以上にしてください");
    }
    EXPECT_NO_THROW(Ad(nullptr, nullptr, "", 30, 600, 500));
}

}  // namespace
