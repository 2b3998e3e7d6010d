/*
 * Shows the ad page over the app and reports the outcome to Main. A start ends in _complete,
 * _error or onTimeout, and stat remembers a shown or failed page for later starts. Hiding is done
 * by moving the clip to PARK, not by removing it.
 */
#include "game/Zengamen.h"

#include "common/AdZengamen.h"
#include "game/Main.h"

Zengamen::Zengamen(Main* main, const std::string& domain, int appID, const std::string& vNo,
                   int kind)
    : rt::MovieClip("Zengamen"), oya(main) {
    setClassName("Zengamen");
    adZengamen = std::make_shared<AdZengamen>(this, main, domain, appID, vNo);
    if (auto h = child<rt::MovieClip>("haikei")) {
        h->gotoAndStop(kind);
        // The handler captures this, so its id is kept for the destructor to remove it.
        if (auto b = h->child<rt::DisplayObject>("close_btn"))
            closeId_ = b->addEventListener(rt::Event::MOUSE_DOWN,
                                           [this](rt::Event&) { call_zengamen_stop(0); });
        h->visible = false;
    }
    x = y = PARK;
    timer_.onTimer = [this] { onTimeout(); };
}

void Zengamen::postBuild() { adZengamen->_set(80, 283); }

Zengamen::~Zengamen() {
    if (auto h = child<rt::MovieClip>("haikei"))
        if (auto b = h->child<rt::DisplayObject>("close_btn"))
            b->removeEventListener(rt::Event::MOUSE_DOWN, closeId_);
}

void Zengamen::set_alpha(double a) {
    dimAlpha = a;
    if (auto d = child<rt::DisplayObject>("mememe")) d->alpha = a;
}

// The flag makes a second stop harmless, as _complete and _error can come when no time-out is
// armed.
void Zengamen::stopTimer() {
    if (timerFlg == 0) return;
    timer_.stop();
    timerFlg = 0;
}

void Zengamen::_start() {
    if (auto h = child<rt::DisplayObject>("haikei")) h->visible = false;
    if (oya) oya->addChild(self());  // over everything
    // A page already shown needs neither the loading sign nor the time-out.
    if (stat == STAT_SHOWN) {
        x = y = 0;
        adZengamen->_start();
        return;
    }
    if (stat == STAT_FAILED) return;  // a failed page is not tried again in this run
    x = y = 0;
    if (auto l = child<rt::DisplayObject>("loading")) l->visible = true;
    adZengamen->_start();
    // The page's start can call _complete or _error before it returns; arming the timer then would
    // leave a time-out running for a finished request.
    if (stat != STAT_NONE) return;  // shown at once, or failed at once
    timer_.reset();
    timer_.start();
    timerFlg = 1;
}

void Zengamen::onTimeout() {
    timerFlg = 0;
    if (stat == STAT_SHOWN || stat == STAT_FAILED) return;
    // No page in time: close and let the app go on; a later start tries again.
    x = y = PARK;
    adZengamen->_stop();
    if (oya) oya->call_zengamen_ng();
}

void Zengamen::call_zengamen_stop(int flg) {
    x = y = PARK;
    adZengamen->_stop();
    if (oya) oya->call_zengamen_stop(flg);
}

void Zengamen::_complete() {
    if (auto h = child<rt::DisplayObject>("haikei")) h->visible = true;
    stopTimer();
    if (auto l = child<rt::DisplayObject>("loading")) l->visible = false;
    stat = STAT_SHOWN;
    x = y = 0;
    if (oya) oya->call_zengamen_ok();
}

void Zengamen::_error() {
    // Set first, so that a _start still waiting on the page's start sees the failure.
    stat = STAT_FAILED;
    stopTimer();
    x = y = PARK;
    adZengamen->_stop();
    if (oya) oya->call_zengamen_ng();
}
