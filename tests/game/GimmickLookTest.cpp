// Looks added for reading the board must not change what the gimmicks measure: the idle
// pole's dotted reach guide, the side spike's warning wedge and the all-spin button's badge
// show once play runs, while the boxes stay those of the stub, the spike and the button.
#include <gtest/gtest.h>

#include "TurnRig.h"

TEST(GimmickLook, ReadingMarksShowWithoutGrowingTheBox) {
    struct Case {
        const char* fixture;
        int shurui;
        int boxAlong, boxAcross;         ///< the box upright (startSpin 0), width x height
        double drawnAlong, drawnAcross;  ///< drawn larger than this once play runs
    };
    const Case cases[] = {
        // the guide reaches past the stub toward the panel's far edge
        {"turn_pole", Gim::KIND_POLE, 10, 6, 0, 100},
        // the wedge stands 25 px high and reaches 10 px past the spike's point
        {"look_side_spike", Gim::KIND_SIDE_SPIKE, 18, 20, 24, 24},
        // the badge is 30 px across, the button 21 x 8
        {"turn_allspin", Gim::KIND_SPIN_BUTTON, 21, 8, 29, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TurnRig rig(c.fixture);
        ASSERT_NE(rig.scene, nullptr);
        int found = 0;
        for (auto& row : rig.scene->instancesGimObj)
            for (auto& g : row) {
                if (!g || g->shurui != c.shurui) continue;
                ++found;
                const bool upright = std::lround(g->rotation()) % 180 == 0;
                EXPECT_EQ(upright ? g->myWidth : g->myHeight, c.boxAlong);
                EXPECT_EQ(upright ? g->myHeight : g->myWidth, c.boxAcross);
                EXPECT_GT(upright ? g->width() : g->height(), c.drawnAlong);
                EXPECT_GT(upright ? g->height() : g->width(), c.drawnAcross);
            }
        EXPECT_GT(found, 0);
    }
}
