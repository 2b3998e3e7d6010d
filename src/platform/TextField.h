#pragma once
#include <string>

#include "platform/DisplayObject.h"
#include "platform/ShapeData.h"

namespace rt {

/// The one face of every text of the game and of every web page that names no font: a
/// proportional Gothic with the Japanese the texts need (Debian's fonts-vlgothic).
inline constexpr const char* kTextFont = "VL PGothic";

struct TextFormat {
    std::string font = kTextFont;  ///< family asked for by name
    double size = 20;              ///< pixels
    Rgba color = 0x000000ff;
    bool bold = false;
    enum Align { LEFT = 0, CENTER = 1, RIGHT = 2 };
    int align = LEFT;
    Rgba outlineColor = 0x000000ff;
    double outlineWidth = 0;  ///< 0: no outline
    double leading = 0;       ///< extra pixels between lines
    bool operator==(const TextFormat&) const = default;
};

/// A text box. Line breaks are "\r" (as the editor writes them) or "\n"; both are kept
/// in `text` as given. The box has a fixed size; text is laid out from its top-left.
class TextField : public DisplayObject {
  public:
    TextField() { kind_ = Kind::TEXT; }
    std::string text;
    TextFormat format;
    double boxWidth = 100, boxHeight = 24;
    bool multiline = true;
    bool wordWrap = false;
    Rect localBounds() const override { return {0, 0, boxWidth, boxHeight}; }
    bool hitTestPoint(double stageX, double stageY) const override;
    std::string className() const override { return "TextField"; }
};

}  // namespace rt
