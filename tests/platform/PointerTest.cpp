// Pointer targeting and the tick order.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "TestShapes.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Timer.h"

namespace {

// Checks which display object a pointer action reaches, and in what order one tick runs timers,
// posted work and frame listeners. Each test builds buttons under the stage of its own runtime,
// drives it with pointer calls or whole frames, and compares the result with the exact list,
// target or count expected. The pointer tests that follow events share `log`, which `record()`
// fills in the order listeners run, so a missing, extra or misplaced event fails the comparison.
struct PointerTest : ::testing::Test {
    // The member shares its name with the namespace. `rt::Event` still compiles because lookup
    // before `::` ignores variables.
    TestRuntime rt{false};
    std::vector<std::string> log;
    void record(rt::DisplayObject& d, const char* type) {
        // The name before the colon is the object listening, the one after `@` the object hit: a
        // click bubbling up from inner logs "outer:click@inner". The listener holds `d` by
        // reference, so `d` must outlive it.
        d.addEventListener(type, [this, &d, type](rt::Event& e) {
            log.push_back(d.name + ":" + type + "@" + e.target->name);
        });
    }
};

TEST_F(PointerTest, TopmostTakesPressAndEventsBubble) {
    auto outer = testButton("outer", 0, 0);
    auto inner = testButton("inner", 50, 50);
    outer->addChild(inner);
    rt->stage().addChild(outer);
    // Outer's listeners are added first, so inner leading in the log comes from bubbling, not from
    // the order of registration.
    for (auto* d : {outer.get(), inner.get()}) {
        record(*d, rt::Event::MOUSE_MOVE);
        record(*d, rt::Event::MOUSE_DOWN);
        record(*d, rt::Event::CLICK);
    }
    // A press and a release each move the pointer there once first.
    rt->pointerDown(60, 60);
    rt->pointerUp(60, 60);
    std::vector<std::string> want = {"inner:mouseMove@inner", "outer:mouseMove@inner",
                                     "inner:mouseDown@inner", "outer:mouseDown@inner",
                                     "inner:mouseMove@inner", "outer:mouseMove@inner",
                                     "inner:click@inner",     "outer:click@inner"};
    EXPECT_EQ(log, want);
}

TEST_F(PointerTest, InputSwitchesAlphaAndVisibility) {
    struct Case {
        const char* what;
        std::function<void(rt::Sprite&, rt::Sprite&)> set;
        const char* target;  // expected target name at (60, 60)
    } cases[] = {
        {"alpha 0 still takes input", [](rt::Sprite&, rt::Sprite& i) { i.alpha = 0; }, "inner"},
        {"hidden does not", [](rt::Sprite&, rt::Sprite& i) { i.visible = false; }, "outer"},
        {"mouseChildren off gives the parent",
         [](rt::Sprite& o, rt::Sprite&) { o.mouseChildren = false; }, "outer"},
        {"mouseEnabled off passes to what is below",
         [](rt::Sprite&, rt::Sprite& i) { i.mouseEnabled = false; }, "outer"},
        {"no input at all passes to the stage",
         [](rt::Sprite& o, rt::Sprite&) {
             // Both flags are needed: with `mouseChildren` alone off, outer itself would be the
             // target, as in the case above.
             o.mouseChildren = false;
             o.mouseEnabled = false;
         },
         ""},
    };
    for (auto& c : cases) {
        rt->stage().removeChildren();
        auto outer = testButton("outer", 0, 0);
        auto inner = testButton("inner", 50, 50);
        outer->addChild(inner);
        rt->stage().addChild(outer);
        c.set(*outer, *inner);
        rt::DisplayObject* t = rt->hitTarget(60, 60);
        std::string got = t ? t->name : "";
        EXPECT_EQ(got, c.target) << c.what;
    }
}

TEST_F(PointerTest, SlidingOffGivesRollOutAndNoClick) {
    auto b = testButton("b", 0, 0);
    rt->stage().addChild(b);
    record(*b, rt::Event::ROLL_OUT);
    record(*b, rt::Event::CLICK);
    rt->pointerDown(10, 10);
    rt->pointerMove(300, 300);
    rt->pointerUp(300, 300);
    // The release moves the pointer to (300, 300) once more, yet a single rollOut is expected.
    std::vector<std::string> want = {"b:rollOut@b"};
    EXPECT_EQ(log, want);
}

TEST_F(PointerTest, TickOrderTimelinesThenListenersInOrderAdded) {
    std::vector<std::string> order;
    auto offDisplay = testButton("off", 0, 0);  // never added to the stage
    offDisplay->addEventListener(rt::Event::ENTER_FRAME,
                                 [&](rt::Event&) { order.push_back("off"); });
    rt->addFrameListener([&] { order.push_back("second"); });
    // Due after 10 ms, so within the first frame of 1/24 s (about 41.7 ms), and only once: the
    // second run expects no "timer".
    rt::Timer timer(10, 1);
    timer.onTimer = [&] { order.push_back("timer"); };
    timer.start();
    rt->post([&] { order.push_back("posted"); });
    rt.run(1);
    std::vector<std::string> want = {"timer", "posted", "off", "second"};
    EXPECT_EQ(order, want);
    offDisplay.reset();  // a dropped object's listener goes with it
    order.clear();
    rt.run(1);
    EXPECT_EQ(order, std::vector<std::string>{"second"});
}

TEST_F(PointerTest, FrameRateZeroStopsTicksNotTimers) {
    int ticks = 0, fired = 0;
    rt->addFrameListener([&] { ++ticks; });
    rt::Timer t(100, 0);
    t.onTimer = [&] { ++fired; };
    t.start();
    rt->setFrameRate(0);
    rt.run(24);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(fired, 10);  // 24 frames of 1/24 s: one second
    rt->setFrameRate(24);
    rt.run(24);
    EXPECT_EQ(ticks, 24);
    // Both runs count, the one at frame rate 0 included: 2 x 24 frames of 1/24 s. Steps cut to a
    // whole 41 ms would reach only 1968.
    EXPECT_EQ(rt->getTimer(), 2000);
}

}  // namespace
