/*
 * Rectangle arithmetic for damage and the fit of the stage into an output, where windowToDesign
 * goes back through the same letterbox the picture is drawn with.
 */
#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>

namespace rt {

PixelRect PixelRect::united(const PixelRect& o) const {
    // An empty rectangle adds nothing wherever it lies, so a default PixelRect can start a running
    // union.
    if (empty()) return o;
    if (o.empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

PixelRect Renderer::letterbox(int outW, int outH, double designW, double designH) {
    PixelRect b{0, 0, 1, 1};
    if (outW <= 0 || outH <= 0 || designW <= 0 || designH <= 0) return b;
    // The tighter side sets the scale: 640 x 960 in 1920 x 1080 gives min(3, 1.125), so 720 x 1080
    // at x = 600.
    double s = std::min(outW / designW, outH / designH);
    b.w = std::max(1, static_cast<int>(std::lround(designW * s)));
    b.h = std::max(1, static_cast<int>(std::lround(designH * s)));
    b.x = (outW - b.w) / 2;
    b.y = (outH - b.h) / 2;
    return b;
}

void Renderer::windowToDesign(int winW, int winH, int outW, int outH, double shownX, double shownY,
                              double shownW, double shownH, double wx, double wy, double& sx,
                              double& sy) {
    // Window coordinates to output pixels (they differ on high-density screens).
    double px = winW > 0 ? wx * outW / winW : wx;
    double py = winH > 0 ? wy * outH / winH : wy;
    PixelRect b = letterbox(outW, outH, shownW, shownH);
    // letterbox keeps b.w and b.h at least 1, so the division holds; points on the bars land
    // outside the shown rectangle.
    sx = shownX + (px - b.x) * shownW / b.w;
    sy = shownY + (py - b.y) * shownH / b.h;
}

}  // namespace rt
