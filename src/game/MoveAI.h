#pragma once
// Base of the game's two characters (the player and the enemy): a timeline clip whose
// display position is the centre of its 28 x 28 box. It walks, turns about, climbs, hops,
// is thrown, falls, is held, rides poles, warps and dies by itself from what its sensor
// holds. It never calls the scene: the scene reads and writes its fields.
#include <memory>
#include <string>

#include "game/HitObj.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

class MoveAI : public rt::MovieClip {
  public:
    /// hitFlg values.
    enum HitFlg {
        HIT_ALIVE = 0,
        HIT_HIT = 1,
        HIT_FELL = 2,  ///< player: fell off the board; enemy: respawning
        HIT_ANIM_HIT = 3,
        HIT_ANIM_FELL = 4,
        HIT_DONE = 5,
    };
    /// action_type values.
    enum ActionType {
        ACT_NONE = -1,
        ACT_WARP = 0,  ///< set by the scene on warp entry
        ACT_CLIMB_LEFT = 1,
        ACT_CLIMB_RIGHT = 2,
        ACT_HOP = 3,
        ACT_THROW = 4,
    };
    /// Look frames of the look clip `_in`.
    enum Look {
        LOOK_WALK = 1,
        LOOK_SPIN = 2,
        LOOK_WARP = 3,
        LOOK_HIT = 4,
        LOOK_FELL = 5,
        LOOK_HELD = 6
    };

    explicit MoveAI(const std::string& symbolName);
    ~MoveAI() override;

    // Per-class constants (set by the subclass constructors).
    int moveType = 0;        ///< 1 player, 2 enemy
    int animMax_move = 12;   ///< walk cycle frames
    int animMax_clear = 26;  ///< goal spin frames
    int animMax_warp = 20;   ///< warp clip frames
    int animMax_hit1 = 17;   ///< hit death frames
    int animMax_hit2 = 17;   ///< fall death (player) / emerge (enemy) frames
    /// The look clip: a child of the player (per poison level) or the enemy clip itself.
    rt::MovieClip* _in = nullptr;

    // Position and box (x, y of the display object are the box centre).
    int myWidth = 28;
    int myHeight = 28;
    int myWidthHalf = 14;
    int myHeightHalf = 14;
    int myHeightHalfHalf = 7;
    int myPanelX = 0;  ///< 1-based panel column, -1 off the board, 0 before first set
    int myPanelY = 0;  ///< 1-based panel row, -1 off the board, 0 before first set
    HitObj hit_bar;    ///< the sensor

    // Motion.
    int speedX = 2;        ///< px per walking frame
    int speedY = 0;        ///< px per frame, downward positive
    double ochiruCnt = 0;  ///< frames of the current fall or jump, 0 while standing
    enum Muki : int { MUKI_RIGHT = 1, MUKI_LEFT = 2 };
    int muki = 1;          ///< facing: 1 right (+x), 2 left
    int start_muki = 1;    ///< enemy: facing at start and after each respawn
    bool hanten = false;   ///< turn-about request
    int action = -1;       ///< 1 while a move runs, -1 none
    int action_type = -1;  ///< see ActionType
    int kaidanCnt = 0;     ///< walking frames before a new climb or hop is allowed
    int mae_iniX = 0;      ///< x of the edge being climbed
    int wall_plus = 1;     ///< px by which a wall pushes a character clear
    int actionJump1 = 8;   ///< climb jump speed
    int actionJump2 = 8;   ///< hop jump speed
    int actionJump3 = 24;  ///< jump pad throw speed
    int moveCnt = 1;       ///< enemy walk picture 1..3

    // Life.
    int hitFlg = 0;             ///< see HitFlg
    int hitEnshutsuFlg = 0;     ///< 1: spike death (no sinking, no moves)
    int isHit = 1;              ///< 1: others and the scene's contact tests can meet it
    int clearFlg = -1;          ///< -1, 1 once the goal was touched
    int clearCnt = 0;           ///< frames to rest at the goal centre
    int gameOverCnt = 0;        ///< frames to wait after a death animation
    int startFlg = 0;           ///< intro progress: player 0, 2 at the drop; enemy 0, 1
    int kaiten_speed = 10;      ///< start spiral angle step, degrees
    int kaiten_mae_degree = 0;  ///< angle the spirals and pushes work with, whole degrees
    int respawnX = 0;           ///< grid column of the start / respawn hole
    int respawnY = 0;           ///< grid row of the start / respawn hole
    int respawnFlg = 0;         ///< set by the scene once it began an enemy's respawn
    int maxFps = 24;            ///< frame rate given to _start

    // Requests to the scene.
    int getFlg = 0;         ///< 1: touch request for the gimmick getID
    int getID = 0;          ///< gimmickID of the touched gimmick
    int oni_hakkenFlg = 0;  ///< enemy: 1 while chasing the player

    // Sticky hold.
    int stopCnt = 0;          ///< frames left held
    int stopCntMax = 24;      ///< hold length (fps)
    int hit_gimmick_id = 0;   ///< pad that holds or last held the character, 0 after a hold
    int stopTargetX = 0;      ///< grid column of the holding pad
    int stopTargetY = 0;      ///< grid row of the holding pad
    double nenchekuSetX = 0;  ///< offset along the pad
    double nenchekuSetY = 0;  ///< distance off the pad

    // Pole ride.
    int nobiruFlg = 0;  ///< 1 while riding a growing pole

    // Warp.
    int warpFlg = 0;      ///< 0 free, 1 entering, 2 jumping, 3 leaving, 4 cool-down
    int warpCnt = 0;      ///< warp clip state: 0 none, 1 start, 2 entering, 3 leaving
    int intervalCnt = 0;  ///< cool-down frames
    int startWarpX = 0;
    int startWarpY = 0;
    int nextWarpX = 0;
    int nextWarpY = 0;
    double warpPosX = 0;
    double warpPosY = 0;
    int warpKaitenSukima = 0;  ///< px left between the leading edge and the warp edge

    // Turns.
    int kaidan_stop = 0;       ///< 1 while a turning panel pushes it (play_loop is skipped)
    int kaiten_oshidashi = 0;  ///< push-out side 0..4
    int ue_kantsu = 0;
    int shita_kantsu = 0;
    int hidari_kantsu = 0;
    int migi_kantsu = 0;

    // As an obstacle in another character's sensor.
    int shurui = 0;  ///< -1 player, 90 enemy
    int myType = 0;
    int ue_div = 1;
    int shita_div = 1;
    int hidari_div = 1;
    int migi_div = 1;
    int oshidashiFlg = 0;
    int gimmickID = 0;
    int myNum = 0;  ///< enemy: index in the scene's enemy list

    // Poison (player).
    int poisonFlg = 0;      ///< level 0..3
    int poisonCnt = 0;      ///< frames left of the level
    int poisonCntMax = 48;  ///< 2 x fps

    // Movement and animation.
    /// Enemy pictures: shows picture n (1..4) alone; 5 hides all.
    void visibleChange(int n);
    void _start(int fps, int yMin, int yMax, int xMin, int xMax);
    void _start_play_loop(double tagX = 0, double tagY = 0);
    void ue_set(double v);
    void shita_set(double v);
    void hidari_set(double v);
    void migi_set(double v);
    void play_loop_hitbar();
    void clearAction(double tagX, double tagY);
    void startAction(double tagX, double tagY);
    virtual void player_gameOver();
    virtual void play_loop(int gameStat = 0, int targetPanelY = -1, double targetPosX = -1);

    // Turns and warps (panel, gimmick, pad and warp are read for x, y and rotation only).
    void kaidan_oshidashi(int rot, const rt::DisplayObject& panel, int amount = 0);
    void kaiten_shori(int rot, const rt::DisplayObject& panel, int amount);
    int _kaidan_collision(int rot, int stairsId);
    void collision_bui_shori(int side, const rt::DisplayObject& gimmick, double w, double h);
    /// kaidan_shori_oshidashi distances that name no gimmick: set the character out a little,
    /// or draw it in a little.
    static constexpr int PUSH_SET_OUT = 0;
    static constexpr int PUSH_DRAW_IN = -1;
    void kaidan_shori_oshidashi(const rt::DisplayObject& panel, int distance = PUSH_SET_OUT);
    void _kaiten(const rt::DisplayObject& panel);
    void _nenchaku_kaiten(const rt::DisplayObject& pad, double w, double h);
    void warp_pos(const rt::DisplayObject& warp, double h, double w);
    bool warp_end_check(double wy, double wx, double h, double w, double rot);

    // Contact rules and position fixes.
    void shori();
    void shita_shori(int stop, int kind, int rot, int div, int type);
    void hidari_shori(int stop, int kind, int rot, int div);
    void migi_shori(int stop, int kind, int rot, int div);
    void ue_shori(int stop, int kind, int rot, int div);
    void posCheck();
    void posCheck_kaitenChu();
    bool shurui_notCheck1(int kind);
    bool shurui_notCheck2(int kind);
    bool kaiten_stop_check(int type);
    void hit_bar_get_check();

  protected:
    /// Shows look frame f of `_in`; returns its animation child (`_in<f>`), if any.
    rt::MovieClip* showLook(int f);
    /// The animation child `_in<f>` of the look clip's current frame, if any.
    rt::MovieClip* lookChild(int f) const;
    /// One frame of the walk cycle in the present facing.
    void walkAnim();
    /// Mirrors the walking art (walk child or enemy pictures) for the present facing.
    void faceWalkArt();
    /// The gravity test: free space, a goal hole or a warp not lying flat below.
    bool hasRoomBelow() const;
    /// One gravity step: move by speedY, then accelerate up to the fall limit.
    void gravityStep();
    // The steps of play_loop.
    void spotPlayer(int targetPanelY, double targetPosX);
    void playerDeathStep();
    void enemyDeathStep();
    void respawnReset();
    void bodyStep(int gameStat, bool enemy);
    void warpStep();
    void heldStep(bool enemy);
    void actionStep();
    void turnAbout();
    void walkStep();
    void fallStep();
    void countersStep();
    /// Enemy walk and held pictures 1..4 (index 0 unused), made by _start.
    std::shared_ptr<rt::Bitmap> oniPics[5];
};
