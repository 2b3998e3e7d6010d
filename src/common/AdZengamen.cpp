#include "common/AdZengamen.h"

#include "common/MyUtil.h"
#include "game/Zengamen.h"
#include "platform/Runtime.h"
#include "system/Ad.h"

// No ad network serves inside the own ads of this app.
const char* const AdZengamen::AD_NETWORK_FRAGMENT = "";

AdZengamen::AdZengamen(Zengamen* c, Main* m, const std::string& domain, int appID,
                       const std::string& vNo)
    : clip(c), main(m), view_(rt::WebView::create()) {
    if (!domain.empty())
        adUrl = "http://" + domain +
                "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo;
    view_->onComplete = [this] { onComplete(); };
    view_->onError = [this](const std::string&) { fail(); };
    view_->onLocationChanging = [this](rt::LocationChangeEvent& e) { onLocationChanging(e); };
}

AdZengamen::~AdZengamen() {
    view_->stop();
    view_->detach();
}

void AdZengamen::show() {
    visible = true;
    view_->setViewport({double(adX), double(adY), double(adW), double(adH)});
    view_->attach();
}

void AdZengamen::hide() {
    visible = false;
    view_->detach();
    view_->setViewport({double(adX), double(Ad::HIDDEN_Y), double(adW), double(adH)});
}

void AdZengamen::fail() {
    ngFlg = 1;
    hide();
    if (clip) clip->_error();
}

void AdZengamen::load() {
    compFlg = 0;
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    // With no app server the address is not a web address and the view refuses it.
    if (!view_->loadURL(adUrl_ram)) fail();
}

void AdZengamen::_set(int x, int y) {
    adX = x;
    adY = y;
    adW = 480;
    adH = 400;
    view_->setViewport({0, 0, 0, 0});
    view_->detach();
    if (ngFlg != 0) load();
}

void AdZengamen::_start() {
    StartFlg = 1;
    if (compFlg == 1) {
        show();
        if (clip) clip->_complete();
        return;
    }
    load();
}

void AdZengamen::_stop() {
    StartFlg = 0;
    hide();
    view_->stop();
}

void AdZengamen::onComplete() {
    if (ngFlg == 1) {
        hide();  // an error came first
        return;
    }
    if (Ad::isErrorStatus(view_->status()) || Ad::isBadTitle(view_->title())) {
        fail();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    if (StartFlg == 1) {
        show();
        if (clip) clip->_complete();
    }
}

void AdZengamen::onLocationChanging(rt::LocationChangeEvent& e) {
    const std::string cur = view_->location();
    const std::string base = Ad::baseOf(cur);
    const std::string fragment = AD_NETWORK_FRAGMENT;
    if (!fragment.empty() && e.location.find(fragment) != std::string::npos) return;
    if (base == adUrl && cur != e.location && base != e.location && compFlg == 1 &&
        cur == adUrl_ram) {
        e.preventDefault();
        MyUtil::webOpen(e.location);
    }
}
