#include "gimim/shot_hit_obj.h"

#include "gimim/Gim20.h"

void shot_hit_obj::_start(const Gim20& drop, int yMax) {
    shita_startY = yMax;
    shita_stop = yMax;
    shita_posY = static_cast<int>(drop.y);
}

void shot_hit_obj::check(const Gim20& /*drop*/, int /*speedY*/, int /*height*/) {
    shita_stop = shita_startY;
    shita_posY = shita_startY;
}

void shot_hit_obj::wall_hit(int myY, int myX, int myW, int /*myH*/, int obY, int obX, int obW,
                            int obH) {
    const int left = myX - myW / 2;
    const int right = myX + myW / 2;
    const int obTop = obY - obH / 2;
    const int obLeft = obX - obW / 2;
    const int obRight = obX + obW / 2;
    // The highest obstacle top below the drop's centre, within the probe, that overlaps
    // the drop's column strictly (touching at an edge does not count).
    if (obTop <= shita_posY && obTop > myY && right > obLeft && left < obRight &&
        obTop < shita_stop)
        shita_stop = obTop;
}
