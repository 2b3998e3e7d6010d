#pragma once
// The title screen: logo, animated background, the start, sound, review and own-apps
// buttons, and a small playable demo board of one row of two panels with a demo player and
// a demo enemy. Tapping a demo panel turns it a quarter turn as in the game; the demo has no
// clock, goal or restart.
#include <memory>
#include <vector>

#include "game/BoardScene.h"
#include "game/Collision.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "system/IFScene.h"

class Gim;
class Panel;
class TapPanel;
class noGameMoveAI;
class noGamePlayer;
class noGameOni;
class Main;

class TitleScene : public BoardScene, public IFScene {
  public:
    /// gameStat values.
    enum GameStat : int {
        STAT_WALK = 1,  ///< the demo walks; taps are taken
        STAT_TURN = 2,  ///< a tapped panel turns (turning, settle and finish frames)
    };
    /// Upper bound of the stairs push-out passes in one call (a pass moves the character at
    /// least 2 degrees and about 1 px outward, so a hundred or so always clear the steps).
    static constexpr int kOshidashiMaxPass = 400;

    TitleScene();
    ~TitleScene() override;
    /// The registry record of this scene class.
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

    // ---- Demo state ----
    int gameStat = STAT_WALK;  ///< see GameStat
    int panelMoveChecker = 0;  ///< 1 while the tapped panel is still turning
    int moveRotation = -1;     ///< the tapped panel's rotation at the tap
    int moveNumberX = 0;       ///< column of the panel being turned, 0 when none
    int moveNumberY = 0;       ///< row of the panel being turned, 0 when none
    int kaiten = 0;            ///< 0 while turning, then the settle frames 1..3, 4 the finish

    double dis_height_sa = 0;  ///< spare display height of a tall screen

    std::shared_ptr<noGamePlayer> titlePlayer;
    std::shared_ptr<noGameOni> titleOni;
    Collision collision;

    // ---- Editor children ----
    rt::MovieClip* logo = nullptr;
    rt::MovieClip* haikeiAnim = nullptr;
    rt::DisplayObject* tapPanel = nullptr;
    rt::MovieClip* sound_btn = nullptr;  ///< frame 1 sound on, 2 sound off
    rt::MovieClip* toSelect = nullptr;
    rt::MovieClip* jisha_btn = nullptr;
    rt::MovieClip* review_btn = nullptr;
    Main* main = nullptr;

    // ---- Taps ----
    void _sound_btn(rt::Event& e);
    void _toSelect(rt::Event& e);
    void _jisha_btn(rt::Event& e);
    void _review_btn(rt::Event& e);
    void _move_block(rt::Event& e);

    // ---- Board routines ----
    void stage_create();
    void _move_manager(Panel& panel, int kaitenMax = 90);
    void hit_panel(noGameMoveAI& chara);
    bool wall_update_ok(noGameMoveAI& chara);
    /// Fills the sensor from the whole gimmick grid; turn flag 1 lifts the rotation filter.
    void hit_obj(noGameMoveAI& chara, int kaiten_flg = 0);
    void kaidan_osidashi_start(noGameMoveAI& chara, Panel& panel);
    void kaidan_oshidashi_end(noGameMoveAI& chara, Panel& panel);
    void hit_oni();
    void _button_stop(bool on);

  private:
    rt::ListenerId frameListener_ = 0;
    bool started_ = false;
    void bindChildren();
    void addFrameHandler();
    void removeFrameHandler();
    void stairsPush(noGameMoveAI& chara, Panel& panel, int amount);
    void soundButtonLook();
    void startChara(noGameMoveAI& chara, const Cell& cell);
    // The demo's answers to the build's hooks.
    void placeStart(const Cell& cell, bool facingLeft) override;
    void placeEnemy(const Cell& cell, int base, int spin) override;
    GimPtr makeCellGimmick(int base, int level) override;
    void cellPlaced(Gim& g, int base, const Cell& cell) override;
    void barsPlaced() override;
};
