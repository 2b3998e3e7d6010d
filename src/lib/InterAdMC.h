#pragma once
// The interstitial clip of this app.
#include "system/BaseInterAdMC.h"

class InterAdMC : public BaseInterAdMC {
  public:
    using BaseInterAdMC::BaseInterAdMC;
};
