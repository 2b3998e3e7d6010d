#pragma once
// One sound of the table: its library sound, the channel of its current or last play, and
// its play, pause and mute state.
#include <memory>
#include <string>

#include "platform/Sound.h"

class MySound {
  public:
    MySound(const std::string& soundClass, int startTime, int loops, double defVol, bool createNow);
    ~MySound();

    std::string soundClass;            ///< library sound name
    std::unique_ptr<rt::Sound> sound;  ///< created on first need
    rt::SoundChannelPtr channel;       ///< current or last play (nullptr after an end)
    int startTime = 0;                 ///< ms skipped at the start of every play
    int loops = 1;                     ///< play count, at least 1
    double defVol = 1;                 ///< volume factor
    int muteFlg = 0;                   ///< 1: plays run at volume 0
    int playFlg = 0;                   ///< 1 from a play's start until it ends or stops
    int chudanFlg = 0;                 ///< 1 after a pause, until resumed or stopped
    int pausePosition = -1;            ///< ms where the last stop/pause left it; -1 none
    int loopCnt = 0;                   ///< plays completed since the last stop

    /// A new play from startTime (a running play is cut off).
    void _play();
    void _stop();
    void _chudan();
    void _rePlay();
    void setMute(bool mute);

  private:
    void playFrom(double ms);
    void onEnd();
    void ensureSound();
    bool missing_ = false;  ///< the library has no such sound (reported once)
};
