#pragma once
// The document clip and the one app-wide object: builds every service in a fixed order at
// start-up, shows the first scene and owns the services for the whole run.
#include <memory>
#include <string>

#include "platform/MovieClip.h"
#include "platform/Store.h"

class Pro;
class SoundMaster;
class BitmapDataMaster;
class MyClickManager;
class SceneController;
class AdManager;
class Ad;
class MyTweet;
class MyDB;
class MyMovie;

/// Hosts of the servers; empty means no server (every request fails at once, silently).
struct MainSettings {
    std::string appHost;   ///< app server host, e.g. "ads.example.net:8080"
    std::string pushHost;  ///< push server host
};

class Main : public rt::MovieClip {
  public:
    /// tutorial_flg values.
    enum TutorialFlg : int {
        TUTORIAL_OFF = 0,
        TUTORIAL_SETUP = 1,
        TUTORIAL_INTRO = 2,
        TUTORIAL_PLAY = 3,
        TUTORIAL_DEAD = 4,
        TUTORIAL_CLEAR = 5,
    };
    /// Absence limits on return, seconds.
    static constexpr int CHUDAN_SEC = 900;
    static constexpr int CHUDAN_SEC_TUTORIAL = 99999999;

    /// Builds everything and switches to the title. The settings fix the server hosts.
    explicit Main(const MainSettings& settings = MainSettings());
    ~Main() override;

    /// The one Main (nullptr before it is built or after it is gone).
    static Main* getInstance();

    std::string domain;  ///< app server host ("" : none)
    int appID = 91;      ///< the app's number on the app server
    std::string appName = "Kelvara";
    std::string appPrefix = "kel";  ///< save store name, part of ad and install addresses
    std::string vNo = "1.1.0";
    int chudanFlg = 0;                             ///< 1 while the app is in the background
    int displayWidth = 640, displaynHeight = 960;  ///< usable display size, design units
    static constexpr int stageWidth = 640, stageHeight = 960;  ///< the design size
    int fps = 24;             ///< nominal frame rate, read from the runtime
    std::string push_domain;  ///< push server host ("" : none)
    std::string push_client_id = "1";
    std::string push_app_id = "ls-kel";
    static constexpr int stageMax = 54;  ///< number of stages
    int tutorial_flg = TUTORIAL_OFF;     ///< see TutorialFlg
    std::string test_stage;              ///< stage text last loaded by the developer scene

    std::shared_ptr<rt::Store> so;  ///< the save store "kel"
    std::shared_ptr<Pro> pro;
    std::shared_ptr<SoundMaster> soundMaster;
    std::shared_ptr<BitmapDataMaster> bitmapDataMaster;
    std::shared_ptr<MyClickManager> myClickManager;
    std::shared_ptr<SceneController> sceneController;
    std::shared_ptr<AdManager> adManager;
    std::shared_ptr<Ad> ad_fotter, ad_rectan450, ad_rectan540, ad_rectan510;
    std::shared_ptr<MyTweet> myTW;
    std::shared_ptr<MyDB> myDB;
    std::shared_ptr<MyMovie> myMovie;

    /// Own-ad callbacks.
    void call_zengamen_ok();
    void call_zengamen_stop(int n = 0);
    void call_zengamen_ng();
    void call_appJisha_stop(int n = 0);

    /// Rank bars (1..5) of sec seconds on stage stage_no.
    int barCheck(int sec, int stage_no);

    /// App event handlers (also called by tests).
    void onActivate();
    void onDeactivate();
    void onExiting();

  private:
    static Main* _instance;
    bool built_ = false;  ///< false for a second construction, which does nothing
    rt::ListenerId activateId_ = 0, deactivateId_ = 0, exitId_ = 0;
    void addEditorTexts();
};
