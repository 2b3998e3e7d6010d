#include "system/Ad.h"

#include <cmath>

#include "common/MyUtil.h"
#include "game/Main.h"
#include "platform/Runtime.h"

Ad::Ad(Main* m, AdManager* mgr, const std::string& url, int reload, int width, int height)
    : main(m),
      adManager(mgr),
      adUrl(url),
      reload_sec(reload),
      url_width(width),
      url_height(height) {
    if (reload < MIN_RELOAD_SEC) throw AdError("AD ERROR:リロード秒数は30秒以上にしてください");
}

Ad::~Ad() = default;

void Ad::_setDisplayFotter() {
    const int dw = main ? main->displayWidth : 640;
    const int dh = main ? main->displaynHeight : 960;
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
    visible = StartFlg == 1 && compFlg == 1;
}

void Ad::_set_position(rt::DisplayObject* obj) {
    if (!obj) return;
    rt::Point p = MyUtil::getGlobalPoint(*obj);
    _set_position_old(p.x, p.y, obj->width(), obj->height());
}

void Ad::_reload_sec_over() {
    if (ngFlg == NG_NEVER || ngFlg == NG_FAILED || timerCnt >= reload_sec) _reload();
}

void Ad::_reload() {
    timerCnt = 0;
    ngFlg = NG_OK;
    compFlg = 0;
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    if (adUrl.empty()) {
        // No app server: the load fails at once and the slot stays hidden.
        visible = false;
        ngFlg = NG_FAILED;
    }
}

bool Ad::is_conmplete() const { return compFlg == 1; }

void Ad::_start(rt::DisplayObject* obj) {
    if (obj) _set_position(obj);
    StartFlg = 1;
    chudanFlg = 0;
    if (ngFlg != NG_OK) _reload();
    visible = compFlg == 1;
}

void Ad::_stop() {
    StartFlg = 0;
    chudanFlg = 0;
    visible = false;
}

void Ad::_chudan() {
    visible = false;
    if (timerFlg) chudanFlg = 1;
}

void Ad::_onActive() {
    chudanFlg = 0;
    if (StartFlg != 1) return;
    if (ngFlg != NG_OK) _reload();
    visible = compFlg == 1;
}
