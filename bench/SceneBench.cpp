// The game scene's costs on a 6 by 7 board with four enemies and four poison drippers: one
// frame of play, one board build, and the peak resident memory of a headless run of the app
// playing that board.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "common/MyUtil.h"
#include "game/Main.h"
#include "game/MainTestSupport.h"
#include "game/SaveFixtures.h"
#include "game/SlideScene.h"
#include "lib/Pro.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Store.h"
#include "system/SceneController.h"

extern char** environ;

namespace {

/// The board: rows 1 to 6 have floors; an enemy walks each of rows 1 to 4, two drippers
/// drip in each of rows 5 and 6, the goal sits out of reach in row 6 and the player walks
/// row 7 to and fro, so that play goes on for ever.
std::string benchSheet(const std::string& lineBreak) {
    const int X = 6, Y = 7;
    std::vector<std::vector<int>> v(5 * Y + 5, std::vector<int>(4 * X + 1, 0));
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= X; ++x) v[y][4 * x - 2] = 3;  // bottom walls
    for (int y = 1; y <= 4; ++y) v[Y + 4 * y][11] = 19;    // enemies, panel (y, 3)
    for (int y = 5; y <= 6; ++y) {
        v[Y + 4 * y - 3][6] = 25;  // drippers, panels (y, 2) and (y, 5)
        v[Y + 4 * y - 3][18] = 25;
    }
    v[Y + 4 * 7 - 1][2] = 99;  // the player, panel (7, 1)
    v[Y + 4 * 6][22] = 17;     // the goal, panel (6, 6)
    std::string s;
    for (int line = 1; line <= 5 * Y; ++line) {
        for (int c = 1; c <= 4 * X; ++c) s += (c > 1 ? "," : "") + std::to_string(v[line][c]);
        s += lineBreak;
    }
    s += "1,1,1,1,1,1,1,1,1,1,1,1" + lineBreak + "1,1,1,1,1,1,1,1,1,1,1,1,1,1" + lineBreak + "0" +
         lineBreak + "0";
    return s;
}

/// A headless runtime with the library, a save with one cleared stage (no tutorial) and
/// the app built, the bench board as stage 1.
struct BenchGame : MainGame {
    BenchGame() {
        saveWithOneClearedStage();
        start();
        main->pro->stageArr[1] = MyUtil::textToArrayArray(benchSheet("\r"));
        main->pro->nextStage = 1;
    }
};

void BM_SceneBoardBuild(benchmark::State& state) {
    BenchGame g;
    for (auto _ : state) {
        auto s = std::make_shared<SlideScene>();
        benchmark::DoNotOptimize(s.get());
        s->_delete();
    }
}
BENCHMARK(BM_SceneBoardBuild)->Unit(benchmark::kMicrosecond);

void BM_SceneTick(benchmark::State& state) {
    BenchGame g;
    auto s = std::make_shared<SlideScene>();
    g.rt->stage().addChild(s);
    // Through the start sequence into play.
    for (int i = 0; i < 2000 && s->gameStat != SlideScene::STAT_PLAY; ++i) s->play_loop();
    if (s->gameStat != SlideScene::STAT_PLAY) {
        state.SkipWithError("the bench board did not reach play");
        return;
    }
    for (auto _ : state) {
        s->play_loop();
        if (s->gameStat != SlideScene::STAT_PLAY) {
            state.SkipWithError("play ended on the bench board");
            break;
        }
    }
    state.counters["enemies"] = s->oniCount - 1;
    state.counters["drops"] = s->shotCount - 1;
    s->_delete();
}
BENCHMARK(BM_SceneTick)->Unit(benchmark::kMicrosecond);

/// A screen at rest as the window shows it: stage 20 with the pause pop-up open over it (only
/// the goal swirl under the pop-up still turns). One tick and one render by the software
/// compositor (no window) per iteration; the window's own costs (presenting, X events) are
/// bench/window-bench.sh's.
void BM_ScenePauseAtRest(benchmark::State& state) {
    BenchGame g;
    g.main->pro->nextStage = 20;
    g.main->sceneController->toScene(SlideScene::sceneClass());
    auto renderer = rt::Renderer::createSoftware(nullptr);
    rt::Runtime& r = *g.rt;
    // The status bar's pause button, pressed after the stage's start sequence.
    constexpr long kPauseTick = 150;
    constexpr double kPauseX = 586, kPauseY = 58;
    for (long f = 1; f <= kPauseTick + 100; ++f) {
        if (f == kPauseTick) {
            r.pointerMove(kPauseX, kPauseY);
            r.pointerDown(kPauseX, kPauseY);
        }
        if (f == kPauseTick + 1) r.pointerUp(kPauseX, kPauseY);
        r.stepFrame();
        renderer->render(r.stage());
    }
    long long pixels = 0;
    // Between two frames of a window the caches are someone else's: they start cold here too.
    std::vector<char> evict(static_cast<size_t>(64) << 20);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<char>(evict[i] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        r.stepFrame();
        renderer->render(r.stage());
        for (const auto& d : renderer->lastDamage()) pixels += d.area();
    }
    state.counters["damage_px"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScenePauseAtRest)->Unit(benchmark::kMicrosecond);

/// The bench program's own option: report the peak resident size of a command.
constexpr const char* kPeakRssOf = "--peak-rss-of";

/// Peak resident memory of `kelvara --headless` playing the bench board for 600 frames.
void BM_SceneHeadlessRunPeakRss(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "kelvara";
    if (!fs::exists(exe)) {
        state.SkipWithError("no kelvara binary next to the benchmarks");
        return;
    }
    const TempDir tmp("kelvara-rss");
    const std::string& dir = tmp.path;
    {
        std::ofstream(dir + "/sheet.txt") << benchSheet("\n") << "\n";
        std::ofstream(dir + "/kel.json")
            << "{\"ini\":1,\"stage_data\":[null,null,{\"saisoku_time\":30,"
               "\"stageClear_Flg\":1}]}";
    }
    long peakKb = 0;
    for (auto _ : state) {
        std::vector<std::string> args = {exe.string(),
                                         "--headless",
                                         "--mute",
                                         "--frames",
                                         "600",
                                         "--sheet",
                                         dir + "/sheet.txt",
                                         "--save-dir",
                                         dir,
                                         "--assets",
                                         KELVARA_SOURCE_ASSETS};
        // The run is the grandchild of this process: a child made from this large process
        // starts its peak from this process's own (the kernel keeps the peak across exec),
        // so a fresh, small copy of this program starts the game and reports its peak.
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string flag = kPeakRssOf;
        std::vector<char*> argv = {self.data(), flag.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        std::string reply;
        char buf[64];
        for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;)
            reply.append(buf, static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0 || reply.empty()) {
            state.SkipWithError("the headless run failed");
            break;
        }
        peakKb = std::max(peakKb, std::atol(reply.c_str()));
    }
    state.counters["peak_rss_MB"] = peakKb / 1024.0;
}
BENCHMARK(BM_SceneHeadlessRunPeakRss)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

/// `kelvara_bench --peak-rss-of PROGRAM [ARG]...`: runs PROGRAM as this process's child and
/// prints its peak resident size in kilobytes; exits with its status.
int peakRssOf(char** argv) {
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (pid < 0 || wait4(pid, &status, 0, &ru) < 0) return 1;
    std::printf("%ld\n", ru.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], kPeakRssOf) == 0) return peakRssOf(argv + 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
