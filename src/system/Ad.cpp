#include "system/Ad.h"

#include <cmath>

#include "common/MyUtil.h"
#include "game/Main.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "system/AD_NG.h"
#include "system/AdManager.h"
#include "system/MainShori.h"

Ad::Ad(Main* m, AdManager* mgr, const std::string& url, int reload, int width, int height)
    : main(m),
      adManager(mgr),
      adUrl(url),
      reload_sec(reload),
      url_width(width),
      url_height(height) {
    if (reload < MIN_RELOAD_SEC) throw AdError("AD ERROR:リロード秒数は30秒以上にしてください");
    dispatcher_ = std::make_shared<rt::Sprite>();
    view_ = rt::WebView::create();
    view_->setViewport({-1000, -1000, static_cast<double>(width), static_cast<double>(height)});
    view_->attach();
    view_->onComplete = [this] { onComplete(); };
    view_->onError = [this](const std::string&) { onError(); };
    view_->onLocationChanging = [this](rt::LocationChangeEvent& e) { onLocationChanging(e); };
}

Ad::~Ad() {
    if (timer_) timer_->stop();
    view_->stop();
    view_->detach();
}

bool Ad::isBadTitle(const std::string& title) {
    return title.empty() || title.find("404") != std::string::npos ||
           title.find("Not") != std::string::npos || title.find("ページが") != std::string::npos;
}

std::string Ad::baseOf(const std::string& cur) {
    auto pos = cur.find("&xram=");
    return pos != std::string::npos && pos > 0 ? cur.substr(0, pos) : cur;
}

void Ad::show() {
    visible = true;
    view_->setViewport({double(adX), double(adY), double(adW), double(adH)});
}

void Ad::hide() {
    visible = false;
    view_->setViewport({double(adX), double(HIDDEN_Y), double(adW), double(adH)});
}

void Ad::send(const char* type) {
    rt::Event e(type);
    dispatchEvent(e);
}

bool Ad::covered() const {
    if (!adManager) return false;
    if (adManager->_is_disp_jishaZengamen() || adManager->_is_disp_jishaWall()) return true;
    return shurui == SHURUI_MANAGED && adManager->_is_disp_interAdMC();
}

void Ad::_setDisplayFotter() {
    const int dw = main ? main->displayWidth : Main::stageWidth;
    const int dh = main ? main->displaynHeight : Main::stageHeight;
    adX = -(dw - Main::stageWidth) / 2;
    adY = Main::stageHeight + (dh - Main::stageHeight) / 2 - 100;
    adW = dw;
    adH = 100;
    _reload_sec_over();
}

void Ad::_set_position_old(double x, double y, double w, double h) {
    adX = static_cast<int>(std::trunc(x));
    adY = static_cast<int>(std::trunc(y));
    adW = static_cast<int>(std::trunc(w));
    adH = static_cast<int>(std::trunc(h));
    if (StartFlg == 1 && is_conmplete())
        show();
    else
        hide();
}

void Ad::_set_position(rt::DisplayObject* obj) {
    if (!obj) return;
    rt::Point p = MyUtil::getGlobalPoint(*obj);
    _set_position_old(p.x, p.y, obj->width(), obj->height());
}

void Ad::_reload_sec_over() {
    if (ngFlg == NG_NEVER || ngFlg == NG_FAILED || timerCnt >= reload_sec) _reload();
}

bool Ad::loadPage() {
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    // With no app server the address is not a web address and the view refuses it.
    return view_->loadURL(adUrl_ram);
}

void Ad::_reload() {
    timerCnt = 0;
    ngFlg = NG_OK;
    compFlg = 0;
    if (!loadPage()) {
        hide();
        send(DISPLAY_NG);
        ngFlg = NG_FAILED;
    }
}

bool Ad::is_conmplete() const { return ngFlg == NG_OK && compFlg == 1; }

void Ad::_start(rt::DisplayObject* obj) {
    if (obj) _set_position(obj);
    if (!adManager || !adManager->adNG) throw AdError("no adNG!!!!!!!!!!!!!!");
    // A slot never placed still has its parking rectangle at (-1000, -1000). The footer of a
    // wide display starts left of x -200 and still reaches across it, so the left test asks
    // for the whole rectangle to lie left of -200.
    if (adX + adW < -200 || adY < -200 || adW < 1 || adH < 1) {
        // Never placed: nothing to show. A slot without a server can never load at all.
        if (adUrl.empty()) ngFlg = NG_FAILED;
        return;
    }
    StartFlg = 1;
    if (is_conmplete()) {
        showOrHide(chudanFlg == 0);
    } else if (ngFlg == NG_NEVER || ngFlg == NG_FAILED) {
        _reload();
    }
    // A load in flight shows the slot when it completes.
    if (timerFlg == 0) {
        timer_ = std::make_unique<rt::Timer>(1000, 0);
        timer_->onTimer = [this] { onTimer(); };
        timer_->start();
        timerFlg = 1;
    }
}

void Ad::_stop() {
    StartFlg = 0;
    chudanFlg = 0;
    send(DISPLAY_NG);
    hide();
}

void Ad::_chudan() {
    hide();
    send(DISPLAY_NG);
    if (timerFlg == 1) chudanFlg = 1;
}

void Ad::_onActive() {
    chudanFlg = 0;
    if (StartFlg == 1) {
        if (is_conmplete()) {
            show();
            send(DISPLAY_OK);
        } else if (ngFlg == NG_FAILED) {
            _reload();
        }
    }
    if (timer_ && !timer_->running()) {
        timer_->start();
        timerFlg = 1;
    }
}

void Ad::onTimer() {
    if (main && main->chudanFlg == 1) {
        // In the background nothing counts; _onActive or the next _start runs it again.
        timer_->stop();
        timerFlg = 0;
        return;
    }
    ++timerCnt;
    if (ngFlg == NG_FAILED) {
        if (timerCnt >= reload_sec_ng) _reload();
        return;
    }
    if (timerCnt >= reload_sec && StartFlg == 1) {
        timerCnt = 0;
        compFlg = 0;
        // The current page stays on screen until the new one completes.
        if (!loadPage()) {
            hide();
            ngFlg = NG_FAILED;
            send(DISPLAY_NG);
        }
    }
}

void Ad::onComplete() {
    if (ngFlg == NG_FAILED) {
        hide();  // an error came first: its page never shows
        return;
    }
    const std::string title = view_->title();
    const bool errorStatus = isErrorStatus(view_->status());
    if (compFlg == 1 && title.empty() && !errorStatus) return;
    if (errorStatus || isBadTitle(title)) {
        ngFlg = NG_FAILED;
        hide();
        send(DISPLAY_NG);
        return;
    }
    if (adManager) adManager->checkOKFlg = 1;
    ngFlg = NG_OK;
    compFlg = 1;
    timeStamp = MainShori::unixSec();
    showOrHide(StartFlg == 1 && timerFlg == 1 && chudanFlg == 0);
}

void Ad::showOrHide(bool wanted) {
    if (!wanted) {
        hide();
        send(DISPLAY_NG);
    } else if (covered()) {
        _chudan();
    } else {
        show();
        send(DISPLAY_OK);
    }
}

void Ad::onError() {
    ngFlg = NG_FAILED;
    hide();
    send(DISPLAY_NG);
}

void Ad::onLocationChanging(rt::LocationChangeEvent& e) {
    const std::string& to = e.location;
    const std::string cur = view_->location();
    const std::string base = baseOf(cur);
    const std::vector<std::string> list =
        adManager && adManager->adNG ? adManager->adNG->get_ng_list() : std::vector<std::string>{};
    if (list.empty()) return;  // no list yet: every navigation stays in the view
    for (const auto& entry : list) {
        const std::string t = MyUtil::trim(entry);
        if (!t.empty() && to.find(t) != std::string::npos) return;  // the ad network's own
    }
    if (base == adUrl && cur != to && base != to && compFlg == 1 && cur == adUrl_ram) {
        // A tap on the freshly loaded ad page: the advertiser's page opens in the browser.
        e.preventDefault();
        send(CLICK);
        MyUtil::webOpen(to);
    }
}

rt::ListenerId Ad::addEventListener(const std::string& type, rt::Listener fn) {
    return dispatcher_->addEventListener(type, std::move(fn));
}
void Ad::removeEventListener(const std::string& type, rt::ListenerId id) {
    dispatcher_->removeEventListener(type, id);
}
void Ad::dispatchEvent(rt::Event& e) { dispatcher_->dispatchEvent(e); }
bool Ad::hasEventListener(const std::string& type) const {
    return dispatcher_->hasEventListener(type);
}
bool Ad::willTrigger(const std::string& type) const { return hasEventListener(type); }
