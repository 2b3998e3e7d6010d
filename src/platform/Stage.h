#pragma once
#include "platform/DisplayObjectContainer.h"

namespace rt {

/// The root of the display. Its coordinates are design units: (0, 0) is the top-left of
/// the 640x960 design area; on a screen of another aspect the visible display extends
/// past it (see displayRect).
class Stage : public DisplayObjectContainer {
  public:
    Stage() { kind_ = Kind::STAGE; }
    int stageWidth = 640, stageHeight = 960;  ///< design size
    /// Pointer position in design units (last known).
    double mouseX = 0, mouseY = 0;
    /// The device screen in pixels (what the app reads at start-up).
    int fullScreenWidth = 640, fullScreenHeight = 960;
    /// Visible region of the display in design units; the game widens it to the
    /// screen's aspect (by default exactly the design area).
    Rect displayRect{0, 0, 640, 960};
    std::string className() const override { return "Stage"; }
};

}  // namespace rt
