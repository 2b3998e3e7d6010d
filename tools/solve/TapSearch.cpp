#include "TapSearch.h"

#include <semaphore.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "SharedArena.h"

namespace {

constexpr int kMaxTaps = 32;
constexpr int kMaxSolutions = 256;
constexpr int kProbes = 64;  ///< slots tried before a state is taken as new

struct Slot {
    std::atomic<uint64_t> key;
    std::atomic<uint32_t> spare;  ///< taps still to spend + 1 when last explored; 0: none
};

struct Shared {
    sem_t tokens;               ///< processes that may start running at once, besides one
    std::atomic<int> live;      ///< processes started with a token and not yet ended
    std::atomic<int> stop;      ///< 1: this level found a solution (or failed): all end
    std::atomic<int> timedOut;  ///< 1: past the time limit: all end, the level unfinished
    std::atomic<int> rootDone;
    std::atomic<uint64_t> branches, ticks, states, merged, full;
    std::atomic<int> lock;
    int level = 0;
    int solCount = -1;  ///< taps of the solutions of this level, -1 before the first
    int solutions = 0;  ///< solutions kept
    int wanted = 1;     ///< the level ends once this many are kept
    Tap sol[kMaxSolutions][kMaxTaps];
    long clearTick[kMaxSolutions];
    long playStart = 0, boundTick = 0;
    int leastTaps = -1;
    int provenBelow = 0;
    char error[512];
};

/// Process-wide state of a search process (each forked process has its own copy).
struct Ctx {
    Shared* s = nullptr;
    Slot* table = nullptr;
    uint64_t mask = 0;
    bool async = false;  ///< this process holds a token of its own
    uint64_t ticks = 0;  ///< not yet added to the shared count
    pid_t caller = 0;    ///< the process that asked for the search
};
Ctx g;

uint64_t keyOf(uint64_t hash, long tick) {
    uint64_t k = hash ^ (static_cast<uint64_t>(tick) * 0x9e3779b97f4a7c15ull);
    k ^= k >> 29;
    k *= 0xbf58476d1ce4e5b9ull;
    k ^= k >> 32;
    return k ? k : 1;
}

/// Records a branch point; false when it was explored already with at least `spare` taps.
bool visit(uint64_t key, int spare) {
    const uint32_t want = static_cast<uint32_t>(spare) + 1;
    for (int p = 0; p < kProbes; ++p) {
        Slot& slot = g.table[(key + p) & g.mask];
        uint64_t k = slot.key.load(std::memory_order_acquire);
        if (k == 0) {
            uint64_t expect = 0;
            if (!slot.key.compare_exchange_strong(expect, key) && expect != key) continue;
        } else if (k != key) {
            continue;
        }
        uint32_t old = slot.spare.load();
        while (true) {
            if (old >= want) return false;
            if (slot.spare.compare_exchange_weak(old, want)) return true;
        }
    }
    g.s->full.fetch_add(1);
    return true;
}

void flushTicks() {
    if (g.ticks) g.s->ticks.fetch_add(g.ticks);
    g.ticks = 0;
}

[[noreturn]] void endProcess() {
    flushTicks();
    if (g.async) {
        g.s->live.fetch_sub(1);
        sem_post(&g.s->tokens);
    }
    _exit(0);
}

/// Forks a branch: 0 in the branch, its pid in the parent (which has waited for it unless a
/// token let it run alongside), -1 when no process could be made.
pid_t branch() {
    const bool async = sem_trywait(&g.s->tokens) == 0;
    if (async) g.s->live.fetch_add(1);
    flushTicks();
    pid_t pid = fork();
    if (pid < 0) {
        if (async) {
            g.s->live.fetch_sub(1);
            sem_post(&g.s->tokens);
        }
        return -1;
    }
    if (pid == 0) {
        g.async = async;
        return 0;
    }
    g.s->branches.fetch_add(1);
    if (!async) waitpid(pid, nullptr, 0);
    return pid;
}

void record(const std::vector<Tap>& taps, long clearTick) {
    int expect = 0;
    while (!g.s->lock.compare_exchange_weak(expect, 1)) expect = 0;
    Shared& s = *g.s;
    if (s.solutions < s.wanted) {
        s.solCount = static_cast<int>(taps.size());
        for (std::size_t i = 0; i < taps.size(); ++i) s.sol[s.solutions][i] = taps[i];
        s.clearTick[s.solutions] = clearTick;
        ++s.solutions;
    }
    const bool enough = s.solutions >= s.wanted;
    s.lock.store(0);
    if (enough) s.stop.store(1);
}

/// Plays on from the run's present state with `used` of `level` taps spent, branching at
/// every tap time; returns when this line of play ends.
void explore(StageRun& run, int used, int level, std::vector<Tap>& taps, const SearchOptions& o,
             long firstTap) {
    const Shared& s = *g.s;
    while (!g.s->stop.load(std::memory_order_relaxed) &&
           !g.s->timedOut.load(std::memory_order_relaxed)) {
        if (run.outcome() == StageRun::Outcome::Cleared) {
            if (run.outcomeTick() <= s.boundTick) record(taps, run.outcomeTick());
            return;
        }
        if (run.outcome() == StageRun::Outcome::Died) return;
        const long t = run.tick();
        if (t >= s.boundTick) return;
        const long next = t + 1;  // a press now lands before this tick
        bool branched = false;
        if (next >= firstTap && (next - firstTap) % o.grid == 0) {
            const int spare = level - used;
            if (!visit(keyOf(run.stateHash(), t), spare)) {
                g.s->merged.fetch_add(1, std::memory_order_relaxed);
                return;
            }
            g.s->states.fetch_add(1, std::memory_order_relaxed);
            if (spare > 0 && run.canPress()) {
                for (int r = 1; r <= run.rows() && !branched; ++r)
                    for (int c = 1; c <= run.cols() && !branched; ++c) {
                        pid_t pid = branch();
                        if (pid < 0) {
                            std::snprintf(g.s->error, sizeof g.s->error, "cannot fork: %s",
                                          std::strerror(errno));
                            g.s->stop.store(1);
                            return;
                        }
                        if (pid == 0) {
                            run.press(r, c);
                            Tap tap{next, r, c, 0, 0};
                            run.tapPoint(r, c, tap.x, tap.y);
                            taps.push_back(tap);
                            ++used;
                            branched = true;
                        }
                    }
            }
        }
        run.step();
        ++g.ticks;
        if (branched && !run.lastPressTurned()) return;  // the rules refused it: as untapped
        if ((g.ticks & 1023) == 0) {
            flushTicks();
            if (kill(g.caller, 0) != 0) return;  // whoever asked is gone
        }
    }
}

[[noreturn]] void searchRoot(const StageRun::Options& stage, const SearchOptions& o) {
    Shared& s = *g.s;
    try {
        signal(SIGCHLD, SIG_IGN);  // branches are reaped by the system; waitpid still waits
        StageRun run(stage);
        while (run.step() && !run.playStart()) {
        }
        if (!run.playStart()) throw std::runtime_error("the stage ended before play began");
        s.playStart = run.playStart();
        s.boundTick = s.playStart + static_cast<long>(std::lround(o.boundSeconds * 24));
        const long firstTap = s.playStart + 1 + std::lround(o.firstTapSeconds * 24);
        for (int level = 0; level <= o.maxTaps && level < kMaxTaps; ++level) {
            s.level = level;
            if (s.timedOut.load()) break;
            s.stop.store(0);
            pid_t pid = fork();
            if (pid == 0) {
                g.async = false;
                std::vector<Tap> taps;
                explore(run, 0, level, taps, o, firstTap);
                endProcess();
            }
            if (pid < 0) throw std::runtime_error("cannot fork");
            waitpid(pid, nullptr, 0);
            while (s.live.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (s.solCount >= 0) {  // every level below was tried in full
                s.leastTaps = level;
                s.provenBelow = level;
                break;
            }
            if (s.error[0] || s.timedOut.load()) break;
            s.provenBelow = level + 1;
        }
    } catch (const std::exception& e) {
        std::snprintf(s.error, sizeof s.error, "%s", e.what());
    }
    s.rootDone.store(1);
    _exit(0);
}

}  // namespace

SearchResult TapSearch::run(const StageRun::Options& stage, const SearchOptions& o) {
    if (o.grid < 1 || o.threads < 1 || o.tableBits < 10 || o.tableBits > 34)
        throw std::runtime_error("bad search options");
    const std::size_t slots = std::size_t{1} << o.tableBits;
    // The table follows the counters on a cache line of its own (and so aligned).
    constexpr std::size_t kTable = (sizeof(Shared) + 63) / 64 * 64;
    SharedArena arena(kTable + slots * sizeof(Slot));
    auto* s = new (arena.data()) Shared();
    s->error[0] = 0;
    s->wanted = std::clamp(o.solutions, 1, kMaxSolutions);
    sem_init(&s->tokens, 1, static_cast<unsigned>(o.threads - 1));
    g.s = s;
    g.table = reinterpret_cast<Slot*>(static_cast<char*>(arena.data()) + kTable);
    g.mask = slots - 1;
    g.caller = getpid();
    const auto t0 = std::chrono::steady_clock::now();
    std::fflush(nullptr);
    pid_t root = fork();
    if (root < 0) throw std::runtime_error("cannot fork");
    if (root == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        searchRoot(stage, o);
    }
    auto last = t0;
    uint64_t lastTicks = 0;
    while (!s->rootDone.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto now = std::chrono::steady_clock::now();
        if (o.progress && now - last >= std::chrono::seconds(1)) {
            const double dt = std::chrono::duration<double>(now - last).count();
            const uint64_t tk = s->ticks.load();
            std::fprintf(stderr,
                         "  %6.1f s  taps<=%d  branches %llu  branch points %llu  met again %llu  "
                         "ticks %llu (%.0f/s)  running %d\n",
                         std::chrono::duration<double>(now - t0).count(), s->level,
                         static_cast<unsigned long long>(s->branches.load()),
                         static_cast<unsigned long long>(s->states.load()),
                         static_cast<unsigned long long>(s->merged.load()),
                         static_cast<unsigned long long>(tk), (tk - lastTicks) / dt,
                         s->live.load() + 1);
            last = now;
            lastTicks = tk;
        }
        if (o.timeLimit > 0 && !s->timedOut.load() &&
            std::chrono::duration<double>(now - t0).count() > o.timeLimit) {
            s->timedOut.store(1);
            s->stop.store(1);
        }
        int st = 0;
        if (waitpid(root, &st, WNOHANG) == root && !s->rootDone.load()) {
            std::snprintf(s->error, sizeof s->error, "the search process ended abnormally");
            break;
        }
    }
    waitpid(root, nullptr, 0);
    SearchResult r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::string err = s->error;
    r.playStart = s->playStart;
    r.boundTick = s->boundTick;
    r.provenBelow = s->provenBelow;
    r.branches = s->branches.load();
    r.ticks = s->ticks.load();
    r.states = s->states.load();
    r.merged = s->merged.load();
    r.tableFull = s->full.load() > 0;
    r.timedOut = s->timedOut.load() != 0 && s->leastTaps < 0;
    if (s->leastTaps >= 0) {
        r.found = true;
        r.leastTaps = s->leastTaps;
        r.taps.assign(s->sol[0], s->sol[0] + s->solCount);
        r.clearTick = s->clearTick[0];
        for (int i = 0; i < s->solutions; ++i) {
            r.solutions.emplace_back(s->sol[i], s->sol[i] + s->solCount);
            r.clearTicks.push_back(s->clearTick[i]);
        }
    }
    sem_destroy(&s->tokens);
    s->~Shared();
    g = Ctx{};
    if (!err.empty()) throw std::runtime_error(err);
    return r;
}
