#pragma once
// The runtime's mixer: plays synthesised PCM with exact start offsets and stop
// positions. With a device it feeds SDL audio; without one (headless, --mute, or no
// device) it runs on the runtime's clock and outputs nothing.
#include <memory>
#include <string>

#include "platform/Sound.h"

namespace rt {

struct Pcm;

class Mixer {
  public:
    virtual ~Mixer() = default;
    virtual SoundChannelPtr play(std::shared_ptr<const Pcm> pcm, double startMs, double volume) = 0;
    /// Moves virtual time (headless) and posts the ends of plays. Called once a tick.
    virtual void update(int64_t nowMs) = 0;
    /// Synthesised samples of a library sound (cached by name).
    virtual std::shared_ptr<const Pcm> pcm(const std::string& name) = 0;
    virtual void stopAll() = 0;

    /// Waits for a device being opened in the background to be open (or to have failed)
    /// and takes it up; nothing to do otherwise.
    virtual void settleDevice() = 0;

    /// deviceWanted false: never touch an audio device (headless, --mute). inBackground:
    /// a worker thread opens the device (opening, or failing to open, can take a tenth of
    /// a second); until it is there plays run on the clock, then go on from where they are.
    static std::unique_ptr<Mixer> create(bool deviceWanted, bool inBackground = false);
};

}  // namespace rt
