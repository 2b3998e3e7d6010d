// Start-up order and its results, the save store's first-run defaults and flush points,
// going to the background and coming back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "MainTestSupport.h"
#include "game/Loading.h"
#include "game/Main.h"
#include "game/TitleScene.h"
#include "lib/InterAdMC.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/Store.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MySound.h"
#include "system/MySoundManager.h"

namespace {

// Looks a key up through the const operator[], so a check cannot change the store it is reading.
const rt::Value& read(const rt::Value& v, const char* k) { return std::as_const(v)[k]; }

// The display keeps at least the 640 x 960 design and grows along one axis, with fractions cut
// off. A taller screen grows in height: 750 x 1334 gives 640 * 1334 / 750 = 1138.35, so 1138. A
// wider one grows in width: 1920 x 1080 gives 960 * 1920 / 1080 = 1706.67, so 1706. The Windows
// cases stay at 640 x 960 whatever the screen.
TEST(MainShoriTest, DisplaySizeFollowsTheScreenAspect) {
    struct Case {
        int w, h;
        const char* os;
        int dw, dh;
    } cases[] = {
        {640, 1136, "iPhone OS", 640, 1136}, {750, 1334, "iPhone OS", 640, 1138},
        {768, 1024, "iPhone OS", 720, 960},  {640, 960, "Linux", 640, 960},
        {1280, 1920, "Linux", 640, 960},     {1920, 1080, "Linux", 1706, 960},
        {1080, 2340, "Linux", 640, 1386},    {750, 1334, "Windows 10", 640, 960},
        {768, 1024, "Windows 11", 640, 960},
    };
    for (const auto& c : cases) {
        auto d = MainShori::displaySizeFor(c.w, c.h, c.os);
        EXPECT_EQ(d.width, c.dw) << c.w << "x" << c.h << " " << c.os;
        EXPECT_EQ(d.height, c.dh) << c.w << "x" << c.h << " " << c.os;
    }
}

TEST(MainTest, WideScreenWidensTheDisplayAroundTheDesign) {
    MainGame g(768, 1024);
    Main& m = g.start();
    EXPECT_EQ(m.displayWidth, 720);
    EXPECT_EQ(m.displaynHeight, 960);
    auto r = g.rt->stage().displayRect;
    // The extra width is split evenly around the 640 wide design: (720 - 640) / 2 = 40 on each
    // side, so the left edge lies at -40.
    EXPECT_DOUBLE_EQ(r.x, -40);
    EXPECT_DOUBLE_EQ(r.width, 720);
}

TEST(MainTest, StartsOnTheTitleBehindTheCoverWithFirstRunDefaults) {
    MainGame g;
    Main& m = g.start();
    EXPECT_EQ(Main::getInstance(), &m);
    EXPECT_EQ(m.fps, 24);
    EXPECT_TRUE(g.rt->keepAwake);
    // Pro read the store before the defaults existed.
    EXPECT_EQ(m.pro->clearStageCnt, 0);
    EXPECT_EQ(m.pro->hikariCnt, 0);
    EXPECT_EQ(m.pro->unlock_nextFlg, 0);
    // Every editor text was read and taken off the document.
    EXPECT_EQ(m.getChildByName("gim1"), nullptr);
    EXPECT_EQ(m.pro->stageArr.size(), 55u);
    // The cover is on top, coming in, and the title is on its way.
    auto& sc = *m.sceneController;
    // The last child is drawn on top. This is checked before the first tick, while the switch to
    // the title is still under way.
    EXPECT_EQ(m.getChildAt(m.numChildren() - 1), sc.loading);
    EXPECT_EQ(sc.loading->currentFrame(), Loading::FRAME_START);
    EXPECT_EQ(sc.targetClass, &TitleScene::sceneClass());
    EXPECT_EQ(sc.sceneArr.size(), 4u);
    EXPECT_EQ(sc.sceneArr[0], &TitleScene::sceneClass());
    // Interstitial configuration.
    auto& inter = *m.adManager->interAdMC;
    EXPECT_FALSE(inter.getSceneChangeOn());
    EXPECT_FALSE(inter.getHouchiOn());
    EXPECT_TRUE(inter.getChudanFukkiOn());
    EXPECT_EQ(inter.kirikaeCntMax, 5);
    EXPECT_EQ(inter.dispSec, 60);
    EXPECT_EQ(inter.houchiFPSCntMax, 60 * 24);
    EXPECT_EQ(m.adManager->adArr.size(), 4u);

    // The first switch reveals on its 10th tick, with the title music.
    EXPECT_EQ(g.runUntilStarted(), 10);
    EXPECT_NE(std::dynamic_pointer_cast<TitleScene>(sc.targetScene), nullptr);
    EXPECT_EQ(m.soundMaster->manager->nowBGM, "title");
    EXPECT_DOUBLE_EQ(sc.onetime_fps_ok_per, 0);

    // The defaults are in the file, slot 0 of the stage list empty.
    rt::Store disk(m.so->path());
    EXPECT_EQ(read(disk.data, "ini").toInt(), 1);
    EXPECT_EQ(read(disk.data, "review_flg").toInt(), 0);
    EXPECT_EQ(read(disk.data, "zenkai_nanido").toInt(), 1);
    EXPECT_EQ(read(disk.data, "unLockData").toInt(), 1);
    EXPECT_FALSE(disk.data.has("install"));  // no app server: never reported
    const rt::Value& stages = read(disk.data, "stage_data");
    ASSERT_EQ(stages.size(), 55u);
    EXPECT_TRUE(stages[size_t{0}].isNull());
    for (size_t n = 1; n <= 54; ++n) {
        EXPECT_EQ(stages[n]["saisoku_time"].toInt(), -1);
        EXPECT_EQ(stages[n]["stageClear_Flg"].toInt(), 0);
        // Exactly the two fields above, so a new field in the stage defaults has to be added here
        // as well.
        EXPECT_EQ(stages[n].size(), 2u);
    }
}

// Two runs in one process: the first stores two clears, is torn down completely, and the second
// has to build its totals from the file alone.
TEST(MainTest, SecondRunKeepsTheStoreAndCountsItsClears) {
    MainGame g;
    {
        Main& m = g.start();
        // A clear as the result pop-up writes it: flag and best time, one flush.
        auto& d = m.so->data;
        d["stage_data"][3]["stageClear_Flg"] = 1;
        // One over the target time just misses the full score, which is why this stage counts 4
        // bars and the next one 5.
        d["stage_data"][3]["saisoku_time"] = m.pro->targetTime(3) + 1;  // 4 bars
        d["stage_data"][4]["stageClear_Flg"] = 1;
        d["stage_data"][4]["saisoku_time"] = 1;  // 5 bars
        d["unLockData"] = 2;
        m.so->flush();
    }
    // The stage and the fixture both hold the document, so it has to be taken off the stage and
    // then released before it is destroyed. The reference m ends with the block above because it
    // would dangle from here on.
    g.rt->stage().removeChild(g.main.get());
    g.main.reset();
    ASSERT_EQ(Main::getInstance(), nullptr);
    rt::Store::closeAll();  // the next run opens the file again

    Main& m2 = g.start();
    EXPECT_EQ(std::as_const(m2.so->data)["unLockData"].toInt(), 2);
    EXPECT_EQ(m2.pro->clearStageCnt, 2);
    // The bars of all cleared stages added up: 4 for stage 3 and 5 for stage 4.
    EXPECT_EQ(m2.pro->hikariCnt, 9);
    EXPECT_EQ(m2.pro->unlock_nextFlg, 2);
    // The time comes first and the stage second: time 1 on stage 4 is the record stored above.
    EXPECT_EQ(m2.barCheck(1, 4), 5);
}

TEST(MainTest, SecondConstructionChangesNothing) {
    MainGame g;
    Main& m = g.start();
    // Built while the first Main is alive, so the constructor has to stop before it creates
    // anything; the null pro below shows that it did.
    Main again;
    EXPECT_EQ(Main::getInstance(), &m);
    EXPECT_EQ(again.pro, nullptr);
}

// Each test starts with the title revealed and a few ticks played, so no scene switch is running
// when the app goes away.
struct MainReturnTest : ::testing::Test {
    MainGame g;
    Main* m = nullptr;
    void SetUp() override {
        m = &g.start();
        ASSERT_EQ(g.runUntilStarted(), 10);
        g.rt.run(3);
    }
    // The order matters: deactivating stores the time of leaving, the clock then moves on, and
    // activating measures the absence against that stored time.
    void away(int seconds) {
        g.rt->dispatchApp("deactivate");
        g.rt->advanceClock(static_cast<int64_t>(seconds) * 1000);
        g.rt->dispatchApp("activate");
    }
};

TEST_F(MainReturnTest, DeactivatePausesStoresTimeAndStopsTicks) {
    m->so->data["soundNg"] = 1;  // the title's sound button writes without a flush
    // A separate Store reads the file itself. It still holds 0 while the memory holds 1, so the 1
    // found later must have been written by the deactivation.
    EXPECT_EQ(read(rt::Store(m->so->path()).data, "soundNg").toInt(), 0);
    MySound* title = m->soundMaster->manager->bgm("title");
    ASSERT_EQ(title->playFlg, 1);

    g.rt->dispatchApp("deactivate");
    EXPECT_EQ(m->chudanFlg, 1);
    EXPECT_FALSE(g.rt->keepAwake);
    EXPECT_DOUBLE_EQ(g.rt->frameRate(), 0);
    EXPECT_EQ(title->chudanFlg, 1);
    rt::Store disk(m->so->path());
    EXPECT_EQ(std::as_const(disk.data)["soundNg"].toInt(), 1);
    // Stored in whole seconds. The clock has not moved since the deactivation, so the two values
    // must be equal.
    EXPECT_EQ(std::as_const(disk.data)["lastAppData"].toInt(),
              static_cast<int>(g.rt->unixTimeMs() / 1000));
    // With the frame rate at 0, running the loop ten more times must not add a tick.
    const int64_t ticks = g.rt->ticks();
    g.rt.run(10);
    EXPECT_EQ(g.rt->ticks(), ticks);
}

TEST_F(MainReturnTest, AbsenceLimitAndTutorial) {
    struct Case {
        const char* what;
        int tutorial;
        int seconds;
        bool toTitle;
    } cases[] = {
        {"899 s resumes", 0, 899, false},
        {"900 s goes to the title", 0, 900, true},
        {"tutorial: a day resumes", 1, 86400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& sc = *m->sceneController;
        // The case that goes to the title leaves its switch running. It is finished here, since
        // the next case needs a revealed scene to compare with.
        if (!sc.is_start) {
            ASSERT_GT(g.runUntilStarted(), 0);
        }
        auto before = sc.targetScene;
        m->tutorial_flg = c.tutorial;
        // A marker value: going to the title resets it to 0, while resuming leaves it at 3.
        m->adManager->zengamenCnt = 3;
        away(c.seconds);
        EXPECT_EQ(m->chudanFlg, 0);
        EXPECT_DOUBLE_EQ(g.rt->frameRate(), 24);
        EXPECT_TRUE(g.rt->keepAwake);
        if (c.toTitle) {
            EXPECT_TRUE(sc.switching());
            // The old scene is already dropped and the new one not yet made; only the target class
            // is known at this point.
            EXPECT_EQ(sc.targetScene, nullptr);
            EXPECT_EQ(sc.targetClass, &TitleScene::sceneClass());
            EXPECT_EQ(m->soundMaster->manager->nowBGM, "");
            EXPECT_EQ(m->adManager->zengamenCnt, 0);
        } else {
            EXPECT_FALSE(sc.switching());
            // The same object as before, so the scene was continued and not built anew.
            EXPECT_EQ(sc.targetScene, before);
            EXPECT_EQ(m->soundMaster->manager->nowBGM, "title");
            EXPECT_EQ(m->soundMaster->manager->bgm("title")->playFlg, 1);
            EXPECT_EQ(m->adManager->zengamenCnt, 3);
        }
        m->tutorial_flg = 0;
    }
}

TEST_F(MainReturnTest, ActivateWithoutDeactivateDoesNothing) {
    // Both values differ from what a real return sets, 24 and true, so finding them unchanged
    // shows that the event was ignored.
    g.rt->setFrameRate(30);
    g.rt->keepAwake = false;
    m->so->data["lastAppData"] = 1;  // would count as a very long absence
    g.rt->dispatchApp("activate");
    EXPECT_DOUBLE_EQ(g.rt->frameRate(), 30);
    EXPECT_FALSE(g.rt->keepAwake);
    EXPECT_FALSE(m->sceneController->switching());
}

TEST_F(MainReturnTest, FirstReturnAfterThePushRequestOnlyResetsTheCount) {
    auto& sc = *m->sceneController;
    EXPECT_EQ(sc.pushCnt, 1);  // the title asked for the push registration
    EXPECT_EQ(std::as_const(m->so->data)["pushFlg"].toInt(), 1);
    away(5);
    EXPECT_EQ(sc.pushCnt, 0);
    // The stored pushFlg blocks a second request, so the count stays at 0.
    sc.push_display();  // once per installation
    EXPECT_EQ(sc.pushCnt, 0);
}

TEST_F(MainReturnTest, ExitStoresTheTimeAndEnds) {
    // The clock moves first, so a time stored earlier in the run could not pass for the one
    // written at exit.
    g.rt->advanceClock(5000);
    g.rt->dispatchApp("exiting");
    EXPECT_TRUE(g.rt->exitRequested());
    EXPECT_EQ(g.rt->exitStatus(), 0);
    rt::Store disk(m->so->path());
    EXPECT_EQ(read(disk.data, "lastAppData").toInt(), static_cast<int>(g.rt->unixTimeMs() / 1000));
}

// Runs the built game twice on one save folder. The first run has to create the defaults, and the
// second must leave them and a clear added in between as they are.
TEST(MainBinary, HeadlessRunsLeaveTheDefaultsAndKeepThem) {
    if (!std::filesystem::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TestRuntime rt(false);  // a temporary folder (and a runtime for the store's reads)
    const std::string dir = rt.saveDir + "/D";
    const std::string run = "--headless --mute --frames 120 --save-dir " + dir;
    std::string err;
    ASSERT_EQ(runGame(run, rt.saveDir, err), 0) << err;
    {
        rt::Store disk(dir + "/kel.json");
        EXPECT_EQ(read(disk.data, "ini").toInt(), 1);
        EXPECT_EQ(read(disk.data, "review_flg").toInt(), 0);
        EXPECT_EQ(read(disk.data, "zenkai_nanido").toInt(), 1);
        EXPECT_EQ(read(disk.data, "unLockData").toInt(), 1);
        ASSERT_EQ(read(disk.data, "stage_data").size(), 55u);
        // A later clear, as the result pop-up stores it.
        disk.data["stage_data"][7]["stageClear_Flg"] = 1;
        disk.data["stage_data"][7]["saisoku_time"] = 12;
        // A failed write is caught here; otherwise the second run would seem to have lost the
        // clear.
        ASSERT_TRUE(disk.flush());
    }
    ASSERT_EQ(runGame(run, rt.saveDir, err), 0) << err;
    rt::Store again(dir + "/kel.json");
    const rt::Value& stages = read(again.data, "stage_data");
    EXPECT_EQ(stages[size_t{7}]["stageClear_Flg"].toInt(), 1);
    EXPECT_EQ(stages[size_t{7}]["saisoku_time"].toInt(), 12);
    // The neighbouring stage still has its default, so the second run kept the one clear and did
    // not spread it.
    EXPECT_EQ(stages[size_t{8}]["saisoku_time"].toInt(), -1);
    EXPECT_EQ(read(again.data, "ini").toInt(), 1);
}

TEST(MainBinary, ServerHostsMustBeBareHosts) {
    if (!std::filesystem::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TestRuntime rt(false);
    const std::string base = "--headless --mute --frames 1 --save-dir " + rt.saveDir + "/D";
    struct Case {
        // Put in front of the shell command as it stands, so it has to end with a space, and a
        // value that contains one needs its own quotes.
        const char* env;
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"", " --app-host http://ads.example", 2, "--app-host"},
        {"", " --push-host example.net/APN", 2, "--push-host"},
        {"KELVARA_APP_HOST='a b' ", "", 2, "KELVARA_APP_HOST"},
        {"KELVARA_APP_HOST=bad/path ", " --app-host 127.0.0.1:9", 0, ""},  // the option wins
        {"", " --app-host 127.0.0.1:9 --push-host 127.0.0.1:9", 0, ""},
    };
    for (const auto& c : cases) {
        std::string err;
        const std::string args = base + c.args;
        EXPECT_EQ(runGame(args, rt.saveDir, err, c.env), c.status) << c.env << args << "\n" << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace
