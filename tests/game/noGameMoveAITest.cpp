// The demo characters' own rules: climbing, head bumps, plain floors, falling, the push
// clear of turning stairs and the spiral into a point.
#include <gtest/gtest.h>

#include <cmath>

#include "TestRuntime.h"
#include "game/noGameOni.h"
#include "game/noGamePlayer.h"
#include "platform/Sprite.h"

namespace {

/// Clears every side of the sensor to "nothing near" (bounds far away, kind -1).
void emptySensor(noGameMoveAI& c) {
    HitObj& h = c.hit_bar;
    h.ue_stop = -10000;
    h.shita_stop = 10000;
    h.hidari_stop = -10000;
    h.migi_stop = 10000;
    h.ue_shurui = h.shita_shurui = h.hidari_shurui = h.migi_shurui = -1;
    h.ue_rot = h.shita_rot = h.hidari_rot = h.migi_rot = 0;
    h.ue_div = h.shita_div = h.hidari_div = h.migi_div = 0;
    h.ue_type = h.shita_type = h.hidari_type = h.migi_type = 0;
}

/// A character standing with its feet on y = floor (kind 1 under it).
void standOn(noGameMoveAI& c, double x, int floor) {
    c.x = x;
    c.y = floor - 14;
    c.noGravFlg = 0;
    emptySensor(c);
    c.hit_bar.shita_stop = floor;
    c.hit_bar.shita_shurui = 1;
}

struct DemoChara : ::testing::Test {
    TestRuntime rt;
    std::shared_ptr<noGamePlayer> p = std::make_shared<noGamePlayer>();
    std::shared_ptr<noGameOni> o = std::make_shared<noGameOni>();
    void SetUp() override {
        p->_start(24, -1000, 1000, -1000, 1000);
        o->_start(24, -1000, 1000, -1000, 1000);
    }
};

TEST_F(DemoChara, LooksAndStartValues) {
    EXPECT_EQ(p->moveType, 1);
    EXPECT_EQ(p->shurui, -1);
    EXPECT_EQ(p->animMax_move, 12);
    EXPECT_EQ(o->moveType, 2);
    EXPECT_EQ(o->shurui, 12);
    EXPECT_EQ(o->animMax_move, 3);
    EXPECT_EQ(p->noGravFlg, 1);  // only the title turns gravity on
    EXPECT_EQ(p->clearCnt, 24);
    EXPECT_EQ(p->currentFrame(), 1);
}

// Walking into a stair step at rotation 0 while facing left lifts the character 14 px and
// jumps it with -8, without any height correction; facing right it is only pushed 1 px clear.
TEST_F(DemoChara, StepOnTheLeft) {
    struct Case {
        int muki;
        bool climbs;
    } cases[] = {{noGameMoveAI::MUKI_LEFT, true}, {noGameMoveAI::MUKI_RIGHT, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.muki);
        auto c = std::make_shared<noGamePlayer>();
        c->_start(24, -1000, 1000, -1000, 1000);
        standOn(*c, 100, 200);
        c->muki = k.muki;
        c->hit_bar.hidari_stop = 90;  // the step's right edge, inside the left half
        c->hit_bar.hidari_shurui = noGameMoveAI::KIND_STEP;
        c->hit_bar.hidari_rot = 0;
        c->hit_bar.hidari_type = 4;
        c->shori();
        if (k.climbs) {
            EXPECT_EQ(c->action, 1);
            EXPECT_EQ(c->action_type, noGameMoveAI::CLIMB_LEFT);
            EXPECT_EQ(c->speedY, -8);
            EXPECT_EQ(c->kaidanCnt, 5);
            EXPECT_EQ(c->mae_iniX, 90);
            EXPECT_DOUBLE_EQ(c->y, 186 - 14);
            EXPECT_DOUBLE_EQ(c->x, 90 + 1 + 14);
        } else {
            EXPECT_EQ(c->action_type, noGameMoveAI::ACTION_NONE);
            EXPECT_EQ(c->speedY, 0);
            EXPECT_DOUBLE_EQ(c->y, 186);
            EXPECT_DOUBLE_EQ(c->x, 105);
            EXPECT_FALSE(c->hanten);
        }
    }
}

// A head bump turns the character about but neither sets it under the obstacle nor stops
// its rise.
TEST_F(DemoChara, HeadBumpTurnsWithoutStoppingTheRise) {
    emptySensor(*p);
    p->x = 100;
    p->y = 100;
    p->speedY = -6;
    p->hit_bar.ue_stop = 90;  // the head is at 86, after this frame's rise at 80
    p->hit_bar.ue_shurui = 1;
    p->shori();
    EXPECT_TRUE(p->hanten);
    EXPECT_EQ(p->speedY, -6);
    EXPECT_DOUBLE_EQ(p->y, 100);
}

// Goal holes, warps, sticky pads, jump pads and buttons are plain floors to the demo.
TEST_F(DemoChara, SpecialKindsArePlainFloors) {
    for (int kind : {11, 16, 17, 22, 26}) {
        SCOPED_TRACE(kind);
        auto c = std::make_shared<noGamePlayer>();
        c->_start(24, -1000, 1000, -1000, 1000);
        standOn(*c, 100, 200);
        c->hit_bar.shita_shurui = kind;
        c->hit_bar.shita_id = 77;
        c->speedY = 3;
        c->play_loop();
        EXPECT_DOUBLE_EQ(c->y, 186);
        EXPECT_EQ(c->speedY, 0);
        EXPECT_EQ(c->getID, 77);
        EXPECT_EQ(c->hitFlg, 0);
    }
}

// Off a ledge the fall speeds up 0, 1, 2, ...; with nothing below down to the bound the
// player dies with hitFlg 2, the enemy with hitFlg 1.
TEST_F(DemoChara, FallAndFallDeath) {
    emptySensor(*p);
    p->noGravFlg = 0;
    p->x = 0;
    p->y = 0;
    const double moves[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13};
    double y = 0;
    for (double m : moves) {
        p->play_loop();
        y += m;
        EXPECT_DOUBLE_EQ(p->y, y);
    }
    for (auto c :
         {std::static_pointer_cast<noGameMoveAI>(p), std::static_pointer_cast<noGameMoveAI>(o)}) {
        emptySensor(*c);
        c->noGravFlg = 0;
        c->hit_bar.shita_stop = static_cast<int>(c->y) + 14;  // the bottom bound
        c->shori();
        EXPECT_EQ(c->hitFlg, c->moveType == 1 ? 2 : 1);
    }
}

// A dead demo player lies still: no walking, no gravity, its death clip runs to its end.
TEST_F(DemoChara, DeadPlayerStaysDead) {
    standOn(*p, 100, 200);
    p->hitFlg = noGameMoveAI::DEAD;
    for (int i = 0; i < 30; ++i) p->play_loop();
    EXPECT_DOUBLE_EQ(p->x, 100);
    EXPECT_EQ(p->currentFrame(), 2);
    auto d = p->child<rt::MovieClip>("_in2");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentFrame(), 17);
}

// The push about turning stairs steps 7.5 degrees whatever the distance (15 for the end
// push), moves out 1 px and never beyond 55 px.
TEST_F(DemoChara, StairsPushStep) {
    rt::Sprite panel;
    panel.x = 200;
    panel.y = 200;
    struct Case {
        double r0;
        int amount;
        double stepDeg;
        double r1;
    } cases[] = {{20, 15, 7.5, 21},
                 {45, 15, 7.5, 46},
                 {45, 30, 15, 46},
                 {55, 15, 7.5, 55},
                 {70, 15, 7.5, 55}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r0);
        p->x = panel.x + k.r0;
        p->y = panel.y;
        p->speedY = 4;
        p->action_type = noGameMoveAI::CLIMB_LEFT;
        p->kaidan_oshidashi(0, panel, k.amount);
        const double dx = p->x - panel.x, dy = p->y - panel.y;
        EXPECT_NEAR(std::hypot(dx, dy), k.r1, 1e-9);
        EXPECT_NEAR(std::atan2(dy, dx) * 180 / M_PI, k.stepDeg, 1e-9);
        EXPECT_EQ(p->speedY, 0);
        EXPECT_EQ(p->action_type, noGameMoveAI::ACTION_NONE);
    }
}

TEST_F(DemoChara, StairContactNeedsATypedStepOfThoseStairs) {
    emptySensor(*p);
    p->x = 100;
    p->y = 100;
    HitObj& h = p->hit_bar;
    h.shita_stop = 115;  // 1 px below the feet
    h.shita_shurui = noGameMoveAI::KIND_STEP;
    h.shita_id = 42;
    h.shita_type = 4;
    EXPECT_EQ(p->_kaidan_collision(0, 42), 1);
    EXPECT_EQ(p->_kaidan_collision(0, 43), 0);
    h.shita_type = 0;  // a passable step
    EXPECT_EQ(p->_kaidan_collision(0, 42), 0);
}

// From 100 px out the walker spirals in clockwise, shrinking to half its distance once
// closer than 80 px, and ends hidden on the point.
TEST_F(DemoChara, SpiralIntoAPoint) {
    p->x = 300;
    p->y = 200;
    int frames = 0;
    double lastAngle = 0;
    while (p->startFlg == 0 && frames < 100) {
        p->clearAction(200, 200);
        ++frames;
        if (p->startFlg == 0) {
            const double d = std::hypot(p->x - 200, p->y - 200);
            if (d < 80) {
                EXPECT_NEAR(p->width(), std::trunc(d + 0.5) / 2, 1.0);
            }
            const double a = std::atan2(p->y - 200, p->x - 200) * 180 / M_PI;
            if (frames > 1) {
                EXPECT_GT(std::fmod(a - lastAngle + 360, 360), 0);
            }
            lastAngle = a;
        }
    }
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 36);
    EXPECT_FALSE(p->visible);
    EXPECT_DOUBLE_EQ(p->x, 200);
    EXPECT_DOUBLE_EQ(p->y, 200);
    EXPECT_EQ(p->clearCnt, 23);
}

// The walk animation runs forward facing right and backward facing left, wrapping.
TEST_F(DemoChara, WalkAnimationDirection) {
    standOn(*o, 100, 200);
    auto walk = o->child<rt::MovieClip>("_in1");
    ASSERT_TRUE(walk);
    o->muki = noGameMoveAI::MUKI_RIGHT;
    int seen[4];
    for (int& f : seen) {
        o->play_loop();
        f = walk->currentFrame();
    }
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(seen[2], 1);
    o->muki = noGameMoveAI::MUKI_LEFT;
    o->play_loop();
    EXPECT_EQ(walk->currentFrame(), 1);  // from 2 back to 1
    o->play_loop();
    EXPECT_EQ(walk->currentFrame(), 3);
}

}  // namespace
