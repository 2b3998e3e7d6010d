#pragma once
// Sound playback on the runtime's mixer. A play runs once from a start offset; its end
// is reported between ticks.
#include <functional>
#include <memory>
#include <string>

namespace rt {

struct Pcm;  // mixer-side sample data

class SoundChannel {
  public:
    virtual ~SoundChannel() = default;
    /// Milliseconds from the sound's beginning: where it plays now, or where it was
    /// stopped.
    virtual double position() const = 0;
    virtual void stop() = 0;
    virtual void setVolume(double v) = 0;  ///< factor of the recorded level, 0 to 2.5
    virtual double volume() const = 0;
    virtual bool playing() const = 0;
    std::function<void()> onComplete;  ///< the play reached the end (not called on stop)
};
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

/// A library sound by name (synthesised from its definition on first use).
class Sound {
  public:
    explicit Sound(const std::string& libraryName);  ///< throws AssetError if unknown
    double length() const;                           ///< milliseconds
    /// Plays once from startMs. Returns nullptr when sound is unavailable.
    SoundChannelPtr play(double startMs = 0, double volume = 1);
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::shared_ptr<const Pcm> pcm_;
};

}  // namespace rt
