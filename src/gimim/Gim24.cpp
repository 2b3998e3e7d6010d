#include "gimim/Gim24.h"

#include <cmath>

#include "common/Angle.h"

namespace {
constexpr int kRespawnFrames = 25;  ///< the respawn animation rests on its last frame
}

Gim24::Gim24(int /*level*/) : Gim("Gim24") {
    shurui = KIND_RESPAWN;
    isHit = 0;
    anim_max2 = kRespawnFrames;
    if (rt::MovieClip* a = childClip(*this, "_in2")) a->stop();
}

void Gim24::_start_plus() {
    if (rt::MovieClip* a = childClip(*this, "_in2")) a->gotoAndStop(anim_max2);
}

void Gim24::_play_loop(const rt::DisplayObject& panel) {
    Gim::_play_loop(panel);
    rt::MovieClip* a = childClip(*this, "_in2");
    if (a && a->currentFrame() < anim_max2) a->gotoAndStop(a->currentFrame() + 1);
}

void Gim24::_one_function(int /*x*/, int /*y*/, int h, int w) {
    if (rt::MovieClip* a = childClip(*this, "_in2")) a->gotoAndStop(1);
    const int r = Angle::norm360(rotation());
    const int h2 = h / 2;
    const int w2 = w / 2;
    switch (r) {
        case 0:  // on the floor: the enemy stands on the hole's bottom edge
            respawnPosX = static_cast<int>(x);
            respawnPosY = get_shita_kotei() - h2;
            break;
        case 90:  // on the left wall
            respawnPosX = get_hidari_kotei() + w2;
            respawnPosY = static_cast<int>(y);
            break;
        case 180:  // on the ceiling
            respawnPosX = static_cast<int>(x);
            respawnPosY = get_ue_kotei() + h2;
            break;
        case 270:  // on the right wall
            respawnPosX = get_migi_kotei() - w2;
            respawnPosY = static_cast<int>(y);
            break;
        default:  // mid-turn: keep the last point
            break;
    }
}
