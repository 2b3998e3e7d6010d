#pragma once
// Horizontal bar of the board's outer frame, above or below a panel column: look 1 open, look 2
// closed.
#include "gimim/Gim.h"

class Gim97 : public Gim {
  public:
    explicit Gim97(int level = 0);
    void visibleChange(int no) override;
};
