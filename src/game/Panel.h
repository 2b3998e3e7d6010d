#pragma once
// One turning tile of the board: its wall type per side, the corner marks of the wall-end
// extension, its stairs marks and whether a tap may turn it. Its rotation is its turn state.
#include "platform/MovieClip.h"

class Panel : public rt::MovieClip {
  public:
    /// Side wall types.
    enum WallType {
        WALL_NONE = 0,
        WALL_FULL = 1,
        WALL_HALF_END = 2,    ///< half wall on the clockwise-end half of the side
        WALL_HALF_START = 3,  ///< half wall on the clockwise-start half of the side
    };

    /// level 7 or more takes the red look.
    explicit Panel(int level = 0);

    int ue_ok = WALL_NONE;      ///< top side
    int shita_ok = WALL_NONE;   ///< bottom side
    int hidari_ok = WALL_NONE;  ///< left side
    int migi_ok = WALL_NONE;    ///< right side

    // Corner marks of the wall-end extension (0 or 1), written and read by that pass alone.
    int ue_hidari_check = 0;
    int ue_migi_check = 0;
    int shita_hidari_check = 0;
    int shita_migi_check = 0;
    int hidari_ue_check = 0;
    int hidari_shita_check = 0;
    int migi_ue_check = 0;
    int migi_shita_check = 0;

    int kaidan_area = 0;  ///< 1 when the panel holds stairs
    int kaidan_x = 0;     ///< grid column of the stairs' anchor cell
    int kaidan_y = 0;     ///< grid row of the stairs' anchor cell
    int kaidan_id = 0;    ///< gimmickID of the panel's stairs
    int spin_ok_flg = 1;  ///< a tap may turn the panel only while 1

    /// After a clockwise quarter turn: each side's wall type moves one side on.
    void okChange();
    /// Records a wall of this type standing at this rotation (degrees).
    void check(int type, double rotation);
    /// A stairs panel has no side walls.
    void kaidan_check(double rotation);
    void wall_kaidan_set(int top, int bottom, int left = 0, int right = 0);
    /// A fully grown extending pole turns part of the panel's edge into wall.
    void nobita_block(double rotation, int isLeftFlg, int isRightFlg);
    /// 1 when one of the two is 2 and the other 3 (two halves make a full wall), else `now`.
    static int left_right_fusion(int old, int now);

  private:
    bool red_ = false;  ///< the red look's art
    /// Shades the tile just inside a wall of this type standing at this rotation of the
    /// panel's own frame, so that the wall reads as this tile's edge and not the neighbour's.
    /// The shade is the tile's art: it turns with the panel as the wall does.
    void addWallShade(int type, int rotation);
};
