#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "TestRuntime.h"
#include "platform/Mixer.h"
#include "platform/Sound.h"
#include "platform/Synth.h"

using rt::Sound;

namespace {

struct LibrarySound {
    const char* name;
    bool music;
    double startMs;  ///< where the game starts every play of it
};

const LibrarySound kSounds[] = {
    {"ClickSound", false, 0},         {"ClickSound2", false, 0},      {"CharaDeadSound", false, 0},
    {"AllSpinSound", false, 0},       {"NobiruSound", false, 0},      {"RespawnSound", false, 0},
    {"ClearKurukuruSound", false, 0}, {"PoisonSound", false, 0},      {"ButtonSound", false, 0},
    {"WarpSound", false, 0},          {"NenchakuSound", false, 0},    {"StageMoveSound", false, 0},
    {"StageUnlockSound", false, 0},   {"StageSelectSound", false, 0}, {"EnshutsuSound", false, 0},
    {"CountSound", false, 0},         {"JumpSound", false, 0},        {"HoleSound", false, 0},
    {"CloseSound", false, 0},         {"MainSound", true, 55},        {"Main2Sound", true, 45},
    {"GameOverSound", true, 70},      {"ClearSound", true, 70},       {"TitleSound", true, 140},
    {"SelectSound", true, 80},
};

double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    // Past the samples kept, a sound is silent.
    for (size_t i = from; i < std::min(to, s.size()); ++i) {
        double v = s[i] / rt::Pcm::kFullScale;
        sum += v * v;
    }
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

std::shared_ptr<rt::Pcm> synth(const std::string& body) {
    rt::SoundDef d;
    d.name = "T";
    d.file = "t.snd";
    d.line = 10;
    std::string line;
    for (char c : body + "\n") {
        if (c == '\n') {
            d.lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return rt::Synth::render(d);
}

int zeroCrossings(const rt::Pcm& p, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < std::min(to, p.samples().size()); ++i)
        if ((p.samples()[i - 1] < 0) != (p.samples()[i] < 0)) ++n;
    return n;
}

// Feeds the device from the virtual clock until `done()` holds, for at most `seconds` of wall
// time: a bound for a device that never plays, not a speed check.
template <class Done>
void pumpUntil(rt::Mixer& m, rt::Runtime& r, Done done, int seconds, int sleepMs) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        m.update(r.getTimer());
        r.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
}

}  // namespace

TEST(SoundTest, EveryLibrarySoundSynthesisesAudiblyAndDistinctly) {
    TestRuntime rt;
    std::set<std::vector<int16_t>> distinct;
    for (const auto& s : kSounds) {
        SCOPED_TRACE(s.name);
        Sound snd(s.name);
        auto pcm = rt->mixer().pcm(s.name);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm, rt->mixer().pcm(s.name)) << "samples are cached by name";
        EXPECT_DOUBLE_EQ(snd.length(), pcm->lengthMs());
        const auto& x = pcm->samples();
        // The length worked out before synthesis holds what sounds; the silence after it
        // is not kept.
        EXPECT_LE(x.size(), pcm->frames);
        EXPECT_NE(x.back(), 0);
        size_t lead = size_t(s.startMs * pcm->rate / 1000);
        if (s.music) {
            EXPECT_GE(snd.length(), s.startMs + 8000);
            EXPECT_LE(snd.length(), s.startMs + 20000);
            // Every repeat skips the first startMs: nothing may sound there.
            EXPECT_EQ(rms(x, 0, lead), 0.0);
        } else {
            EXPECT_LE(snd.length(), 2500) << "an effect is short";
        }
        EXPECT_GT(rms(x, lead, x.size()), 0.02) << "audible";
        size_t clipped = 0;
        for (int16_t v : x) clipped += std::abs(v / rt::Pcm::kFullScale) >= 0.999;
        EXPECT_LE(clipped, x.size() / 1000) << "hardly clipped";
        distinct.insert(x);
    }
    EXPECT_EQ(distinct.size(), std::size(kSounds)) << "every sound is its own";
    EXPECT_THROW(Sound("NoSuchSound"), rt::AssetError);
}

TEST(SoundTest, SynthesiserLengthsAndPitches) {
    struct Case {
        const char* body;
        double lengthMs;
    };
    const Case cases[] = {
        {"tone 440 250ms", 250 + 80},  // default release rings on
        {"env 1 0 1 0\ntone 440 250ms", 250 + 3},
        {"tempo 60\nnotes 1 C4 - D4:2", 4000 + 80},
        {"repeat 3 {\n  repeat 2 {\n    tone 440 100ms\n  }\n}", 600 + 80},
        {"voice\ntone 440 1s\nvoice\nat 2s\ntone 220 1/2", 2250 + 80},
        {"chord 1 C4 E4:3 G4\ntone 440 10ms", 1510 + 80},
        {"length 1s\ntone 440 3s", 1000},
        {"lead 100ms\nlength 2\nloop\ntone 440 5s", 100 + 1000},
        {"tone 440 1.5s", 1500 + 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto p = synth(c.body);
        EXPECT_NEAR(p->lengthMs(), c.lengthMs, 0.1);
    }

    // One second of a held sine: a tone of f Hz crosses zero 2 f times.
    struct Pitch {
        const char* body;
        double hz;
    };
    const Pitch pitches[] = {
        {"env 1 0 1 0\ntone 440 1s", 440},
        {"env 1 0 1 0\ntone A4 1s", 440},
        {"env 1 0 1 0\ntone C4 1s", 261.63},
        {"env 1 0 1 0\ntone C#5 1s", 554.37},
        {"env 1 0 1 0\ntone Bb3 1s", 233.08},
        {"env 1 0 1 0\ntranspose 12\ntone A3 1s", 440},
        {"rate 44100\nenv 1 0 1 0\ntone 1000 1s", 1000},
    };
    for (const auto& c : pitches) {
        SCOPED_TRACE(c.body);
        auto p = synth(c.body);
        EXPECT_NEAR(zeroCrossings(*p, 0, size_t(p->rate)) / 2.0, c.hz, 2.0);
    }
    // A slide from C4 to C5 starts near the first and ends near the second.
    auto slide = synth("env 1 0 1 0\ntone C4>C5 2s");
    int r = slide->rate;
    EXPECT_NEAR(zeroCrossings(*slide, 0, r / 10) * 5.0, 266, 20);
    EXPECT_NEAR(zeroCrossings(*slide, 19 * r / 10, 2 * r) * 5.0, 510, 30);
}

TEST(SoundTest, LoopWrapsTailsToWhereRepeatsStart) {
    // A note that rings past the end is heard again right after the lead.
    auto p = synth("lead 100ms\nlength 1s\nloop\nenv 1 0 1 400\nat 900ms\ntone 440 100ms");
    size_t lead = size_t(0.1 * p->rate);
    EXPECT_EQ(rms(p->samples(), 0, lead), 0.0);
    EXPECT_GT(rms(p->samples(), lead, lead + size_t(0.2 * p->rate)), 0.05);
    EXPECT_EQ(rms(p->samples(), lead + size_t(0.45 * p->rate), lead + size_t(0.85 * p->rate)), 0.0);
}

TEST(SoundTest, BadDefinitionNamesFileAndLine) {
    struct Case {
        const char* body;
        int line;  ///< line of the definition's text; the header is line 10
        const char* words;
    };
    const Case cases[] = {
        {"wave sine\nwave sqare", 12, "unknown wave"},
        {"tone 440", 11, "tone PITCH DUR"},
        {"notes 1 C4 H4", 11, "bad note"},
        {"tone 440 1x", 11, "bad duration"},
        {"repeat 2 {\ntone 440 1", 11, "without '}'"},
        {"}", 11, "without repeat"},
        {"rate 1000\ntone 440 1", 11, "rate"},
        {"loop\ntone 440 1", 10, "loop needs a length"},
        {"", 10, "no notes"},
        {"env 5 5 2 5", 11, "sustain"},
        {"frobnicate 3", 11, "unknown command"},
        {"tone 440 61s", 11, "out of range"},
        {"repeat 1000 {\nrepeat 1000 {\ntone 440 1ms\n}\n}", 11, "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            synth(c.body);
            ADD_FAILURE() << "accepted";
        } catch (const rt::AssetError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("t.snd:" + std::to_string(c.line) + ":"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.words), std::string::npos) << msg;
        }
    }
}

TEST(SoundTest, PlayFollowsTheVirtualClockFromItsStartOffset) {
    TestRuntime rt;
    Sound s("StageUnlockSound");
    ASSERT_GT(s.length(), 500);
    auto ch = s.play(100, 1.6);
    ASSERT_TRUE(ch);
    int64_t t0 = rt->getTimer();
    EXPECT_TRUE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->position(), 100);
    EXPECT_DOUBLE_EQ(ch->volume(), 1.6);
    rt.run(5);
    EXPECT_DOUBLE_EQ(ch->position(), 100 + double(rt->getTimer() - t0));

    // Volume changes while playing, within 0 to 2.5.
    struct Vol {
        double asked, got;
    };
    for (Vol v : {Vol{0.3, 0.3}, Vol{2.5, 2.5}, Vol{3, 2.5}, Vol{-1, 0}, Vol{NAN, 0}}) {
        ch->setVolume(v.asked);
        EXPECT_DOUBLE_EQ(ch->volume(), v.got) << v.asked;
    }
    EXPECT_TRUE(ch->playing());

    bool completed = false;
    ch->onComplete = [&] { completed = true; };
    ch->stop();
    double at = 100 + double(rt->getTimer() - t0);
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->position(), at);
    rt.run(100);
    EXPECT_DOUBLE_EQ(ch->position(), at) << "a stopped play keeps its position";
    EXPECT_FALSE(completed) << "no end event after a stop";

    // Resuming from the stop position is a play from that offset.
    auto again = s.play(ch->position(), 1);
    EXPECT_DOUBLE_EQ(again->position(), at);
}

TEST(SoundTest, EndOfPlayArrivesBetweenTicks) {
    TestRuntime rt;
    Sound s("CountSound");
    struct Case {
        double startMs;
        double volume;
    };
    // From the beginning, from the middle, from past the end (ends at once), and silent.
    for (Case c : {Case{0, 0.6}, Case{s.length() / 2, 1}, Case{s.length() + 50, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.startMs);
        auto ch = s.play(c.startMs, c.volume);
        int64_t t0 = rt->getTimer();
        double endAt = double(t0) + std::max(0.0, s.length() - c.startMs);
        int calls = 0;
        int64_t calledAt = -1;
        bool inTick = false, calledInTick = false;
        auto id = rt->addFrameListener([&] { inTick = true; });
        ch->onComplete = [&] {
            ++calls;
            calledAt = rt->getTimer();
            calledInTick = inTick;
        };
        for (int i = 0; i < 40 && calls == 0; ++i) {
            inTick = false;
            rt.run(1);
            inTick = false;
        }
        rt->removeFrameListener(id);
        rt.run(10);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(calledInTick);
        EXPECT_GE(double(calledAt), endAt);
        EXPECT_LT(double(calledAt), endAt + 1000.0 / rt->frameRate() + 1);
        EXPECT_FALSE(ch->playing());
        EXPECT_DOUBLE_EQ(ch->position(), s.length());
    }
}

TEST(SoundTest, StopCancelsAnEndNotYetDelivered) {
    TestRuntime rt;
    Sound s("ClickSound");
    auto ch = s.play(0, 1);
    bool completed = false;
    ch->onComplete = [&] { completed = true; };
    rt->advanceClock(int64_t(s.length()) + 1);  // the end is seen and posted ...
    ch->stop();                                 // ... and the game stops the sound first
    rt->runPending();
    EXPECT_FALSE(completed);
    EXPECT_DOUBLE_EQ(ch->position(), s.length());

    // stopAll stops every play; their positions stay.
    auto a = s.play(10, 1), b = Sound("MainSound").play(55, 1);
    rt.run(1);
    rt->mixer().stopAll();
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
    EXPECT_GT(b->position(), 55);
}

TEST(SoundTest, ChannelOutlivingTheRuntimeIsSafe) {
    rt::SoundChannelPtr ch;
    {
        TestRuntime rt;
        ch = Sound("MainSound").play(55, 1);
        rt.run(3);
    }
    ch->stop();
    ch->setVolume(1);
    EXPECT_GE(ch->position(), 55);
}

TEST(SoundTest, DeviceFallbacksStillPlay) {
    TestRuntime rt;
    // No driver by that name: one warning line, then the mixer runs on the clock.
    {
        setenv("SDL_AUDIODRIVER", "kelvara-no-such-driver", 1);
        testing::internal::CaptureStderr();
        auto m = rt::Mixer::create(true);
        std::string err = testing::internal::GetCapturedStderr();
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        auto ch = m->play(rt->mixer().pcm("CountSound"), 20, 1);
        int64_t t0 = rt->getTimer();
        rt.run(2);
        EXPECT_DOUBLE_EQ(ch->position(), 20 + double(rt->getTimer() - t0));
    }
    // SDL's silent driver: a real device thread consumes the samples.
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        testing::internal::CaptureStderr();
        auto m = rt::Mixer::create(true);
        std::string err = testing::internal::GetCapturedStderr();
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(err, "");
        auto ch = m->play(rt->mixer().pcm("ClickSound"), 10, 1);
        bool completed = false;
        ch->onComplete = [&] { completed = true; };
        EXPECT_GE(ch->position(), 10);
        pumpUntil(
            *m, *rt, [&] { return completed; }, 10, 5);
        EXPECT_TRUE(completed);
        EXPECT_DOUBLE_EQ(ch->position(), rt->mixer().pcm("ClickSound")->lengthMs());
    }
}

TEST(SoundTest, DeviceOpenedInBackgroundTakesOverPlaysInTime) {
    TestRuntime rt;
    // No driver by that name: the warning comes once the opener has failed.
    {
        setenv("SDL_AUDIODRIVER", "kelvara-no-such-driver", 1);
        testing::internal::CaptureStderr();
        auto m = rt::Mixer::create(true, true);
        auto ch = m->play(rt->mixer().pcm("CountSound"), 20, 1);
        int64_t t0 = rt->getTimer();
        m->settleDevice();
        std::string err = testing::internal::GetCapturedStderr();
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        rt.run(2);
        EXPECT_DOUBLE_EQ(ch->position(), 20 + double(rt->getTimer() - t0));
    }
    // A play made before the device is there goes on from where the clock took it, and
    // the device plays it out.
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto m = rt::Mixer::create(true, true);
        auto pcm = m->pcm("ClickSound");
        auto ch = m->play(pcm, 10, 1);
        bool completed = false;
        ch->onComplete = [&] { completed = true; };
        rt.run(1);
        double before = ch->position();
        m->settleDevice();
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_GE(ch->position(), before);
        pumpUntil(
            *m, *rt, [&] { return completed; }, 10, 5);
        EXPECT_TRUE(completed);
        EXPECT_DOUBLE_EQ(ch->position(), pcm->lengthMs());
    }
}

TEST(SoundTest, RepeatsOfAPlayOnADeviceJoinWithoutAGap) {
    TestRuntime rt;
    // SDL's file driver writes what the device would play (float samples at our rate).
    std::string out = rt.saveDir + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto m = rt::Mixer::create(true);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    // 100 ms of a steady level, repeated from 20 ms whenever it ends, as music is.
    auto pcm = rt::Pcm::of(22050, std::vector<float>(2205, 0.5f));
    const int kPlays = 8;
    int ended = 0;
    rt::SoundChannelPtr ch;
    std::function<void()> again = [&] {
        if (++ended >= kPlays) return;
        ch->onComplete = nullptr;
        ch->stop();
        ch = m->play(pcm, 20, 1);
        ch->onComplete = again;
    };
    ch = m->play(pcm, 20, 1);
    ch->onComplete = again;
    pumpUntil(
        *m, *rt, [&] { return ended >= kPlays; }, 20, 3);
    ASSERT_EQ(ended, kPlays);
    m.reset();  // closes the device and its file

    std::ifstream in(out, std::ios::binary);
    std::vector<float> x;
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) x.push_back(v);
    // Runs of sound and of silence: the first repeat may start late (nothing told the
    // device it would come), every later one follows its play without a break.
    std::vector<size_t> sounding;
    bool on = false;
    for (float v : x) {
        bool now = std::fabs(v - 0.5f) < 1e-4f;
        if (now && !on) sounding.push_back(0);
        if (now) ++sounding.back();
        on = now;
    }
    ASSERT_GE(sounding.size(), 1u);
    ASSERT_LE(sounding.size(), 2u) << "a gap between repeats";
    size_t total = 0;
    for (size_t n : sounding) total += n;
    // Eight plays of 80 ms each (100 ms from 20 ms); the last one's samples may be cut
    // by less than a device buffer when the mixer closes.
    EXPECT_GE(total, size_t(7 * 1764));
    EXPECT_LE(total, size_t(8 * 1764 + 512));
}

TEST(SoundTest, MusicKeepsItsSamplesOnlyWhilePlaying) {
    TestRuntime rt;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto m = rt::Mixer::create(true);
    unsetenv("SDL_AUDIODRIVER");
    auto tune = m->pcm("MainSound"), click = m->pcm("ClickSound");
    pumpUntil(
        *m, *rt, [&] { return click->ready(); }, 10, 5);
    EXPECT_TRUE(click->ready());  // effects are made as soon as they are known
    EXPECT_FALSE(tune->ready());  // music when it plays

    auto ch = m->play(tune, 55, 1);
    pumpUntil(
        *m, *rt, [&] { return tune->ready(); }, 10, 5);
    ASSERT_TRUE(tune->ready());
    const std::vector<int16_t> made = tune->samples();
    ch->stop();
    m->update(rt->getTimer());
    EXPECT_FALSE(tune->ready());  // no play mixes it: its samples went
    EXPECT_TRUE(click->ready());

    // Played again, it gets the same samples made anew.
    auto again = m->play(tune, 55, 1);
    pumpUntil(
        *m, *rt, [&] { return tune->ready(); }, 10, 5);
    ASSERT_TRUE(tune->ready());
    EXPECT_EQ(tune->samples(), made);
    again->stop();
}
