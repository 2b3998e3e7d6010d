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

}  // namespace
