#pragma once
// A character's four-side contact sensor: per side the nearest obstacle edge facing the
// character and what that obstacle is. The character refreshes it once a frame; the scene
// fills it from the board; the contact rules and position fixes read it.
#include "common/Angle.h"
#include "gimim/Gim.h"
#include "platform/DisplayObject.h"

class HitObj {
  public:
    /// Side numbers used by `shori_num`.
    enum { SIDE_NONE = -1, SIDE_BOTTOM = 1, SIDE_LEFT = 2, SIDE_RIGHT = 3, SIDE_TOP = 4 };
    /// Kind recorded on a side that holds no obstacle.
    static constexpr int KIND_EMPTY = -1;

    // Nearest obstacle edge facing the character: the obstacle's bottom (top side), its top
    // (bottom side), its right (left side), its left (right side). The side's bound when empty.
    int ue_stop = -100;
    int shita_stop = -100;
    int hidari_stop = -100;
    int migi_stop = -100;

    // Kind (`shurui`) of the obstacle; -1 on an empty side.
    int ue_shurui = 0;
    int shita_shurui = 0;
    int hidari_shurui = 0;
    int migi_shurui = 0;

    // Obstacle rotation when recorded, 0..359 (0 for a character and on an empty side).
    int ue_rot = -1;
    int shita_rot = -1;
    int hidari_rot = -1;
    int migi_rot = -1;

    // The obstacle's deadly flag of the same side name; 0 when empty.
    int ue_div = 0;
    int shita_div = 0;
    int hidari_div = 0;
    int migi_div = 0;

    // The obstacle's collision class (`myType`); 0 when empty.
    int ue_type = 0;
    int shita_type = 0;
    int hidari_type = 0;
    int migi_type = 0;

    // The obstacle's `gimmickID`; kept as it was when the side is emptied.
    int ue_id = -1;
    int shita_id = -1;
    int hidari_id = -1;
    int migi_id = -1;

    // 1: the side is frozen (a refresh leaves it alone and a fill skips it).
    int ue_stop_flg = 0;
    int shita_stop_flg = 0;
    int hidari_stop_flg = 0;
    int migi_stop_flg = 0;

    // Distance from the character's centre to the side's stop at the last refresh.
    int ue_kyori = -1;
    int shita_kyori = -1;
    int hidari_kyori = -1;
    int migi_kyori = -1;

    // Bounds: the stop of an empty top, bottom, left, right side.
    int ue_startY = -1;
    int shita_startY = -1;
    int hidari_startX = -1;
    int migi_startX = -1;

    // Top edge of the obstacle last recorded on the left (right) side while the character
    // stood (speedY 0). Written by the fill only; the refresh never clears it.
    int hidari_ue_Y = -100;
    int migi_ue_Y = -100;

    /// Nearest side found by the last refresh (a SIDE_ number above), -1 before the first.
    int shori_num = -1;

    /// One side's fields, by reference.
    struct Side {
        Angle::Side name;
        int &stop, &shurui, &rot, &div, &type, &id, &stop_flg, &kyori, &bound;
        int* ue_Y;  ///< `hidari_ue_Y` or `migi_ue_Y`; none on the top and bottom sides
        /// Back to the bound with nothing recorded; the id stays.
        void empty();
        /// Left or right: its stop is an x.
        bool across() const { return name == Angle::LEFT || name == Angle::RIGHT; }
    };
    Side side(Angle::Side name);

    /// An obstacle as the four-side test sees it: its edges, and what a side records of it.
    struct Offer {
        double top = 0, bottom = 0, left = 0, right = 0;
        int rot = 0;  ///< 0..359
        int shurui = 0, myType = 0, gimmickID = 0;
        int ue_div = 0, shita_div = 0, hidari_div = 0, migi_div = 0;
        /// These edges and rotation, with what a side records of `what` (a gimmick or a
        /// character: its kind, type, id and deadly flags).
        template <class T>
        static Offer of(const T& what, double top, double bottom, double left, double right,
                        int rot) {
            return {top,
                    bottom,
                    left,
                    right,
                    rot,
                    what.shurui,
                    what.myType,
                    what.gimmickID,
                    what.ue_div,
                    what.shita_div,
                    what.hidari_div,
                    what.migi_div};
        }
    };
    /// The four-side test: offers one obstacle to each side that is not frozen. `m` is the
    /// character as the test sees it: its centre x() and y(), its box across left() and
    /// right(), its side band bandLow() and bandHigh() (an obstacle on the left or right must
    /// reach above the one and below the other), and standing() (speedY 0). The scans offer
    /// every obstacle near a character each frame and most meet no side, so each is read only
    /// where a rule needs it.
    template <class Mover>
    void offer(const Mover& m, const Offer& o) {
        if (ue_stop_flg == 0 && ue_stop < o.bottom && o.bottom < m.y() && m.left() < o.right &&
            m.right() > o.left)
            fill(Angle::TOP, o.bottom, o.ue_div, m.standing(), o);
        // The floor test narrows the character by 2 px on each side, so a corner that only
        // grazes it is no floor.
        if (shita_stop_flg == 0 && shita_stop > o.top && o.top > m.y() && m.left() + 2 < o.right &&
            m.right() - 2 > o.left)
            fill(Angle::BOTTOM, o.top, o.shita_div, m.standing(), o);
        // Side band: the obstacle must reach into the stretch beside the character's upper
        // body; anything lower is stepped onto instead.
        if (hidari_stop_flg == 0 && hidari_stop < o.right && o.right < m.x() &&
            o.top < m.bandLow() && o.bottom > m.bandHigh())
            fill(Angle::LEFT, o.right, o.hidari_div, m.standing(), o);
        if (migi_stop_flg == 0 && migi_stop > o.left && o.left > m.x() && o.top < m.bandLow() &&
            o.bottom > m.bandHigh())
            fill(Angle::RIGHT, o.left, o.migi_div, m.standing(), o);
    }

    /// Stores the bounds of the four sides (top yMin, bottom yMax, left xMin, right xMax).
    void _start(const rt::DisplayObject& chara, int yMin, int yMax, int xMin, int xMax);
    /// The per-frame refresh: distances, nearest side, then every unfrozen side emptied.
    /// Only the character's centre is used; the other arguments are the character's own.
    void play_loop(const rt::DisplayObject& chara, int speed, int speedX, int speedY, int width,
                   int height);

  private:
    /// Records the obstacle on a side it meets, its `edge` as the stop; a lying panel wall
    /// empties a left or right side instead.
    void fill(Angle::Side name, double edge, int div, bool standing, const Offer& o);
};

// Inline, as the test itself: a fill that is a call of its own costs the scans a third more.

inline HitObj::Side HitObj::side(Angle::Side name) {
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

inline void HitObj::Side::empty() {
    stop = bound;
    shurui = KIND_EMPTY;
    rot = 0;
    div = 0;
    type = 0;
}

inline void HitObj::fill(Angle::Side name, double edge, int div, bool standing, const Offer& o) {
    Side s = side(name);
    // A panel wall lying flat blocks nothing sideways: its end beside the character clears
    // the side instead.
    if (s.across() && o.myType >= Gim::TYPE_WALL && o.myType <= Gim::TYPE_HALF_START &&
        (o.rot == 0 || o.rot == 180)) {
        s.empty();
        return;
    }
    s.stop = static_cast<int>(edge);
    s.shurui = o.shurui;
    s.rot = o.rot;
    s.div = div;
    s.type = o.myType;
    s.id = o.gimmickID;
    if (s.across() && standing) *s.ue_Y = static_cast<int>(o.top);
}
