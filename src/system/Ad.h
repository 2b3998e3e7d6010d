#pragma once
// One web-view ad slot. Without an app server host the slot never loads: it stays hidden and
// every operation is a silent no-op on the player's side.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/DisplayObject.h"

class Main;
class AdManager;

/// Misuse of the slot (a reload period below 30 seconds).
class AdError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class Ad {
  public:
    /// ngFlg values.
    enum NgFlg : int { NG_OK = 0, NG_FAILED = 1, NG_NEVER = 99 };
    /// shurui values.
    enum Shurui : int { SHURUI_MANAGED = 0, SHURUI_INTER = 1 };
    static constexpr int MIN_RELOAD_SEC = 30;

    /// Throws AdError when reload_sec is below 30.
    Ad(Main* main, AdManager* adManager, const std::string& adUrl, int reload_sec, int width,
       int height);
    ~Ad();

    Main* main = nullptr;
    AdManager* adManager = nullptr;
    std::string adUrl;            ///< page address without cache-buster ("" : no server)
    std::string adUrl_ram;        ///< address of the last load
    int reload_sec = 60;          ///< seconds between reloads
    int reload_sec_ng = 10;       ///< seconds before a failed page is loaded again
    int ngFlg = NG_NEVER;         ///< see NgFlg
    int compFlg = 0;              ///< 1 once the current page completed with a good title
    int StartFlg = 0;             ///< 1 from _start to _stop
    int chudanFlg = 0;            ///< 1 while suspended
    int timerFlg = 0;             ///< 1 while the one-second timer runs
    int timerCnt = 0;             ///< seconds since the last load
    int timeStamp = 0;            ///< Unix seconds of the last good completion
    int shurui = SHURUI_MANAGED;  ///< see Shurui
    int adX = -1000, adY = -1000, adW = 0, adH = 0;  ///< the slot's rectangle
    int url_width = 0, url_height = 0;
    bool visible = false;  ///< whether the view is on screen

    void _setDisplayFotter();
    void _set_position_old(double x, double y, double w, double h);
    void _set_position(rt::DisplayObject* obj);
    void _reload_sec_over();
    void _reload();
    bool is_conmplete() const;
    void _start(rt::DisplayObject* obj = nullptr);
    void _stop();
    void _chudan();
    void _onActive();
};
