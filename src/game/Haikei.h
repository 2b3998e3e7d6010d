#pragma once
// The game scene's background: frames 1 (calm) to animMax (danger), stepped one a frame.
#include "platform/MovieClip.h"

class Haikei : public rt::MovieClip {
  public:
    Haikei();
    static constexpr int animMax = 10;  ///< the full danger look
    /// One step toward danger while dangerFlg is 1 or the board is red (level 7 or more),
    /// else one step back toward calm.
    void play_loop(int level, int dangerFlg);
};
