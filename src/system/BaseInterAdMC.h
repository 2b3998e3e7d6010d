#pragma once
// The interstitial's state and triggers: shown on return from the background (or at scene
// changes / after idle time when those triggers are on). It shows only with a page ready,
// which never happens without an app server host.
#include <memory>
#include <string>

#include "platform/MovieClip.h"

class Main;
class AdManager;
class Ad;

class BaseInterAdMC : public rt::MovieClip {
  public:
    BaseInterAdMC(Main* main, AdManager* adManager, const std::string& url, int reload_sec);
    ~BaseInterAdMC() override;

    Main* main = nullptr;
    AdManager* adManager = nullptr;
    int dispFlg = 0;  ///< 1 while shown
    std::string url;
    std::shared_ptr<Ad> ad1, ad2;
    Ad* ad = nullptr;  ///< the slot on show
    bool sceneChangeOn = true, houchiOn = true, chudanFukkiOn = true;
    int lastCMTime = 0;     ///< Unix seconds of the last close or counter reset
    int dispSec = 30;       ///< seconds between interstitials at scene changes
    int kirikaeCntNow = 0;  ///< scene changes counted
    int kirikaeCntMax = 5;  ///< scene changes per interstitial
    int houchiFPSCntMax = 0, houchiFPSCntNow = 0;  ///< idle frames
    int adChangeCntNow = 0, adChangeCntMax = 0;    ///< frames toward ad_reload

    void setSceneChangeOn(bool f);
    void setSceneChangeDispCnt(int n);
    void setSceneChangeDispSec(int sec);
    void setHouchiOn(bool f);
    void setHouchiDispSec(int sec);
    void setChudanFukkiOn(bool f);
    bool getSceneChangeOn() const { return sceneChangeOn; }
    bool getHouchiOn() const { return houchiOn; }
    bool getChudanFukkiOn() const { return chudanFukkiOn; }
    void clear();
    void interAdCntAdd();
    void ad_reload();
    /// Shows the interstitial when a page is ready; true when it is on screen afterwards.
    bool _start();
    void _stop();
    void _stop_and_ad_active();
    /// The close button: close, then resume the managed ads.
    void _tap();
    /// Makes the slots over dummy's size and wires close (both may be absent).
    void _ini(rt::DisplayObject* dummy, rt::DisplayObject* close);
    rt::DisplayObject* ad_dummy = nullptr;   ///< placeholder of the page (the clip's child)
    rt::DisplayObject* close_btn = nullptr;  ///< the close button (the clip's child)

  private:
    rt::ListenerId houchiDownId_ = 0, houchiMoveId_ = 0;
    void removeHouchiListeners();
};
