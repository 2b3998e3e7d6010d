#pragma once
// Spike strip, 112 by 24: deadly on its top side.
#include "gimim/Gim.h"

class Gim14 : public Gim {
  public:
    explicit Gim14(int level = 0);
};
