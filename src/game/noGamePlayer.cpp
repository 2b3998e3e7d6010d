#include "game/noGamePlayer.h"

noGamePlayer::noGamePlayer() : noGameMoveAI("noGamePlayer") {
    setClassName("noGamePlayer");
    moveType = LOOK_PLAYER;
    shurui = -1;
    animMax_move = 12;
    animMax_hit1 = 17;
    _in = this;
    gotoAndStop(1);
}
