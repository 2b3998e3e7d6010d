// Every stage of the game builds, and every stage is cleared by its recorded taps.
//
// tests/fixtures/solutions.txt holds one line per stage, "N: F:X:Y F:X:Y ...": a press at
// design-stage point (X, Y) just before tick F (ticks counted from 1 at the app's start),
// released before tick F + 1, the way `kelvara --headless --stage N --tap F:X:Y` plays it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestRuntime.h"
#include "game/Main.h"
#include "game/Player.h"
#include "game/SaveFixtures.h"
#include "game/SlideScene.h"
#include "lib/Pro.h"
#include "platform/Store.h"
#include "system/SceneController.h"

namespace {

struct Tap {
    long frame;
    int x, y;
};

/// Stage number -> its taps, read from the fixture.
std::map<int, std::vector<Tap>> readSolutions() {
    std::map<int, std::vector<Tap>> out;
    std::ifstream in(std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/solutions.txt");
    std::string line;
    while (std::getline(in, line)) {
        auto colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
        int stage = std::stoi(line.substr(0, colon));
        std::istringstream rest(line.substr(colon + 1));
        std::string item;
        std::vector<Tap> taps;
        while (rest >> item) {
            Tap t{};
            char c1 = 0, c2 = 0;
            std::istringstream is(item);
            is >> t.frame >> c1 >> t.x >> c2 >> t.y;
            EXPECT_TRUE(is && c1 == ':' && c2 == ':') << "stage " << stage << ": bad tap " << item;
            taps.push_back(t);
        }
        out[stage] = taps;
    }
    return out;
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
            for (const auto& t : taps)
                if (t.frame == f - 1) rt->pointerUp(t.x, t.y);
            for (const auto& t : taps)
                if (t.frame == f) {
                    rt->pointerMove(t.x, t.y);
                    rt->pointerDown(t.x, t.y);
                }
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
