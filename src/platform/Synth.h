#pragma once
// The sound synthesiser: turns the text of a library sound definition (format in
// assets/sounds/README.md) into mono PCM for the mixer.
#include <memory>
#include <vector>

#include "platform/Symbol.h"

namespace rt {

/// Mixer-side sample data: mono floats in [-1, 1].
struct Pcm {
    int rate = 22050;  ///< samples per second
    std::vector<float> samples;
    double lengthMs() const { return rate > 0 ? samples.size() * 1000.0 / rate : 0.0; }
};

class Synth {
  public:
    /// Renders a definition. Throws AssetError naming the file and line of a bad line.
    static std::shared_ptr<Pcm> render(const SoundDef& def);
};

}  // namespace rt
