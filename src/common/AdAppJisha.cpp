#include "common/AdAppJisha.h"

#include "common/MyUtil.h"
#include "game/Appjisha.h"

AdAppJisha::AdAppJisha(Appjisha* c, Main* m, const std::string& url)
    : clip(c), main(m), adUrl(url) {}

void AdAppJisha::_set() {}

void AdAppJisha::_start() {
    StartFlg = 1;
    if (ngFlg == 0 && compFlg == 1) {
        visible = true;
        if (clip) clip->_complete();
        return;
    }
    compFlg = 0;
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    if (adUrl.empty()) {
        visible = false;
        ngFlg = 1;
        if (clip) clip->_error();
    }
}

void AdAppJisha::_stop() {
    StartFlg = 0;
    visible = false;
}
