/*
 * Runs a full-screen ad on two page slots, so that a ready page can stay in one while the other
 * reloads. _ini builds both slots and loads the first, _start picks a ready slot, suspends the
 * other ads and shows the clip, and _stop hides it and restarts the counters. dispFlg separates
 * the two states: _start picks no new slot while it is 1, and _stop does nothing unless it is 1.
 */
#include "system/BaseInterAdMC.h"

#include "game/Main.h"
#include "platform/Runtime.h"
#include "system/Ad.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MyClickManager.h"

BaseInterAdMC::BaseInterAdMC(Main* m, AdManager* mgr, const std::string& u, int /*reload*/)
    : rt::MovieClip("InterAdMC"), main(m), adManager(mgr), url(u) {
    setClassName("InterAdMC");
    visible = false;
    stop();
    _ini(child<rt::DisplayObject>("ad_dummy").get(), child<rt::DisplayObject>("close_btn").get());
}

void BaseInterAdMC::_ini(rt::DisplayObject* dummy, rt::DisplayObject* close) {
    ad_dummy = dummy;
    close_btn = close;
    // The placeholder's size is the size of both slots (600 x 500 without art).
    const int w = dummy ? static_cast<int>(dummy->width()) : 600;
    const int h = dummy ? static_cast<int>(dummy->height()) : 500;
    // Its slots reload after an hour; the first one loads ahead at once.
    constexpr int kSlotReloadSec = 3600;
    ad1 = std::make_shared<Ad>(main, adManager, url, kSlotReloadSec, w, h);
    ad2 = std::make_shared<Ad>(main, adManager, url, kSlotReloadSec, w, h);
    ad1->shurui = ad2->shurui = Ad::SHURUI_INTER;
    ad1->_reload();
    // A plain pointer: ad1 and ad2 own the slots, and ad only tells which of them is in use.
    ad = ad1.get();
    lastCMTime = MainShori::unixSec();
    kirikaeCntNow = 0;
    adChangeCntNow = 0;
    // Seconds turned into frames: 60 s at 24 frames per second is 1440. After the first reload the
    // wait becomes 90 s, or 2160 frames.
    adChangeCntMax = 60 * (main ? main->fps : 24);
}

BaseInterAdMC::~BaseInterAdMC() {
    // The idle listeners and the close handler capture this, so they have to be gone before the
    // object is.
    removeHouchiListeners();
    if (close_btn && main && main->myClickManager)
        main->myClickManager->removeEventListener(close_btn);
}

void BaseInterAdMC::removeHouchiListeners() {
    if (main && houchiDownId_) main->removeEventListener(rt::Event::MOUSE_DOWN, houchiDownId_);
    if (main && houchiMoveId_) main->removeEventListener(rt::Event::MOUSE_MOVE, houchiMoveId_);
    houchiDownId_ = houchiMoveId_ = 0;
}

void BaseInterAdMC::setSceneChangeOn(bool f) {
    sceneChangeOn = f;
    // Switching the trigger off forgets the changes and time gathered so far, so switching it on
    // again starts a full wait.
    if (!f) {
        kirikaeCntNow = 0;
        lastCMTime = MainShori::unixSec();
    }
}
void BaseInterAdMC::setSceneChangeDispCnt(int n) { kirikaeCntMax = n; }
void BaseInterAdMC::setSceneChangeDispSec(int sec) { dispSec = sec; }
void BaseInterAdMC::setHouchiOn(bool f) {
    houchiOn = f;
    // Old listeners go first, so repeated calls never stack a second pair on main.
    removeHouchiListeners();
    if (f && main) {
        // Any press or pointer move restarts the idle count.
        houchiDownId_ = main->addEventListener(rt::Event::MOUSE_DOWN,
                                               [this](rt::Event&) { houchiFPSCntNow = 0; });
        houchiMoveId_ = main->addEventListener(rt::Event::MOUSE_MOVE,
                                               [this](rt::Event&) { houchiFPSCntNow = 0; });
    }
    if (!f) houchiFPSCntNow = 0;
}
void BaseInterAdMC::setHouchiDispSec(int sec) {
    // The limit is fixed with the frame rate of this moment: 30 s at 24 frames per second gives
    // 720 frames.
    houchiFPSCntMax = sec * (main ? main->fps : 24);
    lastCMTime = MainShori::unixSec();
}
void BaseInterAdMC::setChudanFukkiOn(bool f) { chudanFukkiOn = f; }

void BaseInterAdMC::clear() {
    kirikaeCntNow = 0;
    lastCMTime = MainShori::unixSec();
    houchiFPSCntNow = 0;
}

void BaseInterAdMC::interAdCntAdd() { ++kirikaeCntNow; }

void BaseInterAdMC::ad_reload() {
    // The count has to pass the limit, not just reach it: with a limit of 1440, a count of 1440
    // still returns.
    if (adChangeCntNow <= adChangeCntMax) return;
    // Reloads the slot with the older page and leaves the newer one alone. Equal stamps reload
    // ad1.
    if (ad1->timeStamp > ad2->timeStamp)
        ad2->_reload();
    else
        ad1->_reload();
    adChangeCntNow = 0;
    adChangeCntMax = 90 * (main ? main->fps : 24);
}

bool BaseInterAdMC::_start() {
    // Runs before anything is decided, so an attempt that finds no page also restarts the
    // scene-change and idle waits.
    clear();
    if (dispFlg == 1) {
        if (adManager) {
            adManager->_stop_jishaWall();
            adManager->_stop_jishaZengamen();
            adManager->_adChudanAll();
        }
        return true;
    }
    Ad* chosen = nullptr;
    // With both pages ready the newer one wins, and ad2 on equal stamps. With neither ready, ad2
    // is chosen only to fail the next test.
    if (ad1->is_conmplete() && ad2->is_conmplete())
        chosen = ad1->timeStamp > ad2->timeStamp ? ad1.get() : ad2.get();
    else if (ad1->is_conmplete())
        chosen = ad1.get();
    else
        chosen = ad2.get();
    if (!chosen->is_conmplete()) return false;  // no page ready: nothing shows
    if (adManager) {
        adManager->_stop_jishaWall();
        adManager->_stop_jishaZengamen();
        adManager->_adChudanAll();
    }
    ad = chosen;
    dispFlg = 1;
    visible = true;
    ad->_start(ad_dummy);
    if (main) main->addChild(self());  // over everything
    if (close_btn && main && main->myClickManager) {
        // A fresh registration also starts without any press state left over from the last
        // showing.
        main->myClickManager->removeEventListener(close_btn);
        main->myClickManager->addEventListener(close_btn, [this](rt::Event&) { _tap(); });
    }
    return true;
}

void BaseInterAdMC::_stop() {
    // A call while hidden must not reset the counters, or it would put off the next showing.
    if (dispFlg != 1) return;
    visible = false;
    if (ad) ad->_stop();
    dispFlg = 0;
    lastCMTime = MainShori::unixSec();
    kirikaeCntNow = 0;
    houchiFPSCntNow = 0;
}

void BaseInterAdMC::_tap() { _stop_and_ad_active(); }

void BaseInterAdMC::_stop_and_ad_active() {
    // Closing comes first, so dispFlg is already 0 when the managed ads resume.
    _stop();
    if (adManager) adManager->_adActiveAll();
}
