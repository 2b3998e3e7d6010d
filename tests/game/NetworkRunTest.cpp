// Headless runs of the built game against a local app and push server: a fresh save
// registers for notifications, the footer ad's page shows its picture in a shot, and two
// identical runs against a slow server give the same pixels, saves and requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AdServer.h"
#include "MainTestSupport.h"
#include "TestPictures.h"

namespace {

const std::string kFooter = "/ad/kel/kel_fotter.php";
const std::string kPicture = "/ad/kel/img/band.png";  // relative to the footer's address
const std::string kRegist = "/APN/regist.php";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RunResult {
    std::string shot, save, token;
    int footerHits = 0, pictureHits = 0, registHits = 0;
    std::string registQuery;
};

/// One headless run on a fresh save: START pressed at tick 200 (stage 1 with the footer),
/// a shot after tick 500.
RunResult runOnce(AdServer& server, const std::string& dir, const std::string& name) {
    const std::string save = dir + "/" + name;
    const std::string shot = dir + "/" + name + ".png";
    const int footer0 = server.hitsOf(kFooter), picture0 = server.hitsOf(kPicture),
              regist0 = server.hitsOf(kRegist);
    std::string err;
    const int rc = runGame("--headless --mute --frames 500 --tap 200:320:770 --shot 500:" + shot +
                               " --app-host " + server.host() + " --push-host " + server.host() +
                               " --save-dir " + save,
                           dir, err);
    EXPECT_EQ(rc, 0) << err;
    RunResult r;
    r.shot = fileText(shot);
    r.save = fileText(save + "/kel.json");
    r.token = fileText(save + "/push-token.txt");
    r.footerHits = server.hitsOf(kFooter) - footer0;
    r.pictureHits = server.hitsOf(kPicture) - picture0;
    r.registHits = server.hitsOf(kRegist) - regist0;
    r.registQuery = server.queryOf(kRegist);
    return r;
}

TEST(NetworkRun, HeadlessRunsRegisterShowAdPicturesAndRepeatExactly) {
    if (!std::filesystem::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    AdServer server;
    server.setBody(kFooter,
                   "<html><head><title>Footer</title></head><body style=\"margin:0\">"
                   "<img src=\"img/band.png\"></body></html>");
    server.setBody(kPicture, solidPicture("png", 2000, 100, 0xd02040));
    server.setBody(kRegist, "OK");
    // Slow replies: in wall time they would land at ticks that differ from run to run.
    server.setDelay(kFooter, 150);
    server.setDelay(kPicture, 100);
    TestRuntime rt(false);  // a temporary folder
    const RunResult a = runOnce(server, rt.saveDir, "a");
    const RunResult b = runOnce(server, rt.saveDir, "b");

    // The footer strip at the bottom of the display shows the page's picture.
    const std::string shotA = rt.saveDir + "/a.png";
    EXPECT_EQ(pixelOfFile(shotA, 320, 910), 0xd02040u);
    EXPECT_EQ(pixelOfFile(shotA, 5, 955), 0xd02040u);
    EXPECT_NE(pixelOfFile(shotA, 320, 700), 0xd02040u) << "and nothing above it";
    EXPECT_EQ(a.footerHits, 1);
    EXPECT_EQ(a.pictureHits, 1);

    // A fresh save registers with the push server once.
    EXPECT_EQ(a.registHits, 1);
    for (const char* part : {"app_id=ls-kel;", "client_id=1;", "apn_div=production;"})
        EXPECT_NE(a.registQuery.find(part), std::string::npos) << a.registQuery;
    ASSERT_EQ(a.token.size(), 65u) << "a 64-digit token and its line feed";
    EXPECT_NE(a.registQuery.find("registration_id=" + a.token.substr(0, 64) + ";"),
              std::string::npos);

    // The same run again: the same pixels, saves and requests.
    EXPECT_FALSE(a.shot.empty());
    EXPECT_TRUE(a.shot == b.shot) << "shots differ";
    EXPECT_EQ(a.save, b.save);
    EXPECT_EQ(a.token, b.token);
    EXPECT_EQ(b.footerHits, a.footerHits);
    EXPECT_EQ(b.pictureHits, a.pictureHits);
    EXPECT_EQ(b.registHits, a.registHits);
}

}  // namespace
