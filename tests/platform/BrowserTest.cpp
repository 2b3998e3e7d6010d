/*
 * Checks which addresses rt::Browser hands to an outside opener program, and in what form they
 * arrive. Each test builds a FakeOpener before it calls open(), because the fake changes PATH and
 * BROWSER for the whole process and puts them back when it is destroyed. The fake's script logs
 * its arguments, and waitForLog() returns that log for comparison with the expected argument list.
 * The browser's opened list is checked beside it, since an address is recorded even when no
 * program runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

/// Puts a stand-in xdg-open first on PATH that writes its arguments, one a line, to a log.
struct FakeOpener {
    // tmp stays ahead of dir, because members are initialised in declaration order and dir copies
    // its path.
    TempDir tmp{"kelvara-open"};
    std::string dir = tmp.path, log, oldPath;
    FakeOpener() {
        log = dir + "/log";
        std::string script = dir + "/xdg-open";
        // The arguments are gathered in log.part, which is renamed to log at the end. Once log
        // exists it is therefore complete, and waitForLog() may read it as soon as the name
        // appears.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                              << log << ".part'; done\nmv '" << log << ".part' '" << log << "'\n";
        chmod(script.c_str(), 0755);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
        if (const char* b = std::getenv("BROWSER")) oldBrowser = b;
        unsetenv("BROWSER");
    }
    std::string oldBrowser;
    ~FakeOpener() {
        setenv("PATH", oldPath.c_str(), 1);
        if (oldBrowser.empty())
            unsetenv("BROWSER");
        else
            setenv("BROWSER", oldBrowser.c_str(), 1);
    }
    /// The arguments of the opener's run (waits for it; bounded, not a speed check).
    std::string waitForLog() {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(log) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        // Removing the log lets one fake serve several runs: the next wait cannot end early on the
        // previous run's file.
        fs::remove(log);
        return s.str();
    }
};

}  // namespace

TEST(BrowserTest, DesktopPassesTheAddressAsOneArgumentAndOnlyWebAddresses) {
    FakeOpener opener;
    auto b = rt::Browser::create(false);
    // In a shell, the semicolon would end the command and touch would create the file owned, which
    // is looked for below.
    const std::string tricky = "https://example.test/a b;touch '" + opener.dir + "/owned' $(id)";
    b->open(tricky);
    EXPECT_EQ(opener.waitForLog(), tricky + "\n") << "one argument, never through a shell";
    EXPECT_FALSE(fs::exists(opener.dir + "/owned"));

    // The last entry starts like a web address but holds a line break, so a check of the prefix
    // alone would let it through.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "", "/usr/bin/id",
                                "http://x.test/\nsecond line"}) {
        testing::internal::CaptureStderr();
        b->open(refused);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("not opening"), std::string::npos) << refused;
    }
    // The scheme is matched without regard to case, and the address reaches the opener as it was
    // written.
    b->open("HTTP://example.test/upper");
    EXPECT_EQ(opener.waitForLog(), "HTTP://example.test/upper\n");
    // One tricky address, five refused ones and the upper-case one make 7, so refused addresses
    // are recorded too.
    EXPECT_EQ(b->opened.size(), 7u) << "every address asked for is recorded";
    EXPECT_EQ(b->opened.front(), tricky);
}

TEST(BrowserTest, HeadlessOnlyRecords) {
    FakeOpener opener;
    auto b = rt::Browser::create(true);
    b->open("https://example.test/1");
    b->open("https://example.test/2");
    EXPECT_EQ(b->opened,
              (std::vector<std::string>{"https://example.test/1", "https://example.test/2"}));
    EXPECT_FALSE(fs::exists(opener.log));
}

TEST(BrowserTest, BrowserVariableNamesTheOpenerAlsoInHeadlessRuns) {
    FakeOpener opener;
    auto b = rt::Browser::create(true);
    struct Case {
        std::string browser, want;
    };
    const Case cases[] = {
        // The first of several entries; the address goes last.
        {opener.dir + "/xdg-open --new-window:other-browser",
         "--new-window\nhttps://example.test/x\n"},
        // %s stands for the address.
        {opener.dir + "/xdg-open --url=%s --quiet", "--url=https://example.test/x\n--quiet\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.browser);
        // BROWSER is set after create() and changes between cases on the same object, so open()
        // has to look at it on each call.
        setenv("BROWSER", c.browser.c_str(), 1);
        EXPECT_TRUE(b->open("https://example.test/x"));
        EXPECT_EQ(opener.waitForLog(), c.want);
    }
}
