#pragma once
// One web-view ad slot: an ad page of the app server inside a rectangle over the app. It
// shows only a page that completed with a good title, while a caller started it and no
// covering ad is up; it reloads on a fixed period and retries a failed page after 10 s.
// Without an app server host the slot never loads: it stays hidden.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/DisplayObject.h"
#include "platform/Event.h"
#include "platform/Timer.h"
#include "platform/WebView.h"

class Main;
class AdManager;

/// Misuse of the slot (a reload period below 30 seconds, a start without an address list).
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
    /// Event types sent by the slot.
    static constexpr const char* DISPLAY_OK = "DISPLAY_OK";  ///< the page is on screen
    static constexpr const char* DISPLAY_NG = "DISPLAY_NG";  ///< the slot hid
    static constexpr const char* CLICK = "CLICK";            ///< a navigation went to the browser
    /// y of the hidden viewport: above the display.
    static constexpr int HIDDEN_Y = -1000;

    /// Throws AdError when reload_sec is below 30.
    Ad(Main* main, AdManager* adManager, const std::string& adUrl, int reload_sec, int width,
       int height);
    ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    Main* main = nullptr;
    AdManager* adManager = nullptr;
    std::string adUrl;            ///< page address without cache-buster ("" : no server)
    std::string adUrl_ram;        ///< address of the last load
    int reload_sec = 60;          ///< seconds between reloads
    int reload_sec_ng = 10;       ///< seconds before a failed page is loaded again
    int ngFlg = NG_NEVER;         ///< see NgFlg
    int compFlg = 0;              ///< 1 once the current page completed with a good title
    int StartFlg = 0;             ///< 1 from _start to _stop
    int chudanFlg = 0;            ///< 1 while suspended (only while the timer runs)
    int timerFlg = 0;             ///< 1 while the one-second timer runs
    int timerCnt = 0;             ///< seconds counted since the last load
    int timeStamp = 0;            ///< Unix seconds of the last good completion
    int shurui = SHURUI_MANAGED;  ///< see Shurui
    int adX = -1000, adY = -1000, adW = 0, adH = 0;  ///< the slot's rectangle, stage units
    int url_width = 0, url_height = 0;               ///< size given at construction
    bool visible = false;  ///< whether the viewport is on the slot's rectangle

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

    rt::ListenerId addEventListener(const std::string& type, rt::Listener fn);
    void removeEventListener(const std::string& type, rt::ListenerId id);
    void dispatchEvent(rt::Event& e);
    bool hasEventListener(const std::string& type) const;
    bool willTrigger(const std::string& type) const;

    /// A page title that counts as failed: empty, or holding "404", "Not" or "ページが".
    static bool isBadTitle(const std::string& title);
    /// An HTTP status that fails a page whatever its title: a server error page ("Internal
    /// Server Error") must never show as an ad.
    static bool isErrorStatus(int status) { return status >= 400; }
    /// cur cut before its first "&xram=" when that lies after the first character.
    static std::string baseOf(const std::string& cur);

    rt::WebView& webView() { return *view_; }
    rt::Timer* timer() { return timer_.get(); }

  private:
    std::unique_ptr<rt::WebView> view_;
    std::unique_ptr<rt::Timer> timer_;
    std::shared_ptr<rt::DisplayObject> dispatcher_;  ///< the slot's own event dispatcher

    void show();
    void hide();
    /// Shows the page and says so when `wanted` and nothing covers it, pauses when something
    /// does; else hides it and says so.
    void showOrHide(bool wanted);
    void send(const char* type);
    bool covered() const;
    bool loadPage();  ///< new cache-buster and load; false when the call was refused
    void onComplete();
    void onError();
    void onLocationChanging(rt::LocationChangeEvent& e);
    void onTimer();
};
