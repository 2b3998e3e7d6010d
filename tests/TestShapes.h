#pragma once
// Small display objects for tests: filled rectangles and a sprite holding one.
#include <memory>
#include <string>

#include "platform/Shape.h"
#include "platform/Sprite.h"

/// A filled rectangle drawing at (x, y), w by h, in its own space.
inline std::shared_ptr<rt::Shape> testBox(double x, double y, double w, double h) {
    auto d = std::make_shared<rt::ShapeData>();
    rt::ShapeCmd c;
    c.kind = rt::ShapeCmd::RECT;
    c.v = {x, y, w, h};
    c.fill.on = true;
    d->cmds.push_back(c);
    return std::make_shared<rt::Shape>(d);
}

/// A named sprite at (x, y) holding a 100 by 100 rectangle from its origin.
inline std::shared_ptr<rt::Sprite> testButton(const std::string& name, double x, double y) {
    auto s = std::make_shared<rt::Sprite>();
    s->name = name;
    s->addChild(testBox(0, 0, 100, 100));
    s->x = x;
    s->y = y;
    return s;
}
