#pragma once
// The goal hole: 45 by 45, opens and closes with a 24-frame animation.
#include "gimim/Gim.h"

class Gim11 : public Gim {
  public:
    explicit Gim11(int level = 0);
};
