// The own app wall inside the running app: its page fills the page area, a failed page
// leaves it open on its indicator, and closing it resumes the managed ads.
#include <gtest/gtest.h>

#include "AdServer.h"
#include "MainTestSupport.h"
#include "common/AdAppJisha.h"
#include "common/MyUtil.h"
#include "game/Appjisha.h"
#include "system/Ad.h"
#include "system/AdManager.h"

namespace {

const std::string kWall = "/prof/index.php";

TEST(AppjishaTest, PageFillsTheAreaAndTheCloseButtonResumesTheAds) {
    AdServer server;
    MainGame g(640, 1136);
    Main& m = g.start(MainSettings{server.host(), ""});
    g.runUntilStarted();
    // The footer has to be showing before the wall opens, or its hiding and its return could not
    // be told from a slot that never started.
    m.ad_fotter->_start();
    ASSERT_TRUE(pumpUntil(g.rt, [&] { return m.ad_fotter->visible; }));
    Appjisha& wall = *m.adManager->jishaWall;
    EXPECT_EQ(server.hitsOf(kWall), 0) << "nothing loads before the first open";

    m.adManager->_start_jishaWall();
    EXPECT_EQ(wall.x, 0);
    EXPECT_TRUE(m.adManager->_is_disp_jishaWall());
    EXPECT_FALSE(m.ad_fotter->visible);
    ASSERT_TRUE(pumpUntil(g.rt, [&] { return wall.stat == Appjisha::STAT_SHOWN; }));
    // The page is asked for at the size it will be shown in, so these numbers must agree with the
    // viewport checked below.
    EXPECT_NE(server.queryOf(kWall).find("height=1016;"), std::string::npos);
    EXPECT_NE(server.queryOf(kWall).find("width=620;"), std::string::npos);
    const rt::Rect& v = wall.adZengamen->webView().viewport();
    EXPECT_EQ(v.width, 620);
    EXPECT_EQ(v.height, 1016);
    // The display is 1136 high and the design area 960, which leaves 176 spare. Half of that is
    // 88, so the top moves from 110 to 22.
    EXPECT_EQ(v.y, 110 - 88) << "moved up by half the spare height";
    EXPECT_FALSE(wall.child<rt::DisplayObject>("loading")->visible);

    auto btn = wall.child<rt::DisplayObject>("close_btn");
    // The button is located while the wall is open at x 0, since closing moves the wall. The added
    // 35 px put the press inside the button, away from its origin.
    rt::Point p = MyUtil::getGlobalPoint(*btn);
    g.rt->pointerDown(p.x + 35, p.y + 35);
    g.rt->pointerUp(p.x + 35, p.y + 35);
    // Closing parks the wall at PARK and does not destroy it, which lets the next open reuse the
    // loaded page.
    EXPECT_EQ(wall.x, Appjisha::PARK);
    EXPECT_FALSE(m.adManager->_is_disp_jishaWall());
    EXPECT_TRUE(m.ad_fotter->visible);

    // The next open shows the page at once.
    m.adManager->_start_jishaWall();
    EXPECT_TRUE(wall.adZengamen->visible);
    EXPECT_FALSE(wall.adZengamen->webView().loading());
}

TEST(AppjishaTest, FailedPageLeavesTheWallOpenUntilClosed) {
    struct Case {
        const char* title;
        int status;
    };
    // The first row fails by its title under status 200, the second by its status.
    for (const Case c : {Case{"ページが見つかりません", 200}, Case{"Service Unavailable", 503}}) {
        SCOPED_TRACE(c.title);
        AdServer server;
        server.setTitle(kWall, c.title);
        server.setStatus(kWall, c.status);
        // A new game for each row gives a wall that has loaded nothing yet, so the open below
        // makes the first request.
        MainGame g;
        Main& m = g.start(MainSettings{server.host(), ""});
        g.runUntilStarted();
        Appjisha& wall = *m.adManager->jishaWall;
        m.adManager->_start_jishaWall();
        ASSERT_TRUE(pumpUntil(g.rt, [&] { return wall.stat == Appjisha::STAT_FAILED; }));
        EXPECT_EQ(wall.x, 0);
        EXPECT_TRUE(wall.child<rt::DisplayObject>("loading")->visible);
        EXPECT_TRUE(m.adManager->_is_disp_jishaWall());
        // Only the page view stays hidden. The wall remains in place with its indicator, so the
        // player still has to close it.
        EXPECT_FALSE(wall.adZengamen->visible);
        // A good page at the next open is shown.
        server.setTitle(kWall, "Apps");
        server.setStatus(kWall, 200);
        // The wall is closed first, so that the start after it is a new open, which requests the
        // page again.
        m.adManager->_stop_jishaWall();
        m.adManager->_start_jishaWall();
        ASSERT_TRUE(pumpUntil(g.rt, [&] { return wall.stat == Appjisha::STAT_SHOWN; }));
        EXPECT_TRUE(wall.adZengamen->visible);
    }
}

}  // namespace
