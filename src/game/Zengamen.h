#pragma once
// The own full-screen ad: a 480 x 400 page in the middle of a dimmed screen, loaded ahead at
// start-up, closed by its close button or after 3 s without a page.
#include <memory>
#include <string>

#include "platform/MovieClip.h"
#include "platform/Timer.h"

class Main;
class AdZengamen;

class Zengamen : public rt::MovieClip {
  public:
    /// stat values.
    enum Stat : int { STAT_NONE = 0, STAT_SHOWN = 2, STAT_FAILED = 9 };
    static constexpr double PARK = -3000;
    static constexpr int TIMEOUT_MS = 3000;  ///< a start without a page by then gives up

    Zengamen(Main* main, const std::string& domain, int appID, const std::string& vNo, int kind);
    ~Zengamen() override;
    std::shared_ptr<AdZengamen> adZengamen;
    Main* oya = nullptr;
    int stat = STAT_NONE;  ///< see Stat
    int timerFlg = 0;      ///< 1 while the time-out is armed
    double dimAlpha = 0.6;
    void set_alpha(double a = 0.6);
    void _start();
    void call_zengamen_stop(int flg = 0);
    void _complete();
    void _error();
    /// Loads the page ahead (after construction: the failure callback reaches Main).
    void postBuild();

  private:
    rt::Timer timer_{TIMEOUT_MS, 1};
    rt::ListenerId closeId_ = 0;
    void stopTimer();
    void onTimeout();
};
