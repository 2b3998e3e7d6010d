// Looks added for reading the board must not change what the gimmicks measure: the idle
// pole's dotted reach guide shows once play runs, while its box stays the stub's 10 x 6.
#include <gtest/gtest.h>

#include "TurnRig.h"

TEST(GimmickLook, PoleReachGuideShowsWithoutGrowingTheBox) {
    TurnRig rig("turn_pole");
    ASSERT_NE(rig.scene, nullptr);
    int poles = 0;
    for (auto& row : rig.scene->instancesGimObj)
        for (auto& g : row) {
            if (!g || g->shurui != 25) continue;
            ++poles;
            const bool upright = std::lround(g->rotation()) % 180 == 0;
            EXPECT_EQ(upright ? g->myWidth : g->myHeight, 10);
            EXPECT_EQ(upright ? g->myHeight : g->myWidth, 6);
            // the guide reaches past the stub toward the panel's far edge
            EXPECT_GT(upright ? g->height() : g->width(), 100);
        }
    EXPECT_GT(poles, 0);
}
