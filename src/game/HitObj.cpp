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
    constexpr Angle::Side kAll[] = {Angle::TOP, Angle::BOTTOM, Angle::LEFT, Angle::RIGHT};
    for (const Angle::Side n : kAll) {
        Side s = side(n);
        s.kyori = kyori(s.stop, s.across() ? chara.x : chara.y);
    }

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
    for (const Angle::Side n : kAll)
        if (Side s = side(n); s.stop_flg == 0) s.empty();
}
