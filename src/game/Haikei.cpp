/*
 * Holds the timeline stopped so that play_loop steps it, stopping at either end.
 */
#include "game/Haikei.h"

Haikei::Haikei() : rt::MovieClip("Haikei") { stop(); }

void Haikei::play_loop(int level, int dangerFlg) {
    if (dangerFlg == 1 || level >= 7) {
        if (currentFrame() != animMax) nextFrame();
    } else {
        if (currentFrame() != 1) prevFrame();
    }
}
