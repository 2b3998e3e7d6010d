/*
 * Checks that saved data survives normal use, damaged files, failed writes and killed processes,
 * working on real files in temporary directories. Tests reach a store through Store::getLocal,
 * which shares one instance per name until closeAll, or by building a Store on a path, which reads
 * the disk afresh. The usual course is to change data, flush, then reopen and compare, since an
 * open store would only show its own memory. Cases that could block, crash or need a process-wide
 * limit run in a forked child that answers by exit status. The token file beside the save is
 * tested against odd files and planted links too.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "TestRuntime.h"
#include "platform/DesktopNotifier.h"
#include "platform/Store.h"

namespace fs = std::filesystem;
using rt::Store;
using rt::Value;

namespace {

// Reads in binary so that comparisons hold byte for byte. A file that cannot be opened gives an
// empty text, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream closes on return, so a store opened next sees the whole
// text. Missing parent directories are not created.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Builds a new value on each call, so the round trip can compare the reloaded data with one that
// never went through a store.
Value sampleData() {
    Value d;
    d["zero"] = 0;
    d["negative"] = -42;
    d["half"] = 0.5;
    // Too large for 32 bits but below 2^53, so a double holds it exactly and nothing may be lost
    // on the way through the file.
    d["big"] = 1234567890123.0;
    // Survives only if the exponent is written; a fixed number of decimals would turn it into 0.
    d["tiny"] = 1e-300;
    d["empty"] = "";
    d["text"] = "line one\nline \"two\"\t\\ end";
    d["japanese"] = "\xE3\x82\xB9\xE3\x83\x86\xE3\x83\xBC\xE3\x82\xB8";  // "stage" in katakana
    d["numericText"] = "12";
    // Four kinds side by side, the last a default-made Value. The nested list sits at index 2, so
    // [2][1] is the 4 looked up after the reload.
    Value::List mixed{Value(1), Value("two"), Value(Value::List{Value(3), Value(4)}), Value()};
    d["list"] = mixed;
    d["rec"]["inner"]["deep"] = 7;
    d["rec"]["name"] = "x";
    d["emptyList"] = Value::List{};
    d["emptyRec"] = Value::Record{};
    return d;
}

}  // namespace

TEST(StoreTest, RoundTripsNumbersTextsListsAndRecords) {
    TestRuntime rt(false);
    auto s = Store::getLocal("kel");
    EXPECT_EQ(s, Store::getLocal("kel")) << "one instance per name";
    EXPECT_NE(s, Store::getLocal("other"));
    EXPECT_EQ(s->path(), rt.saveDir + "/kel.json");
    EXPECT_TRUE(s->data.isRecord());
    EXPECT_EQ(s->data.size(), 0u);

    s->data = sampleData();
    EXPECT_EQ(Store::getLocal("kel")->data["negative"].toInt(), -42) << "seen at once";
    EXPECT_FALSE(fs::exists(s->path())) << "only flush writes";
    ASSERT_TRUE(s->flush());

    // Without this, getLocal would hand back the open instance and the comparison would never
    // touch the file.
    Store::closeAll();
    auto back = Store::getLocal("kel");
    EXPECT_NE(back, s) << "closeAll forgets open stores";
    EXPECT_EQ(back->data, sampleData());
    EXPECT_EQ(back->data["list"][2][1].toInt(), 4);
    EXPECT_EQ(back->data["rec"]["inner"]["deep"].toInt(), 7);
    // Parsed without Store, because toInt alone could not tell -42 from -42.0 in the file.
    auto parsed = nlohmann::json::parse(readFile(back->path()));
    EXPECT_TRUE(parsed["negative"].is_number_integer()) << "whole numbers stay integers";
}

// Two halves: closeAll drops unflushed changes instead of saving them, and a flush of text that is
// not UTF-8 still succeeds.
TEST(StoreTest, LaterWritesNeedAFlushAndBadUtf8IsReplaced) {
    TestRuntime rt(false);
    auto s = Store::getLocal("kel");
    s->data["a"] = 1;
    ASSERT_TRUE(s->flush());
    s->data["a"] = 2;
    s->data["bad"] = std::string("ok\xFF\xFE", 4);
    Store::closeAll();
    // The file was last written when a was 1; the 2 and the bad text lived only in memory.
    EXPECT_EQ(Store::getLocal("kel")->data["a"].toInt(), 1) << "unflushed change not written";

    auto t = Store::getLocal("kel");
    t->data["bad"] = std::string("ok\xFF", 3);
    ASSERT_TRUE(t->flush());
    Store::closeAll();
    auto u = Store::getLocal("kel");
    // The byte FF cannot occur in UTF-8. It comes back as EF BF BD, the replacement character
    // U+FFFD, while the "ok" before it stays.
    EXPECT_EQ(u->data["bad"].toString(), "ok\xEF\xBF\xBD");
    EXPECT_EQ(u->data["a"].toInt(), 1);
}

TEST(StoreTest, CreatesTheSaveDirectoryOnDemand) {
    TempDir dir;
    // Neither a nor a/b exists yet, so flush has two levels of directory to make.
    std::string path = dir.path + "/a/b/kel.json";
    Store s(path);
    s.data["k"] = "v";
    ASSERT_TRUE(s.flush());
    // A second Store on the same path reads the file itself; it does not share data with s, which
    // is still open.
    EXPECT_EQ(Store(path).data["k"].toString(), "v");
}

TEST(StoreTest, UnreadableFileIsKeptAsideAndStoreStartsEmpty) {
    struct Case {
        const char* what;
        // A std::string with an explicit length, since the binary case starts with a zero byte
        // that would end a C string at once.
        std::string content;
    };
    // Some contents do not parse at all, while the list and the bare number are valid JSON of the
    // wrong kind. All must end in the same way: one message, a kept copy and an empty record.
    const Case cases[] = {
        {"truncated json", "{\"stage\": 12, \"name\": \"ab"},
        {"empty file", ""},
        {"a list, not a record", "[1, 2, 3]"},
        {"a bare number", "17"},
        {"binary garbage", std::string("\x00\x01\xFF{", 4)},
        {"invalid utf-8 inside a text", "{\"a\": \"\xFF\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestRuntime rt(false);
        std::string path = rt.saveDir + "/kel.json";
        writeFile(path, c.content);
        // The file is read inside getLocal, so the capture has to start before it.
        testing::internal::CaptureStderr();
        auto s = Store::getLocal("kel");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("kel.json"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one message: " << err;
        EXPECT_TRUE(s->data.isRecord());
        EXPECT_EQ(s->data.size(), 0u);
        EXPECT_EQ(readFile(path + ".corrupt-1"), c.content) << "kept byte for byte";

        s->data["fresh"] = 1;
        ASSERT_TRUE(s->flush());
        EXPECT_EQ(readFile(path + ".corrupt-1"), c.content) << "the kept copy is not touched";

        // A second bad file goes beside the first instead of over it.
        Store::closeAll();
        // Written after closeAll, so that the next getLocal reads this text rather than returning
        // the store already open.
        writeFile(path, "{oops");
        testing::internal::CaptureStderr();
        EXPECT_EQ(Store::getLocal("kel")->data.size(), 0u);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(readFile(path + ".corrupt-1"), c.content);
        EXPECT_EQ(readFile(path + ".corrupt-2"), "{oops");
    }
}

TEST(StoreTest, FailedFlushIsReportedAndLeavesTheOldFile) {
    TempDir dir;
    // The save directory's place is taken by a plain file.
    {
        // A plain file stands where the path needs a directory, so the directory cannot be made,
        // whatever rights the test runs with.
        std::string blocker = dir.path + "/notadir";
        writeFile(blocker, "x");
        Store s(blocker + "/kel.json");
        s.data["k"] = 1;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s.flush());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
        EXPECT_EQ(readFile(blocker), "x");
    }
    // Data that is no longer a record is refused rather than saved as nothing.
    {
        std::string path = dir.path + "/rec.json";
        Store s(path);
        s.data["k"] = 1;
        ASSERT_TRUE(s.flush());
        s.data = Value(5);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s.flush());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not a record"), std::string::npos);
        // Read back through a new store: the refused flush must leave the earlier file, with k at
        // 1, in place.
        EXPECT_EQ(Store(path).data["k"].toInt(), 1);
    }
    // The disk fills up in the middle of the write (a file size limit in a child process,
    // which also works for root).
    {
        std::string path = dir.path + "/kel.json";
        Store old(path);
        old.data["keep"] = "old content";
        ASSERT_TRUE(old.flush());
        std::string before = readFile(path);

        // The size limit holds for a whole process, so it is set in a child and the test's own
        // later writes stay unlimited.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // By default this signal kills a process that writes past its limit. Ignored, it lets
            // the write fail with an error, which is what flush has to report.
            signal(SIGXFSZ, SIG_IGN);
            if (!freopen("/dev/null", "w", stderr)) _exit(4);
            // 1 KiB allowed against a 64 KiB text, so the write must break off part way.
            rlimit lim{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &lim);
            Store s(path);
            s.data["big"] = std::string(64 * 1024, 'z');
            // _exit skips the destructors and exit handlers of the copied test process. Status 3
            // is the expected failure, 0 a flush that claimed success, and 4 above a lost stderr.
            _exit(s.flush() ? 0 : 3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << "flush must report the failed write";
        EXPECT_EQ(readFile(path), before);
        int leftovers = 0;
        for (auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().find(".tmp") != std::string::npos) ++leftovers;
        EXPECT_EQ(leftovers, 0) << "the half-written temporary file is removed";
    }
}

// A child rewrites the file without pause and is killed at a random moment, forty times over.
// Whatever the moment, the next open must find one of the two contents complete and have nothing
// to complain about.
TEST(StoreTest, KilledFlushLeavesOldOrNewFileWhole) {
    TempDir dir;
    std::string path = dir.path + "/kel.json";
    // Two large contents, so that a kill lands inside a write often.
    auto content = [](int version) {
        Value d;
        d["version"] = version;
        Value::List l;
        // The versions share no number: 1 gives 100000 to 119999, 2 gives 200000 to 219999. With
        // 200000 letters on top, a file exceeds 320000 bytes, and a mixture of both would equal
        // neither.
        for (int i = 0; i < 20000; ++i) l.emplace_back(version * 100000.0 + i);
        d["list"] = l;
        d["text"] = std::string(200000, static_cast<char>('a' + version));
        return d;
    };
    const Value a = content(1), b = content(2);
    {
        // The first child may be killed before it has written anything, so a good file must
        // already be there.
        Store first(path);
        first.data = a;
        ASSERT_TRUE(first.flush());
    }
    // The fixed seed repeats the same series of waits, from 0 to 30 ms, in each run.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> waitUs(0, 30000);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Store s(path);
            // Ends only by the kill. SIGKILL cannot be caught, so the child gets no chance to tidy
            // up a write in progress.
            for (;;) {
                s.data = b;
                s.flush();
                s.data = a;
                s.flush();
            }
        }
        usleep(static_cast<useconds_t>(waitUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before the file is examined; otherwise it could
        // still be writing.
        waitpid(pid, &status, 0);

        testing::internal::CaptureStderr();
        Store after(path);
        std::string err = testing::internal::GetCapturedStderr();
        // Any message means the store found something wrong with the file, so silence is part of
        // the check.
        ASSERT_TRUE(err.empty()) << "round " << round << ": " << err;
        if (after.data == a) {
            ++sawA;
        } else {
            ASSERT_EQ(after.data, b) << "round " << round << ": neither old nor new content";
            ++sawB;
        }
    }
    EXPECT_EQ(sawA + sawB, 40);
    for (auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
            << "opening the store clears what killed flushes left: " << e.path();
}

TEST(StoreTest, FilesPastTheLimitsOrNotRegularAreSetAsideWithoutBlocking) {
    // Deep nesting used to overflow the stack in the recursive read; a FIFO blocked the
    // start for ever; a 100 MB file was read whole.
    const std::string deep = "{\"a\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    // Valid JSON that is too long only by its frame: 16 bytes before the padding and 2 after it
    // put the file 18 bytes over kMaxFileSize.
    const std::string tooLarge =
        "{\"ini\":1,\"pad\":\"" + std::string(Store::kMaxFileSize, 'x') + "\"}";
    // The record is the first level and the lists add kMaxDepth - 1, which lands exactly on the
    // limit.
    const std::string justDeepEnough = "{\"a\":" + std::string(Store::kMaxDepth - 1, '[') +
                                       std::string(Store::kMaxDepth - 1, ']') + "}";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;  ///< nullptr: a readable store
    };
    const Case cases[] = {
        {"nested 20000 levels", [&](const std::string& p) { writeFile(p, deep); }, "nested deeper"},
        {"brackets inside texts do not count",
         [&](const std::string& p) { writeFile(p, "{\"a\":\"" + std::string(500, '[') + "\"}"); },
         nullptr},
        {"as deep as allowed", [&](const std::string& p) { writeFile(p, justDeepEnough); },
         nullptr},
        {"larger than the limit", [&](const std::string& p) { writeFile(p, tooLarge); },
         "larger than 1 MiB"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.path + "/kel.json";
        c.make(path);
        // In a child with an alarm, so a read that blocks fails the test instead of hanging.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The alarm's default action kills the child, so a blocked read shows up in the parent
            // as a death by signal instead of an exit.
            alarm(20);
            // The parent needs the text of the message, which an exit status cannot carry, so it
            // travels through a file.
            if (!freopen((dir.path + "/err.txt").c_str(), "w", stderr)) _exit(4);
            Store s(path);
            // _exit does not flush stdio, so a message still buffered would be missing from
            // err.txt.
            std::fflush(stderr);
            // 0 means an empty record, 5 a record with data, 3 something other than a record.
            // Readable cases expect 5, the ones set aside expect 0.
            _exit(s.data.isRecord() ? (s.data.size() == 0 ? 0 : 5) : 3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "the read crashed or blocked (signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
        const std::string err = readFile(dir.path + "/err.txt");
        if (!c.says) {
            EXPECT_EQ(WEXITSTATUS(status), 5) << "the data is read: " << err;
            EXPECT_TRUE(err.empty()) << err;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the store starts empty";
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("kel.json.corrupt-1"), std::string::npos) << err;
        // symlink_status looks at the name itself and opens nothing, so it also works on the FIFO
        // and the folder.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "the file is moved aside";
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".corrupt-1")));
    }
}

// Unlike a file that cannot be read, which is moved aside, a file given to keepCopy stays where it
// is. Name 1 is taken beforehand, so the copy must go to 2.
TEST(StoreTest, KeepCopyLeavesTheFileAndTakesTheNextFreeName) {
    TempDir dir;
    const std::string path = dir.path + "/kel.json";
    writeFile(path, "{\"a\":1}");
    writeFile(path + ".corrupt-1", "older");
    Store s(path);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.keepCopy("holds values the game cannot use (x)"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kel.json.corrupt-2"), std::string::npos) << err;
    EXPECT_EQ(readFile(path + ".corrupt-2"), "{\"a\":1}");
    EXPECT_EQ(readFile(path + ".corrupt-1"), "older");
    EXPECT_EQ(readFile(path), "{\"a\":1}");
}

namespace {

/// Runs `body` in a child process with an alarm, so that a call that blocks or reads without
/// end fails the test instead of hanging it; the child's exit status (-1: killed, with the
/// signal in `signal`).
int inChild(const std::function<int()>& body, int& signal) {
    signal = 0;
    pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        if (!freopen("/dev/null", "w", stderr)) _exit(4);
        // The result of body becomes an exit status, so it has to lie within 0 to 255, and 4 is
        // already used for a failed freopen.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) signal = WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The device token beside the save is read by the save's rules: a FIFO there used to block
// the start for ever, a link to /dev/zero read without end. Each is refused at once and a
// new token takes the name as a regular file.
TEST(StoreTest, TheTokenFileIsReadOnlyWhenARegularFileOfItsSize) {
    // The token is text with two characters for each of its kTokenBytes bytes; the file adds a
    // newline.
    const std::string valid(2 * rt::DesktopNotifier::kTokenBytes, 'a');
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        bool kept;  ///< the token in the file is the one handed out
    };
    const Case cases[] = {
        {"a valid token", [&](const std::string& p) { writeFile(p, valid + "\n"); }, true},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         false},
        {"a token followed by more than the file may hold",
         [&](const std::string& p) {
             // The start is a perfectly good token, but what follows fills kMaxTokenFile by
             // itself, so the file as a whole is too long and the token must not be taken from it.
             writeFile(p, valid + "\n" + std::string(rt::DesktopNotifier::kMaxTokenFile, 'x'));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRuntime rt(false);
        const std::string path = rt.saveDir + "/" + rt::DesktopNotifier::kTokenFile;
        c.plant(path);
        int sig = 0;
        // The fork copies the runtime, so the child looks for the token in the same save directory
        // where the case was planted.
        const int rc = inChild(
            [&] {
                std::string err;
                const std::string t = rt::DesktopNotifier::installationToken(err);
                if (t.size() != valid.size()) return 3;
                // For a FIFO, kept is false and a new token differs from valid, so false == false
                // gives 0. Handing out the wrong one of the two gives 5, and a token of the wrong
                // length gave 3 above.
                return (t == valid) == c.kept ? 0 : 5;
            },
            sig);
        ASSERT_EQ(rc, 0) << "signal " << sig << (sig == SIGALRM ? " (it blocked)" : "");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        // Token plus newline. For the overlong file this shows that it was rewritten, not just
        // passed over.
        EXPECT_EQ(readFile(path).size(), valid.size() + 1);
    }
}

// A link planted at a temporary file's name never takes the write: the store's flush, its
// kept copy and the token file each write their own new file, and the link's target stays.
TEST(StoreTest, NoWriteGoesThroughALinkPlantedAtATemporaryName) {
    struct Case {
        const char* what;
        const char* name;  ///< the file written
        const char* temporary;
        std::function<bool(const std::string& path)> write;
    };
    // The store's temporary name ends in the id of the writing process. These writes run in the
    // test process itself, so its own id gives the name to plant.
    const std::string pid = std::to_string(getpid());
    const Case cases[] = {
        {"the store's flush", "kel.json", ".tmp-",
         [](const std::string& path) {
             Store s(path);
             s.data["k"] = 1;
             return s.flush();
         }},
        {"the store's kept copy", "kel.json.corrupt-1", ".tmp-",
         [](const std::string& path) {
             // Cuts the 10 characters of ".corrupt-1" to get back from the copy's name to the
             // save, which must exist before there is anything to copy.
             const std::string save = path.substr(0, path.size() - 10);
             writeFile(save, "{\"k\":1}");
             return Store(save).keepCopy("holds values the game cannot use");
         }},
        {"the token file", rt::DesktopNotifier::kTokenFile, ".tmp",
         [](const std::string&) {
             std::string err;
             return !rt::DesktopNotifier::installationToken(err).empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRuntime rt(false);
        const std::string victim = rt.saveDir + "/victim.txt";
        writeFile(victim, "precious");
        const std::string path = rt.saveDir + "/" + c.name;
        // The kept copy's temporary file is the store file's own.
        std::string tmp = std::string(c.name).find("corrupt") != std::string::npos
                              ? rt.saveDir + "/kel.json"
                              : path;
        // With process id 4321, both store cases plant kel.json.tmp-4321; the token case plants
        // its file name with a plain .tmp and no id.
        tmp += c.temporary;
        if (std::string(c.temporary) == ".tmp-") tmp += pid;
        // A write that opened this name and followed the link would replace the text in
        // victim.txt.
        fs::create_symlink(victim, tmp);
        testing::internal::CaptureStderr();
        const bool written = c.write(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(written) << err;
        EXPECT_EQ(readFile(victim), "precious");
        // Checked without following links, so a link renamed into place would fail here even if
        // its target were a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp))) << "the link is gone, not followed";
    }
}

// The copy of a save the game repairs is written whole or not at all: a write that fails half
// way (a file size limit in a child) used to leave a torn copy under the name the message
// calls "the file as it was".
TEST(StoreTest, AKeptCopyIsWholeOrAbsent) {
    TempDir dir;
    const std::string path = dir.path + "/kel.json";
    const std::string text = "{\"pad\":\"" + std::string(64 * 1024, 'x') + "\"}";
    writeFile(path, text);
    int sig = 0;
    const int rc = inChild(
        [&] {
            // As in the failed flush above, the signal is ignored so that the write returns an
            // error instead of killing the child.
            signal(SIGXFSZ, SIG_IGN);
            rlimit lim{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &lim);
            return Store(path).keepCopy("holds values the game cannot use") ? 0 : 3;
        },
        sig);
    EXPECT_EQ(rc, 3) << "the failed copy is reported";
    // Compared inside EXPECT_TRUE, so a failure does not print both texts of over 64 KiB.
    EXPECT_TRUE(readFile(path) == text);
    // Only the save itself may be in the directory, which rules out a torn copy and a leftover
    // temporary file alike.
    for (auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename(), "kel.json") << "a torn or temporary copy is left";
    // Without the limit the copy is whole.
    testing::internal::CaptureStderr();
    // The limit was set in the child and ended with it, so the same call now succeeds here, and
    // takes number 1 because the failed try left that name free.
    EXPECT_TRUE(Store(path).keepCopy("holds values the game cannot use"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(readFile(path + ".corrupt-1") == text);
}
