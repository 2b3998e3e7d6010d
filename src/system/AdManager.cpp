/*
 * Builds the managed ads and the full-screen ads of one app and keeps the full-screen ones from
 * running over each other. The constructor stores host, prefix, version and id, from which the
 * later calls form their request addresses; without a host those addresses stay empty. Starting
 * one full-screen ad stops the other two, and the managed ads collected in adArr are suspended,
 * resumed or stopped as a group.
 */
#include "system/AdManager.h"

#include "common/AdAppJisha.h"
#include "common/AdZengamen.h"
#include "game/Appjisha.h"
#include "game/Main.h"
#include "game/Zengamen.h"
#include "lib/InterAdMC.h"
#include "system/AD_NG.h"
#include "system/Ad.h"

AdManager::AdManager(Main* m, const std::string& d, int id, const std::string& prefix,
                     const std::string& v)
    : main(m), domain(d), appPrefix(prefix), vNo(v), appID(id) {
    adNG = std::make_shared<AD_NG>(domain, main);
}

AdManager::~AdManager() = default;

std::string AdManager::address(const std::string& path) const {
    return domain.empty() ? std::string() : "http://" + domain + path;
}

void AdManager::useJishaZengamen(double alpha) {
    jishaZengamen = std::make_shared<Zengamen>(main, domain, appID, vNo, 1);
    jishaZengamen->set_alpha(alpha);
    if (main) main->addChild(jishaZengamen);
    jishaZengamen->postBuild();
}

void AdManager::useJishaWall(rt::BitmapDataPtr back, rt::BitmapDataPtr close,
                             rt::BitmapDataPtr title) {
    jishaWall = std::make_shared<Appjisha>(main, domain, appID, vNo, 1, std::move(back),
                                           std::move(close), std::move(title));
    if (main) main->addChild(jishaWall);
}

void AdManager::useInterAdMC() {
    std::string url = address("/ad/" + appPrefix + "/" + appPrefix + "_600_500.php");
    // The query goes only onto a real address. An empty url must stay empty, as that is how a
    // missing host is passed on to the ad.
    if (!url.empty()) url += "?app_id=" + std::to_string(appID) + "&v_no=" + vNo;
    interAdMC = std::make_shared<InterAdMC>(main, this, url, 60);
    if (main) main->addChild(interAdMC);
}

std::shared_ptr<Ad> AdManager::addFotter() {
    std::string url = address("/ad/" + appPrefix + "/" + appPrefix + "_fotter.php");
    if (!url.empty()) url += "?app_id=" + std::to_string(appID) + "&v_no=" + vNo;
    auto ad =
        std::make_shared<Ad>(main, this, url, reload_sec, main ? main->displayWidth : 640, 100);
    adArr.push_back(ad);
    ad->_setDisplayFotter();
    return ad;
}

std::shared_ptr<Ad> AdManager::addRectangle(int width) {
    // Keeps the 600 by 500 shape in whole units, rounding down: 600 gives 500 and 320 gives 266.
    // Multiplying first matters, because 500 / 600 alone would be 0.
    const int height = 500 * width / 600;
    std::string url = address("/ad/" + appPrefix + "/" + appPrefix + "_600_500.php");
    if (!url.empty())
        url +=
            "?app_id=" + std::to_string(appID) + "&width=" + std::to_string(width) + "&v_no=" + vNo;
    auto ad = std::make_shared<Ad>(main, this, url, reload_sec, width, height);
    ad->_set_position_old(-1000, -1000, width, height);
    adArr.push_back(ad);
    return ad;
}

bool AdManager::_is_disp_jishaZengamen() const {
    // The pointer is tested first, so an ad that was never set up counts as not shown.
    return jishaZengamen && jishaZengamen->adZengamen->StartFlg == 1;
}
bool AdManager::_is_disp_jishaWall() const {
    return jishaWall && jishaWall->adZengamen->StartFlg == 1;
}
bool AdManager::_is_disp_interAdMC() const { return interAdMC && interAdMC->dispFlg == 1; }

void AdManager::_start_jishaZengamen() {
    if (!jishaZengamen) return;
    // Counts requests, so it goes up before the ad is asked to start. MainShori::_active sets it
    // back to 0 after a long absence.
    ++zengamenCnt;
    jishaZengamen->_start();
    _stop_interAdMC();
    _stop_jishaWall();
    _adChudanAll();
}

void AdManager::_start_jishaWall() {
    if (!jishaWall) return;
    jishaWall->_start();
    _stop_interAdMC();
    _stop_jishaZengamen();
    _adChudanAll();
}

bool AdManager::_start_interAdMC() {
    if (!interAdMC) return false;
    // The interstitial can refuse when no page is ready. The other full-screen ads are stopped
    // only after it has agreed, so a refusal leaves them running.
    bool shown = interAdMC->_start();
    if (shown) {
        _stop_jishaWall();
        _stop_jishaZengamen();
    }
    return shown;
}

void AdManager::_stop_jishaZengamen() {
    if (_is_disp_jishaZengamen()) jishaZengamen->call_zengamen_stop(0);
}
void AdManager::_stop_jishaWall() {
    if (_is_disp_jishaWall()) jishaWall->call_stop(0);
}
void AdManager::_stop_interAdMC() {
    if (_is_disp_interAdMC()) interAdMC->_stop();
}

void AdManager::_adChudanAll() {
    for (auto& a : adArr) a->_chudan();
}
void AdManager::_adActiveAll() {
    for (auto& a : adArr) a->_onActive();
}
void AdManager::_adStopAll() {
    for (auto& a : adArr) a->_stop();
}
