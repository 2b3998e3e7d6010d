#pragma once
// A reduced character for the title's demo board and the select screen's walker. It walks,
// turns about, climbs stair steps, falls (unless its gravity is off), dies on deadly sides,
// pole crushes and falls, is pushed clear of turning stairs and can spiral into a point.
#include <memory>
#include <string>

#include "game/HitObj.h"
#include "platform/DisplayObject.h"
#include "platform/MovieClip.h"

class noGameMoveAI : public rt::MovieClip {
  public:
    /// Looks: which art the character wears.
    enum MoveType : int { LOOK_PLAYER = 1, LOOK_ENEMY = 2 };
    /// Facing (`muki`).
    enum Muki : int { MUKI_RIGHT = 1, MUKI_LEFT = 2 };
    /// Moves (`action_type`): none, climbing a step on the left, on the right.
    enum ActionType : int { ACTION_NONE = -1, CLIMB_LEFT = 1, CLIMB_RIGHT = 2 };
    /// Life (`hitFlg`): alive, hit (the title turns a player's 1 into 2), dead (player).
    enum HitFlg : int { ALIVE = 0, HIT = 1, DEAD = 2 };

    // Obstacle kinds the rules name.
    static constexpr int KIND_EMPTY = -1;
    static constexpr int KIND_STEP = 10;
    static constexpr int KIND_GOAL = 11;
    static constexpr int KIND_STICKY = 16;
    static constexpr int KIND_WARP = 22;
    static constexpr int KIND_POLE = 25;
    static constexpr int KIND_BAR_H = 97;
    static constexpr int KIND_BAR_V = 98;
    /// Collision class of countdown-stairs steps.
    static constexpr int TYPE_COUNTDOWN_STAIRS = 5;

    explicit noGameMoveAI(const std::string& symbolName);
    ~noGameMoveAI() override;

    int moveType = LOOK_PLAYER;  ///< see MoveType
    int shurui = -1;             ///< kind as an obstacle: -1 player look, 12 enemy look
    int myType = 0;              ///< a character is no wall
    int myWidth = 28, myHeight = 28;
    int myWidthHalf = 14, myHeightHalf = 14;
    int myHeightHalfHalf = 7;
    int myPanelX = -1, myPanelY = -1;  ///< 1-based panel, -1 off the board (set by the screen)
    bool hanten = false;               ///< turn-about request
    int action = -1;                   ///< 1 while a climb runs, -1 none
    int action_type = ACTION_NONE;     ///< see ActionType
    int muki = MUKI_RIGHT;             ///< see Muki
    int hitFlg = ALIVE;                ///< see HitFlg
    int speedX = 2;                    ///< px per walking frame
    int speedY = 0;                    ///< px per frame, downward positive
    double ochiruCnt = 0;              ///< frames of the current fall or jump
    int kaidanCnt = 0;                 ///< walking frames before another climb may start
    int mae_iniX = 0;                  ///< x of the edge being climbed
    int wall_plus = 1;                 ///< px a wall pushes the character clear
    int actionJump1 = 8;               ///< climb jump speed (upward)
    int actionJump2 = 8;
    int kaiten_mae_degree = 0;  ///< angle (whole degrees) the pushes and the spiral work with
    int kaidan_stop = 0;        ///< 1 while turning stairs push the character
    int kaiten_oshidashi = 0;   ///< push-out side, cleared by the title on a turn's end
    int clearCnt = 0;           ///< frames left at the spiral's point (fps at start)
    int startFlg = 0;           ///< 1 once the spiral reached its point
    int getFlg = 0;             ///< touch request of a countdown-stairs step
    int getID = 0;              ///< id of the floor last stood on
    int noGravFlg = 1;          ///< 1: no gravity (the select walker); the title sets 0
    int animMax_move = 12;      ///< walk cycle frames
    int animMax_hit1 = 17;      ///< death clip frames (player look)
    HitObj hit_bar;

    // As an obstacle: a character kills nothing and pushes nothing.
    int ue_div = 1, shita_div = 1, hidari_div = 1, migi_div = 1;
    int oshidashiFlg = 0;
    int gimmickID = 0;

    /// Frame rate for timings, sensor bounds (top, bottom, left, right).
    void _start(int fps, int yMin, int yMax, int xMin, int xMax);
    /// One frame: walk animation, body, gravity, contact rules.
    void play_loop();
    void play_loop_hitbar();

    int get_ue() const;
    int get_shita() const;
    int get_hidari() const;
    int get_migi() const;
    int get_shita_ashiue() const;  ///< lower limit of the side band (y + 7)
    void ue_set(double v);
    void shita_set(double v);
    void hidari_set(double v);
    void migi_set(double v);

    /// One frame of the clockwise spiral into (tagX, tagY); hides the character at the end.
    void clearAction(double tagX, double tagY);
    /// One push about the turning stairs panel's centre, then the move ends.
    void kaidan_oshidashi(int rot, const rt::DisplayObject& panel, int amount = 15);
    /// 1 when a step of the stairs `kaidanId` is within 2 px on some side.
    int _kaidan_collision(int rot, int kaidanId) const;
    void kaiten_shori(int rot, const rt::DisplayObject& panel, int amount);

    void posCheck();
    void posCheck_kaitenChu();
    bool shurui_notCheck1(int kind) const;
    bool shurui_notCheck2(int kind) const;
    bool kaiten_stop_check(int type) const;

    void shori();
    void shita_shori();
    void ue_shori();
    void hidari_shori();
    void migi_shori();

  protected:
    /// The look clip: the clip itself (player) or its child `_in1` (enemy).
    rt::MovieClip* _in = nullptr;
    rt::MovieClip* walkClip() const;
    rt::MovieClip* deathClip() const;
    void walkAnimation();
    void land(int stop);
    bool standing() const { return speedY == 0; }
    bool freeToMove() const { return action <= 0 && kaidanCnt == 0; }
    void putAround(double cx, double cy, double r, double deg);
};
