#pragma once
// Half wall on the clockwise-start half of a panel side: 60 by 4; lengthens toward its -x end only.
#include "gimim/Gim.h"

class Gim4 : public Gim {
  public:
    explicit Gim4(int level = 0);
    void visibleChange(int no) override;
};
