/*
 * Switches between registered scenes behind a cover and keeps up to two covered scenes to return
 * to. The public switch methods only rearrange the scene slots and tell scenes to stop;
 * startChange then raises the cover and installs fpsCheck as a frame listener. fpsCheck calls
 * swapScenes once the cover hides the screen, waits for a steady frame rate and a free ad slot,
 * and finally starts or resumes the target scene. changeDiv carries the kind of switch from the
 * first step to the last.
 */
#include "system/SceneController.h"

#include <cmath>
#include <utility>

#include "game/Loading.h"
#include "game/Main.h"
#include "lib/InterAdMC.h"
#include "lib/SaveKey.h"
#include "platform/Runtime.h"
#include "system/AdManager.h"
#include "system/LsPushIOS.h"
#include "system/MainShori.h"

namespace {

std::string notRegistered(const SceneClass& c) {
    return std::string("★ERROR:") + (c.name ? c.name : "?") +
           "はシーンコントローラーに登録されていません！！";
}

}  // namespace

SceneController::SceneController(Main* m, AdManager* ads)
    : main(m), adManager(ads), loading(std::make_shared<Loading>()) {
    setClassName("SceneController");
}

SceneController::~SceneController() {
    // The listener captures this, so it must go with the controller, unless the runtime has
    // already been torn down.
    if (checkListener_ && rt::Runtime::exists())
        rt::Runtime::get().removeFrameListener(checkListener_);
}

// Only the address is stored, so c must outlive the controller.
void SceneController::registScence(const SceneClass& c) { sceneArr.push_back(&c); }

// The percentage becomes a share, 80 giving 0.8; the divisor is a double because an integer
// division would give 0.
void SceneController::set_fps_ok_per(int per) { def_fps_ok_per = per / 100.0; }
void SceneController::set_fps_ok_sec(double sec) { def_fps_ok_sec = sec; }
void SceneController::onetime_set_fps_ok_per(int per) { onetime_fps_ok_per = per / 100.0; }
void SceneController::onetime_set_fps_ok_sec(double sec) { onetime_fps_ok_sec = sec; }

bool SceneController::isRegistered(const SceneClass& c) const {
    // Compared by address, so another SceneClass with the same name does not count as registered.
    for (const SceneClass* r : sceneArr)
        if (r == &c) return true;
    return false;
}

void SceneController::countSceneChange() {
    InterAdMC* inter = adManager ? adManager->interAdMC.get() : nullptr;
    // Without a current scene there is nothing to switch from, so the first scene is not counted.
    // The callers set interAD_display beforehand because it is read here.
    if (targetScene && inter && inter->getSceneChangeOn() && interAD_display)
        inter->interAdCntAdd();
}

void SceneController::toScene(const SceneClass& c, bool flag) {
    // Refused before anything changes, so the running scene is kept.
    if (!isRegistered(c)) throw SceneControllerError(notRegistered(c));
    changeDiv = CHANGE_PLAIN;
    interAD_display = flag;
    countSceneChange();
    // beforeScene keeps the old scene alive until swapScenes deletes it under the cover.
    // targetScene is empty if a switch has not yet built its scene, and then beforeScene keeps
    // what it held.
    if (targetScene) {
        beforeClass = targetClass;
        beforeScene = targetScene;
        beforeScene->_remove();
    }
    if (taikiScene) taikiScene->_remove();
    if (taikiScene2) taikiScene2->_remove();
    targetClass = &c;
    targetScene = nullptr;
    startChange();
}

void SceneController::addScene(const SceneClass& c, bool flag) {
    // Both checks come before any slot changes, so a throw leaves the stack as it was.
    if (taikiScene2) throw SceneControllerError("★ERROR:addSceneは二回まで！！！");
    if (!isRegistered(c)) throw SceneControllerError(notRegistered(c));
    changeDiv = CHANGE_PUSH;
    interAD_display = flag;
    countSceneChange();
    // The older covered scene moves to the second slot, leaving the first for the one covered
    // last. With A current, adding B and then C gives taikiScene B and taikiScene2 A.
    if (taikiScene) {
        taikiClass2 = taikiClass;
        taikiScene2 = taikiScene;
    }
    taikiClass = targetClass;
    taikiScene = targetScene;
    if (taikiScene) taikiScene->_taiki();
    targetClass = &c;
    targetScene = nullptr;
    startChange();
}

void SceneController::toTaikiFukki(bool flag) {
    if (!taikiScene) return;  // nothing covered: no step back to take
    changeDiv = CHANGE_RETURN;
    interAD_display = flag;
    countSceneChange();
    beforeClass = targetClass;
    beforeScene = targetScene;
    if (beforeScene) beforeScene->_remove();
    // The covered instance becomes the target itself, so swapScenes shows it again instead of
    // making a new one.
    targetClass = taikiClass;
    targetScene = taikiScene;
    taikiClass = taikiClass2;
    taikiScene = taikiScene2;
    taikiClass2 = nullptr;
    taikiScene2 = nullptr;
    startChange();
}

void SceneController::toTaikiAndTaikiFukki(bool flag) {
    if (!taikiScene || !taikiScene2) return;  // two covered scenes are needed
    changeDiv = CHANGE_RETURN;
    interAD_display = flag;
    countSceneChange();
    beforeClass = targetClass;
    beforeScene = targetScene;
    if (beforeScene) beforeScene->_remove();
    taikiScene->_remove();
    // The slots are cleared below, so this reference is what keeps the middle scene for its
    // _delete. With A and B covered by C, B goes here and A becomes the target.
    middleScene_ = taikiScene;  // deleted with the old scene at cover frame 10
    taikiClass = nullptr;
    taikiScene = nullptr;
    targetClass = taikiClass2;
    targetScene = taikiScene2;
    taikiClass2 = nullptr;
    taikiScene2 = nullptr;
    startChange();
}

void SceneController::startChange() {
    is_start = false;
    swapped_ = false;
    InterAdMC* inter = adManager ? adManager->interAdMC.get() : nullptr;
    if (adManager && inter && inter->getSceneChangeOn() && interAD_display) {
        adManager->_stop_jishaZengamen();
        adManager->_stop_jishaWall();
        adManager->_stop_interAdMC();
    }
    auto& runtime = rt::Runtime::get();
    fpsCheckTime = static_cast<int>(runtime.getTimer());
    fpsCnt = 0;
    // A one-time value above 0 wins over the default. It is copied here and cleared only when the
    // scene is revealed.
    use_fps_ok_per = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
    use_fps_ok_sec = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
    // A switch begun while another is running reuses the installed listener, so ticks are not
    // counted twice.
    if (!checkListener_) checkListener_ = runtime.addFrameListener([this] { fpsCheck(); });
    if (main) main->addChild(loading);
    loading->gotoAndPlay(Loading::FRAME_START);
}

void SceneController::removeDisplay(const std::shared_ptr<IFScene>& s) {
    auto d = sceneDisplay(s);
    if (d && d->parent()) d->parent()->removeChild(d.get());
}

void SceneController::swapScenes() {
    if (changeDiv == CHANGE_PLAIN) {
        if (beforeScene) {
            beforeScene->_delete();
            removeDisplay(beforeScene);
        }
        beforeClass = nullptr;
        beforeScene = nullptr;
        if (taikiScene) taikiScene->_delete();
        if (taikiScene2) taikiScene2->_delete();
        taikiClass = taikiClass2 = nullptr;
        taikiScene = taikiScene2 = nullptr;
    } else if (changeDiv == CHANGE_PUSH) {
        // Taken off the display but not deleted, since a later return shows this same instance.
        if (taikiScene) removeDisplay(taikiScene);
    } else {
        if (beforeScene) {
            beforeScene->_delete();
            removeDisplay(beforeScene);
        }
        beforeClass = nullptr;
        beforeScene = nullptr;
        // Set only by a two-step return; a single step leaves it empty.
        if (middleScene_) {
            middleScene_->_delete();
            removeDisplay(middleScene_);
            middleScene_ = nullptr;
        }
    }

    if (changeDiv == CHANGE_RETURN) {
        if (main && targetScene) main->addChild(sceneDisplay(targetScene));
    } else {
        // targetClass was checked by toScene or addScene, which refuse an unregistered class
        // before anything changes: no second check is needed here.
        targetScene = targetClass->make();
        if (main && targetScene) main->addChild(sceneDisplay(targetScene));
    }

    if (main) main->addChild(loading);  // back on top of the new scene
    loading->gotoAndStop(Loading::FRAME_HOLD);
    // The cover hides the old screen, which is gone: its rasters go before the new one's.
    rt::Runtime::get().releaseRasters();
    // The cover was just raised to the top, so an interstitial on show is raised again to stay
    // above it.
    if (adManager && adManager->_is_disp_interAdMC() && main) {
        auto inter = adManager->interAdMC;
        if (inter && inter->parent() == main) main->addChild(inter);
    }
}

// Returns true only when an interstitial was started, which makes fpsCheck keep the cover closed.
// There are two triggers, elapsed time and number of switches, and a limit of 0 turns its trigger
// off.
bool SceneController::sceneChangeInterCheck() {
    InterAdMC* inter = adManager ? adManager->interAdMC.get() : nullptr;
    if (!inter) return false;
    if (!inter->getSceneChangeOn()) {
        // While the feature is off the clock is moved along, so the waiting time starts from when
        // it is turned on.
        inter->lastCMTime = MainShori::unixSec();
        return false;
    }
    if (!interAD_display || adManager->_is_disp_interAdMC()) return false;
    const int now = MainShori::unixSec();
    // With dispSec 60 the reload is asked for from 58 seconds on (58 + 3 > 60), and the start from
    // 61.
    if (inter->dispSec > 0 && now - inter->lastCMTime + 3 > inter->dispSec) inter->ad_reload();
    if (inter->dispSec > 0 && now - inter->lastCMTime > inter->dispSec &&
        adManager->_start_interAdMC())
        return true;
    // With kirikaeCntMax 5 the reload is asked for from a count of 4, and the start from 5.
    if (inter->kirikaeCntMax > 0 && inter->kirikaeCntNow + 1 >= inter->kirikaeCntMax)
        inter->ad_reload();
    if (inter->kirikaeCntMax > 0 && inter->kirikaeCntNow >= inter->kirikaeCntMax &&
        adManager->_start_interAdMC())
        return true;
    return false;
}

void SceneController::fpsCheck() {
    ++fpsCnt;
    if (!swapped_) {
        // Ticks are already counted while the cover closes, but nothing is swapped until it hides
        // the screen.
        if (loading->currentFrame() < Loading::FRAME_HIDDEN) return;
        swapped_ = true;
        swapScenes();
    }
    const int fps = main ? main->fps : 24;
    // At 24 fps, a 0.5 second window and a share of 0.8, this is 12 * 0.8 = 9.6, so the tenth tick
    // reaches it. Those ten ticks must fit into 500 ms, or the count begins again.
    const double threshold = std::floor(fps * use_fps_ok_sec) * use_fps_ok_per;
    if (fpsCnt < threshold) return;
    const int now = static_cast<int>(rt::Runtime::get().getTimer());
    if (now - fpsCheckTime > 1000 * use_fps_ok_sec) {
        // Too slow for the window: count again from this tick.
        fpsCnt = 0;
        fpsCheckTime = now;
        return;
    }
    // An interstitial already on show is tested first, so no second one is started over it. The
    // listener stays installed, so later ticks ask again and the cover opens only once this is
    // false.
    if ((adManager && adManager->_is_disp_interAdMC()) || sceneChangeInterCheck()) {
        loading->gotoAndStop(Loading::FRAME_HOLD);
        return;
    }
    loading->play();
    rt::Runtime::get().removeFrameListener(checkListener_);
    // Cleared before the scene is called, so a switch begun inside _start or _fukki installs a
    // listener of its own.
    checkListener_ = 0;
    is_start = true;
    if (targetScene) {
        if (changeDiv == CHANGE_RETURN)
            targetScene->_fukki();
        else
            targetScene->_start();
    }
    onetime_fps_ok_per = 0;
    onetime_fps_ok_sec = 0;
}

std::shared_ptr<IFScene> SceneController::getParentScene(rt::DisplayObject* d) {
    if (!d || !targetClass) return nullptr;
    // The walk begins at the parent, so d itself is not considered.
    for (rt::DisplayObject* p = d->parent(); p; p = p->parent()) {
        const std::string cls = p->className();
        for (const SceneClass* c : sceneArr) {
            if (!c->name || cls != c->name) continue;
            // An ancestor of another registered class is passed over and the climb goes on.
            if (c != targetClass) break;
            if (sceneDisplay(targetScene).get() == p) return targetScene;
            return std::dynamic_pointer_cast<IFScene>(p->weak_from_this().lock());
        }
    }
    return nullptr;
}

void SceneController::push_display() {
    if (!main || !main->so) return;
    // A set flag means an earlier run already made the request; it is saved below without waiting
    // for an outcome.
    if (std::as_const(main->so->data)[SaveKey::pushFlg].toInt() != 0) return;
    lsPush =
        std::make_shared<LsPushIOS>(main->push_app_id, main->push_client_id, main->push_domain);
    lsPush->_regist();
    main->so->data[SaveKey::pushFlg] = 1;
    main->so->flush();
    if (adManager) adManager->zengamenCnt += 1;
    pushCnt += 1;
}

void SceneController::_chudan() {
    // During a switch is_start is false, so a scene not yet started is not told of the
    // interruption.
    if (!is_start) return;
    chudanScene = targetScene;
    try {
        if (chudanScene) chudanScene->_chudan();
    } catch (...) {
        // A scene's trouble with the interruption must not stop the app going away.
    }
}

void SceneController::_active() {
    // Only the scene that got _chudan is woken; one that became current in the meantime is left
    // alone.
    if (!is_start || !targetScene || targetScene != chudanScene) return;
    try {
        targetScene->_active();
    } catch (...) {
    }
}
