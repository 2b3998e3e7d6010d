/*
 * Fills in the speed, kind and animation limits that the inherited MoveAI code works from.
 */
#include "gimim/Gim12.h"

Gim12::Gim12() : MoveAI("Gim12") {
    moveType = 2;
    shurui = 90;
    speedX = 2;
    animMax_move = 3;
    animMax_clear = 20;
    animMax_warp = 20;
    animMax_hit1 = 20;
    animMax_hit2 = 25;
    gotoAndStop(1);
    _in = this;
}
