#pragma once
// Keeps a character's drawn look inside an area while its position follows a motion that
// may carry it past the area's edge (the goal and card spirals): the look, a child of the
// character, is shifted just enough; the character's own position stays as its rules put it.
#include "platform/DisplayObject.h"
#include "platform/Geom.h"

class LookInside {
  public:
    /// Shifts `look` (a child of `owner`, at rest on the owner's origin) so that a box of
    /// half sizes `halfW` x `halfH`, centred where the look is drawn, lies within `area`.
    /// Sizes and area are in the owner's parent's units; an area narrower than the box
    /// centres the box on it. Returns the shift in those units (0, 0 when the box fits).
    static rt::Point keep(const rt::DisplayObject& owner, rt::DisplayObject& look,
                          const rt::Rect& area, double halfW, double halfH);
    /// The shift along one axis that brings [c - half, c + half] inside [lo, hi].
    static double shift(double c, double half, double lo, double hi);
};
