/*
 * Works out the shift per axis in the parent's units, then converts it to the owner's units for
 * the look.
 */
#include "game/LookInside.h"

#include "platform/DisplayObjectContainer.h"

// With half 50 in 0..640, c = 620 reaches 670, so the shift is -30.
double LookInside::shift(double c, double half, double lo, double hi) {
    if (hi - lo < 2 * half) return (lo + hi) / 2 - c;
    if (c - half < lo) return lo - (c - half);
    if (c + half > hi) return hi - (c + half);
    return 0;
}

rt::Point LookInside::keep(const rt::DisplayObject& owner, rt::DisplayObject& look,
                           const rt::Rect& area, double halfW, double halfH) {
    const rt::Point d{shift(owner.x, halfW, area.x, area.right()),
                      shift(owner.y, halfH, area.y, area.bottom())};
    // The same shift in the owner's own units, which its scale and turn may differ from.
    const rt::DisplayObjectContainer* parent = owner.parent();
    rt::Point local{0, 0};
    if (parent && (d.x != 0 || d.y != 0)) {
        // Mapping both points and subtracting cancels the owner's translation, leaving its scale
        // and turn.
        const rt::Point o = owner.globalToLocal(parent->localToGlobal({owner.x, owner.y}));
        const rt::Point t =
            owner.globalToLocal(parent->localToGlobal({owner.x + d.x, owner.y + d.y}));
        local = {t.x - o.x, t.y - o.y};
    }
    // Assigned, not added, so repeated calls do not accumulate.
    look.x = local.x;
    look.y = local.y;
    return d;
}
