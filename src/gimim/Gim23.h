#pragma once
// The player's start hole: opens and closes with a 24-frame animation.
#include "gimim/Gim.h"

class Gim23 : public Gim {
  public:
    explicit Gim23(int level = 0);
    void _anim_once() override;
};
