/*
 * Moves a walking character, player or enemy, by one frame at a time. Each frame play_loop picks
 * one sideways action, applies gravity and then lets shori answer the contacts held in hit_bar,
 * which play_loop_hitbar refreshes from the current position and speed. Contact handlers do not
 * turn the character themselves: they set hanten or start a climb, and a later play_loop carries
 * it out. The kaiten and posCheck methods instead correct the position around a turning panel. The
 * position is the centre of a 28 px box, and y grows downward.
 */
#include "game/noGameMoveAI.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double degOf(double dy, double dx) { return std::atan2(dy, dx) * 180.0 / kPi; }
/// Distance from offsets each rounded to a whole pixel (halves upward).
double roundedDistance(double dx, double dy) {
    // Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2. Offsets of 3.4 and 4.4
    // become 3 and 4, a distance of 5.
    double rx = std::floor(dx + 0.5), ry = std::floor(dy + 0.5);
    return std::sqrt(rx * rx + ry * ry);
}
}  // namespace

noGameMoveAI::noGameMoveAI(const std::string& symbolName) : rt::MovieClip(symbolName) { stop(); }

noGameMoveAI::~noGameMoveAI() = default;

void noGameMoveAI::_start(int fps, int yMin, int yMax, int xMin, int xMax) {
    speedX = 2;
    speedY = 0;
    myWidth = myHeight = 28;
    myWidthHalf = myHeightHalf = 14;
    myHeightHalfHalf = 7;
    clearCnt = fps;
    actionJump1 = 8;
    actionJump2 = 8;
    hit_bar._start(*this, yMin, yMax, xMin, xMax);
    if (_in) _in->gotoAndStop(1);
}

rt::MovieClip* noGameMoveAI::walkClip() const {
    if (moveType == LOOK_ENEMY) return _in;
    return child<rt::MovieClip>("_in1").get();
}

rt::MovieClip* noGameMoveAI::deathClip() const { return child<rt::MovieClip>("_in2").get(); }

void noGameMoveAI::walkAnimation() {
    if (moveType == LOOK_PLAYER && currentFrame() != 1) gotoAndStop(1);
    rt::MovieClip* w = walkClip();
    if (!w) return;
    int f = w->currentFrame();
    // Facing left plays the same walk backwards: frame 1 wraps to animMax_move.
    if (muki == MUKI_RIGHT) {
        f = f >= animMax_move ? 1 : f + 1;
    } else {
        f = f <= 1 ? animMax_move : f - 1;
    }
    w->gotoAndStop(f);
}

void noGameMoveAI::play_loop() {
    if (speedY == 0 && hitFlg == ALIVE) walkAnimation();

    if (moveType == LOOK_PLAYER && hitFlg == DEAD) {
        // The frame change comes before the lookup of the death clip, which is found by name among
        // the children. Its animation then halts on frame animMax_hit1.
        if (currentFrame() != 2) gotoAndStop(2);
        rt::MovieClip* d = deathClip();
        if (d && d->currentFrame() < animMax_hit1) d->nextFrame();
    } else if (action > 0) {
        // Ends the climb. This frame makes no sideways move, and from the next one the turn and
        // walk branches apply again.
        if (action_type <= 0) {
            action = -1;
        } else if (action_type == CLIMB_LEFT) {
            // The climber moves sideways once hidari_ue_Y lies at least 5 below its centre, so 105
            // or more at y 100. If that fails while it is already falling, it is marked to turn
            // round.
            if (hit_bar.hidari_ue_Y >= y + 5) {
                x -= speedX;
                hanten = false;
            } else if (speedY > 0) {
                hanten = true;
            }
            // Ends the climb when the left edge has passed the step's edge. With the edge at 200
            // the climb starts at x 215, and the first 2 px move to 213 puts the left edge at 199.
            if (mae_iniX > x - 14) action_type = ACTION_NONE;
        } else if (action_type == CLIMB_RIGHT) {
            if (hit_bar.migi_ue_Y >= y + 7) {
                x += speedX;
                hanten = false;
            } else if (speedY > 0) {
                hanten = true;
            }
            if (mae_iniX < x + 14) action_type = ACTION_NONE;
        }
    } else if (hanten && speedY == 0) {
        // The turn includes a first step the other way, which leads off the obstacle. It waits for
        // speedY 0, so a turn asked for in the air happens after landing.
        if (muki == MUKI_RIGHT) {
            x -= speedX;
            muki = MUKI_LEFT;
        } else {
            x += speedX;
            muki = MUKI_RIGHT;
        }
        // This frame's contact rules must not start a climb off the step just left.
        if (hit_bar.shita_shurui == KIND_STEP) hit_bar.shita_id = 0;
        hanten = false;
    } else if (speedY <= 0) {
        // A falling character does not walk, so it drops straight down.
        x += muki == MUKI_RIGHT ? speedX : -speedX;
        if (kaidanCnt > 0) kaidanCnt -= 1;
        if (kaidanCnt < 0) kaidanCnt = 0;
    }

    if (hitFlg == ALIVE && noGravFlg == 0) {
        const HitObj& h = hit_bar;
        // Goals, and warps with a non-zero rotation, do not hold the character up, so it sinks
        // into them even when the stop is at its feet.
        bool room = h.shita_stop > y + 14 || h.shita_shurui == KIND_GOAL ||
                    (h.shita_shurui == KIND_WARP && h.shita_rot != 0);
        if (room) {
            y += speedY;
            if (speedY < 25) {
                speedY += 1;
                ochiruCnt += 1;
                // The growing count makes a long fall speed up faster: from rest the speed goes 1
                // to 9, then 11 on the tenth frame. The cast cuts toward zero, so a climb from -8
                // runs -8, -6, -4, -2, 0 and rises 20 px.
                speedY = static_cast<int>(speedY + ochiruCnt * 0.1);
            }
        } else if (speedY > 0) {
            speedY = 0;
        }
    }

    shori();
}

void noGameMoveAI::play_loop_hitbar() {
    hit_bar.play_loop(*this, speedX, speedX, speedY, myWidth, myHeight);
}

int noGameMoveAI::get_ue() const { return static_cast<int>(y - myHeightHalf); }
int noGameMoveAI::get_shita() const { return static_cast<int>(y + myHeightHalf); }
int noGameMoveAI::get_hidari() const { return static_cast<int>(x - myWidthHalf); }
int noGameMoveAI::get_migi() const { return static_cast<int>(x + myWidthHalf); }
int noGameMoveAI::get_shita_ashiue() const { return static_cast<int>(y + myHeightHalfHalf); }
// The four setters place the centre so that the named edge lies at v: shita_set(200) gives y 186.
void noGameMoveAI::ue_set(double v) { y = v + myHeightHalf; }
void noGameMoveAI::shita_set(double v) { y = v - myHeightHalf; }
void noGameMoveAI::hidari_set(double v) { x = v + myWidthHalf; }
void noGameMoveAI::migi_set(double v) { x = v - myWidthHalf; }

// As y grows downward, angles run clockwise: 90 degrees is straight below the centre.
void noGameMoveAI::putAround(double cx, double cy, double r, double deg) {
    double a = deg * kPi / 180.0;
    x = cx + r * std::cos(a);
    y = cy + r * std::sin(a);
}

// Spirals into the target, 15 degrees and about a fifteenth of the distance per call. From
// distance 60 it goes to 56, with a size of 28. Cutting to whole pixels takes off at least 1 px
// each time, so short distances also reach 0.
void noGameMoveAI::clearAction(double tagX, double tagY) {
    double a = std::trunc(degOf(y - tagY, x - tagX) + 15);
    double d = std::trunc(roundedDistance(x - tagX, y - tagY));
    d = std::trunc(d - d / 15);
    if (d >= 0 && d < 80) {
        setWidth(d / 2);
        setHeight(d / 2);
    }
    if (d > 0) {
        putAround(tagX, tagY, d, a);
    } else {
        x = tagX;
        y = tagY;
        // Counts down from the fps value given to _start, once per call spent at the target.
        clearCnt -= 1;
        visible = false;
        startFlg = 1;
    }
}

// Does the same move as kaiten_shori but also cancels a climb, which would otherwise go on from
// the pushed position.
void noGameMoveAI::kaidan_oshidashi(int rot, const rt::DisplayObject& panel, int amount) {
    kaiten_shori(rot, panel, amount);
    speedY = 0;
    action_type = ACTION_NONE;
}

void noGameMoveAI::kaiten_shori(int /*rot*/, const rt::DisplayObject& panel, int amount) {
    kaiten_mae_degree = static_cast<int>(degOf(y - panel.y, x - panel.x));
    double r = std::trunc(roundedDistance(x - panel.x, y - panel.y) + 1);
    // Each call moves the character about 1 px outward, up to 55 px from the panel's centre. An
    // offset of 30, 40 with amount 10 goes from 53 degrees and 50 px to 58 degrees and 51 px.
    r = std::min(r, 55.0);
    speedY = 0;
    putAround(panel.x, panel.y, r, kaiten_mae_degree + amount / 2.0);
}

// Returns 1 when a side is less than 2 px from, or already inside, a step with the given id and a
// non-zero type. At y 100 a bottom stop of 115 counts and 116 does not.
int noGameMoveAI::_kaidan_collision(int /*rot*/, int kaidanId) const {
    const HitObj& h = hit_bar;
    auto step = [&](int kind, int type, int id) {
        return kind == KIND_STEP && type != 0 && id == kaidanId;
    };
    if (step(h.shita_shurui, h.shita_type, h.shita_id) && y + 14 + 2 > h.shita_stop) return 1;
    if (step(h.migi_shurui, h.migi_type, h.migi_id) && x + 14 + 2 > h.migi_stop) return 1;
    if (step(h.hidari_shurui, h.hidari_type, h.hidari_id) && x - 14 - 2 < h.hidari_stop) return 1;
    if (step(h.ue_shurui, h.ue_type, h.ue_id) && y - 14 - 2 < h.ue_stop) return 1;
    return 0;
}

// Tells which kinds push the character back in posCheck; the listed ones let it overlap.
bool noGameMoveAI::shurui_notCheck1(int kind) const {
    return kind != KIND_GOAL && kind != KIND_WARP && kind != KIND_STEP && kind != KIND_STICKY &&
           kind != KIND_EMPTY;
}

bool noGameMoveAI::shurui_notCheck2(int kind) const {
    if (kind == KIND_GOAL || kind == KIND_WARP || kind == KIND_STICKY || kind == KIND_STEP ||
        kind == KIND_EMPTY)
        return false;
    // Unlike in shurui_notCheck1, bars block here just while kaidan_stop is 1.
    if (kind == KIND_BAR_H || kind == KIND_BAR_V) return kaidan_stop == 1;
    return true;
}

// While kaidan_stop is set, contacts of types 1 to 3 do not push the character.
bool noGameMoveAI::kaiten_stop_check(int type) const {
    if (kaidan_stop == 0) return true;
    return !(type == 1 || type == 2 || type == 3);
}

// Corrects the one side named by shori_num, and leaves it alone while the touched object stands
// between quarter turns.
void noGameMoveAI::posCheck() {
    const HitObj& h = hit_bar;
    switch (h.shori_num) {
        case HitObj::SIDE_BOTTOM:
            if (h.shita_rot % 90 == 0 && shurui_notCheck1(h.shita_shurui) && y + 14 >= h.shita_stop)
                shita_set(h.shita_stop);
            break;
        case HitObj::SIDE_RIGHT:
            if (h.migi_rot % 90 == 0 && shurui_notCheck1(h.migi_shurui) && x + 14 >= h.migi_stop)
                migi_set(h.migi_stop);
            break;
        case HitObj::SIDE_LEFT:
            if (h.hidari_rot % 90 == 0 && shurui_notCheck1(h.hidari_shurui) &&
                x - 14 <= h.hidari_stop)
                hidari_set(h.hidari_stop);
            break;
        case HitObj::SIDE_TOP:
            if (h.ue_rot % 90 == 0 && shurui_notCheck1(h.ue_shurui) && y - 14 <= h.ue_stop)
                ue_set(h.ue_stop);
            break;
        default:
            break;
    }
}

// Checks all four sides in turn, each with the position the previous one left. When opposite sides
// both press, the later one decides: left over right, top over bottom.
void noGameMoveAI::posCheck_kaitenChu() {
    const HitObj& h = hit_bar;
    if (y + 14 >= h.shita_stop && shurui_notCheck2(h.shita_shurui) &&
        kaiten_stop_check(h.shita_type))
        shita_set(h.shita_stop);
    if (x + 14 >= h.migi_stop && shurui_notCheck2(h.migi_shurui) && kaiten_stop_check(h.migi_type))
        migi_set(h.migi_stop);
    if (x - 14 <= h.hidari_stop && shurui_notCheck2(h.hidari_shurui) &&
        kaiten_stop_check(h.hidari_type))
        hidari_set(h.hidari_stop);
    if (y - 14 <= h.ue_stop && shurui_notCheck2(h.ue_shurui) && kaiten_stop_check(h.ue_type))
        ue_set(h.ue_stop);
}

void noGameMoveAI::shori() {
    const HitObj& h = hit_bar;
    if (h.shita_stop <= y + 14) shita_shori();
    // Adding speedY looks ahead while rising: at y 100 and speed -8, a ceiling stop of 80 already
    // counts because it is above 78. The bottom goes first, so after a landing the speed used here
    // is 0.
    if (h.ue_stop > y - 14 + speedY) ue_shori();
    if (h.hidari_stop > x - 14) hidari_shori();
    if (h.migi_stop < x + 14) migi_shori();
}

void noGameMoveAI::land(int stop) {
    shita_set(stop);
    speedY = 0;
    action_type = ACTION_NONE;
}

// A character already hit or dead is not killed again: a dead demo player lies still on
// whatever killed it, and a repeated hit would replay its death sound every frame.
void noGameMoveAI::shita_shori() {
    const HitObj& h = hit_bar;
    if (h.shita_div == 1 && moveType == LOOK_PLAYER && hitFlg == ALIVE) {
        setRotation(90);
        hitFlg = HIT;
    } else if (h.shita_shurui == KIND_EMPTY) {
        // The player goes straight to DEAD, without the HIT stage other deaths pass through; an
        // enemy gets HIT.
        if (hitFlg == ALIVE) hitFlg = moveType == LOOK_PLAYER ? DEAD : HIT;
    } else if (h.shita_shurui == KIND_STEP) {
        if (h.shita_type == TYPE_COUNTDOWN_STAIRS) getFlg = 1;
        getID = h.shita_id;
        land(h.shita_stop);
    } else {
        getID = h.shita_id;
        land(h.shita_stop);
    }
    // Warps and empty contacts keep the fall count, so the next fall goes on with the extra
    // acceleration already gained.
    if (h.shita_shurui != KIND_WARP && h.shita_shurui != KIND_EMPTY) ochiruCnt = 0;
}

void noGameMoveAI::ue_shori() {
    const HitObj& h = hit_bar;
    if (h.ue_div == 1 && moveType == LOOK_PLAYER) {
        if (hitFlg == ALIVE) {
            hitFlg = HIT;
            setRotation(-90);
        }
    } else {
        // A ceiling above and a pole underfoot crush the character, enemies included.
        if (y + 14 >= h.shita_stop && h.shita_shurui == KIND_POLE && hitFlg == ALIVE) {
            setRotation(-90);
            hitFlg = HIT;
        }
        hanten = true;
    }
}

void noGameMoveAI::hidari_shori() {
    const HitObj& h = hit_bar;
    if (h.hidari_div == 1 && moveType == LOOK_PLAYER) {
        if (hitFlg == ALIVE) {
            setRotation(180);
            hitFlg = HIT;
        }
    } else if (h.hidari_shurui == KIND_STEP && h.hidari_rot == 0) {
        // A climb needs the character to face the step and stand on something. If it faces away,
        // it is just set 1 px clear of the edge.
        if (muki == MUKI_LEFT && freeToMove() && standing()) {
            action = 1;
            action_type = CLIMB_LEFT;
            mae_iniX = h.hidari_stop;
            hidari_set(h.hidari_stop + 1);
            // The lift is needed for the jump to start: gravity moves y when the floor stop is
            // below the feet, and a standing character has no such room. At y 186 on a floor of
            // 200 this leaves 14 px.
            y -= 14;
            speedY = -actionJump1;
            kaidanCnt = 5;
        } else if (muki == MUKI_RIGHT) {
            hidari_set(h.hidari_stop + 1);
        }
    } else {
        // A pole on the left with the right side blocked too crushes the character.
        if (h.hidari_shurui == KIND_POLE && x + 14 >= h.migi_stop && hitFlg == ALIVE) {
            setRotation(0);
            hitFlg = HIT;
        }
        hidari_set(h.hidari_stop + wall_plus);
        // In the air the wall just stops the character, without marking a turn.
        if (standing()) hanten = true;
    }
}

void noGameMoveAI::migi_shori() {
    const HitObj& h = hit_bar;
    if (h.migi_div == 1 && moveType == LOOK_PLAYER) {
        if (hitFlg == ALIVE) hitFlg = HIT;
    } else if (h.migi_shurui == KIND_STEP && h.migi_rot == 270) {
        if (muki == MUKI_RIGHT && freeToMove() && standing()) {
            action = 1;
            action_type = CLIMB_RIGHT;
            mae_iniX = h.migi_stop;
            migi_set(h.migi_stop - 1);
            y -= 14;
            speedY = -actionJump1;
            kaidanCnt = 5;
        } else if (muki == MUKI_LEFT) {
            migi_set(h.migi_stop - 1);
        }
    } else {
        migi_set(h.migi_stop - wall_plus);
        // Runs last, so with walls on both sides the right one sets the final x.
        if (standing()) hanten = true;
    }
}
