// The built game against hostile files and command lines: it refuses with one line and a
// non-zero status, never blocks, grows without bound or loses a save; and killed in the
// middle of its flushes it never leaves a torn or lost save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "TestRuntime.h"
#include "game/StageLauncher.h"
#include "platform/Store.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Runs the game with args under a time limit; its exit status (-1 when killed or timed
/// out), standard error in err.
int runGame(const std::string& args, const std::string& dir, std::string& err) {
    const std::string errFile = dir + "/stderr.txt";
    const std::string cmd = "timeout -s KILL 60 " + std::string(KELVARA_BINARY) + " " + args +
                            " 2>" + errFile + " >/dev/null";
    const int rc = std::system(cmd.c_str());
    err = readText(errFile);
    return WIFEXITED(rc) && WEXITSTATUS(rc) != 137 ? WEXITSTATUS(rc) : -1;
}

/// A save in which stage 2 alone is cleared, so --stage 1 plays without the tutorial.
const char* const kSaveWithStage2 =
    "{\"ini\":1,\"unLockData\":1,\"zenkai_nanido\":1,\"install\":1,\"review_flg\":0,"
    "\"stage_data\":[null";

std::string saveWithStage2() {
    std::string s = kSaveWithStage2;
    for (int n = 1; n <= 54; ++n)
        s += n == 2 ? ",{\"saisoku_time\":30,\"stageClear_Flg\":1}"
                    : ",{\"saisoku_time\":-1,\"stageClear_Flg\":0}";
    return s + "]}";
}

}  // namespace

TEST(HostileInput, SheetAndOutputFilesAreRefusedWithOneLine) {
    if (!fs::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TestRuntime rt(false);
    const std::string d = rt.saveDir;
    const std::string source = std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/";
    // A playable sheet with one value past the range of int on its third line.
    std::string sheet = readText(source + "slide_walk_goal.txt");
    std::size_t third = sheet.find('\n', sheet.find('\n') + 1) + 1;
    sheet.replace(third, 1, "4294967296");
    std::ofstream(d + "/range.txt") << sheet;
    std::ofstream(d + "/big.txt").close();
    fs::resize_file(d + "/big.txt", StageLauncher::kMaxSheetFile + 1);
    ASSERT_EQ(mkfifo((d + "/fifo.txt").c_str(), 0600), 0);

    const std::string base = "--headless --mute --frames 30 --save-dir " + d + "/S ";
    const struct {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--sheet /dev/zero", 2, "'/dev/zero': it is not a regular file"},
        {"--sheet " + d + "/fifo.txt", 2, "it is not a regular file"},
        {"--sheet " + d + "/big.txt", 2, "it is larger than 1 MiB"},
        {"--sheet " + d + "/range.txt", 2,
         "range.txt': stage 1, sheet line 3: value 1 ('4294967296') is out of range"},
        {"--trace /dev/full", 1, "cannot write the trace file '/dev/full'"},
        {"--shot 5:/dev/full", 1, "cannot write shot"},
        {"--sheet " + source + "slide_walk_goal.txt --trace " + d + "/t.jsonl", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        EXPECT_EQ(runGame(base + c.args, d, err), c.status) << err;
        if (c.says.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
    // A failed shot removes only a picture it half wrote, never the device it was given.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // The shot that failed ended the run at once, and the trace run wrote every tick.
    const std::string trace = readText(d + "/t.jsonl");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 30);
}

TEST(HostileInput, AFifoNamedLikeTheSaveDoesNotBlockTheStart) {
    if (!fs::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TestRuntime rt(false);
    const std::string dir = rt.saveDir + "/S";
    fs::create_directories(dir);
    ASSERT_EQ(mkfifo((dir + "/kel.json").c_str(), 0600), 0);
    std::string err;
    ASSERT_EQ(runGame("--headless --mute --frames 30 --save-dir " + dir, rt.saveDir, err), 0)
        << err;
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_fifo(dir + "/kel.json.corrupt-1"));
    rt::Store fresh(dir + "/kel.json");
    EXPECT_EQ(std::as_const(fresh.data)["ini"].toInt(), 1) << "the defaults were written";
}

TEST(HostileInput, TheRealGameKilledDuringItsFlushesNeverTearsOrLosesTheSave) {
    if (!fs::exists(KELVARA_BINARY)) GTEST_SKIP() << "game binary not built";
    TestRuntime rt(false);
    const std::string dir = rt.saveDir + "/S";
    const std::string path = dir + "/kel.json";
    fs::create_directories(dir);
    std::ofstream(path) << saveWithStage2();
    // Stage 1 by its recorded taps: cleared (a flush) about tick 200, then the exit flush.
    const char* const argv[] = {KELVARA_BINARY, "--headless", "--mute", "--save-dir",
                                dir.c_str(),    "--stage",    "1",      "--tap",
                                "150:227:500",  "--frames",   "400",    nullptr};
    struct Kill {
        bool killed = false;
        bool inFlush = false;  ///< the flush's temporary file was there at the kill
    };
    // Kills the run after `afterUs`, or, with flush > 0, `afterUs` after the temporary file
    // of its flush number `flush` appeared (the write, sync and rename in progress).
    auto runOnce = [&](long afterUs, int flush) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stderr)) _exit(4);
            execv(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        const std::string tmp = path + ".tmp-" + std::to_string(pid);
        Kill k;
        int status = 0;
        bool done = false;
        if (flush > 0) {
            bool was = false;
            for (int seen = 0; !done;) {
                const bool is = ::access(tmp.c_str(), F_OK) == 0;
                if (is && !was && ++seen == flush) break;
                was = is;
                done = waitpid(pid, &status, WNOHANG) == pid;
            }
        }
        if (!done && afterUs >= 0) {
            usleep(static_cast<useconds_t>(afterUs));
            k.inFlush = ::access(tmp.c_str(), F_OK) == 0;
            kill(pid, SIGKILL);
        }
        if (!done) waitpid(pid, &status, 0);
        k.killed = WIFSIGNALED(status);
        k.inFlush = k.inFlush && k.killed;
        return k;
    };
    // How long a whole run takes, so that the timed kills spread over all of it: the shortest
    // of three, since the first run (cold caches) or one on a loaded machine can take far
    // longer than the rest, and kills timed past the end of a run find nothing to kill.
    long wholeUs = std::numeric_limits<long>::max();
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_FALSE(runOnce(-1, 0).killed);
        wholeUs = std::min(wholeUs,
                           static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                 std::chrono::steady_clock::now() - t0)
                                                 .count()));
    }
    std::ofstream(path) << saveWithStage2();  // stage 1 not cleared again

    std::mt19937 rng(2027);
    std::uniform_int_distribution<long> anyTime(0, wholeUs + wholeUs / 4), inFlush(0, 400);
    int killed = 0, killedInFlush = 0, sawStage1 = 0;
    // About 12 s of runs, at least 40 (a sanitizer build runs the game some 15 times slower).
    const int rounds = static_cast<int>(std::clamp(12'000'000L / std::max(wholeUs, 1L), 40L, 200L));
    for (int round = 0; round < rounds; ++round) {
        // Even rounds: a kill at any time; odd rounds: inside the clear's or the exit's flush.
        const Kill k =
            round % 2 == 0 ? runOnce(anyTime(rng), 0) : runOnce(inFlush(rng), 1 + round % 4 / 2);
        killed += k.killed;
        killedInFlush += k.inFlush;
        testing::internal::CaptureStderr();
        rt::Store after(path);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(err.empty()) << "round " << round << ": " << err;
        const rt::Value& stages = std::as_const(after.data)["stage_data"];
        ASSERT_EQ(stages[size_t{2}]["stageClear_Flg"].toInt(), 1) << "round " << round;
        ASSERT_EQ(stages.size(), 55u) << "round " << round;
        const bool stage1 = stages[size_t{1}]["stageClear_Flg"].toInt() == 1;
        ASSERT_TRUE(stage1 || sawStage1 == 0) << "round " << round << ": a clear was lost";
        sawStage1 += stage1 ? 1 : 0;
        // Stage 1 uncleared again now and then, so that the clear's flush comes back.
        if (round % 4 == 3) {
            std::ofstream(path) << saveWithStage2();
            sawStage1 = 0;
        }
    }
    std::printf("real game killed %d times in %d runs, %d of them inside a flush\n", killed, rounds,
                killedInFlush);
    EXPECT_GT(killed, rounds / 2);
    EXPECT_GT(killedInFlush, rounds / 8);
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
}
