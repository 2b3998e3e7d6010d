#pragma once
// Jump pad, 40 by 20: look 1 up, look 2 pressed (40 by 15, same bottom edge).
#include "gimim/Gim.h"

class Gim17 : public Gim {
  public:
    explicit Gim17(int level = 0);
    void visibleChange(int no) override;
    void _play_loop(const rt::DisplayObject& panel) override;
};
