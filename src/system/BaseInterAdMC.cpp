#include "system/BaseInterAdMC.h"

#include "game/Main.h"
#include "platform/Runtime.h"
#include "system/Ad.h"
#include "system/AdManager.h"

namespace {
int unixSec() { return static_cast<int>(rt::Runtime::get().unixTimeMs() / 1000); }
}  // namespace

BaseInterAdMC::BaseInterAdMC(Main* m, AdManager* mgr, const std::string& u, int /*reload*/)
    : main(m), adManager(mgr), url(u) {
    setClassName("InterAdMC");
    visible = false;
    // Its slots reload after an hour; the first one loads ahead at once.
    constexpr int kSlotReloadSec = 3600;
    ad1 = std::make_shared<Ad>(main, adManager, url, kSlotReloadSec, 600, 500);
    ad2 = std::make_shared<Ad>(main, adManager, url, kSlotReloadSec, 600, 500);
    ad1->shurui = ad2->shurui = Ad::SHURUI_INTER;
    ad = ad1.get();
    ad1->_reload();
    lastCMTime = unixSec();
    adChangeCntMax = 60 * (main ? main->fps : 24);
}

BaseInterAdMC::~BaseInterAdMC() = default;

void BaseInterAdMC::setSceneChangeOn(bool f) {
    sceneChangeOn = f;
    if (!f) {
        kirikaeCntNow = 0;
        lastCMTime = unixSec();
    }
}
void BaseInterAdMC::setSceneChangeDispCnt(int n) { kirikaeCntMax = n; }
void BaseInterAdMC::setSceneChangeDispSec(int sec) { dispSec = sec; }
void BaseInterAdMC::setHouchiOn(bool f) {
    houchiOn = f;
    if (!f) houchiFPSCntNow = 0;
}
void BaseInterAdMC::setHouchiDispSec(int sec) {
    houchiFPSCntMax = sec * (main ? main->fps : 24);
    lastCMTime = unixSec();
}
void BaseInterAdMC::setChudanFukkiOn(bool f) { chudanFukkiOn = f; }

void BaseInterAdMC::clear() {
    kirikaeCntNow = 0;
    lastCMTime = unixSec();
    houchiFPSCntNow = 0;
}

void BaseInterAdMC::interAdCntAdd() { ++kirikaeCntNow; }

void BaseInterAdMC::ad_reload() {
    if (adChangeCntNow <= adChangeCntMax) return;
    if (ad1->timeStamp > ad2->timeStamp)
        ad2->_reload();
    else
        ad1->_reload();
    adChangeCntNow = 0;
    adChangeCntMax = 90 * (main ? main->fps : 24);
}

bool BaseInterAdMC::_start() {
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
    if (ad1->is_conmplete() && ad2->is_conmplete())
        chosen = ad1->timeStamp > ad2->timeStamp ? ad1.get() : ad2.get();
    else if (ad1->is_conmplete())
        chosen = ad1.get();
    else if (ad2->is_conmplete())
        chosen = ad2.get();
    if (!chosen) return false;  // no page ready: nothing shows
    if (adManager) {
        adManager->_stop_jishaWall();
        adManager->_stop_jishaZengamen();
        adManager->_adChudanAll();
    }
    ad = chosen;
    dispFlg = 1;
    visible = true;
    ad->_start();
    if (main) main->addChild(self());
    return true;
}

void BaseInterAdMC::_stop() {
    if (dispFlg != 1) return;
    visible = false;
    if (ad) ad->_stop();
    dispFlg = 0;
    lastCMTime = unixSec();
    kirikaeCntNow = 0;
    houchiFPSCntNow = 0;
}

void BaseInterAdMC::_stop_and_ad_active() {
    _stop();
    if (adManager) adManager->_adActiveAll();
}
