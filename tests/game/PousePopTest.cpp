// The pause pop-up: opened by the pause button or the app going to the background,
// resumed into the state it interrupted.
#include <gtest/gtest.h>

#include "game/PousePop.h"
#include "game/SceneFlow.h"
#include "game/TurnRig.h"
#include "system/MyClick.h"
#include "system/MyClickManager.h"

namespace {

void tapObj(TurnRig& r, rt::DisplayObject* o) {
    ASSERT_NE(o, nullptr);
    rt::Rect b = o->getBounds(nullptr);
    double x = b.x + b.width / 2, y = b.y + b.height / 2;
    r.rt->pointerMove(x, y);
    r.rt->pointerDown(x, y);
    r.rt->pointerUp(x, y);
}

rt::DisplayObject* popChild(SlideScene* s, const char* n) {
    auto* pop = dynamic_cast<rt::DisplayObjectContainer*>(s->pouse_pop);
    return pop ? pop->getChildByName(n).get() : nullptr;
}

int registrationsOf(Main& m, rt::DisplayObject* o) {
    int n = 0;
    for (auto& c : m.myClickManager->clickArr)
        if (c->obj == o) ++n;
    return n;
}

TEST(PousePop, PauseDuringAQuarterTurnHoldsTheTurnUntilResume) {
    TurnRig r("turn_basic");
    SlideScene* s = r.scene;
    r.tap(1, 2);
    r.run(2);
    ASSERT_EQ(s->gameStat, SlideScene::STAT_TURN);
    const double rot = r.panel(1, 2).rotation();
    tapObj(r, s->stop_btn);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PAUSE);
    EXPECT_EQ(s->tmpGameStat, SlideScene::STAT_TURN);
    EXPECT_TRUE(s->ussura->visible);
    r.run(12);
    EXPECT_EQ(r.panel(1, 2).rotation(), rot);
    tapObj(r, popChild(s, "play_btn"));
    EXPECT_EQ(s->gameStat, SlideScene::STAT_TURN);
    EXPECT_FALSE(s->tapPanel->visible);  // the turn turns taps on when it ends
    EXPECT_GT(r.runUntil([&] { return s->gameStat == SlideScene::STAT_PLAY; }, 30), 0);
    EXPECT_EQ(r.panel(1, 2).rotation(), 90);
    EXPECT_TRUE(s->tapPanel->visible);
    EXPECT_FALSE(s->ussura->visible);
}

TEST(PousePop, OpeningTwiceRegistersEachButtonOnce) {
    TurnRig r("turn_basic");
    SlideScene* s = r.scene;
    for (int round = 0; round < 2; ++round) {
        tapObj(r, s->stop_btn);
        ASSERT_EQ(s->gameStat, SlideScene::STAT_PAUSE);
        for (const char* n : {"play_btn", "retry_btn", "select_btn"})
            EXPECT_EQ(registrationsOf(*r.main, popChild(s, n)), 1) << n;
        tapObj(r, popChild(s, "play_btn"));
        EXPECT_EQ(s->gameStat, SlideScene::STAT_PLAY);
        EXPECT_EQ(registrationsOf(*r.main, popChild(s, "play_btn")), 0);
        r.run(2);
    }
}

TEST(PousePop, BackgroundOpensItOnlyDuringPlay) {
    TurnRig r("turn_basic");
    SlideScene* s = r.scene;
    // In play: the app going to the background opens the pause; coming back keeps it.
    r.main->onDeactivate();
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PAUSE);
    r.main->onActivate();
    r.run(3);
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PAUSE);
    // Already paused: nothing changes the stored state.
    r.main->onDeactivate();
    r.main->onActivate();
    EXPECT_EQ(s->tmpGameStat, SlideScene::STAT_PLAY);
    tapObj(r, popChild(s, "play_btn"));
    EXPECT_EQ(s->gameStat, SlideScene::STAT_PLAY);
    // After the result: nothing opens.
    s->gameStat = SlideScene::STAT_CLEAR;
    r.main->onDeactivate();
    r.main->onActivate();
    EXPECT_EQ(s->gameStat, SlideScene::STAT_CLEAR);
}

}  // namespace
