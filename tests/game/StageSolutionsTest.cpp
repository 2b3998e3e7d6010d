// Every stage of the game builds, and every stage is cleared by its recorded taps.
//
// tests/fixtures/solutions.txt holds one line per stage, "N: F:X:Y F:X:Y ...": a press at
// design-stage point (X, Y) just before tick F (ticks counted from 1 at the app's start),
// released before tick F + 1, the way `kelvara --headless --stage N --tap F:X:Y` plays it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ReplayPool.h"
#include "StageTable.h"
#include "TestRuntime.h"
#include "game/Main.h"
#include "game/Player.h"
#include "game/SaveFixtures.h"
#include "game/SlideScene.h"
#include "lib/Pro.h"
#include "platform/Store.h"
#include "system/SceneController.h"

namespace {

/// Stage number -> its taps, read from the fixture.
std::map<int, std::vector<Tap>> readSolutions() {
    return StageTable(std::string(KELVARA_SOURCE_ASSETS) + "/..").solutions();
}

constexpr int kMaxTicks = 3000;  ///< a recorded solution must clear its stage within this

}  // namespace

TEST(StageSheets, EveryStageBuildsABoardOfAPlayableSize) {
    TestRuntime rt;
    auto main = std::make_shared<Main>();
    rt->stage().addChild(main);
    for (int n = 1; n <= 54; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        main->pro->nextStage = n;
        std::shared_ptr<SlideScene> scene;
        EXPECT_NO_THROW(scene = std::make_shared<SlideScene>());
        const int X = main->pro->panelMaxX, Y = main->pro->panelMaxY;
        EXPECT_TRUE(X >= 2 && X <= 6 && Y >= 1 && Y <= 7) << X << " by " << Y;
        // Well formed: 5Y + 4 lines, 4X wall slots in line 1 (lists keep slot 0 empty).
        const auto& sheet = main->pro->stageArr[n];
        EXPECT_EQ(sheet.size(), static_cast<std::size_t>(5 * Y + 5));
        if (sheet.size() > 1) {
            EXPECT_EQ(sheet[1].size(), static_cast<std::size_t>(4 * X + 1));
        }
        // The scaled board must fit the design stage's width.
        EXPECT_LE((125 * X + 13) * main->pro->playScale, 640.0);
        EXPECT_EQ(main->pro->red_level_flg, X * Y >= 30 ? 7 : 0);
        if (scene) {
            EXPECT_NE(scene->player, nullptr);
            scene->_delete();
        }
    }
    EXPECT_EQ(main->pro->jouken_byou.size(), 55u);
}

TEST(StageSolutions, EveryStageIsClearedByItsRecordedTaps) {
    const auto solutions = readSolutions();
    for (int n = 1; n <= 54; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        auto it = solutions.find(n);
        if (it == solutions.end()) {
            ADD_FAILURE() << "no recorded solution";
            continue;
        }
        const auto& taps = it->second;
        TestRuntime rt;
        saveWithOneClearedStage(9);  // every level open, no tutorial
        auto main = std::make_shared<Main>();
        rt->stage().addChild(main);
        main->pro->nextStage = n;
        main->sceneController->toScene(SlideScene::sceneClass());
        int cleared = 0, died = 0;
        for (long f = 1; f <= kMaxTicks && !cleared && !died; ++f) {
            pressTapsAt(*rt.runtime, taps, f);
            rt.run();
            auto* s = dynamic_cast<SlideScene*>(main->sceneController->currentScene());
            if (!s) continue;
            if (s->gameStat == SlideScene::STAT_CLEAR) cleared = static_cast<int>(f);
            if (s->player && s->player->hitFlg > 0) died = static_cast<int>(f);
        }
        EXPECT_GT(cleared, 0) << "not cleared" << (died ? " (the player died at tick " : "")
                              << (died ? std::to_string(died) + ")" : "");
    }
}

namespace {

/// Replays of a stage's recorded solution with each tap and all taps moved by `by` ticks.
struct Moved {
    std::string what;
    std::vector<Tap> taps;
};

std::vector<Moved> movedSolutions(const std::vector<Tap>& taps, int by) {
    std::vector<Moved> out;
    for (int d : {-by, by}) {
        for (std::size_t i = 0; i < taps.size(); ++i) {
            auto t = taps;
            t[i].tick += d;
            out.push_back({"tap " + std::to_string(i + 1) + " moved " + std::to_string(d), t});
        }
        auto all = taps;
        for (auto& t : all) t.tick += d;
        out.push_back({"all taps moved " + std::to_string(d), all});
    }
    return out;
}

}  // namespace

// A player who found the answer taps within a quarter second of it: the recorded solution
// still clears with any one tap, or all of them, 6 ticks (250 ms) early or late. A tap moved
// into the turn of the tap before is refused by the rules, and that case says nothing. And
// every stage after the first needs its taps: untapped, it does not clear.
TEST(StageSolutions, RecordedSolutionsKeepTheirTimingMarginsAndNeedTheirTaps) {
    const auto solutions = readSolutions();
    for (int n = 1; n <= 54; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        auto it = solutions.find(n);
        if (it == solutions.end()) continue;  // reported by the test above
        auto moved = movedSolutions(it->second, 6);
        moved.push_back({"no taps", {}});
        std::vector<std::vector<Tap>> cases;
        for (const auto& m : moved) cases.push_back(m.taps);
        StageRun::Options st;
        st.assetDir = KELVARA_SOURCE_ASSETS;
        st.stage = n;
        const auto res = ReplayPool::run(st, cases, kMaxTicks, 8);
        for (std::size_t i = 0; i + 1 < moved.size(); ++i) {
            if (res[i].refused) continue;
            EXPECT_TRUE(res[i].cleared()) << moved[i].what << ": not cleared";
        }
        if (n > 1) {
            EXPECT_FALSE(res.back().cleared()) << "clears with no tap at tick " << res.back().tick;
        }
    }
}
