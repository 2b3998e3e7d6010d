// A save set up on an earlier launch that holds values the game cannot use keeps every
// valid value; the rest comes into range or to its default, after a copy of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "MainTestSupport.h"
#include "TestRuntime.h"
#include "game/Main.h"
#include "game/SaveRepair.h"
#include "game/SelectScene.h"
#include "lib/Pro.h"
#include "lib/SaveKey.h"
#include "platform/Store.h"

namespace {

/// A save as the game writes it, stages 1 to 3 cleared in 20 s.
nlohmann::json goodSave() {
    nlohmann::json j = {{"ini", 1},        {"review_flg", 1}, {"zenkai_nanido", 1},
                        {"unLockData", 2}, {"install", 1},    {"lastAppData", 1700000000},
                        {"soundNg", 0}};
    j["stage_data"] = nlohmann::json::array({nullptr});
    for (int n = 1; n <= 54; ++n)
        j["stage_data"].push_back({{"saisoku_time", n <= 3 ? 20 : -1}, {"stageClear_Flg", n <= 3}});
    for (int n = 1; n <= 3; ++n) j["stage_data"][n]["stageClear_Flg"] = 1;
    return j;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Every start-up case of a save set up on an earlier launch, one row each: a value the game
// cannot use is repaired after a copy and a message; what the game gives a meaning (a
// numeric `ini`, an absent key reading as 0) is left as it is, with neither.
TEST(SaveRepair, RepairsWhatTheGameCannotUseAndLeavesWhatItReads) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        bool repaired;                                ///< a copy and a message, the repair flushed
        int cleared;                                  ///< clearStageCnt that Pro counts at start-up
        int ini;                                      ///< `ini` in memory after start-up
        std::function<void(const rt::Value&)> check;  ///< on the data after start-up
    };
    const auto stage = [](const rt::Value& d, size_t n, const char* k) {
        return d[SaveKey::stage_data][n][k].toNumber();
    };
    const auto absent = [](const char* key) {
        return [key](const rt::Value& d) { EXPECT_FALSE(d.has(key)) << key; };
    };
    const Case cases[] = {
        {"ini a text", [](auto& j) { j["ini"] = "abc"; }, true, 3, 1, nullptr},
        {"ini null", [](auto& j) { j["ini"] = nullptr; }, true, 3, 1, nullptr},
        {"ini a list", [](auto& j) { j["ini"] = nlohmann::json::array(); }, true, 3, 1, nullptr},
        {"ini a record", [](auto& j) { j["ini"] = nlohmann::json::object(); }, true, 3, 1, nullptr},
        {"ini 0: the first-run set-up runs and writes its defaults", [](auto& j) { j["ini"] = 0; },
         false, 0, 1,
         [&](const rt::Value& d) {
             EXPECT_EQ(d[SaveKey::unLockData].toNumber(), 1);
             EXPECT_EQ(stage(d, 1, SaveKey::stageClear_Flg), 0);
         }},
        {"ini 2: kept, and Pro counts no totals", [](auto& j) { j["ini"] = 2; }, false, 0, 2,
         [&](const rt::Value& d) { EXPECT_EQ(stage(d, 1, SaveKey::stageClear_Flg), 1); }},
        {"review_flg absent", [](auto& j) { j.erase("review_flg"); }, false, 3, 1,
         absent(SaveKey::review_flg)},
        {"levels and sound absent",
         [](auto& j) {
             j.erase("unLockData");
             j.erase("zenkai_nanido");
             j.erase("soundNg");
         },
         false, 3, 1, absent(SaveKey::zenkai_nanido)},
        {"a stage record short of a key, the list short of stage 54",
         [](auto& j) {
             j["stage_data"][4].erase("saisoku_time");
             j["stage_data"].erase(54);
         },
         false, 3, 1,
         [&](const rt::Value& d) {
             EXPECT_FALSE(d[SaveKey::stage_data][4].has(SaveKey::saisoku_time));
             EXPECT_EQ(stage(d, 54, SaveKey::stageClear_Flg), 0);
         }},
        {"flag 99 and \"5\"",
         [](auto& j) {
             j["stage_data"][5]["stageClear_Flg"] = 99;
             j["stage_data"][6]["stageClear_Flg"] = "5";
         },
         true, 3, 1,
         [&](const rt::Value& d) {
             EXPECT_EQ(stage(d, 5, SaveKey::stageClear_Flg), 0);
             EXPECT_EQ(stage(d, 6, SaveKey::stageClear_Flg), 0);
         }},
        {"levels past the range",
         [](auto& j) {
             j["unLockData"] = 2147483648.0;
             j["zenkai_nanido"] = -2147483648.0;
         },
         true, 3, 1,
         [](const rt::Value& d) {
             EXPECT_EQ(d[SaveKey::unLockData].toNumber(), 9);
             EXPECT_EQ(d[SaveKey::zenkai_nanido].toNumber(), 1);
         }},
        {"level as text", [](auto& j) { j["unLockData"] = "3"; }, true, 3, 1,
         [](const rt::Value& d) { EXPECT_EQ(d[SaveKey::unLockData].toNumber(), 3); }},
        {"times the clock cannot show",
         [](auto& j) {
             j["stage_data"][4]["saisoku_time"] = 1e12;
             j["stage_data"][7]["saisoku_time"] = -7;
             j["stage_data"][8]["saisoku_time"] = "fast";
         },
         true, 3, 1,
         [&](const rt::Value& d) {
             EXPECT_EQ(stage(d, 4, SaveKey::saisoku_time), SaveRepair::TIME_MAX);
             EXPECT_EQ(stage(d, 7, SaveKey::saisoku_time), -1);
             EXPECT_EQ(stage(d, 8, SaveKey::saisoku_time), -1);
         }},
        {"a stage record not a record", [](auto& j) { j["stage_data"][9] = 4; }, true, 3, 1,
         [&](const rt::Value& d) { EXPECT_EQ(stage(d, 9, SaveKey::saisoku_time), -1); }},
        {"stage_data a text", [](auto& j) { j["stage_data"] = "lost"; }, true, 0, 1,
         [&](const rt::Value& d) { EXPECT_EQ(stage(d, 54, SaveKey::saisoku_time), -1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainGame g;
        const std::string path = g.rt.saveDir + "/kel.json";
        nlohmann::json j = goodSave();
        c.spoil(j);
        std::ofstream(path) << j.dump();
        const std::string before = readFile(path);

        testing::internal::CaptureStderr();
        Main& m = g.start();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m.pro->clearStageCnt, c.cleared);
        const rt::Value& d = std::as_const(m.so->data);
        EXPECT_EQ(d[SaveKey::ini].toNumber(), c.ini);
        EXPECT_EQ(d[SaveKey::install].toNumber(), 1) << "valid values stay";
        EXPECT_GT(d[SaveKey::lastAppData].toNumber(), 0);
        if (c.repaired) {
            EXPECT_NE(err.find("kel.json.corrupt-1"), std::string::npos) << err;
            EXPECT_NE(err.find("cannot use"), std::string::npos) << err;
            EXPECT_EQ(readFile(path + ".corrupt-1"), before) << "the file as it was is kept";
            EXPECT_EQ(rt::Store(path).data, d) << "the repair is flushed";
        } else {
            EXPECT_EQ(err.find("kel.json"), std::string::npos) << err;
            EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
        }
        if (c.cleared == 3)
            for (size_t n = 1; n <= 3; ++n) {
                EXPECT_EQ(stage(d, n, SaveKey::stageClear_Flg), 1);
                EXPECT_EQ(stage(d, n, SaveKey::saisoku_time), 20);
            }
        if (c.check) c.check(d);

        // The screens read what they need without making keys: after the title and the
        // select screen and a flush, the next start finds nothing to change.
        g.runUntilStarted();
        m.sceneController->toScene(SelectScene::sceneClass());
        g.rt.run(60);
        m.so->flush();
        std::vector<std::string> changes;
        const rt::Value again = SaveRepair::repaired(rt::Store(path).data, changes);
        EXPECT_TRUE(changes.empty()) << changes.front();
        if (c.check) c.check(again);
    }
}

TEST(SaveRepair, AGoodSaveAndAStoreNotSetUpAreLeftAlone) {
    std::vector<std::string> changes;
    const nlohmann::json j = goodSave();
    TestRuntime rt(false);
    const std::string path = rt.saveDir + "/kel.json";
    std::ofstream(path) << j.dump();
    rt::Store good(path);
    EXPECT_EQ(SaveRepair::repaired(good.data, changes), good.data);
    EXPECT_TRUE(changes.empty());
    // No "ini" at all: the first-run set-up writes its defaults, nothing is copied.
    rt::Value fresh = rt::Value::Record{{"soundNg", 1}};
    EXPECT_EQ(SaveRepair::repaired(fresh, changes), fresh);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(SaveRepair::atStart(good));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}
