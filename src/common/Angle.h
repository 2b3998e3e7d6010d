#pragma once
// Degrees as the board uses them: the radian factor, display rotations as whole degrees, and
// the sides of a box as quarter turns move them.
#include <numbers>

class Angle {
  public:
    /// Degrees per radian.
    static constexpr double kDeg = 180.0 / std::numbers::pi;
    /// Radians per degree.
    static constexpr double kRad = std::numbers::pi / 180.0;
    /// A rotation as whole degrees 0..359: truncated toward zero, a negative one raised by 360
    /// (a display rotation reads back in (-180, 180], so 270 reads -90 and comes back as 270).
    static int norm360(double deg);

    /// The four sides of a box or panel, clockwise from the top.
    enum Side { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3 };
    /// The side that `side` comes to when its box turns `rotation` degrees clockwise (a
    /// whole number of quarter turns, 0..270).
    static constexpr Side turned(Side side, int rotation) {
        return static_cast<Side>((side + rotation / 90) % 4);
    }
};
