#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestRuntime.h"
#include "common/Angle.h"
#include "common/MyUtil.h"
#include "common/StageSheetError.h"
#include "game/Haikei.h"
#include "game/Main.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SaveFixtures.h"
#include "game/SlideScene.h"
#include "game/TapPanel.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "gimim/Gim20.h"
#include "lib/Pro.h"
#include "platform/Store.h"
#include "platform/TextField.h"
#include "system/SceneController.h"

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string t = ss.str();
    for (char& c : t)
        if (c == '\n') c = '\r';
    return t;
}

/// The app with stage 1 replaced by a sheet and one stage already cleared (no tutorial).
struct Game {
    TestRuntime rt;
    std::shared_ptr<Main> main;

    explicit Game(bool cleared = true) {
        if (cleared) saveWithOneClearedStage();
        main = std::make_shared<Main>();
        rt->stage().addChild(main);
    }

    void useSheet(const std::string& text) {
        main->pro->stageArr[1] = MyUtil::textToArrayArray(text);
        main->pro->nextStage = 1;
    }

    /// A game scene built directly (not shown, not started): for build and scan tests.
    std::shared_ptr<SlideScene> build(const std::string& text) {
        useSheet(text);
        return std::make_shared<SlideScene>();
    }

    /// Switches to the game scene through the scene controller and runs until it is started.
    SlideScene* play(const std::string& text) {
        useSheet(text);
        main->sceneController->toScene(SlideScene::sceneClass());
        for (int i = 0; i < 400; ++i) {
            rt.run();
            auto* s = dynamic_cast<SlideScene*>(main->sceneController->currentScene());
            if (s && main->sceneController->is_start) return s;
        }
        return nullptr;
    }
};

/// Runs frames until pred holds (at most n); returns the frames run, or -1.
int runUntil(TestRuntime& rt, int n, const std::function<bool()>& pred) {
    for (int i = 1; i <= n; ++i) {
        rt.run();
        if (pred()) return i;
    }
    return -1;
}

}  // namespace

// ---- scenarios ----

TEST(SlideSceneScenario, PlayerComesOutWalksAndReachesInsideGoal) {
    Game g;
    SlideScene* s = g.play(fixture("slide_walk_goal.txt"));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->gameStat, SlideScene::STAT_START);
    Gim* hole = s->gridAt(s->player->respawnY, s->player->respawnX);
    ASSERT_NE(hole, nullptr);

    // The player comes out of its hole, which then closes.
    ASSERT_GT(runUntil(g.rt, 200, [&] { return s->startFlg > SlideScene::START_PLAYER; }), 0);
    EXPECT_EQ(s->player->startFlg, 2);
    EXPECT_EQ(hole->startFlg, Gim::ONCE_CLOSED);

    // No enemies: the goal opens, then the count-down runs 36 frames and play begins on the
    // 37th frame of the count-down step.
    ASSERT_GT(runUntil(g.rt, 100, [&] { return s->startFlg == SlideScene::START_COUNT; }), 0);
    const double startY = s->player->y;
    int countFrames = 0;
    while (s->gameStat == SlideScene::STAT_START && countFrames < 100) {
        g.rt.run();
        ++countFrames;
        if (countFrames == 36) {
            EXPECT_EQ(s->gameStat, SlideScene::STAT_START);
            EXPECT_EQ(s->counter->currentFrame(), 37);
            EXPECT_TRUE(s->counter->visible);
        }
    }
    EXPECT_EQ(countFrames, 37);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PLAY);
    EXPECT_FALSE(s->counter->visible);
    EXPECT_TRUE(s->tapPanel->visible);

    // It walks right along the floor into the goal.
    ASSERT_GT(runUntil(g.rt, 400, [&] { return s->gameStat == SlideScene::STAT_CLEAR; }), 0);
    EXPECT_EQ(s->player->clearFlg, 1);
    EXPECT_GT(s->player->x, s->instancesPanelObj[1][2]->x - 60);
    EXPECT_NEAR(s->player->y, startY, 40);
    EXPECT_FALSE(s->tapPanel->visible);
}

TEST(SlideSceneScenario, ClockCountsWholeSecondsOfPlay) {
    Game g;
    SlideScene* s = g.play(fixture("slide_drop.txt"));
    ASSERT_NE(s, nullptr);
    ASSERT_GT(runUntil(g.rt, 400, [&] { return s->gameStat == SlideScene::STAT_PLAY; }), 0);
    auto hun = s->hedder->child<rt::TextField>("time_hun");
    auto byou = s->hedder->child<rt::TextField>("time_byou");
    EXPECT_EQ(hun->text + byou->text, "0000");
    g.rt.run(23);
    EXPECT_EQ(byou->text, "00");
    g.rt.run(1);
    EXPECT_EQ(byou->text, "01");
    // Minutes, and the stop at 99:59.
    s->time_max_byou = 59;
    s->time_count = 0;
    g.rt.run(24);
    EXPECT_EQ(hun->text + ":" + byou->text, "01:00");
    s->time_max_byou = 5998;
    s->time_count = 0;
    g.rt.run(24);
    EXPECT_EQ(hun->text + ":" + byou->text, "99:59");
    g.rt.run(48);
    EXPECT_EQ(s->time_max_byou, 5999);
    EXPECT_EQ(hun->text + ":" + byou->text, "99:59");
}

TEST(SlideSceneScenario, OutsideGoalOnTheTopFrame) {
    Game g;
    SlideScene* s = g.play(fixture("slide_outside_goal.txt"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->goalY, 5 * 1 + 4);
    EXPECT_EQ(s->goalX, 2);
    EXPECT_EQ(s->player->respawnY, 9);
    ASSERT_GT(runUntil(g.rt, 800, [&] { return s->gameStat >= SlideScene::STAT_CLEAR; }), 0);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_CLEAR);
}

TEST(SlideSceneScenario, FallsToItsDeathOffAnOpenFrame) {
    Game g;
    SlideScene* s = g.play(fixture("slide_fall.txt"));
    ASSERT_NE(s, nullptr);
    ASSERT_GT(runUntil(g.rt, 800, [&] { return s->gameStat >= SlideScene::STAT_CLEAR; }), 0);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_GAMEOVER);
    EXPECT_GT(s->player->hitFlg, 0);
    EXPECT_GT(s->player->y, s->stageYmax - 30);
    // The death animation runs to its end while the board waits.
    ASSERT_GT(runUntil(g.rt, 300, [&] { return s->player->hitFlg == MoveAI::HIT_DONE; }), 0);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_GAMEOVER);
}

TEST(SlideSceneScenario, ClimbsAStairStep) {
    Game g;
    SlideScene* s = g.play(fixture("slide_stairs.txt"));
    ASSERT_NE(s, nullptr);
    ASSERT_GT(runUntil(g.rt, 400, [&] { return s->gameStat == SlideScene::STAT_PLAY; }), 0);
    const double floorY = s->player->y;
    double minY = floorY;
    for (int i = 0; i < 300 && s->player->hitFlg == 0; ++i) {
        g.rt.run();
        if (s->player->x > s->instancesPanelObj[1][2]->x - 60) minY = std::min(minY, s->player->y);
    }
    EXPECT_EQ(s->player->hitFlg, 0);
    EXPECT_LE(minY, floorY - 28);  // at least one 30 px step up
}

TEST(SlideSceneScenario, EnemySpotsChasesAndTheBackgroundTurnsToDanger) {
    Game g;
    SlideScene* s = g.play(fixture("slide_enemy.txt"));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->oniCount, 2);
    Gim12& oni = *s->instancesOniObj[1];
    EXPECT_EQ(oni.muki, 2);
    // The enemy comes out of its respawn hole before the goal opens.
    ASSERT_GT(runUntil(g.rt, 400, [&] { return s->startFlg >= SlideScene::START_GOAL; }), 0);
    EXPECT_EQ(oni.startFlg, 1);
    EXPECT_EQ(oni.hitFlg, 0);
    ASSERT_GT(runUntil(g.rt, 100, [&] { return s->gameStat == SlideScene::STAT_PLAY; }), 0);
    EXPECT_EQ(s->haikei->currentFrame(), 1);

    bool chased = false;
    int maxFrame = 1;
    ASSERT_GT(runUntil(g.rt, 600,
                       [&] {
                           chased = chased || oni.oni_hakkenFlg == 1;
                           maxFrame = std::max(maxFrame, s->haikei->currentFrame());
                           return s->gameStat == SlideScene::STAT_GAMEOVER;
                       }),
              0);
    EXPECT_TRUE(chased);
    EXPECT_GT(maxFrame, 1);
    EXPECT_GT(s->player->hitFlg, 0);
}

TEST(SlideSceneScenario, EnemyFallsOffAndComesBackOutOfItsHole) {
    Game g;
    SlideScene* s = g.play(fixture("slide_respawn.txt"));
    ASSERT_NE(s, nullptr);
    Gim12& oni = *s->instancesOniObj[1];
    const Gim& hole = *s->gridAt(oni.respawnY, oni.respawnX);
    ASSERT_EQ(hole.shurui, 24);
    ASSERT_GT(runUntil(g.rt, 400, [&] { return s->gameStat == SlideScene::STAT_PLAY; }), 0);
    // No floor under its panel: it falls off the board and dies.
    ASSERT_GT(runUntil(g.rt, 200, [&] { return oni.hitFlg == MoveAI::HIT_HIT; }), 0);
    ASSERT_GT(runUntil(g.rt, 200, [&] { return oni.hitFlg == MoveAI::HIT_FELL; }), 0);
    // While it comes back it is held at its hole's respawn point.
    for (int i = 0; i < 3 && oni.hitFlg == MoveAI::HIT_FELL; ++i) {
        g.rt.run();
        EXPECT_EQ(oni.respawnFlg, 1);
        EXPECT_EQ(oni.x, hole.respawnPosX);
        EXPECT_EQ(oni.y, hole.respawnPosY);
    }
    ASSERT_GT(runUntil(g.rt, 200, [&] { return oni.hitFlg == MoveAI::HIT_ALIVE; }), 0);
    EXPECT_EQ(oni.isHit, 1);
    EXPECT_EQ(oni.respawnFlg, 0);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PLAY);
}

TEST(SlideSceneScenario, BackgroundStepsTowardDangerAndBack) {
    TestRuntime rt;
    Haikei h;
    struct Step {
        int level, danger, expectFrame;
    };
    // From frame 1: three danger steps, one calm step, then a red board stays at 10.
    const Step steps[] = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 0, 3},
                          {0, 0, 2}, {0, 0, 1}, {0, 0, 1}, {7, 0, 2}};
    for (const Step& st : steps) {
        h.play_loop(st.level, st.danger);
        EXPECT_EQ(h.currentFrame(), st.expectFrame);
    }
    for (int i = 0; i < 20; ++i) h.play_loop(7, 0);
    EXPECT_EQ(h.currentFrame(), Haikei::animMax);
}

TEST(SlideSceneScenario, DropFallsOntoItsFloorLine) {
    Game g;
    SlideScene* s = g.play(fixture("slide_drop.txt"));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->shotCount, 3);
    Gim20& first = *s->instancesShotObj[1];
    Gim20& second = *s->instancesShotObj[2];
    EXPECT_EQ(first.gimmickID, second.gimmickID);
    // The floor is the wall on the bottom of panel (1, 1).
    const Gim& floorWall = *s->gridAt(1, 2);
    const int floor = static_cast<int>(floorWall.y) - floorWall.myHeight / 2;
    EXPECT_EQ(first.hit_bar.shita_stop, floor);
    ASSERT_GT(runUntil(g.rt, 600, [&] { return first.poisonStat == Gim20::STAT_SPLASH; }), 0);
    EXPECT_EQ(static_cast<int>(first.y), floor - first.myHeight / 2);
    EXPECT_EQ(s->player->poisonFlg, 0);
}

TEST(SlideSceneScenario, PauseAndBackgroundHoldTheStage) {
    Game g;
    SlideScene* s = g.play(fixture("slide_demo.txt"));
    ASSERT_NE(s, nullptr);
    ASSERT_GT(runUntil(g.rt, 400, [&] { return s->startFlg == SlideScene::START_COUNT; }), 0);
    g.rt.run(5);
    // Going to the background during the count-down pauses it where it stands.
    const int cnt = s->startCnt;
    s->_chudan();
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PAUSE);
    EXPECT_EQ(s->tmpGameStat, SlideScene::STAT_START);
    EXPECT_TRUE(s->ussura->visible);
    g.rt.run(30);
    EXPECT_EQ(s->startCnt, cnt);
    s->_chudan();  // already paused: nothing
    EXPECT_EQ(s->tmpGameStat, SlideScene::STAT_START);
    // Resumed, the count-down goes on and play starts with taps on.
    s->gameStat = s->tmpGameStat;
    ASSERT_EQ(runUntil(g.rt, 100, [&] { return s->gameStat == SlideScene::STAT_PLAY; }), cnt + 1);
    EXPECT_TRUE(s->tapPanel->visible);
    // In play the pause button stores the state; the clock stands still while paused.
    rt::Event press("MY_DOWN");
    s->_stop_btn(press);
    EXPECT_EQ(s->tmpGameStat, SlideScene::STAT_PLAY);
    EXPECT_FALSE(s->tapPanel->visible);
    const int t = s->time_count;
    g.rt.run(10);
    EXPECT_EQ(s->time_count, t);
    // No pause after the end of the stage or during the tutorial.
    for (int stat : {SlideScene::STAT_CLEAR, SlideScene::STAT_GAMEOVER}) {
        s->gameStat = stat;
        s->_chudan();
        EXPECT_EQ(s->gameStat, stat);
    }
    s->gameStat = SlideScene::STAT_PLAY;
    g.main->tutorial_flg = Main::TUTORIAL_PLAY;
    s->_chudan();
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PLAY);
    g.main->tutorial_flg = Main::TUTORIAL_OFF;
}

TEST(SlideSceneScenario, APressOnTheBoardTurnsThatPanel) {
    Game g;
    SlideScene* s = g.play(fixture("slide_demo.txt"));
    ASSERT_NE(s, nullptr);
    auto pressAt = [&](const Panel& p) {
        rt::Point at = s->panelBack->localToGlobal({p.x + 30, p.y - 30});
        g.rt->pointerDown(at.x, at.y);
        g.rt->pointerUp(at.x, at.y);
    };
    Panel& p = *s->instancesPanelObj[1][3];
    // Board taps are off until play begins.
    pressAt(p);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_START);
    ASSERT_GT(runUntil(g.rt, 400, [&] { return s->gameStat == SlideScene::STAT_PLAY; }), 0);
    pressAt(p);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_TURN);
    EXPECT_EQ(s->moveNumberY * 10 + s->moveNumberX, 13);
    pressAt(*s->instancesPanelObj[1][1]);  // ignored while the first one turns
    EXPECT_EQ(s->moveNumberX, 3);
    ASSERT_EQ(runUntil(g.rt, 20, [&] { return s->gameStat == SlideScene::STAT_PLAY; }), 10);
    EXPECT_EQ(p.rotation(), 90);
    EXPECT_EQ(s->instancesPanelObj[1][1]->rotation(), 0);
}

// ---- board build ----

TEST(SlideSceneBuild, GridIdentityWallsFramesAndCorners) {
    Game g;
    // 2 x 1: a half wall (code 4) on the right of panel 1 and a wall code 7 on its top,
    // built after it, a side spike (31), countdown stairs at 90 (40) with count 2 (120),
    // and 255 on the right bar.
    auto sc = g.build(
        "7,0,0,4,0,0,0,0\r"
        "0,0,0,0,0,0,0,0\r"
        "0,99,0,0,0,120,0,0\r"
        "0,0,31,0,40,0,0,0\r"
        "0,0,17,0,0,0,0,0\r"
        "1,1,1,1\r"
        "1,255\r0\r0");
    SlideScene& s = *sc;
    EXPECT_EQ(s.gimMaxY, 10);
    EXPECT_EQ(s.gimMaxX, 11);
    Panel& p1 = *s.instancesPanelObj[1][1];
    Gim* right = s.gridAt(1, 4);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->shurui, 3);
    EXPECT_EQ(right->gimmickID, 14);
    EXPECT_EQ(p1.migi_ok, 2);
    EXPECT_GT(right->y, p1.y);  // the clockwise-end half of the right side
    Gim* top = s.gridAt(1, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->shurui, 3);  // copies the class of the wall built before it
    EXPECT_EQ(p1.ue_ok, 2);
    EXPECT_GT(top->x, p1.x);
    Gim* spike = s.gridAt(4, 3);
    ASSERT_NE(spike, nullptr);
    EXPECT_EQ(spike->shurui, 15);
    EXPECT_EQ(spike->startSpin, 90);
    EXPECT_EQ(spike->gimmickID, 43);
    // Countdown stairs: anchor (1, 1) of the block for 90, count from the code 120.
    Panel& p2 = *s.instancesPanelObj[1][2];
    EXPECT_EQ(p2.kaidan_area, 1);
    EXPECT_EQ(p2.kaidan_x, 6);
    EXPECT_EQ(p2.kaidan_y, 3);
    Gim* stairs = s.gridAt(3, 6);
    ASSERT_NE(stairs, nullptr);
    EXPECT_EQ(stairs->shurui, 18);
    EXPECT_EQ(stairs->gimmick_cnt, 2);
    int steps = 0;
    for (int r = 2; r <= 5; ++r)
        for (int c = 5; c <= 8; ++c)
            if (Gim* o = s.gridAt(r, c); o && o->shurui == 10) {
                ++steps;
                EXPECT_EQ(o->gimmickID, stairs->gimmickID);
                EXPECT_EQ(o->myType, 5);
            }
    EXPECT_EQ(steps, 10);                        // nine steps and the extra one
    EXPECT_EQ(s.gridAt(3, 8)->hari_deruFlg, 0);  // the extra step, in (3, 1) of the block
    EXPECT_EQ(s.gridAt(2, 5)->hari_deruFlg, 1);
    for (int c = 5; c <= 8; ++c) EXPECT_EQ(s.gridAt(1, c), nullptr);  // no walls on stairs
    // Frame: 255 reads as an open bar and the sheet holds 0 afterwards.
    EXPECT_EQ(s.gridAt(7, 2)->isHit, 0);
    EXPECT_EQ(s.gridAt(7, 1)->isHit, 1);
    EXPECT_EQ(g.main->pro->stageArr[1][7][2], "0");
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.gridAt(8, i)->shurui, 96);
    EXPECT_EQ(static_cast<int>(s.gridAt(8, 5)->rotation()), 90);
}

TEST(SlideSceneBuild, CountdownStairsCountAndEnemyStartHeight) {
    Game g;
    struct Case {
        int code, count;
    };
    // Code 0 leaves the default count; 104 and above give 1 + (code - 104) div 16.
    for (const Case& c :
         {Case{0, 3}, Case{104, 1}, Case{119, 1}, Case{120, 2}, Case{136, 3}, Case{152, 4}}) {
        auto sc =
            g.build("0,0,0,0,0,0,0,0\r0,0,0,0,24,0,0,0\r0,99,0,0,0,0," + std::to_string(c.code) +
                    ",0\r0,0,0,0,0,0,0,0\r18,0,0,0,0,0,0,0\r1,17,1,1\r1,1\r0\r0");
        const Panel& p2 = *sc->instancesPanelObj[1][2];
        const Gim* stairs = sc->gridAt(p2.kaidan_y, p2.kaidan_x);
        ASSERT_NE(stairs, nullptr);
        EXPECT_EQ(stairs->gimmick_cnt, c.count) << c.code;
    }
    // An enemy in its panel's bottom cell row starts 5 px above the cell position, one in
    // another row at it.
    auto low = g.build(
        "0,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r0,99,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r"
        "0,0,0,0,0,19,0,0\r1,17,1,1\r1,1\r0\r0");
    auto high = g.build(
        "0,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r0,99,0,0,0,0,0,0\r0,0,0,0,0,19,0,0\r"
        "0,0,0,0,0,0,0,0\r1,17,1,1\r1,1\r0\r0");
    const int cellY4 = low->stageYmin + 5 + 30 * 4 - 15 + 5;
    const int cellY3 = high->stageYmin + 5 + 30 * 3 - 15 + 5;
    EXPECT_EQ(low->instancesOniObj[1]->y, cellY4 - 5);
    EXPECT_EQ(high->instancesOniObj[1]->y, cellY3);
    EXPECT_EQ(high->instancesOniObj[1]->muki, 1);
}

TEST(SlideSceneBuild, WarpPairingAndEnemyNumbering) {
    Game g;
    // Three warps of colour 1 (codes 26, 42, 58) and two enemies.
    auto sc = g.build(
        "0,0,0,0,0,0,0,0\r"
        "26,0,0,0,42,0,0,0\r"
        "0,99,0,0,0,0,0,0\r"
        "0,0,0,0,0,0,0,0\r"
        "19,0,0,18,0,0,58,17\r"
        "1,1,1,1\r"
        "1,1\r0\r0");
    SlideScene& s = *sc;
    Gim* w1 = s.gridAt(2, 1);
    Gim* w2 = s.gridAt(2, 5);
    Gim* w3 = s.gridAt(5, 7);
    ASSERT_TRUE(w1 && w2 && w3);
    EXPECT_EQ(w1->warpNo, 1);
    EXPECT_EQ(w1->nextWarpY * 100 + w1->nextWarpX, 507);  // the last one found
    for (Gim* w : {w2, w3}) {
        EXPECT_EQ(w->warpNo, 2);
        EXPECT_EQ(w->nextWarpY * 100 + w->nextWarpX, 201);
    }
    ASSERT_EQ(s.oniCount, 3);
    // Slot columns from the right: the enemy in column 4 comes first.
    EXPECT_EQ(s.instancesOniObj[1]->respawnX, 4);
    EXPECT_EQ(s.instancesOniObj[2]->respawnX, 1);
    EXPECT_EQ(s.instancesOniObj[1]->myNum, 1);
    EXPECT_EQ(s.gridAt(5, 4)->shurui, 24);
}

/// A sheet of X by Y empty panels with the start in panel (1, 1) and the goal in the cell
/// beside it.
static std::string emptyBoard(int X, int Y) {
    std::string t;
    auto line = [&](int n, const std::function<std::string(int)>& at) {
        for (int c = 1; c <= n; ++c) t += (c > 1 ? "," : "") + at(c);
        t += "\r";
    };
    for (int r = 1; r <= Y; ++r) line(4 * X, [](int) { return "0"; });
    for (int r = 1; r <= 4 * Y; ++r)
        line(4 * X, [&](int c) { return r == 3 && c == 1 ? "99" : r == 3 && c == 3 ? "17" : "0"; });
    line(2 * X, [](int) { return "1"; });
    line(2 * Y, [](int) { return "1"; });
    return t + "0\r0";
}

// The back is 125X + 13 by 125Y + 13 and centred in the board clip; its edges are truncated
// toward zero, so an odd size loses half a pixel on each side and an even one loses nothing.
// Read back through the scaled board's matrices, the top edge of the boards below came out as
// -318.99999999999994 and the board one pixel short.
TEST(SlideSceneBuild, BoardEdgesComeFromTheBacksOwnPositionAndSize) {
    Game g;
    struct Case {
        int X, Y;
    };
    for (const Case& c : {Case{2, 1}, Case{2, 7}, Case{3, 7}, Case{6, 1}, Case{6, 3}, Case{6, 5},
                          Case{5, 6}, Case{4, 4}}) {
        auto sc = g.build(emptyBoard(c.X, c.Y));
        const SlideScene& s = *sc;
        ASSERT_EQ(s.panelMaxX, c.X);
        ASSERT_EQ(s.panelMaxY, c.Y);
        const int w = 125 * c.X + 13, h = 125 * c.Y + 13;
        const std::string at = std::to_string(c.X) + "x" + std::to_string(c.Y);
        EXPECT_EQ(s.stageXmin, static_cast<int>(-w / 2.0)) << at;
        EXPECT_EQ(s.stageXmax, static_cast<int>(w / 2.0)) << at;
        EXPECT_EQ(s.stageYmin, static_cast<int>(-h / 2.0)) << at;
        EXPECT_EQ(s.stageYmax, static_cast<int>(h / 2.0)) << at;
        EXPECT_EQ(s.instancesPanelObj[1][1]->y, s.stageYmin + 69) << at;
        EXPECT_EQ(s.instancesPanelObj[c.Y][c.X]->x, s.stageXmin + 69 + 125 * (c.X - 1)) << at;
    }
}

// A dripper code inside a stairs panel is emptied away with the rest of that panel; its two
// drops stay in the list but never arm, so they poison no one.
TEST(SlideSceneBuild, DropsWhoseDripperIsGoneAreDisarmed) {
    Game g;
    // Panel 2 holds stairs (16) and a dripper (25) hanging over the player's way in.
    SlideScene* s = g.play(
        "0,0,0,0,0,0,0,0\r"
        "0,0,0,0,0,25,0,0\r"
        "0,99,0,0,0,0,0,0\r"
        "0,0,0,0,0,0,0,0\r"
        "0,0,0,0,16,0,0,0\r"
        "1,17,1,1\r"
        "1,1\r0\r0");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->shotCount, 3);
    int armedOrShown = 0;
    for (int f = 0; f < 400 && s->gameStat <= SlideScene::STAT_TURN; ++f) {
        g.rt.run();
        for (int i = 1; i < s->shotCount; ++i) {
            const Gim20& d = *s->instancesShotObj[i];
            if (d.hit_reset_on != 0 || d.visible) ++armedOrShown;
        }
    }
    EXPECT_EQ(armedOrShown, 0);
    EXPECT_EQ(s->player->poisonFlg, 0);
}

TEST(SlideSceneBuild, RefusesSheetsThatCannotBePlayed) {
    struct Case {
        const char* what;
        std::string sheet;
        int line;
        const char* words;
    };
    const std::string rows = "0,0,0,0,0,0,0,0\r";
    const Case cases[] = {
        {"no start", rows + rows + rows + rows + "0,0,0,0,0,0,17,0\r1,1,1,1\r1,1\r0\r0", 0,
         "no start"},
        {"no goal", rows + rows + "0,99,0,0,0,0,0,0\r" + rows + rows + "1,1,1,1\r1,1\r0\r0", 0,
         "no goal"},
        {"stairs at 360",
         rows + rows + "0,99,0,0,80,0,0,0\r" + rows + "0,0,0,0,0,0,17,0\r1,1,1,1\r1,1\r0\r0", 3,
         "stairs"},
        {"wall with nothing to copy",
         "0,0,0,7,0,0,0,0\r" + rows + "0,99,0,0,0,0,0,0\r" + rows +
             "0,0,0,0,0,0,17,0\r1,1,1,1\r1,1\r0\r0",
         1, "wall"},
        {"long cell line",
         rows + rows + "0,99,0,0,0,0,0,0\r0,0,0,0,0,0,0,0,0\r" +
             "0,0,0,0,0,0,17,0\r1,1,1,1\r1,1\r0\r0",
         4, "band"},
        {"missing line",
         rows + rows + "0,99,0,0,0,0,0,0\r" + rows + "0,0,0,0,0,0,17,0\r1,1,1,1\r1,1\r0", 0,
         "lines"},
        // Codes past the range of int, which the build would convert unchecked.
        {"a cell code of 1e300",
         rows + rows + "0,99,0,0,0,1e300,0,0\r" + rows + "0,0,0,0,0,0,17,0\r1,1,1,1\r1,1\r0\r0", 3,
         "out of range"},
        {"a top bar code of -3e9",
         rows + rows + "0,99,0,0,0,0,0,0\r" + rows + "0,0,0,0,0,0,17,0\r-3e9,1,1,1\r1,1\r0\r0", 6,
         "out of range"},
    };
    Game g;
    for (const Case& c : cases) {
        g.useSheet(c.sheet);
        try {
            SlideScene s;
            ADD_FAILURE() << c.what << ": built";
        } catch (const StageSheetError& e) {
            EXPECT_EQ(e.stage, 1) << c.what;
            EXPECT_EQ(e.line, c.line) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos)
                << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("stage 1"), std::string::npos) << c.what;
        }
    }
    // Through the scene controller the app goes back to the title instead.
    g.useSheet(cases[0].sheet);
    g.main->sceneController->toScene(SlideScene::sceneClass());
    g.rt.run(300);
    EXPECT_EQ(dynamic_cast<SlideScene*>(g.main->sceneController->currentScene()), nullptr);
    EXPECT_NE(g.main->sceneController->currentScene(), nullptr);
}

TEST(SlideSceneBuild, ShortBandLinesPlaceNothingInTheirMissingSlots) {
    // An empty value ends its line, so the slots after it are missing: they stay empty.
    Game g;
    const std::string rows = "0,0,0,0,0,0,0,0\r";
    auto s = g.build("3,3,0,3,3\r" + rows + "0,99\r" + rows + "0,0,0,0,0,0,17,0\r" +
                     "1,1,1,1\r1,1\r0\r0");
    EXPECT_NE(s->gridAt(1, 1), nullptr);
    EXPECT_EQ(s->gridAt(1, 3), nullptr);
    EXPECT_NE(s->gridAt(1, 5), nullptr);
    for (int c = 6; c <= 8; ++c) EXPECT_EQ(s->gridAt(1, c), nullptr) << c;
    EXPECT_EQ(s->instancesPanelObj[1][2]->ue_ok, 1);
    EXPECT_EQ(s->instancesPanelObj[1][2]->shita_ok, 0);
    EXPECT_EQ(s->player->respawnX, 2);
    EXPECT_EQ(s->player->respawnY, 3);
    for (int c = 3; c <= 8; ++c) EXPECT_EQ(s->gridAt(3, c), nullptr) << c;
}

// ---- scans ----

namespace {
struct Box {
    double x, y;
    int w, h;
};
SlideScene::Obstacle obstacle(Box b, int id, int type = 0, double rot = 0, int kind = 14) {
    SlideScene::Obstacle o;
    o.x = b.x;
    o.y = b.y;
    o.myWidthHalf = b.w / 2;
    o.myHeightHalf = b.h / 2;
    o.rotation = rot;
    o.myType = type;
    o.shurui = kind;
    o.gimmickID = id;
    return o;
}
void emptySides(MoveAI& m) {
    HitObj& h = m.hit_bar;
    h.ue_startY = h.ue_stop = -2000;
    h.shita_startY = h.shita_stop = 2000;
    h.hidari_startX = h.hidari_stop = -2000;
    h.migi_startX = h.migi_stop = 2000;
    h.ue_shurui = h.shita_shurui = h.hidari_shurui = h.migi_shurui = -1;
    h.ue_id = h.shita_id = h.hidari_id = h.migi_id = -1;
    h.hidari_ue_Y = h.migi_ue_Y = -100;
}
}  // namespace

TEST(SlideSceneScan, FourSideObstacleTest) {
    TestRuntime rt;
    Player m;
    m.x = 300;
    m.y = 300;  // box 286..314 both ways
    struct Case {
        const char* what;
        std::vector<SlideScene::Obstacle> offers;
        int speedY;
        // Expected id per side (-1: not filled) and stops where filled.
        int ue, shita, hidari, migi;
    };
    const Case cases[] = {
        // Ties: the first of two equally near remains.
        {"tie on the floor",
         {obstacle({300, 330, 40, 20}, 1), obstacle({310, 330, 40, 20}, 2)},
         0,
         -1,
         1,
         -1,
         -1},
        // Top: bottom between the character's top and centre fills; at the centre it does not.
        {"top above centre", {obstacle({300, 290, 20, 10}, 3)}, 0, 3, -1, -1, -1},
        {"top at centre", {obstacle({300, 295, 20, 10}, 4)}, 0, -1, -1, -1, -1},
        // Floor inset: 2 px of overlap across is no floor, 3 px is.
        {"floor overlap 2", {obstacle({322, 330, 20, 20}, 5)}, 0, -1, -1, -1, -1},
        {"floor overlap 3", {obstacle({321, 330, 20, 20}, 6)}, 0, -1, 6, -1, -1},
        // Side band: top 2 px below the centre, or bottom 9 px above it, is no side obstacle.
        {"side top 2 below", {obstacle({260, 312, 20, 20}, 7)}, 0, -1, -1, -1, -1},
        {"side top 1 below", {obstacle({260, 311, 20, 20}, 8)}, 0, -1, -1, 8, -1},
        {"side bottom 9 above", {obstacle({340, 281, 20, 20}, 9)}, 0, -1, -1, -1, -1},
        {"side bottom 8 above", {obstacle({340, 282, 20, 20}, 10)}, 0, -1, -1, -1, 10},
        // Lying wall: empties the side even after a nearer fill; a later, farther offer fills.
        {"lying wall empties",
         {obstacle({260, 300, 10, 40}, 11), obstacle({270, 300, 20, 4}, 12, 1, 0)},
         0,
         -1,
         -1,
         -1,
         -1},
        {"farther lying wall does nothing",
         {obstacle({280, 300, 10, 40}, 11), obstacle({260, 300, 20, 4}, 12, 3, 0)},
         0,
         -1,
         -1,
         11,
         -1},
        {"refill after lying wall",
         {obstacle({260, 300, 10, 40}, 11), obstacle({270, 300, 20, 4}, 12, 1, 180),
          obstacle({200, 300, 10, 40}, 13)},
         0,
         -1,
         -1,
         13,
         -1},
        {"standing wall fills", {obstacle({250, 300, 4, 60}, 14, 1, 90)}, 0, -1, -1, 14, -1},
    };
    for (const Case& c : cases) {
        emptySides(m);
        m.speedY = c.speedY;
        for (const auto& o : c.offers) SlideScene::hit_yonhen(m, o);
        const HitObj& h = m.hit_bar;
        auto id = [](int kind, int v) { return kind == -1 ? -1 : v; };
        EXPECT_EQ(id(h.ue_shurui, h.ue_id), c.ue) << c.what;
        EXPECT_EQ(id(h.shita_shurui, h.shita_id), c.shita) << c.what;
        EXPECT_EQ(id(h.hidari_shurui, h.hidari_id), c.hidari) << c.what;
        EXPECT_EQ(id(h.migi_shurui, h.migi_id), c.migi) << c.what;
    }
    // An emptied side goes back to its bound and keeps its id; the stop is truncated.
    emptySides(m);
    SlideScene::hit_yonhen(m, obstacle({280.7, 300, 10, 40}, 21));
    EXPECT_EQ(m.hit_bar.hidari_stop, 285);
    EXPECT_EQ(m.hit_bar.hidari_ue_Y, 280);
    SlideScene::hit_yonhen(m, obstacle({276, 300, 20, 4}, 22, 2, 0));
    EXPECT_EQ(m.hit_bar.hidari_stop, -2000);
    EXPECT_EQ(m.hit_bar.hidari_id, 21);
    EXPECT_EQ(m.hit_bar.hidari_ue_Y, 280);
    // The top edge beside is recorded only while standing.
    emptySides(m);
    m.speedY = 3;
    SlideScene::hit_yonhen(m, obstacle({280, 300, 10, 40}, 23));
    EXPECT_EQ(m.hit_bar.hidari_ue_Y, -100);
    // Frozen sides are neither filled nor emptied.
    emptySides(m);
    m.speedY = 0;
    m.hit_bar.shita_stop_flg = 1;
    SlideScene::hit_yonhen(m, obstacle({300, 330, 40, 20}, 24));
    EXPECT_EQ(m.hit_bar.shita_stop, 2000);
    m.hit_bar.shita_stop_flg = 0;
}

TEST(SlideSceneScan, RotationFilter) {
    struct Case {
        double rot;
        bool ok;
    };
    const Case cases[] = {{0, true},   {90, true},  {180, true},   {-90, true},
                          {45, false}, {15, false}, {-165, false}, {-0.4, true}};
    for (const Case& c : cases)
        EXPECT_EQ(SlideScene::kaiten_ok(Angle::norm360(c.rot)), c.ok) << c.rot;
}

TEST(SlideSceneScan, PanelIndexAndScanRegion) {
    Game g;
    const std::string rows = "0,0,0,0,0,0,0,0\r";
    auto sc = g.build(rows + rows + "0,99,0,0,0,0,0,0\r" + rows + rows + rows + rows + rows +
                      "0,0,0,0,0,0,17,0\r" + rows + "1,1,1,1\r1,1,1,1\r0\r0");
    SlideScene& s = *sc;
    ASSERT_EQ(s.panelMaxY, 2);
    ASSERT_EQ(s.panelMaxX, 2);
    Player m;
    const Panel& p11 = *s.instancesPanelObj[1][1];
    const Panel& p22 = *s.instancesPanelObj[2][2];

    struct Index {
        const char* what;
        double x, y;
        int py, px;
    };
    const Index idx[] = {
        {"left inset is on the board", s.stageXmin + 9.0, p11.y, 1, 1},
        {"one px further is off", s.stageXmin + 8.0, p11.y, -1, -1},
        {"a row's bottom edge belongs to the next row", p11.x, s.PanelYCheck[1] + 0.0, 2, 1},
        {"bottom inset is on the board", p22.x, s.stageYmax - 9.0, 2, 2},
        {"one px further is off", p22.x, s.stageYmax - 8.0, -1, -1},
        {"gap belongs to the right", s.PanelXCheck[1] + 2.0, p11.y, 1, 2},
    };
    for (const Index& c : idx) {
        m.x = c.x;
        m.y = c.y;
        m.stopCnt = 0;
        s.hit_panel(m);
        EXPECT_EQ(m.myPanelY, c.py) << c.what;
        EXPECT_EQ(m.myPanelX, c.px) << c.what;
    }
    // Held by a pad, the index stays.
    m.stopCnt = 5;
    m.x = s.stageXmin;
    s.hit_panel(m);
    EXPECT_EQ(m.myPanelX, 2);
    m.stopCnt = 0;

    struct Region {
        const char* what;
        double x, y;
        int speedY, py, px;
        SlideScene::ScanRegion expect;
    };
    const Region reg[] = {
        {"at the centre: left column, row above", p11.x, p11.y, 0, 1, 1, {1, 1, 1, 1}},
        {"falling at the centre: row below", p11.x, p11.y, 2, 1, 1, {1, 2, 1, 1}},
        {"right of centre on the last column", p22.x + 1, p22.y + 1, 0, 2, 2, {2, 2, 2, 2}},
        {"up-left on the last panel", p22.x - 1, p22.y - 1, 0, 2, 2, {1, 2, 1, 2}},
        {"off, above row 1", p22.x, s.stageYmin - 20.0, 0, -1, -1, {1, 1, 1, 2}},
        {"off, beside column 1", s.stageXmin - 20.0, p22.y, 0, -1, -1, {1, 2, 1, 1}},
        {"off, beside the last column", s.stageXmax + 20.0, p22.y, 0, -1, -1, {1, 2, 2, 2}},
        {"off, below the last row", p11.x + 70, s.stageYmax + 20.0, 0, -1, -1, {2, 2, 1, 2}},
    };
    for (const Region& c : reg) {
        m.x = c.x;
        m.y = c.y;
        m.speedY = c.speedY;
        m.myPanelY = c.py;
        m.myPanelX = c.px;
        SlideScene::ScanRegion r = s.scan_region(m);
        EXPECT_EQ(r.minY, c.expect.minY) << c.what;
        EXPECT_EQ(r.maxY, c.expect.maxY) << c.what;
        EXPECT_EQ(r.minX, c.expect.minX) << c.what;
        EXPECT_EQ(r.maxX, c.expect.maxX) << c.what;
    }
}

TEST(SlideSceneScan, GoalWarpAndEnemyScans) {
    Game g;
    // Panel 1: a goal in the bottom row of cell column 2 with a spike strip above it (the
    // enemy scan never reads past the goal); panel 2: a warp on the floor (colour 1) and
    // its partner.
    auto sc = g.build(
        "0,0,0,0,0,0,0,0\r"
        "0,0,0,0,0,0,0,0\r"
        "0,20,0,0,0,0,0,0\r"
        "0,99,0,0,0,0,0,0\r"
        "0,17,0,0,0,26,0,26\r"
        "1,1,1,1\r"
        "1,1\r0\r0");
    SlideScene& s = *sc;
    Gim& goal = *s.gridAt(5, 2);
    Player m;
    emptySides(m);
    // Goal test: 13 px on both axes clears, 14 on either does not.
    struct Goal {
        double dx, dy;
        int clear;
    };
    for (const Goal& c : {Goal{13, 13, 1}, Goal{14, 0, -1}, Goal{0, 14, -1}, Goal{-13, -13, 1}}) {
        m.clearFlg = -1;
        m.x = goal.x + c.dx;
        m.y = goal.y + c.dy;
        s.goal_check(m, goal);
        EXPECT_EQ(m.clearFlg, c.clear) << c.dx << "," << c.dy;
    }
    // Warp entry, mouth down: across within 7 + a quarter of the warp's half width.
    Gim& warp = *s.gridAt(5, 6);
    const double across = 7 + warp.myWidthHalf / 4.0;
    struct Warp {
        double dx;
        int flg;
    };
    for (const Warp& c : {Warp{across - 0.5, 1}, Warp{across, 0}, Warp{-(across - 0.5), 1}}) {
        m.warpFlg = 0;
        m.x = warp.x + c.dx;
        m.y = warp.y;
        s.warp_check(m, warp, 5, 6);
        EXPECT_EQ(m.warpFlg, c.flg) << c.dx;
    }
    // The enemy scan stops at the goal: the spike strip above it is never offered.
    Gim12 oni;
    emptySides(oni);
    oni.x = goal.x;
    oni.y = goal.y;
    oni.myPanelY = 1;
    oni.myPanelX = 1;
    s.hit_obj_oni(oni);
    EXPECT_NE(oni.hit_bar.ue_shurui, 14);
    EXPECT_NE(oni.hit_bar.ue_shurui, 11);
    Player p;
    emptySides(p);
    p.x = goal.x;
    p.y = goal.y;
    p.myPanelY = 1;
    p.myPanelX = 1;
    s.hit_obj_player(p);
    EXPECT_EQ(p.hit_bar.ue_shurui, 14);
    EXPECT_EQ(p.clearFlg, 1);
}

TEST(SlideSceneScan, PassThroughFlagsAndEnemyPushApart) {
    Game g;
    const std::string rows = "0,0,0,0,0,0,0,0\r";
    // 2 x 2: panel (1, 2) has a half wall on its left side; panel (2, 1) is a stairs panel.
    auto sc = g.build("0,0,0,0,0,0,4,0\r" + rows + rows + "0,99,0,0,0,0,0,0\r" + rows + rows +
                      "0,0,0,0,0,0,0,0\r0,0,0,0,0,0,0,0\r0,0,16,0,0,0,0,0\r"
                      "0,0,0,0,0,0,17,0\r1,1,1,1\r1,1,1,1\r0\r0");
    SlideScene& s = *sc;
    Player m;
    m.myPanelY = 1;
    m.myPanelX = 1;
    s.kaiten_kantsu_locationChange(m);
    EXPECT_EQ(m.ue_kantsu, 0);      // no panel above
    EXPECT_EQ(m.shita_kantsu, 0);   // stairs panel below
    EXPECT_EQ(m.hidari_kantsu, 0);  // no panel on the left
    EXPECT_EQ(m.migi_kantsu, 0);    // half wall facing it
    m.myPanelY = 2;
    m.myPanelX = 2;
    s.kaiten_kantsu_locationChange(m);
    EXPECT_EQ(m.ue_kantsu, 1);
    EXPECT_EQ(m.hidari_kantsu, 0);
    EXPECT_EQ(m.shita_kantsu, 0);
    EXPECT_EQ(m.migi_kantsu, 0);

    // Two enemies on one point in play: the first tries up, then left, then right.
    auto a = std::make_shared<Gim12>();
    auto b = std::make_shared<Gim12>();
    s.instancesOniObj = {nullptr, a, b};
    s.oniCount = 3;
    a->myNum = 1;
    b->myNum = 2;
    struct Push {
        int ue, hidari, migi;
        double dx, dy;
    };
    for (const Push& c : {Push{50, 50, 50, 0, -28}, Push{42, 43, 50, -14, 0},
                          Push{10, 10, 43, 14, 0}, Push{42, 42, 42, 0, 0}}) {
        a->x = b->x = 300;
        a->y = b->y = 300;
        emptySides(*a);
        a->hit_bar.ue_kyori = c.ue;
        a->hit_bar.hidari_kyori = c.hidari;
        a->hit_bar.migi_kyori = c.migi;
        s.gameStat = SlideScene::STAT_PLAY;
        s.oni_fusion_kaijo(*a);
        EXPECT_EQ(a->x - 300, c.dx) << c.ue << c.hidari << c.migi;
        EXPECT_EQ(a->y - 300, c.dy) << c.ue << c.hidari << c.migi;
    }
    // No push while a panel turns; an enemy in a warp is no obstacle.
    a->x = b->x = 300;
    a->y = b->y = 300;
    a->hit_bar.ue_kyori = 50;
    s.gameStat = SlideScene::STAT_TURN;
    s.oni_fusion_kaijo(*a);
    EXPECT_EQ(a->y, 300);
    emptySides(*a);
    b->x = 330;
    b->isHit = 0;
    s.oni_fusion_kaijo(*a);
    EXPECT_EQ(a->hit_bar.migi_shurui, -1);
    b->isHit = 1;
    s.oni_fusion_kaijo(*a);
    EXPECT_EQ(a->hit_bar.migi_shurui, 90);
}

// ---- the command line ----

namespace {
int runGame(const std::string& args, const std::string& errFile) {
    const std::string cmd = std::string(KELVARA_BINARY) + " --headless --mute --assets " +
                            KELVARA_SOURCE_ASSETS + " " + args + " 2>" + errFile + " >/dev/null";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}
}  // namespace

TEST(SlideSceneCommandLine, PlaysASheetFromItsStartToItsGoalWithATrace) {
    if (!std::filesystem::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TempDir d;
    std::ofstream(d.path + "/kel.json")
        << R"({"ini":1,"stage_data":[null,null,{"saisoku_time":30,"stageClear_Flg":1}]})";
    const std::string sheet =
        std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/slide_demo.txt";
    const std::string trace = d.path + "/t.jsonl", shot = d.path + "/s.png";
    ASSERT_EQ(runGame("--sheet " + sheet + " --save-dir " + d.path + " --frames 600 --trace " +
                          trace + " --shot 300:" + shot,
                      d.path + "/err.txt"),
              0)
        << [&] {
               std::ifstream in(d.path + "/err.txt");
               std::stringstream ss;
               ss << in.rdbuf();
               return ss.str();
           }();
    auto t = lines(trace);
    ASSERT_EQ(t.size(), 600u);
    EXPECT_EQ(t.front().rfind("{\"tick\":1,", 0), 0u) << t.front();
    EXPECT_NE(t.back().find("\"scene\":\"SlideScene\",\"gameStat\":3,"), std::string::npos)
        << t.back();
    EXPECT_NE(t.back().find("\"clearFlg\":1}"), std::string::npos) << t.back();
    // At the shot the stage is in play.
    EXPECT_NE(t[299].find("\"gameStat\":1,"), std::string::npos) << t[299];
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(SlideSceneCommandLine, BadOptionsAndUnplayableSheets) {
    if (!std::filesystem::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TempDir d;
    const std::string err = d.path + "/err.txt";
    EXPECT_EQ(runGame("--stage 55 --frames 1", err), 2);
    EXPECT_EQ(runGame("--stage x --frames 1", err), 2);
    EXPECT_EQ(runGame("--sheet " + d.path + "/none.txt --frames 1", err), 2);
    EXPECT_NE(lines(err).at(0).find("none.txt"), std::string::npos);
    // A sheet without a start: reported, and the app carries on at the title.
    std::ofstream(d.path + "/bad.txt") << "0,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n"
                                          "17,0,0,0\r\n1,1\r\n1,1\r\n0\r\n0\r\n";
    ASSERT_EQ(runGame("--sheet " + d.path + "/bad.txt --save-dir " + d.path +
                          " --frames 200 --trace " + d.path + "/t.jsonl",
                      err),
              0);
    bool reported = false;
    for (auto& l : lines(err))
        reported = reported || l.find("stage 1: the sheet has no start") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_NE(lines(d.path + "/t.jsonl").back().find("\"scene\":\"TitleScene\""),
              std::string::npos);
}
