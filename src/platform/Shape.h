#pragma once
#include "platform/DisplayObject.h"
#include "platform/ShapeData.h"

namespace rt {

/// A vector drawing on the display (not a target of pointer events by itself: a hit on
/// it targets its parent).
class Shape : public DisplayObject {
  public:
    explicit Shape(ShapeDataPtr d = nullptr) : data(std::move(d)) { kind_ = Kind::SHAPE; }
    ShapeDataPtr data;
    Rect localBounds() const override;
    bool hitTestPoint(double stageX, double stageY) const override;
    std::string className() const override { return "Shape"; }
};

}  // namespace rt
