#pragma once
// Base of every board object that sits on a panel or on the board's outer frame: walls,
// frame pieces, stairs, holes, pads, spikes, warps, the pole and the all-spin button.
// A gimmick is passive: it holds its collision box, kind, collision class, side flags and
// looks, places itself on its panel, follows the panel's turns and steps its own looks
// when asked. It never calls a scene; the scenes read and write its public fields.
//
// Coordinates are board pixels (y grows downward); rotations are degrees clockwise.
#include <functional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

class Gim : public rt::MovieClip {
  public:
    /// shurui values: the kind, by class number.
    enum Kind : int {
        KIND_WALL = 2,               ///< full wall (Gim2)
        KIND_HALF_WALL_A = 3,        ///< half wall on the clockwise-end half (Gim3)
        KIND_HALF_WALL_B = 4,        ///< half wall on the clockwise-start half (Gim4)
        KIND_STAIRS = 9,             ///< stairs (Gim9)
        KIND_STEP = 10,              ///< stair step (Gim10)
        KIND_GOAL = 11,              ///< goal hole (Gim11)
        KIND_SPIKE_STRIP = 14,       ///< spike strip (Gim14)
        KIND_SIDE_SPIKE = 15,        ///< side spike (Gim15)
        KIND_STICKY = 16,            ///< sticky pad (Gim16)
        KIND_JUMP = 17,              ///< jump pad (Gim17)
        KIND_COUNTDOWN_STAIRS = 18,  ///< countdown stairs (Gim18)
        KIND_DRIPPER = 19,           ///< poison dripper (Gim19)
        KIND_WARP = 22,              ///< warp (Gim22)
        KIND_START_HOLE = 23,        ///< start hole (Gim23)
        KIND_RESPAWN = 24,           ///< respawn hole (Gim24)
        KIND_POLE = 25,              ///< extending pole (Gim25)
        KIND_SPIN_BUTTON = 26,       ///< all-spin button (Gim26)
        KIND_ENEMY = 90,             ///< the enemy character (Gim12)
        KIND_CORNER = 96,            ///< frame corner (Gim96)
        KIND_BAR_H = 97,             ///< frame bar above or below the panels (Gim97)
        KIND_BAR_V = 98,             ///< frame bar beside the panels (Gim98)
    };
    /// myType values (collision class).
    enum MyType {
        TYPE_NONE = 0,
        TYPE_WALL = 1,        ///< full wall
        TYPE_HALF_END = 2,    ///< half wall on the clockwise-end half of its side
        TYPE_HALF_START = 3,  ///< half wall on the clockwise-start half of its side
        TYPE_KAIDAN = 4,      ///< stairs and their steps
        TYPE_CNT_KAIDAN = 5,  ///< countdown stairs and their steps
        TYPE_WARP = 6,
    };
    /// Goal and start hole: startFlg values.
    enum OnceStat {
        ONCE_OPENING = 0,
        ONCE_OPEN = 1,
        ONCE_CLOSE_REQUEST = 2,  ///< set by the scene
        ONCE_CLOSED = 3,
    };
    /// Pole: anim_endFlg values.
    enum AnimEnd {
        ANIM_END_NONE = 0,  ///< idle or growing
        ANIM_END_DONE = 1,  ///< fully grown
        ANIM_END_WALL = 2,  ///< handed to its panel as wall (set by the scene)
    };

    /// Builds the art from the library symbol `symbolName` and measures its drawn size
    /// (before a kind adds its pictures) into the box.
    explicit Gim(const std::string& symbolName);
    ~Gim() override;

    // Collision box centred on (x, y); halves and quarters truncated.
    int myHeight = 0;
    int myHeightHalf = 0;
    int myHeightQuarter = 0;
    int myWidth = 0;
    int myWidthHalf = 0;
    int myWidthQuarter = 0;
    int tateWallWidth = 4;   ///< thickness of a panel wall (vertical)
    int yokoWallHeight = 4;  ///< thickness of a panel wall (horizontal)
    // Deadly sides: 1 kills the player when this is the nearest obstacle on the player's
    // top, bottom, left or right side. Never harms enemies.
    int ue_div = 0;
    int shita_div = 0;
    int hidari_div = 0;
    int migi_div = 0;
    int myPanelY = 0;     ///< 1-based panel row; 0 for frame pieces and outside holes
    int myPanelX = 0;     ///< 1-based panel column; 0 for frame pieces and outside holes
    int myPanelPosY = 0;  ///< centre of its panel, recorded when placed
    int myPanelPosX = 0;
    int shurui = 0;          ///< kind: the class number
    int myType = TYPE_NONE;  ///< see MyType
    int initX = 0;           ///< placement point, from which every turn derives the position
    int initY = 0;
    int isHit = 1;         ///< 1 solid (the scans see it), 0 not solid
    int targetX = 0;       ///< stair step: grid column of its stairs
    int targetY = 0;       ///< stair step: grid row of its stairs
    int startMcRad = 0;    ///< angle panel centre -> placement point, whole degrees
    int ue_bar = 0;        ///< 1: a wall standing on the panel's top side
    int migi_bar = 0;      ///< ... right side
    int shita_bar = 0;     ///< ... bottom side
    int hidari_bar = 0;    ///< ... left side
    int targetFrame = 0;   ///< extension look a wall is heading for (1..12, 0 none yet)
    int oshidashiFlg = 0;  ///< 1: pushes characters out of its way while its panel turns
    int startSpin = 0;     ///< start rotation: 0, 90, 180, 270 (sheet steps: 360, 450)
    int initRotZ = 0;      ///< rotation when placed, as read back (-90 for 270)
    int nextRot = 0;       ///< facing (0, 90, 180, 270) once the running turn ends
    int gimmickID = 0;     ///< grid identity set by the builder
    int gimmick_cnt = 0;   ///< countdown stairs: the count
    int warpNo = 0;        ///< 1 first, 2 second of its pair
    int warpType = 0;      ///< pair colour 1..3
    int nextWarpY = 0;     ///< grid row of the partner warp
    int nextWarpX = 0;     ///< grid column of the partner warp
    int anim_max1 = 0;     ///< pole: frames of its growth (56)
    int anim_max2 = 0;     ///< respawn hole: frames of its animation (25)
    int pushOn = 1;        ///< once-only trigger state (jump pad, pole, all-spin button)
    int respawnPosX = 0;   ///< respawn hole: where a respawning enemy is placed
    int respawnPosY = 0;
    int anim_endFlg = ANIM_END_NONE;    ///< see AnimEnd
    rt::MovieClip* _inAnime = nullptr;  ///< inner animation clip (goal, holes, pole)
    int startFlg = ONCE_OPENING;        ///< see OnceStat
    int onceAnimFlg = 0;                ///< step of the open/close animation (1..4), 0 done
    int onceAnimTag = 0;                ///< last frame of the open/close animation (24)
    rt::MovieClip* onceAnim = nullptr;  ///< goal: its looping inner clip
    rt::MovieClip* bounobashi_effect1 = nullptr;  ///< wall: effect at its -x end
    rt::MovieClip* bounobashi_effect2 = nullptr;  ///< wall: effect at its +x end
    int move_hitFlg = 0;                          ///< sticky pad in use
    int hari_deruFlg = 0;                         ///< 1 on a countdown stairs and its steps
    int checkDistance = 0;    ///< distance placement point -> panel centre; the push radius
    int oshidashi_witdh = 0;  ///< push box of a turning gimmick
    int oshidashi_height = 0;
    int isLeftFlg = 0;   ///< sticky pad / pole: sits at the left end (own upright frame)
    int isRightFlg = 0;  ///< sticky pad / pole: sits at the right end (own upright frame)
    int delete_cnt = 0;  ///< sticky pad: frames of hold left
    int coolTime = 0;    ///< sticky pad: frames of absence left after the hold
    int nowFrame = 0;    ///< extension look a wall shows (0 before the first choice)

    /// Recomputes halves and quarters from myWidth and myHeight.
    void _Re_size();
    /// Measures the drawn size now (pictures included, hidden ones too) into the box.
    void _start_size_change();
    /// Completes a quarter turn: x, y to whole pixels (halves upward), width and height swap.
    void size_change();

    int get_ue_kotei() const;
    int get_shita_kotei() const;
    int get_hidari_kotei() const;
    int get_migi_kotei() const;
    int get_ue() const { return get_ue_kotei(); }
    int get_shita() const { return get_shita_kotei(); }
    int get_hidari() const { return get_hidari_kotei(); }
    int get_migi() const { return get_migi_kotei(); }

    /// Puts a wall against its panel side (after _wall_start) and sets its side flag.
    void wall_move(const rt::DisplayObject& panel, int panelSize);
    /// Sizes a wall by kind and turns it to the side startSpin names.
    void _wall_start(const rt::DisplayObject& panel, double rotZ, int mR = 0);
    /// Places a cell gimmick on its panel by kind and startSpin; rotZ is not used.
    void _start(const rt::DisplayObject& panel, double rotZ, int panelSize);
    virtual void _start_plus();
    /// Countdown stairs: a quarter turn of its panel completed.
    virtual void cnt_down();
    /// Follows the turning panel: rotZ its rotation now, mR its rotation when the turn began.
    /// gameStat 2 or 6 (a turn running) also sets the push box; allRotFlg 1 for a half turn.
    void _kaiten(const rt::DisplayObject& panel, double rotZ, int mR, int gameStat = 0,
                 int allRotFlg = 0);
    /// Push box for a turn k degrees (1..90) into its quarter.
    void sabun_set(int k);
    virtual void plus_kaiten();
    /// Turns the wall-side flags a quarter clockwise.
    void bar_change();
    /// Turns the deadly-side flags a quarter clockwise.
    void div_change();
    /// One step of a wall's extension look toward targetFrame.
    void nextAnim();
    /// Shows the targetFrame look at once.
    void nextAnim_start();
    void bou_nobashi_effect_reset1();
    void bou_nobashi_effect_reset2();
    void bou_nobashi_effect_end1();
    void bou_nobashi_effect_end2();
    virtual void _cnt_kaidan_toge();
    /// One step of the one-shot open or close animation (the goal's here).
    virtual void _anim_once();
    /// Shows look number no.
    virtual void visibleChange(int no);
    /// Per-frame step; the base runs the sticky pad's cycle.
    virtual void _play_loop(const rt::DisplayObject& panel);
    /// An enemy of height h and width w starts to respawn here.
    virtual void _one_function(int x, int y, int h, int w);

  private:
    struct PanelFrame;
    /// The start placement on its panel, by kind.
    void placeOnPanel(const PanelFrame& f);
    /// The panel side a gimmick lies against.
    enum Side : int { SIDE_FLOOR, SIDE_LEFT, SIDE_CEILING, SIDE_RIGHT };
    int sideOf(bool floorOtherwise) const;
    void placeOnSide(const PanelFrame& f, int side,
                     const std::function<double(double, double)>& along);
    void placeGoal(const PanelFrame& f);
    void placeAgainstSide(const PanelFrame& f);
    void placeSideSpike(const PanelFrame& f);
    void placeAtWallEnd(const PanelFrame& f);
    void placeJumpPad(const PanelFrame& f);
    void placeInCorner(const PanelFrame& f);
    void placeRespawnHole(const PanelFrame& f);
    void placeButton(const PanelFrame& f);

  protected:
    /// Picture "G<no>", or "L<no>" when red, from the shared picture cache.
    static rt::BitmapDataPtr gimPicture(int no, bool red);
    /// Adds a bitmap of `pic` drawn w by h, then turned rot degrees clockwise, centred on
    /// (cx, cy) of this clip.
    rt::Bitmap* addLook(const rt::BitmapDataPtr& pic, double w, double h, double cx = 0,
                        double cy = 0, bool shown = true, double rot = 0);
    /// Looks as built by a kind, indexed from 1 (slot 0 unused).
    std::vector<rt::Bitmap*> looks_;
    /// Shows look no of looks_ and hides the others.
    void showOnly(int no);
    /// Wall looks 1..12 from one picture: base length, and which ends may lengthen
    /// (+x is the wall's clockwise end). Look 1 shows.
    void buildWallLooks(const rt::BitmapDataPtr& pic, int base, bool plusEnd, bool minusEnd);
    /// Wall effect clips: rest them, red inner art on red boards, and keep the named ones.
    void setupWallEffects(bool red, bool hasMinusEnd, bool hasPlusEnd);
    /// A named child clip, or nullptr.
    rt::MovieClip* childClip(rt::DisplayObjectContainer& parent, const std::string& n) const;
};
