// Start-up cost of sound: synthesising every library sound from its definition (the
// mixer does this once per sound, on first use).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Library.h"
#include "platform/Synth.h"

namespace {

// Each name must be defined in the library, because the benchmark dereferences the look-up
// directly.
const std::vector<std::string> kSounds = {
    "ClickSound",    "ClickSound2",        "CharaDeadSound",   "AllSpinSound",     "NobiruSound",
    "RespawnSound",  "ClearKurukuruSound", "PoisonSound",      "ButtonSound",      "WarpSound",
    "NenchakuSound", "StageMoveSound",     "StageUnlockSound", "StageSelectSound", "EnshutsuSound",
    "CountSound",    "JumpSound",          "HoleSound",        "CloseSound",       "MainSound",
    "Main2Sound",    "GameOverSound",      "ClearSound",       "TitleSound",       "SelectSound"};

const rt::Library& library() {
    // Loaded on the first call and kept for later ones; the benchmark makes that call before its
    // loop, so reading the assets is not timed.
    static rt::Library lib = [] {
        rt::Library l;
        l.loadDirectory(KELVARA_SOURCE_ASSETS);
        return l;
    }();
    return lib;
}

void BM_SynthesiseAllSounds(benchmark::State& state) {
    const auto& lib = library();
    size_t samples = 0;
    for (auto _ : state) {
        for (const auto& n : kSounds) {
            auto pcm = rt::Synth::render(*lib.sound(n));
            // Adds up over all sounds and passes, and kIsRate then divides by the measured time:
            // 2,000,000 samples in 0.5 s show as 4M/s.
            samples += pcm->samples().size();
            benchmark::DoNotOptimize(pcm->samples().data());
        }
    }
    state.counters["samples/s"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace
