#pragma once
// The result pop-up of the game scene: ranks and saves a clear, or shows the game over, and
// offers retry, the next stage (or the select screen), the select screen and sharing. It has
// no per-frame handler: the scene's loop steps it one frame a tick.
#include <string>

#include "platform/MovieClip.h"

class Main;
class SlideScene;

class ClearPop : public rt::MovieClip {
  public:
    // End frames of the stepped animations.
    static constexpr int rogoAnimMax = 27;          ///< logo's first run
    static constexpr int rogoAnim2Max = 48;         ///< logo's second run
    static constexpr int kekkaAnimMax = 27;         ///< result panel
    static constexpr int antenAnimMax = 10;         ///< darkening layer
    static constexpr int gameOverAnimeMax = 75;     ///< game-over clip
    static constexpr int tsuikaAnimeMax = 38;       ///< last frame of a looping game-over part
    static constexpr int tsuikaAnimeLoop = 29;      ///< where a looping part plays on from
    static constexpr int newRecordAnimeMax = 67;    ///< last frame of the new-record badge
    static constexpr int newRecordLoopTiming = 36;  ///< the badge's loop start
    static constexpr int adAnimMax = 11;            ///< ad frame's opening
    static constexpr int btnAnimMax = 10;           ///< buttons' entry
    static constexpr int nextAnimKankaku = 20;      ///< ticks between result panel and buttons
    static constexpr int bigAdSpare = 100;          ///< spare height from which the 510 ad fits

    ClearPop();
    ~ClearPop() override;

    int jouken_byou = 0;       ///< target seconds of the stage
    int playScore = 0;         ///< this run's rank bars; 0 until a clear is scored
    int clearByou = 0;         ///< cleared time, seconds
    int newRecordFlg = 0;      ///< 1 when this clear sets a new best
    int animCnt = 0;           ///< ticks waited before the buttons
    int adViewFlg = 0;         ///< 1 once the rectangle ad was started
    bool firstLoop = true;     ///< scoring, saving and the music change happen once
    double dis_height_sa = 0;  ///< displaynHeight - 960
    /// Where the next button leads (fixed in _start).
    enum NextTarget : int { NEXT_STAGE = 0, NEXT_SELECT = 1 };
    int nextTarget = NEXT_STAGE;  ///< see NextTarget
    int clearFlgSeen = 0;         ///< the clearFlg of the first play_loop (1 clear)

    Main* main = nullptr;
    SlideScene* scene = nullptr;

    /// The stage ended: registers the buttons and fixes the next button's target.
    void _start();
    /// One tick of the result; clearFlg 1 for a clear, time in seconds.
    void play_loop(int clearFlg, int time = 0);
    void _remove();

    /// Ranks time t: bar lights, bar total, rank word, new-record flags.
    void clearScore(int t);
    /// The share message of this clear.
    std::string shareText() const;

    // Button handlers.
    void onRetry();
    void onNext();
    void onSelect();
    void onShare();

  private:
    rt::MovieClip* clip(const char* n) const;
    static rt::MovieClip* clipIn(rt::MovieClip* parent, const char* n);
    void firstCall(int clearFlg, int time);
    void clearTick();
    void gameOverTick();
    bool adsAllowed() const;
    bool red() const;
    void registerButtons();
    bool registered_ = false;
};
