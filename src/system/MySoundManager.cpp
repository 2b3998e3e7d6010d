/*
 * Keeps effects and music in two id tables and passes play, pause and mute orders on to the
 * sounds. Effects are started independently of each other, while music has one current track,
 * named by nowBGM, which playBGM replaces and stopBGM clears. Pausing leaves nowBGM set, so
 * rePlayBGM finds the same track again.
 */
#include "system/MySoundManager.h"

#include <algorithm>

#include "system/MySound.h"

MySoundManager::MySoundManager() = default;
MySoundManager::~MySoundManager() = default;

void MySoundManager::addSE(const std::string& id, const std::string& soundClass, int startTime,
                           int loops, double vol, bool createNow) {
    if (id.empty() || seArr.count(id)) return;
    seArr[id] =
        std::make_shared<MySound>(soundClass, startTime, loops, std::min(vol, MAX_VOL), createNow);
}

void MySoundManager::addBGM(const std::string& id, const std::string& soundClass, int startTime,
                            int loops, double vol, bool createNow) {
    if (id.empty() || bgmArr.count(id)) return;
    bgmArr[id] =
        std::make_shared<MySound>(soundClass, startTime, loops, std::min(vol, MAX_VOL), createNow);
}

MySound* MySoundManager::se(const std::string& id) const {
    auto it = seArr.find(id);
    return it == seArr.end() ? nullptr : it->second.get();
}

MySound* MySoundManager::bgm(const std::string& id) const {
    auto it = bgmArr.find(id);
    return it == bgmArr.end() ? nullptr : it->second.get();
}

void MySoundManager::playBGM(const std::string& id) {
    if (id == nowBGM) return;  // already current, playing or paused
    // Looked up before the old track is stopped, so an unknown id leaves the current music
    // running.
    MySound* next = bgm(id);
    if (!next) return;
    if (MySound* cur = bgm(nowBGM)) cur->_stop();
    nowBGM = id;
    next->_play();
}

void MySoundManager::stopBGM() {
    if (MySound* cur = bgm(nowBGM)) cur->_stop();
    nowBGM.clear();
}

void MySoundManager::chudanBGM() {
    // _chudan marks even a silent sound as paused; without the playFlg test a finished track would
    // start again on rePlayBGM.
    if (MySound* cur = bgm(nowBGM); cur && cur->playFlg) cur->_chudan();
}

void MySoundManager::rePlayBGM() {
    if (MySound* cur = bgm(nowBGM)) cur->_rePlay();
}

void MySoundManager::playSE(const std::string& id) {
    if (MySound* s = se(id)) s->_play();
}

void MySoundManager::stopSEAll() {
    for (auto& [id, s] : seArr) s->_stop();
}

void MySoundManager::chudanSEAll() {
    for (auto& [id, s] : seArr)
        if (s->playFlg) s->_chudan();
}

void MySoundManager::rePlaySEAll() {
    // _rePlay returns at once for a sound that is not paused, so effects that had ended stay
    // silent.
    for (auto& [id, s] : seArr) s->_rePlay();
}

void MySoundManager::volOffBGM() {
    // Each track is muted, not just the current one, so a registered track started later also
    // begins at volume 0.
    for (auto& [id, s] : bgmArr) s->setMute(true);
}
void MySoundManager::volOffSE() {
    for (auto& [id, s] : seArr) s->setMute(true);
}
void MySoundManager::volOnBGM() {
    for (auto& [id, s] : bgmArr) s->setMute(false);
}
void MySoundManager::volOnSE() {
    for (auto& [id, s] : seArr) s->setMute(false);
}
