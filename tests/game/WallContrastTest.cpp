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
#include "game/SlideScene.h"
#include "gimim/Gim.h"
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
