#pragma once
// Degrees as the board uses them: the radian factor and display rotations as whole degrees.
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
};
