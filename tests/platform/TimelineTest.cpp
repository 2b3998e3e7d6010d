// Timeline clips built from library text: frames, actions, persisting named children,
// tweens, frame scripts, class lookup by name.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"

namespace {

// The frame numbers and positions in the tests come from this text. In Clip, keeper stands at x 0,
// 10 and 30 at keys 1, 3 and 5, with a tween from key 3, and frame 2 stops playback. The literal
// is raw, so the \n in the label reaches the loader as a backslash and an n; the tests expect it
// to come out as a carriage return.
const char* kLib = R"(
symbol Dot
  layer art
    key 1
      circle 0 0 5 fill #ff0000
end

symbol Clip frames 6
  layer back
    key 1
      rect -10 -10 20 20 fill #222222
  layer kids
    key 1
      place Dot as keeper at 0 0
      place Dot at 5 5
    key 3 tween
      place Dot as keeper at 10 0
      place Dot at 5 5
    key 5
      place Dot as keeper at 30 0
      text label 0 0 50 20 size 12 "a\nb"
      text - 0 30 50 20 "five"
  layer static
    key 1
      text - 0 30 50 20 "one"
    key 2
      text - 0 30 50 20 "two"
  action 2 stop
end

symbol Looper frames 3
  layer a
    key 1
      rect 0 0 1 1 fill #ffffff
end

picture P 8 4
  rect 0 0 8 4 fill #00ff00
end
)";

struct TimelineTest : ::testing::Test {
    TestRuntime rt{false};
    // Loaded before each test body, because the tests create their clips by symbol name.
    void SetUp() override { rt->library().loadText(kLib, "test.sym"); }
};

TEST_F(TimelineTest, StopActionHoldsRestFrame) {
    auto c = std::make_shared<rt::MovieClip>("Clip");
    rt->stage().addChild(c);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_TRUE(c->isPlaying());
    rt.run(1);
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_FALSE(c->isPlaying());
    // Three more ticks would reach frame 5 if the clip were still playing.
    rt.run(3);
    EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(TimelineTest, NamedChildPersistsAcrossKeyframesAndTweens) {
    auto c = std::make_shared<rt::MovieClip>("Clip");
    auto keeper = c->getChildByName("keeper");
    ASSERT_TRUE(keeper);
    keeper->alpha = 0.5;  // code changes survive keyframe changes
    c->gotoAndStop(3);
    EXPECT_EQ(c->getChildByName("keeper"), keeper);
    EXPECT_DOUBLE_EQ(keeper->x, 10);
    c->gotoAndStop(4);  // halfway from frame 3 (x 10) to frame 5 (x 30)
    EXPECT_DOUBLE_EQ(keeper->x, 20);
    c->gotoAndStop(5);
    EXPECT_EQ(c->getChildByName("keeper"), keeper);
    EXPECT_DOUBLE_EQ(keeper->x, 30);
    auto label = c->child<rt::TextField>("label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "a\rb");
}

TEST_F(TimelineTest, UnnamedTextIsTheArtOfItsOwnKeyframe) {
    auto c = std::make_shared<rt::MovieClip>("Clip");
    // Joins the texts of the unnamed fields in child order, so one string checks both which fields
    // exist and how they are stacked. The field named label is left out by the empty-name test.
    auto texts = [&] {
        std::string all;
        for (auto& ch : c->children())
            if (auto t = std::dynamic_pointer_cast<rt::TextField>(ch); t && t->name.empty())
                all += t->text + ";";
        return all;
    };
    EXPECT_EQ(texts(), "one;");
    c->gotoAndStop(2);
    EXPECT_EQ(texts(), "two;");
    // Frame 5 has its own "five" in the kids layer, while the static layer still holds "two" from
    // its key at frame 2.
    c->gotoAndStop(5);
    EXPECT_EQ(texts(), "five;two;");  // layers bottom to top
}

TEST_F(TimelineTest, FrameOwnInstancesAreMadeAgainOnReentry) {
    auto c = std::make_shared<rt::MovieClip>("Clip");
    c->gotoAndStop(3);
    auto label1 = c->getChildByName("label");
    EXPECT_FALSE(label1);
    c->gotoAndStop(5);
    // Holding this pointer keeps the old field alive after the clip drops it, so the field made on
    // re-entry cannot reuse its address and compare equal by chance.
    auto first = c->getChildByName("label");
    c->gotoAndStop(1);
    EXPECT_FALSE(c->getChildByName("label"));
    c->gotoAndStop(5);
    EXPECT_NE(c->getChildByName("label"), first);
}

TEST_F(TimelineTest, CodeChildrenAreLeftAloneAndStayOnTop) {
    auto c = std::make_shared<rt::MovieClip>("Clip");
    auto mine = std::make_shared<rt::MovieClip>("Dot");
    mine->name = "mine";
    c->addChild(mine);
    c->gotoAndStop(5);
    EXPECT_EQ(c->getChildByName("mine"), mine);
    // Frame 5 adds its label and text on the timeline, yet the child added by code must keep the
    // highest index.
    EXPECT_EQ(c->getChildIndex(mine.get()), c->numChildren() - 1);
}

TEST_F(TimelineTest, FrameScriptsRunOnPlayAndGoto) {
    auto c = std::make_shared<rt::MovieClip>("Looper");
    rt->stage().addChild(c);
    int runs = 0;
    c->addFrameScript(3, [&] { ++runs; });
    rt.run(2);  // 1 -> 2 -> 3
    EXPECT_EQ(runs, 1);
    rt.run(1);  // loops to 1
    EXPECT_EQ(c->currentFrame(), 1);
    // The script runs within the call itself, as the count is checked with no tick in between.
    c->gotoAndStop(3);
    EXPECT_EQ(runs, 2);
    c->nextFrame();  // stays on the last frame
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_EQ(runs, 2);
}

TEST_F(TimelineTest, ClipsOffTheDisplayDoNotAdvance) {
    // Not added to the stage, so the two ticks below must leave it on frame 1.
    auto c = std::make_shared<rt::MovieClip>("Looper");
    rt.run(2);
    EXPECT_EQ(c->currentFrame(), 1);
}

TEST_F(TimelineTest, ClassLookupByName) {
    struct Bound : rt::MovieClip {
        Bound() : rt::MovieClip("Dot") { setClassName("Bound"); }
    };
    // Registered before the Clip is made, since the clip already has its keeper right after
    // construction. The placed Dot must then come from this factory.
    rt->library().registerClass("Dot", [] { return std::make_shared<Bound>(); });
    auto c = std::make_shared<rt::MovieClip>("Clip");
    auto keeper = c->getChildByName("keeper");
    EXPECT_TRUE(std::dynamic_pointer_cast<Bound>(keeper));
    EXPECT_EQ(keeper->className(), "Bound");
    auto pic = rt->library().create("P");
    EXPECT_DOUBLE_EQ(pic->width(), 8);
    EXPECT_THROW(rt->library().create("Nothing"), rt::AssetError);
}

}  // namespace
