#pragma once
// One 30 by 30 step of a stairs panel; hides a spike that comes out when countdown stairs kill.
#include "gimim/Gim.h"

class Gim10 : public Gim {
  public:
    Gim10();
    void _cnt_kaidan_toge() override;
};
