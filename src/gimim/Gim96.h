#pragma once
// Corner piece of the board's outer frame (frame 1 normal, frame 2 red look).
#include "gimim/Gim.h"

class Gim96 : public Gim {
  public:
    Gim96();
};
