#pragma once
// Poison dripper, 112 by 24: deadly on its top side; owns two poison drops (Gim20).
#include "gimim/Gim.h"

class Gim19 : public Gim {
  public:
    explicit Gim19(int level = 0);
};
