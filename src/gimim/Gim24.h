#pragma once
// An enemy's respawn hole: plays its 25-frame animation at each respawn and gives the point where
// the enemy comes back.
#include "gimim/Gim.h"

class Gim24 : public Gim {
  public:
    explicit Gim24(int level = 0);
    void _start_plus() override;
    void _play_loop(const rt::DisplayObject& panel) override;
    void _one_function(int x, int y, int h, int w) override;
};
