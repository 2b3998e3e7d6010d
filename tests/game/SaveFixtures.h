#pragma once
// Saves prepared before start-up, so that a test plays a stage directly.
#include "platform/Store.h"

/// A save in which stage 2 alone is cleared: no tutorial runs, and stage 1 is still to be
/// cleared for the first time. `openLevels` levels are open.
inline void saveWithOneClearedStage(int openLevels = 1) {
    auto so = rt::Store::getLocal("kel");
    so->data["ini"] = 1;
    so->data["unLockData"] = openLevels;
    so->data["zenkai_nanido"] = 1;
    so->data["review_flg"] = 0;
    so->data["install"] = 1;
    for (int s = 1; s <= 54; ++s) {
        so->data["stage_data"][s]["saisoku_time"] = s == 2 ? 30 : -1;
        so->data["stage_data"][s]["stageClear_Flg"] = s == 2 ? 1 : 0;
    }
    so->flush();
}
