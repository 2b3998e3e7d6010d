/*
 * Sets the shared character up as a player whose look clip is the object itself.
 */
#include "game/noGamePlayer.h"

#include <string>

#include "game/LookInside.h"

noGamePlayer::noGamePlayer() : noGameMoveAI("noGamePlayer") {
    setClassName("noGamePlayer");
    moveType = LOOK_PLAYER;
    shurui = -1;
    animMax_move = 12;
    animMax_hit1 = 17;
    _in = this;
    gotoAndStop(1);
}

void noGamePlayer::keepLookInside(const rt::Rect& area) {
    // On frame 3 this looks up `_in3`; without such a child nothing is shifted.
    if (auto look = child<rt::MovieClip>("_in" + std::to_string(currentFrame())))
        LookInside::keep(*this, *look, area, width() / 2, height() / 2);
}
