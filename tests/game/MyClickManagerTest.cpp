// Taps through MyClickManager: release and press taps, slide-off, enable flags, keys, tints
// and dropping a scene's registrations.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "TestShapes.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "system/MyClick.h"
#include "system/MyClickManager.h"

namespace {

// Drives a click manager through a runtime's simulated pointer and checks what reaches the
// handlers. Each test registers sprites with the manager, sends pointer presses, moves and
// releases at stage coordinates, then compares the logged taps and the sprites' colour transforms.
// The manager is built with a pressed lightness of -0.3, so a held button shows multiplier 0.7. It
// is declared after the runtime and so is destroyed before it. Handlers append to one shared log,
// which a test clears before reusing it.
struct MyClickManagerTest : ::testing::Test {
    TestRuntime rt{false};
    MyClickManager mc{-0.3};
    std::vector<std::string> taps;
    // The label is captured by value because the handler outlives this call; an entry reads label,
    // colon, event type, as in "b:MY_CLICK".
    rt::Listener logTo(const std::string& what) {
        return [this, what](rt::Event& e) { taps.push_back(what + ":" + e.type); };
    }
    // The caller must keep the returned pointer, since the tests hand the manager only the raw
    // address taken from it.
    std::shared_ptr<rt::Sprite> onStage(const std::string& name, double x = 0, double y = 0) {
        auto b = testButton(name, x, y);
        rt->stage().addChild(b);
        return b;
    }
};

TEST_F(MyClickManagerTest, ReleaseTapNeedsPressAndReleaseOnTheObject) {
    auto b = onStage("b");
    mc.addEventListener(b.get(), logTo("b"));
    rt->pointerDown(50, 50);
    EXPECT_TRUE(taps.empty());
    rt->pointerUp(50, 50);
    EXPECT_EQ(taps, std::vector<std::string>{"b:MY_CLICK"});

    // Press, slide off, release: no tap, resting tint back at once.
    taps.clear();
    rt->pointerDown(50, 50);
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 0.7);
    rt->pointerMove(300, 300);
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 1.0);
    rt->pointerUp(300, 300);
    // The release at 300,300 already ended the press, so this one lands on the button with no
    // press behind it and must not count.
    rt->pointerUp(50, 50);
    EXPECT_TRUE(taps.empty());
}

TEST_F(MyClickManagerTest, DisabledBetweenPressAndReleaseGivesNoTap) {
    auto b = onStage("b");
    mc.addEventListener(b.get(), logTo("b"));
    rt->pointerDown(50, 50);
    // The flag is cleared while the button is held, so it has to be looked at again on release;
    // the pressed tint must still go away.
    mc.setClickFlg(b.get(), false);
    rt->pointerUp(50, 50);
    EXPECT_TRUE(taps.empty());
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 1.0);
    // Disabled: a press does nothing, not even the pressed tint.
    rt->pointerDown(50, 50);
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 1.0);
    rt->pointerUp(50, 50);
    mc.setClickFlg(b.get(), true);
    rt->pointerDown(50, 50);
    rt->pointerUp(50, 50);
    EXPECT_EQ(taps, std::vector<std::string>{"b:MY_CLICK"});
}

TEST_F(MyClickManagerTest, PressTapFiresOnPressWithTargetAndLocalPosition) {
    auto b = onStage("b", 200, 100);
    rt::DisplayObject* target = nullptr;
    double lx = -1, ly = -1;
    // The cast below relies on a press tap arriving as a mouse event. Its local position is the
    // stage point less the button's origin: 230 - 200 = 30 and 140 - 100 = 40.
    mc.addEventListenerDown(b.get(), [&](rt::Event& e) {
        taps.push_back(e.type);
        target = e.target;
        auto& me = static_cast<rt::MouseEvent&>(e);
        lx = me.localX;
        ly = me.localY;
    });
    rt->pointerDown(230, 140);
    EXPECT_EQ(taps, std::vector<std::string>{"MY_DOWN"});
    EXPECT_EQ(target, b.get());
    EXPECT_DOUBLE_EQ(lx, 30);
    EXPECT_DOUBLE_EQ(ly, 40);
    rt->pointerUp(230, 140);
    // The release adds no second tap but still ends the pressed tint.
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 1.0);
}

TEST_F(MyClickManagerTest, TintRule) {
    // Negative lightness darkens: the multiplier is 1 + l with no offset, so -0.6 gives 0.4.
    // Positive lightness fades to white: the multiplier is 1 - l and the offset 255 * l, so 0.5
    // gives 0.5 and 127.5.
    struct Case {
        double l, mul, off;
    } cases[] = {{-0.6, 0.4, 0}, {-0.3, 0.7, 0}, {0, 1, 0}, {0.5, 0.5, 127.5}, {1, 0, 255}};
    for (const auto& c : cases) {
        rt::Sprite s;
        s.alpha = 0.5;
        MyClickManager::tint(s, c.l);
        SCOPED_TRACE(c.l);
        EXPECT_DOUBLE_EQ(s.colorTransform.redMultiplier, c.mul);
        EXPECT_DOUBLE_EQ(s.colorTransform.blueMultiplier, c.mul);
        EXPECT_DOUBLE_EQ(s.colorTransform.greenOffset, c.off);
        // Transparency stays in the sprite's own alpha; a tint that also wrote it to the
        // multiplier would apply it twice.
        EXPECT_DOUBLE_EQ(s.colorTransform.alphaMultiplier, 1.0);
        EXPECT_DOUBLE_EQ(s.alpha, 0.5);
    }
    // A sprite with alpha 0 is skipped, so its transform stays untouched.
    rt::Sprite invisible;
    invisible.alpha = 0;
    MyClickManager::tint(invisible, -0.6);
    EXPECT_TRUE(invisible.colorTransform.isIdentity());
}

TEST_F(MyClickManagerTest, DisabledLookPressedAndBack) {
    auto b = onStage("b");
    mc.addEventListener(b.get(), logTo("b"));
    // The resting lightness gives 1 - 0.6 = 0.4. Pressing replaces it with the manager's -0.3
    // instead of adding to it, which would give 0.1. This is a look only: the tap still counts.
    mc.setDefaultMeido(b.get(), -0.6);
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 0.4);
    rt->pointerDown(50, 50);
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 0.7);
    rt->pointerUp(50, 50);
    EXPECT_DOUBLE_EQ(b->colorTransform.redMultiplier, 0.4);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(MyClickManagerTest, KeysAndReRegistration) {
    auto card = onStage("card");
    auto other = onStage("other", 200, 0);
    // The key is set before any listener exists, and the later registration must keep it.
    mc.setKey(card.get(), 4);
    int seen = -1;
    mc.addEventListener(card.get(), [&](rt::Event& e) { seen = mc.getKey(e); });
    rt->pointerDown(50, 50);
    rt->pointerUp(50, 50);
    EXPECT_EQ(seen, 4);
    // An event whose target was never given a key reads as 0.
    rt::Event stray("MY_CLICK");
    stray.target = other.get();
    EXPECT_EQ(mc.getKey(stray), 0);

    // Registering again keeps key, flag and resting lightness; after a removal it starts fresh.
    mc.setClickFlg(card.get(), false);
    mc.addEventListenerDown(card.get(), logTo("card"));
    EXPECT_EQ(mc.clickArr.size(), 1u);
    EXPECT_EQ(mc.clickArr[0]->key, 4);
    EXPECT_FALSE(mc.clickArr[0]->clickFlg);
    mc.removeEventListener(card.get());
    EXPECT_FALSE(mc.hitCheck(card.get()));
    mc.addEventListener(card.get(), logTo("card"));
    EXPECT_EQ(mc.clickArr[0]->key, 0);
    EXPECT_TRUE(mc.clickArr[0]->clickFlg);
    rt->pointerDown(50, 50);
    rt->pointerUp(50, 50);
    EXPECT_EQ(taps, std::vector<std::string>{"card:MY_CLICK"});  // the old handler is gone
}

TEST_F(MyClickManagerTest, RemoveAllDropsOnlyTheScenesRegistrations) {
    auto scene = std::make_shared<rt::Sprite>();
    rt->stage().addChild(scene);
    auto inScene = testButton("inScene", 0, 0);
    // The button sits two levels below the scene, so the removal has to reach past direct
    // children.
    auto panel = std::make_shared<rt::Sprite>();
    panel->addChild(inScene);
    scene->addChild(panel);
    auto outside = onStage("outside", 300, 0);       // e.g. the interstitial's close button
    auto detached = testButton("detached", 0, 300);  // not on the display at that moment
    mc.addEventListener(inScene.get(), logTo("inScene"));
    mc.addEventListener(outside.get(), logTo("outside"));
    mc.addEventListener(detached.get(), logTo("detached"));
    mc.removeEventListenerAll(scene.get());
    EXPECT_FALSE(mc.hitCheck(inScene.get()));
    EXPECT_TRUE(mc.hitCheck(outside.get()));
    EXPECT_TRUE(mc.hitCheck(detached.get()));
    // x = 50 falls on the button whose registration was dropped, x = 350 on the one placed at 300.
    for (double x : {50.0, 350.0}) {
        rt->pointerDown(x, 50);
        rt->pointerUp(x, 50);
    }
    EXPECT_EQ(taps, std::vector<std::string>{"outside:MY_CLICK"});
}

TEST_F(MyClickManagerTest, HandlerThatLeavesTheSceneIsSafe) {
    auto scene = std::make_shared<rt::Sprite>();
    rt->stage().addChild(scene);
    auto b = testButton("b", 0, 0);
    scene->addChild(b);
    int n = 0;
    // The handler drops its own registration and takes the scene off the stage while its tap is
    // still being delivered. The test's shared pointers keep both sprites alive meanwhile.
    mc.addEventListener(b.get(), [&](rt::Event&) {
        ++n;
        mc.removeEventListenerAll(scene.get());
        rt->stage().removeChild(scene.get());
    });
    rt->pointerDown(50, 50);
    rt->pointerUp(50, 50);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(mc.clickArr.empty());
}

}  // namespace
