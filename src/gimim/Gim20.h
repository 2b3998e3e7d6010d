#pragma once
// A poison drop: waits under its dripper (Gim19), falls straight down, lands on the floor
// line its sensor holds, splashes and starts again; while armed it poisons the player it
// touches (the scene applies the poison). Its clip never leaves frame 1.
//
// In the calls below x, y, h, w and rot are the dripper's position, myHeight, myWidth and
// rotation; flg is 1 for a dripper's first drop and 0 for its second; fps is the scene's
// clock rate (24).
#include <vector>

#include "gimim/shot_hit_obj.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

class Gim20 : public rt::MovieClip {
  public:
    /// poisonStat values.
    enum PoisonStat {
        STAT_WAIT = 1,
        STAT_ARMED = 2,
        STAT_FALL = 3,
        STAT_SPLASH = 4,
        STAT_RESET = 5,
        STAT_OFF = 6,  ///< disarmed for good: its dripper is gone
    };

    Gim20();
    ~Gim20() override;

    int myWidth = 8;
    int myWidthHalf = 4;
    int myHeight = 0;  ///< drawn height of the drop clip at construction
    int myHeightHalf = 0;
    int gimmickID = 0;                ///< its dripper's gimmickID
    int ochiruCnt = 0;                ///< frames of the current fall
    static constexpr int patan1 = 1;  ///< seconds of delay of a dripper's first drop
    static constexpr int patan2 = 2;  ///< seconds of delay of its second drop
    int taimingCnt = 0;               ///< frames of delay left
    int getRot = 0;                   ///< dripper's rotation at the last aim, 0..359
    int anim = 0;                     ///< frames of the current splash
    int targetX = 0;                  ///< start point under the dripper
    int targetY = 0;
    int oyaX = 0;      ///< grid column of its dripper
    int oyaY = 0;      ///< grid row of its dripper
    int myPanelX = 0;  ///< its dripper's panel; never changes
    int myPanelY = 0;
    int maxFps = 0;              ///< frames a second; the length of a splash
    int poisonStat = STAT_WAIT;  ///< see PoisonStat
    int hit_reset_on = 0;        ///< 1 while the drop can poison the player
    int speedY = 0;              ///< fall speed of the current frame, px
    int collision_yoyaku = 1;    ///< 1: the scene is to look for the floor again when waiting
    int nowAnim = 1;             ///< look shown, 1..6 (5 and 6 show nothing)
    shot_hit_obj hit_bar;        ///< floor sensor

    /// One frame of the drop cycle.
    void play_loop();
    /// Carries a waiting drop through one step of its panel's quarter turn; mR is not used.
    void _kaiten(int mR, const rt::DisplayObject& panel);
    /// Aims again after a turn without arming the delay.
    void kaiten_set(double x, double y, int h, int w, double rot, int flg, int fps);
    /// First aim: sensor bottom bound Ymax - myHeight / 2, arm the delay, hide.
    void _start(double x, double y, int h, int w, double rot, int flg, int fps, int Ymax);
    /// The drop has touched the player whose top edge is headTop.
    void hit_reset(double x, double y, int h, int w, double rot, int flg, int fps, int headTop);
    /// Disarms the drop for good (its dripper is gone): hidden, harmless, never falls.
    void disarm();
    /// Hides every look and shows look no.
    void visibleChange(int no);
    /// Aims at the start point under the dripper; kaiten 0 also arms the delay.
    void posChange(double x, double y, int h, int w, double rot, int flg, int fps, int kaiten);

  private:
    std::vector<rt::Bitmap*> looks_;  ///< [1..4]
    void toStart();
};
