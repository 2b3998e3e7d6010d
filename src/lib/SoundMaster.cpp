/*
 * Registers the sounds of two tables with a MySoundManager, applies the saved mute setting, then
 * passes each later call straight on to that manager. Callers name a sound by its table id.
 * Effects and music are added through separate calls with their own loop settings, and their
 * volumes are switched separately too. The class keeps no play state of its own.
 */
#include "lib/SoundMaster.h"

#include <utility>

#include "game/Main.h"
#include "lib/SaveKey.h"
#include "system/MySoundManager.h"

namespace {
using M = MySoundManager;
// One table row: id is the name callers play the sound by, soundClass the name handed to the
// manager, vol one of its VOLME_ levels.
struct Entry {
    const char* id;
    const char* soundClass;
    int startMs;  ///< lead-in skipped at every start
    double vol;
};
const Entry kEffects[] = {
    {"click", "ClickSound", 0, M::VOLME_30},
    {"click2", "ClickSound2", 0, M::VOLME_30},
    {"dead", "CharaDeadSound", 0, M::VOLME_90},
    {"allSpin", "AllSpinSound", 0, M::VOLME_60},
    {"nobiru", "NobiruSound", 0, M::VOLME_30},
    {"respawn", "RespawnSound", 0, M::VOLME_50},
    {"clearKurukuru", "ClearKurukuruSound", 0, M::VOLME_90},
    {"poison", "PoisonSound", 0, M::VOLME_60},
    {"button", "ButtonSound", 0, M::VOLME_60},
    {"warp", "WarpSound", 0, M::VOLME_40},
    {"nenchaku", "NenchakuSound", 0, M::VOLME_60},
    {"stageMove", "StageMoveSound", 0, M::VOLME_40},
    {"stageUnlock", "StageUnlockSound", 0, M::VOLME_160},
    {"stageSelect", "StageSelectSound", 0, M::VOLME_40},
    {"enshutsu", "EnshutsuSound", 0, M::VOLME_60},
    {"count", "CountSound", 0, M::VOLME_60},
    {"jump", "JumpSound", 0, M::VOLME_40},
    {"hole", "HoleSound", 0, M::VOLME_40},
    {"close", "CloseSound", 0, M::VOLME_60},
};
// Every track skips a lead-in, from 45 ms for main2 to 140 ms for title, while the effects start
// at 0.
const Entry kMusic[] = {
    {"main1", "MainSound", 55, M::VOLME_60},        {"main2", "Main2Sound", 45, M::VOLME_60},
    {"gameover", "GameOverSound", 70, M::VOLME_50}, {"clear", "ClearSound", 70, M::VOLME_50},
    {"title", "TitleSound", 140, M::VOLME_80},      {"select", "SelectSound", 80, M::VOLME_40},
};
}  // namespace

SoundMaster::SoundMaster(Main* main) : manager(std::make_shared<MySoundManager>()) {
    for (const Entry& e : kEffects)
        manager->addSE(e.id, e.soundClass, e.startMs, M::SE_LOOPS, e.vol, true);
    for (const Entry& e : kMusic)
        manager->addBGM(e.id, e.soundClass, e.startMs, M::BGM_LOOPS, e.vol, false);
    // main may be null, as it is by default, or have no store; sound then stays on. std::as_const
    // selects the const operator[], so this lookup does not go through the writable one.
    const bool muted =
        main && main->so && std::as_const(main->so->data)[SaveKey::soundNg].toInt() == 1;
    if (muted) {
        volOffBGM();
        volOffSE();
    } else {
        volOnBGM();
        volOnSE();
    }
}

SoundMaster::~SoundMaster() = default;

void SoundMaster::playBGM(const std::string& id) { manager->playBGM(id); }
void SoundMaster::stopBGM() { manager->stopBGM(); }
void SoundMaster::chudanBGM() { manager->chudanBGM(); }
void SoundMaster::rePlayBGM() { manager->rePlayBGM(); }
void SoundMaster::playSE(const std::string& id) { manager->playSE(id); }
void SoundMaster::stopSEAll() { manager->stopSEAll(); }
void SoundMaster::chudanSEAll() { manager->chudanSEAll(); }
void SoundMaster::rePlaySEAll() { manager->rePlaySEAll(); }
void SoundMaster::volOffBGM() { manager->volOffBGM(); }
void SoundMaster::volOffSE() { manager->volOffSE(); }
void SoundMaster::volOnBGM() { manager->volOnBGM(); }
void SoundMaster::volOnSE() { manager->volOnSE(); }
