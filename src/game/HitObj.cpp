#include "game/HitObj.h"

#include <cmath>
#include <cstdlib>

#include "gimim/Gim.h"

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

HitObj::Side HitObj::side(Angle::Side name) {
    switch (name) {
        case Angle::TOP:
            return {name,  ue_stop,     ue_shurui, ue_rot,    ue_div, ue_type,
                    ue_id, ue_stop_flg, ue_kyori,  ue_startY, nullptr};
        case Angle::BOTTOM:
            return {name,     shita_stop,     shita_shurui, shita_rot,    shita_div, shita_type,
                    shita_id, shita_stop_flg, shita_kyori,  shita_startY, nullptr};
        case Angle::LEFT:
            return {name,         hidari_stop,   hidari_shurui, hidari_rot,
                    hidari_div,   hidari_type,   hidari_id,     hidari_stop_flg,
                    hidari_kyori, hidari_startX, &hidari_ue_Y};
        case Angle::RIGHT:
            break;
    }
    return {name,    migi_stop,     migi_shurui, migi_rot,    migi_div,  migi_type,
            migi_id, migi_stop_flg, migi_kyori,  migi_startX, &migi_ue_Y};
}

void HitObj::Side::empty() {
    stop = bound;
    shurui = KIND_EMPTY;
    rot = 0;
    div = 0;
    type = 0;
}

void HitObj::offer(const Mover& m, const Offer& o) {
    // A panel wall lying flat blocks nothing sideways: its end beside the character clears
    // the side instead.
    const bool lying = o.myType >= Gim::TYPE_WALL && o.myType <= Gim::TYPE_HALF_START &&
                       (o.rot == 0 || o.rot == 180);
    // Side band: the obstacle must reach into the stretch beside the character's upper body;
    // anything lower is stepped onto instead.
    const bool band = o.top < m.bandLow && o.bottom > m.bandHigh;
    const struct {
        Angle::Side name;
        bool meets;   ///< the side is open and the obstacle faces it, nearer than its stop
        double edge;  ///< its edge that faces the character
        int div;
    } rules[] = {
        {Angle::TOP,
         ue_stop_flg == 0 && ue_stop < o.bottom && o.bottom < m.y && m.left < o.right &&
             m.right > o.left,
         o.bottom, o.ue_div},
        // The floor test narrows the character by 2 px on each side, so a corner that only
        // grazes it is no floor.
        {Angle::BOTTOM,
         shita_stop_flg == 0 && shita_stop > o.top && o.top > m.y && m.left + 2 < o.right &&
             m.right - 2 > o.left,
         o.top, o.shita_div},
        {Angle::LEFT, hidari_stop_flg == 0 && hidari_stop < o.right && o.right < m.x && band,
         o.right, o.hidari_div},
        {Angle::RIGHT, migi_stop_flg == 0 && migi_stop > o.left && o.left > m.x && band, o.left,
         o.migi_div},
    };
    for (const auto& r : rules) {
        if (!r.meets) continue;
        Side s = side(r.name);
        if (s.across() && lying) {
            s.empty();
            continue;
        }
        s.stop = static_cast<int>(r.edge);
        s.shurui = o.shurui;
        s.rot = o.rot;
        s.div = r.div;
        s.type = o.myType;
        s.id = o.gimmickID;
        if (s.across() && m.speedY == 0) *s.ue_Y = static_cast<int>(o.top);
    }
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
