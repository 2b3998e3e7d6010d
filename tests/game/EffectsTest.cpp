// Contact effects (touch requests of the gimmicks, poison, enemies) and the warp cycle, on
// small boards run headless.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TurnRig.h"
#include "gimim/Gim20.h"

namespace {

constexpr int WARP_IN = 1, WARP_OUT = 3, WARP_COOL = 4;

/// A trip through a pair of floor warps: drawn in 20 frames toward the inner (top) edge,
/// put flush in the partner on the 21st, pushed out to its mouth, then a cool-down in which
/// no warp takes the character, which enters again on the 25th frame after it left.
TEST(EffectsTest, WarpTripFromEntryToExitAndCoolDown) {
    TurnRig rig("turn_warp");
    ASSERT_NE(rig.scene, nullptr);
    Player& p = rig.player();
    Gim* entry = rig.gim(5, 4);
    Gim* exit = rig.gim(5, 5);
    ASSERT_TRUE(entry && entry->shurui == 22 && exit && exit->shurui == 22);

    ASSERT_GT(rig.runUntil([&] { return p.warpFlg == WARP_IN; }, 100), 0);
    EXPECT_EQ(p.startWarpY, 5);
    EXPECT_EQ(p.startWarpX, 4);
    double lastY = p.y;
    for (int f = 1; f <= 20; ++f) {
        rig.run();
        ASSERT_EQ(p.warpFlg, WARP_IN) << "frame " << f;
        EXPECT_DOUBLE_EQ(p.y, lastY - 1) << "frame " << f;  // toward the inner edge
        lastY = p.y;
    }
    rig.run();
    ASSERT_EQ(p.warpFlg, WARP_OUT);
    EXPECT_EQ(p.nextWarpY, 5);
    EXPECT_EQ(p.nextWarpX, 5);
    EXPECT_DOUBLE_EQ(p.x, exit->x);
    EXPECT_DOUBLE_EQ(p.y, exit->get_ue_kotei() + p.myHeightHalf);
    EXPECT_EQ(p.isHit, 0);

    // Pushed down to the mouth, where the trip ends.
    ASSERT_GT(rig.runUntil([&] { return p.warpFlg != WARP_OUT; }, 60), 0);
    EXPECT_EQ(p.warpFlg, WARP_COOL);
    EXPECT_EQ(p.y + p.myHeightHalf, exit->get_shita_kotei());
    EXPECT_EQ(p.intervalCnt, rig.scene->MaxFps);
    EXPECT_EQ(p.isHit, 1);
    EXPECT_EQ(p.warpCnt, 0);

    // Held standing in the entry warp's window: no warp takes it for 24 frames.
    int entered = -1;
    for (int f = 1; f <= 30 && entered < 0; ++f) {
        p.x = entry->x;
        p.y = entry->get_shita_kotei() - p.myHeightHalf;
        p.speedY = 0;
        rig.run();
        if (p.warpFlg == WARP_IN) entered = f;
    }
    EXPECT_EQ(entered, 25);
}

/// A flat sticky pad catches the player only once its centre is over the pad; a quarter
/// turn during the hold carries it and leaves it at the same offset from the turned pad.
TEST(EffectsTest, StickyHoldIsCarriedThroughATurn) {
    TurnRig rig("turn_sticky");
    ASSERT_NE(rig.scene, nullptr);
    Player& p = rig.player();
    Gim* pad = rig.gim(5, 4);
    ASSERT_TRUE(pad && pad->shurui == 16);
    bool askedAway = false;  // a touch request while the centre is not over the pad
    ASSERT_GT(rig.runUntil(
                  [&] {
                      if (p.getFlg == 1 && std::fabs(p.x - pad->x) >= pad->myWidthHalf)
                          askedAway = true;
                      return p.stopCnt > 0;
                  },
                  60),
              0);
    EXPECT_TRUE(askedAway);
    EXPECT_LT(std::fabs(p.x - pad->x), pad->myWidthHalf);
    EXPECT_EQ(p.stopCnt, p.stopCntMax);
    EXPECT_EQ(pad->move_hitFlg, 1);
    EXPECT_EQ(pad->isHit, 0);
    EXPECT_EQ(p.stopTargetY, 5);
    EXPECT_EQ(p.stopTargetX, 4);
    const double relX = p.x - pad->x, relY = p.y - pad->y;

    rig.tap(1, 1);
    rig.run(6);  // through the completing frame
    EXPECT_DOUBLE_EQ(pad->rotation(), 90);
    ASSERT_GT(p.stopCnt, 0);
    // The offset turned a quarter clockwise: (x, y) -> (-y, x); the hold wobbles 1 px.
    EXPECT_NEAR(p.x - pad->x, -relY, 1.5);
    EXPECT_NEAR(p.y - pad->y, relX, 1.5);
}

/// Landing on a jump pad throws the player up (the pad pressed until its next step); a
/// second landing on the same pad, with nothing else touched between, reverses its facing.
TEST(EffectsTest, JumpPadThrowsAndASecondLandingReversesTheFacing) {
    TurnRig rig("turn_jump");
    ASSERT_NE(rig.scene, nullptr);
    Player& p = rig.player();
    Gim* pad = rig.gim(5, 4);
    ASSERT_TRUE(pad && pad->shurui == 17);
    auto thrown = [&] { return p.speedY == -p.actionJump3; };
    ASSERT_GT(rig.runUntil(thrown, 60), 0);
    EXPECT_EQ(p.getID, pad->gimmickID);
    EXPECT_EQ(p.getFlg, 0);     // the scene took the request
    EXPECT_EQ(pad->pushOn, 1);  // pressed look until the pad's next step
    const int muki = p.muki;
    rig.run();
    EXPECT_EQ(pad->pushOn, 0);
    EXPECT_FALSE(thrown());

    ASSERT_GT(rig.runUntil(thrown, 60), 0);
    EXPECT_EQ(p.getID, pad->gimmickID);
    EXPECT_EQ(p.muki, 3 - muki);
    EXPECT_EQ(pad->pushOn, 1);
}

/// Countdown stairs: a quarter turn of their panel lowers the count by 1 on its completing
/// frame. At 0 a step shows its spike and kills the player standing on it; at 1 the same
/// walk over the same stairs is safe.
TEST(EffectsTest, CountdownStairsAtZeroKillThePlayerOnItsStep) {
    struct Case {
        const char* fixture;
        int count;  ///< built count
    };
    for (const Case& c : {Case{"turn_cntdown", 1}, Case{"turn_cntdown2", 2}}) {
        SCOPED_TRACE(c.fixture);
        TurnRig rig(c.fixture);
        ASSERT_NE(rig.scene, nullptr);
        Player& p = rig.player();
        Panel& panel = rig.panel(1, 1);
        Gim* stairs = rig.gim(panel.kaidan_y, panel.kaidan_x);
        ASSERT_TRUE(stairs && stairs->shurui == 18);
        EXPECT_EQ(stairs->gimmick_cnt, c.count);
        rig.tap(1, 1);
        rig.run(5);
        EXPECT_EQ(stairs->gimmick_cnt, c.count);
        rig.run();
        EXPECT_EQ(stairs->gimmick_cnt, c.count - 1);
        std::vector<Gim*> steps;
        std::vector<double> stepY;
        for (int r = 1; r < rig.scene->gimMaxY; ++r)
            for (int col = 1; col < rig.scene->gimMaxX; ++col)
                if (Gim* g = rig.gim(r, col); g && g->shurui == 10) {
                    steps.push_back(g);
                    stepY.push_back(g->y);
                }
        int died = rig.runUntil([&] { return p.hitFlg != 0; }, 120);
        if (c.count > 1) {
            EXPECT_EQ(died, -1);
            EXPECT_LT(p.x, panel.x + 60);  // it did walk onto the stairs panel
            continue;
        }
        ASSERT_GT(died, 0);
        EXPECT_EQ(p.hitFlg, MoveAI::HIT_FELL);
        EXPECT_EQ(p.hitEnshutsuFlg, 1);
        EXPECT_DOUBLE_EQ(p.rotation(), 180);
        // The step under it shows its spike: moved 22 px up, upright.
        int raised = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i]->y == stepY[i] - 22) {
                ++raised;
                EXPECT_LT(std::fabs(steps[i]->x - p.x), 8);
                EXPECT_DOUBLE_EQ(steps[i]->rotation(), 0);
            }
        }
        EXPECT_EQ(raised, 1);
    }
}

/// The enemy contact test, with the enemy put at offsets from the player and the contact
/// effects run once: the side it touches from sets the player's rotation; an exact diagonal
/// or a gap does not kill; while the push-out of a turn holds the player, box contact alone
/// kills, even by an enemy that is pushed too.
TEST(EffectsTest, EnemyContactKillsByTheSideItTouchesFrom) {
    struct Case {
        const char* what;
        double dx, dy;  ///< enemy centre minus player centre
        int playerPushed, oniPushed;
        bool kills;
        double rotation;  ///< the player's afterwards
    };
    const Case cases[] = {
        {"above", 0, -20, 0, 0, true, -90},  // 270 reads back -90
        {"below", 3, 20, 0, 0, true, 90},
        {"on its left", -20, 2, 0, 0, true, 180},
        {"on its right", 20, 0, 0, 0, true, 0},
        {"exact diagonal", 15, 15, 0, 0, false, 0},
        {"boxes apart", 0, -26, 0, 0, false, 0},
        {"enemy pushed, player free", -20, 0, 0, 1, false, 0},
        {"both pushed", -20, 0, 1, 1, true, 180},
        {"player pushed", 0, 20, 1, 0, true, 90},
    };
    TurnRig rig("turn_contact");
    ASSERT_NE(rig.scene, nullptr);
    ASSERT_EQ(rig.scene->oniCount, 2);
    Player& p = rig.player();
    Gim12& oni = *rig.scene->instancesOniObj[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.hitFlg = 0;
        p.setRotation(0);
        p.kaidan_stop = c.playerPushed;
        oni.kaidan_stop = c.oniPushed;
        oni.x = p.x + c.dx;
        oni.y = p.y + c.dy;
        oni.getFlg = 0;
        rig.scene->hit_gimmick();
        EXPECT_EQ(p.hitFlg, c.kills ? MoveAI::HIT_HIT : MoveAI::HIT_ALIVE);
        EXPECT_DOUBLE_EQ(p.rotation(), c.rotation);
    }
}

/// Armed poison drops over the player poison it: each raises the level by one, never past
/// 3, and is reset (disarmed) by the touch.
TEST(EffectsTest, PoisonDropsRaiseThePoisonLevelOncePerDrop) {
    struct Case {
        int level, armed, want;
    };
    const Case cases[] = {{0, 1, 1}, {0, 2, 2}, {2, 2, 3}, {3, 1, 3}, {1, 0, 1}};
    TurnRig rig("turn_contact");
    ASSERT_NE(rig.scene, nullptr);
    ASSERT_EQ(rig.scene->shotCount, 3);
    Player& p = rig.player();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", drops " << c.armed);
        p.poisonFlg = c.level;
        p.poisonCnt = 0;
        for (int i = 1; i <= 2; ++i) {
            Gim20& d = *rig.scene->instancesShotObj[i];
            d.hit_reset_on = i <= c.armed ? 1 : 0;
            d.x = p.x;
            d.y = p.y - p.myHeightHalf;  // at the player's head
        }
        rig.scene->hit_gimmick();
        EXPECT_EQ(p.poisonFlg, c.want);
        EXPECT_EQ(p.poisonCnt, c.armed > 0 ? p.poisonCntMax : 0);
        for (int i = 1; i <= 2; ++i) EXPECT_EQ(rig.scene->instancesShotObj[i]->hit_reset_on, 0);
    }
}

}  // namespace
