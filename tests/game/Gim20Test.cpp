/*
 * Checks the poison drop that hangs under a dripper: waiting, arming, falling, splashing and going
 * back to wait. Most tests build a drop with drop(), call play_loop once per frame and read
 * poisonStat, the position and the visible picture. hit_bar holds the floor line; wall_hit lowers
 * or raises it for an obstacle, and the fall ends there. Outside calls cut into that cycle:
 * hit_reset for a touch, kaiten_set and _kaiten for turns of the panel. The last test runs the
 * floor line search alone, without a falling drop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "TestRuntime.h"
#include "gimim/Gim20.h"
#include "gimim/shot_hit_obj.h"
#include "platform/Bitmap.h"
#include "platform/Sprite.h"

namespace {

// A dripper of 112 by 24 hanging from the ceiling.
constexpr double DX = 200, DY = 256;
// Sizes go in height first, then width, at rotation 0. Tests of a dripper turned by 90 pass the
// two exchanged.
constexpr int DH = 24, DW = 112;
constexpr int FPS = 24;
constexpr int BOTTOM = 10000;  // board bottom far below: nothing to land on

/// The drop picture shown (1..4), or 0 when none is.
int shownLook(const Gim20& d) {
    // Takes the number from the bitmap's name after its first character, so a name without digits
    // there would make stoi throw. If several pictures were visible, the last child would win.
    int shown = 0;
    for (const auto& c : d.children()) {
        auto b = std::dynamic_pointer_cast<rt::Bitmap>(c);
        if (b && b->visible) shown = std::stoi(b->bitmapData->name.substr(1));
    }
    return shown;
}

class Gim20Test : public ::testing::Test {
  protected:
    TestRuntime rt;

    // check() comes after _start because it sets the floor line back to the bottom bound that
    // _start stored. Obstacles are added after this, so a drop without any falls to the bound.
    std::shared_ptr<Gim20> drop(int flg, double rot = 0, int bottom = BOTTOM) {
        auto d = std::make_shared<Gim20>();
        d->_start(DX, DY, DH, DW, rot, flg, FPS, bottom);
        d->hit_bar.check(*d, 0, 0);
        return d;
    }
    /// Frames until the drop is falling (poisonStat 3), at most n.
    static int untilFalling(Gim20& d, int n = 500) {
        // Plays at least one frame, even for a drop that is already falling. Callers that ignore
        // the result rely on the drop falling within 500 frames; at -1 it would still be waiting.
        for (int f = 1; f <= n; ++f) {
            d.play_loop();
            if (d.poisonStat == Gim20::STAT_FALL) return f;
        }
        return -1;
    }
};

}  // namespace

TEST_F(Gim20Test, MeasuresItsOwnArtAndStartsHiddenUnderTheDripper) {
    auto d = drop(1);
    EXPECT_EQ(d->myHeight, 10);
    EXPECT_EQ(d->myWidth, 8);
    EXPECT_FALSE(d->visible);
    EXPECT_EQ(shownLook(*d), 1);
    // The bound is kept half a drop height above the board bottom: 10 / 2 = 5.
    EXPECT_EQ(d->hit_bar.shita_startY, BOTTOM - 5);
    EXPECT_EQ(d->maxFps, FPS);
}

TEST_F(Gim20Test, AimsUnderEitherHalfOfTheDripperByItsRotation) {
    struct Case {
        double rot;
        int flg, h, w;
        int tx, ty;
    };
    // The two aims lie 56 px apart, half the dripper's length of 112: at rotation 0 they are x 200
    // - 28 and 200 + 28. Turning to 90 moves that spread onto y, and -90 or 270 exchanges the
    // ends. At 180 or -180 both flags aim at the dripper's centre.
    const Case cases[] = {
        {0, 1, 24, 112, 172, 262},   {0, 0, 24, 112, 228, 262},    {90, 1, 112, 24, 200, 226},
        {90, 0, 112, 24, 200, 282},  {-90, 1, 112, 24, 200, 282},  {270, 0, 112, 24, 200, 226},
        {180, 1, 24, 112, 200, 256}, {-180, 0, 24, 112, 200, 256},
    };
    for (const Case& c : cases) {
        auto d = std::make_shared<Gim20>();
        d->posChange(DX, DY, c.h, c.w, c.rot, c.flg, FPS, 0);
        EXPECT_EQ(d->targetX, c.tx) << c.rot << " flg " << c.flg;
        EXPECT_EQ(d->targetY, c.ty) << c.rot << " flg " << c.flg;
        // One second of waiting for flag 1 and two for flag 0, at 24 frames per second, so the two
        // drops of a dripper alternate.
        EXPECT_EQ(d->taimingCnt, c.flg ? 24 : 48);
        // Mid-turn the aim stays.
        d->taimingCnt = 5;
        // Adding 45 gives an angle that is not a quarter turn. A moved centre must then change
        // neither the aim nor the running count.
        d->posChange(DX + 50, DY + 50, c.h, c.w, c.rot + 45, c.flg, FPS, 0);
        EXPECT_EQ(d->targetX, c.tx);
        EXPECT_EQ(d->taimingCnt, 5);
    }
}

TEST_F(Gim20Test, FirstAndSecondDropsArmShowAndFallOnTheirFrames) {
    struct Case {
        int flg, armed;
    };
    // The counts are 24 and 48, and the drop is armed on the call after they run out: 25 and 49.
    for (const Case c : {Case{1, 25}, Case{0, 49}}) {
        auto d = drop(c.flg);
        const double startY = d->y;
        int armed = 0, shown = 0, firstStep = 0, moved = 0;
        for (int f = 1; f <= 100 && !moved; ++f) {
            d->play_loop();
            if (!armed && d->poisonStat == Gim20::STAT_ARMED) armed = f;
            if (!shown && d->visible) shown = f;
            if (!firstStep && d->ochiruCnt == 1) firstStep = f;
            if (!moved && d->y != startY) moved = f;
            // Until the drop is armed a touch must find hit_reset_on at 0.
            if (f < c.armed) {
                ASSERT_EQ(d->hit_reset_on, 0) << f;
            }
        }
        EXPECT_EQ(armed, c.armed);
        EXPECT_EQ(shown, c.armed + 1);
        EXPECT_EQ(firstStep, c.armed + 2);
        // The fall count reaches 1 two frames after arming, and the position first changes when it
        // reaches 10, nine frames later: 2 + 9 = 11.
        EXPECT_EQ(moved, c.armed + 11);
        EXPECT_EQ(d->hit_reset_on, 1);
    }
}

TEST_F(Gim20Test, FallsFasterEveryTenFrames) {
    auto d = drop(1);
    untilFalling(*d);
    const double y0 = d->y;
    // The marks fit a step of fall frames / 10 in whole pixels. Frames 1 to 9 add 0, 10 to 19 add
    // 1 each and frame 20 adds 2, so 20 frames give 10 + 2 = 12; 30 frames give 10 + 20 + 3 = 33.
    const int marks[][2] = {{10, 1}, {20, 12}, {30, 33}, {40, 64}, {50, 105}};
    int frame = 0;
    for (const auto& m : marks) {
        while (frame < m[0]) {
            d->play_loop();
            ++frame;
        }
        EXPECT_EQ(d->y - y0, m[1]) << m[0] << " frames";
    }
}

TEST_F(Gim20Test, LandsOnTheFloorLineTheFirstFrameItsBottomPassesIt) {
    for (int floorTop : {300, 420}) {
        auto d = drop(1);
        // An obstacle 40 by 20 whose top is at floorTop, right under the drop.
        d->hit_bar.wall_hit(static_cast<int>(d->y), static_cast<int>(d->x), 8, 10, floorTop + 10,
                            d->targetX, 40, 20);
        EXPECT_EQ(d->hit_bar.shita_stop, floorTop);
        untilFalling(*d);
        double before = d->y;
        while (d->poisonStat == Gim20::STAT_FALL) {
            before = d->y;
            d->play_loop();
        }
        EXPECT_EQ(d->poisonStat, Gim20::STAT_SPLASH);
        // The drop is set back so its bottom lies on the line, even when the last step went past
        // it: for a floor at 300 the centre stops at 295.
        EXPECT_EQ(d->y, floorTop - 5);
        EXPECT_LE(before + 5, floorTop);  // the frame before, the bottom had not passed it
    }
    // Nothing below: the bottom bound.
    auto d = drop(1, 0, 400);
    untilFalling(*d);
    while (d->poisonStat == Gim20::STAT_FALL) d->play_loop();
    // Half a height is taken off twice: once for the bound, 400 - 5 = 395, and once to put the
    // bottom on it, 390.
    EXPECT_EQ(d->y, 400 - 5 - 5);
}

TEST_F(Gim20Test, SplashLooksDependOnTheFallAndOnATouch) {
    struct Case {
        const char* what;
        int floorTop;  // from the start point
        bool touch;
        std::vector<int> looks;  // at splash frames 0, 6, 12, 18
    };
    // Looks change every 6 frames, and 0 means the fourth look is already over. A harder landing
    // starts further on in the same series: from look 1 after a short fall, look 2 after a long
    // one and look 3 on a touch.
    const Case cases[] = {
        {"short fall", 20, false, {1, 2, 3, 4}},
        {"long fall", 200, false, {2, 3, 4, 0}},
        {"touched", 200, true, {3, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = drop(1);
        d->hit_bar.wall_hit(static_cast<int>(d->y), static_cast<int>(d->x), 8, 10,
                            d->targetY + c.floorTop + 10, d->targetX, 40, 20);
        untilFalling(*d);
        if (c.touch) {
            // Twelve frames move the drop by 3 px, far from the floor, so the splash that follows
            // comes from the touch.
            for (int i = 0; i < 12; ++i) d->play_loop();
            d->hit_reset(DX, DY, DH, DW, 0, 1, FPS, static_cast<int>(d->y) + 3);
            EXPECT_EQ(d->y, static_cast<int>(d->y));
        } else {
            while (d->poisonStat == Gim20::STAT_FALL) d->play_loop();
        }
        ASSERT_EQ(d->poisonStat, Gim20::STAT_SPLASH);
        std::vector<int> seen{shownLook(*d)};
        for (int f = 1; f <= 18; ++f) {
            d->play_loop();
            if (f % 6 == 0) seen.push_back(shownLook(*d));
        }
        EXPECT_EQ(seen, c.looks);
        // The splash lasts 24 frames for all three cases, even when the last picture has gone
        // earlier. The reset state then takes one more call to put the drop back.
        for (int f = 19; f <= 24; ++f) d->play_loop();
        EXPECT_EQ(d->poisonStat, Gim20::STAT_RESET);
        d->play_loop();
        EXPECT_EQ(d->poisonStat, Gim20::STAT_WAIT);
        EXPECT_FALSE(d->visible);
        EXPECT_EQ(d->x, d->targetX);
        EXPECT_EQ(d->y, d->targetY);
        // Untouched it drips again at once; touched it waits its full second first.
        const int again = untilFalling(*d);
        // 2 is one call to arm and one to start falling. A touch refills the count to 24, so
        // arming takes 25 calls and the fall starts on the 26th.
        EXPECT_EQ(again, c.touch ? 26 : 2);
    }
}

TEST_F(Gim20Test, TouchPutsTheDropOnTheHeadOnlyWhenArmed) {
    auto d = drop(0);
    d->hit_reset(DX, DY, DH, DW, 0, 0, FPS, 100);  // not armed yet: nothing
    EXPECT_EQ(d->poisonStat, Gim20::STAT_WAIT);
    untilFalling(*d);
    for (int i = 0; i < 15; ++i) d->play_loop();
    d->hit_reset(DX, DY, DH, DW, 0, 0, FPS, 290);
    // The drop's bottom is put on the given height of 290, so its centre is 5 px above.
    EXPECT_EQ(d->y, 285);
    EXPECT_EQ(d->hit_reset_on, 0);
    EXPECT_EQ(d->taimingCnt, 48);
    EXPECT_EQ(d->poisonStat, Gim20::STAT_SPLASH);
}

TEST_F(Gim20Test, UpsideDownDripperHoldsItsDrops) {
    auto d = drop(1, 180);
    for (int f = 0; f < 100; ++f) d->play_loop();
    // At 180 the count does not run at all: after 100 frames it still has its full 24, though 25
    // would have armed the drop.
    EXPECT_EQ(d->taimingCnt, 24);
    EXPECT_FALSE(d->visible);
    // Turned away from 180 it shows at its start point and counts again.
    d->kaiten_set(DX, DY, DH, DW, 0, 1, FPS);
    EXPECT_TRUE(d->visible);
    EXPECT_EQ(d->y, d->targetY);
    EXPECT_EQ(untilFalling(*d), 26);
    // An armed drop does not fall while its dripper faces up.
    auto a = drop(1);
    // 25 frames arm the drop; without the turn to 180 the next call would start the fall.
    for (int f = 0; f < 25; ++f) a->play_loop();
    ASSERT_EQ(a->poisonStat, Gim20::STAT_ARMED);
    a->kaiten_set(DX, DY, DH, DW, 180, 1, FPS);
    for (int f = 0; f < 10; ++f) a->play_loop();
    EXPECT_EQ(a->poisonStat, Gim20::STAT_ARMED);
    EXPECT_FALSE(a->visible);
}

TEST_F(Gim20Test, TurnCarriesOnlyAWaitingDrop) {
    auto board = std::make_shared<rt::Sprite>();
    board->x = 200;
    board->y = 300;
    auto d = drop(1);  // start point (172, 262): 47.2 px from the centre
    // Degrees on a screen whose y grows downward, so a growing angle is a clockwise turn. The
    // start angle is about -126, and a quarter turn from there does not cross 180, so plain
    // differences work.
    auto angle = [&] { return std::atan2(d->y - 300, d->x - 200) * 180 / 3.14159265358979; };
    auto dist = [&] { return std::hypot(d->x - 200, d->y - 300); };
    const double a0 = angle();
    d->_kaiten(0, *board);
    EXPECT_NEAR(angle() - a0, 15, 1e-9);
    EXPECT_NEAR(dist(), 47, 1e-9);  // the distance is taken in whole pixels
    for (int i = 0; i < 5; ++i) d->_kaiten(0, *board);
    EXPECT_NEAR(angle() - a0, 90, 1e-9);
    // The distance is cut to whole pixels again on each call, so rounding can cost up to 1 px a
    // time: from 47, five more calls leave at least 42.
    EXPECT_GT(dist(), 41);
    // The turn's end puts it back on its exact start point.
    d->kaiten_set(200 + 44, 300, 112, 24, 90, 1, FPS);
    EXPECT_EQ(d->x, d->targetX);
    EXPECT_EQ(d->y, d->targetY);
    // A drop that has fallen for 20 frames is no longer carried.
    untilFalling(*d);
    for (int i = 0; i < 20; ++i) d->play_loop();
    const double x = d->x, y = d->y;
    d->_kaiten(0, *board);
    EXPECT_EQ(d->x, x);
    EXPECT_EQ(d->y, y);
}

TEST_F(Gim20Test, FloorLineIsTheHighestObstacleTopBelowTheDropInItsColumn) {
    struct Ob {
        int y, x, w, h;
    };
    struct Case {
        const char* what;
        std::vector<Ob> obs;
        int stop;
    };
    // Drop centred at (100, 200), 8 by 10; probe and bound at 1000.
    auto probe = std::make_shared<Gim20>();
    // Tops are y minus half the height. The top must be below the drop's centre: 210 - 10 = 200 is
    // level and ignored, 211 gives 201. Sideways the half widths add up to 20 + 4 = 24, so a
    // centre 24 px away merely touches and does not count, while 23 does.
    const Case cases[] = {
        {"none", {}, 1000},
        {"under it", {{310, 100, 40, 20}}, 300},
        {"top level with the centre", {{210, 100, 40, 20}}, 1000},
        {"top one below the centre", {{211, 100, 40, 20}}, 201},
        {"touches the right edge only", {{310, 124, 40, 20}}, 1000},
        {"touches the left edge only", {{310, 76, 40, 20}}, 1000},
        {"overlaps by one", {{310, 123, 40, 20}}, 300},
        {"below the probe", {{1020, 100, 40, 20}}, 1000},
        {"highest of two", {{510, 100, 40, 20}, {310, 100, 40, 20}}, 300},
        {"highest of two, other order", {{310, 100, 40, 20}, {510, 100, 40, 20}}, 300},
    };
    for (const Case& c : cases) {
        shot_hit_obj s;
        // 5 and 7 are leftovers that check() must overwrite with the start value; otherwise the
        // case without obstacles would not give 1000.
        s.shita_startY = 1000;
        s.shita_posY = 5;
        s.shita_stop = 7;
        s.check(*probe, 3, 4);  // the arguments are not used
        EXPECT_EQ(s.shita_posY, 1000);
        // Both the drop and the obstacle are passed with y before x, which is why Ob lists y
        // first.
        for (const Ob& o : c.obs) s.wall_hit(200, 100, 8, 10, o.y, o.x, o.w, o.h);
        EXPECT_EQ(s.shita_stop, c.stop) << c.what;
    }
}
