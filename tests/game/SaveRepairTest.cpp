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
#include "lib/Pro.h"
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

TEST(SaveRepair, KeepsValidValuesAndBringsTheRestIntoRange) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        std::function<void(const rt::Value&)> check;
    };
    const auto stage = [](const rt::Value& d, size_t n, const char* k) {
        return std::as_const(d)["stage_data"][n][k].toNumber();
    };
    const Case cases[] = {
        {"ini a text", [](auto& j) { j["ini"] = "abc"; }, nullptr},
        {"ini null", [](auto& j) { j["ini"] = nullptr; }, nullptr},
        {"ini a list", [](auto& j) { j["ini"] = nlohmann::json::array(); }, nullptr},
        {"ini a record", [](auto& j) { j["ini"] = nlohmann::json::object(); }, nullptr},
        {"flag 99 and \"5\"",
         [](auto& j) {
             j["stage_data"][5]["stageClear_Flg"] = 99;
             j["stage_data"][6]["stageClear_Flg"] = "5";
         },
         [&](const rt::Value& d) {
             EXPECT_EQ(stage(d, 5, "stageClear_Flg"), 0);
             EXPECT_EQ(stage(d, 6, "stageClear_Flg"), 0);
         }},
        {"levels past the range",
         [](auto& j) {
             j["unLockData"] = 2147483648.0;
             j["zenkai_nanido"] = -2147483648.0;
         },
         [](const rt::Value& d) {
             EXPECT_EQ(std::as_const(d)["unLockData"].toNumber(), 9);
             EXPECT_EQ(std::as_const(d)["zenkai_nanido"].toNumber(), 1);
         }},
        {"level as text", [](auto& j) { j["unLockData"] = "3"; },
         [](const rt::Value& d) { EXPECT_EQ(std::as_const(d)["unLockData"].toNumber(), 3); }},
        {"times the clock cannot show",
         [](auto& j) {
             j["stage_data"][4]["saisoku_time"] = 1e12;
             j["stage_data"][7]["saisoku_time"] = -7;
             j["stage_data"][8]["saisoku_time"] = "fast";
         },
         [&](const rt::Value& d) {
             EXPECT_EQ(stage(d, 4, "saisoku_time"), SaveRepair::TIME_MAX);
             EXPECT_EQ(stage(d, 7, "saisoku_time"), -1);
             EXPECT_EQ(stage(d, 8, "saisoku_time"), -1);
         }},
        {"a stage record missing or not a record",
         [](auto& j) {
             j["stage_data"][9] = 4;
             j["stage_data"].erase(54);
         },
         [&](const rt::Value& d) {
             EXPECT_EQ(stage(d, 9, "saisoku_time"), -1);
             EXPECT_EQ(stage(d, 54, "stageClear_Flg"), 0);
         }},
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
        // Progress counts: stages 1 to 3 stay cleared with their times.
        EXPECT_EQ(m.pro->clearStageCnt, 3);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("kel.json.corrupt-1"), std::string::npos) << err;
        EXPECT_NE(err.find("cannot use"), std::string::npos) << err;
        EXPECT_EQ(readFile(path + ".corrupt-1"), before) << "the file as it was is kept";

        rt::Store disk(path);
        const rt::Value& d = disk.data;
        EXPECT_EQ(std::as_const(d)["ini"].toNumber(), 1);
        EXPECT_EQ(std::as_const(d)["install"].toNumber(), 1) << "valid values stay";
        EXPECT_EQ(std::as_const(d)["lastAppData"].toNumber() > 0, true);
        for (size_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(stage(d, n, "stageClear_Flg"), 1);
            EXPECT_EQ(stage(d, n, "saisoku_time"), 20);
        }
        if (c.check) c.check(d);
        // Repaired once: the next start finds nothing to change.
        std::vector<std::string> changes;
        SaveRepair::repaired(d, changes);
        EXPECT_TRUE(changes.empty()) << changes.front();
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
