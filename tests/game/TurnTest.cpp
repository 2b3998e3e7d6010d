// Quarter turns started by taps, the push-out of characters by a turning panel and the
// all-panel half turn, on small boards run headless.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TurnRig.h"
#include "gimim/Gim20.h"

namespace {

/// Rotation as the display reads it back, for a turn of `deg` degrees from 0.
double readBack(int deg) {
    int v = ((deg % 360) + 360) % 360;
    return v > 180 ? v - 360 : v;
}

/// The turn from each start angle: six turning frames of 15 degrees, three settle frames
/// and the finish frame; a second press while it runs changes nothing.
TEST(TurnTest, QuarterTurnFromEachStartAngle) {
    TurnRig rig("turn_basic");
    ASSERT_NE(rig.scene, nullptr);
    Panel& p = rig.panel(1, 2);
    for (int start : {0, 90, 180, 270}) {
        SCOPED_TRACE(start);
        ASSERT_DOUBLE_EQ(p.rotation(), readBack(start));
        rig.tap(1, 2);
        ASSERT_EQ(rig.scene->gameStat, SlideScene::STAT_TURN);
        EXPECT_EQ(rig.scene->moveRotation, static_cast<int>(readBack(start)));
        for (int f = 1; f <= 10; ++f) {
            rig.run();
            if (f == 3) rig.tap(1, 2);  // ignored: board taps are off during the turn
            EXPECT_DOUBLE_EQ(p.rotation(), readBack(start + 15 * std::min(f, 6))) << "frame " << f;
            EXPECT_EQ(rig.scene->panelMoveChecker, f < 6 ? 1 : 0) << "frame " << f;
            EXPECT_EQ(rig.scene->gameStat, f < 10 ? SlideScene::STAT_TURN : SlideScene::STAT_PLAY)
                << "frame " << f;
        }
        EXPECT_EQ(rig.scene->moveNumberX, 0);
        EXPECT_EQ(rig.scene->kaiten, 0);
        EXPECT_TRUE(rig.scene->tapPanel->visible);
    }
    EXPECT_DOUBLE_EQ(p.rotation(), 0);
    // The other panel never moved.
    EXPECT_DOUBLE_EQ(rig.panel(1, 1).rotation(), 0);
}

/// Depth in px by which the player's box and a gimmick's box overlap (0 when apart).
double overlapDepth(const MoveAI& c, const Gim& g) {
    double ox = std::min(c.x + c.myWidthHalf, g.x + g.myWidth / 2.0) -
                std::max(c.x - c.myWidthHalf, g.x - g.myWidth / 2.0);
    double oy = std::min(c.y + c.myHeightHalf, g.y + g.myHeight / 2.0) -
                std::max(c.y - c.myHeightHalf, g.y - g.myHeight / 2.0);
    return ox > 0 && oy > 0 ? std::min(ox, oy) : 0;
}

/// The player standing on a stairs panel when it is tapped is walked around the panel's
/// centre, out of the way of the turning steps, and let go on the finish frame.
TEST(TurnTest, PlayerOnTurningStairsIsPushedClearOfTheSteps) {
    TurnRig rig("turn_stairs");
    ASSERT_NE(rig.scene, nullptr);
    Player& p = rig.player();
    // Wait until it stands on the middle step of the stairs panel.
    ASSERT_GT(rig.runUntil([&] { return p.myPanelX == 1 && p.y < -10 && p.speedY == 0; }, 200), 0);
    Panel& panel = rig.panel(1, 1);
    std::vector<Gim*> steps;
    for (int r = 1; r < rig.scene->gimMaxY; ++r)
        for (int c = 1; c < rig.scene->gimMaxX; ++c)
            if (Gim* g = rig.gim(r, c); g && g->shurui == 10) steps.push_back(g);
    ASSERT_EQ(steps.size(), 10u);

    rig.tap(1, 1);
    bool held = false;
    for (int f = 1; f <= 10; ++f) {
        rig.run();
        held = held || p.kaidan_stop == 1;
        for (Gim* g : steps) EXPECT_LE(overlapDepth(p, *g), 2.0) << "frame " << f;
        EXPECT_LE(std::hypot(p.x - panel.x, p.y - panel.y), 56.0) << "frame " << f;
    }
    EXPECT_TRUE(held);
    EXPECT_EQ(rig.scene->gameStat, SlideScene::STAT_PLAY);
    EXPECT_EQ(p.kaidan_stop, 0);
    EXPECT_EQ(p.hitFlg, 0);
}

/// A spike strip on the right wall swept down onto the player standing beside it, with no
/// open side to push it through, kills it; the death is taken up once the turn lets go.
TEST(TurnTest, SpikeStripTurnedOntoThePlayerKillsIt) {
    TurnRig rig("turn_spike");
    ASSERT_NE(rig.scene, nullptr);
    Player& p = rig.player();
    rig.tap(1, 1);
    int killed = rig.runUntil([&] { return p.hitFlg != 0; }, 10);
    ASSERT_GT(killed, 0);
    EXPECT_LE(killed, 6);  // during the turning frames
    EXPECT_EQ(p.hitFlg, MoveAI::HIT_HIT);
    EXPECT_DOUBLE_EQ(p.rotation(), 90);
    EXPECT_GT(rig.runUntil([&] { return rig.scene->gameStat == SlideScene::STAT_GAMEOVER; }, 12),
              0);
}

}  // namespace
