#pragma once
// Warp pipe, 40 by 52, of pair colour 1..3; nextRot is its mouth direction.
#include "gimim/Gim.h"

class Gim22 : public Gim {
  public:
    /// patan: the pair colour 1, 2 or 3.
    explicit Gim22(int level = 0, int patan = 1);
};
