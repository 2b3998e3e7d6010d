/*
 * Picks the goal's inner clip by level and holds it still, ready for the inherited one-shot open
 * and close animation to step through.
 */
#include "gimim/Gim11.h"

namespace {
constexpr int kOpenCloseFrames = 24;  ///< last frame of the open/close animation
}

Gim11::Gim11(int level) : Gim("Gim11") {
    shurui = KIND_GOAL;
    if (level >= 7) {
        gotoAndStop(2);
        _inAnime = childClip(*this, "_in2");
    } else {
        _inAnime = childClip(*this, "_in1");
    }
    if (_inAnime) {
        _inAnime->stop();
        onceAnim = childClip(*_inAnime, "_in");
    }
    onceAnimFlg = 1;
    onceAnimTag = kOpenCloseFrames;
}
