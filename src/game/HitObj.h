#pragma once
// A character's four-side contact sensor: per side the nearest obstacle edge facing the
// character and what that obstacle is. The character refreshes it once a frame; the scene
// fills it from the board; the contact rules and position fixes read it.
#include "common/Angle.h"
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

    /// Nearest side found by the last refresh (see Side), -1 before the first.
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
    /// The character as the four-side test sees it: its centre, its box across, the side band
    /// (an obstacle on the left or right must reach above bandLow and below bandHigh).
    struct Mover {
        double x = 0, y = 0, left = 0, right = 0, bandLow = 0, bandHigh = 0;
        int speedY = 0;
    };
    /// The four-side test: offers one obstacle to each side that is not frozen.
    void offer(const Mover& m, const Offer& o);

    /// Stores the bounds of the four sides (top yMin, bottom yMax, left xMin, right xMax).
    void _start(const rt::DisplayObject& chara, int yMin, int yMax, int xMin, int xMax);
    /// The per-frame refresh: distances, nearest side, then every unfrozen side emptied.
    /// Only the character's centre is used; the other arguments are the character's own.
    void play_loop(const rt::DisplayObject& chara, int speed, int speedX, int speedY, int width,
                   int height);
};
