#pragma once
// All-spin button, 21 by 8: look 1 up, look 2 pressed; works once.
#include "gimim/Gim.h"

class Gim26 : public Gim {
  public:
    explicit Gim26(int level = 0);
    void visibleChange(int no) override;
};
