#include "game/HitObj.h"

#include <cmath>
#include <cstdlib>

namespace {
/// Whole-pixel distance between a stop and a centre coordinate.
int kyori(int stop, double centre) { return std::abs(static_cast<int>(std::trunc(stop - centre))); }
}  // namespace

void HitObj::_start(const rt::DisplayObject& /*chara*/, int yMin, int yMax, int xMin, int xMax) {
    ue_startY = yMin;
    shita_startY = yMax;
    hidari_startX = xMin;
    migi_startX = xMax;
}

void HitObj::play_loop(const rt::DisplayObject& chara, int /*speed*/, int /*speedX*/,
                       int /*speedY*/, int /*width*/, int /*height*/) {
    // Distances to what the previous fill left (or frozen records, or bounds).
    ue_kyori = kyori(ue_stop, chara.y);
    shita_kyori = kyori(shita_stop, chara.y);
    hidari_kyori = kyori(hidari_stop, chara.x);
    migi_kyori = kyori(migi_stop, chara.x);

    // Nearest side; on equal distances bottom beats left beats right beats top.
    shori_num = SIDE_BOTTOM;
    int best = shita_kyori;
    if (hidari_kyori < best) {
        shori_num = SIDE_LEFT;
        best = hidari_kyori;
    }
    if (migi_kyori < best) {
        shori_num = SIDE_RIGHT;
        best = migi_kyori;
    }
    if (ue_kyori < best) shori_num = SIDE_TOP;

    // Empty every side that is not frozen; the ids stay as they were.
    if (ue_stop_flg == 0) {
        ue_stop = ue_startY;
        ue_shurui = KIND_EMPTY;
        ue_rot = 0;
        ue_div = 0;
        ue_type = 0;
    }
    if (shita_stop_flg == 0) {
        shita_stop = shita_startY;
        shita_shurui = KIND_EMPTY;
        shita_rot = 0;
        shita_div = 0;
        shita_type = 0;
    }
    if (hidari_stop_flg == 0) {
        hidari_stop = hidari_startX;
        hidari_shurui = KIND_EMPTY;
        hidari_rot = 0;
        hidari_div = 0;
        hidari_type = 0;
    }
    if (migi_stop_flg == 0) {
        migi_stop = migi_startX;
        migi_shurui = KIND_EMPTY;
        migi_rot = 0;
        migi_div = 0;
        migi_type = 0;
    }
}
