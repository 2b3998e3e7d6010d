// Display tree promises: rotation read-back, bounds with hidden children, colour
// transforms, child order.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "TestShapes.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

namespace {

// Whole turns are taken off until the angle lies in (-180, 180]: 270 - 360 reads -90 and 705 - 720
// reads -15. The low end is excluded, so -180 reads back as 180.
TEST(DisplayObjectRotation, ReadsBackInHalfOpenRange) {
    struct Case {
        double set, read;
    } cases[] = {{0, 0},   {90, 90},   {180, 180}, {-180, 180}, {270, -90},
                 {360, 0}, {450, 90},  {-90, -90}, {-270, 90},  {540, 180},
                 {15, 15}, {-15, -15}, {705, -15}, {179, 179},  {181, -179}};
    rt::Sprite s;
    for (auto c : cases) {
        s.setRotation(c.set);
        EXPECT_DOUBLE_EQ(s.rotation(), c.read) << "set " << c.set;
    }
    // Adding 15 degrees six times from -90 ends at 0, as a quarter turn does.
    s.setRotation(-90);
    // Each step feeds the value read back into the setter, going -90, -75 and on to 0, so an error
    // in either direction would add up.
    for (int i = 0; i < 6; ++i) s.setRotation(s.rotation() + 15);
    EXPECT_DOUBLE_EQ(s.rotation(), 0);
}

TEST(DisplayObjectBounds, IncludeHiddenChildrenInParentSpace) {
    auto parent = std::make_shared<rt::Sprite>();
    parent->addChild(testBox(-10, -10, 20, 20));
    auto hidden = testBox(30, -5, 10, 10);
    hidden->visible = false;
    parent->addChild(hidden);
    // The boxes span x from -10 to 10 and from 30 to 40, together 50 wide. In y the hidden box's
    // -5 to 5 lies within -10 to 10, so the height stays 20.
    EXPECT_DOUBLE_EQ(parent->width(), 50);
    EXPECT_DOUBLE_EQ(parent->height(), 20);
    parent->scaleX = 2;
    // Width is measured in the parent's space and so includes the object's own scale: 50 * 2 =
    // 100.
    EXPECT_DOUBLE_EQ(parent->width(), 100);
    parent->scaleX = 1;
    parent->setRotation(90);
    // A quarter turn swaps the two extents.
    EXPECT_NEAR(parent->width(), 20, 1e-9);
    EXPECT_NEAR(parent->height(), 50, 1e-9);
    parent->setRotation(0);
    // Setting a width changes the scale, not the children: 25 / 50 gives 0.5.
    parent->setWidth(25);
    EXPECT_DOUBLE_EQ(parent->scaleX, 0.5);
}

TEST(DisplayObjectTransform, LocalAndGlobalPointsRoundTrip) {
    auto outer = std::make_shared<rt::Sprite>();
    auto inner = std::make_shared<rt::Sprite>();
    outer->addChild(inner);
    outer->x = 100;
    outer->y = 50;
    outer->setRotation(90);
    inner->x = 10;
    inner->scaleY = 2;
    rt::Point g = inner->localToGlobal({0, 5});
    EXPECT_NEAR(g.x, 90, 1e-9);  // (0, 10) in outer, turned a quarter: (-10, 0)
    EXPECT_NEAR(g.y, 60, 1e-9);
    rt::Point l = inner->globalToLocal(g);
    EXPECT_NEAR(l.x, 0, 1e-9);
    EXPECT_NEAR(l.y, 5, 1e-9);
}

TEST(ColorTransform, ConcatenatesMultipliersAndOffsets) {
    rt::ColorTransform parent;
    parent.redMultiplier = 0.5;
    parent.redOffset = 10;
    rt::ColorTransform child;
    child.redMultiplier = 0.5;
    child.redOffset = 20;
    // The child's transform applies first and the parent's on top of it. The order matters for
    // offsets: the other way round the red offset would be 10 * 0.5 + 20 = 25.
    auto c = parent.concat(child);
    EXPECT_DOUBLE_EQ(c.redMultiplier, 0.25);
    EXPECT_DOUBLE_EQ(c.redOffset, 20);  // 20 * 0.5 + 10
    EXPECT_TRUE(rt::ColorTransform{}.isIdentity());
    EXPECT_TRUE(c.hasOffsets());
}

TEST(DisplayObjectContainer, ChildOrderAndNames) {
    auto p = std::make_shared<rt::Sprite>();
    auto a = testBox(0, 0, 1, 1), b = testBox(0, 0, 1, 1), c = testBox(0, 0, 1, 1);
    a->name = "a";
    b->name = "b";
    c->name = "c";
    p->addChild(a);
    p->addChild(b);
    // Inserting at 0 shifts the others up, giving c, a, b.
    p->addChildAt(c, 0);
    EXPECT_EQ(p->getChildIndex(c.get()), 0);
    // The child is moved, not added a second time, so the order becomes a, b, c and the last index
    // is 2.
    p->addChild(c);  // re-adding raises to the top
    EXPECT_EQ(p->getChildIndex(c.get()), 2);
    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_EQ(p->removeChild(b.get()), b);
    EXPECT_EQ(b->parent(), nullptr);
    // Removing an object that is no longer a child gives null and is not an error.
    EXPECT_EQ(p->removeChild(b.get()), nullptr);
    auto q = std::make_shared<rt::Sprite>();
    q->addChild(a);  // moving to another parent leaves the first
    // With b removed and a moved to q, c is the one child left.
    EXPECT_EQ(p->numChildren(), 1);
    EXPECT_TRUE(q->contains(a.get()));
}

}  // namespace
