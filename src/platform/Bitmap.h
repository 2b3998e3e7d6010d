#pragma once
#include "platform/DisplayObject.h"
#include "platform/ShapeData.h"

namespace rt {

/// A library picture: a vector drawing rasterised once at its stated pixel size.
struct BitmapData {
    std::string name;
    int width = 0, height = 0;
    ShapeDataPtr drawing;
};
using BitmapDataPtr = std::shared_ptr<const BitmapData>;

/// Shows a picture with its top-left corner at the object's origin.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr d = nullptr) : bitmapData(std::move(d)) {}
    BitmapDataPtr bitmapData;
    bool smoothing = true;
    Rect localBounds() const override;
    bool hitTestPoint(double stageX, double stageY) const override;
    std::string className() const override { return bitmapData ? bitmapData->name : "Bitmap"; }
};

}  // namespace rt
