/*
 * Plays one library sound a set number of times and remembers where it was halted. _play and
 * _rePlay both go through playFrom, which replaces the channel and hooks onEnd to its completion;
 * onEnd then calls playFrom again or ends the run. _stop keeps the halted channel, so a channel
 * being present does not mean that something is playing.
 */
#include "system/MySound.h"

#include <algorithm>
#include <cstdio>

MySound::MySound(const std::string& cls, int start, int loopCount, double vol, bool createNow)
    : soundClass(cls), startTime(start), loops(std::max(1, loopCount)), defVol(vol) {
    if (createNow) ensureSound();
}

MySound::~MySound() {
    // The completion handler captures this, so it is cleared in case the channel outlives the
    // object.
    if (channel) {
        channel->onComplete = nullptr;
        channel->stop();
    }
}

void MySound::ensureSound() {
    if (sound || missing_) return;
    try {
        sound = std::make_unique<rt::Sound>(soundClass);
    } catch (const std::exception& e) {
        missing_ = true;
        std::fprintf(stderr, "kelvara: sound %s unavailable: %s\n", soundClass.c_str(), e.what());
    }
}

void MySound::playFrom(double ms) {
    ensureSound();
    if (channel) {
        channel->onComplete = nullptr;  // a cut-off play does not count as ended
        channel->stop();
        channel.reset();
    }
    if (!sound) return;
    channel = sound->play(ms, muteFlg ? 0.0 : defVol);
    if (!channel) return;
    playFlg = 1;
    channel->onComplete = [this] { onEnd(); };
}

void MySound::onEnd() {
    ++loopCnt;
    if (loopCnt < loops) {
        playFrom(startTime);  // every repetition skips the lead-in again
        return;
    }
    playFlg = 0;
    channel.reset();
}

void MySound::_play() {
    chudanFlg = 0;
    loopCnt = 0;
    playFrom(startTime);
}

void MySound::_stop() {
    playFlg = 0;
    chudanFlg = 0;
    loopCnt = 0;
    if (channel) {
        pausePosition = static_cast<int>(channel->position());
        channel->onComplete = nullptr;
        channel->stop();
    }
}

void MySound::_chudan() {
    // _stop records the position but clears chudanFlg, so the flag is set after it.
    _stop();
    chudanFlg = 1;
}

void MySound::_rePlay() {
    if (!chudanFlg) return;
    chudanFlg = 0;
    // With loops 3, the resumed rest counts as the first of three plays.
    loopCnt = 0;
    playFrom(pausePosition < 0 ? startTime : pausePosition);
}

void MySound::setMute(bool mute) {
    muteFlg = mute ? 1 : 0;
    if (channel && playFlg) channel->setVolume(muteFlg ? 0.0 : defVol);
}
