// The goal spiral circles the player's position into the goal at a radius of up to 36 px,
// which can carry it past the board's frame (a goal low in a bottom panel swings it through
// the bottom bar). Its look must stay on the board all the same, while the position keeps
// the spiral's path. Played from the recorded solutions of stages whose goal lies so.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StageTable.h"
#include "TestRuntime.h"
#include "game/Main.h"
#include "game/Player.h"
#include "game/SaveFixtures.h"
#include "game/SlideScene.h"
#include "gimim/Gim.h"
#include "lib/Pro.h"
#include "system/SceneController.h"

namespace {

struct Spiral {
    int frames = 0;      ///< frames of the spiral with the look shown
    double outside = 0;  ///< deepest the position's 28 x 28 box went past the frame
    double lookOut = 0;  ///< deepest the drawn look's box went past it
    double drift = 0;    ///< largest gap between the look's box and the position's, inside
};

Spiral play(int stage, const std::vector<Tap>& taps) {
    Spiral r;
    TestRuntime rt;
    saveWithOneClearedStage(9);
    auto main = std::make_shared<Main>();
    rt->stage().addChild(main);
    main->pro->nextStage = stage;
    main->sceneController->toScene(SlideScene::sceneClass());
    for (long f = 1; f <= 3000; ++f) {
        pressTapsAt(*rt.runtime, taps, f);
        rt.run();
        auto* s = dynamic_cast<SlideScene*>(main->sceneController->currentScene());
        if (!s || !s->player) continue;
        Player& p = *s->player;
        if (p.clearFlg != 1 || p.clearCnt <= 0 || !p.visible) {
            if (r.frames > 0) break;
            continue;
        }
        ++r.frames;
        const int X = s->panelMaxX, Y = s->panelMaxY;
        // The frame bars' inner edges (bars 4 thick, centred on their lines).
        const double top = s->instancesGimObj[5 * Y + 1][1]->y + 2;
        const double bottom = s->instancesGimObj[5 * Y + 1][X + 1]->y - 2;
        const double left = s->instancesGimObj[5 * Y + 2][1]->x + 2;
        const double right = s->instancesGimObj[5 * Y + 2][Y + 1]->x - 2;
        // Where the look is drawn: the look clip's origin in the board's units.
        const rt::MovieClip& look =
            *p.child<rt::MovieClip>("_in" + std::to_string(p.currentFrame()));
        const rt::Point at = p.parent()->globalToLocal(p.localToGlobal({look.x, look.y}));
        auto past = [&](double cx, double cy) {
            return std::max(
                {top - (cy - 14), (cy + 14) - bottom, left - (cx - 14), (cx + 14) - right, 0.0});
        };
        r.outside = std::max(r.outside, past(p.x, p.y));
        r.lookOut = std::max(r.lookOut, past(at.x, at.y));
        if (past(p.x, p.y) == 0)
            r.drift = std::max({r.drift, std::abs(at.x - p.x), std::abs(at.y - p.y)});
    }
    return r;
}

}  // namespace

TEST(GoalSpiralLook, TheLookStaysOnTheBoardWhereThePathLeavesIt) {
    const auto solutions = StageTable(std::string(KELVARA_SOURCE_ASSETS) + "/..").solutions();
    struct Case {
        int stage;
        bool leaves;  ///< the spiral's path goes past the frame
    };
    // 1: a 2x1 board at a large scale; 14 and 37: deepest through the bottom bar; 50: the red
    // look; 7: a path that stays inside, so the look follows it exactly
    const Case cases[] = {{1, true}, {14, true}, {37, true}, {50, true}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        const auto it = solutions.find(c.stage);
        ASSERT_NE(it, solutions.end());
        const Spiral r = play(c.stage, it->second);
        ASSERT_GT(r.frames, 30) << "the goal spiral did not run";
        if (c.leaves) {
            EXPECT_GT(r.outside, 5) << "the path no longer leaves the board";
        } else {
            EXPECT_EQ(r.outside, 0);
        }
        EXPECT_LT(r.lookOut, 1e-6) << "the look left the board";
        EXPECT_LT(r.drift, 1e-6) << "the look strayed from a position inside the board";
    }
}
