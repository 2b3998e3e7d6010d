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

/// A spike strip on the right wall swept down onto the player standing beside it: with no
/// open side to push it through it kills the player (taken up once the turn lets go); with
/// the turning panel's bottom and the left neighbour open it pushes the player through,
/// just outside its push box, into the neighbour, facing away.
TEST(TurnTest, TurningSpikeStripKillsOrPushesThroughThePlayer) {
    struct Case {
        const char* fixture;
        int row, col;  ///< the turning panel
        bool kills;
    };
    for (const Case& c : {Case{"turn_spike", 1, 1, true}, Case{"turn_pushthrough", 1, 2, false}}) {
        SCOPED_TRACE(c.fixture);
        TurnRig rig(c.fixture);
        ASSERT_NE(rig.scene, nullptr);
        Player& p = rig.player();
        rig.tap(c.row, c.col);
        int met = rig.runUntil([&] { return p.kaidan_stop == 1; }, 6);
        ASSERT_GT(met, 0);
        if (c.kills) {
            EXPECT_EQ(p.hitFlg, MoveAI::HIT_HIT);
            EXPECT_DOUBLE_EQ(p.rotation(), 90);
            EXPECT_EQ(p.kaiten_oshidashi, 0);
            EXPECT_GT(
                rig.runUntil([&] { return rig.scene->gameStat == SlideScene::STAT_GAMEOVER; }, 12),
                0);
            continue;
        }
        EXPECT_EQ(p.hitFlg, 0);
        EXPECT_EQ(p.kaiten_oshidashi, 4);  // left of the push box
        EXPECT_EQ(p.muki, 2);
        ASSERT_GT(rig.runUntil([&] { return rig.scene->gameStat == SlideScene::STAT_PLAY; }, 10),
                  0);
        EXPECT_EQ(p.hitFlg, 0);
        EXPECT_EQ(p.kaiten_oshidashi, 0);
        EXPECT_EQ(p.myPanelX, c.col - 1);
    }
}

/// Angle in degrees of the point (x, y) about (cx, cy), 0..360.
double angleAbout(double x, double y, double cx, double cy) {
    double a = std::atan2(y - cy, x - cx) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
}

/// The player walks over the all-spin button: every panel turns half a turn about its own
/// centre in 17 frames (the 90 degree update on the 6th), carrying the player with its
/// panel; the pressed button never reserves another half turn.
TEST(TurnTest, AllSpinButtonTurnsEveryPanelHalfATurnOnce) {
    TurnRig rig("turn_allspin");
    ASSERT_NE(rig.scene, nullptr);
    SlideScene& s = *rig.scene;
    Player& p = rig.player();
    rig.tap(1, 2);  // panel 2 goes to 90 before the half turn
    ASSERT_GT(rig.runUntil([&] { return s.gameStat == SlideScene::STAT_ALLSPIN; }, 60), 0);
    EXPECT_DOUBLE_EQ(rig.panel(1, 2).rotation(), 90);
    EXPECT_EQ(s.allspin_yoyaku, 0);
    Gim* button = rig.gim(5, 4);
    ASSERT_TRUE(button && button->shurui == 26);
    EXPECT_EQ(button->pushOn, 0);
    const Panel& home = rig.panel(1, 1);
    const double a0 = angleAbout(p.x, p.y, home.x, home.y);
    const double d0 = std::hypot(p.x - home.x, p.y - home.y);

    for (int f = 1; f <= 17; ++f) {
        rig.run();
        EXPECT_EQ(s.gameStat, f < 17 ? SlideScene::STAT_ALLSPIN : SlideScene::STAT_PLAY)
            << "frame " << f;
        if (f == 6) {
            EXPECT_DOUBLE_EQ(rig.panel(1, 1).rotation(), 90);
            EXPECT_EQ(rig.panel(1, 2).ue_ok, 1);  // its wall (left at the start) already moved
        }
    }
    EXPECT_DOUBLE_EQ(rig.panel(1, 1).rotation(), 180);
    EXPECT_DOUBLE_EQ(rig.panel(1, 2).rotation(), -90);
    EXPECT_EQ(rig.panel(1, 2).migi_ok, 1);
    EXPECT_EQ(rig.panel(1, 2).ue_ok, 0);
    EXPECT_TRUE(rig.scene->tapPanel->visible);
    // Close to the mirror point through its panel's centre: each of the 12 carry steps
    // truncates the angle and the distance.
    double a1 = angleAbout(p.x, p.y, home.x, home.y);
    double turned = std::fmod(a1 - a0 + 360, 360);
    EXPECT_NEAR(turned, 180, 3);
    double d1 = std::hypot(p.x - home.x, p.y - home.y);
    EXPECT_LE(d1, d0);
    EXPECT_GE(d1, d0 - 13);

    // Two quarter turns bring the pressed button back to the floor, where the player
    // touches it again without reserving anything.
    for (int t = 0; t < 2; ++t) {
        rig.tap(1, 1);
        ASSERT_GT(rig.runUntil([&] { return s.gameStat == SlideScene::STAT_PLAY; }, 12), 0);
    }
    bool touched = false;
    for (int f = 0; f < 150; ++f) {
        rig.run();
        touched = touched || (p.getFlg == 1 && p.getID == button->gimmickID);
        ASSERT_NE(s.gameStat, SlideScene::STAT_ALLSPIN) << "frame " << f;
    }
    EXPECT_TRUE(touched);
    EXPECT_EQ(s.allspin_yoyaku, 0);
}

/// The pole of turn_pole, run until the frame on which the player triggers it (null, with a
/// failure, when it never is).
Gim* poleTriggered(TurnRig& rig) {
    if (!rig.scene) return nullptr;
    Gim* pole = rig.gim(10, 6);
    if (!pole || pole->shurui != 25) {
        ADD_FAILURE() << "no pole in turn_pole";
        return nullptr;
    }
    if (rig.runUntil([&] { return pole->pushOn == 0; }, 120) <= 0) {
        ADD_FAILURE() << "the pole was never triggered";
        return nullptr;
    }
    return pole;
}

/// The player steps on an extending pole: while it grows, presses on its panel do nothing;
/// once grown it is part of its panel's walls and the panel turns again.
TEST(TurnTest, PressOnAPanelWithAGrowingPoleIsIgnored) {
    TurnRig rig("turn_pole");
    Gim* pole = poleTriggered(rig);
    ASSERT_NE(pole, nullptr);
    SlideScene& s = *rig.scene;
    Player& p = rig.player();
    EXPECT_EQ(p.nobiruFlg, 1);
    Panel& panel = rig.panel(2, 2);
    for (int f = 0; f < 20; ++f) {
        rig.run();
        rig.tap(2, 2);
        ASSERT_EQ(s.gameStat, SlideScene::STAT_PLAY) << "press " << f;
        EXPECT_EQ(panel.spin_ok_flg, 0);
    }
    EXPECT_DOUBLE_EQ(panel.rotation(), 0);
    EXPECT_EQ(pole->anim_endFlg, 0);

    ASSERT_GT(rig.runUntil([&] { return pole->anim_endFlg == 2; }, 80), 0);
    EXPECT_EQ(panel.ue_ok, 3);  // the grown pole closes the top's left half
    EXPECT_EQ(p.nobiruFlg, 0);
    rig.run();
    EXPECT_EQ(panel.spin_ok_flg, 1);
    rig.tap(2, 2);
    EXPECT_EQ(s.gameStat, SlideScene::STAT_TURN);
    EXPECT_EQ(s.moveNumberY, 2);
    EXPECT_EQ(s.moveNumberX, 2);
}

/// The pole holds its panel from the frame that triggers it: a press before the next frame
/// does not turn the panel (it used to, and the pole then grew sideways).
TEST(TurnTest, PoleHoldsItsPanelFromItsTrigger) {
    TurnRig rig("turn_pole");
    Gim* pole = poleTriggered(rig);
    ASSERT_NE(pole, nullptr);
    SlideScene& s = *rig.scene;
    rig.tap(2, 2);
    EXPECT_EQ(s.gameStat, SlideScene::STAT_PLAY);
    EXPECT_EQ(rig.panel(2, 2).spin_ok_flg, 0);
    rig.run(4);
    EXPECT_DOUBLE_EQ(rig.panel(2, 2).rotation(), 0);
    EXPECT_DOUBLE_EQ(pole->rotation(), 0);
}

/// The completing frame re-aims the drops of a turned dripper under its new side and has
/// them look for their floor again.
TEST(TurnTest, DropsAreReaimedUnderTheTurnedDripper) {
    TurnRig rig("turn_contact");
    ASSERT_NE(rig.scene, nullptr);
    SlideScene& s = *rig.scene;
    Gim* dripper = rig.gim(2, 6);
    ASSERT_TRUE(dripper && dripper->shurui == 19);
    ASSERT_EQ(s.shotCount, 3);
    rig.tap(1, 2);
    rig.run(6);
    ASSERT_DOUBLE_EQ(dripper->rotation(), 90);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        Gim20& d = *s.instancesShotObj[i];
        // On the right wall its drops start at its x, a quarter of its height apart.
        EXPECT_EQ(d.targetX, static_cast<int>(dripper->x));
        EXPECT_EQ(d.getRot, 90);
        if (d.poisonStat <= Gim20::STAT_ARMED) {
            EXPECT_DOUBLE_EQ(d.x, d.targetX);
        } else {
            EXPECT_EQ(d.collision_yoyaku, 1);
        }
        // The floor below is the panel's bottom wall (the former right one).
        EXPECT_EQ(d.hit_bar.shita_stop, static_cast<int>(rig.panel(1, 2).y) + 56);
    }
    EXPECT_NE(s.instancesShotObj[1]->targetY, s.instancesShotObj[2]->targetY);
}

/// A character on the tapped panel keeps walking through the turn, its sensor holding the
/// board's walls as they stood at the press until the completing frame lets it go.
TEST(TurnTest, CharacterOnTheTurningPanelKeepsWalkingWithFrozenSides) {
    TurnRig rig("turn_basic");
    ASSERT_NE(rig.scene, nullptr);
    Player& p = rig.player();
    rig.run(3);
    ASSERT_EQ(p.myPanelX, 1);
    rig.tap(1, 1);
    const HitObj atPress = p.hit_bar;
    EXPECT_EQ(atPress.shita_shurui, 2);  // the panel's floor wall, from the tap-time scan
    const double x0 = p.x;
    for (int f = 1; f <= 6; ++f) {
        rig.run();
        const HitObj& h = p.hit_bar;
        if (f < 6) {
            EXPECT_EQ(h.ue_stop_flg + h.shita_stop_flg + h.hidari_stop_flg + h.migi_stop_flg, 4)
                << "frame " << f;
            EXPECT_EQ(h.shita_stop, atPress.shita_stop) << "frame " << f;
            EXPECT_EQ(h.migi_stop, atPress.migi_stop) << "frame " << f;
        } else {
            EXPECT_EQ(h.ue_stop_flg + h.shita_stop_flg + h.hidari_stop_flg + h.migi_stop_flg, 0);
        }
    }
    EXPECT_NE(p.x, x0);  // it walked on
}

/// A pushing gimmick takes hold of a character whose sides are frozen: the sensor is
/// refreshed once (frozen sides keep their values), unfrozen and scanned, so what the
/// frozen sides held stays the mark a scanned obstacle must beat.
TEST(TurnTest, PushOutScanStartsFromTheFrozenSides) {
    TurnRig rig("turn_spike");
    ASSERT_NE(rig.scene, nullptr);
    SlideScene& s = *rig.scene;
    Player& p = rig.player();
    Gim* spike = rig.gim(3, 4);
    ASSERT_NE(spike, nullptr);
    ASSERT_EQ(spike->oshidashiFlg, 1);
    spike->oshidashi_witdh = spike->myWidth;
    spike->oshidashi_height = spike->myHeight;
    // The player just left of the spike strip, on the panel that turns.
    p.x = spike->x - spike->myWidthHalf - 13;
    p.y = spike->y;
    p.myPanelY = p.myPanelX = 1;
    s.moveNumberY = s.moveNumberX = 1;
    // Frozen sides nearer than anything the board offers.
    HitObj& h = p.hit_bar;
    h.ue_stop_flg = h.shita_stop_flg = h.hidari_stop_flg = h.migi_stop_flg = 1;
    const int left = static_cast<int>(p.x) - 15, right = static_cast<int>(p.x) + 20;
    const int top = static_cast<int>(p.y) - 15, bottom = static_cast<int>(p.y) + 15;
    h.hidari_stop = left;
    h.migi_stop = right;
    h.ue_stop = top;
    h.shita_stop = bottom;
    s.kaidan_osidashi_start(p, rig.panel(1, 1));
    EXPECT_EQ(p.kaidan_stop, 1);
    EXPECT_EQ(h.ue_stop_flg + h.shita_stop_flg + h.hidari_stop_flg + h.migi_stop_flg, 0);
    EXPECT_EQ(h.hidari_stop, left);
    EXPECT_EQ(h.migi_stop, static_cast<int>(spike->x - spike->myWidthHalf));  // nearer
    EXPECT_EQ(h.ue_stop, top);
    EXPECT_EQ(h.shita_stop, bottom);
}

}  // namespace
