/*
 * Binds a library name to the mixer's sample data once, at construction, so an unknown name throws
 * there; without data, length reads 0 and play returns nullptr.
 */
#include "platform/Sound.h"

#include "platform/Mixer.h"
#include "platform/Runtime.h"
#include "platform/Synth.h"

namespace rt {

Sound::Sound(const std::string& libraryName) : name_(libraryName) {
    Runtime& r = Runtime::get();
    if (!r.library().hasSound(name_)) throw AssetError("no sound named " + name_);
    pcm_ = r.mixer().pcm(name_);
}

double Sound::length() const { return pcm_ ? pcm_->lengthMs() : 0.0; }

SoundChannelPtr Sound::play(double startMs, double volume) {
    if (!pcm_) return nullptr;
    return Runtime::get().mixer().play(pcm_, startMs, volume);
}

}  // namespace rt
