#pragma once
// The loading cover: an 18-frame library clip. Frame 1 is its parked state (hidden, off to
// the left), frame 2 starts it at the centre of the design stage, frames 2 to 10 bring it
// in until it hides the whole display, frame 11 is the full cover (held while a switch
// waits), frames 12 to 18 take it out, and on frame 18 it removes itself.
#include "platform/MovieClip.h"

class Loading : public rt::MovieClip {
  public:
    static constexpr int FRAME_START = 2;    ///< first frame of the cover coming in
    static constexpr int FRAME_HIDDEN = 10;  ///< the display is fully hidden from here
    static constexpr int FRAME_HOLD = 11;    ///< full cover, held while the gate waits
    static constexpr int FRAME_END = 18;     ///< last frame: the cover leaves the display
    static constexpr double PARK_X = -3000;  ///< x of the parked cover

    Loading();

  private:
    void park();
};
