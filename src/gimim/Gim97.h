#pragma once
// Horizontal bar of the board's outer frame, above or below a panel column: look 1 open, look 2
// closed.
#include "gimim/Gim.h"

class Gim97 : public Gim {
  public:
    explicit Gim97(int level = 0);
    void visibleChange(int no) override;
    /// Carries the panels' floor across the `gap` px between a bottom row's edge and this bar:
    /// a strip of the tile's face along the bar's top, so whoever stands on the bar is seen
    /// standing at the floor's edge and not sunk below it. Drawn after the box is measured,
    /// so it blocks nothing.
    void addFloorLip(double gap);

  private:
    bool red_ = false;
};
