/*
 * Ties the shared web view to one clip: it builds the page address, passes the base's error and
 * completion calls on to the clip, and keeps the page's x and size while hidden, changing only the
 * height on the stage.
 */
#include "common/AdZengamen.h"

#include "game/Zengamen.h"
#include "platform/Runtime.h"
#include "system/Ad.h"

AdZengamen::AdZengamen(Zengamen* c, Main* m, const std::string& domain, int appID,
                       const std::string& vNo)
    : AdWebView(m, true), clip(c) {
    if (!domain.empty())
        adUrl = "http://" + domain +
                "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo;
    adX = 80;
    adY = 283;
    adW = 480;
    adH = 400;
}

void AdZengamen::clipError() {
    if (clip) clip->_error();
}

void AdZengamen::clipComplete() {
    if (clip) clip->_complete();
}

rt::Rect AdZengamen::hiddenViewport() const {
    return {double(adX), double(Ad::HIDDEN_Y), double(adW), double(adH)};
}

void AdZengamen::_set(int x, int y) {
    adX = x;
    adY = y;
    adW = 480;
    adH = 400;
    view_->setViewport({0, 0, 0, 0});
    view_->detach();
    // A page already loaded well is kept; 99 and 1 both load again.
    if (ngFlg != 0) load();
}

void AdZengamen::_start() { open(compFlg == 1); }

void AdZengamen::_stop() {
    StartFlg = 0;
    hide();
    view_->stop();
}
