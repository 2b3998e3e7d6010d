/*
 * Sets the shared character up as an enemy, its look a child clip that may be absent.
 */
#include "game/noGameOni.h"

noGameOni::noGameOni() : noGameMoveAI("noGameOni") {
    setClassName("noGameOni");
    moveType = LOOK_ENEMY;
    shurui = 12;
    animMax_move = 3;
    animMax_hit1 = 0;  // no death look
    gotoAndStop(1);
    _in = child<rt::MovieClip>("_in1").get();
    if (_in) _in->gotoAndStop(1);
}
