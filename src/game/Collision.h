#pragma once
// Stateless box tests: which panel a tap falls on, and on which side two boxes meet.
// Boxes are centred on the display position of the objects passed.
#include "platform/DisplayObject.h"

class Collision {
  public:
    /// Contact sides of Hit_locationVader: where a lies relative to b.
    enum Side { SIDE_NONE = 0, SIDE_BELOW = 1, SIDE_ABOVE = 2, SIDE_RIGHT = 3, SIDE_LEFT = 4 };

    /// 1-based panel column under a tap at clickX on the tap surface, or 0 when none.
    int clickHitPanelX(const rt::DisplayObject& tapPanel, int clickX, int panelMax) const;
    /// 1-based panel row under a tap at clickY on the tap surface, or 0 when none.
    int clickHitPanelY(const rt::DisplayObject& tapPanel, int clickY, int panelMax) const;
    /// 0 when the aw x ah box on a and the bw x bh box on b do not overlap (touching edges
    /// do not) or their centres lie on an exact diagonal; else the Side on which a meets b.
    int Hit_locationVader(const rt::DisplayObject& a, int aw, int ah, const rt::DisplayObject& b,
                          int bw, int bh) const;
};
