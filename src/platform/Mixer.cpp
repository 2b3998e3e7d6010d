#include "platform/Mixer.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Runtime.h"
#include "platform/Synth.h"

namespace rt {

namespace {

constexpr int DEVICE_RATE = 22050;  ///< samples per second asked of the device
constexpr int DEVICE_FRAMES = 512;  ///< samples per device callback (about 23 ms)
constexpr double MAX_VOLUME = 2.5;  ///< loudest factor of a recorded level
/// Sounds this long (the music) keep their samples only while they play: the tunes are
/// most of the sound's memory, and one is made again in milliseconds when it plays next.
constexpr double LET_GO_FROM_MS = 2000;

bool letsGo(const Pcm& p) { return p.remakeable() && p.lengthMs() >= LET_GO_FROM_MS; }

class Channel;

/// Sends standard error to /dev/null for its lifetime. Sound libraries (ALSA above all)
/// print screens of diagnostics when there is no sound card; the player gets our one line.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

/// ALSA's diagnostics go nowhere.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

/// Silences ALSA through its own error hook, for a device opened while other threads may
/// write to standard error (QuietStderr would swallow their lines too). The library stays
/// loaded: SDL opens the same one.
void silenceAlsa() {
    void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler")))
        set(&quietAlsa);
}

/// What channels share with their mixer. Channels keep it weakly, so a channel that
/// outlives the runtime's mixer stays safe to use.
struct Core {
    SDL_AudioDeviceID device = 0;  ///< 0: the mixer runs on the runtime's clock only
    int deviceRate = DEVICE_RATE;
    int64_t lastNowMs = 0;                         ///< the clock at the last update
    std::vector<std::shared_ptr<Channel>> active;  ///< plays being mixed
    Channel* delivering = nullptr;                 ///< the play whose end handler runs now

    void lock() {
        if (device) SDL_LockAudioDevice(device);
    }
    void unlock() {
        if (device) SDL_UnlockAudioDevice(device);
    }
    int64_t nowMs() const { return Runtime::exists() ? Runtime::get().getTimer() : lastNowMs; }
};

double clampVolume(double v) {
    if (!(v > 0)) return 0;  // also NaN
    return std::min(v, MAX_VOLUME);
}

class Channel : public SoundChannel {
  public:
    Channel(std::shared_ptr<Core> core, std::shared_ptr<const Pcm> pcm, double startMs, double vol)
        : core_(core), pcm_(std::move(pcm)), startMs_(startMs), volume_(clampVolume(vol)) {
        lengthMs_ = pcm_->lengthMs();
        startClockMs_ = core->nowMs();
        startSample_ = std::min(startMs_, lengthMs_) * pcm_->rate / 1000.0;
        samplePos_ = startSample_;
    }

    double position() const override {
        auto core = core_.lock();
        if (!playing_ || !core) return stoppedAtMs_;
        core->lock();
        double ms = livePosition(*core);
        core->unlock();
        return ms;
    }

    void stop() override {
        // A stop also cancels an end that was already seen but not yet delivered.
        stopped_ = true;
        auto core = core_.lock();
        if (!core) {
            playing_ = false;
            return;
        }
        core->lock();
        if (playing_) stoppedAtMs_ = livePosition(*core);
        playing_ = false;
        // While its end is being delivered, a repeat may still take over its samples.
        if (core->delivering != this) removeFrom(*core);
        core->unlock();
    }

    void setVolume(double v) override {
        auto core = core_.lock();
        if (core) core->lock();
        volume_ = clampVolume(v);
        if (core) core->unlock();
    }
    double volume() const override { return volume_; }
    bool playing() const override { return playing_; }

    /// Main thread, before the play is mixed: it starts once its samples are made, not
    /// in time (the first notes of a tune made again are not lost).
    void holdUntilReady() { holdUntilReady_ = true; }
    bool plays(const Pcm* pcm) const { return pcm_.get() == pcm; }
    const std::shared_ptr<const Pcm>& pcm() const { return pcm_; }

    /// Device thread, under the device lock: adds this play to out.
    void mixInto(float* out, int frames, int deviceRate) {
        const double step = static_cast<double>(pcm_->rate) / deviceRate;
        if (!pcm_->ready()) {
            if (holdUntilReady_) return;
            // Still being synthesised (a few milliseconds after the sound was first made):
            // silent until then, in time all the same.
            const double size = static_cast<double>(pcm_->frames);
            samplePos_ += step * frames;
            if (samplePos_ >= size) {
                reachedEnd_ = true;
                if (repeats_ && startSample_ < size) samplePos_ = startSample_;
            }
            return;
        }
        const auto& s = pcm_->samples();
        // Past the samples kept, the sound is silent until its length.
        const double size = static_cast<double>(std::max(pcm_->frames, s.size()));
        for (int i = 0; i < frames; ++i) {
            if (samplePos_ >= size) {
                reachedEnd_ = true;
                if (!repeats_ || startSample_ >= size) return;
                // A sound that the game repeats from its start offset whenever it ends
                // goes on from there at once; the repeat takes these samples over.
                samplePos_ = startSample_ + (samplePos_ - size);
            }
            size_t k = static_cast<size_t>(samplePos_);
            double frac = samplePos_ - k;
            double a = k < s.size() ? s[k] / Pcm::kFullScale : 0.0;
            double b = k + 1 < s.size() ? s[k + 1] / Pcm::kFullScale : 0.0;
            out[i] += static_cast<float>((a + (b - a) * frac) * volume_);
            samplePos_ += step;
        }
        if (samplePos_ >= size) reachedEnd_ = true;
    }

    /// Main thread, under the lock: has the play reached the end by nowMs?
    bool ended(const Core& core, int64_t nowMs) const {
        if (!playing_ || finished_) return false;
        if (core.device) return reachedEnd_;
        return startMs_ + static_cast<double>(nowMs - startClockMs_) >= lengthMs_;
    }

    /// Main thread, under the lock: the play is over; its end is delivered later.
    void finish() {
        finished_ = true;
        playing_ = false;
        stoppedAtMs_ = lengthMs_;
    }
    bool stoppedByCaller() const { return stopped_; }

    /// Main thread, under the lock: does a new play of pcm from startMs repeat this one?
    bool repeatedBy(const Pcm* pcm, double startMs) const {
        return pcm == pcm_.get() && startMs == startMs_;
    }
    /// Main thread, under the lock: this play repeats `previous` (whose end is being
    /// delivered): it takes over the samples that already went on past the end.
    void continueFrom(Channel& previous, Core& core) {
        repeats_ = true;
        if (previous.finished_ && previous.repeats_ && previous.reachedEnd_ &&
            previous.inList(core)) {
            samplePos_ = previous.samplePos_;
            previous.removeFrom(core);
        }
    }

    /// Main thread, before a device opened late starts: the play goes on from where the
    /// clock has taken it.
    void takeToDevice(int64_t nowMs) {
        double ms =
            std::clamp(startMs_ + static_cast<double>(nowMs - startClockMs_), 0.0, lengthMs_);
        samplePos_ = ms * pcm_->rate / 1000.0;
    }

    bool inList(const Core& core) const {
        for (auto& c : core.active)
            if (c.get() == this) return true;
        return false;
    }
    void removeFrom(Core& core) {
        auto& a = core.active;
        a.erase(std::remove_if(a.begin(), a.end(), [this](auto& c) { return c.get() == this; }),
                a.end());
    }

  private:
    double livePosition(const Core& core) const {
        double ms;
        if (core.device)
            ms = samplePos_ * 1000.0 / pcm_->rate;
        else
            ms = startMs_ + static_cast<double>(core.nowMs() - startClockMs_);
        return std::clamp(ms, 0.0, lengthMs_);
    }

    std::weak_ptr<Core> core_;
    std::shared_ptr<const Pcm> pcm_;
    double startMs_;          ///< where in the sound the play began
    double lengthMs_ = 0;     ///< the sound's length
    int64_t startClockMs_;    ///< the runtime clock when the play began (clock mode)
    double startSample_ = 0;  ///< startMs_ in samples of the sound
    double samplePos_ = 0;    ///< next sample to play (device mode; device thread)
    double volume_;           ///< read by the device thread under the lock
    bool playing_ = true;
    bool finished_ = false;    ///< its end was seen (and posted)
    bool stopped_ = false;     ///< stopped by a caller: no end is delivered
    bool reachedEnd_ = false;  ///< device thread played the last sample
    bool repeats_ = false;     ///< a repeat of an earlier play: goes on past its end
    bool holdUntilReady_ = false;
    double stoppedAtMs_ = 0;
};

/// A worker thread that synthesises the samples of sounds in the order they were made.
class Synthesizer {
  public:
    ~Synthesizer() {
        {
            std::lock_guard<std::mutex> g(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void add(std::shared_ptr<const Pcm> p) {
        {
            std::lock_guard<std::mutex> g(mutex_);
            queue_.push_back(std::move(p));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lk(mutex_);
        while (true) {
            wake_.wait(lk, [this] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            auto p = std::move(queue_.front());
            queue_.pop_front();
            lk.unlock();
            p->samples();
            lk.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<const Pcm>> queue_;
    bool quit_ = false;
    std::thread thread_;
};

class SoftMixer : public Mixer {
  public:
    SoftMixer() : core_(std::make_shared<Core>()) {}

    ~SoftMixer() override {
        settleDevice();
        stopAll();
        if (core_->device) {
            SDL_CloseAudioDevice(core_->device);
            core_->device = 0;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    /// Opens the sound device; on failure prints one warning and stays on the clock.
    void openDevice() {
        Opened o;
        {
            QuietStderr quiet;
            o = openOn(core_.get());
        }
        adopt(o);
    }

    /// Opens the sound device on a worker thread; update() takes it up once it is there.
    void openInBackground() {
        silenceAlsa();
        opener_ = std::thread([this] {
            opened_ = openOn(core_.get());
            // SDL's per-thread data (its error text) of a thread it did not make.
            SDL_TLSCleanup();
            openerDone_.store(true, std::memory_order_release);
        });
    }

    void settleDevice() override {
        if (!opener_.joinable()) return;
        opener_.join();
        adopt(opened_);
    }
    SoundChannelPtr play(std::shared_ptr<const Pcm> pcm, double startMs, double volume) override {
        if (!pcm) return nullptr;
        if (!(startMs > 0)) startMs = 0;
        auto ch = std::make_shared<Channel>(core_, pcm, startMs, volume);
        if (core_->device && !pcm->ready()) {
            if (letsGo(*pcm)) ch->holdUntilReady();
            synthesizer_.add(pcm);
        }
        core_->lock();
        // A play made by the end handler of a play of the same sound from the same offset
        // is a repeat (a music track): it and its own repeats go on without a gap.
        if (core_->delivering && core_->delivering->repeatedBy(pcm.get(), startMs))
            ch->continueFrom(*core_->delivering, *core_);
        core_->active.push_back(ch);
        core_->unlock();
        return ch;
    }

    void update(int64_t nowMs) override {
        core_->lastNowMs = nowMs;
        if (opener_.joinable() && openerDone_.load(std::memory_order_acquire)) settleDevice();
        std::vector<std::shared_ptr<Channel>> done;
        core_->lock();
        auto& a = core_->active;
        for (auto it = a.begin(); it != a.end();) {
            if ((*it)->ended(*core_, nowMs)) {
                (*it)->finish();
                done.push_back(*it);
                // On a device a play stays in the mix until its end has been delivered, so
                // that a repeat can take over what went on past the end.
                if (core_->device) {
                    ++it;
                    continue;
                }
                it = a.erase(it);
            } else {
                ++it;
            }
        }
        if (core_->device) letGoIdleMusic();
        core_->unlock();
        for (auto& ch : done) {
            std::weak_ptr<Core> weak = core_;
            Runtime::get().post([ch, weak] {
                auto core = weak.lock();
                if (!ch->stoppedByCaller() && ch->onComplete) {
                    auto fn = ch->onComplete;  // the handler may replace itself
                    if (core) core->delivering = ch.get();
                    fn();
                    if (core) core->delivering = nullptr;
                }
                // Samples that went on past the end and were not taken over stop here.
                if (core) {
                    core->lock();
                    ch->removeFrom(*core);
                    core->unlock();
                }
            });
        }
    }

    std::shared_ptr<const Pcm> pcm(const std::string& name) override {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        const SoundDef* def = Runtime::get().library().sound(name);
        if (!def) return nullptr;
        std::shared_ptr<const Pcm> p = Synth::prepare(*def);
        cache_.emplace(name, p);
        // Without a device only the length counts; with one the samples are made off the
        // main thread, so that making a sound never holds up a frame (music when it plays).
        if (core_->device && !letsGo(*p)) synthesizer_.add(p);
        return p;
    }

    void stopAll() override {
        core_->lock();
        auto playing = core_->active;
        core_->unlock();
        for (auto& ch : playing) ch->stop();
    }

  private:
    /// Main thread, under the lock: music that no play is mixing lets its samples go.
    void letGoIdleMusic() {
        for (auto& entry : cache_) {
            // A named reference, not a structured binding: clang 14 cannot capture those.
            auto& p = entry.second;
            if (!letsGo(*p) || !p->ready()) continue;
            bool playing = std::any_of(core_->active.begin(), core_->active.end(),
                                       [&](const auto& ch) { return ch->plays(p.get()); });
            if (!playing) p->release();
        }
    }

    /// A device as the opener left it (0 and the reason when there is none).
    struct Opened {
        SDL_AudioDeviceID device = 0;
        int rate = DEVICE_RATE;
        std::string why;
    };

    /// Opens the device, paused; touches nothing of the mixer's (any thread).
    static Opened openOn(Core* core) {
        Opened o;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            o.why = SDL_GetError();
            return o;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = DEVICE_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = DEVICE_FRAMES;
        want.callback = &SoftMixer::callback;
        want.userdata = core;
        // No allowed changes: SDL converts to whatever the hardware wants.
        o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (o.device == 0) {
            o.why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return o;
        }
        if (have.freq > 0) o.rate = have.freq;
        return o;
    }

    /// Main thread: starts an opened device; plays made before it go on from where they are.
    void adopt(const Opened& o) {
        if (o.device == 0) {
            std::cerr << "kelvara: no audio device (" << o.why << "); playing without sound\n";
            return;
        }
        int64_t now = core_->nowMs();
        for (auto& ch : core_->active) ch->takeToDevice(now);
        core_->device = o.device;
        core_->deviceRate = o.rate;
        for (auto& [name, p] : cache_)
            if (!p->ready() && !letsGo(*p)) synthesizer_.add(p);
        for (auto& ch : core_->active)
            if (!ch->pcm()->ready()) synthesizer_.add(ch->pcm());
        SDL_PauseAudioDevice(o.device, 0);
    }

    static void callback(void* user, Uint8* stream, int len) {
        auto* core = static_cast<Core*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        int frames = len / static_cast<int>(sizeof(float));
        std::fill(out, out + frames, 0.0f);
        for (auto& ch : core->active) ch->mixInto(out, frames, core->deviceRate);
        for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    std::shared_ptr<Core> core_;
    std::map<std::string, std::shared_ptr<const Pcm>> cache_;
    std::thread opener_;  ///< opens the device in the background
    std::atomic<bool> openerDone_{false};
    Opened opened_;            ///< what the opener made; read after it is done
    Synthesizer synthesizer_;  ///< last member: its thread stops first
};

}  // namespace

std::unique_ptr<Mixer> Mixer::create(bool deviceWanted, bool inBackground) {
    auto m = std::make_unique<SoftMixer>();
    if (deviceWanted && inBackground)
        m->openInBackground();
    else if (deviceWanted)
        m->openDevice();
    return m;
}

}  // namespace rt
