#pragma once
// The sound synthesiser: turns the text of a library sound definition (format in
// assets/sounds/README.md) into mono PCM for the mixer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Symbol.h"

namespace rt {

/// Mixer-side sample data: mono, 16 bits a sample (kFullScale is 1), as sound cards play it.
/// Its length is known at once; the samples are synthesised when first asked for, by
/// whichever thread asks first, so that a run without a sound device never spends time on
/// them.
struct Pcm {
    static constexpr double kFullScale = 32767;
    int rate = 22050;   ///< samples per second
    size_t frames = 0;  ///< samples in the sound
    double lengthMs() const { return rate > 0 ? frames * 1000.0 / rate : 0.0; }
    /// The samples (synthesised now if they were not yet): the first of the sound's frames,
    /// the rest (the silence it ends in) silent.
    const std::vector<int16_t>& samples() const;
    /// A sound of ready-made samples in [-1, 1].
    static std::shared_ptr<Pcm> of(int rate, const std::vector<float>& samples);
    /// A level in [-1, 1] as a sample.
    static int16_t quantise(float level);
    /// Whether samples() returns at once.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// Whether release() can let the samples go (they can be synthesised again).
    bool remakeable() const { return static_cast<bool>(make_); }
    /// Lets synthesised samples go; the next samples() makes them again. Only while nothing
    /// reads them. False when there was nothing to let go or they are being made right now.
    bool release() const;

  private:
    friend class Synth;
    std::function<std::vector<int16_t>()> make_;
    mutable std::mutex making_;  ///< held while the samples are made or let go
    mutable std::vector<int16_t> samples_;
    mutable std::atomic<bool> ready_{false};
};

class Synth {
  public:
    /// Reads a definition and works out its length; the samples follow on first use.
    /// Throws AssetError naming the file and line of a bad line.
    static std::shared_ptr<Pcm> prepare(const SoundDef& def);
    /// prepare(), with the samples synthesised at once.
    static std::shared_ptr<Pcm> render(const SoundDef& def);
};

}  // namespace rt
