#pragma once
// Side spike, 18 by 20: deadly on its left side.
#include "gimim/Gim.h"

class Gim15 : public Gim {
  public:
    explicit Gim15(int level = 0);
};
