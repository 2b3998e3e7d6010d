#include "common/AdZengamen.h"

#include "common/MyUtil.h"
#include "game/Zengamen.h"
#include "platform/Runtime.h"

AdZengamen::AdZengamen(Zengamen* c, Main* m, const std::string& domain, int appID,
                       const std::string& vNo)
    : clip(c), main(m) {
    if (!domain.empty())
        adUrl = "http://" + domain +
                "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo;
}

void AdZengamen::load() {
    compFlg = 0;
    ngFlg = 0;
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    if (adUrl.empty()) {
        // No app server: the load call fails at once.
        visible = false;
        ngFlg = 1;
        if (clip) clip->_error();
    }
}

void AdZengamen::_set(int x, int y) {
    adX = x;
    adY = y;
    if (ngFlg != 0) load();
}

void AdZengamen::_start() {
    StartFlg = 1;
    if (compFlg == 1) {
        visible = true;
        if (clip) clip->_complete();
        return;
    }
    load();
}

void AdZengamen::_stop() {
    StartFlg = 0;
    visible = false;
}
