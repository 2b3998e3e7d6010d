/*
 * Drives MoveAI through Player and Gim12 objects and checks how they fall, walk, turn, touch
 * things, warp, spiral and die. A test sets up a character, writes its hit_bar sensor by hand in
 * place of a scene's fill, calls a step such as play_loop, shori or posCheck, then compares
 * position and flags. The fixture's make gives a neutral character in mid-air and standing puts
 * one on a floor. Expected positions rest on edges 14 px from the centre, so x 300 spans 286 to
 * 314. Tests that run several frames in the air call play_loop_hitbar before the frame step. Table
 * rows build their own character, so state cannot leak from one row to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestRuntime.h"
#include "game/MoveAI.h"
#include "game/Player.h"
#include "gimim/Gim12.h"

namespace {

// Sensor bounds used by every fixture: top 0, bottom 900, left 0, right 600.
constexpr int kTop = 0, kBottom = 900, kLeft = 0, kRight = 600;

/// Empties the sensor (as a refresh with no fill does) and clears the nearest side.
void emptySensor(HitObj& h) {
    // With nothing near, a stop holds the play-area bound on its side, so a distance test against
    // an empty side measures up to the edge of the area.
    h.ue_stop = kTop;
    h.shita_stop = kBottom;
    h.hidari_stop = kLeft;
    h.migi_stop = kRight;
    // Kind -1 marks a side as empty. The stops alone cannot say this, since a real obstacle could
    // also sit at a bound.
    h.ue_shurui = h.shita_shurui = h.hidari_shurui = h.migi_shurui = -1;
    h.ue_rot = h.shita_rot = h.hidari_rot = h.migi_rot = 0;
    h.ue_div = h.shita_div = h.hidari_div = h.migi_div = 0;
    h.ue_type = h.shita_type = h.hidari_type = h.migi_type = 0;
    // With no nearest side, the code that acts on the nearest side has nothing to pick. Ids, the
    // _ue_Y tops and shita_kyori are not reset here, so a test that depends on one has to set it
    // itself.
    h.shori_num = -1;
}

/// Puts an obstacle under the character's feet.
void floorAt(HitObj& h, int stop, int kind = 2, int rot = 0, int id = 5, int type = 1) {
    // Neither shori_num nor shita_div is touched, so the floor is neither the nearest side nor
    // deadly until the caller says so. The defaults describe a plain wall of kind 2 with id 5, the
    // id that the plain floor case later expects in getID.
    h.shita_stop = stop;
    h.shita_shurui = kind;
    h.shita_rot = rot;
    h.shita_id = id;
    h.shita_type = type;
}

// Stands in for a panel, pad or warp where a method needs just a centre and a rotation.
std::shared_ptr<rt::DisplayObject> object(double x, double y, double rot = 0) {
    auto d = std::make_shared<rt::DisplayObject>();
    d->x = x;
    d->y = y;
    d->setRotation(rot);
    return d;
}

// The looks are nested: _in is the clip for the current level, its frame selects a look, and the
// animation of look f is its child "_in" plus f. The result is a non-owning pointer, so fetch it
// again after a frame that may switch looks. It is null while _in is null.
rt::MovieClip* lookAnim(MoveAI& m, int f) {
    return m._in ? m._in->child<rt::MovieClip>("_in" + std::to_string(f)).get() : nullptr;
}

// GoogleTest builds a new fixture object for each TEST_F, so the runtime below starts afresh for
// each test as well.
class MoveAITest : public ::testing::Test {
  protected:
    // Declared as a member so that it exists before a test body creates its first character and
    // outlives the characters local to that body. It shares its name with the namespace rt, but a
    // name in front of :: is looked up among namespaces and types only, so rt::MovieClip still
    // compiles inside the tests.
    TestRuntime rt;

    // Pass true for the rules that differ between enemies and the player, such as deadly floors
    // and crushing poles. Position and facing are left as _start sets them, so callers place the
    // character themselves.
    std::shared_ptr<MoveAI> make(bool enemy) {
        std::shared_ptr<MoveAI> m;
        if (enemy) {
            m = std::make_shared<Gim12>();
        } else {
            m = std::make_shared<Player>();
        }
        // Runs before the resets below, so that whatever it sets for hitFlg, rotation and the
        // sensor is replaced by known values. Timed tests depend on the 24: the goal rest lasts 24
        // frames and a poison level 48.
        m->_start(24, kTop, kBottom, kLeft, kRight);
        m->hitFlg = 0;
        m->setRotation(0);
        emptySensor(m->hit_bar);
        return m;
    }

    /// A character standing on a floor whose top is y 300, at x 300, facing right.
    std::shared_ptr<MoveAI> standing(bool enemy = false) {
        auto m = make(enemy);
        m->x = 300;
        // 300 minus the 14 px half height, so the feet rest exactly on the floor's top. A case
        // that wants to see a landing moves y to 290, which sinks the feet 4 px, and then looks
        // for 286 again.
        m->y = 286;
        floorAt(m->hit_bar, 300);
        // floorAt leaves the nearest side alone, and the floor names itself in getID only when it
        // is the nearest one.
        m->hit_bar.shori_num = HitObj::SIDE_BOTTOM;
        return m;
    }

    /// Runs frames of play with a sensor that no fill touches; returns the y moves.
    std::vector<int> fallMoves(MoveAI& m, int frames) {
        std::vector<int> moves;
        for (int i = 0; i < frames; ++i) {
            // Taken before both calls, so a move made by either of them counts towards the frame.
            double y0 = m.y;
            m.play_loop_hitbar();
            m.play_loop(1);
            // The cast drops a fraction towards zero, so a move of -0.5 would be recorded as 0.
            // The expected sequences are whole pixels.
            moves.push_back(static_cast<int>(m.y - y0));
        }
        return moves;
    }
};

}  // namespace

// ---- gravity ----

TEST_F(MoveAITest, GravityGivesTheFallJumpAndThrowSpeedSequences) {
    struct Case {
        const char* name;
        int speedY;
        std::vector<int> moves;
    };
    // Each number is one frame's y move. From rest the speed grows by 1 a frame up to 9 and then
    // by 2. A rise loses 2 a frame at first, which makes it shorter than a fall over the same
    // speeds. Growth stops at 25 in the first row but at 27 in the last, where the step is 3 and
    // 24 goes to 27: the limit ends further growth and does not clamp to one value.
    const Case cases[] = {
        {"from rest", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15, 17, 19, 21, 23, 25, 25, 25}},
        {"climb or hop jump", -8, {-8, -6, -4, -2, 0, 1, 2, 3, 4, 5, 7, 9, 11}},
        {"jump pad throw", -24, {-24, -22, -20, -18, -16, -14, -12, -10, -8, -6, -4, -1, 1,
                                 3,   5,   7,   9,   11,  13,  15,  18,  21, 24, 27, 27, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(false);
        m->x = 300;
        m->y = 400;
        m->speedY = c.speedY;
        // The check on x holds for the "from rest" row too, although that row never rises: its
        // first frame moves 0 px and has to count as not yet falling, so it still walks.
        double x0 = m->x;
        EXPECT_EQ(fallMoves(*m, static_cast<int>(c.moves.size())), c.moves);
        // Only the frames before the fall turns downward walk.
        EXPECT_GT(m->x, x0);
    }
}

TEST_F(MoveAITest, FallingKeepsXRisingKeepsWalking) {
    auto m = make(false);
    m->x = 300;
    m->y = 400;
    m->speedY = 3;
    m->play_loop_hitbar();
    m->play_loop(1);
    EXPECT_EQ(m->x, 300);
    // The first frame has changed speedY through gravity, so it is set again rather than negated.
    // Rising at 3 px a frame walks the usual 2 px to 302, while falling at 3 left x at 300.
    m->speedY = -3;
    m->play_loop_hitbar();
    m->play_loop(1);
    EXPECT_EQ(m->x, 302);
}

TEST_F(MoveAITest, HopAndThrowCarrySidewaysWhileAirborne) {
    struct Case {
        int action_type, muki, dx;
    };
    // A throw carries 4 px a frame, twice the 2 px of a hop, and the sign follows muki: 1 is
    // right, 2 is left. Both work while falling, where a plain fall would keep x.
    const Case cases[] = {{MoveAI::ACT_HOP, 1, 2},
                          {MoveAI::ACT_HOP, 2, -2},
                          {MoveAI::ACT_THROW, 1, 4},
                          {MoveAI::ACT_THROW, 2, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action_type * 10 + c.muki);
        auto m = make(false);
        m->x = 300;
        m->y = 400;
        // Falling is chosen on purpose: a rising character walks anyway, which would hide the
        // carry.
        m->speedY = 5;
        m->action = 1;
        m->action_type = c.action_type;
        m->muki = c.muki;
        // A turn is requested but must not be carried out in the air. If it were, muki would flip
        // and the sideways move would change its sign.
        m->hanten = true;
        m->play_loop_hitbar();
        m->play_loop(1);
        EXPECT_EQ(m->x, 300 + c.dx);
        EXPECT_EQ(m->muki, c.muki);
    }
}

// ---- walking and turning ----

TEST_F(MoveAITest, WalkingStepsTheCycleInTheFacingDirection) {
    struct Case {
        int muki;
        int dx;
        int frameAfter;  // walk clip frame after one step from frame 1
    };
    // One step moves 2 px. Facing right takes the clip from frame 1 to 2, while facing left takes
    // it from 1 to 12, so the cycle runs the other way round.
    for (const Case& c : {Case{1, 2, 2}, Case{2, -2, 12}}) {
        SCOPED_TRACE(c.muki);
        auto m = standing();
        m->muki = c.muki;
        // A frame of play takes 1 off a positive count, here 3 to 2. While the count is above 0 a
        // step beside the character is not climbed, as a contact case below shows.
        m->kaidanCnt = 3;
        m->play_loop(1);
        EXPECT_EQ(m->x, 300 + c.dx);
        EXPECT_EQ(m->_in->currentFrame(), MoveAI::LOOK_WALK);
        ASSERT_NE(lookAnim(*m, 1), nullptr);
        EXPECT_EQ(lookAnim(*m, 1)->currentFrame(), c.frameAfter);
        EXPECT_EQ(lookAnim(*m, 1)->scaleX, c.muki == 2 ? -1 : 1);  // the art faces right
        EXPECT_EQ(m->kaidanCnt, 2);
        EXPECT_EQ(m->y, 286);
    }
    auto m = standing();
    // A negative count goes straight to 0 in one frame instead of counting up from -4.
    m->kaidanCnt = -4;
    m->play_loop(1);
    EXPECT_EQ(m->kaidanCnt, 0);
}

TEST_F(MoveAITest, TurnAboutReversesAndStepsBack) {
    struct Case {
        const char* name;
        bool enemy;
        int muki, chasing;
        int muki_after, dx;
    };
    // A turn flips muki and moves 2 px in the new direction within the same frame. The chasing
    // enemy drops the request without flipping and stays where it is, so dx is 0.
    const Case cases[] = {
        {"facing right", false, 1, 0, 2, -2},
        {"facing left", false, 2, 0, 1, 2},
        {"chasing enemy holds", true, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = standing(c.enemy);
        m->muki = c.muki;
        m->hanten = true;
        m->oni_hakkenFlg = c.chasing;
        // The character stands on a stair step, kind 10, with id 42. The id has to be 0
        // afterwards, or the step would be asked for again by the very frame that turned on it.
        floorAt(m->hit_bar, 300, 10, 0, 42);
        m->hit_bar.shori_num = HitObj::SIDE_LEFT;
        // The chasing enemy keeps its player in its row and ahead of it.
        m->myPanelY = 1;
        // The second argument equals myPanelY, and 500 lies to the right of x 300, which is ahead
        // of an enemy facing right.
        m->play_loop(1, 1, 500);
        EXPECT_FALSE(m->hanten);
        EXPECT_EQ(m->muki, c.muki_after);
        EXPECT_EQ(m->x, 300 + c.dx);
        EXPECT_EQ(m->hit_bar.shita_id, 0);  // no step request from the step it turned on
        if (!c.enemy) {
            EXPECT_EQ(lookAnim(*m, 1)->scaleX, c.muki_after == 2 ? -1 : 1);
        }
    }
}

// ---- contact rules ----

TEST_F(MoveAITest, ContactRules) {
    using H = HitObj;
    // arrange changes a standing character and its sensor, shori then runs once, and check reads
    // the result. Since play_loop is not called, a change in x or y comes from the contact rules
    // and not from walking.
    struct Case {
        const char* name;
        bool enemy;
        std::function<void(MoveAI&, H&)> arrange;
        std::function<void(const MoveAI&)> check;
    };
    auto noDeath = [](const MoveAI& m) { EXPECT_EQ(m.hitFlg, 0); };
    auto landed = [](const MoveAI& m) {
        // Back at 286 with the fall speed and the current action cleared. For a case that starts
        // at 286 the y check alone would prove nothing, which is why several cases begin at 290.
        EXPECT_EQ(m.y, 286);
        EXPECT_EQ(m.speedY, 0);
        EXPECT_EQ(m.action_type, -1);
    };
    // Takes away the floor that standing laid, by moving it to the bound with kind -1. Cases about
    // rising or falling need this, since a landing would reset y and speedY and hide the rule
    // under test.
    auto farFloor = [](MoveAI&, H& h) { floorAt(h, kBottom, -1, 0, 0, 0); };
    const std::vector<Case> cases = {
        // Bottom.
        {"deadly floor kills the player, hit from below", false,
         [](MoveAI&, H& h) { h.shita_div = 1; },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 1);
             // The death pose depends on the side that was hit: 90 from below, 180 from the left,
             // 0 from the right and -90 from above. Crushing deaths use the angle of the side the
             // character is pressed against.
             EXPECT_EQ(m.rotation(), 90);
         }},
        {"deadly floor spares an enemy", true, [](MoveAI&, H& h) { h.shita_div = 1; },
         [&](const MoveAI& m) {
             noDeath(m);
             landed(m);
         }},
        {"nothing below: the player falls dead", false,
         [](MoveAI& m, H& h) {
             floorAt(h, kBottom, -1, 0, 0, 0);
             // 886 puts the feet exactly on the bottom bound of 900. With kind -1 there, reaching
             // the bound counts as falling out: hitFlg becomes 2 for the player and 1 for an
             // enemy.
             m.y = kBottom - 14;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 2);
             EXPECT_EQ(m.rotation(), 0);
         }},
        {"nothing below: an enemy dies", true,
         [](MoveAI& m, H& h) {
             floorAt(h, kBottom, -1, 0, 0, 0);
             m.y = kBottom - 14;
         },
         [](const MoveAI& m) { EXPECT_EQ(m.hitFlg, 1); }},
        {"goal below: no landing", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 11);
             // The feet are 4 px past the goal's top. Staying at 290 shows that the goal is
             // reported through clearFlg and does not hold the character up.
             m.y = 290;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.clearFlg, 1);
             EXPECT_EQ(m.y, 290);
         }},
        {"countdown step at 0 asks for a touch", false,
         [](MoveAI&, H& h) { floorAt(h, 300, 10, 0, 42, 5); },
         [&](const MoveAI& m) {
             // getFlg asks for the touch and getID says whom it is for. At rotation 90 the same
             // step still fills getID but leaves getFlg at 0.
             EXPECT_EQ(m.getFlg, 1);
             EXPECT_EQ(m.getID, 42);
             landed(m);
         }},
        {"countdown step at 90 only names itself", false,
         [](MoveAI&, H& h) { floorAt(h, 300, 10, 90, 42, 5); },
         [&](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 0);
             EXPECT_EQ(m.getID, 42);
             landed(m);
         }},
        {"sticky pad catches a falling character", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 16, 0, 7);
             m.y = 290;
             // A downward speed makes this a catch and not just standing on the pad. The landing
             // check then expects the speed to be gone.
             m.speedY = 5;
         },
         [&](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 1);
             EXPECT_EQ(m.getID, 7);
             landed(m);
         }},
        {"sticky pad ignores the character it released", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 16, 0, 7);
             m.y = 290;
             m.speedY = 5;
             // Matches the pad's id 7. Without this memory the pad would catch the character again
             // as soon as it let go.
             m.hit_gimmick_id = 7;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 0);
             EXPECT_EQ(m.y, 290);
         }},
        {"sticky pad does not land a held character", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 16, 0, 7);
             m.y = 290;
             m.speedY = 5;
             // With a hold still running, the request is raised again, but y must stay at 290: the
             // hold places the character, and a landing would work against it.
             m.stopCnt = 3;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 1);
             EXPECT_EQ(m.y, 290);
         }},
        {"jump pad throws", false, [](MoveAI&, H& h) { floorAt(h, 300, 17, 0, 9); },
         [](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 1);
             EXPECT_EQ(m.getID, 9);
             // 7 px above the standing height of 286, so the feet have already left the pad when
             // the throw starts at -24.
             EXPECT_EQ(m.y, 279);
             EXPECT_EQ(m.speedY, -24);
             EXPECT_EQ(m.action, 1);
             EXPECT_EQ(m.action_type, MoveAI::ACT_THROW);
             EXPECT_EQ(m.kaidanCnt, 5);
             EXPECT_EQ(m.muki, 1);
             // The fall count starts again from 0, so the throw does not inherit the growth of an
             // earlier fall.
             EXPECT_EQ(m.ochiruCnt, 0);
         }},
        {"second landing on the same jump pad reverses", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 17, 0, 9);
             // Stands for an earlier landing on this pad, as getID still holds its id. A second
             // throw from the same pad turns the character from 1 to 2, so it does not repeat the
             // same arc.
             m.getID = 9;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.muki, 2);
             EXPECT_EQ(m.speedY, -24);
         }},
        {"rising through a jump pad is no throw", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 17, 0, 9);
             // Moving up past the pad must neither raise a request nor replace the speed with -24.
             m.speedY = -3;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 0);
             EXPECT_EQ(m.speedY, -3);
         }},
        {"jump pad at 90 is a floor", false, [](MoveAI&, H& h) { floorAt(h, 300, 17, 90, 9); },
         [&](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 0);
             landed(m);
         }},
        {"warp at 90 below lets it in", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 22, 90);
             m.y = 290;
             // A nonzero fall count makes a landing visible, since an ordinary landing clears it.
             // Here the count and y both stay, so the character drops on into the warp.
             m.ochiruCnt = 4;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.y, 290);
             EXPECT_EQ(m.ochiruCnt, 4);
         }},
        {"warp at 0 is a floor while free", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 22, 0);
             m.y = 290;
             m.ochiruCnt = 4;
         },
         [&](const MoveAI& m) {
             landed(m);
             EXPECT_EQ(m.ochiruCnt, 4);  // a landing on a warp keeps the fall count
         }},
        {"warp at 0 lets an entering character in", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 22, 0);
             m.y = 290;
             // Once the character is entering, rotation 0 no longer blocks it; with warpFlg at 0
             // the same warp would lift it from 290 to 286.
             m.warpFlg = 1;
         },
         [](const MoveAI& m) { EXPECT_EQ(m.y, 290); }},
        {"all-spin button below", false, [](MoveAI&, H& h) { floorAt(h, 300, 26, 0, 8); },
         [&](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 1);
             EXPECT_EQ(m.getID, 8);
             landed(m);
         }},
        {"plain floor that was nearest names itself", false, [](MoveAI&, H&) {},
         [&](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 0);
             // 5 is floorAt's default id, reported because standing made the bottom the nearest
             // side. The next case names the left side as nearest and gets 0 instead.
             EXPECT_EQ(m.getID, 5);
             landed(m);
         }},
        {"plain floor that was not nearest", false,
         [](MoveAI&, H& h) { h.shori_num = HitObj::SIDE_LEFT; },
         [](const MoveAI& m) { EXPECT_EQ(m.getID, 0); }},
        {"pole coming down crushes", true,
         [](MoveAI&, H& h) {
             h.ue_shurui = 25;
             h.ue_rot = 180;
             // Exactly the top edge, 286 - 14 = 272. A pole counts as crushing on bare contact,
             // whereas a wall on the left has to overlap by at least a pixel.
             h.ue_stop = 272;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 1);
             EXPECT_EQ(m.rotation(), 90);
         }},
        {"pole coming down spares one standing on an enemy", true,
         [](MoveAI&, H& h) {
             // Kind 90 is another enemy. With an enemy underfoot in place of a solid floor, the
             // same pole no longer kills.
             floorAt(h, 300, 90, 0, 0, 0);
             h.ue_shurui = 25;
             h.ue_rot = 180;
             h.ue_stop = 272;
         },
         [&](const MoveAI& m) { noDeath(m); }},

        // Left (facing left, standing).
        {"deadly left kills, hit from the left", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             // The left edge is at 286, so a stop of 287 overlaps it by 1 px. The other left-side
             // cases use the same overlap, apart from the one that tests the exact edge.
             h.hidari_stop = 287;
             h.hidari_shurui = 14;
             h.hidari_div = 1;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 1);
             EXPECT_EQ(m.rotation(), 180);
         }},
        {"step on the left is climbed", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 10;
             h.hidari_ue_Y = 270;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.action, 1);
             EXPECT_EQ(m.action_type, MoveAI::ACT_CLIMB_LEFT);
             EXPECT_EQ(m.mae_iniX, 287);
             // Flush against the stop: 287 + 14 = 301. A wall or a pole pushes 1 px further, to
             // 302.
             EXPECT_EQ(m.x, 301);
             EXPECT_EQ(m.y, 272);  // 2 px below the step's top
             EXPECT_EQ(m.speedY, -8);
             EXPECT_EQ(m.kaidanCnt, 5);
         }},
        {"step 20 px high is climbed to 2 px below its top", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 10;
             // The top at 280 gives 282, which tells two rules apart. With a top at 270, both "2
             // px below the top" and a plain lift of 14 px from 286 come to 272, so that case
             // alone could not show which one applied.
             h.hidari_ue_Y = 280;
         },
         [](const MoveAI& m) { EXPECT_EQ(m.y, 282); }},
        {"edge far above the head: a plain lift", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 10;
             // 2 px below this top would be 252, a jump of 34 px. The climb is limited to the 14
             // px lift instead, 286 - 14 = 272.
             h.hidari_ue_Y = 250;
         },
         [](const MoveAI& m) { EXPECT_EQ(m.y, 272); }},
        {"step on the left, facing right, pushes 1 px", false,
         [](MoveAI&, H& h) {
             h.hidari_stop = 287;
             h.hidari_shurui = 10;
             h.hidari_ue_Y = 270;
         },
         [](const MoveAI& m) {
             // 287 + 14 is 301, plus the 1 px push. The character is facing away from the step, so
             // it is neither turned nor made to climb.
             EXPECT_EQ(m.x, 302);
             EXPECT_FALSE(m.hanten);
             EXPECT_EQ(m.action, -1);
         }},
        {"step on the left right after a climb", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             // A count above 0 means a climb has just taken place. The contact is then ignored
             // altogether: x stays at 300, without even the 1 px push.
             m.kaidanCnt = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 10;
             h.hidari_ue_Y = 270;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.x, 300);
             EXPECT_EQ(m.action, -1);
         }},
        {"jump pad on the left is hopped", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 17;
             h.hidari_id = 9;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.action_type, MoveAI::ACT_HOP);
             // The hop starts 3.5 px off the pad: 287 + 3.5 = 290.5, cut to 290, plus 14 gives
             // 304. On the right side, 313 - 3.5 = 309.5 is cut to 309 and gives 295. Cutting
             // downwards leaves a 3 px gap on the left but 4 px on the right.
             EXPECT_EQ(m.x, 304);
             EXPECT_EQ(m.y, 272);
             EXPECT_EQ(m.speedY, -8);
             EXPECT_EQ(m.getFlg, 0);
         }},
        {"jump pad at 90 on the left is a wall", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 17;
             // Turned by 90, the pad no longer throws or gets hopped, and the character turns
             // round as it would at a wall.
             h.hidari_rot = 90;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.x, 302);
             EXPECT_TRUE(m.hanten);
         }},
        {"warp at 90 on the left is a wall while free", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 22;
             h.hidari_rot = 90;
         },
         [](const MoveAI& m) { EXPECT_TRUE(m.hanten); }},
        {"warp at 0 on the left lets it in", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 22;
         },
         [](const MoveAI& m) {
             EXPECT_FALSE(m.hanten);
             EXPECT_EQ(m.x, 300);
         }},
        {"low pole on the left is climbed", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 25;
             // The pole's top lies below the head, whose edge is at 272, so it can be climbed. The
             // next case puts the top exactly at 272 and gets a turn, which makes that height the
             // boundary.
             h.hidari_ue_Y = 290;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.action_type, MoveAI::ACT_CLIMB_LEFT);
             EXPECT_EQ(m.x, 302);
             // A pole gives the plain 14 px lift; 2 px below its top would have been 292, lower
             // than the starting height.
             EXPECT_EQ(m.y, 272);
             EXPECT_EQ(m.speedY, -8);
         }},
        {"pole level with the head turns", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 25;
             h.hidari_ue_Y = 272;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.action, -1);
             EXPECT_EQ(m.x, 302);
             EXPECT_TRUE(m.hanten);
         }},
        {"all-spin button at 90 on the left", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             h.hidari_stop = 287;
             h.hidari_shurui = 26;
             h.hidari_rot = 90;
             h.hidari_id = 31;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.getFlg, 1);
             EXPECT_EQ(m.getID, 31);
             EXPECT_TRUE(m.hanten);
         }},
        {"wall on the left while falling: no turn", false,
         [&](MoveAI& m, H& h) {
             farFloor(m, h);
             m.muki = 2;
             // The character is pushed out to 302 but keeps its facing. A turn belongs to standing
             // or rising, so brushing a wall during a fall does not reverse it.
             m.speedY = 3;
             h.hidari_stop = 287;
             h.hidari_shurui = 2;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.x, 302);
             EXPECT_FALSE(m.hanten);
         }},
        {"left stop exactly at the edge is no contact", false,
         [](MoveAI& m, H& h) {
             m.muki = 2;
             // Equal to the left edge of 286. Touching without overlap is no contact, otherwise a
             // character resting flush against a wall would be pushed and turned again.
             h.hidari_stop = 286;
             h.hidari_shurui = 2;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.x, 300);
             EXPECT_FALSE(m.hanten);
         }},
        {"pole on the right crushes against the left", true,
         [](MoveAI&, H& h) {
             h.hidari_stop = 287;
             h.hidari_shurui = 2;
             // The pole only touches the right edge, 300 + 14 = 314, while the wall on the left
             // overlaps by 1 px. Being held from both sides is what kills.
             h.migi_stop = 314;
             h.migi_shurui = 25;
             h.migi_rot = 90;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 1);
             EXPECT_EQ(m.rotation(), 180);
         }},

        // Right (facing right, standing).
        {"deadly right kills, look as drawn", false,
         [](MoveAI&, H& h) {
             h.migi_stop = 313;
             h.migi_shurui = 15;
             h.migi_div = 1;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 1);
             EXPECT_EQ(m.rotation(), 0);
         }},
        {"step at 270 on the right is climbed", false,
         [](MoveAI&, H& h) {
             h.migi_stop = 313;
             h.migi_shurui = 10;
             // On the right a step can be climbed at rotation 270, on the left at 0. The next case
             // leaves migi_rot at 0 and the same step acts as a wall.
             h.migi_rot = 270;
             h.migi_ue_Y = 270;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.action_type, MoveAI::ACT_CLIMB_RIGHT);
             EXPECT_EQ(m.mae_iniX, 313);
             EXPECT_EQ(m.x, 299);
             EXPECT_EQ(m.y, 272);
         }},
        {"step at 0 on the right is a wall", false,
         [](MoveAI&, H& h) {
             h.migi_stop = 313;
             h.migi_shurui = 10;
             h.migi_ue_Y = 270;
         },
         [](const MoveAI& m) {
             // 313 - 14 - 1 = 298, the mirror of the 302 reached at a wall on the left.
             EXPECT_EQ(m.x, 298);
             EXPECT_TRUE(m.hanten);
         }},
        {"jump pad on the right is hopped", false,
         [](MoveAI&, H& h) {
             h.migi_stop = 313;
             h.migi_shurui = 17;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.action_type, MoveAI::ACT_HOP);
             EXPECT_EQ(m.x, 295);  // right edge at 309.5 truncated
         }},
        {"warp at 270 on the right is a wall while free", false,
         [](MoveAI&, H& h) {
             h.migi_stop = 313;
             h.migi_shurui = 22;
             h.migi_rot = 270;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.x, 298);
             EXPECT_TRUE(m.hanten);
         }},

        // Top (rising).
        {"deadly ceiling kills, hit from above", false,
         [](MoveAI&, H& h) {
             h.ue_stop = 275;
             h.ue_shurui = 14;
             h.ue_div = 1;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 1);
             EXPECT_EQ(m.rotation(), -90);
         }},
        {"head bump stops the rise and turns", false,
         [&](MoveAI& m, H& h) {
             farFloor(m, h);
             m.speedY = -4;
             // The head is at 272, still 2 px short of the ceiling, but a rise of 4 px would carry
             // it to 268. The bump has to look ahead by the speed, and it sets y to 270 + 14 =
             // 284.
             h.ue_stop = 270;
             h.ue_shurui = 2;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.y, 284);
             EXPECT_EQ(m.speedY, 0);
             EXPECT_TRUE(m.hanten);
         }},
        {"half wall standing above stops without a turn", false,
         [&](MoveAI& m, H& h) {
             farFloor(m, h);
             m.speedY = -4;
             // A leftover id, set so that the case can show it being cleared to 0 by this bump.
             m.getID = 12;
             h.ue_stop = 270;
             h.ue_shurui = 3;
             h.ue_rot = 90;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.y, 284);
             EXPECT_EQ(m.getID, 0);
             EXPECT_FALSE(m.hanten);
         }},
        {"half wall lying above turns", false,
         [&](MoveAI& m, H& h) {
             farFloor(m, h);
             m.speedY = -4;
             h.ue_stop = 270;
             h.ue_shurui = 4;
             h.ue_rot = 180;
         },
         [](const MoveAI& m) { EXPECT_TRUE(m.hanten); }},
        {"warp above lets it rise", false,
         [&](MoveAI& m, H& h) {
             farFloor(m, h);
             m.speedY = -4;
             h.ue_stop = 270;
             h.ue_shurui = 22;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.y, 286);
             // y and speedY are both as arranged, so nothing has been stopped. The rise itself is
             // not applied by shori, which is why y does not read 282.
             EXPECT_EQ(m.speedY, -4);
         }},
        {"an enemy under an enemy is not stopped", true,
         [&](MoveAI& m, H& h) {
             farFloor(m, h);
             m.speedY = -4;
             h.ue_stop = 270;
             // Enemies do not block one another from above, so unlike the wall at the same stop
             // this one leaves speedY at -4.
             h.ue_shurui = 90;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.y, 286);
             EXPECT_EQ(m.speedY, -4);
         }},
        {"riding a pole into a ceiling crushes", false,
         [](MoveAI& m, H& h) {
             floorAt(h, 300, 25, 0, 6);
             // Marks a ride on the pole underfoot. The ceiling is an ordinary wall, so it is the
             // ride that turns an overlap of 1 px into a death.
             m.nobiruFlg = 1;
             h.ue_stop = 273;  // the ride pushed the head 1 px into the ceiling
             h.ue_shurui = 2;
         },
         [](const MoveAI& m) {
             EXPECT_EQ(m.hitFlg, 1);
             EXPECT_EQ(m.rotation(), -90);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = standing(c.enemy);
        // Runs after standing, so a case only has to write what differs from a character at rest
        // on a plain floor facing right.
        c.arrange(*m, m->hit_bar);
        m->shori();
        c.check(*m);
    }
}

// ---- position fixes ----

TEST_F(MoveAITest, PosCheckFixesOnlyTheNearestSideAgainstRightAngledSolids) {
    struct Case {
        const char* name;
        int shori_num;
        std::function<void(HitObj&)> arrange;
        double x, y;  // expected
    };
    // The character (300, 290) overlaps a floor at 300 by 4 px.
    const Case cases[] = {
        {"floor", HitObj::SIDE_BOTTOM, [](HitObj& h) { floorAt(h, 300); }, 300, 286},
        {"sticky pad", HitObj::SIDE_BOTTOM, [](HitObj& h) { floorAt(h, 300, 16); }, 300, 290},
        {"at 45 degrees", HitObj::SIDE_BOTTOM, [](HitObj& h) { floorAt(h, 300, 2, 45); }, 300, 290},
        {"empty side", HitObj::SIDE_BOTTOM, [](HitObj& h) { floorAt(h, 300, -1); }, 300, 290},
        {"nearest side not overlapping", HitObj::SIDE_RIGHT,
         [](HitObj& h) {
             // The floor still overlaps by 4 px, but the right side is named as nearest, and its
             // stop of 330 lies beyond the edge at 314. Nothing moves: an overlap on a side that
             // is not the nearest is left alone.
             floorAt(h, 300);
             h.migi_stop = 330;
             h.migi_shurui = 2;
         },
         300, 290},
        {"right", HitObj::SIDE_RIGHT,
         [](HitObj& h) {
             // The right edge at 314 is 4 px past 310, so x becomes 310 - 14 = 296. The left and
             // top cases use the same 4 px overlap, giving 290 + 14 = 304 and 280 + 14 = 294.
             h.migi_stop = 310;
             h.migi_shurui = 2;
         },
         296, 290},
        {"left", HitObj::SIDE_LEFT,
         [](HitObj& h) {
             h.hidari_stop = 290;
             h.hidari_shurui = 2;
         },
         304, 290},
        {"left exactly at the edge", HitObj::SIDE_LEFT,
         [](HitObj& h) {
             h.hidari_stop = 286;
             h.hidari_shurui = 2;
         },
         300, 290},
        {"top", HitObj::SIDE_TOP,
         [](HitObj& h) {
             h.ue_stop = 280;
             h.ue_shurui = 2;
         },
         300, 294},
        {"goal on top", HitObj::SIDE_TOP,
         [](HitObj& h) {
             h.ue_stop = 280;
             // The overlap is the same as in the case before, but a goal is not solid and so does
             // not push the character down.
             h.ue_shurui = 11;
         },
         300, 290},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(false);
        m->x = 300;
        m->y = 290;
        c.arrange(m->hit_bar);
        m->hit_bar.shori_num = c.shori_num;
        m->posCheck();
        EXPECT_EQ(m->x, c.x);
        EXPECT_EQ(m->y, c.y);
    }
}

TEST_F(MoveAITest, TouchRequestNeedsAFloorCloseBelow) {
    struct Case {
        int kind, kyori, getFlg;
    };
    // 28 px is the last distance that keeps the request and 29 drops it. Without a floor, kind -1,
    // even 10 px is not enough.
    for (const Case& c : {Case{2, 28, 1}, Case{2, 29, 0}, Case{-1, 10, 0}}) {
        SCOPED_TRACE(c.kind * 100 + c.kyori);
        auto m = make(false);
        m->getFlg = 1;
        m->hit_bar.shita_shurui = c.kind;
        m->hit_bar.shita_kyori = c.kyori;
        m->hit_bar_get_check();
        EXPECT_EQ(m->getFlg, c.getFlg);
    }
}

TEST_F(MoveAITest, PosCheckDuringATurnSkipsWallsWhilePushed) {
    // kaidan_stop is 1 while stairs are pushing the character. Plain and half walls are then
    // skipped, so the wall fix and the push do not fight over x, while stairs of kind 9 still
    // correct it to 310 - 14 = 296.
    struct Case {
        const char* name;
        int kaidan_stop, kind, type;
        double x;  // expected, from 300 with a right stop at 310
    };
    const Case cases[] = {
        {"wall, not pushed", 0, 2, 1, 296},   {"wall, pushed", 1, 2, 1, 300},
        {"half wall, pushed", 1, 3, 3, 300},  {"stairs, pushed", 1, 9, 4, 296},
        {"stair step, never", 0, 10, 4, 300}, {"frame bar, never", 0, 98, 1, 300},
        {"sticky pad, never", 0, 16, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(false);
        m->x = 300;
        m->y = 400;
        m->kaidan_stop = c.kaidan_stop;
        m->hit_bar.migi_stop = 310;
        m->hit_bar.migi_shurui = c.kind;
        m->hit_bar.migi_type = c.type;
        m->posCheck_kaitenChu();
        EXPECT_EQ(m->x, c.x);
        // Only the right side has an obstacle, so y must not change whichever way x goes.
        EXPECT_EQ(m->y, 400);
    }
}

TEST_F(MoveAITest, EdgeSettersTruncateTheEdge) {
    auto m = make(false);
    // The edge is cut to a whole pixel before the 14 is added: 103.5 becomes 103, then 117.
    // Keeping the fraction would give 117.5, and rounding would give 118. The far edges work the
    // same way, 96.5 to 96 and then 82.
    m->hidari_set(103.5);
    EXPECT_EQ(m->x, 117);
    m->migi_set(96.5);
    EXPECT_EQ(m->x, 82);
    m->ue_set(50.9);
    EXPECT_EQ(m->y, 64);
    m->shita_set(50.9);
    EXPECT_EQ(m->y, 36);
}

// ---- holds, rides, warps, counters ----

TEST_F(MoveAITest, StickyHoldBobsWithoutFallingThenForgetsThePad) {
    auto m = make(false);
    m->x = 300;
    m->y = 400;
    m->stopCnt = 24;
    m->hit_gimmick_id = 7;
    // A fall in progress when the hold begins. The hold has to suppress it, or y would drift away
    // from 400 over the 24 frames.
    m->speedY = 6;
    std::vector<int> ys;
    for (int i = 0; i < 24; ++i) {
        m->play_loop_hitbar();
        m->play_loop(1);
        ys.push_back(static_cast<int>(m->y));
        EXPECT_EQ(m->x, 300);
        // The pad's id is kept through the last held frame, when stopCnt has already reached 0. It
        // is forgotten one frame later, so there is no moment during the hold in which the pad
        // could catch the character as new.
        EXPECT_EQ(m->hit_gimmick_id, 7);
    }
    EXPECT_EQ(ys[0], 401);  // count 24: down, pressed look
    EXPECT_EQ(ys[1], 400);
    EXPECT_EQ(ys[23], 400);
    EXPECT_EQ(m->stopCnt, 0);
    m->play_loop_hitbar();
    m->play_loop(1);
    EXPECT_EQ(m->hit_gimmick_id, 0);
}

TEST_F(MoveAITest, PoleRideRisesOnlyInPlay) {
    auto m = standing();
    m->nobiruFlg = 1;
    // With an argument other than 1 the ride must not lift the character. With 1 it rises 2 px,
    // and x stays put because riding replaces walking.
    m->play_loop(2);
    EXPECT_EQ(m->y, 286);
    m->play_loop(1);
    EXPECT_EQ(m->y, 284);
    EXPECT_EQ(m->x, 300);
}

TEST_F(MoveAITest, WarpCycleOfTheCharacter) {
    auto m = standing();
    m->warpFlg = 1;
    m->warpCnt = 1;
    int frame = 0, notSolidAt = 0, swallowedAt = 0;
    // The bound of 40 ends the loop if the warp never finishes, so that a failure shows up in the
    // checks below and does not hang the run.
    while (m->warpFlg == 1 && frame < 40) {
        ++frame;
        m->play_loop(1);
        if (m->isHit == 0 && notSolidAt == 0) notSolidAt = frame;
        if (m->warpFlg == 2) swallowedAt = frame;
    }
    EXPECT_EQ(swallowedAt, 21);
    EXPECT_EQ(lookAnim(*m, MoveAI::LOOK_WARP)->currentFrame(), 1);
    EXPECT_EQ(notSolidAt, 18);  // the clip reaches frame 3 on the 18th frame
    // The scene puts it at the exit: it comes out solid from clip frame 6.
    m->warpFlg = 3;
    // The clip was left on frame 1, so after n frames it shows n + 1. Frame 6 therefore comes on
    // the 5th call, and frame 20 after all 19.
    int solidAt = 0;
    for (int i = 1; i <= 19; ++i) {
        m->play_loop(1);
        if (m->isHit == 1 && solidAt == 0) solidAt = i;
    }
    EXPECT_EQ(solidAt, 5);
    EXPECT_EQ(lookAnim(*m, MoveAI::LOOK_WARP)->currentFrame(), 20);
}

TEST_F(MoveAITest, PoisonLevelChangesDoNotCutAWarpShort) {
    auto m = standing();
    m->warpFlg = 1;
    m->warpCnt = 1;
    // The level wears off in the middle of the warp, which swaps the outer clip and with it _in.
    // The warp animation has to carry its position over to the new clip. If it started again, the
    // warp would take longer than the 21 frames of an undisturbed one.
    m->poisonFlg = 1;  // level look shown from the first frame, gone after the fifth
    m->poisonCnt = 5;
    int frame = 0;
    while (m->warpFlg == 1 && frame < 40) {
        ++frame;
        m->play_loop(1);
    }
    EXPECT_EQ(frame, 21);
    EXPECT_EQ(m->currentFrame(), 1);
    EXPECT_EQ(m->_in->currentFrame(), MoveAI::LOOK_WARP);
}

TEST_F(MoveAITest, WarpCoolDownEndsOnThe25thFrame) {
    auto m = standing();
    m->warpFlg = 4;
    // The flag clears one frame after 24 counted frames, hence 25 and not 24.
    m->intervalCnt = 24;
    int freeAt = 0;
    for (int i = 1; i <= 30 && freeAt == 0; ++i) {
        m->play_loop(1);
        if (m->warpFlg == 0) freeAt = i;
    }
    EXPECT_EQ(freeAt, 25);
}

TEST_F(MoveAITest, PoisonLevelsSpeedUpAndWearOff) {
    // Made without make(), so hitFlg and rotation are those that _start leaves behind.
    auto p = std::make_shared<Player>();
    p->_start(24, kTop, kBottom, kLeft, kRight);
    p->x = 300;
    p->y = 286;
    p->poisonFlg = 3;
    p->poisonCnt = p->poisonCntMax;
    ASSERT_EQ(p->poisonCntMax, 48);
    struct Step {
        int frames;  // frames run before the check
        int level, clipFrame, speedX;
    };
    // Each level lasts 48 frames; the look and speed follow on the frame after a drop.
    const Step steps[] = {{1, 3, 4, 5}, {47, 2, 4, 5}, {1, 2, 3, 4}, {47, 1, 3, 4},
                          {1, 1, 2, 3}, {47, 0, 2, 3}, {1, 0, 1, 2}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i) {
            // Rebuilt before each frame, so that the character stays on the same floor although it
            // walks on and shori may have altered the sensor.
            emptySensor(p->hit_bar);
            floorAt(p->hit_bar, 300);
            p->play_loop(1);
        }
        EXPECT_EQ(p->poisonFlg, s.level);
        EXPECT_EQ(p->currentFrame(), s.clipFrame);
        EXPECT_EQ(p->speedX, s.speedX);
        ASSERT_NE(p->_in, nullptr);
        // Compares pointers: _in has to be the child of the clip frame now shown. One kept from
        // the previous level would animate a look that is no longer visible.
        EXPECT_EQ(p->_in, p->child<rt::MovieClip>("_in" + std::to_string(s.clipFrame)).get());
    }
}

// ---- spirals and deaths ----

TEST_F(MoveAITest, StartSpiralUnwindsSnapsBelowTheHoleAndDrops) {
    auto p = std::make_shared<Player>();
    p->_start(24, kTop, kBottom, kLeft, kRight);
    const double hx = 300, hy = 200;
    p->x = hx;
    p->y = hy;
    int frame = 0, snapAt = 0;
    while (p->startFlg != 2 && frame < 60) {
        ++frame;
        p->play_loop_hitbar();
        p->_start_play_loop(hx, hy);
        // 28 px below the hole is one full character height. Exact equality on doubles works
        // because the character is placed there, not moved there step by step.
        if (snapAt == 0 && p->x == hx && p->y == hy + 28) snapAt = frame;
    }
    ASSERT_EQ(p->startFlg, 2);
    EXPECT_EQ(snapAt, frame - 1);  // snapped straight below, dropped the next frame
    EXPECT_EQ(frame, 18);          // 16 frames unwinding, the snap, then the drop
    EXPECT_EQ(p->x, hx);
    EXPECT_EQ(p->_in->currentFrame(), MoveAI::LOOK_WALK);
    // It keeps dropping straight down under gravity.
    std::vector<int> moves;
    for (int i = 0; i < 4; ++i) {
        double y0 = p->y;
        p->play_loop_hitbar();
        p->_start_play_loop(hx, hy);
        moves.push_back(static_cast<int>(p->y - y0));
    }
    // The same start as the fall from rest: 0 in the drop frame, then 1, 2, 3, 4. The drop has to
    // begin with speed 0 for this to hold.
    EXPECT_EQ(moves, (std::vector<int>{1, 2, 3, 4}));  // the drop frame itself moved 0
    EXPECT_EQ(p->x, hx);
}

TEST_F(MoveAITest, StartDropStopsOnTheFloorItReaches) {
    struct Case {
        const char* name;
        int kind;
        double y;  // after the drop frame, from y 107 at 23 px a frame onto a floor at 128
    };
    // An unchecked step goes from 107 to 130 and puts the feet at 144, well past the floor at 128.
    // The bar and the wall stop it at 128 - 14 = 114. The warp, turned to 90, lets it in, so it
    // makes the full step to 130.
    const Case cases[] = {{"frame bar", 97, 114}, {"wall", 2, 114}, {"warp mouth", 22, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = make(false);
        p->startFlg = 2;
        p->x = 300;
        p->y = 107;
        p->speedY = 23;
        floorAt(p->hit_bar, 128, c.kind, 90);
        // The hole is at 79 because 79 + 28 = 107, the height at which the spiral is over and the
        // drop may run.
        p->_start_play_loop(300, 79);  // straight below the hole: the drop
        EXPECT_EQ(p->y, c.y);
    }
}

TEST_F(MoveAITest, StartSpiralShowsALeftStartTurned) {
    auto p = std::make_shared<Player>();
    p->_start(24, kTop, kBottom, kLeft, kRight);
    // A pending turn is how a start to the left is expressed; the spiral shows it as a rotation of
    // -90 from its first frame.
    p->hanten = true;
    p->x = 300;
    p->y = 200;
    p->_start_play_loop(300, 200);
    EXPECT_EQ(p->rotation(), -90);
    EXPECT_EQ(lookAnim(*p, MoveAI::LOOK_SPIN)->currentFrame(), 24);
}

TEST_F(MoveAITest, GoalSpiralCirclesInThenRestsForFps) {
    auto p = make(false);
    const double gx = 300, gy = 200;
    p->x = gx + 36;
    p->y = gy;
    int frame = 0;
    // Ends on exact equality, so the spiral must finish by placing the character on the goal.
    // Coming merely close would run into the limit of 100 and fail the range check.
    while (!(p->x == gx && p->y == gy) && frame < 100) {
        ++frame;
        p->clearAction(gx, gy);
    }
    EXPECT_GE(frame, 50);
    EXPECT_LE(frame, 56);
    EXPECT_EQ(lookAnim(*p, MoveAI::LOOK_SPIN)->currentFrame(), 26);
    int rest = 1;  // the arriving frame already counted once
    while (p->clearCnt > 0) {
        p->clearAction(gx, gy);
        ++rest;
    }
    // As many frames as the 24 handed to _start, counting the one in which the character arrived.
    EXPECT_EQ(rest, 24);
}

TEST_F(MoveAITest, PlayerDeathAnimationsThenWait) {
    struct Case {
        const char* name;
        int hitFlg, hitEnshutsuFlg;
        int look;
        double sink;
    };
    // Falling sinks the body by 112 px in total. Spikes use the same look and the same hitFlg of
    // 2, but hitEnshutsuFlg keeps the body in place.
    const Case cases[] = {
        {"hit", 1, 0, MoveAI::LOOK_HIT, 0},
        {"fell", 2, 0, MoveAI::LOOK_FELL, 112},
        {"spikes", 2, 1, MoveAI::LOOK_FELL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = make(false);
        p->x = 300;
        p->y = 286;
        p->hitFlg = c.hitFlg;
        p->hitEnshutsuFlg = c.hitEnshutsuFlg;
        int frames = 0;
        while (p->hitFlg != MoveAI::HIT_DONE && frames < 100) {
            ++frames;
            p->player_gameOver();
        }
        // 16 steps take the clip from frame 1 to 17, then come 24 frames of waiting and one more
        // in which hitFlg turns to HIT_DONE.
        EXPECT_EQ(frames, 16 + 24 + 1);
        EXPECT_EQ(p->_in->currentFrame(), c.look);
        EXPECT_EQ(lookAnim(*p, c.look)->currentFrame(), 17);
        EXPECT_EQ(p->y, 286 + c.sink);
    }
}

TEST_F(MoveAITest, PlayLoopStartsThePlayerDeathLook) {
    struct Case {
        int hitFlg, hitEnshutsuFlg, after, look;
    };
    for (const Case& c :
         {Case{1, 0, 3, MoveAI::LOOK_HIT}, Case{2, 0, 4, MoveAI::LOOK_FELL}, Case{2, 1, 2, 0}}) {
        SCOPED_TRACE(c.hitFlg * 10 + c.hitEnshutsuFlg);
        auto p = standing();
        p->hitFlg = c.hitFlg;
        p->hitEnshutsuFlg = c.hitEnshutsuFlg;
        p->play_loop(1);
        EXPECT_EQ(p->hitFlg, c.after);
        // A dying character must not walk on, although it stands on a floor.
        EXPECT_EQ(p->x, 300);
        if (c.look) {
            EXPECT_EQ(p->_in->currentFrame(), c.look);
        }
    }
}

// ---- turns and warps ----

TEST_F(MoveAITest, StairsPushStepsAboutThePanelCentre) {
    struct Case {
        const char* name;
        double dx, dy;  // start offset from the panel centre
        int amount;
        int degrees;  // expected angle step
        double radius;
    };
    // One push moves the character 1 px outwards, to 55 px at most, so 60 is pulled in to 55. Up
    // to 39 px out it turns 2 degrees and at 45 it turns 7, while an amount of 30 makes that 15.
    const Case cases[] = {
        {"near the centre", 30, 0, 0, 2, 31},        {"last px of the inner ring", 39, 0, 0, 2, 40},
        {"45 px out, in the turn", 45, 0, 0, 7, 46}, {"45 px out, settle push", 45, 0, 30, 15, 46},
        {"capped at 55", 0, 60, 0, 7, 55},
    };
    auto panel = object(400, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(false);
        m->x = 400 + c.dx;
        m->y = 400 + c.dy;
        m->speedY = 5;
        m->action_type = MoveAI::ACT_HOP;
        // Angles are measured from the panel centre with atan2. The rows start at 0 or 90 degrees
        // and turn by 15 at most, so the difference cannot wrap at 180.
        double a0 = std::atan2(c.dy, c.dx) * 180 / M_PI;
        m->kaidan_oshidashi(0, *panel, c.amount);
        double a1 = std::atan2(m->y - 400, m->x - 400) * 180 / M_PI;
        EXPECT_NEAR(a1 - a0, c.degrees, 1e-9);
        EXPECT_NEAR(std::hypot(m->x - 400, m->y - 400), c.radius, 1e-9);
        // Holds the angle from before the push, cut to whole degrees, and not the new one.
        EXPECT_EQ(m->kaiten_mae_degree, static_cast<int>(a0));
        EXPECT_EQ(m->speedY, 0);
        EXPECT_EQ(m->action_type, -1);
    }
}

TEST_F(MoveAITest, GimmickPushAndCarrySteps) {
    auto panel = object(400, 400);
    struct Case {
        const char* name;
        double dx, dy;
        int distance;  // -2: the carry `_kaiten`
        double radius;
    };
    // Distance -1 draws the character in by 0.4 px and 0 moves it out by 0.2, with the same limit
    // of 55. The carry drops the fraction of the radius: (30.9, 0.4) is about 30.9 px out and ends
    // at 30.
    const Case cases[] = {
        {"gimmick distance", 30, 0, 50, 43},
        {"inward", 30, 0, -1, 29.6},
        {"outward", 30, 0, 0, 30.2},
        {"capped", 0, 56, 0, 55},
        {"carry truncates", 30.9, 0.4, -2, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(false);
        m->x = 400 + c.dx;
        m->y = 400 + c.dy;
        m->speedY = 5;
        m->ochiruCnt = 3;
        // The angle is cut to whole degrees before the 15 are added. In the carry row it is about
        // 0.74, which becomes 0, so the result is 15 and not 15.74.
        int a0 = static_cast<int>(std::atan2(c.dy, c.dx) * 180 / M_PI);
        if (c.distance == -2) {
            m->_kaiten(*panel);
            EXPECT_EQ(m->ochiruCnt, 0);
        } else {
            m->kaidan_shori_oshidashi(*panel, c.distance);
        }
        double a1 = std::atan2(m->y - 400, m->x - 400) * 180 / M_PI;
        EXPECT_NEAR(a1, a0 + 15, 1e-9);
        EXPECT_NEAR(std::hypot(m->x - 400, m->y - 400), c.radius, 1e-9);
        EXPECT_EQ(m->speedY, 0);
    }
}

TEST_F(MoveAITest, StickyHoldKeepsItsOffsetThroughATurn) {
    struct Case {
        double rot;
        double x, y;  // expected, pad at (200, 100), offsets along 6 and off 18
    };
    // The pair (6 along, 18 off) turns with the pad. At 0 it gives 200 + 6 and 100 - 18, so (206,
    // 82); at 90 it gives 200 + 18 and 100 + 6, so (218, 106). -90 must equal 270, and at 45 the
    // character is not moved at all.
    const Case cases[] = {{0, 206, 82},   {90, 218, 106}, {180, 194, 118},
                          {270, 182, 94}, {-90, 182, 94}, {45, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rot);
        auto m = make(false);
        m->x = 0;
        m->y = 0;
        m->nenchekuSetX = 6;
        m->nenchekuSetY = 18;
        m->speedY = 4;
        auto pad = object(200, 100, c.rot);
        m->_nenchaku_kaiten(*pad, 40, 8);
        EXPECT_EQ(m->x, c.x);
        EXPECT_EQ(m->y, c.y);
        EXPECT_EQ(m->speedY, 0);
    }
}

TEST_F(MoveAITest, WarpPosKeepsTheGapToTheEdgeByRotation) {
    // A 40 x 52 warp at (200, 100) as the scene passes it after the turn (h, w swapped on
    // odd quarters); the gap is 6 px.
    struct Case {
        int warpFlg;
        double rot;
        double h, w;
        double x, y;  // expected (start 0, 0)
    };
    // Entering at 0 puts the character's top edge 6 px inside the warp's top: 100 - 26 + 6 + 14 =
    // 94. Leaving, flag 3, measures from the opposite edge and gives 106. At 90 the swapped w of
    // 52 counts: 200 + 26 - 6 - 14 = 206. Flag 2 and odd angles leave the position alone.
    const Case cases[] = {
        {1, 0, 52, 40, 200, 94},    {1, 90, 40, 52, 206, 100},  {1, 180, 52, 40, 200, 106},
        {1, 270, 40, 52, 194, 100}, {3, 0, 52, 40, 200, 106},   {3, 90, 40, 52, 194, 100},
        {3, 180, 52, 40, 200, 94},  {3, 270, 40, 52, 206, 100}, {1, 45, 52, 40, 0, 0},
        {2, 0, 52, 40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warpFlg * 1000 + c.rot);
        auto m = make(false);
        m->x = 0;
        m->y = 0;
        m->warpFlg = c.warpFlg;
        m->warpKaitenSukima = 6;
        auto warp = object(200, 100, c.rot);
        m->warp_pos(*warp, c.h, c.w);
        EXPECT_EQ(m->x, c.x);
        EXPECT_EQ(m->y, c.y);
    }
}

TEST_F(MoveAITest, WarpEndCheckByRotation) {
    // Exit 40 x 52 at (200, 100): top 74, bottom 126, left 180, right 220 (unturned sizes).
    struct Case {
        const char* name;
        double rot;
        double x, y;
        int enemySide;  // 0 none, else the HitObj side holding an enemy at 10 px
        bool out;
    };
    // The character is out when its leading edge reaches the mouth. At 0 that is the bottom, 112 +
    // 14 = 126, and 111 falls 1 px short. At 90 it is the left, 194 - 14 = 180, at 180 the top and
    // at 270 the right.
    const Case cases[] = {
        {"0, inside", 0, 200, 111, 0, false},
        {"0, mouth reached", 0, 200, 112, 0, true},
        {"90, inside", 90, 195, 100, 0, false},
        {"90, mouth reached", 90, 194, 100, 0, true},
        {"180, inside", 180, 200, 89, 0, false},
        {"180, mouth reached", 180, 200, 88, 0, true},
        {"270, inside", 270, 205, 100, 0, false},
        {"270, mouth reached", 270, 206, 100, 0, true},
        {"0, enemy in the mouth", 0, 200, 100, HitObj::SIDE_BOTTOM, true},
        {"90, enemy in the mouth", 90, 200, 100, HitObj::SIDE_LEFT, true},
        {"0, enemy elsewhere", 0, 200, 100, HitObj::SIDE_LEFT, false},
        {"not a right angle", 45, 200, 200, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(false);
        m->x = c.x;
        m->y = c.y;
        HitObj& h = m->hit_bar;
        if (c.enemySide == HitObj::SIDE_BOTTOM) {
            h.shita_shurui = 90;
            // The enemy is placed right at the character's own edge, 114 for y 100. On the mouth
            // side this ends the exit early, so a blocked character is not stuck inside; on
            // another side it changes nothing.
            h.shita_stop = static_cast<int>(c.y) + 14;
        } else if (c.enemySide == HitObj::SIDE_LEFT) {
            h.hidari_shurui = 90;
            h.hidari_stop = static_cast<int>(c.x) - 14;
        }
        // The centre is passed with y first, then x, followed by height and width without the turn
        // applied.
        EXPECT_EQ(m->warp_end_check(100, 200, 52, 40, c.rot), c.out);
    }
}

TEST_F(MoveAITest, FlushAgainstABoxBySide) {
    auto g = object(100, 100);
    struct Case {
        int side;
        double x, y;
    };
    // Half the box plus 14: 100 + 11.5 + 14 = 125.5 below and 100 + 21.5 + 14 = 135.5 to the
    // right, so 43 is the width and 23 the height. The half pixel is kept here, unlike in the edge
    // setters. Side 0 moves nothing.
    const Case cases[] = {{1, 0, 125.5}, {2, 0, 74.5}, {3, 135.5, 0}, {4, 64.5, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        auto m = make(false);
        m->x = 0;
        m->y = 0;
        m->collision_bui_shori(c.side, *g, 43, 23);
        EXPECT_EQ(m->x, c.x);
        EXPECT_EQ(m->y, c.y);
    }
}

TEST_F(MoveAITest, StairContactWithinTwoPixels) {
    struct Case {
        const char* name;
        std::function<void(HitObj&)> arrange;
        int result;
    };
    // The character at (300, 300): edges 286 and 314 both ways.
    const Case cases[] = {
        {"step 1 px below", [](HitObj& h) { floorAt(h, 315, 10, 0, 7, 4); }, 1},
        {"step 2 px below", [](HitObj& h) { floorAt(h, 316, 10, 0, 7, 4); }, 0},
        {"other stairs", [](HitObj& h) { floorAt(h, 315, 10, 0, 8, 4); }, 0},
        {"step of type 0", [](HitObj& h) { floorAt(h, 315, 10, 0, 7, 0); }, 0},
        {"wall, not a step", [](HitObj& h) { floorAt(h, 315, 2, 0, 7, 1); }, 0},
        {"step on the left",
         [](HitObj& h) {
             // 1 px outside the left edge of 286. Contact needs a gap of less than 2 px, kind 10,
             // the id asked for and a nonzero type; types 4 and 5 both count, and the side does
             // not matter.
             h.hidari_stop = 285;
             h.hidari_shurui = 10;
             h.hidari_type = 5;
             h.hidari_id = 7;
         },
         1},
        {"step above",
         [](HitObj& h) {
             h.ue_stop = 285;
             h.ue_shurui = 10;
             h.ue_type = 4;
             h.ue_id = 7;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(false);
        m->x = 300;
        m->y = 300;
        c.arrange(m->hit_bar);
        EXPECT_EQ(m->_kaidan_collision(0, 7), c.result);
    }
}
