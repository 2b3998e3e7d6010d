#include "game/Player.h"

#include "game/LookInside.h"

Player::Player() : MoveAI("Player") {
    moveType = 1;
    shurui = -1;
    speedX = 2;
    animMax_move = 12;
    animMax_clear = 26;
    animMax_warp = 20;
    animMax_hit1 = 17;
    animMax_hit2 = 17;
    gotoAndStop(1);
    _in = child<rt::MovieClip>("_in1").get();
    if (_in) _in->stop();
}

void Player::setPoisonFrame(int f) {
    if (currentFrame() == f && _in) return;
    // The new level's look clip takes over the look and animation frame shown, so that a
    // level change in the middle of a warp, spin or hold neither restarts nor cuts it short.
    int look = _in ? _in->currentFrame() : LOOK_WALK;
    rt::MovieClip* anim = _in ? lookChild(look) : nullptr;
    int animFrame = anim ? anim->currentFrame() : 1;
    double animScaleX = anim ? anim->scaleX : 1;
    gotoAndStop(f);
    _in = child<rt::MovieClip>("_in" + std::to_string(f)).get();
    if (!_in) return;
    _in->stop();
    if (rt::MovieClip* a = showLook(look)) {
        a->gotoAndStop(animFrame);
        a->scaleX = animScaleX;
    }
}

void Player::player_gameOver() {
    MoveAI::player_gameOver();
    if (hitFlg == HIT_ANIM_HIT || hitFlg == HIT_ANIM_FELL) {
        const bool fell = hitFlg == HIT_ANIM_FELL;
        const int last = fell ? animMax_hit2 : animMax_hit1;
        rt::MovieClip* c = showLook(fell ? LOOK_FELL : LOOK_HIT);
        if (c && c->currentFrame() < last) {
            c->nextFrame();
            if (fell && hitEnshutsuFlg == 0) y += 7;  // sinks, except on spikes
        } else if (gameOverCnt > 0) {
            --gameOverCnt;
        } else {
            hitFlg = HIT_DONE;
        }
    }
}

void Player::play_loop(int gameStat, int /*targetPanelY*/, double /*targetPosX*/) {
    MoveAI::play_loop(gameStat);
    // Poison: each level lasts poisonCntMax frames and adds 1 px a frame to the walk.
    if (poisonFlg <= 0 && poisonCnt <= 0) {
        poisonFlg = 0;
        setPoisonFrame(1);
        speedX = 2;
    } else if (poisonFlg > 0) {
        setPoisonFrame(poisonFlg + 1);
        speedX = 2 + poisonFlg;
        --poisonCnt;
        if (poisonCnt <= 0) {
            --poisonFlg;
            if (poisonFlg > 0) poisonCnt = poisonCntMax;
        }
    }
}

void Player::keepLookInside(const rt::Rect& area) {
    if (_in) LookInside::keep(*this, *_in, area, myWidthHalf, myHeightHalf);
}
