/*
 * Plays a pole's growth clip one frame per _play_loop call and lengthens the pole's box along with
 * it. Growth runs only while the panel rests at a right angle, pushOn is 0 and _inAnime stands on
 * the frame that holds the clip. Two positions move together: x and y for the panel's present
 * turn, initX and initY for the starting one. Once the clip is at its end, the next call settles
 * the length and sets anim_endFlg, which ends the growth.
 */
#include "gimim/Gim25.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Angle.h"

namespace {
constexpr int kGrowFrames = 56;  ///< frames of the growth clip
constexpr int kMinLength = 116;  ///< floor's inner face to the opposite panel edge
constexpr int kGrowFrame = 2;    ///< frame of `_inAnime` that holds the growth clip
}  // namespace

Gim25::Gim25(int level) : Gim("Gim25") {
    shurui = KIND_POLE;
    anim_max1 = kGrowFrames;
    oshidashiFlg = 1;
    if (level >= 7) {
        gotoAndStop(2);
        _inAnime = childClip(*this, "_in2");
    } else {
        _inAnime = childClip(*this, "_in1");
    }
    if (_inAnime) _inAnime->stop();
}

void Gim25::_play_loop(const rt::DisplayObject& panel) {
    Gim::_play_loop(panel);
    if (pushOn != 0 || anim_endFlg != ANIM_END_NONE || !_inAnime) return;
    const int r = Angle::norm360(rotation());
    if (r % 90 != 0) return;                             // the panel is mid-turn
    if (_inAnime->currentFrame() != kGrowFrame) return;  // not triggered by the scene yet
    rt::MovieClip* grow = childClip(*_inAnime, "_in1");
    if (!grow) return;
    if (grow->currentFrame() < anim_max1) {
        grow->gotoAndStop(grow->currentFrame() + 1);
        // Grow 2 px at the free end; the foot stays put.
        switch (r) {
            case 0:
                // With y 100 and height 10 the bottom edge is at 105; y 99 and height 12 keep it
                // there.
                y -= 1;
                myHeight += 2;
                break;
            case 90:
                x += 1;
                myWidth += 2;
                break;
            case 180:
                y += 1;
                myHeight += 2;
                break;
            default:
                x -= 1;
                myWidth += 2;
                break;
        }
        // This shift follows the starting turn, not r: with startSpin 0 and r 90, x and initY
        // change.
        switch (startSpin % 360) {
            case 0:
                initY -= 1;
                break;
            case 90:
                initX += 1;
                break;
            case 180:
                initY += 1;
                break;
            default:
                initX -= 1;
                break;
        }
        _Re_size();
        // atan2 gives radians, but the field takes whole degrees, cut toward zero.
        startMcRad = static_cast<int>(std::atan2(initY - myPanelPosY, initX - myPanelPosX) * 180.0 /
                                      std::numbers::pi);
    } else {
        if (r == 0 || r == 180)
            myHeight = std::max(myHeight, kMinLength);
        else
            myWidth = std::max(myWidth, kMinLength);
        _Re_size();
        anim_endFlg = ANIM_END_DONE;
    }
}
