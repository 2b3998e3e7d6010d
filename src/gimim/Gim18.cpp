#include "gimim/Gim18.h"

#include <cmath>
#include <string>

#include "common/Angle.h"
#include "platform/TextField.h"

namespace {
constexpr int kStartCount = 3;
constexpr int kLookCounting = 1;
constexpr int kLookArmed = 2;  ///< count at 0: the steps' spikes can come out

/// Writes the count into the counter's text field (looked up anew: the counter's frames
/// keep one field, but asking each time costs nothing).
void writeCount(rt::MovieClip* cnt, int n) {
    if (!cnt) return;
    if (auto tf = cnt->child<rt::TextField>("isCnt")) tf->text = std::to_string(n);
}
}  // namespace

Gim18::Gim18(int level) : Gim("Gim18") {
    shurui = KIND_COUNTDOWN_STAIRS;
    isHit = 0;
    myType = TYPE_CNT_KAIDAN;
    gimmick_cnt = kStartCount;
    hari_deruFlg = 1;
    Cnt = childClip(*this, "Cnt");
    if (Cnt) Cnt->stop();
    writeCount(Cnt, gimmick_cnt);
    looks_.assign(3, nullptr);
    looks_[kLookCounting] = addLook(gimPicture(18, level >= 7), 120, 120);
    looks_[kLookArmed] = addLook(gimPicture(2, false), 120, 120, 0, 0, false);
    // Both behind the counter.
    setChildIndex(looks_[kLookArmed], 0);
    setChildIndex(looks_[kLookCounting], 0);
}

void Gim18::visibleChange(int no) { showOnly(no); }

void Gim18::plus_kaiten() {
    if (Cnt) {
        // One counter frame per facing keeps the digits upright.
        const int r = Angle::norm360(rotation());
        if (r == 0)
            Cnt->gotoAndStop(1);
        else if (r == 90)
            Cnt->gotoAndStop(4);
        else if (r == 180)
            Cnt->gotoAndStop(3);
        else if (r == 270)
            Cnt->gotoAndStop(2);
    }
    if (gimmick_cnt >= 0) writeCount(Cnt, gimmick_cnt);
}

void Gim18::cnt_down() {
    if (gimmick_cnt > 0) {
        --gimmick_cnt;
        writeCount(Cnt, gimmick_cnt);
        if (gimmick_cnt == 0) visibleChange(kLookArmed);
    }
}
