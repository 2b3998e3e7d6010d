/*
 * Steps the start hole through one opening and one closing, a frame per _anim_once call. startFlg
 * carries the request and the result, while onceAnimFlg holds the phase: 1 to 3 for opening, 4 and
 * then 0 for closing, after which calls do nothing.
 */
#include "gimim/Gim23.h"

namespace {
constexpr int kOpenCloseFrames = 24;  ///< last frame of the hole's `_in2`
// Frames of the inner clip `_inAnime`: 1 idle (child `_in1`), 2 animating (child `_in2`).
constexpr int kIdle = 1;
constexpr int kAnimating = 2;
constexpr int kClosedLook = 2;  ///< frame of `_in1` before the hole opens
}  // namespace

Gim23::Gim23(int level) : Gim("Gim23") {
    shurui = KIND_START_HOLE;
    isHit = 0;
    if (level >= 7) {
        gotoAndStop(2);
        _inAnime = childClip(*this, "_in2");
    } else {
        _inAnime = childClip(*this, "_in1");
    }
    if (_inAnime) {
        _inAnime->stop();
        if (rt::MovieClip* idle = childClip(*_inAnime, "_in1")) idle->gotoAndStop(kClosedLook);
    }
    onceAnimFlg = 1;
    onceAnimTag = kOpenCloseFrames;
}

void Gim23::_anim_once() {
    if (onceAnimFlg <= 0 || !_inAnime) return;
    // Looked up on each use, after _inAnime has moved to its animating frame, since that frame
    // holds _in2.
    auto anim = [this]() { return childClip(*_inAnime, "_in2"); };
    if (startFlg == ONCE_OPENING) {
        if (onceAnimFlg == 1) {
            onceAnimFlg = 2;
            _inAnime->gotoAndStop(kAnimating);
            if (rt::MovieClip* a = anim()) a->gotoAndStop(1);
        } else if (onceAnimFlg == 2) {
            rt::MovieClip* a = anim();
            // Call 1 shows frame 1, calls 2 to 24 reach frame 24, and call 25 marks the hole open.
            if (a && a->currentFrame() < onceAnimTag) {
                a->gotoAndStop(a->currentFrame() + 1);
            } else {
                onceAnimFlg = 3;
                startFlg = ONCE_OPEN;
                _inAnime->gotoAndStop(kIdle);
            }
        }
    } else if (startFlg == ONCE_CLOSE_REQUEST) {
        // Closing starts only from a finished opening, where onceAnimFlg is 3.
        if (onceAnimFlg == 3) {
            onceAnimFlg = 4;
            _inAnime->gotoAndStop(kAnimating);
            if (rt::MovieClip* a = anim()) a->gotoAndStop(onceAnimTag);
        } else if (onceAnimFlg == 4) {
            rt::MovieClip* a = anim();
            if (a && a->currentFrame() > 1) {
                a->gotoAndStop(a->currentFrame() - 1);
            } else {
                onceAnimFlg = 0;
                startFlg = ONCE_CLOSED;
            }
        }
    }
}
