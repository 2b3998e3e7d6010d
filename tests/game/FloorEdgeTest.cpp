// A character standing on a closed bottom frame bar stands on the bar's top, 5 px below the
// panels' edge (the gap to the frame). The floor must reach down to it there: the pixels
// just above the bar read as the tile's face, not as the board back showing through the
// gap, or the walker looks sunk below the floor. The bars' boxes stay what blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SceneFlow.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "lib/Pro.h"
#include "platform/OffscreenView.h"

namespace {

// Distance between two opaque colours, the largest channel difference.
int apart(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return d;
}

}  // namespace

TEST(FloorEdge, TheFloorReachesDownToAClosedBottomBar) {
    std::string err;
    auto view = rt::OffscreenView::open(640, 960, err, rt::OffscreenView::ACCELERATED);
    ASSERT_NE(view, nullptr) << err;
    // stage 1: a small board at a large scale; 37: 4x4 at 1.0; 54: 6x7 at 0.7, the red look
    for (int stage : {1, 37, 54}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        SceneFlow g([](rt::Value& v) { progressSave(v, 6, 9, 1); });
        auto* scene = startStageSettled(g, stage);
        ASSERT_NE(scene, nullptr);
        const int X = scene->panelMaxX, Y = scene->panelMaxY;
        // Only the tiles, their shades, the board back and the frame are drawn.
        for (int row = 1; row <= 5 * Y; ++row)
            for (auto& c : scene->instancesGimObj[row])
                if (c) c->visible = false;
        hideWalkers(*scene);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        view->renderer().render(g.rt->stage());
        ASSERT_TRUE(view->renderer().readPixels(px, w, h, err)) << err;
        auto at = [&](double x, double y) { return px[size_t(y) * 640 + size_t(x)]; };
        const double s = scene->playScale;
        int checked = 0;
        for (int k = X + 1; k <= 2 * X; ++k) {
            const Gim& bar = *scene->instancesGimObj[5 * Y + 1][k];
            EXPECT_EQ(bar.myWidth, 126);
            EXPECT_EQ(bar.myHeight, 4) << "the floor's art must not grow the bar's box";
            const Panel& p = *scene->instancesPanelObj[Y][k - X];
            if (bar.isHit != 1 || p.shita_ok != Panel::WALL_NONE) continue;  // open, or shaded
            const rt::Point top = bar.parent()->localToGlobal(rt::Point{bar.x + 30, bar.y - 2});
            const rt::Point gap = p.parent()->localToGlobal(rt::Point{p.x + 60 + 2.5, p.y});
            const uint32_t face = at(top.x, top.y - 10 * s);  // well inside the tile
            const uint32_t lip = at(top.x, top.y - 1);        // just above the bar's top
            const uint32_t back = at(gap.x, gap.y);           // the gap beside the panel
            ASSERT_GT(apart(face, back), 40) << "the tile and the board back look alike";
            EXPECT_LE(apart(lip, face), 12) << "column " << k - X << ": the floor stops short of "
                                            << "the bar (the board back shows above it)";
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}
