#pragma once
// Extending pole: once triggered it grows 2 pixels a frame from its fixed end for 55 frames, then
// becomes part of its panel's walls.
#include "gimim/Gim.h"

class Gim25 : public Gim {
  public:
    explicit Gim25(int level = 0);
    void _play_loop(const rt::DisplayObject& panel) override;
};
