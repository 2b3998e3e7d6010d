// The result pop-up: scoring against the best, saving, the next button's target, the
// stepped sequences and the share text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/ClearPop.h"
#include "game/SceneFlow.h"
#include "lib/Pro.h"
#include "platform/TextField.h"
#include "system/AdManager.h"

namespace {

rt::MovieClip* kid(rt::DisplayObjectContainer* p, const char* n) {
    return p ? dynamic_cast<rt::MovieClip*>(p->getChildByName(n).get()) : nullptr;
}

std::string savedFile(const SceneFlow& g) {
    std::ifstream in(g.rt.saveDir + "/kel.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ClearPopTest : ::testing::Test {
    // Stage 3 of level 1 is played; stage 2 is cleared so no tutorial runs.
    SceneFlow g{[](rt::Value& d) { progressSave(d, 2, 1, 1); }};
    std::shared_ptr<ClearPop> pop;
    void SetUp() override {
        g.main->pro->nextStage = 3;
        pop = std::make_shared<ClearPop>();
        g.main->addChild(pop);
    }
    rt::Value& rec(int s) { return g.main->so->data["stage_data"][static_cast<size_t>(s)]; }
};

TEST_F(ClearPopTest, FirstClearScoresSavesAndFlushesOnce) {
    const int target = pop->jouken_byou;
    ASSERT_GT(target, 0);
    const int bars0 = g.main->pro->hikariCnt;
    const int cleared0 = g.main->pro->clearStageCnt;
    pop->_start();
    pop->play_loop(1, target);  // at the target time: five bars
    EXPECT_EQ(pop->playScore, 5);
    EXPECT_EQ(pop->newRecordFlg, 1);
    EXPECT_EQ(g.main->pro->hikariCnt, bars0 + 5);
    EXPECT_EQ(g.main->pro->clearStageCnt, cleared0 + 1);
    EXPECT_EQ(g.main->pro->stageNewRecord[3], Pro::RECORD_NEW);
    EXPECT_EQ(rec(3)["stageClear_Flg"].toInt(), 1);
    EXPECT_EQ(rec(3)["saisoku_time"].toInt(), target);
    // The flush reached the file.
    std::string file = savedFile(g);
    EXPECT_NE(file.find("\"saisoku_time\": " + std::to_string(target)), std::string::npos);
    auto hr = kid(kid(pop.get(), "kekkaAnim"), "hedder_right");
    ASSERT_TRUE(hr);
    EXPECT_EQ(hr->child<rt::TextField>("time_text")->text, "RANK：" + g.main->pro->clearMongon[5]);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(
            kid(kid(pop.get(), "kekkaAnim"), ("score" + std::to_string(i)).c_str())->currentFrame(),
            1);
    // Later ticks do not score or save again.
    pop->play_loop(1, target);
    EXPECT_EQ(g.main->pro->clearStageCnt, cleared0 + 1);
}

TEST_F(ClearPopTest, LaterClearsAgainstTheStoredBest) {
    struct Case {
        const char* what;
        int best, time;
        bool newBest;
    } cases[] = {{"slower", 20, 40, false}, {"faster", 40, 20, true}, {"equal", 30, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = std::make_shared<ClearPop>();
        g.main->addChild(p);
        p->jouken_byou = 30;
        rec(3)["stageClear_Flg"] = 1;
        rec(3)["saisoku_time"] = c.best;
        const int bars0 = g.main->pro->hikariCnt;
        const int cnt0 = g.main->pro->clearStageCnt;
        p->_start();
        p->play_loop(1, c.time);
        EXPECT_EQ(p->newRecordFlg, c.newBest ? 1 : 0);
        EXPECT_EQ(rec(3)["saisoku_time"].toInt(), c.newBest ? c.time : c.best);
        EXPECT_EQ(g.main->pro->clearStageCnt, cnt0);
        const int before = Pro::rankBars(c.best, 30), now = Pro::rankBars(c.time, 30);
        EXPECT_EQ(g.main->pro->hikariCnt, bars0 + (now > before ? now - before : 0));
        g.main->removeChild(p.get());
    }
}

TEST_F(ClearPopTest, NextButtonTarget) {
    struct Case {
        int stage, open, cleared, clearFlg;
        int target;
    } cases[] = {
        {3, 1, 2, 0, ClearPop::NEXT_STAGE},     // an ordinary next stage
        {6, 1, 5, 1, ClearPop::NEXT_SELECT},    // the last open stage
        {5, 1, 5, 0, ClearPop::NEXT_SELECT},    // this first clear completes the open levels
        {5, 1, 5, 1, ClearPop::NEXT_STAGE},     // a replay of a cleared stage
        {54, 9, 20, 1, ClearPop::NEXT_SELECT},  // the last stage
        {11, 2, 9, 0, ClearPop::NEXT_STAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        g.main->pro->nextStage = c.stage;
        g.main->pro->clearStageCnt = c.cleared;
        g.main->so->data["unLockData"] = c.open;
        rec(c.stage)["stageClear_Flg"] = c.clearFlg;
        auto p = std::make_shared<ClearPop>();
        g.main->addChild(p);
        p->_start();
        EXPECT_EQ(p->nextTarget, c.target);
        g.main->removeChild(p.get());
    }
}

// 26 logo ticks, then 10 ad-frame ticks (one when ads are not allowed), 26 result ticks,
// 20 waiting ticks and 9 button ticks.
TEST_F(ClearPopTest, ClearSequenceTickCounts) {
    for (bool ads : {true, false}) {
        SCOPED_TRACE(ads);
        g.main->adManager->checkOKFlg = ads ? 1 : 0;
        auto p = std::make_shared<ClearPop>();
        g.main->addChild(p);
        p->_start();
        auto* btn = kid(p.get(), "btn");
        int ticks = 0;
        while (btn->currentFrame() < ClearPop::btnAnimMax && ticks < 500) {
            p->play_loop(1, 30);
            ++ticks;
        }
        EXPECT_EQ(ticks, ads ? 91 : 82);
        auto* adIn = kid(kid(p.get(), "ad_pop"), "_in");
        EXPECT_EQ(adIn->visible, ads);
        EXPECT_EQ(p->adViewFlg, ads ? 1 : 0);
        g.main->removeChild(p.get());
    }
}

TEST_F(ClearPopTest, GameOverRunsItsClipThenTheButtons) {
    pop->_start();
    auto* over = kid(pop.get(), "gameOver");
    auto* btn = kid(pop.get(), "btn");
    pop->play_loop(0);
    EXPECT_EQ(over->currentFrame(), 3);  // put on 2, then stepped
    EXPECT_FALSE(kid(btn, "play_btn")->visible);
    EXPECT_EQ(kid(btn, "retry_btn")->currentFrame(), 3);
    for (int i = 0; i < 100; ++i) pop->play_loop(0);
    // Without ads the whole ad frame goes once the darkening is done.
    EXPECT_FALSE(kid(pop.get(), "ad_pop")->visible);
    EXPECT_EQ(pop->adViewFlg, 0);
    EXPECT_EQ(over->currentFrame(), ClearPop::gameOverAnimeMax);
    EXPECT_EQ(btn->currentFrame(), ClearPop::btnAnimMax);
    // Nothing was saved for a game over.
    EXPECT_EQ(rec(3)["stageClear_Flg"].toInt(), 0);
}

TEST_F(ClearPopTest, ShareText) {
    g.main->pro->nextStage = 12;
    pop->clearByou = 83;
    pop->playScore = 3;
    EXPECT_EQ(pop->shareText(), "STAGE12を01：23でクリア \nRANK：" + g.main->pro->clearMongon[3]);
}

}  // namespace
