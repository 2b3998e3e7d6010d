#include "game/Main.h"

#include <string>
#include <utility>

#include "common/MyTweet.h"
#include "game/SaveRepair.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "game/TestScene.h"
#include "game/TitleScene.h"
#include "lib/BitmapDataMaster.h"
#include "lib/InterAdMC.h"
#include "lib/Pro.h"
#include "lib/SaveKey.h"
#include "lib/SoundMaster.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "system/Ad.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MyClickManager.h"
#include "system/MyDB.h"
#include "system/MyMovie.h"
#include "system/SceneController.h"

Main* Main::_instance = nullptr;

namespace {

/// os code of the install report.
constexpr int OS_IOS = 1, OS_OTHER = 2;
/// Lightness of a pressed button (70 percent of its colours).
constexpr double PRESS_MEIDO = -0.3;

// The interstitial: after this many scene changes, this many seconds since the last one, or
// this many idle seconds (only its trigger on return from the background is on).
constexpr int INTER_SCENE_CHANGES = 5;
constexpr int INTER_SCENE_CHANGE_SEC = 60;
constexpr int INTER_IDLE_SEC = 60;
// Widths of the three rectangle ads.
constexpr int RECT_SMALL = 450;
constexpr int RECT_PAUSE = 540;
constexpr int RECT_LARGE = 510;
// Frame-rate gates of a scene switch: this share of fps x seconds of ticks within that many
// seconds; the first switch of a run has a shorter, lighter one.
constexpr int GATE_PERCENT = 60;
constexpr double GATE_SEC = 1;
constexpr int FIRST_GATE_PERCENT = 80;
constexpr double FIRST_GATE_SEC = 0.5;

}  // namespace

Main* Main::getInstance() { return _instance; }

Main::Main(const MainSettings& settings) {
    if (_instance) return;  // one Main per run: a second one stays an empty clip
    built_ = true;
    setClassName("Main");
    so = rt::Store::getLocal(appPrefix);
    SaveRepair::atStart(*so);  // before anything reads it
    myDB = std::make_shared<MyDB>();
    myMovie = std::make_shared<MyMovie>();
    domain = settings.appHost;
    push_domain = settings.pushHost;
    push_app_id = "ls-" + appPrefix;

    // 1.
    _instance = this;
    addEditorTexts();
    // 2. Device and display.
    MainShori::_constract(*this);
    // 3. Render quality: the renderer's default is the medium quality.
    auto& r = rt::Runtime::get();
    // 4. App events.
    activateId_ = r.addAppListener("activate", [this] { onActivate(); });
    deactivateId_ = r.addAppListener("deactivate", [this] { onDeactivate(); });
    exitId_ = r.addAppListener("exiting", [this] { onExiting(); });
    // 5. Ad layer.
    adManager = std::make_shared<AdManager>(this, domain, appID, appPrefix, vNo);
    adManager->useJishaZengamen();
    auto& lib = r.library();
    adManager->useJishaWall(lib.picture("JishaH"), lib.picture("JishaC"), lib.picture("JishaT"));
    adManager->useInterAdMC();
    InterAdMC& inter = *adManager->interAdMC;
    inter.setSceneChangeDispCnt(INTER_SCENE_CHANGES);
    inter.setSceneChangeDispSec(INTER_SCENE_CHANGE_SEC);
    inter.setHouchiDispSec(INTER_IDLE_SEC);
    inter.setSceneChangeOn(false);
    inter.setHouchiOn(false);
    inter.setChudanFukkiOn(true);
    ad_fotter = adManager->addFotter();
    ad_rectan450 = adManager->addRectangle(RECT_SMALL);
    ad_rectan540 = adManager->addRectangle(RECT_PAUSE);
    ad_rectan510 = adManager->addRectangle(RECT_LARGE);
    // 6. Scenes.
    sceneController = std::make_shared<SceneController>(this, adManager.get());
    sceneController->set_fps_ok_per(GATE_PERCENT);
    sceneController->set_fps_ok_sec(GATE_SEC);
    sceneController->registScence(TitleScene::sceneClass());
    sceneController->registScence(SlideScene::sceneClass());
    sceneController->registScence(SelectScene::sceneClass());
    sceneController->registScence(TestScene::sceneClass());
    // 7. Services.
    myTW = std::make_shared<MyTweet>(domain, appName, appPrefix);
    myClickManager = std::make_shared<MyClickManager>(PRESS_MEIDO);
    pro = std::make_shared<Pro>(this);
    soundMaster = std::make_shared<SoundMaster>(this);
    bitmapDataMaster = std::make_shared<BitmapDataMaster>();
    // 8. First-run defaults (after Pro and SoundMaster read the store).
    rt::Value& data = so->data;
    if (std::as_const(data)[SaveKey::ini].toInt() == 0) {
        data[SaveKey::ini] = 1;
        data[SaveKey::review_flg] = 0;
        data[SaveKey::zenkai_nanido] = 1;
        data[SaveKey::unLockData] = 1;
        rt::Value::List stages(stageMax + 1);  // slot 0 stays empty
        for (int n = 1; n <= stageMax; ++n)
            stages[n] =
                rt::Value::Record{{SaveKey::saisoku_time, -1}, {SaveKey::stageClear_Flg, 0}};
        data[SaveKey::stage_data] = std::move(stages);
        so->flush();
    }
    // 9. Install report until one succeeded.
    if (std::as_const(data)[SaveKey::install].toInt() == 0) {
        myDB->_install(domain, appPrefix, so, MainShori::isIOS() ? OS_IOS : OS_OTHER);
    }
    // 10. The first switch needs a shorter, lighter gate.
    sceneController->onetime_set_fps_ok_per(FIRST_GATE_PERCENT);
    sceneController->onetime_set_fps_ok_sec(FIRST_GATE_SEC);
    // 11.
    sceneController->toScene(TitleScene::sceneClass());
}

Main::~Main() {
    if (!built_) return;
    if (rt::Runtime::exists()) {
        auto& r = rt::Runtime::get();
        r.removeAppListener(activateId_);
        r.removeAppListener(deactivateId_);
        r.removeAppListener(exitId_);
    }
    // Scenes are dropped while every service they may reach is still alive.
    if (sceneController) {
        auto& sc = *sceneController;
        sc.targetScene = sc.beforeScene = sc.taikiScene = sc.taikiScene2 = sc.chudanScene = nullptr;
    }
    removeChildren();
    sceneController.reset();
    myClickManager.reset();
    soundMaster.reset();
    bitmapDataMaster.reset();
    pro.reset();
    myTW.reset();
    ad_fotter = ad_rectan450 = ad_rectan540 = ad_rectan510 = nullptr;
    adManager.reset();
    _instance = nullptr;
}

void Main::addEditorTexts() {
    // The editor texts of the document, as text fields that Pro reads and removes.
    auto& lib = rt::Runtime::get().library();
    std::vector<std::string> names;
    for (int n = 1; n <= stageMax; ++n) names.push_back("gim" + std::to_string(n));
    names.insert(names.end(), {"title_game", "jouken_stage_time", "clearMongon_text"});
    for (const std::string& n : names) {
        if (getChildByName(n) || !lib.hasText(n)) continue;
        auto tf = std::make_shared<rt::TextField>();
        tf->name = n;
        tf->text = lib.text(n);
        tf->visible = false;
        addChild(tf);
    }
}

void Main::call_zengamen_ok() {}
void Main::call_zengamen_stop(int) {
    if (adManager) adManager->_adActiveAll();
}
void Main::call_zengamen_ng() {
    if (adManager) adManager->_adActiveAll();
}
void Main::call_appJisha_stop(int) {
    if (adManager) adManager->_adActiveAll();
}

int Main::barCheck(int sec, int stage_no) {
    return Pro::rankBars(sec, pro ? pro->targetTime(stage_no) : 0);
}

void Main::onActivate() {
    if (chudanFlg == 0) return;  // no deactivate came before
    MainShori::_active(*this, tutorial_flg == TUTORIAL_OFF ? CHUDAN_SEC : CHUDAN_SEC_TUTORIAL);
}

void Main::onDeactivate() { MainShori::_chudan(*this); }

void Main::onExiting() { MainShori::_exit(*this); }
