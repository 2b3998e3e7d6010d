#pragma once
// Vertical bar of the board's outer frame, left or right of a panel row: look 1 open, look 2
// closed.
#include "gimim/Gim.h"

class Gim98 : public Gim {
  public:
    explicit Gim98(int level = 0);
    void visibleChange(int no) override;
};
