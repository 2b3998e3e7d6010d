// Walls must read at a glance against what lies under them, on the normal and the red look:
// the contrast (WCAG's ratio of relative luminances) of the mean colour of a wall's pixels in
// a shot against the mean colour of the same pixels with the walls hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

struct Mean {
    double r = 0, g = 0, b = 0;
    long n = 0;
    void add(uint32_t argb) {
        // premultiplied; the composed frame is opaque
        r += (argb >> 16) & 0xff;
        g += (argb >> 8) & 0xff;
        b += argb & 0xff;
        ++n;
    }
    double luminance() const {
        auto lin = [this](double c) {
            c = c / n / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    }
};

double ratio(const Mean& a, const Mean& b) {
    const double la = a.luminance(), lb = b.luminance();
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isWall(const Gim& g) { return g.shurui == 2 || g.shurui == 3 || g.shurui == 4; }

struct Figures {
    double board = 0;     ///< all the board's walls together
    double worst = 1e9;   ///< the weakest single wall
    double gapRatio = 0;  ///< walls against the gaps between panels (the board back)
    int walls = 0;
};

/// Shoots stage `stage` after `frames` ticks with and without its walls, through `view`.
Figures measure(rt::OffscreenView& view, int stage, int frames) {
    Figures f;
    SceneFlow g([](rt::Value& v) { progressSave(v, 6, 9, 1); });
    g.main->pro->nextStage = stage;
    g.main->sceneController->toScene(SlideScene::sceneClass());
    auto* scene = g.runUntil<SlideScene>(400);
    if (!scene) {
        ADD_FAILURE() << "stage " << stage << " did not start";
        return f;
    }
    g.rt.run(frames);
    std::string err;
    auto shoot = [&](std::vector<uint32_t>& px) {
        int w = 0, h = 0;
        view.renderer().render(g.rt->stage());
        EXPECT_TRUE(view.renderer().readPixels(px, w, h, err)) << err;
        EXPECT_EQ(w, 640);
    };
    std::vector<Gim*> walls;
    for (auto& row : scene->instancesGimObj)
        for (auto& c : row)
            if (c && isWall(*c) && c->visible) walls.push_back(c.get());
    std::vector<uint32_t> with, without;
    shoot(with);
    for (Gim* w : walls) w->visible = false;
    shoot(without);
    for (Gim* w : walls) w->visible = true;

    // The gap between the first two panels of the top row, halfway down them.
    const rt::Rect p1 = scene->instancesPanelObj[1][1]->getBounds(nullptr);
    const rt::Rect p2 = scene->instancesPanelObj[1][2]->getBounds(nullptr);
    Mean gap;
    gap.add(without[size_t(p1.y + p1.height / 2) * 640 + size_t((p1.x + p1.width + p2.x) / 2)]);

    Mean all, allUnder;
    for (Gim* w : walls) {
        const rt::Rect r = w->getBounds(nullptr);
        Mean on, under;
        for (int y = std::max(0, int(r.y)); y < std::min(960, int(std::ceil(r.y + r.height))); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(640, int(std::ceil(r.x + r.width)));
                 ++x) {
                const size_t i = size_t(y) * 640 + size_t(x);
                if (with[i] == without[i]) continue;  // not drawn by the wall
                on.add(with[i]);
                under.add(without[i]);
                all.add(with[i]);
                allUnder.add(without[i]);
            }
        if (on.n == 0) continue;
        f.worst = std::min(f.worst, ratio(on, under));
        ++f.walls;
    }
    if (all.n) {
        f.board = ratio(all, allUnder);
        f.gapRatio = ratio(all, gap);
    }
    return f;
}

}  // namespace

TEST(WallContrast, WallsStandOutOnBothLooks) {
    struct Case {
        int stage;
        const char* look;
    };
    // stage 2: the walls stage, a small board at a large scale; stage 37: 4x4 at 1.0;
    // stage 54: 6x7 at 0.7, the red look
    const Case cases[] = {{2, "normal"}, {37, "normal"}, {50, "red"}, {54, "red"}};
    std::string err;
    auto view = rt::OffscreenView::open(640, 960, err, rt::OffscreenView::ACCELERATED);
    ASSERT_NE(view, nullptr) << err;
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        const Figures f = measure(*view, c.stage, 60);
        ASSERT_GT(f.walls, 0);
        std::printf(
            "stage %d (%s look): %d walls, contrast %.2f:1 (weakest wall %.2f:1), "
            "against the gaps %.2f:1\n",
            c.stage, c.look, f.walls, f.board, f.worst, f.gapRatio);
        EXPECT_GE(f.board, 7.0);
        EXPECT_GE(f.worst, 7.0);
        EXPECT_GE(f.gapRatio, 3.0) << "a wall could pass for a gap between panels";
    }
}

// A wall on a shared edge must read as its own panel's: the tile under its inner edge is
// shaded, the neighbour's tile across the gap is not. Measured with every gimmick and the
// characters hidden, so only the tiles and their shades are drawn: 3 px into the owner's tile
// against 3 px into the neighbour's, on edges where the neighbour has no wall of its own.
TEST(WallContrast, AWallShadesItsOwnTileAndNotTheNeighbours) {
    std::string err;
    auto view = rt::OffscreenView::open(640, 960, err, rt::OffscreenView::ACCELERATED);
    ASSERT_NE(view, nullptr) << err;
    for (int stage : {37, 54}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        SceneFlow g([](rt::Value& v) { progressSave(v, 6, 9, 1); });
        auto* scene = startStageSettled(g, stage);
        ASSERT_NE(scene, nullptr);
        std::vector<Gim*> walls;
        for (auto& row : scene->instancesGimObj)
            for (auto& c : row) {
                if (!c) continue;
                if (c->shurui == Gim::KIND_WALL && c->visible) walls.push_back(c.get());
                c->visible = false;
            }
        hideWalkers(*scene);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        view->renderer().render(g.rt->stage());
        ASSERT_TRUE(view->renderer().readPixels(px, w, h, err)) << err;
        const double s = scene->playScale;
        int checked = 0;
        for (Gim* wall : walls) {
            const Panel& own = *scene->instancesPanelObj[wall->myPanelY][wall->myPanelX];
            // the wall's centre on the screen and its box (bounds would take in its effects)
            const rt::Point c = wall->parent()->localToGlobal(rt::Point{wall->x, wall->y});
            const rt::Point o = own.parent()->localToGlobal(rt::Point{own.x, own.y});
            const double wx = c.x, wy = c.y;
            const bool across = wall->myWidth > wall->myHeight;  // a top or bottom wall
            // unit step from the wall toward its own panel's centre, and the neighbour across
            const int dx = across ? 0 : (o.x > wx ? 1 : -1);
            const int dy = across ? (o.y > wy ? 1 : -1) : 0;
            const int nr = wall->myPanelY - dy, nc = wall->myPanelX - dx;
            if (nr < 1 || nr > scene->panelMaxY || nc < 1 || nc > scene->panelMaxX) continue;
            const Panel& n = *scene->instancesPanelObj[nr][nc];
            const int facing = dy > 0   ? n.shita_ok
                               : dy < 0 ? n.ue_ok
                               : dx > 0 ? n.migi_ok
                                        : n.hidari_ok;
            if (facing != Panel::WALL_NONE) continue;
            const double half = 2 * s;                                   // a wall is 4 px thick
            const double in = half + 3 * s, out = half + 5 * s + 3 * s;  // the gap is 5 px
            Mean inner, outer;
            inner.add(px[size_t(wy + dy * in) * 640 + size_t(wx + dx * in)]);
            outer.add(px[size_t(wy - dy * out) * 640 + size_t(wx - dx * out)]);
            EXPECT_GT(ratio(inner, outer), 1.2) << "wall of panel " << wall->myPanelY << ","
                                                << wall->myPanelX << " does not shade its own tile";
            EXPECT_LT(inner.luminance(), outer.luminance());
            ++checked;
        }
        EXPECT_GT(checked, 3);
    }
}
