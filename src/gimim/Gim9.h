#pragma once
// Stairs panel: a 120 by 120 not-solid marker whose steps (Gim10) are the solid parts.
#include "gimim/Gim.h"

class Gim9 : public Gim {
  public:
    explicit Gim9(int level = 0);
    void visibleChange(int no) override;  ///< one look only: does nothing
};
