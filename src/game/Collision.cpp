/*
 * Both tests work in the coordinates of the objects' x and y, treated as box centres. The click
 * tests cut the panel into equal whole-pixel slices from its near edge.
 */
#include "game/Collision.h"

#include <cmath>

namespace {
/// First 1-based slice i with left + slice * i > click, or 0.
int sliceIndex(double pos, double size, int click, int panelMax) {
    // Guards the division below. With pos 320, size 640 and 4 panels, slices are 160 wide from 0,
    // and a click at 160 gives 2: a boundary belongs to the next slice.
    if (panelMax <= 0) return 0;
    int slice = static_cast<int>(std::trunc(size / panelMax));
    int left = static_cast<int>(std::trunc(pos - size / 2));
    for (int i = 1; i <= panelMax; ++i) {
        if (left + slice * i > click) return i;
    }
    return 0;
}
}  // namespace

int Collision::clickHitPanelX(const rt::DisplayObject& tapPanel, int clickX, int panelMax) const {
    return sliceIndex(tapPanel.x, tapPanel.width(), clickX, panelMax);
}

int Collision::clickHitPanelY(const rt::DisplayObject& tapPanel, int clickY, int panelMax) const {
    return sliceIndex(tapPanel.y, tapPanel.height(), clickY, panelMax);
}

int Collision::Hit_locationVader(const rt::DisplayObject& a, int aw, int ah,
                                 const rt::DisplayObject& b, int bw, int bh) const {
    double aL = a.x - aw / 2.0, aR = a.x + aw / 2.0, aT = a.y - ah / 2.0, aB = a.y + ah / 2.0;
    double bL = b.x - bw / 2.0, bR = b.x + bw / 2.0, bT = b.y - bh / 2.0, bB = b.y + bh / 2.0;
    // Written as a negation, so a NaN coordinate also gives SIDE_NONE.
    if (!(aR > bL && aL < bR && aB > bT && aT < bB)) return SIDE_NONE;
    double dx = std::fabs(a.x - b.x);
    double dy = std::fabs(a.y - b.y);
    // The axis with the larger centre distance decides.
    if (dx < dy) return aB > bB ? SIDE_BELOW : SIDE_ABOVE;
    if (dx > dy) return aR > bR ? SIDE_RIGHT : SIDE_LEFT;
    return SIDE_NONE;
}
