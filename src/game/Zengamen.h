#pragma once
// The own full-screen ad: a page in the middle of a dimmed screen, loaded ahead at start-up.
#include <memory>
#include <string>

#include "platform/MovieClip.h"

class Main;
class AdZengamen;

class Zengamen : public rt::MovieClip {
  public:
    /// stat values.
    enum Stat : int { STAT_NONE = 0, STAT_SHOWN = 2, STAT_FAILED = 9 };
    static constexpr double PARK = -3000;

    Zengamen(Main* main, const std::string& domain, int appID, const std::string& vNo, int kind);
    ~Zengamen() override;
    std::shared_ptr<AdZengamen> adZengamen;
    Main* oya = nullptr;
    int stat = STAT_NONE;  ///< see Stat
    double dimAlpha = 0.6;
    void set_alpha(double a = 0.6) { dimAlpha = a; }
    void _start();
    void call_zengamen_stop(int flg = 0);
    void _complete();
    void _error();
    /// Loads the page ahead (after construction: the failure callback reaches Main).
    void postBuild();
};
