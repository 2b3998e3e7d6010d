/*
 * Checks the two kinds of hit test in Collision without a runtime or a scene. Taps are turned into
 * a panel number by cutting a surface into equal slices, once across and once down. Box contact is
 * turned into the side on which the first box lies. The helpers build bare display objects, and
 * the tables sit right on the limits where a result changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/Collision.h"
#include "platform/Shape.h"

namespace {

/// A tap surface: a filled w x h rectangle centred on (x, y).
std::shared_ptr<rt::Shape> surface(double x, double y, double w, double h) {
    auto data = std::make_shared<rt::ShapeData>();
    rt::ShapeCmd r;
    r.kind = rt::ShapeCmd::RECT;
    // The rectangle starts half its size left of and above the origin, so x and y of the shape are
    // its centre.
    r.v = {-w / 2, -h / 2, w, h};
    r.fill.on = true;
    data->cmds.push_back(r);
    auto s = std::make_shared<rt::Shape>(data);
    s->x = x;
    s->y = y;
    return s;
}

std::shared_ptr<rt::DisplayObject> at(double x, double y) {
    auto d = std::make_shared<rt::DisplayObject>();
    d->x = x;
    d->y = y;
    return d;
}

}  // namespace

TEST(CollisionTest, TapLooksUpTheSliceFromTheSurfaceLeftEdge) {
    Collision c;
    // 481 wide centred at 320: slice 120, left edge 79.5 truncated to 79.
    auto s = surface(320, 400, 481, 361);
    struct Case {
        int click, panel;
    };
    // Panel 2 starts at 79 + 120 = 199 and the surface ends before 79 + 480 = 559, where the
    // result is 0. A tap left of the edge, such as 10, still counts as panel 1.
    const Case cases[] = {{10, 1},  {79, 1},  {198, 1}, {199, 2}, {438, 3},
                          {439, 4}, {558, 4}, {559, 0}, {560, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.click);
        EXPECT_EQ(c.clickHitPanelX(*s, k.click, 4), k.panel);
    }
    // Rows: 361 high centred at 400 with 3 panels: slice 120, top edge 219.
    const Case rows[] = {{100, 1}, {338, 1}, {339, 2}, {578, 3}, {579, 0}};
    for (const Case& k : rows) {
        SCOPED_TRACE(k.click);
        EXPECT_EQ(c.clickHitPanelY(*s, k.click, 3), k.panel);
    }
}

TEST(CollisionTest, ContactSideNamesWhereTheFirstBoxLies) {
    Collision c;
    struct Case {
        const char* name;
        double ax, ay;
        int aw, ah;
        double bx, by;
        int bw, bh;
        int side;
    };
    // Two 28 px boxes overlap while their centres are less than 14 + 14 = 28 apart on both axes.
    // The axis with the larger distance then names the side, so equal distances name none.
    const Case cases[] = {
        {"below", 100, 120, 28, 28, 100, 100, 28, 28, Collision::SIDE_BELOW},
        {"above", 102, 80, 28, 28, 100, 100, 28, 28, Collision::SIDE_ABOVE},
        {"right", 120, 103, 28, 28, 100, 100, 28, 28, Collision::SIDE_RIGHT},
        {"left", 80, 97, 28, 28, 100, 100, 28, 28, Collision::SIDE_LEFT},
        {"edges only touch", 128, 100, 28, 28, 100, 100, 28, 28, Collision::SIDE_NONE},
        {"exact diagonal", 110, 110, 28, 28, 100, 100, 28, 28, Collision::SIDE_NONE},
        // A 23 px box has an exact half of 11.5: 14 + 11.5 = 25.5 apart still overlaps.
        {"odd size overlaps", 125.4, 100, 28, 28, 100, 100, 23, 23, Collision::SIDE_RIGHT},
        {"odd size apart", 125.5, 100, 28, 28, 100, 100, 23, 23, Collision::SIDE_NONE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto a = at(k.ax, k.ay), b = at(k.bx, k.by);
        EXPECT_EQ(c.Hit_locationVader(*a, k.aw, k.ah, *b, k.bw, k.bh), k.side);
    }
}
