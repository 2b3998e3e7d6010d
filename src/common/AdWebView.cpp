/*
 * Loads one ad page and shows it on the stage. open() shows a page that is ready or starts a load,
 * which ends in onComplete() or fail(). StartFlg decides whether a finished page is shown at once,
 * while ngFlg and compFlg keep the outcome for later calls.
 */
#include "common/AdWebView.h"

#include "common/MyUtil.h"
#include "system/Ad.h"

// No ad network serves inside the own ads of this app.
const char* const AdWebView::AD_NETWORK_FRAGMENT = "";

AdWebView::AdWebView(Main* m, bool errorStays)
    : main(m), view_(rt::WebView::create()), errorStays_(errorStays) {
    view_->onComplete = [this] { onComplete(); };
    view_->onError = [this](const std::string&) { fail(); };
    view_->onLocationChanging = [this](rt::LocationChangeEvent& e) { onLocationChanging(e); };
}

AdWebView::~AdWebView() {
    // The view's callbacks hold a bare pointer to this object, so loading stops before it goes.
    view_->stop();
    view_->detach();
}

void AdWebView::show() {
    visible = true;
    view_->setViewport({double(adX), double(adY), double(adW), double(adH)});
    view_->attach();
}

void AdWebView::hide() {
    visible = false;
    view_->detach();
    view_->setViewport(hiddenViewport());
}

void AdWebView::fail() {
    ngFlg = 1;
    hide();
    clipError();
}

void AdWebView::load() {
    compFlg = 0;
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    // With no app server the address is not a web address and the view refuses it.
    if (!view_->loadURL(adUrl_ram)) fail();
}

void AdWebView::open(bool ready) {
    StartFlg = 1;
    if (!ready) {
        load();
        return;
    }
    show();
    clipComplete();
}

void AdWebView::onComplete() {
    // load() leaves ngFlg set, so with errorStays_ one failure also keeps later completed pages
    // hidden.
    if (errorStays_ && ngFlg == 1) {
        hide();  // an error came first
        return;
    }
    // A load can complete and still have brought an error page.
    if (Ad::isErrorStatus(view_->status()) || Ad::isBadTitle(view_->title())) {
        fail();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    if (StartFlg == 1) {
        show();
        clipComplete();
    }
}

void AdWebView::onLocationChanging(rt::LocationChangeEvent& e) {
    const std::string cur = view_->location();
    const std::string base = Ad::baseOf(cur);
    const std::string fragment = AD_NETWORK_FRAGMENT;
    if (!fragment.empty() && e.location.find(fragment) != std::string::npos) return;
    // Only a move from the completed page to another base goes to webOpen; moves while compFlg is
    // 0 stay in the view.
    if (base == adUrl && cur != e.location && base != e.location && compFlg == 1 &&
        cur == adUrl_ram) {
        e.preventDefault();
        MyUtil::webOpen(e.location);
    }
}
