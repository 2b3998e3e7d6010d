#include "common/AdAppJisha.h"

#include "common/AdZengamen.h"
#include "common/MyUtil.h"
#include "game/Appjisha.h"
#include "game/Main.h"
#include "system/Ad.h"

AdAppJisha::AdAppJisha(Appjisha* c, Main* m, const std::string& url)
    : clip(c), main(m), adUrl(url), view_(rt::WebView::create()) {
    view_->onComplete = [this] { onComplete(); };
    view_->onError = [this](const std::string&) { fail(); };
    view_->onLocationChanging = [this](rt::LocationChangeEvent& e) { onLocationChanging(e); };
}

AdAppJisha::~AdAppJisha() {
    view_->stop();
    view_->detach();
}

void AdAppJisha::show() {
    visible = true;
    view_->setViewport({double(adX), double(adY), double(adW), double(adH)});
    view_->attach();
}

void AdAppJisha::hide() {
    visible = false;
    view_->detach();
    view_->setViewport({0, 0, 0, 0});
}

void AdAppJisha::fail() {
    ngFlg = 1;
    hide();
    if (clip) clip->_error();
}

void AdAppJisha::_set() {
    if (clip)
        if (auto in = clip->child<rt::DisplayObject>("_in")) {
            adX = static_cast<int>(in->x);
            adY = static_cast<int>(in->y + (main ? main->y : 0));
            adW = static_cast<int>(in->width());
            adH = static_cast<int>(in->height());
        }
    hide();
}

void AdAppJisha::_start() {
    StartFlg = 1;
    if (ngFlg == 0 && compFlg == 1) {
        show();
        if (clip) clip->_complete();
        return;
    }
    compFlg = 0;
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    // With no app server the address is not a web address and the view refuses it.
    if (!view_->loadURL(adUrl_ram)) fail();
}

void AdAppJisha::_stop() {
    StartFlg = 0;
    hide();  // a load in flight goes on; its page shows at the next open
}

void AdAppJisha::onComplete() {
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

void AdAppJisha::onLocationChanging(rt::LocationChangeEvent& e) {
    const std::string cur = view_->location();
    const std::string base = Ad::baseOf(cur);
    const std::string fragment = AdZengamen::AD_NETWORK_FRAGMENT;
    if (!fragment.empty() && e.location.find(fragment) != std::string::npos) return;
    if (base == adUrl && cur != e.location && base != e.location && compFlg == 1 &&
        cur == adUrl_ram) {
        e.preventDefault();
        MyUtil::webOpen(e.location);
    }
}
