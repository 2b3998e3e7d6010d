/*
 * Drives the sensor as a cycle: _start stores the four bounds, the tests write stops by hand in
 * place of the fill, and play_loop refreshes. A refresh first measures from the character's centre
 * to the stops it finds, picks the nearest side, then resets each side that is not frozen to its
 * bound. The order matters, since distances come from the stops set before the call.
 */
#include <gtest/gtest.h>

#include "game/HitObj.h"

namespace {

struct Stops {
    int ue, shita, hidari, migi;
};

/// A sensor with bounds top 0, bottom 900, left 0, right 600 and the given stops.
HitObj sensorWith(Stops s) {
    rt::DisplayObject d;
    HitObj h;
    h._start(d, 0, 900, 0, 600);
    // Written after _start, because every stop reads -100 once it has run.
    h.ue_stop = s.ue;
    h.shita_stop = s.shita;
    h.hidari_stop = s.hidari;
    h.migi_stop = s.migi;
    return h;
}

}  // namespace

TEST(HitObjTest, BeforeFirstRefreshEverySideReadsMinus100AndKindZero) {
    HitObj h;
    rt::DisplayObject d;
    h._start(d, 10, 20, 30, 40);
    EXPECT_EQ(h.ue_stop, -100);
    EXPECT_EQ(h.shita_stop, -100);
    EXPECT_EQ(h.hidari_stop, -100);
    EXPECT_EQ(h.migi_stop, -100);
    // Kind 0 means not refreshed yet; a side emptied by a refresh reads -1 instead.
    EXPECT_EQ(h.ue_shurui, 0);
    EXPECT_EQ(h.migi_shurui, 0);
    EXPECT_EQ(h.ue_startY, 10);
    EXPECT_EQ(h.shita_startY, 20);
    EXPECT_EQ(h.hidari_startX, 30);
    EXPECT_EQ(h.migi_startX, 40);
}

TEST(HitObjTest, RefreshMeasuresTruncatedDistancesAndPicksTheNearestSide) {
    struct Case {
        const char* name;
        double x, y;
        Stops stops;
        int shori_num;
        int ue_kyori, shita_kyori, hidari_kyori, migi_kyori;
    };
    // Stops are listed top, bottom, left, right. In the first case the centre (100, 100) gives
    // 100-50=50, 114-100=14, 100-86=14 and 160-100=60, so bottom and left tie at 14 and bottom
    // wins.
    const Case cases[] = {
        // Equal distances: bottom beats left beats right beats top.
        {"bottom equals left", 100, 100, {50, 114, 86, 160}, HitObj::SIDE_BOTTOM, 50, 14, 14, 60},
        {"left equals right", 100, 100, {50, 140, 86, 114}, HitObj::SIDE_LEFT, 50, 40, 14, 14},
        {"right equals top", 100, 100, {86, 140, 40, 114}, HitObj::SIDE_RIGHT, 14, 40, 60, 14},
        {"top nearest", 100, 100, {90, 140, 40, 160}, HitObj::SIDE_TOP, 10, 40, 60, 60},
        // 13.6 px below the centre counts as 13, like 13.4 above: the tie goes to the bottom.
        {"truncated", 100.4, 100.4, {87, 114, 0, 600}, HitObj::SIDE_BOTTOM, 13, 13, 100, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new sensor, since play_loop replaces the stops it has measured.
        HitObj h = sensorWith(c.stops);
        rt::DisplayObject chara;
        chara.x = c.x;
        chara.y = c.y;
        h.play_loop(chara, 2, 2, 0, 28, 28);
        EXPECT_EQ(h.shori_num, c.shori_num);
        EXPECT_EQ(h.ue_kyori, c.ue_kyori);
        EXPECT_EQ(h.shita_kyori, c.shita_kyori);
        EXPECT_EQ(h.hidari_kyori, c.hidari_kyori);
        EXPECT_EQ(h.migi_kyori, c.migi_kyori);
    }
}

TEST(HitObjTest, RefreshEmptiesUnfrozenSidesKeepingIdsAndLeavesFrozenSidesWhole) {
    HitObj h = sensorWith({60, 150, 70, 130});
    h.ue_shurui = 2;
    h.ue_rot = 90;
    h.ue_div = 1;
    h.ue_type = 1;
    h.ue_id = 77;
    h.shita_shurui = 10;
    h.shita_rot = 270;
    h.shita_div = 1;
    h.shita_type = 4;
    h.shita_id = 88;
    // Freezes the bottom side only, so its stop, kind, rotation and the rest must outlast every
    // refresh.
    h.shita_stop_flg = 1;
    h.hidari_ue_Y = 55;
    rt::DisplayObject chara;
    chara.x = 100;
    chara.y = 100;
    for (int i = 0; i < 3; ++i) h.play_loop(chara, 2, 2, 0, 28, 28);

    EXPECT_EQ(h.ue_stop, 0);  // its bound
    EXPECT_EQ(h.ue_shurui, -1);
    EXPECT_EQ(h.ue_rot, 0);
    EXPECT_EQ(h.ue_div, 0);
    EXPECT_EQ(h.ue_type, 0);
    // The id outlives the emptying, so a side's kind, not its id, tells whether it holds anything.
    EXPECT_EQ(h.ue_id, 77);
    EXPECT_EQ(h.hidari_stop, 0);
    EXPECT_EQ(h.migi_stop, 600);
    EXPECT_EQ(h.migi_shurui, -1);
    EXPECT_EQ(h.hidari_ue_Y, 55);  // only the fill writes it

    EXPECT_EQ(h.shita_stop, 150);
    EXPECT_EQ(h.shita_shurui, 10);
    EXPECT_EQ(h.shita_rot, 270);
    EXPECT_EQ(h.shita_div, 1);
    EXPECT_EQ(h.shita_type, 4);
    EXPECT_EQ(h.shita_id, 88);
}

TEST(HitObjTest, UnfilledSensorMeasuresFromItsBoundsOnTheNextRefresh) {
    HitObj h = sensorWith({60, 150, 70, 130});
    rt::DisplayObject chara;
    chara.x = 100;
    chara.y = 880;
    h.play_loop(chara, 2, 2, 0, 28, 28);
    // The first call still measures from the stop 150, then resets it to 900; only this second one
    // gives 900-880=20, nearer than left at 100.
    h.play_loop(chara, 2, 2, 0, 28, 28);
    EXPECT_EQ(h.shita_kyori, 20);  // bottom bound 900
    EXPECT_EQ(h.shori_num, HitObj::SIDE_BOTTOM);
    EXPECT_EQ(h.shita_shurui, -1);
}
