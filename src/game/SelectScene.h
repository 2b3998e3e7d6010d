#pragma once
// The stage-select screen: nine level pages of six stage cards with best times, rank bars
// and new-record badges; a lock over closed levels with its unlock animation; the
// level-cleared notice, the new-gimmick pop-up and the review request; and a small walker
// that spirals into the picked card before the game starts.
#include <memory>
#include <string>

#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "system/IFScene.h"

class Main;
class noGamePlayer;
namespace rt {
class TextField;
}

class SelectScene : public rt::MovieClip, public IFScene {
  public:
    /// kaihouFlg values: the unlock state.
    enum KaihouStat : int {
        KAIHOU_IDLE = 0,
        KAIHOU_NOTICE = 1,  ///< the level-cleared notice
        KAIHOU_UNLOCK = 2,  ///< the lock opening
        KAIHOU_OPENED = 3,  ///< after the unlock: cards in, then the new-gimmick pop-up
    };
    /// startFlg values.
    enum StartStat : int {
        START_BROWSING = 0,
        START_PICKED = 1,  ///< the walker spirals into the picked card
        START_DONE = 3,    ///< the spiral is done
    };
    /// idouFlg values.
    enum IdouStat : int { IDOU_NONE = 0, IDOU_DUE = 1, IDOU_REQUESTED = 2 };

    static constexpr int maxNainido = 9;       ///< levels
    static constexpr int playStage = 6;        ///< cards a page
    static constexpr int kaihouCntMax = 24;    ///< wait frames of the unlock states
    static constexpr int stageAnimMax = 15;    ///< cards coming in
    static constexpr int rockAnimMax = 31;     ///< lock opening (31: open, gone)
    static constexpr int newPopAnimMax = 18;   ///< each pop-up coming in
    static constexpr int shatterAnimMax = 15;  ///< picked card breaking up
    static constexpr int hardLevel = 7;        ///< first level with the hard look
    static constexpr double kDimmed = -0.6;    ///< lightness of a disabled control

    SelectScene();
    ~SelectScene() override;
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

    int nanido_get = 1;             ///< the level shown, 1..9
    int unLock_get = 1;             ///< open levels as this screen knows them
    int kaihouFlg = KAIHOU_IDLE;    ///< see KaihouStat
    int kaihouCnt = kaihouCntMax;   ///< wait counter of states 2 and 3
    int startFlg = START_BROWSING;  ///< see StartStat
    int startStageNum = 0;          ///< picked card, 1..6
    std::string startStage;         ///< name of the picked card's picture
    int idouFlg = IDOU_NONE;        ///< see IdouStat

    // ---- Editor children ----
    rt::MovieClip* stageAnim = nullptr;  ///< card area, frames 1..15 the cards coming in
    rt::MovieClip* rockAnim = nullptr;   ///< lock, frames 1..31 opening
    rt::MovieClip* next_pop = nullptr;   ///< level-cleared notice
    rt::MovieClip* newPop = nullptr;     ///< new-gimmick pop-up
    rt::MovieClip* reviwPop = nullptr;   ///< review request
    rt::MovieClip* newGim = nullptr;     ///< the level's gimmick picture
    rt::MovieClip* nanido_back = nullptr;
    rt::TextField* pageNum = nullptr;
    rt::MovieClip* toTitle = nullptr;
    rt::MovieClip* jisha = nullptr;
    rt::MovieClip* nanido_down_btn = nullptr;
    rt::MovieClip* nanido_up_btn = nullptr;
    rt::MovieClip* _stage_select = nullptr;
    rt::MovieClip* haikeiAnim = nullptr;
    rt::MovieClip* _fotter_back = nullptr;
    rt::MovieClip* _hedder_back = nullptr;
    rt::MovieClip* scoreHyou = nullptr;
    noGamePlayer* selectPlayer = nullptr;  ///< the walker
    Main* main = nullptr;

    // ---- Taps ----
    void _btn_up(rt::Event& e);
    void _nanido_down_btn(rt::Event& e);
    void _nanido_up_btn(rt::Event& e);
    void _toTitle(rt::Event& e);
    void _jisha_btn(rt::Event& e);
    void _pop_close(rt::Event& e);
    void _pop_close2(rt::Event& e);
    void _review_close(rt::Event& e);

    // ---- Page routines ----
    void _nanido_text();
    /// Bar slots of one card: b earned bars of a cleared stage, or none (cleared false).
    void scoreChange(rt::MovieClip& bottom, bool cleared, int b, bool hard);
    void _level_normal();
    void _level_hell();
    void button_seigyo(bool on);

    /// The card tap target and the card picture of card k (1..6).
    rt::MovieClip* card(int k) const;
    rt::MovieClip* cardPicture(int k) const;
    /// Stages 1..54 whose clear flag is 1.
    int clearedCount() const;

  private:
    rt::ListenerId frameListener_ = 0;
    void bindChildren();
    void addFrameHandler();
    void removeFrameHandler();
    bool reviewDue() const;
    bool pageOpen() const { return unLock_get >= nanido_get; }
    void setCardsEnabled(bool on);
    void setLook(int frame);
    /// Keeps the card-pick walker's look within the screen's width while it spirals.
    void keepWalkerInSight();
    void showPage(int level);
    void enableButton(rt::DisplayObject* b, bool on);
};
