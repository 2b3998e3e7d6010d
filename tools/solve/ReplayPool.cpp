/*
 * Replays many tap sequences by forking processes from one advancing run instead of starting each
 * from the beginning. The caller forks a root process, which builds the stage, takes the cases by
 * their earliest tap and moves the run to just before that tap. There it forks a child that plays
 * the case on, while the root keeps its own untouched run for the next case. Results and errors
 * come back through a shared arena, which the caller reads after the root has ended.
 */
#include "ReplayPool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "SharedArena.h"

namespace {

// Sits at the start of the arena. The caller reads it after waiting for the root process; an empty
// error text means that no exception was reported.
struct Header {
    std::atomic<int> done;
    char error[512];
};

ReplayResult resultOf(const StageRun& run, bool refused) {
    ReplayResult r;
    r.outcome = run.outcome();
    r.tick = run.outcomeTick();
    r.clock = run.clockSeconds();
    r.refused = refused;
    r.panelsVisited = run.panelsVisited();
    r.playStart = run.playStart();
    r.played = true;
    return r;
}

/// Plays one sequence on from the run's state; taps before the present tick are ignored.
ReplayResult playCase(StageRun& run, const std::vector<Tap>& taps, long maxTick) {
    bool refused = false;
    std::size_t next = 0;
    while (next < taps.size() && taps[next].tick <= run.tick()) ++next;
    while (run.outcome() == StageRun::Outcome::Playing && run.tick() < maxTick) {
        bool pressed = false;
        // A tap is pressed just before the step that reaches its tick: one for tick 40 goes in
        // while the run stands at 39. This relies on taps in ascending tick order.
        while (next < taps.size() && taps[next].tick == run.tick() + 1) {
            if (pressed) refused = true;  // two presses before one tick: the second is lost
            run.pressAt(taps[next].x, taps[next].y);
            pressed = true;
            ++next;
        }
        run.step();
        if (pressed && !run.lastPressTurned()) refused = true;
    }
    return resultOf(run, refused);
}

}  // namespace

std::vector<ReplayResult> ReplayPool::run(const StageRun::Options& stage,
                                          const std::vector<std::vector<Tap>>& cases, long maxTick,
                                          int threads) {
    std::vector<ReplayResult> out(cases.size());
    if (cases.empty()) return out;
    // The results follow the header on a cache line of their own (and so aligned).
    constexpr std::size_t kResults = (sizeof(Header) + 63) / 64 * 64;
    // A header of 516 bytes, for example, is rounded up to 576, where the results begin.
    SharedArena arena(kResults + cases.size() * sizeof(ReplayResult));
    auto* h = new (arena.data()) Header();
    h->error[0] = 0;
    auto* res = reinterpret_cast<ReplayResult*>(static_cast<char*>(arena.data()) + kResults);
    for (std::size_t i = 0; i < cases.size(); ++i) new (&res[i]) ReplayResult();
    std::fflush(nullptr);
    pid_t root = fork();
    if (root < 0) throw std::runtime_error("cannot fork");
    if (root == 0) {
        try {
            std::vector<std::size_t> order(cases.size());
            std::iota(order.begin(), order.end(), 0);
            // A case without taps gets the largest long, which sorts it last and marks it as
            // needing no branch.
            auto first = [&](std::size_t i) {
                long f = std::numeric_limits<long>::max();
                for (const Tap& t : cases[i]) f = std::min(f, t.tick);
                return f;
            };
            // The shared run can't go back, so cases must come in ascending order: first taps at
            // 30, 10 and none are handled as 10, 30, none.
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return first(a) < first(b); });
            StageRun run(stage);
            int running = 0;
            for (std::size_t i : order) {
                const long f = first(i);
                if (f == std::numeric_limits<long>::max() ||
                    run.outcome() != StageRun::Outcome::Playing) {
                    // Nothing to branch for: play on here (the shared run) and copy its end.
                    run.runTo(maxTick);
                    res[i] = resultOf(run, false);
                    continue;
                }
                // Stops one tick early because playCase skips taps at or before the present tick;
                // a first tap at 30 needs the run at 29.
                run.runTo(std::min(f - 1, maxTick));
                if (run.outcome() != StageRun::Outcome::Playing || run.tick() >= maxTick) {
                    res[i] = resultOf(run, false);
                    continue;
                }
                // At the limit, one child must end before the next is forked.
                if (running >= threads) {
                    if (wait(nullptr) > 0) --running;
                }
                pid_t pid = fork();
                if (pid < 0) throw std::runtime_error("cannot fork");
                if (pid == 0) {
                    // The child plays on its own copy of the run and writes only its own slot, so
                    // the cases need no lock.
                    res[i] = playCase(run, cases[i], maxTick);
                    _exit(0);
                }
                ++running;
            }
            while (running > 0 && wait(nullptr) > 0) --running;
        } catch (const std::exception& e) {
            std::snprintf(h->error, sizeof h->error, "%s", e.what());
        }
        h->done.store(1);
        _exit(0);
    }
    int st = 0;
    waitpid(root, &st, 0);
    // Checked before done, which is also set after a caught exception.
    if (h->error[0]) throw std::runtime_error(h->error);
    if (!h->done.load()) throw std::runtime_error("the replay process ended abnormally");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A child that died early leaves played false in its slot.
        if (!res[i].played) throw std::runtime_error("a replay process ended abnormally");
        out[i] = res[i];
    }
    return out;
}
