#pragma once
// Scene registry and switcher. Every switch runs behind the Loading cover: the old scene is
// told to stop at once, deleted when the cover hides the screen (cover frame 10), the new
// one built there, and revealed only once the frame-rate gate has seen a good share of the
// nominal frame rate over a short window.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "system/IFScene.h"

class Main;
class AdManager;
class Loading;
class LsPushIOS;

/// Misuse of the controller (an unregistered class, a third addScene).
class SceneControllerError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class SceneController : public rt::MovieClip {
  public:
    /// changeDiv values.
    enum ChangeDiv : int {
        CHANGE_PLAIN = 0,   ///< toScene
        CHANGE_PUSH = 1,    ///< addScene: the current scene is covered and kept
        CHANGE_RETURN = 2,  ///< toTaikiFukki / toTaikiAndTaikiFukki
    };

    SceneController(Main* main, AdManager* adManager);
    ~SceneController() override;

    Main* main = nullptr;
    AdManager* adManager = nullptr;

    std::vector<const SceneClass*> sceneArr;  ///< registry, in order of registration

    const SceneClass* targetClass = nullptr;  ///< current scene's class, or the one coming in
    std::shared_ptr<IFScene> targetScene;     ///< nullptr until constructed
    const SceneClass* beforeClass = nullptr;  ///< the scene being switched away from
    std::shared_ptr<IFScene> beforeScene;
    const SceneClass* taikiClass = nullptr;  ///< first covered scene of the stack
    std::shared_ptr<IFScene> taikiScene;
    const SceneClass* taikiClass2 = nullptr;  ///< second covered scene
    std::shared_ptr<IFScene> taikiScene2;
    std::shared_ptr<IFScene> chudanScene;  ///< the scene that last got _chudan

    std::shared_ptr<Loading> loading;  ///< the cover

    bool is_start = false;         ///< the current scene got _start (or _fukki)
    int changeDiv = CHANGE_PLAIN;  ///< see ChangeDiv
    bool interAD_display = true;   ///< this switch may count toward / show the interstitial

    int fpsCnt = 0;        ///< ticks counted by the gate
    int fpsCheckTime = 0;  ///< runtime ms timer when the gate began counting
    double def_fps_ok_per = 0.8, def_fps_ok_sec = 0.5;      ///< default share and window (s)
    double onetime_fps_ok_per = 0, onetime_fps_ok_sec = 0;  ///< next switch only; 0: not set
    double use_fps_ok_per = 0.8, use_fps_ok_sec = 0.5;      ///< in force for this switch
    int pushCnt = 0;                    ///< raised when the push registration is requested
    std::shared_ptr<LsPushIOS> lsPush;  ///< the push registration once requested

    void registScence(const SceneClass& c);
    void set_fps_ok_per(int per = 80);
    void set_fps_ok_sec(double sec = 0.5);
    void onetime_set_fps_ok_per(int per = 80);
    void onetime_set_fps_ok_sec(double sec = 0.5);

    /// Plain switch to a new instance of a registered class.
    void toScene(const SceneClass& c, bool interAD_display = true);
    /// Covers the current scene (kept alive) with a new one. Throws on a third cover.
    void addScene(const SceneClass& c, bool interAD_display = true);
    /// One step back on the stack.
    void toTaikiFukki(bool interAD_display = true);
    /// Two steps back on the stack.
    void toTaikiAndTaikiFukki(bool interAD_display = true);

    /// Nearest ancestor of d that is the current scene (by registered class); nullptr if none.
    std::shared_ptr<IFScene> getParentScene(rt::DisplayObject* d);
    /// Requests the push registration once per installation.
    void push_display();

    /// App background / return, forwarded to the started scene.
    void _chudan();
    void _active();

    /// The scene now current (or nullptr).
    IFScene* currentScene() const { return targetScene.get(); }
    /// True while a switch is running (the per-frame check is installed).
    bool switching() const { return checkListener_ != 0; }

    bool isRegistered(const SceneClass& c) const;

  private:
    rt::ListenerId checkListener_ = 0;
    bool swapped_ = false;  ///< the scenes were swapped at cover frame 10 of this switch
    std::shared_ptr<IFScene> middleScene_;  ///< the middle scene of a two-step return
    void countSceneChange();
    void startChange();
    void fpsCheck();
    void swapScenes();
    bool sceneChangeInterCheck();
    void removeDisplay(const std::shared_ptr<IFScene>& s);
};
