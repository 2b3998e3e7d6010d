/*
 * Lays the web view over the clip's `_in` child and passes the base class's load results back to
 * the clip.
 */
#include "common/AdAppJisha.h"

#include "game/Appjisha.h"
#include "game/Main.h"

AdAppJisha::AdAppJisha(Appjisha* c, Main* m, const std::string& url)
    : AdWebView(m, false), clip(c) {
    adUrl = url;
}

void AdAppJisha::clipError() {
    if (clip) clip->_error();
}

void AdAppJisha::clipComplete() {
    if (clip) clip->_complete();
}

void AdAppJisha::_set() {
    if (clip)
        if (auto in = clip->child<rt::DisplayObject>("_in")) {
            adX = static_cast<int>(in->x);
            // With `_in` at y 100.7 and main at y 20 this gives 120, cut to whole pixels.
            adY = static_cast<int>(in->y + (main ? main->y : 0));
            adW = static_cast<int>(in->width());
            adH = static_cast<int>(in->height());
        }
    hide();
}

void AdAppJisha::_start() { open(ngFlg == 0 && compFlg == 1); }

void AdAppJisha::_stop() {
    StartFlg = 0;
    hide();  // a load in flight goes on; its page shows at the next open
}
