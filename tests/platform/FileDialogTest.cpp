/*
 * Drives rt::FileDialog in two modes: a desktop one that starts an outside dialog program, and a
 * headless one that takes its answer from an environment variable. In both, browse() just starts
 * the request and the callback comes later, while the runtime runs its ticks, so the tests call
 * rt.run(1) to receive it. For the desktop mode, FakeDialogProgram puts a script first on PATH and
 * must be in place before browse() is called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "TestRuntime.h"
#include "platform/FileDialog.h"

namespace {

/// Puts a stand-in dialog program named zenity first on $PATH for the test's life.
struct FakeDialogProgram {
    TempDir tmp{"kelvara-dialog"};
    std::string dir = tmp.path;
    std::string oldPath;
    explicit FakeDialogProgram(const std::string& body) {
        const std::string prog = dir + "/zenity";
        // The arguments are noted before the body runs, so args() can report them even when the
        // body exits with a failure.
        std::ofstream(prog) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << dir << "/args\"\n"
                            << body << "\n";
        chmod(prog.c_str(), 0755);
        const char* p = std::getenv("PATH");
        oldPath = p ? p : "";
        // The old PATH is replaced, not extended, so a dialog program in another directory of the
        // user's PATH is not found.
        setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    ~FakeDialogProgram() { setenv("PATH", oldPath.c_str(), 1); }
    std::string args() const {
        std::ifstream in(dir + "/args");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST(FileDialog, DesktopAsksADialogProgramWithoutAShell) {
    // The title mixes non-ASCII text, a command substitution and both kinds of quote. It has to
    // arrive unchanged as part of one argument; a shell would run the touch and leave the file
    // pwned behind.
    const std::string title = "ファイルを開く $(touch pwned) 'q\"";
    // Exit status 1 is a quiet cancel, while another failure status also leaves a line on standard
    // error. Both answer with an empty path.
    const struct {
        const char* what;
        std::string body;  ///< what the stand-in program does after noting its arguments
        std::string path;  ///< the answer expected
        bool complains;    ///< a line on standard error
    } cases[] = {
        {"a file chosen", "echo '/data/my stage.csv'", "/data/my stage.csv", false},
        {"cancelled", "exit 1", "", false},
        {"the program failed", "exit 5", "", true},
    };
    for (const auto& c : cases) {
        TestRuntime rt(false);
        FakeDialogProgram prog(c.body);
        auto dialog = rt::FileDialog::create(false);
        int answers = 0;
        // Starting from "none" tells an empty answer apart from no answer at all.
        std::string got = "none";
        testing::internal::CaptureStderr();
        ASSERT_TRUE(dialog->browse(title, {"CSV", "*.csv"}, [&](const std::string& p) {
            ++answers;
            got = p;
        }));
        EXPECT_FALSE(dialog->browse(title, {"CSV", "*.csv"}, nullptr)) << "one at a time";
        // The program runs on its own; the answer comes between frames once it has ended.
        for (int i = 0; i < 4000 && dialog->showing(); ++i) {
            rt.run(1);
            // With 4000 rounds of 2 ms the loop waits at least eight seconds before it gives up,
            // and it ends early once the dialog is no longer showing.
            usleep(2000);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answers, 1) << c.what;
        EXPECT_EQ(got, c.path) << c.what;
        EXPECT_EQ(!err.empty(), c.complains) << c.what << ": " << err;
        EXPECT_EQ(prog.args(),
                  "--file-selection\n--title=" + title + "\n--file-filter=CSV | *.csv\n")
            << c.what;
        EXPECT_FALSE(std::filesystem::exists("pwned"));
    }
}

TEST(FileDialog, HeadlessTakesTheScriptedFileAndAnswersBetweenTicks) {
    TestRuntime rt(false);
    setenv(rt::FileDialog::SCRIPTED_FILE_ENV, "/tmp/sheet.csv", 1);
    auto dialog = rt::FileDialog::create(true);
    std::string got = "none";
    dialog->browse("t", {"CSV", "*.csv"}, [&](const std::string& p) { got = p; });
    EXPECT_EQ(got, "none") << "never inside the call";
    rt.run(1);
    EXPECT_EQ(got, "/tmp/sheet.csv");

    // A dialog dropped before its answer arrives calls nobody.
    auto dropped = rt::FileDialog::create(true);
    got = "none";
    dropped->browse("t", {"CSV", "*.csv"}, [&](const std::string& p) { got = p; });
    dropped.reset();
    rt.run(1);
    EXPECT_EQ(got, "none");
    unsetenv(rt::FileDialog::SCRIPTED_FILE_ENV);
}

}  // namespace
