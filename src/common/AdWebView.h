#pragma once
// What the own ads' web views share: the page area, the load with its cache-buster, showing
// (attached, the viewport on the page area) and hiding, the checks of a finished page, and
// taps on the page's links, which open in the browser. Without an app server host every
// load fails.
#include <memory>
#include <string>

#include "platform/WebView.h"

class Main;

class AdWebView {
  public:
    virtual ~AdWebView();
    AdWebView(const AdWebView&) = delete;
    AdWebView& operator=(const AdWebView&) = delete;
    Main* main = nullptr;
    std::string adUrl, adUrl_ram;
    int ngFlg = 99;                          ///< 99 never loaded, 0 good, 1 failed
    int compFlg = 0;                         ///< 1 once a good page completed
    int StartFlg = 0;                        ///< 1 from its open to its close
    int adX = 0, adY = 0, adW = 0, adH = 0;  ///< the page area, stage units
    bool visible = false;                    ///< attached with the viewport on the page area
    rt::WebView& webView() { return *view_; }
    /// Address fragment of the ad network whose pages stay inside the view ("" : none).
    static const char* const AD_NETWORK_FRAGMENT;

  protected:
    /// `errorStays`: a page that completes after an error stays hidden.
    AdWebView(Main* main, bool errorStays);
    std::unique_ptr<rt::WebView> view_;
    void show();
    void hide();
    void fail();
    /// A fresh cache-buster and the load; a refused address fails at once.
    void load();
    /// Opens the ad: the page shows at once when `ready`, else it loads and shows when done.
    void open(bool ready);
    /// The clip's part: the page failed, or it shows.
    virtual void clipError() = 0;
    virtual void clipComplete() = 0;
    /// Where the viewport goes while hidden.
    virtual rt::Rect hiddenViewport() const = 0;

  private:
    bool errorStays_;
    void onComplete();
    void onLocationChanging(rt::LocationChangeEvent& e);
};
