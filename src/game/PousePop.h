#pragma once
// The pause pop-up of the game scene: resume, retry or leave for the select screen. The
// scene opens it; resuming returns the scene to the state it was paused in.
#include "platform/MovieClip.h"

class Main;
class SlideScene;

class PousePop : public rt::MovieClip {
  public:
    PousePop();
    ~PousePop() override;

    double dis_height_sa = 0;  ///< displaynHeight - 960
    Main* main = nullptr;
    SlideScene* scene = nullptr;

    /// The pause opened: registers the three buttons afresh, sets the look and the ad.
    void _start();
    void _remove();

    void onResume();
    void onRetry();
    void onSelect();

  private:
    rt::MovieClip* clip(const char* n) const;
    void dropButtons();
    /// Shows the whole board between the select button and the button bar while paused, or
    /// with the ad up hides it wholly behind the ad.
    void fitBoard(bool behindAd);
    void restoreBoard();

    struct BoardPlace {
        bool moved = false;  ///< the board was moved or scaled for the pause
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
    } boardPlace_;
};
