// The stage-select screen: card texts, picking a stage, the arrows, the level-cleared
// notice, unlocks with their pop-ups and the review request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/SceneFlow.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "game/TitleScene.h"
#include "game/noGamePlayer.h"
#include "lib/Pro.h"
#include "platform/TextField.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"

namespace {

rt::MovieClip* part(rt::DisplayObjectContainer* c, const std::string& n) {
    return c ? c->child<rt::MovieClip>(n).get() : nullptr;
}
std::string textOf(rt::DisplayObjectContainer* c, const std::string& n) {
    auto tf = c ? c->child<rt::TextField>(n) : nullptr;
    return tf ? tf->text : "<none>";
}
rt::MovieClip* bottomOf(SelectScene& s, int k) {
    return part(part(s.cardPicture(k), "_in"), "_bottom");
}

SelectScene* openSelect(SceneFlow& g) {
    TitleScene* t = g.runUntil<TitleScene>();
    if (!t) return nullptr;
    g.tap(t->toSelect);
    return g.runUntil<SelectScene>();
}

/// Runs frames until pred holds (at most limit); true when it held.
template <class F>
bool runWhile(SceneFlow& g, F pred, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        g.rt.run(1);
    }
    return pred();
}

// Best times show as two-digit minutes and seconds; an uncleared stage shows "--" twice and
// five empty slots.
TEST(SelectScene, CardTimesAndBars) {
    const struct {
        int secs;
        const char* hun;
        const char* byou;
    } cases[] = {{65, "01", "05"}, {605, "10", "05"}, {7, "00", "07"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.secs);
        SceneFlow g([&](rt::Value& d) { progressSave(d, 1, 1, 1, k.secs); });
        SelectScene* s = openSelect(g);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(textOf(bottomOf(*s, 1), "_hun"), k.hun);
        EXPECT_EQ(textOf(bottomOf(*s, 1), "_byou"), k.byou);
        EXPECT_EQ(textOf(bottomOf(*s, 2), "_hun"), "--");
        EXPECT_EQ(textOf(bottomOf(*s, 2), "_byou"), "--");
        const int bars = g.main->barCheck(k.secs, 1);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(part(bottomOf(*s, 1), "score" + std::to_string(i))->currentFrame(),
                      i <= bars ? 2 : 3);
            EXPECT_EQ(part(bottomOf(*s, 2), "score" + std::to_string(i))->currentFrame(), 1);
        }
        EXPECT_EQ(s->pageNum->text, "1/9");
        EXPECT_EQ(textOf(s->nanido_back, "nanido"), "LEVEL1");
    }
}

// On a taller screen the cards and the lock move down a quarter of the spare height, the
// arrows, page number and footer a half; the header stays.
TEST(SelectScene, TallScreenLayout) {
    std::vector<double> base, tall;
    for (int h : {960, 1160}) {
        SceneFlow g([](rt::Value& d) { progressSave(d, 1, 1, 1); }, 640, h);
        SelectScene* s = openSelect(g);
        ASSERT_NE(s, nullptr);
        std::vector<double>& v = h == 960 ? base : tall;
        for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{
                 s->stageAnim, s->rockAnim, s->nanido_down_btn, s->nanido_up_btn, s->pageNum,
                 s->_fotter_back, s->nanido_back, s->toTitle})
            v.push_back(o->y);
    }
    const double moved[] = {50, 50, 100, 100, 100, 100, 0, 0};
    for (size_t i = 0; i < base.size(); ++i) EXPECT_DOUBLE_EQ(tall[i] - base[i], moved[i]) << i;
}

// Card 4 of level 3 is stage 16: the walker spirals in, `zenkai_nanido` 3 is saved and the
// game starts; a second tap while the card breaks up changes nothing; a new-record badge
// shown on the page is gone once a stage has been started.
TEST(SelectScene, CardTapStartsItsStage) {
    SceneFlow g([](rt::Value& d) { progressSave(d, 14, 3, 3); });
    TitleScene* t = g.runUntil<TitleScene>();
    ASSERT_NE(t, nullptr);
    g.main->pro->stageNewRecord[14] = Pro::RECORD_NEW;  // a best time set earlier this run
    g.tap(t->toSelect);
    SelectScene* s = g.runUntil<SelectScene>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->nanido_get, 3);
    // The badge shows on card 2 (stage 14) and is marked shown.
    EXPECT_EQ(part(part(s->cardPicture(2), "_in"), "_top")->currentFrame(), 1);
    EXPECT_EQ(part(part(s->cardPicture(1), "_in"), "_top")->currentFrame(), 2);
    EXPECT_EQ(g.main->pro->stageNewRecord[14], Pro::RECORD_SHOWN);
    g.tap(s->card(4));
    EXPECT_EQ(s->startFlg, SelectScene::START_PICKED);
    g.rt.run(2);
    g.tap(s->card(2));
    EXPECT_EQ(s->startStageNum, 4);
    ASSERT_NE(g.runUntil<SlideScene>(), nullptr);
    EXPECT_EQ(g.main->pro->nextStage, 16);
    EXPECT_EQ(g.main->so->data["zenkai_nanido"].toInt(), 3);
    EXPECT_EQ(g.main->pro->stageNewRecord[14], Pro::RECORD_NONE);  // the badge is gone
}

// The arrows wrap between levels 1 and 9; a locked page far ahead shows its lock text and
// starts no unlock.
TEST(SelectScene, ArrowsWrap) {
    SceneFlow g([](rt::Value& d) { progressSave(d, 3, 1, 1); });
    SelectScene* s = openSelect(g);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(runWhile(g, [&] { return s->nanido_down_btn->visible; }));
    g.tap(s->nanido_down_btn);
    EXPECT_EQ(s->nanido_get, 9);
    EXPECT_EQ(textOf(s->nanido_back, "nanido"), "EXTREME");
    EXPECT_EQ(s->kaihouFlg, SelectScene::KAIHOU_IDLE);
    EXPECT_TRUE(s->rockAnim->visible);
    EXPECT_EQ(textOf(part(s->rockAnim, "bar"), "lockNum"), "SUPER HARD ALL CLEAR");
    EXPECT_EQ(s->_stage_select->currentFrame(), 2);  // hard look
    g.tap(s->nanido_up_btn);
    EXPECT_EQ(s->nanido_get, 1);
    EXPECT_FALSE(s->rockAnim->visible);
    EXPECT_EQ(s->_stage_select->currentFrame(), 1);
}

// Level 1 cleared: the notice comes once per run with the controls dimmed; turning to page 2
// plays the unlock, brings in the new-gimmick pop-up, and saves `unLockData` 2 and
// `review_flg` 1. Closing the pop-up with ads ready brings in the review request, asked once.
TEST(SelectScene, NoticeUnlockAndReview) {
    SceneFlow g([](rt::Value& d) { progressSave(d, 6, 1, 1); });
    SelectScene* s = openSelect(g);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kaihouFlg, SelectScene::KAIHOU_NOTICE);
    EXPECT_EQ(part(s->next_pop, "unc_txt")->currentFrame(), 1);
    auto* mcm = g.main->myClickManager.get();
    rt::MovieClip* close2 = part(s->next_pop, "close_btn");
    ASSERT_TRUE(runWhile(g, [&] { return s->next_pop->currentFrame() == 18; }));
    g.rt.run(1);
    EXPECT_LT(s->toTitle->colorTransform.redMultiplier, 0.5);  // dimmed
    g.tap(close2);
    EXPECT_EQ(s->kaihouFlg, SelectScene::KAIHOU_IDLE);
    EXPECT_FALSE(s->next_pop->visible);

    g.main->adManager->checkOKFlg = 1;  // ads ready: the review may come later
    ASSERT_TRUE(runWhile(g, [&] { return s->nanido_up_btn->visible; }));
    g.tap(s->nanido_up_btn);
    EXPECT_EQ(s->kaihouFlg, SelectScene::KAIHOU_UNLOCK);
    ASSERT_TRUE(runWhile(g, [&] { return s->kaihouFlg == SelectScene::KAIHOU_OPENED; }));
    EXPECT_EQ(s->unLock_get, 2);
    EXPECT_EQ(g.main->so->data["unLockData"].toInt(), 1);  // not yet: after the pop-up
    ASSERT_TRUE(runWhile(g, [&] { return s->newPop->currentFrame() == 18; }));
    EXPECT_TRUE(s->newPop->visible);
    EXPECT_EQ(part(s->newPop, "_gimmick")->currentFrame(), 2);
    EXPECT_EQ(g.main->so->data["unLockData"].toInt(), 2);
    EXPECT_EQ(g.main->so->data["review_flg"].toInt(), 1);
    g.tap(part(s->newPop, "close_btn"));
    EXPECT_EQ(s->kaihouFlg, SelectScene::KAIHOU_IDLE);

    ASSERT_TRUE(runWhile(g, [&] { return s->reviwPop->currentFrame() == 18; }));
    g.rt.run(1);
    g.tap(part(s->reviwPop, "_reviwOff"));
    EXPECT_EQ(g.main->so->data["review_flg"].toInt(), 2);
    EXPECT_FALSE(s->reviwPop->visible);
    g.rt.run(30);
    EXPECT_FALSE(s->reviwPop->visible);
    (void)mcm;

    // Back to the title and in again: no notice, no review.
    g.tap(s->toTitle);
    SelectScene* again = openSelect(g);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->kaihouFlg, SelectScene::KAIHOU_IDLE);
    g.rt.run(30);
    EXPECT_FALSE(again->reviwPop->visible);
    EXPECT_FALSE(again->next_pop->visible);
}

// Without ads ready the review request waits; the notice does not come again in the run.
TEST(SelectScene, NoticeOncePerRun) {
    SceneFlow g([](rt::Value& d) { progressSave(d, 6, 1, 1); });
    SelectScene* s = openSelect(g);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kaihouFlg, SelectScene::KAIHOU_NOTICE);
    ASSERT_TRUE(runWhile(g, [&] { return s->next_pop->currentFrame() == 18; }));
    g.rt.run(1);
    g.tap(part(s->next_pop, "close_btn"));
    g.tap(s->toTitle);
    SelectScene* again = openSelect(g);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->kaihouFlg, SelectScene::KAIHOU_IDLE);
    EXPECT_FALSE(again->next_pop->visible);
}

// Level 7 opens without a pop-up, saves the count at once and leaves `review_flg` alone;
// its page takes the hard look.
TEST(SelectScene, HardLevelUnlockHasNoPopUp) {
    SceneFlow g([](rt::Value& d) {
        progressSave(d, 36, 6, 6);
        d["review_flg"] = 2;
    });
    SelectScene* s = openSelect(g);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(runWhile(g, [&] { return s->next_pop->currentFrame() == 18; }));
    g.rt.run(1);
    g.tap(part(s->next_pop, "close_btn"));
    ASSERT_TRUE(runWhile(g, [&] { return s->nanido_up_btn->visible; }));
    g.tap(s->nanido_up_btn);
    EXPECT_EQ(s->kaihouFlg, SelectScene::KAIHOU_UNLOCK);
    ASSERT_TRUE(runWhile(g, [&] { return s->kaihouFlg == SelectScene::KAIHOU_IDLE; }));
    EXPECT_EQ(g.main->so->data["unLockData"].toInt(), 7);
    EXPECT_EQ(g.main->so->data["review_flg"].toInt(), 2);
    EXPECT_FALSE(s->newPop->visible);
    EXPECT_EQ(s->haikeiAnim->currentFrame(), 2);
    EXPECT_EQ(textOf(s->nanido_back, "nanido"), "HARD");
}

}  // namespace

// The walker spirals into the picked card at a radius of up to 80 px: by a card near the
// screen's side its path passes the edge, but its look stays in sight (the design width
// shows on every screen shape), drawn where its position is while that is in sight.
TEST(SelectScene, CardSpiralStaysInSight) {
    double pathOut = 0;  // deepest the walker's drawn size, at its position, passed an edge
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        SceneFlow g([](rt::Value& d) { progressSave(d, 14, 3, 3); });
        SelectScene* s = openSelect(g);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(runWhile(g, [&] { return s->card(k)->visible && s->card(k)->mouseEnabled; }));
        g.tap(s->card(k));
        ASSERT_EQ(s->startFlg, SelectScene::START_PICKED);
        int frames = 0;
        while (s->startFlg == SelectScene::START_PICKED && frames < 300) {
            g.rt.run(1);
            ++frames;
            noGamePlayer* w = s->selectPlayer;
            if (s->startFlg != SelectScene::START_PICKED || !w->visible || w->width() <= 0)
                continue;
            auto look = w->child<rt::MovieClip>("_in" + std::to_string(w->currentFrame()));
            ASSERT_NE(look, nullptr);
            const rt::Rect drawn = look->getBounds(nullptr);
            // The same size drawn at the walker's own position.
            const rt::Point at = w->parent()->localToGlobal({w->x, w->y});
            const rt::Point lookAt = w->localToGlobal({look->x, look->y});
            const double half = drawn.width / 2, cx = drawn.x + half - (lookAt.x - at.x);
            const double out = std::max({0.0, half - cx, cx + half - 640});
            pathOut = std::max(pathOut, out);
            EXPECT_GE(drawn.x, -1e-6);
            EXPECT_LE(drawn.right(), 640 + 1e-6);
            if (out == 0) {
                EXPECT_NEAR(lookAt.x, at.x, 1e-6) << "strayed while in sight";
            }
        }
    }
    EXPECT_GT(pathOut, 0) << "no card's spiral passes the edge any more";
}
