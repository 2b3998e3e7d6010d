// Wall-end extension: which corners close across a seam, and the looks walls head for and
// step through after a turn.
#include <gtest/gtest.h>

#include <vector>

#include "TurnRig.h"

namespace {

struct Look {
    int target, now;
};
Look lookOf(const Gim* w) { return {w->targetFrame, w->nowFrame}; }

// Wall band cells of the two-panel board: (row 1, column) per panel side.
constexpr int kP1Top = 1, kP1Bottom = 2, kP1Right = 4, kP2Left = 7;

/// Panel 1's top wall and panel 2's left wall, which the turn makes a top wall, meet across
/// the seam once it is open at the top: both lengthen toward each other over the three
/// settle frames; a lone wall stays plain; a further turn drops the end back at once.
TEST(WallExtensionTest, WallsMeetingAcrossASeamLengthenAfterATurn) {
    TurnRig rig("turn_walls");
    ASSERT_NE(rig.scene, nullptr);
    Gim* top1 = rig.gim(1, kP1Top);
    Gim* bottom1 = rig.gim(1, kP1Bottom);
    Gim* half1 = rig.gim(1, kP1Right);
    Gim* wall2 = rig.gim(1, kP2Left);
    ASSERT_TRUE(top1 && bottom1 && half1 && wall2);
    // At the build nothing meets: every wall shows its plain look.
    for (Gim* w : {top1, bottom1, half1, wall2}) {
        EXPECT_EQ(w->targetFrame, 1);
        EXPECT_EQ(w->nowFrame, 1);
    }

    rig.tap(1, 2);
    rig.run(6);  // the completing frame
    ASSERT_EQ(wall2->ue_bar, 1);
    EXPECT_EQ(rig.panel(1, 1).migi_ue_check, 1);
    EXPECT_EQ(rig.panel(1, 2).hidari_ue_check, 1);
    // Panel 1's top wall lengthens its clockwise end (right), panel 2's its start (left).
    // Looks after the completing frame, the three settle frames and the finish frame.
    std::vector<Look> p1, p2;
    for (int f = 6; f <= 10; ++f) {
        if (f > 6) rig.run();
        p1.push_back(lookOf(top1));
        p2.push_back(lookOf(wall2));
    }
    const std::vector<Look> wantP1{{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 4}};
    const std::vector<Look> wantP2{{8, 5}, {8, 6}, {8, 7}, {8, 8}, {8, 8}};
    for (size_t i = 0; i < wantP1.size(); ++i) {
        EXPECT_EQ(p1[i].target, wantP1[i].target) << "frame " << i + 6;
        EXPECT_EQ(p1[i].now, wantP1[i].now) << "frame " << i + 6;
        EXPECT_EQ(p2[i].target, wantP2[i].target) << "frame " << i + 6;
        EXPECT_EQ(p2[i].now, wantP2[i].now) << "frame " << i + 6;
    }
    EXPECT_EQ(lookOf(bottom1).target, 1);  // the lone bottom wall meets nothing
    EXPECT_EQ(lookOf(half1).target, 1);
    ASSERT_EQ(rig.scene->gameStat, SlideScene::STAT_PLAY);

    // The next turn takes panel 2's wall to its right side: panel 1's end drops at once.
    rig.tap(1, 2);
    rig.run(6);
    EXPECT_EQ(lookOf(top1).target, 1);
    EXPECT_EQ(lookOf(top1).now, 1);
    EXPECT_EQ(lookOf(wall2).target, 1);
}

/// Corner checks of two panels side by side for side wall types set directly
/// (0 none, 1 full, 2 clockwise-end half, 3 clockwise-start half).
TEST(WallExtensionTest, CornerChecksAcrossAVerticalSeam) {
    struct Case {
        const char* what;
        int l[4], r[4];  // top, bottom, left, right of the left and the right panel
        int lMigiUe, lMigiShita, rHidariUe, rHidariShita;
    };
    const Case cases[] = {
        {"full tops and bottoms, open seam", {1, 1, 0, 0}, {1, 1, 0, 0}, 1, 1, 1, 1},
        {"bottom half on the left panel's right side", {1, 1, 0, 2}, {1, 1, 0, 0}, 1, 0, 1, 0},
        {"top half on the right panel's left side", {1, 1, 0, 0}, {1, 1, 2, 0}, 0, 1, 0, 1},
        {"bottom half on the right panel's left side", {1, 1, 0, 0}, {1, 1, 3, 0}, 1, 0, 1, 0},
        {"full wall on the seam", {1, 1, 0, 1}, {1, 1, 0, 0}, 0, 0, 0, 0},
        {"right top half at the shared corner", {1, 0, 0, 0}, {3, 0, 0, 0}, 1, 0, 1, 0},
        {"right top half away from the corner", {1, 0, 0, 0}, {2, 0, 0, 0}, 0, 0, 0, 0},
        {"left top half at the shared corner", {2, 0, 0, 0}, {1, 0, 0, 0}, 1, 0, 1, 0},
        {"only one wall in the line", {1, 1, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 0},
    };
    TurnRig rig("turn_basic");
    ASSERT_NE(rig.scene, nullptr);
    Panel& l = rig.panel(1, 1);
    Panel& r = rig.panel(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        l.wall_kaidan_set(c.l[0], c.l[1], c.l[2], c.l[3]);
        r.wall_kaidan_set(c.r[0], c.r[1], c.r[2], c.r[3]);
        rig.scene->bounobashi();
        EXPECT_EQ(l.migi_ue_check, c.lMigiUe);
        EXPECT_EQ(l.migi_shita_check, c.lMigiShita);
        EXPECT_EQ(r.hidari_ue_check, c.rHidariUe);
        EXPECT_EQ(r.hidari_shita_check, c.rHidariShita);
        // Toward the board's edge nothing is ever computed.
        for (Panel* p : {&l, &r}) {
            EXPECT_EQ(
                p->ue_hidari_check + p->ue_migi_check + p->shita_hidari_check + p->shita_migi_check,
                0);
        }
        EXPECT_EQ(l.hidari_ue_check + l.hidari_shita_check, 0);
        EXPECT_EQ(r.migi_ue_check + r.migi_shita_check, 0);
    }
}

}  // namespace
