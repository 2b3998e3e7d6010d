/*
 * Moves one character, the player (moveType 1) or an enemy (moveType 2), frame by frame through
 * its intro, walking, jumping, warping, dying and clearing. play_loop first moves the body
 * according to the state left by the previous frame, then applies gravity and counters, and
 * finally runs the contact rules against the stops held in hit_bar. Those rules set flags such as
 * hanten, action, hitFlg and getFlg, which the next frame's body step or the caller acts on. A
 * separate group of methods carries the character along while a panel turns or pushes it, and
 * posCheck and posCheck_kaitenChu put it back on solid edges afterwards. _start must run first,
 * because it sets the sizes and speeds the rest relies on.
 */
#include "game/MoveAI.h"

#include <cmath>

#include "common/Angle.h"
#include "game/Main.h"
#include "gimim/Gim.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "platform/Runtime.h"

namespace {

constexpr double kDeg = Angle::kDeg;

constexpr int kKaitenKakudo = Pro::kaiten_kakudo;

// Obstacle kinds the contact rules name.
constexpr int KIND_EMPTY = HitObj::KIND_EMPTY;
using enum Gim::Kind;
/// Collision class of countdown-stairs steps.
constexpr int TYPE_COUNTDOWN = Gim::TYPE_CNT_KAIDAN;
/// Fall speed beyond which gravity stops accelerating.
constexpr int kFallMax = 25;
/// px an enemy sinks each frame of its hit animation.
constexpr int kHitSink = 7;
/// A climb goes on while the step's top is no more than this above the character's centre.
constexpr int kClimbReach = 3;
/// px a frame a character thrown by a jump pad drifts toward its facing.
constexpr int kThrowDrift = 4;
/// Frames after a climb, hop or throw before the next one may start (kaidanCnt).
constexpr int kActionLock = 5;
/// px a character is lifted off a jump pad when it is thrown.
constexpr int kPadLift = 7;
/// A hop off a jump pad puts the character's edge this far past the pad's stop.
constexpr double kHopInset = 3.5;
/// Start spiral: radius of the circle round the hole, the inward step of the goal spiral per
/// frame, and the radius inside which the spin look plays.
constexpr int kSpiralRadius = 28;
constexpr double kSpiralInward = 0.7;
constexpr int kSpinLookRadius = 23;
/// Push-out: the farthest a character is put from its panel's centre; a push without a
/// gimmick distance draws it in by kPushInward (distance below 0) or sets it out by
/// kPushOutward (distance 0).
constexpr int kPushMaxRadius = 55;
constexpr double kPushInward = 0.4;
constexpr double kPushOutward = 0.2;

int trunc_i(double v) { return static_cast<int>(std::trunc(v)); }
/// Rounds halves upward.
double round_up(double v) { return std::floor(v + 0.5); }
/// Direction from (cx, cy) to (px, py) in screen degrees, (-180, 180].
double angleOf(double px, double py, double cx, double cy) {
    // Straight above or below gives exactly 90 or -90, which startAction depends on when it tests
    // rot == 90. Two equal points fall through to atan2(0, 0), which is 0.
    if (px == cx) {
        if (py > cy) return 90;
        if (py < cy) return -90;
    }
    return std::atan2(py - cy, px - cx) * kDeg;
}
// Negative turns count too: -90 % 90 is 0.
bool rightAngle(int rot) { return rot % 90 == 0; }

}  // namespace

MoveAI::MoveAI(const std::string& symbolName) : rt::MovieClip(symbolName) { stop(); }

MoveAI::~MoveAI() = default;

// ---- looks ----

rt::MovieClip* MoveAI::lookChild(int f) const {
    // The clip is stopped on every lookup, so its frame moves just when this code steps it. The
    // raw pointer does not own the clip, and it is null when the look has no such child, so
    // callers test it.
    if (!_in) return nullptr;
    auto c = _in->child<rt::MovieClip>("_in" + std::to_string(f));
    if (c) c->stop();
    return c.get();
}

rt::MovieClip* MoveAI::showLook(int f) {
    if (!_in) return nullptr;
    _in->gotoAndStop(f);
    return lookChild(f);
}

// Slots are numbered from 1. Any n outside 1 to 4 hides every picture, which is why callers pass 5
// while a clip in _in takes over the display.
void MoveAI::visibleChange(int n) {
    for (int i = 1; i <= 4; ++i) {
        if (oniPics[i]) oniPics[i]->visible = (i == n);
    }
}

// The cycle runs forward when muki is 1 and backward otherwise, wrapping between 1 and
// animMax_move. An enemy counts in moveCnt and swaps pictures; the player's position in the cycle
// is the walk clip's own current frame.
void MoveAI::walkAnim() {
    if (moveType == 2) {
        if (muki == 1) {
            moveCnt = moveCnt >= animMax_move ? 1 : moveCnt + 1;
        } else {
            moveCnt = moveCnt <= 1 ? animMax_move : moveCnt - 1;
        }
        visibleChange(moveCnt);
    } else if (rt::MovieClip* walk = lookChild(LOOK_WALK)) {
        int f = walk->currentFrame();
        if (muki == 1) {
            f = f >= animMax_move ? 1 : f + 1;
        } else {
            f = f <= 1 ? animMax_move : f - 1;
        }
        walk->gotoAndStop(f);
    }
    faceWalkArt();
}

void MoveAI::faceWalkArt() {
    // The walking art faces right; facing left shows it mirrored.
    const bool left = muki == 2;
    if (moveType == 2) {
        for (int i = 1; i <= 4; ++i) {
            if (!oniPics[i]) continue;
            // Taking the absolute value first makes repeated calls harmless, since the sign
            // depends on muki alone. A mirrored picture extends leftward from its x, so a 30 px
            // picture needs x = 15 instead of -15 to cover the same -15 to 15.
            double s = std::fabs(oniPics[i]->scaleX);
            oniPics[i]->scaleX = left ? -s : s;
            oniPics[i]->x = left ? 15 : -15;
        }
    } else if (rt::MovieClip* walk = lookChild(LOOK_WALK)) {
        walk->scaleX = left ? -1 : 1;
    }
}

// ---- start ----

void MoveAI::_start(int fps, int yMin, int yMax, int xMin, int xMax) {
    speedX = 2;
    speedY = 0;
    myWidth = myHeight = 28;
    myWidthHalf = myHeightHalf = 14;
    myHeightHalfHalf = 7;
    maxFps = fps;
    // These three counters each get fps frames; poisonCntMax below gets twice that.
    clearCnt = gameOverCnt = stopCntMax = fps;
    actionJump1 = 8;
    actionJump2 = 8;
    actionJump3 = 24;
    poisonCntMax = 2 * fps;
    poisonFlg = 0;
    hit_bar._start(*this, yMin, yMax, xMin, xMax);
    if (moveType == 2) {
        // Enemy: waits inside its hole, emerging.
        for (int i = 1; i <= 4; ++i) {
            // A slot filled by an earlier _start is kept, so restarting a character adds no second
            // set of pictures.
            if (oniPics[i]) continue;
            // The app's picture cache; a character made without the app (tools, tests)
            // takes the library's picture of the same name.
            Main* app = Main::getInstance();
            rt::BitmapDataPtr data =
                app && app->bitmapDataMaster
                    ? app->bitmapDataMaster->getOniBitmapdata(i)
                    : rt::Runtime::get().library().picture("O" + std::to_string(i));
            auto bmp = std::make_shared<rt::Bitmap>(data);
            if (data && data->width > 0 && data->height > 0) {
                bmp->scaleX = 30.0 / data->width;
                bmp->scaleY = 30.0 / data->height;
            }
            bmp->x = -15;
            bmp->y = -15;
            bmp->mouseEnabled = false;
            addChild(bmp);
            oniPics[i] = bmp;
        }
        visibleChange(5);
        if (rt::MovieClip* c = showLook(LOOK_FELL)) c->gotoAndStop(1);
        // For an enemy this state means "still emerging" to _start_play_loop, which plays the clip
        // to its end before setting HIT_ALIVE.
        hitFlg = HIT_FELL;
    } else {
        // Player: curled up in the start hole (spin clip fully vanished).
        if (rt::MovieClip* c = showLook(LOOK_SPIN)) c->gotoAndStop(animMax_clear);
    }
}

// One frame of the intro. The player's spin clip is rewound while startAction moves it out of the
// hole. An enemy plays its fell clip forward, becomes alive on the call after the last frame, and
// sets startFlg on the call after that.
void MoveAI::_start_play_loop(double tagX, double tagY) {
    if (moveType == 1) {
        rt::MovieClip* spin = showLook(LOOK_SPIN);
        if (spin && spin->currentFrame() > 1) {
            // Two frames back per call, clamped so that frame 2 goes to 1 and not to 0.
            spin->gotoAndStop(std::max(1, spin->currentFrame() - 2));
            if (hanten) setRotation(-90);
        }
        startAction(tagX, tagY);
        return;
    }
    if (hitFlg == HIT_FELL) {
        rt::MovieClip* c = showLook(LOOK_FELL);
        if (c && c->currentFrame() < animMax_hit2) {
            c->nextFrame();
        } else {
            hitFlg = HIT_ALIVE;
            ochiruCnt = 0;
            respawnFlg = 0;
            showLook(LOOK_WALK);
            visibleChange(1);
        }
    } else {
        startFlg = 1;
    }
}

// ---- edges ----

void MoveAI::ue_set(double v) { y = trunc_i(v) + myHeightHalf; }
// The four setters place the character by an edge: ue is the top, shita the bottom, hidari the
// left and migi the right. The edge is cut to whole pixels before the half size is applied, so
// shita_set(100.7) gives y = 86 with a half height of 14.
void MoveAI::shita_set(double v) { y = trunc_i(v) - myHeightHalf; }
void MoveAI::hidari_set(double v) { x = trunc_i(v) + myWidthHalf; }
void MoveAI::migi_set(double v) { x = trunc_i(v) - myWidthHalf; }

void MoveAI::play_loop_hitbar() {
    hit_bar.play_loop(*this, speedX, speedX, speedY, myWidth, myHeight);
}

// ---- spirals ----

void MoveAI::startAction(double tagX, double tagY) {
    // Three phases follow from the angle and distance to the hole: spiral out to radius 28, circle
    // at that radius, then drop once exactly below the hole. The angle falls by kaiten_speed each
    // frame, which is counterclockwise on screen.
    double ang = angleOf(x, y, tagX, tagY);
    int a = trunc_i(ang - kaiten_speed);
    int r = trunc_i(std::hypot(round_up(x - tagX), round_up(y - tagY)) + 1);
    // Brings the angle into 0 to 360, so -170 becomes 190 and the range tests below need no
    // negative cases.
    double rot = std::fmod(ang + 360.0, 360.0);
    auto putAt = [&](double rad, double deg) {
        x = tagX + rad * std::cos(deg / kDeg);
        y = tagY + rad * std::sin(deg / kDeg);
    };
    if (r < kSpiralRadius && startFlg == 0) {
        // Unwinding out of the hole, a little faster each frame.
        ++kaiten_speed;
        // r is already the distance plus one, so the character moves out about two pixels a frame:
        // from distance 10, r is 11 and it is put at 12.
        putAt(r + 1, a);
    } else if (rot < 80 || (rot > 100 && startFlg == 0)) {
        --kaiten_speed;
        // The angle is worked out again because kaiten_speed has just changed; the value from the
        // top of the method would lag one frame behind.
        a = trunc_i(ang - kaiten_speed);
        putAt(kSpiralRadius, a);
        // While it circles, the stops are reset to their starting limits, so no obstacle found
        // earlier holds over into the drop.
        hit_bar.ue_stop = hit_bar.ue_startY;
        hit_bar.shita_stop = hit_bar.shita_startY;
        hit_bar.hidari_stop = hit_bar.hidari_startX;
        hit_bar.migi_stop = hit_bar.migi_startX;
    } else if (rot == 90) {
        // Straight below the hole: drop.
        startFlg = 2;
        showLook(LOOK_WALK);
        if (hasRoomBelow()) {
            gravityStep();
            // No contact rules run in the intro: a step that reaches the recorded floor
            // stops on it (as the position fix would), so that a fast drop cannot carry the
            // centre past a thin floor.
            const HitObj& h = hit_bar;
            if (y + myHeightHalf > h.shita_stop && rightAngle(h.shita_rot) &&
                shurui_notCheck1(h.shita_shurui))
                shita_set(h.shita_stop);
        }
        setRotation(0);
        if (rt::MovieClip* walk = lookChild(LOOK_WALK)) walk->gotoAndStop(hanten ? 10 : 1);
    } else if (rot >= 80 && rot <= 100) {
        // Snapping to the point straight below makes the next call see exactly 90 degrees and take
        // the drop branch. Without it the whole-degree steps could pass over 90.
        x = tagX;
        y = tagY + kSpiralRadius;
    }
}

// The goal spiral: 15 degrees round and 0.7 px inward a frame, measured from offsets rounded to
// whole pixels. clearCnt starts to fall once the centre is reached, so it times the wait after the
// spiral and not the spiral itself.
void MoveAI::clearAction(double tagX, double tagY) {
    double ang = angleOf(x, y, tagX, tagY);
    int a = trunc_i(ang + 15);
    double d = std::hypot(round_up(x - tagX), round_up(y - tagY)) - kSpiralInward;
    if (d < kSpinLookRadius) {
        rt::MovieClip* spin = showLook(LOOK_SPIN);
        if (spin && spin->currentFrame() < animMax_clear) spin->nextFrame();
    }
    // From offset (1, 0) the radius becomes 0.3. The next call rounds that offset to (0, 0), gets
    // -0.7 and settles on the centre, so the radius is never used while negative.
    if (d > 0) {
        x = tagX + d * std::cos(a / kDeg);
        y = tagY + d * std::sin(a / kDeg);
    } else {
        x = tagX;
        y = tagY;
        --clearCnt;
    }
}

// Moves a death state on to its HIT_ANIM counterpart, so the clip is rewound once and a repeated
// call does not restart it.
void MoveAI::player_gameOver() {
    if (hitFlg == HIT_HIT) {
        if (rt::MovieClip* c = showLook(LOOK_HIT)) c->gotoAndStop(1);
        hitFlg = HIT_ANIM_HIT;
    } else if (hitFlg == HIT_FELL) {
        if (rt::MovieClip* c = showLook(LOOK_FELL)) c->gotoAndStop(1);
        hitFlg = HIT_ANIM_FELL;
    }
}

// ---- one frame of play ----

bool MoveAI::hasRoomBelow() const {
    // A character resting exactly on its stop has no room. Goals and warps with a nonzero rotation
    // count as room whatever the distance, so it can sink into them; a warp at rotation 0 is
    // treated as floor, matching shita_shori.
    return hit_bar.shita_stop > y + myHeightHalf || hit_bar.shita_shurui == KIND_GOAL ||
           (hit_bar.shita_shurui == KIND_WARP && hit_bar.shita_rot != 0);
}

void MoveAI::gravityStep() {
    // The position uses the speed from before this frame's increase, so a fall from rest moves 0
    // px on its first frame and 1 px on the second.
    y += speedY;
    if (speedY < kFallMax) {
        ++speedY;
        ochiruCnt += 1;
        // ochiruCnt adds a growing extra: at speed 9 with the count at 9, the result is 10 + 1.0 =
        // 11. Truncation goes toward zero, so a throw at -24 slows faster than by one: -23 + 0.1 =
        // -22.9 becomes -22. This relies on ochiruCnt being 0 at take-off.
        speedY = trunc_i(speedY + ochiruCnt * 0.1);
    }
}

void MoveAI::play_loop(int gameStat, int targetPanelY, double targetPosX) {
    const bool enemy = moveType == 2;
    if (enemy) spotPlayer(targetPanelY, targetPosX);
    // Dying replaces the body step, but gravity, counters and contact rules below still run for a
    // dead character.
    if (hitFlg >= HIT_HIT) {
        if (!enemy)
            playerDeathStep();
        else
            enemyDeathStep();
    } else if (hitEnshutsuFlg == 0) {
        bodyStep(gameStat, enemy);
    }
    fallStep();
    if (enemy && oni_hakkenFlg == 1) muki = x > targetPosX ? 2 : 1;  // keep facing the player
    countersStep();
    if (warpFlg != 3) shori();  // no contact rules while leaving an exit warp
}

void MoveAI::spotPlayer(int targetPanelY, double targetPosX) {
    // An enemy chases a player ahead of it in its own panel row.
    if (myPanelY == targetPanelY) {
        // Strict comparisons: a player at exactly the same x is not spotted from either side.
        oni_hakkenFlg = muki == 1 ? (x < targetPosX ? 1 : 0) : (x > targetPosX ? 1 : 0);
    } else {
        oni_hakkenFlg = 0;
    }
}

// Waits while hitEnshutsuFlg is set, then rewinds the death clip and leaves the HIT_HIT or
// HIT_FELL state, so later calls change nothing.
void MoveAI::playerDeathStep() {
    if (hitEnshutsuFlg != 0) return;
    if (hitFlg == HIT_HIT) {
        hitFlg = HIT_ANIM_HIT;
        if (rt::MovieClip* c = showLook(LOOK_HIT)) c->gotoAndStop(1);
    } else if (hitFlg == HIT_FELL) {
        hitFlg = HIT_ANIM_FELL;
        if (rt::MovieClip* c = showLook(LOOK_FELL)) c->gotoAndStop(1);
    }
}

// An enemy's death runs in two stages: the hit clip while the body sinks, then the fell clip.
// After that it comes back to life through respawnReset.
void MoveAI::enemyDeathStep() {
    if (hitFlg == HIT_HIT) {
        isHit = 0;
        rt::MovieClip* c = showLook(LOOK_HIT);
        visibleChange(5);
        // The hit clip is left on frame animMax_warp when this stage ends, so finding it there on
        // entry means it is left over from the previous death and must be rewound first.
        if (c && c->currentFrame() == animMax_warp) {
            c->gotoAndStop(1);
        } else if (c && c->currentFrame() < animMax_hit1) {
            c->nextFrame();
            y += kHitSink;
            if (c->currentFrame() == animMax_warp) {
                if (rt::MovieClip* e = showLook(LOOK_FELL)) e->gotoAndStop(1);
                hitFlg = HIT_FELL;
            }
        }
    } else if (hitFlg == HIT_FELL) {
        rt::MovieClip* c = showLook(LOOK_FELL);
        if (c && c->currentFrame() < animMax_hit2) {
            c->nextFrame();
        } else {
            // Also reached at once when the fell clip does not exist, so an enemy cannot stay
            // stuck in this state.
            respawnReset();
        }
    }
}

// Restores state, look and starting direction. x, y and speedY are not touched here, so placing
// the enemy is up to other code.
void MoveAI::respawnReset() {
    isHit = 1;
    hitFlg = HIT_ALIVE;
    ochiruCnt = 0;
    respawnFlg = 0;
    showLook(LOOK_WALK);
    visibleChange(1);
    hanten = false;
    muki = start_muki;
    action_type = ACT_NONE;
}

// Exactly one branch can run per frame, in order of priority: warp, growing pole, sticky pad,
// climb or jump, turn, walk. With speedY above 0 and no action, none of them moves it sideways, so
// a character that walks off an edge drops straight down.
void MoveAI::bodyStep(int gameStat, bool enemy) {
    if (warpCnt > 0) {
        warpStep();
    } else if (nobiruFlg == 1) {
        // Riding a growing pole; it does not grow while a panel turns.
        if (gameStat == 1) y -= 2;
    } else if (stopCnt > 0) {
        heldStep(enemy);
    } else if (action > 0) {
        actionStep();
    } else if (hanten && speedY == 0) {
        turnAbout();
    } else if (speedY <= 0) {
        walkStep();
    }
}

// warpCnt is the stage. Stage 1 puts the clip on its last frame, stage 2 plays it backward to
// frame 1 and then sets warpFlg to 2, and stage 3 waits for warpFlg 3 before playing it forward.
void MoveAI::warpStep() {
    if (warpCnt == 1) {
        rt::MovieClip* c = showLook(LOOK_WARP);
        visibleChange(5);
        if (c) c->gotoAndStop(animMax_warp);
        warpCnt = 2;
    } else if (warpCnt == 2) {
        rt::MovieClip* c = showLook(LOOK_WARP);
        if (c && c->currentFrame() > 1) {
            c->prevFrame();
            // isHit goes off in the last frames of vanishing and comes back from frame 6 of
            // reappearing, so the character is not hittable in between.
            if (c->currentFrame() <= 3) isHit = 0;
        } else {
            isHit = 0;
            warpCnt = 3;
            warpFlg = 2;
        }
    } else if (warpCnt == 3 && warpFlg == 3) {
        rt::MovieClip* c = showLook(LOOK_WARP);
        if (c && c->currentFrame() < animMax_warp) c->nextFrame();
        if (c && c->currentFrame() >= 6) isHit = 1;
    }
}

void MoveAI::heldStep(bool enemy) {
    // Held by a sticky pad: 1 px down and up on alternate frames.
    speedY = 0;
    ochiruCnt = 0;
    // countersStep lowers stopCnt once a frame, which alternates the parity. An even count ends
    // where it began: 4, 3, 2, 1 gives +1, -1, +1, -1.
    if (stopCnt % 2 == 0) {
        y += 1;
        if (enemy) {
            visibleChange(4);
        } else {
            showLook(LOOK_HELD);
        }
    } else {
        y -= 1;
        showLook(LOOK_WALK);
        if (enemy) visibleChange(1);
    }
}

// Sideways movement for a climb, hop or throw; the vertical part comes from speedY in gravityStep.
// Landing sets action_type to ACT_NONE but leaves action alone, so the default case on the next
// frame is what ends the action.
void MoveAI::actionStep() {
    const int dir = muki == 1 ? 1 : -1;
    switch (action_type) {
        case ACT_CLIMB_LEFT:
            // Screen y grows downward, so this holds once the character is high enough: with the
            // step's top at 80, a centre at 83 may move in and one at 84 may not.
            if (hit_bar.hidari_ue_Y >= y - kClimbReach) {
                x -= speedX;
                hanten = false;
            } else if (speedY > 0) {
                // Already coming down without having reached the top: the climb has failed, so ask
                // for a turn.
                hanten = true;
            }
            // mae_iniX is the step's edge saved when the climb began. Once the leading edge is
            // past it, the character is over the step and the climb is done.
            if (mae_iniX > x - myWidthHalf) action_type = ACT_NONE;
            break;
        case ACT_CLIMB_RIGHT:
            if (hit_bar.migi_ue_Y >= y - kClimbReach) {
                x += speedX;
                hanten = false;
            } else if (speedY > 0) {
                hanten = true;
            }
            if (mae_iniX < x + myWidthHalf) action_type = ACT_NONE;
            break;
        case ACT_HOP:
            x += dir * speedX;
            break;
        case ACT_THROW:
            hanten = false;
            x += dir * kThrowDrift;
            break;
        default:
            // -1 satisfies the action <= 0 test in the side rules, so a new climb can start once
            // kaidanCnt has run out as well.
            action = -1;
            break;
    }
}

// Steps back by one walking step and reverses. An enemy that has spotted the player does not
// reverse, because play_loop sets its direction from the player's position later in the frame; the
// request is simply dropped.
void MoveAI::turnAbout() {
    showLook(LOOK_WALK);
    walkAnim();
    if (oni_hakkenFlg != 1) {
        if (muki == 1) {
            x -= speedX;
            muki = 2;
        } else {
            x += speedX;
            muki = 1;
        }
        faceWalkArt();
    }
    // No step request from the step being turned away from this frame.
    if (hit_bar.shita_shurui == KIND_STEP) hit_bar.shita_id = 0;
    hanten = false;
}

void MoveAI::walkStep() {
    const int dir = muki == 1 ? 1 : -1;
    showLook(LOOK_WALK);
    walkAnim();
    x += dir * speedX;
    // The lock set by a climb, hop or throw counts walking frames, not time: it stands still while
    // the character falls or is in an action.
    if (kaidanCnt > 0) {
        --kaidanCnt;
    } else if (kaidanCnt < 0) {
        kaidanCnt = 0;
    }
}

void MoveAI::fallStep() {
    if (hasRoomBelow()) {
        // gravityStep also carries upward speed, so a jump cannot begin while the character still
        // rests on its stop. The contact rules therefore lift it a little whenever they start one.
        if (stopCnt <= 0) gravityStep();
    } else if (speedY > 0) {
        speedY = 0;
    }
}

void MoveAI::countersStep() {
    if (stopCnt > 0) {
        --stopCnt;
        speedY = 0;
        ochiruCnt = 0;
        action_type = ACT_NONE;
    } else if (stopCnt < 0) {
        stopCnt = 0;
    } else {
        // Reached one frame after stopCnt runs out. On the frame it drops to 0 the id is still
        // set, so that frame's contact rules still ignore the pad that held the character.
        hit_gimmick_id = 0;
    }
    if (intervalCnt > 0) {
        --intervalCnt;
    } else if (intervalCnt < 0) {
        intervalCnt = 0;
    } else if (warpFlg == 4) {
        // warpFlg 4 is cleared on the frame after the interval reaches 0: with intervalCnt at 2,
        // two calls count down and the third clears it.
        warpFlg = 0;
    }
}

// ---- turns and warps ----

void MoveAI::kaidan_oshidashi(int rot, const rt::DisplayObject& panel, int amount) {
    // An amount of 0 means the default turning step.
    if (amount == 0) amount = kKaitenKakudo;
    kaiten_shori(rot, panel, amount);
    speedY = 0;
    action_type = ACT_NONE;
}

// Carries the character round the panel's centre and about one pixel outward per call, up to
// kPushMaxRadius. An offset of (30, 20) is 36.06 px, so r becomes 37 and the angle advances 2
// degrees.
void MoveAI::kaiten_shori(int /*rot*/, const rt::DisplayObject& panel, int amount) {
    kaiten_mae_degree = trunc_i(angleOf(x, y, panel.x, panel.y));
    int r = trunc_i(std::hypot(round_up(x - panel.x), round_up(y - panel.y)) + 1);
    speedY = 0;
    // Near the centre the step is a fixed 2 degrees, farther out half the amount in whole degrees.
    // The choice uses r from before the limit below.
    int step = r <= 40 ? 2 : amount / 2;
    if (r > kPushMaxRadius) r = kPushMaxRadius;
    double a = (kaiten_mae_degree + step) / kDeg;
    x = panel.x + r * std::cos(a);
    y = panel.y + r * std::sin(a);
}

// Reports 1 when a step of the given stairs is within reach on some side, with 2 px of margin. For
// y = 100 the bottom test is 116 > stop, so a step at 115 counts although it is still 1 px away,
// and one at 116 does not.
int MoveAI::_kaidan_collision(int /*rot*/, int stairsId) {
    const HitObj& h = hit_bar;
    auto isStep = [&](int kind, int type, int id) {
        return kind == KIND_STEP && type != 0 && id == stairsId;
    };
    if (isStep(h.shita_shurui, h.shita_type, h.shita_id) && y + myHeightHalf + 2 > h.shita_stop)
        return 1;
    if (isStep(h.migi_shurui, h.migi_type, h.migi_id) && x + myWidthHalf + 2 > h.migi_stop)
        return 1;
    if (isStep(h.hidari_shurui, h.hidari_type, h.hidari_id) && x - myWidthHalf - 2 < h.hidari_stop)
        return 1;
    if (isStep(h.ue_shurui, h.ue_type, h.ue_id) && y - myHeightHalf - 2 < h.ue_stop) return 1;
    return 0;
}

// side names the character's edge that meets the gimmick: 1 top, 2 bottom, 3 left, 4 right. The
// gimmick's x and y are taken as its centre, and the character ends up flush against it. Other
// values change nothing.
void MoveAI::collision_bui_shori(int side, const rt::DisplayObject& gimmick, double w, double h) {
    switch (side) {
        case 1:
            y = gimmick.y + h / 2 + myHeightHalf;
            break;
        case 2:
            y = gimmick.y - h / 2 - myHeightHalf;
            break;
        case 3:
            x = gimmick.x + w / 2 + myWidthHalf;
            break;
        case 4:
            x = gimmick.x - w / 2 - myWidthHalf;
            break;
        default:
            break;
    }
}

// Turns the character one kKaitenKakudo step round the panel at a chosen radius. A distance of 50
// gives 43, while 70 gives 63 and is limited to 55. Without a distance, an offset of (30, 40)
// becomes 49.6 or 50.2 depending on the sign.
void MoveAI::kaidan_shori_oshidashi(const rt::DisplayObject& panel, int distance) {
    kaiten_mae_degree = trunc_i(angleOf(x, y, panel.x, panel.y));
    double r;
    double d = std::hypot(round_up(x - panel.x), round_up(y - panel.y));
    if (distance > 0) {
        r = distance - 7;  // the gimmick's distance less a quarter of the character's width
    } else if (distance < 0) {
        r = d - kPushInward;
    } else {
        r = d + kPushOutward;
    }
    if (r > kPushMaxRadius) r = kPushMaxRadius;
    speedY = 0;
    double a = (kaiten_mae_degree + kKaitenKakudo) / kDeg;
    x = panel.x + r * std::cos(a);
    y = panel.y + r * std::sin(a);
}

// Follows a turning panel by one step at the same radius. Offsets, radius and angle are cut to
// whole numbers, so (30.9, 40.2) counts as (30, 40) and the radius becomes 50.
void MoveAI::_kaiten(const rt::DisplayObject& panel) {
    speedY = 0;
    ochiruCnt = 0;
    int a = trunc_i(angleOf(x, y, panel.x, panel.y));
    int r = trunc_i(std::hypot(std::trunc(x - panel.x), std::trunc(y - panel.y)));
    double rad = (a + kKaitenKakudo) / kDeg;
    x = panel.x + r * std::cos(rad);
    y = panel.y + r * std::sin(rad);
}

// nenchekuSetX and nenchekuSetY hold the position relative to an unrotated pad, with Y counted
// upward. For a pad at (100, 100) and offsets 5 and 20 the character is at (105, 80), then (120,
// 105) at 90, (95, 120) at 180 and (80, 95) at 270. At angles between these it stays where it is.
void MoveAI::_nenchaku_kaiten(const rt::DisplayObject& pad, double /*w*/, double /*h*/) {
    speedY = 0;
    ochiruCnt = 0;
    switch (Angle::norm360(pad.rotation())) {
        case 0:
            x = pad.x + nenchekuSetX;
            y = pad.y - nenchekuSetY;
            break;
        case 90:
            x = pad.x + nenchekuSetY;
            y = pad.y + nenchekuSetX;
            break;
        case 180:
            x = pad.x - nenchekuSetX;
            y = pad.y + nenchekuSetY;
            break;
        case 270:
            x = pad.x - nenchekuSetY;
            y = pad.y - nenchekuSetX;
            break;
        default:
            break;
    }
}

// Centres the character on the warp's axis and sets one edge warpKaitenSukima inside the warp,
// with warpFlg 1 and 3 using opposite edges. With the warp at y = 200, height 40, gap 2 and
// rotation 0, flag 1 puts the top at 182 (y = 196) and flag 3 the bottom at 218 (y = 204). Other
// flags or angles do nothing.
void MoveAI::warp_pos(const rt::DisplayObject& warp, double h, double w) {
    int top = trunc_i(warp.y - h / 2), bottom = trunc_i(warp.y + h / 2);
    int left = trunc_i(warp.x - w / 2), right = trunc_i(warp.x + w / 2);
    int rot = Angle::norm360(warp.rotation());
    int s = warpKaitenSukima;
    if (warpFlg == 1) {
        switch (rot) {
            case 0:
                x = warp.x;
                ue_set(top + s);
                break;
            case 90:
                y = warp.y;
                migi_set(right - s);
                break;
            case 180:
                x = warp.x;
                shita_set(bottom - s);
                break;
            case 270:
                y = warp.y;
                hidari_set(left + s);
                break;
            default:
                break;
        }
    } else if (warpFlg == 3) {
        switch (rot) {
            case 0:
                x = warp.x;
                shita_set(bottom - s);
                break;
            case 90:
                y = warp.y;
                hidari_set(left + s);
                break;
            case 180:
                x = warp.x;
                ue_set(top + s);
                break;
            case 270:
                y = warp.y;
                migi_set(right - s);
                break;
            default:
                break;
        }
    }
}

// True when the leading edge has reached the warp's far edge: bottom at 0, left at 90, top at 180,
// right at 270. An enemy met on that side ends it early, since play_loop skips the contact rules
// while warpFlg is 3. Mind the parameter order: y before x, height before width.
bool MoveAI::warp_end_check(double wy, double wx, double h, double w, double rot) {
    int top = trunc_i(wy - h / 2), bottom = trunc_i(wy + h / 2);
    int left = trunc_i(wx - w / 2), right = trunc_i(wx + w / 2);
    const HitObj& hb = hit_bar;
    switch (Angle::norm360(rot)) {
        case 0:
            return bottom <= y + myHeightHalf ||
                   (hb.shita_shurui == KIND_ENEMY && hb.shita_stop <= y + myHeightHalf);
        case 90:
            return left >= x - myWidthHalf ||
                   (hb.hidari_shurui == KIND_ENEMY && hb.hidari_stop >= x - myWidthHalf);
        case 180:
            return top >= y - myHeightHalf ||
                   (hb.ue_shurui == KIND_ENEMY && hb.ue_stop >= y - myHeightHalf);
        case 270:
            return right <= x + myWidthHalf ||
                   (hb.migi_shurui == KIND_ENEMY && hb.migi_stop <= x + myWidthHalf);
        default:
            return false;
    }
}

// ---- contact rules ----

void MoveAI::shori() {
    // The order matters. The floor rule comes first because landing sets speedY to 0, and the side
    // rules read that as standing, which a climb, a hop or a wall turn requires. Each rule works
    // on the position as the earlier ones left it.
    const HitObj& h = hit_bar;
    shita_shori(h.shita_stop, h.shita_shurui, h.shita_rot, h.shita_div, h.shita_type);
    hidari_shori(h.hidari_stop, h.hidari_shurui, h.hidari_rot, h.hidari_div);
    migi_shori(h.migi_stop, h.migi_shurui, h.migi_rot, h.migi_div);
    ue_shori(h.ue_stop, h.ue_shurui, h.ue_rot, h.ue_div);
}

// Acts when the bottom edge is on or below the stop. The crush test does not return, so the rule
// for the floor kind still runs after it. A sticky pad at a slanted angle and a rotation 0 warp
// with warpFlg 0 fit none of the special cases and act as plain floor.
void MoveAI::shita_shori(int stop, int kind, int rot, int div, int type) {
    if (!(stop <= y + myHeightHalf)) return;
    const HitObj& h = hit_bar;
    const bool player = moveType == 1;
    auto land = [&] {
        shita_set(stop);
        speedY = 0;
        action_type = ACT_NONE;
    };
    auto touch = [&] {
        getFlg = 1;
        getID = h.shita_id;
    };
    // Crushed by a pole coming down from above.
    if (h.ue_shurui == KIND_POLE && h.ue_rot == 180 && y - myHeightHalf <= h.ue_stop &&
        y + myHeightHalf >= h.shita_stop && kind != KIND_ENEMY) {
        setRotation(90);
        hitFlg = HIT_HIT;
    }
    if (div == 1 && player) {
        setRotation(90);
        hitFlg = HIT_HIT;
    } else if (kind == KIND_EMPTY) {
        // An earlier hit is not overwritten. Falling out kills the player with the fell look,
        // while an enemy goes through the hit stage first.
        if (hitFlg == HIT_ALIVE) hitFlg = player ? HIT_FELL : HIT_HIT;
    } else if (kind == KIND_GOAL) {
        clearFlg = 1;
    } else if (kind == KIND_STEP) {
        if (type == TYPE_COUNTDOWN && (rot == 0 || rot == 270)) touch();
        getID = h.shita_id;
        land();
    } else if (kind == KIND_STICKY && rightAngle(rot)) {
        // The pad that has just held the character is ignored until countersStep clears
        // hit_gimmick_id; otherwise it would be caught again at once.
        if (h.shita_id != hit_gimmick_id) {
            touch();
            if (stopCnt <= 0) {
                if (speedY > 0) land();
                action_type = ACT_NONE;
            }
        }
    } else if (kind == KIND_JUMP && rot == 0) {
        // A character still rising past the pad is not thrown again.
        if (speedY >= 0) {
            getFlg = 1;
            if (getID != h.shita_id) {
                getID = h.shita_id;
            } else {
                muki = muki == 1 ? 2 : 1;  // a second landing on the same pad
            }
            land();
            // Landing puts the bottom edge right on the stop, where hasRoomBelow is false and
            // fallStep would never apply the upward speed. The lift makes room for the first step
            // of the throw.
            y -= kPadLift;
            speedY = -actionJump3;
            kaidanCnt = kActionLock;
            action = 1;
            action_type = ACT_THROW;
        }
    } else if (kind == KIND_WARP && !(rot == 0 && warpFlg == 0)) {
        // passes into the warp
    } else if (kind == KIND_SPIN_BUTTON || kind == KIND_POLE) {
        touch();
        land();
    } else {
        // Recording plain floor here also makes a jump pad forget its last landing, so muki flips
        // just when no other id was stored between two landings.
        if (h.shori_num == HitObj::SIDE_BOTTOM) getID = h.shita_id;
        land();
    }
    // Contact ends the fall, so the next fall or jump starts with no extra acceleration. A warp or
    // an empty floor leaves the fall going.
    if (kind != KIND_WARP && kind != KIND_EMPTY) ochiruCnt = 0;
}

// Rules for the left edge, run when it is past the stop; merely touching is not contact. Facing
// the obstacle (muki 2) can start a climb or hop, while facing away just keeps the character 1 px
// clear without a turn.
void MoveAI::hidari_shori(int stop, int kind, int rot, int div) {
    if (!(stop > x - myWidthHalf)) return;
    const HitObj& h = hit_bar;
    const bool player = moveType == 1;
    const bool free = action <= 0 && kaidanCnt == 0;
    // Read before climb() changes speedY, so the tests below refer to the moment of contact.
    const bool standing = speedY == 0;
    auto wall = [&] {
        // The push out of the wall happens in the air too, but a turn is requested only when
        // standing.
        hidari_set(stop + wall_plus);
        if (standing) hanten = true;
    };
    auto touch = [&] {
        getFlg = 1;
        getID = h.hidari_id;
    };
    auto climb = [&] {
        action = 1;
        action_type = ACT_CLIMB_LEFT;
        mae_iniX = stop;
        speedY = -actionJump1;
        kaidanCnt = kActionLock;
    };
    // Crushed against a pole on the right.
    if (x + myWidthHalf >= h.migi_stop && h.migi_shurui == KIND_POLE) {
        setRotation(180);
        hitFlg = HIT_HIT;
    }
    if (div == 1 && player) {
        setRotation(180);
        hitFlg = HIT_HIT;
    } else if (kind == KIND_STEP && rot == 0) {
        // During a climb action is above 0, so nothing here pushes the character back and
        // actionStep can carry it over the step.
        if (muki == 2 && free) {
            if (standing) {
                climb();
                hidari_set(stop);
                // With d in range the result is a centre 2 px below the step's top: y = 100 and
                // top 80 give d = 84 - 80 = 4 and y = 100 - 14 - 4 = 82. That is within
                // kClimbReach, so the next action step can move sideways at once. For a top at 60,
                // d would be 24, so it is dropped and y becomes 86.
                int d = trunc_i((y - myHeightHalf - 2) - h.hidari_ue_Y);
                if (d > myHeightHalf || d < -myHeightHalf) d = 0;
                y = y - myHeightHalf - d;
            }
        } else if (muki == 1) {
            hidari_set(stop + 1);
        }
    } else if (kind == KIND_GOAL) {
        clearFlg = 1;
    } else if (kind == KIND_STICKY) {
        if (h.hidari_id != hit_gimmick_id) touch();
    } else if (kind == KIND_JUMP && rot == 0) {
        if (muki == 2 && free) {
            if (standing) {
                action = 1;
                action_type = ACT_HOP;
                // The setter truncates, so a stop at 100 puts the left edge at 103. On the right
                // side 96.5 becomes 96, one pixel farther from the pad.
                hidari_set(stop + kHopInset);
                y -= myHeightHalf;
                speedY = -actionJump2;
                kaidanCnt = kActionLock;
            }
        } else if (muki == 1) {
            hidari_set(stop + 1);
        }
    } else if (kind == KIND_WARP && !(rot == 90 && warpFlg == 0)) {
        // passes into the warp
    } else if (kind == KIND_POLE && rot == 0 && y - myHeightHalf < h.hidari_ue_Y) {
        // Reached when the character's top is higher than the pole's top; a taller pole is handled
        // as a wall further down. With y = 100 the top is 86, so a pole top at 90 can be climbed
        // and one at 80 cannot.
        if (muki == 2 && free && standing) {
            climb();
            hidari_set(stop + 1);
            y -= myHeightHalf;
        } else if (muki == 1) {
            hidari_set(stop + 1);
        }
    } else if (kind == KIND_SPIN_BUTTON && rot == 90) {
        touch();
        wall();
    } else {
        wall();
    }
}

// Mirror of hidari_shori, with differences to keep when editing: steps are climbed at rotation 270
// instead of 0, the spin button answers at 270 instead of 90, and a hit does not rotate the
// character. There is no pole crush test here; the left rule makes it while it has contact itself.
void MoveAI::migi_shori(int stop, int kind, int rot, int div) {
    if (!(stop < x + myWidthHalf)) return;
    const HitObj& h = hit_bar;
    const bool player = moveType == 1;
    const bool free = action <= 0 && kaidanCnt == 0;
    const bool standing = speedY == 0;
    auto wall = [&] {
        migi_set(stop - wall_plus);
        if (standing) hanten = true;
    };
    auto touch = [&] {
        getFlg = 1;
        getID = h.migi_id;
    };
    auto climb = [&] {
        action = 1;
        action_type = ACT_CLIMB_RIGHT;
        mae_iniX = stop;
        speedY = -actionJump1;
        kaidanCnt = kActionLock;
    };
    if (div == 1 && player) {
        hitFlg = HIT_HIT;  // a hit from the right: the death look as drawn
    } else if (kind == KIND_STEP && rot == 270) {
        if (muki == 1 && free) {
            if (standing) {
                climb();
                migi_set(stop);
                int d = trunc_i((y - myHeightHalf - 2) - h.migi_ue_Y);
                if (d > myHeightHalf || d < -myHeightHalf) d = 0;
                y = y - myHeightHalf - d;
            }
        } else if (muki == 2) {
            migi_set(stop - 1);
        }
    } else if (kind == KIND_GOAL) {
        clearFlg = 1;
    } else if (kind == KIND_STICKY) {
        if (h.migi_id != hit_gimmick_id) touch();
    } else if (kind == KIND_JUMP && rot == 0) {
        if (muki == 1 && free) {
            if (standing) {
                action = 1;
                action_type = ACT_HOP;
                migi_set(stop - kHopInset);
                y -= myHeightHalf;
                speedY = -actionJump2;
                kaidanCnt = kActionLock;
            }
        } else if (muki == 2) {
            migi_set(stop - 1);
        }
    } else if (kind == KIND_WARP && !(rot == 270 && warpFlg == 0)) {
        // passes into the warp
    } else if (kind == KIND_POLE && rot == 0 && y - myHeightHalf < h.migi_ue_Y) {
        if (muki == 1 && free && standing) {
            climb();
            migi_set(stop - 1);
            y -= myHeightHalf;
        } else if (muki == 2) {
            migi_set(stop - 1);
        }
    } else if (kind == KIND_SPIN_BUTTON && rot == 270) {
        touch();
        wall();
    } else {
        wall();
    }
}

void MoveAI::ue_shori(int stop, int kind, int rot, int div) {
    // Looks one frame ahead by adding speedY: at y = 100 rising at 8, the test is stop > 78, so a
    // ceiling at 80 stops the rise before the head goes through it.
    if (!(stop > y - myHeightHalf + speedY)) return;
    const HitObj& h = hit_bar;
    const bool player = moveType == 1;
    auto touch = [&] {
        getFlg = 1;
        getID = h.ue_id;
    };
    // Crushed from below by a pole that is stood on or ridden.
    if (h.shita_shurui == KIND_POLE && h.shita_rot == 0 &&
        (y + myHeightHalf >= h.shita_stop || nobiruFlg == 1) && y - myHeightHalf <= h.ue_stop &&
        kind != KIND_ENEMY) {
        setRotation(-90);
        hitFlg = HIT_HIT;
    }
    // Position and speed are settled before the kind is looked at, so goals and sticky pads
    // overhead also stop a rise. Warps must let the character through, and two enemies do not
    // block each other vertically.
    if (!(kind == KIND_WARP || (moveType == 2 && kind == KIND_ENEMY))) {
        ue_set(stop);
        speedY = 0;
    }
    if (div == 1 && player) {
        hitFlg = HIT_HIT;
        setRotation(-90);
    } else if (kind == KIND_GOAL) {
        clearFlg = 1;
    } else if (kind == KIND_STICKY) {
        if (h.ue_id != hit_gimmick_id) touch();
    } else if (kind == KIND_WARP) {
        // passes into the warp
    } else if (kind == KIND_SPIN_BUTTON) {
        touch();
    } else {
        if (h.ue_shurui == KIND_POLE && h.ue_rot == 180 && y - myHeightHalf <= h.ue_stop &&
            y + myHeightHalf >= h.shita_stop && h.shita_shurui != KIND_ENEMY) {
            setRotation(90);
            hitFlg = HIT_HIT;
        }
        // Half walls turned sideways clear getID and let the character keep its direction; other
        // ceilings request a turn, which bodyStep carries out once speedY is 0.
        if ((kind == KIND_HALF_WALL_A || kind == KIND_HALF_WALL_B) && (rot == 90 || rot == 270)) {
            getID = 0;
        } else {
            hanten = true;
        }
    }
}

// ---- position fixes ----

bool MoveAI::shurui_notCheck1(int kind) {
    // True means the stop is enforced as a solid edge. The excluded kinds are ones a character may
    // enter, stick to or fall through.
    return kind != KIND_GOAL && kind != KIND_WARP && kind != KIND_STICKY && kind != KIND_EMPTY;
}

bool MoveAI::shurui_notCheck2(int kind) {
    // The narrower set for posCheck_kaitenChu: steps and bars are not enforced there either.
    return kind != KIND_GOAL && kind != KIND_BAR_H && kind != KIND_BAR_V && kind != KIND_WARP &&
           kind != KIND_STICKY && kind != KIND_STEP && kind != KIND_EMPTY;
}

bool MoveAI::kaiten_stop_check(int type) {
    // With kaidan_stop at 0 every type holds the character; otherwise types 1 to 3 let it pass.
    if (kaidan_stop == 0) return true;
    return !(type == 1 || type == 2 || type == 3);
}

// Drops a recorded touch, from whichever side it came, when there is no floor below or shita_kyori
// is above 28. getID keeps its value.
void MoveAI::hit_bar_get_check() {
    if (hit_bar.shita_shurui == KIND_EMPTY || hit_bar.shita_kyori > 28) getFlg = 0;
}

// Corrects one side, the one named by shori_num, and only when that obstacle stands at a right
// angle. An edge exactly on the stop is set again too, which cuts the coordinate to whole pixels.
void MoveAI::posCheck() {
    hit_bar_get_check();
    const HitObj& h = hit_bar;
    switch (h.shori_num) {
        case HitObj::SIDE_BOTTOM:
            if (rightAngle(h.shita_rot) && shurui_notCheck1(h.shita_shurui) &&
                y + myHeightHalf >= h.shita_stop)
                shita_set(h.shita_stop);
            break;
        case HitObj::SIDE_RIGHT:
            if (rightAngle(h.migi_rot) && shurui_notCheck1(h.migi_shurui) &&
                x + myWidthHalf >= h.migi_stop)
                migi_set(h.migi_stop);
            break;
        case HitObj::SIDE_LEFT:
            if (rightAngle(h.hidari_rot) && shurui_notCheck1(h.hidari_shurui) &&
                x - myWidthHalf <= h.hidari_stop)
                hidari_set(h.hidari_stop);
            break;
        case HitObj::SIDE_TOP:
            if (rightAngle(h.ue_rot) && shurui_notCheck1(h.ue_shurui) &&
                y - myHeightHalf <= h.ue_stop)
                ue_set(h.ue_stop);
            break;
        default:
            break;
    }
}

// Unlike posCheck, this tests all four sides and takes no account of the obstacle's angle. The
// later fix wins when two conflict: left over right, and floor over ceiling.
void MoveAI::posCheck_kaitenChu() {
    hit_bar_get_check();
    const HitObj& h = hit_bar;
    if (y - myHeightHalf <= h.ue_stop && shurui_notCheck2(h.ue_shurui) &&
        kaiten_stop_check(h.ue_type))
        ue_set(h.ue_stop);
    if (x + myWidthHalf >= h.migi_stop && shurui_notCheck2(h.migi_shurui) &&
        kaiten_stop_check(h.migi_type))
        migi_set(h.migi_stop);
    if (x - myWidthHalf <= h.hidari_stop && shurui_notCheck2(h.hidari_shurui) &&
        kaiten_stop_check(h.hidari_type))
        hidari_set(h.hidari_stop);
    if (y + myHeightHalf >= h.shita_stop && shurui_notCheck2(h.shita_shurui) &&
        kaiten_stop_check(h.shita_type))
        shita_set(h.shita_stop);
}
