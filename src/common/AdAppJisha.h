#pragma once
// Web-view side of the own app wall: the page fills the wall's page area `_in` and is
// attached to the stage only while it shows. Without an app server host every load fails.
#include <memory>
#include <string>

#include "platform/WebView.h"

class Appjisha;
class Main;

class AdAppJisha {
  public:
    AdAppJisha(Appjisha* clip, Main* main, const std::string& adUrl);
    ~AdAppJisha();
    AdAppJisha(const AdAppJisha&) = delete;
    AdAppJisha& operator=(const AdAppJisha&) = delete;
    Appjisha* clip = nullptr;
    Main* main = nullptr;
    std::string adUrl, adUrl_ram;
    int ngFlg = 99;                          ///< 99 never loaded, 0 good, 1 failed
    int compFlg = 0;                         ///< 1 once a good page completed
    int StartFlg = 0;                        ///< 1 from its open to its close
    int adX = 0, adY = 0, adW = 0, adH = 0;  ///< the page area, stage units
    bool visible = false;                    ///< attached with the viewport on the page area
    void _set();
    void _start();
    void _stop();
    rt::WebView& webView() { return *view_; }

  private:
    std::unique_ptr<rt::WebView> view_;
    void show();
    void hide();
    void fail();
    void onComplete();
    void onLocationChanging(rt::LocationChangeEvent& e);
};
