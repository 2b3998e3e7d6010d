#pragma once
// Floor sensor of a poison drop: holds the line the drop will land on. The scene's floor
// scan offers it the solid gimmicks below the drop.
class Gim20;

class shot_hit_obj {
  public:
    int shita_posY = -1;    ///< probe: the lowest obstacle top that counts
    int shita_startY = -1;  ///< bottom bound (the board's bottom less half the drop)
    int shita_stop = -100;  ///< floor line the drop lands on

    void _start(const Gim20& drop, int yMax);
    /// Resets the floor line to the bottom bound; the arguments are not used.
    void check(const Gim20& drop, int speedY, int height);
    /// Offers one obstacle: the drop's centre and size, then the obstacle's.
    void wall_hit(int myY, int myX, int myW, int myH, int obY, int obX, int obW, int obH);
};
