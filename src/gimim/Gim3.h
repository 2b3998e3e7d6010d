#pragma once
// Half wall on the clockwise-end half of a panel side: 60 by 4; lengthens toward its +x end only.
#include "gimim/Gim.h"

class Gim3 : public Gim {
  public:
    explicit Gim3(int level = 0);
    void visibleChange(int no) override;
};
