#pragma once
// Web-view side of the own full-screen ad: a 480 x 400 page, loaded ahead at start-up and
// attached to the stage only while it shows. Without an app server host every load fails.
#include <memory>
#include <string>

#include "platform/WebView.h"

class Zengamen;
class Main;

class AdZengamen {
  public:
    AdZengamen(Zengamen* clip, Main* main, const std::string& domain, int appID,
               const std::string& vNo);
    ~AdZengamen();
    AdZengamen(const AdZengamen&) = delete;
    AdZengamen& operator=(const AdZengamen&) = delete;
    Zengamen* clip = nullptr;
    Main* main = nullptr;
    std::string adUrl, adUrl_ram;
    int ngFlg = 99;    ///< 99 never loaded, 0 good, 1 failed
    int compFlg = 0;   ///< 1 once a good page completed
    int StartFlg = 0;  ///< 1 from its start to its close
    int adX = 80, adY = 283, adW = 480, adH = 400;
    bool visible = false;  ///< attached with the viewport on the rectangle
    void _set(int x, int y);
    void _start();
    void _stop();
    rt::WebView& webView() { return *view_; }
    /// Address fragment of the ad network whose pages stay inside the view ("" : none).
    static const char* const AD_NETWORK_FRAGMENT;

  private:
    std::unique_ptr<rt::WebView> view_;
    void load();
    void show();
    void hide();
    void fail();
    void onComplete();
    void onLocationChanging(rt::LocationChangeEvent& e);
};
