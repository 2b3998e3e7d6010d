#pragma once
// Sticky pad, 40 by 8: holds a character, then lets it through for a while (frame 2 while used).
#include "gimim/Gim.h"

class Gim16 : public Gim {
  public:
    explicit Gim16(int level = 0);
};
