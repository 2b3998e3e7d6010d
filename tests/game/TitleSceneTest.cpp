// The title screen: where its start button leads, its sound button, and the demo board's
// quarter turn.
#include <gtest/gtest.h>

#include <cmath>

#include "common/MyUtil.h"
#include "game/Panel.h"
#include "game/SceneFlow.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "game/TitleScene.h"
#include "game/noGameOni.h"
#include "game/noGamePlayer.h"
#include "gimim/Gim.h"
#include "lib/Pro.h"

namespace {

// Before any clear the start button goes straight to stage 1 with the tutorial; after the
// first clear it goes to the select screen.
TEST(TitleScene, StartButtonLeadsByProgress) {
    struct Case {
        int cleared;
        bool toSelect;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cleared);
        SceneFlow g(k.cleared ? std::function<void(rt::Value&)>(
                                    [&](rt::Value& d) { progressSave(d, k.cleared, 1, 1); })
                              : nullptr);
        TitleScene* t = g.runUntil<TitleScene>();
        ASSERT_NE(t, nullptr);
        g.tap(t->toSelect);
        if (k.toSelect) {
            EXPECT_NE(g.runUntil<SelectScene>(), nullptr);
        } else {
            EXPECT_NE(g.runUntil<SlideScene>(), nullptr);
            EXPECT_EQ(g.main->pro->nextStage, 1);
            EXPECT_NE(g.main->tutorial_flg, Main::TUTORIAL_OFF);
        }
    }
}

// On a screen 200 px taller the start button moves down a quarter of the spare height and
// the demo board an eighth; the top buttons stay.
TEST(TitleScene, TallScreenLayout) {
    double base[4] = {}, tall[4] = {};
    double spare = 0;
    for (int h : {960, 1160}) {
        SceneFlow g(nullptr, 640, h);
        TitleScene* t = g.runUntil<TitleScene>();
        ASSERT_NE(t, nullptr);
        double* v = h == 960 ? base : tall;
        v[0] = t->toSelect->y;
        v[1] = t->panelBack->y;
        v[2] = t->tapPanel->y;
        v[3] = t->sound_btn->y;
        if (h != 960) spare = g.main->displaynHeight - Main::stageHeight;
    }
    ASSERT_EQ(spare, 200);
    EXPECT_DOUBLE_EQ(tall[0] - base[0], 50);
    EXPECT_DOUBLE_EQ(tall[1] - base[1], 25);
    EXPECT_DOUBLE_EQ(tall[2] - base[2], 25);
    EXPECT_DOUBLE_EQ(tall[3] - base[3], 0);
}

// The sound button flips its look and `soundNg` together; it does not flush.
TEST(TitleScene, SoundButtonWritesSoundNg) {
    SceneFlow g;
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sound_btn->currentFrame(), 1);
    const struct { int frame, soundNg; } steps[] = {{2, 1}, {1, 0}, {2, 1}};
    for (const auto& s : steps) {
        g.tap(t->sound_btn);
        EXPECT_EQ(t->sound_btn->currentFrame(), s.frame);
        EXPECT_EQ(g.main->so->data["soundNg"].toInt(), s.soundNg);
    }
}

TEST(TitleScene, SavedMuteShowsTheSoundOffLook) {
    SceneFlow g([](rt::Value& d) {
        progressSave(d, 0, 1, 1);
        d["soundNg"] = 1;
    });
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sound_btn->currentFrame(), 2);
}

// A press on the right half of the board turns panel 2 a quarter turn in 6 frames; the
// demo stays in its turn state for 10 frames and refuses presses meanwhile.
TEST(TitleScene, TapTurnsADemoPanel) {
    SceneFlow g;
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    rt::Rect b = t->tapPanel->getBounds(nullptr);
    const double y = b.y + b.height / 2;
    g.tapAt(b.x + b.width * 0.75, y);
    EXPECT_EQ(t->gameStat, TitleScene::STAT_TURN);
    EXPECT_EQ(t->moveNumberX, 2);
    EXPECT_EQ(t->moveNumberY, 1);
    Panel& p1 = *t->instancesPanelObj[1][1];
    Panel& p2 = *t->instancesPanelObj[1][2];
    const double expected[] = {15, 30, 45, 60, 75, 90};
    for (double r : expected) {
        g.rt.run(1);
        EXPECT_DOUBLE_EQ(p2.rotation(), r);
        g.tapAt(b.x + b.width * 0.25, y);  // refused: the tap surface is hidden
    }
    g.rt.run(3);
    EXPECT_EQ(t->gameStat, TitleScene::STAT_TURN);
    g.rt.run(1);
    EXPECT_EQ(t->gameStat, TitleScene::STAT_WALK);
    EXPECT_TRUE(t->tapPanel->visible);
    EXPECT_DOUBLE_EQ(p1.rotation(), 0);
    EXPECT_DOUBLE_EQ(p2.rotation(), 90);
    // The next press is taken again.
    g.tapAt(b.x + b.width * 0.25, y);
    EXPECT_EQ(t->moveNumberX, 1);
}

// Of two presses before the next frame the second one's panel turns.
TEST(TitleScene, SecondPressBeforeTheFrameWins) {
    SceneFlow g;
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    rt::Rect b = t->tapPanel->getBounds(nullptr);
    const double y = b.y + b.height / 2;
    g.tapAt(b.x + b.width * 0.75, y);
    g.tapAt(b.x + b.width * 0.25, y);
    g.rt.run(6);
    EXPECT_DOUBLE_EQ(t->instancesPanelObj[1][1]->rotation(), 90);
    EXPECT_DOUBLE_EQ(t->instancesPanelObj[1][2]->rotation(), 0);
}

// A character on a turning stairs panel is pushed about its centre until no step touches
// it; the push mark holds through the turn and is cleared on its finish frame.
TEST(TitleScene, TurningStairsPushTheCharacterClear) {
    SceneFlow g;
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    noGamePlayer& p = *t->titlePlayer;
    ASSERT_EQ(t->instancesPanelObj[1][2]->kaidan_area, 1);
    g.rt.run(30);
    ASSERT_EQ(p.myPanelX, 2);
    rt::Rect b = t->tapPanel->getBounds(nullptr);
    g.tapAt(b.x + b.width * 0.75, b.y + b.height / 2);
    bool pushed = false;
    for (int i = 0; i < 9; ++i) {
        g.rt.run(1);
        pushed = pushed || p.kaidan_stop == 1;
    }
    EXPECT_TRUE(pushed);
    g.rt.run(1);
    EXPECT_EQ(t->gameStat, TitleScene::STAT_WALK);
    EXPECT_EQ(p.kaidan_stop, 0);
    EXPECT_EQ(p.hitFlg, 0);
    for (auto& row : t->instancesGimObj)
        for (auto& gim : row)
            if (gim && gim->shurui == 10 && gim->myType != 0) {
                const bool overlap =
                    std::fabs(gim->x - p.x) < 15 + 14 - 2 && std::fabs(gim->y - p.y) < 15 + 14 - 2;
                EXPECT_FALSE(overlap) << gim->x << "," << gim->y;
            }
}

// Enemy contact kills the demo player with the death look of the side it was met on; a
// player already dead, or a character being pushed, is not met.
TEST(TitleScene, EnemyContact) {
    SceneFlow g;
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    noGamePlayer& p = *t->titlePlayer;
    noGameOni& o = *t->titleOni;
    const struct {
        double dx, dy;  ///< player minus enemy
        int hitFlg;
        double rotation;
    } cases[] = {{0, 20, 1, -90}, {0, -20, 1, 90}, {20, 0, 1, 180}, {-20, 0, 1, 0},
                 {0, 30, 0, 0},   {26, 0, 0, 0},   {15, 15, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
        p.hitFlg = 0;
        p.setRotation(0);
        p.kaidan_stop = o.kaidan_stop = 0;
        o.x = 0;
        o.y = 0;
        p.x = k.dx;
        p.y = k.dy;
        t->hit_oni();
        EXPECT_EQ(p.hitFlg, k.hitFlg);
        EXPECT_DOUBLE_EQ(p.rotation(), k.rotation);
    }
    p.hitFlg = 0;
    p.x = 0;
    p.y = 20;
    o.kaidan_stop = 1;
    t->hit_oni();
    EXPECT_EQ(p.hitFlg, 0);
    o.kaidan_stop = 0;
    p.hitFlg = 2;
    t->hit_oni();
    EXPECT_EQ(p.hitFlg, 2);
}

// The demo board: characters at their start spots with gravity on, the stairs' steps built
// with two passable ones, and the enemy never turned toward the player.
TEST(TitleScene, DemoBoardBuild) {
    SceneFlow g;
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->titlePlayer->noGravFlg, 0);
    EXPECT_EQ(t->titleOni->noGravFlg, 0);
    EXPECT_EQ(t->gimMaxX, 11);
    EXPECT_EQ(t->gimMaxY, 10);
    EXPECT_EQ(t->stageXmax - t->stageXmin, 262);  // 263 wide, edges truncated
    int steps = 0, passable = 0;
    for (auto& row : t->instancesGimObj)
        for (auto& gim : row)
            if (gim && gim->shurui == 10) {
                ++steps;
                if (gim->myType == 0) ++passable;
            }
    EXPECT_EQ(steps % 10, 0);
    EXPECT_EQ(passable * 5, steps);
    EXPECT_EQ(t->panelBack->getChildIndex(t->titlePlayer.get()), t->panelBack->numChildren() - 1);
}

// The demo board is the game's build with the demo's differences: no walls (a wall code and
// a 255 only leave 0 behind), countdown stairs keep their count 3 whatever count code they
// hold, base codes 27 and 28 are hole pictures that take no contact and 26 makes nothing, and
// a top bar's goal code only makes that bar solid.
TEST(TitleScene, DemoBoardIsTheGamesBuildWithTheDemosDifferences) {
    SceneFlow g;
    g.main->pro->titleArr = MyUtil::textToArrayArray(
        "3,255,0,0,0,0,0,0\r"
        "0,0,0,0,0,0,0,0\r"
        "0,27,0,0,0,24,0,0\r"
        "26,0,0,0,0,0,152,0\r"
        "28,18,0,0,0,0,0,99\r"
        "17,1,1,1\r"
        "1,1\r"
        "0\r0");
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    const auto& sheet = g.main->pro->titleArr;
    EXPECT_EQ(t->gridAt(1, 1), nullptr);  // no wall
    EXPECT_EQ(sheet[1][2], "0");          // 255 rewritten
    const Gim* start = t->gridAt(3, 2);
    const Gim* respawn = t->gridAt(5, 1);
    ASSERT_TRUE(start && respawn);
    EXPECT_EQ(start->shurui, 23);
    EXPECT_EQ(respawn->shurui, 24);
    EXPECT_EQ(start->isHit, 0);
    EXPECT_EQ(respawn->isHit, 0);
    EXPECT_EQ(t->gridAt(4, 1), nullptr);  // base 26: nothing
    EXPECT_EQ(t->gridAt(5, 2), nullptr);  // the enemy's cell stays empty
    const Panel& p2 = *t->instancesPanelObj[1][2];
    const Gim* stairs = t->gridAt(p2.kaidan_y, p2.kaidan_x);
    ASSERT_TRUE(stairs && stairs->shurui == 18);
    EXPECT_EQ(stairs->gimmick_cnt, 3);  // the count code 152 (4 in the game) is not read
    const Gim* topBar = t->gridAt(6, 1);
    ASSERT_NE(topBar, nullptr);
    EXPECT_EQ(topBar->isHit, 1);
    EXPECT_EQ(t->gridAt(9, 1), nullptr);  // no outside goal
}

}  // namespace
