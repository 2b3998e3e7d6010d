/*
 * Takes the app through start-up, pause, return and exit. _constract sets the frame rate and
 * display area, _chudan suspends ads, sound and scene and stops the ticks, and _active either
 * reverses that or goes back to the title. Two values link the pause to the return: the stored
 * time of leaving, which gives the length of the absence, and main.fps, which keeps the frame rate
 * while the real one is 0.
 */
#include "system/MainShori.h"

#include <string>
#include <utility>

#include "game/Main.h"
#include "game/TitleScene.h"
#include "lib/InterAdMC.h"
#include "lib/SaveKey.h"
#include "lib/SoundMaster.h"
#include "platform/Runtime.h"
#include "system/AdManager.h"
#include "system/SceneController.h"

namespace {

/// The desktop mixer has no ambient/solo distinction; kept as the point where a mobile
/// build would let other apps' audio mix with ours.
void setAmbientAudio() {}

}  // namespace

int MainShori::unixSec() { return static_cast<int>(rt::Runtime::get().unixTimeMs() / 1000); }

bool MainShori::isIOS() {
    return rt::Runtime::get().device().manufacturer.find("iOS") != std::string::npos;
}

MainShori::DisplaySize MainShori::displaySizeFor(int w, int h, const char* os) {
    DisplaySize d{Main::stageWidth, Main::stageHeight};
    // Windows keeps the design size whatever the screen's shape. A null name skips this test and
    // is sized like the other systems.
    if (os && std::string(os).find("Windows") != std::string::npos) return d;
    if (w <= 0 || h <= 0) return d;
    // Compare h/w with 960/640 exactly, in integers.
    const long long lhs = static_cast<long long>(h) * Main::stageWidth;
    // Cross-multiplying avoids a rounded ratio, and long long keeps the products from overflowing.
    // A 1080 by 1920 screen gives 1228800 against 1036800, so it is taller and its height becomes
    // 1137; a 768 by 1024 screen is wider and its width becomes 720. The other side keeps the
    // design size.
    const long long rhs = static_cast<long long>(w) * Main::stageHeight;
    if (lhs < rhs)  // wider than the design
        d.width = static_cast<int>(static_cast<double>(w) / h * Main::stageHeight);
    else if (lhs > rhs)  // taller than the design
        d.height = static_cast<int>(static_cast<double>(h) / w * Main::stageWidth);
    return d;
}

void MainShori::_constract(Main& main) {
    auto& r = rt::Runtime::get();
    main.fps = static_cast<int>(r.frameRate());
    r.keepAwake = true;
    const auto& dev = r.device();
    DisplaySize d = displaySizeFor(dev.screenWidth, dev.screenHeight, dev.os.c_str());
    main.displayWidth = d.width;
    main.displaynHeight = d.height;
    // The design area stays centred in the widened display.
    auto& stage = r.stage();
    // Half of the extra size goes to each side: a display 720 wide over a design of 640 starts at
    // x = -40.
    stage.displayRect = {-(d.width - Main::stageWidth) / 2.0, -(d.height - Main::stageHeight) / 2.0,
                         static_cast<double>(d.width), static_cast<double>(d.height)};
    if (isIOS()) setAmbientAudio();
}

void MainShori::_chudan(Main& main) {
    auto& r = rt::Runtime::get();
    r.keepAwake = false;
    main.chudanFlg = 1;
    if (main.adManager) main.adManager->_adChudanAll();
    if (main.soundMaster) {
        main.soundMaster->chudanBGM();
        main.soundMaster->chudanSEAll();
    }
    if (main.sceneController) main.sceneController->_chudan();
    if (main.so) {
        main.so->data[SaveKey::lastAppData] = unixSec();
        // Written out at once, because a mobile system may end a background app without further
        // notice.
        main.so->flush();
    }
    // The rate must be read before it is set to 0; the other way round, _active would restore 0
    // and the app would stay still.
    main.fps = static_cast<int>(r.frameRate());
    r.setFrameRate(0);  // no ticks while away
}

void MainShori::_active(Main& main, int chudan_sec) {
    auto& r = rt::Runtime::get();
    main.chudanFlg = 0;
    r.keepAwake = true;
    r.setFrameRate(main.fps);
    if (isIOS()) setAmbientAudio();

    const int last = main.so ? std::as_const(main.so->data)[SaveKey::lastAppData].toInt() : 0;
    // A stored time of 0 means none is known, so the app simply resumes. With the default limit,
    // 899 s away resumes and 900 s restarts.
    if (last != 0 && unixSec() - last >= chudan_sec) {
        // A long absence: start again from the title.
        AdManager* ads = main.adManager.get();
        if (ads && ads->interAdMC) ads->interAdMC->clear();
        if (main.soundMaster) {
            main.soundMaster->stopBGM();
            main.soundMaster->stopSEAll();
        }
        if (ads) {
            ads->_adStopAll();
            ads->zengamenCnt = 0;
        }
        // The old scene is left through toScene and does not get _active on this path.
        if (main.sceneController) main.sceneController->toScene(TitleScene::sceneClass());
        return;
    }

    if (main.soundMaster) {
        main.soundMaster->rePlayBGM();
        main.soundMaster->rePlaySEAll();
    }
    if (main.sceneController) {
        main.sceneController->_active();
        // The return from the push registration's system prompt: nothing more.
        if (main.sceneController->pushCnt > 0) {
            // Cleared so that only this one return is cut short; the managed ads and the
            // interstitial are left as they are.
            main.sceneController->pushCnt = 0;
            return;
        }
    }
    AdManager* ads = main.adManager.get();
    if (!ads) return;
    // Managed ads stay suspended while a full-screen ad is up; closing the interstitial resumes
    // them.
    if (!ads->_is_disp_jishaZengamen() && !ads->_is_disp_jishaWall() && !ads->_is_disp_interAdMC())
        ads->_adActiveAll();
    // Only jishaZengamen holds the interstitial back. With jishaWall on show it may still start,
    // and then takes its place if a page is ready.
    if (!ads->_is_disp_jishaZengamen() && ads->interAdMC && ads->interAdMC->getChudanFukkiOn())
        ads->_start_interAdMC();
}

void MainShori::_exit(Main& main) {
    if (main.so) {
        main.so->data[SaveKey::lastAppData] = unixSec();
        main.so->flush();
    }
    rt::Runtime::get().exit(0);
}
