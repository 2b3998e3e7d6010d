#pragma once
// Full wall on one side of a panel: 120 by 4, twelve extension looks, an effect clip at each end.
#include "gimim/Gim.h"

class Gim2 : public Gim {
  public:
    explicit Gim2(int level = 0);
    void visibleChange(int no) override;
};
