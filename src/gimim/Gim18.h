#pragma once
// Countdown stairs: 120 by 120; its count falls by one per completed quarter turn of its panel, and
// at 0 the steps' spikes can come out. The counter clip Cnt stays upright.
#include "gimim/Gim.h"

class Gim18 : public Gim {
  public:
    explicit Gim18(int level = 0);
    void visibleChange(int no) override;
    void plus_kaiten() override;
    void cnt_down() override;
    rt::MovieClip* Cnt = nullptr;  ///< counter clip: frames 1..4 keep it upright per rotation
};
