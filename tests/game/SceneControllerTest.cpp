// Scene switching behind the loading cover: the frame-rate gate, switches during switches,
// the stack, forwarding of background and return, parent lookup and the misuse errors.
#include <gtest/gtest.h>

#include "MainTestSupport.h"
#include "game/Loading.h"
#include "lib/InterAdMC.h"
#include "system/AdManager.h"
#include "system/SceneController.h"

namespace {

std::vector<std::string> gLog;

/// A scene that logs its lifecycle as "<name>:<operation>".
template <int N>
class Probe : public rt::MovieClip, public IFScene {
  public:
    static const SceneClass& sceneClass() {
        static const char* names[] = {"", "ProbeA", "ProbeB", "ProbeC", "ProbeX"};
        static const SceneClass c{names[N], [] { return std::make_shared<Probe<N>>(); }};
        return c;
    }
    Probe() {
        setClassName(sceneClass().name);
        log("new");
    }
    void _start() override { log("_start"); }
    void play_loop() override {}
    void _remove() override { log("_remove"); }
    void _delete() override { log("_delete"); }
    void _taiki() override { log("_taiki"); }
    void _fukki() override { log("_fukki"); }
    void _chudan() override { log("_chudan"); }
    void _active() override { log("_active"); }

  private:
    void log(const char* op) { gLog.push_back(std::string(sceneClass().name) + ":" + op); }
};
using A = Probe<1>;
using B = Probe<2>;
using C = Probe<3>;
using Unregistered = Probe<4>;

struct SceneControllerTest : ::testing::Test {
    MainGame g;
    SceneController* sc = nullptr;
    void SetUp() override {
        gLog.clear();
        g.start();
        sc = g.main->sceneController.get();
        for (auto* c : {&A::sceneClass(), &B::sceneClass(), &C::sceneClass()}) sc->registScence(*c);
        ASSERT_EQ(g.runUntilStarted(), 10);  // the title, first switch of the run
        sc->toScene(A::sceneClass());
        ASSERT_EQ(g.runUntilStarted(), 15);
        g.rt.run(10);
        gLog.clear();
    }
    IFScene* current() const { return sc->targetScene.get(); }
    rt::DisplayObject* currentDisplay() const { return sceneDisplay(sc->targetScene).get(); }
};

TEST_F(SceneControllerTest, OrdinarySwitchCoverFramesAndGate) {
    IFScene* old = current();
    sc->toScene(B::sceneClass());
    EXPECT_EQ(gLog, std::vector<std::string>{"ProbeA:_remove"});
    EXPECT_FALSE(sc->is_start);
    EXPECT_EQ(sc->loading->currentFrame(), Loading::FRAME_START);
    g.rt.run(7);  // cover frames 3..9: the old scene is still shown
    EXPECT_EQ(gLog.size(), 1u);
    EXPECT_EQ(current(), nullptr);
    g.rt.run(1);  // frame 10: old deleted, new built, cover held
    EXPECT_EQ(gLog, (std::vector<std::string>{"ProbeA:_remove", "ProbeA:_delete", "ProbeB:new"}));
    EXPECT_NE(current(), old);
    EXPECT_EQ(sc->loading->currentFrame(), Loading::FRAME_HOLD);
    EXPECT_EQ(g.main->getChildAt(g.main->numChildren() - 1), sc->loading);
    EXPECT_EQ(currentDisplay()->parent(), g.main.get());
    g.rt.run(6);  // ticks 9..14: below the 14.4 threshold
    EXPECT_FALSE(sc->is_start);
    EXPECT_EQ(sc->loading->currentFrame(), Loading::FRAME_HOLD);
    g.rt.run(1);  // the 15th tick reveals
    EXPECT_TRUE(sc->is_start);
    EXPECT_EQ(gLog.back(), "ProbeB:_start");
    // With the scene-change trigger off, the reveal stamps the interstitial's time.
    EXPECT_EQ(g.main->adManager->interAdMC->lastCMTime,
              static_cast<int>(g.rt->unixTimeMs() / 1000));
    // The cover plays out and leaves the display on frame 18.
    g.rt.run(6);
    EXPECT_EQ(sc->loading->currentFrame(), 17);
    g.rt.run(1);
    EXPECT_EQ(sc->loading->parent(), nullptr);
}

TEST_F(SceneControllerTest, SlowDeviceRestartsTheCount) {
    sc->toScene(B::sceneClass());
    // 15 ticks 100 ms apart: the count is reached after 1.5 s, too late; it starts again.
    for (int i = 0; i < 15; ++i) {
        g.rt->advanceClock(60);
        g.rt.run(1);
    }
    EXPECT_FALSE(sc->is_start);
    EXPECT_EQ(sc->fpsCnt, 0);
    // Back at full speed: 15 more ticks within the window.
    g.rt.run(14);
    EXPECT_FALSE(sc->is_start);
    g.rt.run(1);
    EXPECT_TRUE(sc->is_start);
}

TEST_F(SceneControllerTest, SwitchDuringASwitch) {
    sc->toScene(B::sceneClass());
    g.rt.run(12);  // B built at frame 10, not yet revealed
    ASSERT_NE(current(), nullptr);
    sc->toScene(C::sceneClass());
    EXPECT_EQ(sc->loading->currentFrame(), Loading::FRAME_START);
    EXPECT_EQ(g.runUntilStarted(), 15);
    std::vector<std::string> want = {"ProbeA:_remove", "ProbeA:_delete", "ProbeB:new",
                                     "ProbeB:_remove", "ProbeB:_delete", "ProbeC:new",
                                     "ProbeC:_start"};
    EXPECT_EQ(gLog, want);
    // Only the new scene is on the document.
    int scenes = 0;
    for (auto& ch : g.main->children()) scenes += dynamic_cast<IFScene*>(ch.get()) != nullptr;
    EXPECT_EQ(scenes, 1);
}

TEST_F(SceneControllerTest, TheStack) {
    auto a = sc->targetScene;
    sc->addScene(B::sceneClass());
    EXPECT_EQ(g.runUntilStarted(), 15);
    EXPECT_EQ(gLog, (std::vector<std::string>{"ProbeA:_taiki", "ProbeB:new", "ProbeB:_start"}));
    EXPECT_EQ(sc->taikiScene, a);
    EXPECT_EQ(sceneDisplay(a)->parent(), nullptr);  // covered: off the display, kept alive

    sc->addScene(C::sceneClass());
    g.runUntilStarted();
    EXPECT_THROW(sc->addScene(A::sceneClass()), SceneControllerError);
    try {
        sc->addScene(A::sceneClass());
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "★ERROR:addSceneは二回まで！！！");
    }

    gLog.clear();
    sc->toTaikiAndTaikiFukki();  // two steps back to A
    EXPECT_EQ(g.runUntilStarted(), 15);
    std::vector<std::string> want = {"ProbeC:_remove", "ProbeB:_remove", "ProbeC:_delete",
                                     "ProbeB:_delete", "ProbeA:_fukki"};
    EXPECT_EQ(gLog, want);
    EXPECT_EQ(sc->targetScene, a);
    EXPECT_EQ(sceneDisplay(a)->parent(), g.main.get());
    EXPECT_EQ(sc->taikiScene, nullptr);
    EXPECT_EQ(sc->taikiScene2, nullptr);

    gLog.clear();
    sc->addScene(B::sceneClass());
    g.runUntilStarted();
    sc->toTaikiFukki();
    g.runUntilStarted();
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"ProbeA:_taiki", "ProbeB:new", "ProbeB:_start",
                                        "ProbeB:_remove", "ProbeB:_delete", "ProbeA:_fukki"}));
}

TEST_F(SceneControllerTest, UnregisteredClassIsRefusedAndNothingChanges) {
    auto before = sc->targetScene;
    try {
        sc->toScene(Unregistered::sceneClass());
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "★ERROR:ProbeXはシーンコントローラーに登録されていません！！");
    }
    EXPECT_EQ(sc->targetScene, before);
    EXPECT_TRUE(sc->is_start);
    EXPECT_FALSE(sc->switching());
    EXPECT_TRUE(gLog.empty());
}

TEST_F(SceneControllerTest, BackgroundAndReturnForwarding) {
    g.rt->dispatchApp("deactivate");
    g.rt->dispatchApp("activate");
    EXPECT_EQ(gLog, (std::vector<std::string>{"ProbeA:_chudan", "ProbeA:_active"}));

    // During a switch nothing is forwarded, and the return sends no _active.
    gLog.clear();
    sc->toScene(B::sceneClass());
    g.rt.run(9);
    g.rt->dispatchApp("deactivate");
    g.rt->dispatchApp("activate");
    EXPECT_EQ(gLog, (std::vector<std::string>{"ProbeA:_remove", "ProbeA:_delete", "ProbeB:new"}));
    g.runUntilStarted();
    // B is started but A got the last _chudan: a lone activate reaches nobody.
    gLog.clear();
    sc->_active();
    EXPECT_TRUE(gLog.empty());
}

TEST_F(SceneControllerTest, ParentScene) {
    auto holder = std::make_shared<rt::Sprite>();
    auto leaf = std::make_shared<rt::Sprite>();
    holder->addChild(leaf);
    auto* scene = dynamic_cast<rt::DisplayObjectContainer*>(currentDisplay());
    ASSERT_NE(scene, nullptr);
    scene->addChild(holder);
    EXPECT_EQ(sc->getParentScene(leaf.get()), sc->targetScene);
    auto outside = std::make_shared<rt::Sprite>();
    g.main->addChild(outside);
    EXPECT_EQ(sc->getParentScene(outside.get()), nullptr);
    EXPECT_EQ(sc->getParentScene(currentDisplay()), nullptr);  // not its own ancestor
    scene->removeChild(holder.get());
    g.main->removeChild(outside.get());
}

}  // namespace
