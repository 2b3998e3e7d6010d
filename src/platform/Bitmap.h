#pragma once
#include <cstdint>
#include <vector>

#include "platform/DisplayObject.h"
#include "platform/ShapeData.h"

namespace rt {

/// A picture: a library vector drawing rasterised once at its stated pixel size, or pixels
/// made elsewhere. The renderer keeps one texture per name, drawing and size, so a picture
/// whose pixels change takes a new name.
struct BitmapData {
    std::string name;
    int width = 0, height = 0;
    ShapeDataPtr drawing;
    /// Ready-made premultiplied ARGB pixels, width x height row by row; used instead of the
    /// drawing when it holds exactly that many.
    std::vector<uint32_t> pixels;
};
using BitmapDataPtr = std::shared_ptr<const BitmapData>;

/// Shows a picture with its top-left corner at the object's origin.
class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(BitmapDataPtr d = nullptr) : bitmapData(std::move(d)) { kind_ = Kind::BITMAP; }
    BitmapDataPtr bitmapData;
    bool smoothing = true;
    Rect localBounds() const override;
    bool hitTestPoint(double stageX, double stageY) const override;
    std::string className() const override { return bitmapData ? bitmapData->name : "Bitmap"; }
};

}  // namespace rt
