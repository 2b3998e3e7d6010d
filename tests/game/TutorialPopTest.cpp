// The first-play tutorial on stage 1: intro messages tapped through at rest, play, and the
// clear messages before the result, or the death message and its retry.
#include <gtest/gtest.h>

#include <vector>

#include "common/MyUtil.h"
#include "game/ClearPop.h"
#include "game/SceneFlow.h"
#include "game/SlideScene.h"
#include "game/TurnRig.h"
#include "game/TutorialPop.h"
#include "lib/Pro.h"

namespace {

rt::MovieClip* kid(rt::DisplayObject* p, const char* n) {
    auto* c = dynamic_cast<rt::DisplayObjectContainer*>(p);
    return c ? dynamic_cast<rt::MovieClip*>(c->getChildByName(n).get()) : nullptr;
}

struct Tutorial {
    SceneFlow g;  // a fresh installation: no stage cleared
    SlideScene* scene = nullptr;
    std::vector<int> shown;  // messages seen at rest, in order

    explicit Tutorial(const char* sheet = nullptr) {
        if (sheet) g.main->pro->stageArr[1] = MyUtil::textToArrayArray(TurnRig::readFixture(sheet));
        start();
    }
    void start() {
        g.main->pro->nextStage = 1;
        g.main->sceneController->toScene(SlideScene::sceneClass());
        scene = g.runUntil<SlideScene>(400);
    }
    rt::MovieClip* moji() { return kid(scene->tutorial_pop, "moji"); }
    /// Runs frames; every message that comes to rest is recorded and tapped away. Stops when
    /// pred holds.
    template <class F>
    bool runTapping(F pred, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            rt::MovieClip* m = scene && scene->tutorial_pop ? moji() : nullptr;
            if (m && m->currentFrame() == TutorialPop::MOJI_IN && !m->isPlaying()) {
                int n = kid(m, "_in")->currentFrame();
                if (shown.empty() || shown.back() != n) shown.push_back(n);
                if (n != 5) g.tapAt(320, 300);  // on the darkened board
            }
            g.rt.run(1);
        }
        return pred();
    }
};

TEST(TutorialPop, FirstTryShowsTheIntroThenClearMessagesThenTheResult) {
    Tutorial t("slide_walk_goal");  // walks to its goal with no tap
    ASSERT_NE(t.scene, nullptr);
    ASSERT_NE(t.scene->tutorial_pop, nullptr);
    Main& m = *t.g.main;
    ASSERT_TRUE(t.runTapping([&] { return m.tutorial_flg == Main::TUTORIAL_PLAY; }));
    EXPECT_EQ(t.shown, (std::vector<int>{1, 2, 3, 4}));
    t.g.rt.run(1);  // the scene starts play on the next frame, with no count-down
    EXPECT_TRUE(kid(t.scene->tutorial_pop, "light_panel_1")->visible);
    EXPECT_EQ(t.scene->gameStat, SlideScene::STAT_PLAY);
    ASSERT_TRUE(t.runTapping([&] { return m.tutorial_flg == Main::TUTORIAL_OFF; }));
    EXPECT_EQ(t.shown, (std::vector<int>{1, 2, 3, 4, 6, 7}));
    EXPECT_FALSE(kid(t.scene->tutorial_pop, "light_panel_1")->visible);
    // Then the result of stage 1, saved.
    t.g.rt.run(5);
    auto* pop = dynamic_cast<ClearPop*>(t.scene->clear_pop);
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->visible);
    EXPECT_EQ(m.so->data["stage_data"][1]["stageClear_Flg"].toInt(), 1);
}

TEST(TutorialPop, DeathShowsRetryAndTheRetryStartsAtMessageThree) {
    Tutorial t("slide_fall");
    Main& m = *t.g.main;
    ASSERT_TRUE(t.runTapping([&] { return t.shown.size() >= 5 && t.shown.back() == 5; }));
    EXPECT_EQ(m.tutorial_flg, Main::TUTORIAL_DEAD);
    auto* btn = kid(t.scene->tutorial_pop, "btn");
    ASSERT_TRUE(btn->visible);
    // Taps on the dark layer do nothing now; retry is the only way on.
    t.g.tapAt(320, 300);
    t.g.rt.run(30);
    EXPECT_EQ(kid(t.moji(), "_in")->currentFrame(), 5);
    t.g.tap(kid(btn, "retry_btn"));
    t.shown.clear();
    SlideScene* old = t.scene;
    t.scene = nullptr;
    for (int i = 0; i < 400 && (!t.scene || t.scene == old); ++i) {
        t.g.rt.run(1);
        t.scene = t.g.started<SlideScene>();
    }
    ASSERT_NE(t.scene, nullptr);
    ASSERT_TRUE(t.runTapping([&] { return m.tutorial_flg == Main::TUTORIAL_PLAY; }));
    EXPECT_EQ(t.shown, (std::vector<int>{3, 4}));
}

}  // namespace

namespace {

/// Every text shown under `o`, joined.
std::string textsUnder(rt::DisplayObject* o) {
    std::string out;
    if (auto* t = dynamic_cast<rt::TextField*>(o)) out += t->text + " ";
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o))
        for (const auto& k : c->children()) out += textsUnder(k.get());
    return out;
}

}  // namespace

TEST(TutorialPop, DeathMessageNamesTheRetryButtonItShows) {
    SceneFlow g;
    auto pop = std::make_shared<TutorialPop>();
    g.main->addChild(pop);
    pop->_start();  // puts the retry button on its tutorial look
    auto* retry = kid(kid(pop.get(), "btn"), "retry_btn");
    auto* msg = kid(kid(pop.get(), "moji"), "_in");
    ASSERT_TRUE(retry && msg);
    msg->gotoAndStop(5);
    const std::string label = textsUnder(retry), message = textsUnder(msg);
    ASSERT_FALSE(label.empty());
    std::string word = label.substr(0, label.find_last_not_of(' ') + 1);
    EXPECT_NE(message.find(word), std::string::npos)
        << "message: " << message << " button: " << word;
    pop->_remove();
}
