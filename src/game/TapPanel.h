#pragma once
// The transparent tap surface over the board: while shown it takes presses over the whole
// board; hiding it switches board taps off.
#include "platform/MovieClip.h"

class TapPanel : public rt::MovieClip {
  public:
    TapPanel();
};
