// Where the pop-ups' buttons end up on screens of every shape: each must stay clear of the
// footer ad (the bottom 100 display px) and of the rectangle ad drawn over its placeholder,
// since the web views cover whatever app art lies beneath them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ClearPop.h"
#include "game/PousePop.h"
#include "game/SceneFlow.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "game/TitleScene.h"
#include "game/TutorialPop.h"
#include "lib/Pro.h"

namespace {

rt::DisplayObject* at(rt::DisplayObject* root, std::initializer_list<const char*> path) {
    rt::DisplayObject* o = root;
    for (const char* n : path) {
        auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o);
        o = c ? c->getChildByName(n).get() : nullptr;
    }
    return o;
}

bool overlaps(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string str(const rt::Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

struct Screen {
    int w, h;
};
// 3:2, a short 16:9-ish phone, a 19.5:9 phone, a tall screen under the 100 px limit, a 3:4 tablet
const Screen kScreens[] = {{640, 960}, {640, 1136}, {1080, 2340}, {640, 1030}, {768, 1024}};

/// Checks every named button of `pop` (after its entry animation) against the footer strip
/// and, when given, the rectangle ad's placeholder. Rects are in the pop-up's own space,
/// whose origin is the design area's top-left.
void expectClear(rt::DisplayObject* pop, double d, rt::DisplayObject* adSlot,
                 const std::vector<std::initializer_list<const char*>>& buttons) {
    const double footerTop = Main::stageHeight + d / 2 - 100;
    rt::Rect ad{};
    if (adSlot) ad = adSlot->getBounds(pop);
    for (const auto& path : buttons) {
        rt::DisplayObject* b = at(pop, path);
        ASSERT_NE(b, nullptr) << *path.begin();
        const rt::Rect r = b->getBounds(pop);
        const std::string name = std::string(*(path.end() - 1)) + " " + str(r);
        EXPECT_LE(r.y + r.height, footerTop) << name << " runs under the footer ad";
        if (adSlot) {
            EXPECT_FALSE(overlaps(r, ad)) << name << " lies under the ad " << str(ad);
        }
    }
}

/// The result's ad slot in use lies within the backing drawn around it, once opened.
void expectFramed(rt::DisplayObject* pop, const char* slot) {
    auto* in = dynamic_cast<rt::MovieClip*>(at(pop, {"ad_pop", "_in"}));
    ASSERT_NE(in, nullptr);
    in->gotoAndStop(ClearPop::adAnimMax);  // without ads allowed the opening never runs
    rt::DisplayObject* ad = at(pop, {"ad_pop", "_in", slot});
    rt::DisplayObject* back = at(pop, {"ad_pop", "_in", "ad_back"});
    ASSERT_TRUE(ad && back);
    const rt::Rect a = ad->getBounds(pop), b = back->getBounds(pop);
    EXPECT_TRUE(a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width &&
                a.y + a.height <= b.y + b.height)
        << slot << " " << str(a) << " outside its backing " << str(b);
}

}  // namespace

TEST(PopLayout, ButtonsStayClearOfTheAdsOnEveryScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SceneFlow g([](rt::Value& v) { progressSave(v, 2, 1, 1); }, s.w, s.h);
        g.main->pro->nextStage = 3;
        const double d = g.main->displaynHeight - Main::stageHeight;
        {
            SCOPED_TRACE("clear");
            auto pop = std::make_shared<ClearPop>();
            g.main->addChild(pop);
            pop->_start();
            for (int i = 0; i < 150; ++i) pop->play_loop(1, 20);
            const char* slot = d >= 100 ? "ad_510" : "ad_450";
            expectClear(pop.get(), d, at(pop.get(), {"ad_pop", "_in", slot}),
                        {{"btn", "retry_btn"},
                         {"btn", "play_btn"},
                         {"btn_select", "select_btn"},
                         {"kekkaAnim", "hedder_right", "twitter_btn"}});
            expectFramed(pop.get(), slot);
            pop->_remove();
        }
        {
            SCOPED_TRACE("game over");
            auto pop = std::make_shared<ClearPop>();
            g.main->addChild(pop);
            pop->_start();
            for (int i = 0; i < 150; ++i) pop->play_loop(0);
            expectClear(pop.get(), d, at(pop.get(), {"ad_pop", "_in", "ad_510"}),
                        {{"btn", "retry_btn"}, {"btn_select_over", "select_btn"}});
            expectFramed(pop.get(), "ad_510");
            pop->_remove();
        }
        {
            SCOPED_TRACE("pause");
            auto pop = std::make_shared<PousePop>();
            g.main->addChild(pop);
            expectClear(pop.get(), d, at(pop.get(), {"ad"}),
                        {{"play_btn"}, {"retry_btn"}, {"select_btn"}});
        }
        {
            SCOPED_TRACE("tutorial death");
            auto pop = std::make_shared<TutorialPop>();
            g.main->addChild(pop);
            expectClear(pop.get(), d, nullptr, {{"btn", "retry_btn"}});
        }
    }
}

namespace {

/// The display in design coordinates: the design area is centred on it.
rt::Rect displayRect(const Main& m) {
    const double w = m.displayWidth, h = m.displaynHeight;
    return {-(w - Main::stageWidth) / 2, -(h - Main::stageHeight) / 2, w, h};
}

/// `layer`, in the space of `space` (whose origin is the design area's top-left), covers the
/// display across, and also from top to bottom when `fullHeight`.
void expectCovers(rt::DisplayObject* space, rt::DisplayObject* layer, const rt::Rect& disp,
                  bool fullHeight, const char* name) {
    ASSERT_NE(layer, nullptr) << name;
    const rt::Rect r = layer->getBounds(space);
    EXPECT_LE(r.x, disp.x) << name << " " << str(r) << " display " << str(disp);
    EXPECT_GE(r.x + r.width, disp.x + disp.width)
        << name << " " << str(r) << " display " << str(disp);
    if (fullHeight) {
        EXPECT_LE(r.y, disp.y) << name << " " << str(r) << " display " << str(disp);
        EXPECT_GE(r.y + r.height, disp.y + disp.height)
            << name << " " << str(r) << " display " << str(disp);
    }
}

}  // namespace

TEST(PopLayout, FullScreenArtBleedsToTheDisplayEdges) {
    // a 19.5:9 phone, a 3:4 tablet, a 16:9 and a 21:9 desktop screen
    const Screen screens[] = {{1080, 2340}, {768, 1024}, {1920, 1080}, {2560, 1080}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SceneFlow g([](rt::Value& v) { progressSave(v, 2, 1, 1); }, s.w, s.h);
        const rt::Rect disp = displayRect(*g.main);
        {
            auto pop = std::make_shared<ClearPop>();
            g.main->addChild(pop);
            auto* anten = dynamic_cast<rt::MovieClip*>(at(pop.get(), {"antenAnim"}));
            ASSERT_NE(anten, nullptr);
            anten->gotoAndStop(ClearPop::antenAnimMax);
            expectCovers(pop.get(), anten, disp, true, "result darkening");
            pop->_remove();
        }
        {
            auto pop = std::make_shared<TutorialPop>();
            g.main->addChild(pop);
            auto* anten = dynamic_cast<rt::MovieClip*>(at(pop.get(), {"anten"}));
            ASSERT_NE(anten, nullptr);
            anten->gotoAndStop(TutorialPop::anten_max);
            expectCovers(pop.get(), anten, disp, true, "tutorial darkening");
        }
        auto* title = g.runUntil<TitleScene>();
        ASSERT_NE(title, nullptr);
        expectCovers(title, at(title, {"haikeiAnim"}), disp, true, "title background");
        g.main->sceneController->toScene(SelectScene::sceneClass());
        auto* select = g.runUntil<SelectScene>();
        ASSERT_NE(select, nullptr);
        expectCovers(select, at(select, {"haikeiAnim"}), disp, true, "select background");
        expectCovers(select, at(select, {"_hedder_back"}), disp, false, "select header");
        expectCovers(select, at(select, {"_fotter_back"}), disp, false, "select footer");
    }
}

TEST(PopLayout, TutorialMessageAndRetryLeaveTheBoardInView) {
    const Screen screens[] = {{640, 960}, {640, 1136}, {1080, 2340}, {768, 1024}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SceneFlow g(nullptr, s.w, s.h);  // a fresh installation: stage 1 runs the tutorial
        g.main->pro->nextStage = 1;
        g.main->sceneController->toScene(SlideScene::sceneClass());
        auto* scene = g.runUntil<SlideScene>(400);
        ASSERT_TRUE(scene && scene->tutorial_pop && scene->panelBack);
        auto* moji = dynamic_cast<rt::MovieClip*>(at(scene->tutorial_pop, {"moji"}));
        ASSERT_NE(moji, nullptr);
        moji->gotoAndStop(TutorialPop::MOJI_IN);
        const rt::Rect board = scene->panelBack->getBounds(scene);
        for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(moji),
                                     at(scene->tutorial_pop, {"btn", "retry_btn"})}) {
            ASSERT_NE(o, nullptr);
            const rt::Rect r = o->getBounds(scene);
            EXPECT_FALSE(overlaps(r, board)) << o->name << " " << str(r) << " board " << str(board);
        }
    }
}
