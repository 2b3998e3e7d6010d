/*
 * Whole-degree folding: -450.5 becomes -450, then -90, then 270.
 */
#include "common/Angle.h"

int Angle::norm360(double deg) {
    const int v = static_cast<int>(deg) % 360;
    return v < 0 ? v + 360 : v;
}
