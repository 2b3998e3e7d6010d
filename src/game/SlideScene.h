#pragma once
// The game scene: one stage from its board build to its result. The constructor builds the
// board from the current stage sheet; play_loop drives the whole stage once a frame through
// gameStat. Characters and gimmicks never call the scene: the scene reads and writes their
// fields and calls their operations in a fixed order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/MyUtil.h"
#include "game/BoardScene.h"
#include "game/Collision.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "system/IFScene.h"

class Gim;
class Gim12;
class Gim20;
class MoveAI;
class Player;
class Panel;
class TapPanel;
class Haikei;
class ClearPop;
class PousePop;
class TutorialPop;
class Main;

class SlideScene : public BoardScene, public IFScene {
  public:
    /// gameStat values.
    enum GameStat {
        STAT_START = 0,     ///< start sequence
        STAT_PLAY = 1,      ///< playing
        STAT_TURN = 2,      ///< quarter turn
        STAT_CLEAR = 3,     ///< cleared
        STAT_GAMEOVER = 4,  ///< game over
        STAT_PAUSE = 5,     ///< paused
        STAT_ALLSPIN = 6,   ///< all-panel half turn
    };
    /// startFlg values (steps of the start sequence).
    enum StartStep {
        START_PLAYER = 0,  ///< the player comes out of its hole
        START_ONI = 1,     ///< the enemies come out
        START_GOAL = 2,    ///< the goal opens
        START_COUNT = 3,   ///< count-down, or the tutorial's intro
    };

    /// Builds the board of stage `nextStage` of Pro. Throws StageSheetError for a sheet that
    /// cannot be played (the message names the stage and the sheet line).
    SlideScene();
    ~SlideScene() override;
    /// The scene controller's record of this class. A stage sheet that cannot be played is
    /// reported on standard error and the app goes back to the title.
    static const SceneClass& sceneClass();

    // ---- Scene protocol ----
    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    // ---- Game state and frame loop ----
    int gameStat = STAT_START;             ///< see GameStat
    int tmpGameStat = STAT_START;          ///< state to resume from the pause pop-up
    int startFlg = START_PLAYER;           ///< see StartStep
    int startCnt = 36;                     ///< count-down frames left
    int startCountSoundFlg = 0;            ///< count-down sounds played so far (0..3)
    int MaxFps = 24;                       ///< frames per clock second (count-down, clock, drops)
    int time_count = 0;                    ///< frames since the clock's last whole second
    int time_max_byou = 0;                 ///< the clock, whole seconds
    static constexpr int max_time = 5999;  ///< the clock stops here (99:59)
    int moveNumberY = 0;                   ///< panel row being turned, 0 when none
    int moveNumberX = 0;                   ///< panel column being turned, 0 when none
    int moveRotation = -1;                 ///< turning panel's rotation at the tap
    /// 1 while a quarter turn moves; degrees still to go in a half turn; 0 otherwise.
    int panelMoveChecker = 0;
    int kaiten = 0;            ///< settle-frame count of a turn (0 while turning, then 1..4)
    int allspin_yoyaku = 0;    ///< reserved all-panel half turns
    double dis_height_sa = 0;  ///< spare display height: displaynHeight - stageHeight
    int red_level_flg = 0;     ///< board look: 7 or more is the red look
    double playScale = 1;      ///< board clip scale

    // ---- Board geometry (board pixels; the rest is the board scene's) ----
    int spaceSize = 9;  ///< inset of the playing area (strip + gap)

    // ---- Lists (1-based; index 0 unused) ----
    std::vector<std::shared_ptr<Gim12>> instancesOniObj;   ///< enemies [1..oniCount - 1]
    int oniCount = 1;                                      ///< one past the last enemy
    std::vector<std::shared_ptr<Gim20>> instancesShotObj;  ///< poison drops [1..shotCount - 1]
    int shotCount = 1;                                     ///< one past the last drop
    int goalX = 0, goalY = 0;  ///< grid column and row of the goal the start sequence opens
    std::vector<std::vector<int>> moveAllRotation;  ///< [1..Y][1..X] rotation at a half turn
    std::shared_ptr<Player> player;
    Collision collision;

    // ---- Editor children ----
    TapPanel* tapPanel = nullptr;         ///< board taps are on while it is shown
    Haikei* haikei = nullptr;             ///< background, calm (1) to danger (10)
    rt::MovieClip* hedder = nullptr;      ///< header: stageNum, time_hun, time_byou
    rt::MovieClip* counter = nullptr;     ///< count-down clip (inner clip `_in`)
    rt::MovieClip* stop_btn = nullptr;    ///< pause button
    rt::MovieClip* ussura = nullptr;      ///< dim layer behind the pause pop-up
    ClearPop* clear_pop = nullptr;        ///< result pop-up (null without its art)
    PousePop* pouse_pop = nullptr;        ///< pause pop-up (null without its art)
    TutorialPop* tutorial_pop = nullptr;  ///< tutorial (null when no tutorial runs)
    Main* main = nullptr;

    // ---- Lifecycle helpers and controls ----
    void _stop_btn(rt::Event& e);  ///< pause button press
    void _eventEnd_btnStop();      ///< pause button off (disabled look)
    void _eventEnd_btnPlay();      ///< pause button on
    void _time_count_text();       ///< one frame of the clock
    /// Whether a character's sensor may be refreshed and scanned this frame; during a quarter
    /// turn it freezes the sensor sides that face the turning panel.
    bool wall_update_ok(MoveAI& chara);

    // ---- Board build ----
    void blockIn();
    /// The outside start: a start hole at (posX, posY - 60) in grid cell (row, column).
    void _player_shutugen(int posY, int posX, int row, int column, bool hanten);
    /// Makes a gimmick of class `number` in grid cell (row, column); see the build.
    GimPtr _gim_tsukuru(int startY, int startX, int panelY, int panelX, int kaiten_suu, int row,
                        int column, int number, double posY = 0, double posX = 0,
                        int changeHeight = 0, int changeWidth = 0);

    // ---- Collision scans ----
    /// One obstacle as the four-side test sees it (a gimmick or a character).
    struct Obstacle {
        double x = 0, y = 0;
        int myWidthHalf = 0, myHeightHalf = 0;
        double rotation = 0;  ///< display rotation, degrees
        int shurui = 0, myType = 0, gimmickID = 0;
        int ue_div = 0, shita_div = 0, hidari_div = 0, migi_div = 0;
        static Obstacle of(const Gim& g);
        static Obstacle of(const MoveAI& c);  ///< rotation 0
    };
    /// Scan region: panel rows minY..maxY and columns minX..maxX.
    struct ScanRegion {
        int minY = 1, maxY = 1, minX = 1, maxX = 1;
    };
    /// The four-side obstacle test: offers one obstacle to the character's sensor.
    static void hit_yonhen(MoveAI& m, const Obstacle& o);
    ScanRegion scan_region(const MoveAI& m) const;
    void hit_panel(MoveAI& chara);
    void hit_obj_player(MoveAI& chara, int kaiten_flg = 0);
    void hit_obj_oni(MoveAI& chara, int kaiten_flg = 0);
    /// Goal test of the player scan.
    void goal_check(MoveAI& m, const Gim& goal);
    /// Warp-entry test: calls warpHit when the character lies in the warp's entry window.
    void warp_check(MoveAI& m, Gim& warp, int row, int column);
    void hit_obj_kaiten(MoveAI& chara);
    void mini_hit_obj(MoveAI& chara);
    void oni_fusion_kaijo(MoveAI& oni);
    void shot_hit_obj(Gim20& shot);
    void kaiten_kantsu_locationChange(MoveAI& chara);

    // ---- Quarter turn, push-out, wall-end extension, half turn, contact effects, warps ----
    void _move_block(rt::Event& e);  ///< press on the tap surface
    void _button_stop(bool on);      ///< board taps on or off
    void _move_manager(Panel& panel, int kaitenMax = 90);
    void kaidan_osidashi_start(MoveAI& chara, Panel& panel);
    void kaidan_oshidashi_end(MoveAI& chara, Panel& panel);
    void bounobashi();
    int nobashiHalf_ue_panel_check(int d1, int d2, int m, int t);
    int nobashiHalf_shita_panel_check(int d1, int d2, int m, int t);
    void nobashi_anim(int c1, int c2, Gim& wall);
    void _kaiten_all();
    void _kaiten_all2();
    void _move_manager2(Panel& panel, int row, int column, int kaitenMax = 180);
    void hit_gimmick();
    void getGimmick(MoveAI& chara);
    void warpHit(MoveAI& chara, Gim& warp, int row, int column);
    void warpShori(MoveAI& chara);
    /// The quarter turn's own work for one frame of state 2 (turning frames, completion,
    /// settle frames, finish frame); play_loop calls it last in state 2.
    void _kaiten_frame();

    /// Refuses a sheet that cannot be played (StageSheetError naming the stage and line).
    void checkSheet(const StageSheet& sheet, int stage) const;
    /// Plays a sound effect by id.
    static void playSe(const char* id);

  private:
    rt::ListenerId frameListener_ = 0;
    rt::ListenerId tapListener_ = 0;
    /// The pop-ups as display objects (null when the library has no art for one).
    rt::DisplayObjectPtr clearPopObj_, pousePopObj_, tutorialPopObj_;
    void bindChildren();
    /// The player, then every enemy in number order.
    void forEachChara(const std::function<void(MoveAI&)>& fn);
    // The steps of _kaiten_frame.
    bool onTurningPanel(const MoveAI& c) const;
    void forEachTurningGim(const std::function<void(Gim&)>& fn);
    void turningStep(Panel& panel);
    void quarterComplete(Panel& panel);
    void reaimTurnedDrops();
    void finishTurn();
    // The steps of blockIn around the shared build.
    void makeLists(const StageSheet& sheet);
    void layoutBoard();
    void redLook();
    void checkStartAndGoalKept() const;
    void disarmOrphanDrops();
    void drawingOrder();
    void pairWarps();
    void startPlayer(const Gim& hole, int row, int column);
    // The game's answers to the build's hooks.
    void placeStart(const Cell& cell, bool facingLeft) override;
    void placeEnemy(const Cell& cell, int base, int spin) override;
    void cellPlaced(Gim& g, int base, const Cell& cell) override;
    void topBarCode(int column, double code, const Gim& bar) override;
    void startSequence();
    void openGoalStep();
    void countDownStep();
    void playFrame();
    void respawnStep(Gim12& oni);
    void startResult(bool bigAd);
    void clearFrame();
    void gameOverFrame();
    void tutorialEnd(bool cleared);
    void tail();
    void openPause(bool withSound);
    /// The panel a gimmick stands on, or the board clip for frame pieces.
    const rt::DisplayObject& panelOf(const Gim& g) const;
};
