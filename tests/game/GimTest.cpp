/*
 * Checks the walls and cell gimmicks of a panel: where they are placed, how they follow its turns,
 * and how their looks and animations run. wall() and cell() build a gimmick in the order its setup
 * calls need, and quarterTurn() turns the panel and ends with the calls that swap the box and move
 * the side flags on. Placement tests compare with wallAt() or a table of expected offsets.
 * Animation tests call the step function in a counted loop, so a change in timing shows up as a
 * different count. Tests that look at single pictures build the kind through Probe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestRuntime.h"
#include "gimim/Gim10.h"
#include "gimim/Gim11.h"
#include "gimim/Gim14.h"
#include "gimim/Gim15.h"
#include "gimim/Gim16.h"
#include "gimim/Gim17.h"
#include "gimim/Gim18.h"
#include "gimim/Gim19.h"
#include "gimim/Gim2.h"
#include "gimim/Gim22.h"
#include "gimim/Gim23.h"
#include "gimim/Gim24.h"
#include "gimim/Gim25.h"
#include "gimim/Gim26.h"
#include "gimim/Gim3.h"
#include "gimim/Gim4.h"
#include "gimim/Gim9.h"
#include "gimim/Gim96.h"
#include "gimim/Gim97.h"
#include "gimim/Gim98.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

namespace {

/// Exposes a kind's looks to the tests.
template <class T>
struct Probe : T {
    using T::looks_;
    using T::T;
};

constexpr int PX = 200;  // panel centre
constexpr int PY = 300;

// The fixture has one panel, centred on (PX, PY), and the gimmicks read their place from it. A
// test that builds several gimmicks after turning the panel must set its rotation back to 0 first.
class GimTest : public ::testing::Test {
  protected:
    TestRuntime rt;
    std::shared_ptr<rt::Sprite> panel = std::make_shared<rt::Sprite>();

    void SetUp() override {
        panel->x = PX;
        panel->y = PY;
    }

    /// Builds a wall the way the board builder does.
    template <class W>
    std::shared_ptr<W> wall(int spin) {
        // Wall and panel share a centre at first; the later calls move the wall out to its side.
        // The box must be measured before that, and startSpin must be set before _wall_start and
        // wall_move, since the side depends on it.
        auto w = std::make_shared<W>(0);
        w->x = PX;
        w->y = PY;
        w->_start_size_change();
        w->startSpin = spin;
        w->_wall_start(*panel, panel->rotation());
        w->wall_move(*panel, 120);
        return w;
    }

    /// Builds a cell gimmick at cell offset (dx, dy) from the panel centre.
    template <class G>
    std::shared_ptr<G> cell(int spin, int dx, int dy, int level = 0) {
        // Unlike a wall, a gimmick here starts at its own cell, and _start then snaps it to the
        // panel. Size, position and startSpin must all be in place before _start.
        auto g = std::make_shared<G>(level);
        g->_start_size_change();
        g->x = PX + dx;
        g->y = PY + dy;
        g->startSpin = spin;
        g->_start(*panel, 0, 120);
        return g;
    }

    /// One quarter turn of the panel, as the scene drives it: six 15-degree frames, then
    /// the completion calls.
    void quarterTurn(Gim& g) {
        // The angle before the turn is rounded once and passed unchanged in each frame, because
        // the gimmick works out its turn from the difference between it and the panel's current
        // angle.
        const int mR = static_cast<int>(std::lround(panel->rotation()));
        for (int i = 1; i <= 6; ++i) {
            panel->setRotation(mR + 15 * i);
            g._kaiten(*panel, panel->rotation(), mR, 2);
            g.plus_kaiten();
        }
        // Runs once, after the sixth frame: the box and the side flags change by a whole quarter,
        // so a call in mid-turn would turn them too early and a second call too far.
        g.size_change();
        g.bar_change();
        g.div_change();
    }
};

// The last four fields are the expected side flags, 1 for the side the wall stands on and 0 for
// the others.
struct WallPlace {
    int x, y, w, h;
    int ue, migi, shita, hidari;
};

/// Where each wall of a 120-pixel panel centred on (PX, PY) stands, by kind and side.
WallPlace wallAt(int kind, int spin) {
    const bool flat = spin == 0 || spin == 180;
    const int len = kind == 2 ? 120 : 60;
    // A wall is 4 px thick. Its length lies along x for the top and bottom sides and along y for
    // the right and left ones.
    WallPlace p{PX,        PY,         flat ? len : 4, flat ? 4 : len,
                spin == 0, spin == 90, spin == 180,    spin == 270};
    // Offset along the side for half walls: the clockwise-end half (kind 3) or start half.
    const int along = kind == 2 ? 0 : (kind == 3 ? 30 : -30);
    // 58 is half the panel less half the thickness, 60 - 2. The sign of the shift along the side
    // flips at 180 and 270, so it keeps pointing clockwise: kind 3 is at (+30, -58) on top and at
    // (-30, +58) at the bottom.
    switch (spin) {
        case 0:
            p.x += along;
            p.y -= 58;
            break;
        case 90:
            p.x += 58;
            p.y += along;
            break;
        case 180:
            p.x -= along;
            p.y += 58;
            break;
        default:
            p.x -= 58;
            p.y -= along;
            break;
    }
    return p;
}

}  // namespace

TEST_F(GimTest, WallsStandAgainstTheirSideAndFollowEveryTurn) {
    for (int kind : {2, 3, 4}) {
        for (int spin : {0, 90, 180, 270}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " side " + std::to_string(spin));
            // The quarter turns of the case before leave the panel rotated, so it goes back to 0
            // before the next wall is built.
            panel->setRotation(0);
            std::shared_ptr<Gim> w;
            if (kind == 2) w = wall<Gim2>(spin);
            if (kind == 3) w = wall<Gim3>(spin);
            if (kind == 4) w = wall<Gim4>(spin);
            // Turn 0 checks the placement itself. The fourth turn brings the wall back to its
            // first side, which shows that rounding errors do not add up over a full circle.
            for (int turns = 0; turns <= 4; ++turns) {
                if (turns > 0) quarterTurn(*w);
                const WallPlace e = wallAt(kind, (spin + 90 * turns) % 360);
                // Placement is exact; a turn may leave it one pixel off.
                const double tol = turns == 0 ? 0 : 1;
                EXPECT_NEAR(w->x, e.x, tol) << "after " << turns;
                EXPECT_NEAR(w->y, e.y, tol) << "after " << turns;
                EXPECT_EQ(w->myWidth, e.w) << "after " << turns;
                EXPECT_EQ(w->myHeight, e.h) << "after " << turns;
                EXPECT_EQ(w->ue_bar, e.ue) << "after " << turns;
                EXPECT_EQ(w->migi_bar, e.migi) << "after " << turns;
                EXPECT_EQ(w->shita_bar, e.shita) << "after " << turns;
                EXPECT_EQ(w->hidari_bar, e.hidari) << "after " << turns;
            }
        }
    }
}

TEST_F(GimTest, AllPanelHalfTurnCarriesWallsToTheOppositeSide) {
    for (int spin : {0, 90, 180, 270}) {
        SCOPED_TRACE(spin);
        panel->setRotation(0);
        auto w = wall<Gim4>(spin);
        // Twelve frames of 15 degrees make the half turn. The last argument of _kaiten marks it as
        // such, so nextRot must point 180 degrees ahead from the first frame on.
        for (int step = 1; step <= 12; ++step) {
            panel->setRotation(15 * step);
            w->_kaiten(*panel, panel->rotation(), 0, 6, 1);
            EXPECT_EQ(w->nextRot, (180 + spin) % 360);
            // The completion calls run after each quarter. Two box swaps cancel out, while two
            // flag changes move the side to the opposite one; with a single run both would be
            // wrong.
            if (step == 6 || step == 12) {
                w->size_change();
                w->bar_change();
                w->div_change();
            }
        }
        const WallPlace e = wallAt(4, (spin + 180) % 360);
        EXPECT_NEAR(w->x, e.x, 1);
        EXPECT_NEAR(w->y, e.y, 1);
        EXPECT_EQ(w->myWidth, e.w);
        EXPECT_EQ(w->ue_bar, e.ue);
        EXPECT_EQ(w->migi_bar, e.migi);
        EXPECT_EQ(w->shita_bar, e.shita);
        EXPECT_EQ(w->hidari_bar, e.hidari);
    }
}

TEST_F(GimTest, HalfWallTurnUsesTheWholeDegreeAngle) {
    auto w = wall<Gim3>(0);
    // The wall starts at offset (30, -58), an angle of -62.65 degrees that is kept as -62.
    EXPECT_EQ(w->startMcRad, -62);
    quarterTurn(*w);
    EXPECT_EQ(w->x, PX + 58);
    // The lost fraction shows here: -62 + 90 = 28 degrees at a distance of 65.3 gives (57.7,
    // 30.7), rounded to (58, 31), where the exact angle would give (58, 30). This is the one pixel
    // that the other wall tests tolerate.
    EXPECT_EQ(w->y, PY + 31);
    quarterTurn(*w);
    EXPECT_EQ(w->x, PX - 31);
    EXPECT_EQ(w->y, PY + 58);
    EXPECT_EQ(w->checkDistance, 65);
}

TEST_F(GimTest, SizeChangeRoundsHalvesUpAndSwapsTheBox) {
    struct Case {
        double in, out;
    };
    // The negative values pin the rule down: -2.5 goes up to -2, while rounding away from zero, as
    // std::round does, would give -3.
    const Case cases[] = {{10.5, 11}, {-2.5, -2}, {10.49, 10}, {-2.51, -3}, {7, 7}};
    for (const Case& c : cases) {
        auto g = std::make_shared<Gim14>(0);
        g->x = c.in;
        g->y = c.in;
        g->myWidth = 112;
        g->myHeight = 24;
        g->size_change();
        EXPECT_EQ(g->x, c.out) << c.in;
        EXPECT_EQ(g->y, c.out) << c.in;
        EXPECT_EQ(g->myWidth, 24);
        // The half and quarter sizes must follow the swap: the height is now 112, so 56 and 28.
        EXPECT_EQ(g->myHeightHalf, 56);
        EXPECT_EQ(g->myHeightQuarter, 28);
        g->size_change();
        EXPECT_EQ(g->myWidth, 112);
        EXPECT_EQ(g->myHeight, 24);
    }
}

TEST_F(GimTest, SideFlagsTurnClockwiseAndComeBackAfterFour) {
    // One flag set at a time: top -> right -> bottom -> left -> top.
    for (int start = 0; start < 4; ++start) {
        auto g = std::make_shared<Gim14>(0);
        // The sides are listed clockwise from the top, so after some turns a flag that began at
        // index start is expected at (start + turn) % 4. From the left, index 3, one turn leads to
        // (3 + 1) % 4 = 0, the top.
        int* bars[4] = {&g->ue_bar, &g->migi_bar, &g->shita_bar, &g->hidari_bar};
        int* divs[4] = {&g->ue_div, &g->migi_div, &g->shita_div, &g->hidari_div};
        g->ue_div = 0;  // the strip starts deadly on top; clear it for this table
        *bars[start] = 1;
        *divs[start] = 1;
        for (int turn = 1; turn <= 4; ++turn) {
            g->bar_change();
            g->div_change();
            for (int side = 0; side < 4; ++side) {
                const int want = side == (start + turn) % 4 ? 1 : 0;
                // All four sides are checked, so a flag that was copied but not cleared at its old
                // side fails as well.
                EXPECT_EQ(*bars[side], want) << "start " << start << " turn " << turn;
                EXPECT_EQ(*divs[side], want) << "start " << start << " turn " << turn;
            }
        }
    }
}

TEST_F(GimTest, DeadlySideTurnsWithTheGimmickThroughPanelTurns) {
    auto strip = cell<Gim14>(0, 16, -44);
    EXPECT_EQ(strip->ue_div, 1);
    quarterTurn(*strip);
    EXPECT_EQ(strip->ue_div, 0);
    EXPECT_EQ(strip->migi_div, 1);
    // Built at 90 the side spike is deadly on its top: its left turned a quarter.
    auto spike = cell<Gim15>(90, -14, -44);
    // A start rotation goes through the same change as a turn of the panel: the flag must have
    // left the side it has at rotation 0.
    EXPECT_EQ(spike->hidari_div, 0);
    EXPECT_EQ(spike->ue_div, 1);
}

TEST_F(GimTest, CellGimmicksSnapToTheirPanelByKindAndStartRotation) {
    struct Case {
        const char* what;
        std::shared_ptr<Gim> g;
        int x, y, left, right;
    };
    // Strips, drippers and pads drop the cell's own offset along their side or round it to a fixed
    // slot. The spike strip at dx 16 is centred on the panel, and sticky pads go to 36 px along
    // and 52 px out. A goal started at 360 takes the panel's centre, unlike one at 0. The left and
    // right flags tell which end of the side a pad is on; they are exchanged at 180 and 270, where
    // the gimmick is turned over.
    const Case cases[] = {
        {"goal in the top-left cell", cell<Gim11>(0, -44, -44), PX - 34, PY - 34, 0, 0},
        {"goal in a middle cell", cell<Gim11>(0, 16, 16), PX + 16, PY + 16, 0, 0},
        {"goal at 360", cell<Gim11>(360, -44, -44), PX, PY, 0, 0},
        {"spike strip, ceiling", cell<Gim14>(0, 16, -44), PX, PY - 44, 0, 0},
        {"spike strip, floor", cell<Gim14>(180, 16, 46), PX, PY + 44, 0, 0},
        {"dripper, right wall", cell<Gim19>(90, 46, 16), PX + 44, PY, 0, 0},
        {"side spike, left wall", cell<Gim15>(0, -44, -14), PX - 47, PY - 14, 0, 0},
        {"side spike, ceiling", cell<Gim15>(90, 16, -44), PX + 16, PY - 47, 0, 0},
        {"sticky, floor right", cell<Gim16>(0, 46, 46), PX + 36, PY + 52, 0, 1},
        {"sticky, floor left", cell<Gim16>(0, -44, 46), PX - 36, PY + 52, 1, 0},
        {"sticky, ceiling (ends exchanged)", cell<Gim16>(180, 46, -44), PX + 36, PY - 52, 1, 0},
        {"sticky, left wall low", cell<Gim16>(90, -44, 46), PX - 52, PY + 36, 0, 1},
        {"sticky, right wall (exchanged)", cell<Gim16>(270, 46, 46), PX + 52, PY + 36, 1, 0},
        {"pole, floor left", cell<Gim25>(0, -44, 46), PX - 55, PY + 53, 1, 0},
        {"jump pad, left third", cell<Gim17>(0, -44, 46), PX - 36, PY + 46, 0, 0},
        {"jump pad, middle", cell<Gim17>(0, 16, 46), PX, PY + 46, 0, 0},
        {"jump pad, right third", cell<Gim17>(0, 46, 16), PX + 36, PY + 16, 0, 0},
        {"warp, floor right", cell<Gim22>(0, 16, 46), PX + 36, PY + 30, 0, 0},
        {"warp, ceiling left", cell<Gim22>(180, -14, -44), PX - 36, PY - 30, 0, 0},
        {"respawn hole, small nudge", cell<Gim24>(0, 16, 46), PX + 15, PY + 47, 0, 0},
        {"respawn hole, far nudge", cell<Gim24>(0, 46, 46), PX + 43, PY + 47, 0, 0},
        {"respawn hole, far left", cell<Gim24>(0, -44, 46), PX - 41, PY + 47, 0, 0},
        {"all-spin button, floor", cell<Gim26>(0, 16, 46), PX + 16, PY + 52, 0, 0},
        {"start hole", cell<Gim23>(0, -44, 16), PX, PY, 0, 0},
        {"stairs", cell<Gim9>(90, 16, 16), PX, PY, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.g->x, c.x);
        EXPECT_EQ(c.g->y, c.y);
        EXPECT_EQ(c.g->isLeftFlg, c.left);
        EXPECT_EQ(c.g->isRightFlg, c.right);
        // The snapped place, not the cell it was built in, has to be remembered as the initial
        // one, because later turns start from it.
        EXPECT_EQ(c.g->initX, static_cast<int>(c.g->x));
        EXPECT_EQ(c.g->myPanelPosX, PX);
    }
}

TEST_F(GimTest, StartRotationSetsFacingAndReadBackRotation) {
    struct Case {
        int spin, nextRot, initRotZ;
    };
    // nextRot is brought into 0 to 359, so 450 gives 90. initRotZ is the angle as read back from
    // the object, which runs to 180 and then goes on from the negative side: 270 reads as -90.
    const Case cases[] = {{0, 0, 0},       {90, 90, 90}, {180, 180, 180},
                          {270, 270, -90}, {360, 0, 0},  {450, 90, 90}};
    for (const Case& c : cases) {
        auto g = cell<Gim14>(c.spin, 16, -44);
        EXPECT_EQ(g->nextRot, c.nextRot) << c.spin;
        // Compares against the angle reading, so code that compares rotations has to expect -90
        // and not 270 for a gimmick on the left.
        EXPECT_EQ(g->initRotZ, c.initRotZ) << c.spin;
        // Odd quarters leave the box turned.
        EXPECT_EQ(g->myWidth, (c.spin / 90) % 2 ? 24 : 112) << c.spin;
    }
}

TEST_F(GimTest, TurnSetsFacingAheadAndGrowsThePushBox) {
    auto g = cell<Gim14>(270, -44, 16);
    panel->setRotation(-90);
    // The panel's angle before the turn, -90 here, is the same direction as 270. The sum in the
    // check below uses 270 so that the remainder cannot become negative.
    const int mR = -90;
    panel->setRotation(-75);
    g->_kaiten(*panel, panel->rotation(), mR, 2);
    EXPECT_EQ(g->nextRot, 270);  // (270 + 90 + 270) mod 360
    // The push box grows toward the box the gimmick will have after the turn, so width is taken
    // from height and the other way round. At 270 the box is 24 by 112: after 15 of 90 degrees
    // that makes 112 * 15 / 90 = 18 wide and 24 * 15 / 90 = 4 high in whole pixels.
    EXPECT_EQ(g->oshidashi_witdh, g->myHeight * 15 / 90);
    EXPECT_EQ(g->oshidashi_height, g->myWidth * 15 / 90);
    panel->setRotation(0);
    g->_kaiten(*panel, panel->rotation(), mR, 2);
    EXPECT_EQ(g->oshidashi_witdh, g->myHeight);
    EXPECT_EQ(g->oshidashi_height, g->myWidth);
    // The all-panel half turn looks a half turn ahead.
    g->_kaiten(*panel, panel->rotation(), 0, 6, 1);
    // 0 for the panel, 180 for the half turn and 270 for the start rotation make 450, which is 90.
    EXPECT_EQ(g->nextRot, 90);
}

TEST_F(GimTest, WallLooksLengthenOnlyTheEndsTheKindAllows) {
    struct Case {
        int kind, look;
        double left, right;
    };
    // The cases fit three runs of four looks, each run adding 0 to 3 px: 1 to 4 at the right end,
    // 5 to 8 at the left, 9 to 12 at both. Look 10 thus adds 1 px at both ends. Kind 3 ignores the
    // left part and kind 4 the right part, so look 8 leaves kind 3 at its plain length.
    const Case cases[] = {
        {2, 1, -60, 60},  {2, 4, -60, 63},  {2, 8, -63, 60}, {2, 12, -63, 63},
        {2, 10, -61, 61}, {3, 12, -30, 33}, {3, 8, -30, 30}, {3, 3, -30, 32},
        {4, 4, -30, 30},  {4, 12, -33, 30}, {4, 7, -32, 30}, {4, 9, -30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " look " + std::to_string(c.look));
        std::shared_ptr<Gim> w;
        std::vector<rt::Bitmap*>* looks = nullptr;
        if (c.kind == 2) {
            auto p = std::make_shared<Probe<Gim2>>(0);
            looks = &p->looks_;
            w = p;
        } else if (c.kind == 3) {
            auto p = std::make_shared<Probe<Gim3>>(7);
            looks = &p->looks_;
            w = p;
        } else {
            auto p = std::make_shared<Probe<Gim4>>(0);
            looks = &p->looks_;
            w = p;
        }
        w->visibleChange(c.look);
        int shown = 0;
        // looks_ is indexed by look number and looks count from 1, so index 0 is skipped.
        for (size_t i = 1; i < looks->size(); ++i) {
            if (!(*looks)[i]->visible) continue;
            ++shown;
            // Measured in the wall's own coordinates, where the middle of the plain wall is 0.
            const rt::Rect b = (*looks)[i]->getBounds(w.get());
            EXPECT_NEAR(b.x, c.left, 1e-6);
            EXPECT_NEAR(b.right(), c.right, 1e-6);
            EXPECT_NEAR(b.height, 4, 1e-6);
        }
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(GimTest, WallLookClimbsToItsTargetAndKeepsItsBox) {
    auto w = wall<Probe<Gim2>>(0);
    w->targetFrame = 12;
    w->nowFrame = 9;
    w->visibleChange(9);
    for (int step = 1; step <= 4; ++step) {
        w->nextAnim();
        // From 9 the look rises by one per call to 12. The fourth call is one too many on purpose
        // and must leave it at the target.
        EXPECT_EQ(w->nowFrame, std::min(9 + step, 12)) << step;
        EXPECT_TRUE(w->looks_[w->nowFrame]->visible) << step;
    }
    // The longer picture is for show. The box must keep its 120 by 4, or the wall would block
    // beyond its panel.
    EXPECT_EQ(w->myWidth, 120);
    EXPECT_EQ(w->myHeight, 4);
    // Shown at once by the start sequence; a later turn keeps that look.
    w->targetFrame = 4;
    // Goes from 12 straight to 4 in one call, where nextAnim moves one look at a time.
    w->nextAnim_start();
    EXPECT_EQ(w->nowFrame, 4);
    quarterTurn(*w);
    w->nextAnim();
    EXPECT_TRUE(w->looks_[4]->visible);
}

TEST_F(GimTest, WallEffectsRestAndReplay) {
    auto full = std::make_shared<Gim2>(7);
    auto half = std::make_shared<Gim3>(0);
    ASSERT_NE(full->bounobashi_effect1, nullptr);
    ASSERT_NE(full->bounobashi_effect2, nullptr);
    // A half wall has an effect at one end only, so code that uses these pointers has to allow for
    // null.
    EXPECT_EQ(half->bounobashi_effect1, nullptr);
    ASSERT_NE(half->bounobashi_effect2, nullptr);
    EXPECT_EQ(full->bounobashi_effect1->currentFrame(), 16);
    EXPECT_FALSE(full->bounobashi_effect1->isPlaying());
    // Red boards: both inner sparks on their red frame.
    auto inner = full->bounobashi_effect2->child<rt::MovieClip>("_in1");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->currentFrame(), 2);
    // The effect has to be on the stage for its frames to advance during the run.
    rt->stage().addChild(full);
    full->bou_nobashi_effect_reset2();
    EXPECT_EQ(full->bounobashi_effect2->currentFrame(), 1);
    EXPECT_TRUE(full->bounobashi_effect2->isPlaying());
    // 15 frames would be enough to get from 1 to 16. The extra ones show that the clip stays there
    // and does not loop.
    rt.run(20);
    EXPECT_EQ(full->bounobashi_effect2->currentFrame(), 16);  // stops on its rest frame
    rt->stage().removeChild(full.get());
    half->bou_nobashi_effect_reset1();  // no effect at that end: nothing happens
    half->bou_nobashi_effect_end1();
}

TEST_F(GimTest, StickyPadIsPassableUntilThe97thCall) {
    auto pad = cell<Gim16>(0, 46, 46);
    // Touch with a hold of F = 24 frames.
    pad->delete_cnt = 24;
    pad->coolTime = 72;
    pad->move_hitFlg = 1;
    pad->isHit = 0;
    int firstUsed = 0, solidAgain = 0;
    for (int call = 1; call <= 120 && !solidAgain; ++call) {
        pad->_play_loop(*panel);
        if (!firstUsed && pad->currentFrame() == 2) firstUsed = call;
        if (pad->isHit == 1) solidAgain = call;
    }
    // The hold takes 24 calls and the used picture comes on the next one. The 72 calls of cooling
    // down bring the sum to 96, and call 97 makes the pad solid again and resets its picture and
    // flag.
    EXPECT_EQ(firstUsed, 25);
    EXPECT_EQ(solidAgain, 97);
    EXPECT_EQ(pad->currentFrame(), 1);
    EXPECT_EQ(pad->move_hitFlg, 0);
}

TEST_F(GimTest, GoalAndStartHoleOpenAndCloseIn25CallsEach) {
    for (int level : {0, 7}) {
        std::shared_ptr<Gim> holes[] = {std::make_shared<Gim11>(level),
                                        std::make_shared<Gim23>(level)};
        for (auto& h : holes) {
            SCOPED_TRACE("kind " + std::to_string(h->shurui) + " level " + std::to_string(level));
            ASSERT_NE(h->_inAnime, nullptr);
            int calls = 0;
            // The limit of 100 ends the loop if the state never moves on, and the count check then
            // fails.
            while (h->startFlg == Gim::ONCE_OPENING && calls < 100) {
                h->_anim_once();
                ++calls;
            }
            EXPECT_EQ(calls, 25);
            EXPECT_EQ(h->startFlg, Gim::ONCE_OPEN);
            h->_anim_once();  // open: nothing more until the scene asks
            EXPECT_EQ(h->startFlg, Gim::ONCE_OPEN);
            // Nothing closes by itself: the request has to be written from outside, and _anim_once
            // then plays the closing and sets ONCE_CLOSED at its end.
            h->startFlg = Gim::ONCE_CLOSE_REQUEST;
            calls = 0;
            while (h->startFlg == Gim::ONCE_CLOSE_REQUEST && calls < 100) {
                h->_anim_once();
                ++calls;
            }
            EXPECT_EQ(calls, 25);
            EXPECT_EQ(h->startFlg, Gim::ONCE_CLOSED);
            EXPECT_EQ(h->onceAnimFlg, 0);
        }
    }
}

TEST_F(GimTest, GoalKeepsItsLoopingInnerClipAcrossTheAnimation) {
    auto goal = std::make_shared<Gim11>(0);
    ASSERT_NE(goal->onceAnim, nullptr);
    // onceAnim is a plain pointer to a clip inside _inAnime. It stays good only if the opening
    // keeps that same object; a clip made anew on some frame would leave it pointing at a dead
    // one.
    rt::MovieClip* inner = goal->onceAnim;
    while (goal->startFlg == Gim::ONCE_OPENING) goal->_anim_once();
    EXPECT_EQ(goal->_inAnime->child<rt::MovieClip>("_in").get(), inner);
}

TEST_F(GimTest, PoleGrowsFromItsFixedEndToMaxOfLengthPlus110And116) {
    struct Case {
        int spin, dx, dy, startLen, endLen;
    };
    // A startLen of 0 means the pole keeps the length it was built with, 6, so it ends at 6 + 110
    // = 116. With 20 it ends at 20 + 110 = 130.
    const Case cases[] = {
        {0, -44, 46, 0, 116},   {0, 46, 46, 20, 130},   {90, -44, 46, 0, 116},
        {180, 16, -44, 0, 116}, {270, 46, -14, 0, 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("spin " + std::to_string(c.spin) + " length " + std::to_string(c.startLen));
        auto pole = cell<Gim25>(c.spin, c.dx, c.dy);
        // At 90 and 270 the box is turned, so the pole's length is its width.
        const bool upright = c.spin == 0 || c.spin == 180;
        if (c.startLen) {
            (upright ? pole->myHeight : pole->myWidth) = c.startLen;
            // Has to follow the direct write to the box, so that the position and the values
            // derived from the size match the new length before the foot is measured.
            pole->_Re_size();
        }
        // The fixed end: the floor side at 0, the wall side otherwise.
        auto fixedEnd = [&] {
            switch (c.spin) {
                case 0:
                    return pole->get_shita_kotei();
                case 90:
                    return pole->get_hidari_kotei();
                case 180:
                    return pole->get_ue_kotei();
                default:
                    return pole->get_migi_kotei();
            }
        };
        // Taken before the growth starts. A pole that lengthens must move its centre by half the
        // gain to keep this end in place.
        const int foot = fixedEnd();
        const int w0 = pole->myWidth, h0 = pole->myHeight;
        pole->_play_loop(*panel);  // not triggered: nothing happens
        EXPECT_EQ(pole->myWidth, w0);
        EXPECT_EQ(pole->myHeight, h0);
        // Together with frame 2 of the clip this is the trigger; the call above, without them,
        // changed nothing.
        pole->pushOn = 0;
        pole->_inAnime->gotoAndStop(2);
        int calls = 0;
        while (pole->anim_endFlg == Gim::ANIM_END_NONE && calls < 100) {
            pole->_play_loop(*panel);
            ++calls;
            if (pole->anim_endFlg == Gim::ANIM_END_NONE) {
                // Checked on each growing call, not just at the end, since a foot that slips for
                // one frame could push whatever stands beside it.
                ASSERT_EQ(fixedEnd(), foot) << calls;
            }
        }
        EXPECT_EQ(calls, 56);
        EXPECT_EQ(upright ? pole->myHeight : pole->myWidth, c.endLen);
        // The centre has moved, so the angle that later turns start from must be worked out again
        // from the new initial position, cut to whole degrees.
        EXPECT_EQ(pole->startMcRad,
                  static_cast<int>(std::atan2(pole->initY - PY, pole->initX - PX) * 180 /
                                   3.14159265358979323846));
    }
}

TEST_F(GimTest, PoleDoesNotGrowWhileItsPanelIsMidTurn) {
    auto pole = cell<Gim25>(0, -44, 46);
    pole->pushOn = 0;
    pole->_inAnime->gotoAndStop(2);
    // The trigger is set as in the growth test, so the rotation of 30 is the one thing that holds
    // the pole back. Its inner clip must not start either, or picture and box would no longer
    // match.
    pole->setRotation(30);
    const int h = pole->myHeight;
    pole->_play_loop(*panel);
    EXPECT_EQ(pole->myHeight, h);
    EXPECT_EQ(pole->_inAnime->child<rt::MovieClip>("_in1")->currentFrame(), 1);
}

TEST_F(GimTest, CountdownStopsAtZeroAndKeepsItsCounterUpright) {
    auto stairs = cell<Probe<Gim18>>(0, 16, 16);
    ASSERT_NE(stairs->Cnt, nullptr);
    // The text field is looked up anew on each call, because the counter changes frames and the
    // field read must be the one now shown.
    auto text = [&] { return stairs->Cnt->child<rt::TextField>("isCnt")->text; };
    EXPECT_EQ(text(), "3");
    stairs->gimmick_cnt = 1;
    // Writing gimmick_cnt does not change the text by itself; plus_kaiten brings the counter up to
    // date.
    stairs->plus_kaiten();
    EXPECT_EQ(text(), "1");
    EXPECT_TRUE(stairs->looks_[1]->visible);
    stairs->cnt_down();
    EXPECT_EQ(stairs->gimmick_cnt, 0);
    EXPECT_EQ(text(), "0");
    EXPECT_FALSE(stairs->looks_[1]->visible);
    EXPECT_TRUE(stairs->looks_[2]->visible);
    // A second call at zero must not go below it, nor change the look.
    stairs->cnt_down();
    EXPECT_EQ(stairs->gimmick_cnt, 0);
    EXPECT_TRUE(stairs->looks_[2]->visible);

    struct Case {
        double rot;
        int frame;
    };
    // 45 (mid-turn) keeps the frame of the case before it.
    const Case cases[] = {{90, 4}, {45, 4}, {180, 3}, {-90, 2}, {0, 1}, {270, 2}};
    // The counter has a frame for each quarter: as the stairs turn, it switches frames so that the
    // number is not turned with them. 270 reads back as -90, so both give frame 2. The text must
    // survive each switch.
    for (const Case& c : cases) {
        stairs->setRotation(c.rot);
        stairs->plus_kaiten();
        EXPECT_EQ(stairs->Cnt->currentFrame(), c.frame) << c.rot;
        EXPECT_EQ(text(), "0") << c.rot;
    }
}

TEST_F(GimTest, JumpPadShowsItsUpLookOnTheFirstStep) {
    auto pad = cell<Probe<Gim17>>(0, 16, 46);
    // Starts from the pressed look, so the step has something to undo.
    pad->visibleChange(2);
    pad->_play_loop(*panel);
    EXPECT_TRUE(pad->looks_[1]->visible);
    EXPECT_FALSE(pad->looks_[2]->visible);
    EXPECT_EQ(pad->pushOn, 0);
    // A bounce: the pressed look holds until the next step.
    pad->pushOn = 1;
    pad->visibleChange(2);
    pad->_play_loop(*panel);
    EXPECT_TRUE(pad->looks_[1]->visible);
    // The pressed look keeps the bottom edge of the up look.
    EXPECT_NEAR(pad->looks_[1]->getBounds(pad.get()).bottom(),
                pad->looks_[2]->getBounds(pad.get()).bottom(), 1e-6);
}

TEST_F(GimTest, StairStepSpikeComesOutUprightAboveTheStep) {
    auto step = std::make_shared<Probe<Gim10>>();
    // The position and the quarter turn are chosen so that both changes show: the step must move
    // 22 px up, from 100 to 78, and lose its rotation.
    step->x = 100;
    step->y = 100;
    step->setRotation(90);
    EXPECT_FALSE(step->looks_[1]->visible);
    step->_cnt_kaidan_toge();
    EXPECT_TRUE(step->looks_[1]->visible);
    EXPECT_EQ(step->y, 78);
    EXPECT_EQ(step->rotation(), 0);
    const rt::Rect b = step->looks_[1]->getBounds(step.get());
    EXPECT_NEAR(b.width, 20, 1e-6);
    EXPECT_NEAR(b.height, 18, 1e-6);
    // The spike's picture is centred on the step's own origin, so the position is also the middle
    // of the spike.
    EXPECT_NEAR(b.x + b.width / 2, 0, 1e-6);
    EXPECT_NEAR(b.y + b.height / 2, 0, 1e-6);
}

TEST_F(GimTest, RespawnPointPutsTheEnemyEdgeOnTheHoleEdge) {
    constexpr int h = 28, w = 28;
    struct Case {
        int spin;
        int dx, dy;
    };
    // One hole for each side. The enemy is 28 px square, so its centre must be 14 px inside the
    // edge the hole sits on: at the floor, respawnPosY + 14 is the hole's bottom edge.
    const Case cases[] = {{0, 16, 46}, {90, -44, 16}, {180, 16, -44}, {270, 46, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        auto hole = cell<Gim24>(c.spin, c.dx, c.dy);
        hole->_one_function(0, 0, h, w);
        switch (c.spin) {
            case 0:
                EXPECT_EQ(hole->respawnPosX, static_cast<int>(hole->x));
                EXPECT_EQ(hole->respawnPosY + h / 2, hole->get_shita_kotei());
                break;
            case 90:
                EXPECT_EQ(hole->respawnPosX - w / 2, hole->get_hidari_kotei());
                EXPECT_EQ(hole->respawnPosY, static_cast<int>(hole->y));
                break;
            case 180:
                EXPECT_EQ(hole->respawnPosY - h / 2, hole->get_ue_kotei());
                break;
            default:
                EXPECT_EQ(hole->respawnPosX + w / 2, hole->get_migi_kotei());
                EXPECT_EQ(hole->respawnPosY, static_cast<int>(hole->y));
                break;
        }
        // Mid-turn the point stays.
        const int rx = hole->respawnPosX, ry = hole->respawnPosY;
        // The hole is turned by 30 degrees and moved by 10 px, so a point worked out again in
        // mid-turn would differ from the stored one.
        hole->setRotation(c.spin + 30);
        hole->x += 10;
        hole->_one_function(0, 0, h, w);
        EXPECT_EQ(hole->respawnPosX, rx);
        EXPECT_EQ(hole->respawnPosY, ry);
    }
}

TEST_F(GimTest, RespawnAnimationRestsAndStepsBackToFrame25) {
    auto hole = cell<Gim24>(0, 16, 46);
    auto anim = hole->child<rt::MovieClip>("_in2");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->currentFrame(), 25);
    hole->_one_function(0, 0, 28, 28);
    // _one_function also rewinds the animation, so placing the enemy and starting the hole's
    // effect go together.
    EXPECT_EQ(anim->currentFrame(), 1);
    // 24 steps lead from frame 1 to 25. The other six show that the clip stops there.
    for (int i = 0; i < 30; ++i) hole->_play_loop(*panel);
    EXPECT_EQ(anim->currentFrame(), 25);
}

TEST_F(GimTest, ArtHasTheSizesTheBoxesAreMeasuredFrom) {
    struct Case {
        const char* what;
        std::shared_ptr<Gim> g;
        int w, h;
    };
    // Levels 0 and 7 cover both sets of art. The boxes must be the same for both, since placement
    // and collision are worked out from them.
    for (int level : {0, 7}) {
        const Case cases[] = {
            {"frame bar", std::make_shared<Gim97>(level), 126, 4},
            {"side bar", std::make_shared<Gim98>(level), 4, 126},
            {"corner", std::make_shared<Gim96>(), 8, 4},
            {"stairs", std::make_shared<Gim9>(level), 120, 120},
            {"countdown stairs", std::make_shared<Gim18>(level), 120, 120},
            {"spike strip", std::make_shared<Gim14>(level), 112, 24},
            {"side spike", std::make_shared<Gim15>(level), 18, 20},
            {"sticky pad", std::make_shared<Gim16>(level), 40, 8},
            {"jump pad", std::make_shared<Gim17>(level), 40, 20},
            {"dripper", std::make_shared<Gim19>(level), 112, 24},
            {"warp", std::make_shared<Gim22>(level, 3), 40, 52},
            {"respawn hole", std::make_shared<Gim24>(level), 36, 18},
            {"pole", std::make_shared<Gim25>(level), 10, 6},
            {"all-spin button", std::make_shared<Gim26>(level), 21, 8},
            {"goal, closed", std::make_shared<Gim11>(level), 44, 22},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " level " + std::to_string(level));
            // Frame pieces keep the size measured at construction; the others are measured
            // again with their pictures, as the builder does.
            if (c.g->shurui < 96) c.g->_start_size_change();
            EXPECT_EQ(c.g->myWidth, c.w);
            EXPECT_EQ(c.g->myHeight, c.h);
            // From level 7 on, kinds 11, 22 and 25 switch to their second frame, while the other
            // kinds stay on frame 1.
            EXPECT_EQ(c.g->currentFrame(),
                      level >= 7 && (c.g->shurui == 11 || c.g->shurui == 22 || c.g->shurui == 25)
                          ? 2
                          : 1);
        }
    }
}
