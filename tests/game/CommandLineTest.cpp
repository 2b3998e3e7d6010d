// The game's command line as a player meets it: a sheet named alone is played, and the
// manual page keeps up with --help.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "MainTestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string fixture(const std::string& name) {
    return std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/" + name;
}

}  // namespace

TEST(CommandLine, ASheetNamedAloneIsPlayedLikeTheSheetOption) {
    if (!fs::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TestRuntime rt(false);
    const std::string d = rt.saveDir;
    const std::string run = "--headless --mute --frames 120 ";
    std::string err;
    ASSERT_EQ(runGame(run + "--save-dir " + d + "/a --trace " + d + "/plain.jsonl " +
                          fixture("slide_demo.txt"),
                      d, err),
              0)
        << err;
    ASSERT_EQ(runGame(run + "--save-dir " + d + "/b --trace " + d + "/option.jsonl --sheet " +
                          fixture("slide_demo.txt"),
                      d, err),
              0)
        << err;
    const std::string plain = readAll(d + "/plain.jsonl");
    EXPECT_NE(plain.find("\"scene\":\"SlideScene\""), std::string::npos) << "the sheet is played";
    EXPECT_EQ(plain, readAll(d + "/option.jsonl"));
    // One sheet at a time: a second plain argument is a bad command line.
    EXPECT_EQ(
        runGame(run + "--save-dir " + d + "/c " + fixture("slide_demo.txt") + " extra", d, err), 2);
    EXPECT_NE(err.find("unexpected argument 'extra'"), std::string::npos) << err;
}

TEST(CommandLine, TheManualPageNamesEveryOptionOfTheHelp) {
    if (!fs::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    FILE* p = popen((std::string(KELVARA_BINARY) + " --help").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string help;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) help.append(buf, n);
    ASSERT_EQ(pclose(p), 0);
    const std::string page = readAll(std::string(KELVARA_SOURCE_ASSETS) + "/../data/kelvara.6.in");
    ASSERT_FALSE(page.empty());
    // Each option as the help lists it, at the start of its line.
    std::set<std::string> options;
    const std::regex optionLine(R"(^  (?:-\w, )?\s*(--[a-z][a-z-]*))");
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, optionLine)) options.insert(m[1]);
    }
    EXPECT_GE(options.size(), 20u) << help;
    for (const auto& o : options) {
        // roff writes a hyphen as "\-".
        std::string roff;
        for (char c : o) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(roff), std::string::npos) << o << " is not in the manual page";
    }
}
