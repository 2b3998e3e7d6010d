/*
 * Runs a drop through a repeating cycle of waiting, falling, splashing and returning to its start
 * point, one step per play_loop call. posChange works out the start point from the dripper's
 * position and rotation, and toStart moves the drop there, so aiming has to come first. _start
 * arms the cycle, while _kaiten and kaiten_set keep a waiting drop with its panel through a turn.
 * The state in poisonStat decides which of these calls still move the drop.
 */
#include "gimim/Gim20.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "common/Angle.h"
#include "game/Main.h"
#include "lib/BitmapDataMaster.h"
#include "platform/Runtime.h"

namespace {
constexpr int kLookFall = 1;
constexpr int kLookLongFall = 2;  ///< after more than kLongFall frames of falling
constexpr int kLookHit = 3;
constexpr int kLookLast = 6;  ///< looks 5 and 6 show no picture
constexpr int kPictures = 4;  ///< looks 1..4 are pictures D1..D4
constexpr int kLongFall = 25;
constexpr int kCarryFall = 20;  ///< a drop falling this long or longer is no longer carried
/// A drop that has fallen longer than this stays shown when its dripper is aimed face up.
constexpr int kShownFall = 20;
constexpr double kDeg = Angle::kDeg;
}  // namespace

Gim20::Gim20() : rt::MovieClip("Gim20") {
    stop();
    // Measured before the pictures are added, so they don't count. The small addition keeps a
    // height such as 9.9999999 from truncating to 9.
    myHeight = static_cast<int>(height() + 1e-6);
    myHeightHalf = myHeight / 2;
    looks_.assign(kPictures + 1, nullptr);
    for (int i = 1; i <= kPictures; ++i) {
        const std::string picName = "D" + std::to_string(i);
        rt::BitmapDataPtr pic;
        Main* app = Main::getInstance();
        if (app && app->bitmapDataMaster) pic = app->bitmapDataMaster->getDokuBitmapdata(i);
        if (!pic) pic = rt::Runtime::get().library().picture(picName);
        if (!pic)
            throw std::runtime_error("drop picture " + picName + " is missing from the library");
        auto bmp = std::make_shared<rt::Bitmap>(pic);
        // Scaled to 20 by 10 whatever the picture's size, then offset by half to centre it on the
        // drop's origin.
        bmp->scaleX = 20.0 / pic->width;
        bmp->scaleY = 10.0 / pic->height;
        bmp->x = -10;
        bmp->y = -5;
        bmp->mouseEnabled = false;
        addChild(bmp);
        looks_[i] = bmp.get();
    }
    visibleChange(kLookFall);
}

Gim20::~Gim20() = default;

void Gim20::visibleChange(int no) {
    // Looks 5 and 6 match no index here, so they hide every picture, yet nowAnim still records
    // them.
    for (int i = 1; i <= kPictures; ++i) looks_[i]->visible = i == no;
    nowAnim = no;
}

void Gim20::toStart() {
    x = targetX;
    y = targetY;
}

void Gim20::posChange(double dx, double dy, int h, int w, double rot, int flg, int fps,
                      int kaiten) {
    // Brings -90 to 270 and 360 to 0, so the cases below can compare whole degrees.
    getRot = static_cast<int>(std::lround(rot));
    if (getRot < 0) getRot += 360;
    if (getRot == 360) getRot = 0;
    if (getRot != 180 || ochiruCnt > kShownFall) visible = true;
    const int h2 = h / 2;
    const int h4 = h / 4;
    const int w4 = w / 4;
    const int lift = myWidth / 4;  // start points on a side wall sit this much higher
    bool quarter = true;
    switch (getRot) {
        case 0:  // hangs from the ceiling
            targetX = static_cast<int>(flg == 1 ? dx - w4 : dx + w4);
            targetY = static_cast<int>(dy + h2 / 2);
            break;
        case 90:  // on the right wall
            targetX = static_cast<int>(dx);
            targetY = static_cast<int>(flg == 1 ? dy - h4 : dy + h4) - lift;
            break;
        case 180:  // on the floor, facing up
            targetX = static_cast<int>(dx);
            targetY = static_cast<int>(dy);
            break;
        case 270:  // on the left wall
            targetX = static_cast<int>(dx);
            targetY = static_cast<int>(flg == 1 ? dy + h4 : dy - h4) - lift;
            break;
        default:  // mid-turn: keep the last aim
            quarter = false;
            break;
    }
    // A mid-turn angle keeps the old delay and state as well as the old target. At 24 fps the
    // first drop waits 24 frames and the second 48.
    if (quarter && kaiten == 0) {
        taimingCnt = fps * (flg == 1 ? patan1 : patan2);
        poisonStat = STAT_WAIT;
    }
}

void Gim20::kaiten_set(double dx, double dy, int h, int w, double rot, int flg, int fps) {
    posChange(dx, dy, h, w, rot, flg, fps, 1);
    // A waiting or armed drop snaps to the new start; one already falling or splashing keeps its
    // place and uses the new target on its next cycle.
    if (poisonStat <= STAT_ARMED) toStart();
}

void Gim20::_start(double dx, double dy, int h, int w, double rot, int flg, int fps, int Ymax) {
    hit_bar._start(*this, Ymax - myHeight / 2);
    maxFps = fps;
    posChange(dx, dy, h, w, rot, flg, fps, 0);
    toStart();
    // posChange may have just shown the drop, so hiding comes last.
    visible = false;
}

void Gim20::hit_reset(double dx, double dy, int h, int w, double rot, int flg, int fps,
                      int headTop) {
    if (hit_reset_on != 1) return;
    ochiruCnt = 0;
    if (poisonStat == STAT_FALL) y = headTop - myHeight / 2;
    visibleChange(kLookHit);
    posChange(dx, dy, h, w, rot, flg, fps, 0);
    hit_reset_on = 0;
    // Set after posChange, which can leave the state at STAT_WAIT; the delay it armed then runs
    // once the splash is over.
    poisonStat = STAT_SPLASH;
}

void Gim20::disarm() {
    hit_reset_on = 0;
    poisonStat = STAT_OFF;
    collision_yoyaku = 0;
    visible = false;
}

void Gim20::_kaiten(int /*mR*/, const rt::DisplayObject& panel) {
    if (ochiruCnt >= kCarryFall || poisonStat > STAT_ARMED) return;
    const double px = panel.x;
    const double py = panel.y;
    // Adds 15 degrees about the panel's origin, so six calls make a quarter turn.
    const double a = (std::atan2(y - py, x - px) * kDeg + 15) / kDeg;
    const double ddx = std::floor(px - x + 0.5);
    const double ddy = std::floor(py - y + 0.5);
    const double d = std::trunc(std::sqrt(ddx * ddx + ddy * ddy));
    x = px + d * std::cos(a);
    y = py + d * std::sin(a);
}

void Gim20::play_loop() {
    switch (poisonStat) {
        case STAT_WAIT:
            if (taimingCnt > 0) {
                if (getRot != 180)
                    --taimingCnt;
                else
                    visible = false;  // the count waits while the dripper faces up
            } else {
                taimingCnt = 0;
                hit_reset_on = 1;
                poisonStat = STAT_ARMED;
            }
            break;
        case STAT_ARMED:
            if (getRot == 180) {
                visible = false;
            } else {
                visible = true;
                poisonStat = STAT_FALL;
            }
            break;
        case STAT_FALL:
            ++ochiruCnt;
            // Whole-number division: no movement in frames 1 to 9, 1 px a frame from 10 to 19, 2
            // px from 20.
            speedY = ochiruCnt / 10;
            y += speedY;
            if (hit_bar.shita_stop < y + myHeight / 2) {
                ochiruCnt = 0;
                y = hit_bar.shita_stop - myHeight / 2;
                poisonStat = STAT_SPLASH;
            }
            if (ochiruCnt > kLongFall) visibleChange(kLookLongFall);
            break;
        case STAT_SPLASH: {
            ++anim;
            const int step = maxFps / 4;
            if (anim < maxFps) {
                // With maxFps 24 the look advances at frames 6, 12 and 18: a short fall goes from
                // 1 to 4, a long one from 2 to 5, which shows nothing.
                if (step > 0 && anim % step == 0 && nowAnim < kLookLast) visibleChange(nowAnim + 1);
            } else {
                poisonStat = STAT_RESET;
            }
            break;
        }
        case STAT_RESET:
            visible = false;
            anim = 0;
            ochiruCnt = 0;
            toStart();
            visibleChange(kLookFall);
            // taimingCnt is still 0 here unless posChange has armed it again, so a normal repeat
            // starts without the delay.
            poisonStat = STAT_WAIT;
            break;
        default:
            break;
    }
}
