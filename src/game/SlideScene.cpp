// The game scene: construction, lifecycle, the frame loop by game state, the clock, the
// pause button and the scene's link to the app's services. The board build is in
// SlideSceneBuild.cpp, the collision scans in SlideSceneScan.cpp.
#include "game/SlideScene.h"

#include <cmath>
#include <iostream>
#include <string>

#include "common/StageSheetError.h"
#include "game/ClearPop.h"
#include "game/Haikei.h"
#include "game/Main.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/PousePop.h"
#include "game/TapPanel.h"
#include "game/TitleScene.h"
#include "game/TutorialPop.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "gimim/Gim20.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "system/Ad.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace {
// The pop-ups are game classes bound to their symbols.
rt::DisplayObjectPtr makePopUp(const std::string& cls) {
    // bindChildren casts the results to these classes. A name not listed gets whatever the library
    // builds.
    if (cls == "ClearPop") return std::make_shared<ClearPop>();
    if (cls == "PousePop") return std::make_shared<PousePop>();
    if (cls == "TutorialPop") return std::make_shared<TutorialPop>();
    return rt::Runtime::get().library().create(cls);
}
using enum Gim::Kind;
/// Spare display height from which the clear result uses the larger rectangle ad.
constexpr int TALL_AD_SPARE = 100;
/// Message of the tutorial's message clip set when the tutorial stage is cleared.
constexpr int TUTORIAL_CLEAR_MOJI = 5;
/// First intro message on a retry after a death in the tutorial.
constexpr int TUTORIAL_DEAD_MOJI = 3;

/// Two-digit text with a leading "0" below 10.
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Gives null for a null parent, a missing child or a child that is no movie clip, so one test
// after the call covers all three.
rt::MovieClip* clipChild(rt::DisplayObjectContainer* parent, const char* name) {
    if (!parent) return nullptr;
    return dynamic_cast<rt::MovieClip*>(parent->getChildByName(name).get());
}
}  // namespace

const SceneClass& SlideScene::sceneClass() {
    // The return type is spelled out because the two returns give different scene classes.
    static const SceneClass c{"SlideScene", []() -> std::shared_ptr<IFScene> {
                                  try {
                                      return std::make_shared<SlideScene>();
                                  } catch (const StageSheetError& e) {
                                      // A sheet that cannot be played: say why and go back
                                      // to the title instead of building a broken board.
                                      std::cerr << "kelvara: " << e.what() << '\n';
                                      // Posted so that the switch runs after this factory has
                                      // returned, not in the middle of building a scene.
                                      rt::Runtime::get().post([] {
                                          if (Main* m = Main::getInstance();
                                              m && m->sceneController)
                                              m->sceneController->toScene(TitleScene::sceneClass());
                                      });
                                      // The caller needs a scene object at once, so it gets a
                                      // title scene until the posted switch runs.
                                      return std::make_shared<TitleScene>();
                                  }
                              }};
    return c;
}

// The order matters: the children are bound first, the stage values are loaded before they are
// copied, and blockIn builds the board before the drops are scanned. Main must exist, since its
// parts are used from step 2 on.
SlideScene::SlideScene() : BoardScene("SlideScene") {
    setClassName("SlideScene");
    // 1. Main, music off.
    main = Main::getInstance();
    if (main && main->soundMaster) main->soundMaster->stopBGM();
    bindChildren();
    // The dim layer waits centred and hidden until the pause.
    if (ussura) {
        ussura->x = 320;
        ussura->y = 480;
        ussura->visible = false;
        ussura->mouseEnabled = false;
        ussura->mouseChildren = false;
    }

    // 2. Board size, scale and look of the stage; grids and lists.
    Pro& pro = *main->pro;
    // Frames per second as the clock and the count-down reckon them.
    MaxFps = 24;
    startCnt = 36;
    // Comes before the copies below, which take the board size, scale and level from pro.
    pro.playStageLoad();
    panelMaxY = pro.panelMaxY;
    panelMaxX = pro.panelMaxX;
    moveNumberX = 0;
    moveNumberY = 0;
    gameStat = STAT_START;
    panelSize = 120;
    playScale = pro.playScale;
    red_level_flg = pro.red_level_flg;
    // Display height beyond the design stage; playFrame uses it to choose the ad size after a
    // clear.
    dis_height_sa = main->displaynHeight - Main::stageHeight;

    // 3. The board.
    blockIn();

    // 4. Header, markers, board taps off, clock.
    if (hedder) {
        if (auto t = hedder->child<rt::TextField>("stageNum"))
            t->text = "STAGE " + std::to_string(pro.nextStage);
        if (auto t = hedder->child<rt::TextField>("time_hun")) t->text = "00";
        if (auto t = hedder->child<rt::TextField>("time_byou")) t->text = "00";
    }
    for (const char* n : {"Xmin", "Xmax", "Ymin", "Ymax"})
        if (auto m = getChildByName(n)) m->visible = false;
    // Taps on the board stay off through the start sequence; countDownStep turns them on when play
    // begins.
    _button_stop(false);

    // 5. Every drop knows its floor before the first frame.
    for (int i = 1; i < shotCount; ++i) {
        // The lists start at 1 and their counts are one past the last entry, so three drops give a
        // shotCount of 4 and none gives 1.
        Gim20& s = *instancesShotObj[i];
        s.hit_bar.check(s, s.speedY, s.myHeight);
        shot_hit_obj(s);
    }

    // 6. The tutorial runs until the first stage has been cleared.
    // Without the tutorial pop-up's art the first stage plays as any other.
    if (pro.clearStageCnt > 0 || !tutorial_pop) {
        main->tutorial_flg = Main::TUTORIAL_OFF;
        if (tutorial_pop) tutorial_pop->_remove();
        if (tutorialPopObj_) removeChild(tutorialPopObj_.get());
        // Cleared together with the owning handle, or it would be left pointing at an object that
        // may be gone.
        tutorial_pop = nullptr;
        tutorialPopObj_.reset();
    } else {
        // The flag lives in Main and outlasts this scene, so a value past TUTORIAL_PLAY comes from
        // an earlier try. It has to be read before it is set back to TUTORIAL_SETUP below.
        if (main->tutorial_flg > Main::TUTORIAL_PLAY && tutorialPopObj_) {
            auto pop = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(tutorialPopObj_);
            if (auto moji = clipChild(pop.get(), "moji"))
                if (auto in = clipChild(moji, "_in")) in->gotoAndStop(TUTORIAL_DEAD_MOJI);
        }
        main->tutorial_flg = Main::TUTORIAL_SETUP;
        if (tutorialPopObj_) {
            // Brought in from its parked place and put on top, but a pop-up made by bindChildren
            // stays hidden until countDownStep shows it.
            tutorialPopObj_->x = 0;
            addChild(tutorialPopObj_);
        }
    }
}

// Covers a scene destroyed without _remove: the listener's lambda holds this object's address.
SlideScene::~SlideScene() {
    if (frameListener_ && rt::Runtime::exists())
        rt::Runtime::get().removeFrameListener(frameListener_);
}

void SlideScene::bindChildren() {
    panelBack = clipChild(this, "panelBack");
    hedder = clipChild(this, "hedder");
    counter = clipChild(this, "counter");
    stop_btn = clipChild(this, "stop_btn");
    ussura = clipChild(this, "ussura");
    // The background and the tap surface are game classes; put one in place of a plain
    // clip of the same name if the library made a plain clip.
    auto adopt = [this](const char* n, auto make) {
        using T = typename decltype(make())::element_type;
        // T is the class that make builds, so one helper serves both the background and the tap
        // surface.
        auto old = getChildByName(n);
        // Already the right class, so it is kept. The bare pointer is good for as long as the
        // display list holds the object.
        if (auto t = std::dynamic_pointer_cast<T>(old)) return t.get();
        auto obj = make();
        obj->name = n;
        if (old) {
            obj->x = old->x;
            obj->y = old->y;
            obj->visible = old->visible;
            obj->mouseEnabled = old->mouseEnabled;
            // The index is read before the old clip is removed, so the new object takes exactly
            // its depth.
            int idx = getChildIndex(old.get());
            removeChild(old.get());
            addChildAt(obj, idx);
        } else {
            addChild(obj);
        }
        return obj.get();
    };
    haikei = adopt("haikei", [] { return std::make_shared<Haikei>(); });
    tapPanel = adopt("tapPanel", [] { return std::make_shared<TapPanel>(); });
    // With the mouse off, the background and the header do not take taps meant for the board.
    haikei->mouseEnabled = false;
    haikei->mouseChildren = false;
    if (hedder) {
        hedder->mouseEnabled = false;
        hedder->mouseChildren = false;
    }

    // The pop-ups: editor children when the scene's art holds them, else made from the
    // library, parked off screen and hidden until used.
    auto popUp = [this](const char* n, const char* cls) -> rt::DisplayObjectPtr {
        auto obj = getChildByName(n);
        auto& lib = rt::Runtime::get().library();
        // If the library knows neither class nor symbol, the result stays null and the code that
        // uses the pop-up skips it.
        if (!obj && (lib.hasClass(cls) || lib.hasSymbol(cls))) {
            obj = makePopUp(cls);
            obj->name = n;
            obj->x = -3000;
            obj->y = 0;
            obj->visible = false;
            addChild(obj);
        }
        if (obj) {
            // A pop-up that is not in use must not catch taps; the code that opens it turns the
            // mouse back on.
            obj->mouseEnabled = false;
            if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(obj))
                c->mouseChildren = false;
        }
        return obj;
    };
    // Each pop-up has two handles: the shared one for placing and showing it, and the typed one
    // for its own methods. The typed one is null if the object is of another class, so the two are
    // tested separately.
    clearPopObj_ = popUp("clear_pop", "ClearPop");
    pousePopObj_ = popUp("pouse_pop", "PousePop");
    tutorialPopObj_ = popUp("tutorial_pop", "TutorialPop");
    clear_pop = dynamic_cast<ClearPop*>(clearPopObj_.get());
    pouse_pop = dynamic_cast<PousePop*>(pousePopObj_.get());
    tutorial_pop = dynamic_cast<TutorialPop*>(tutorialPopObj_.get());
}

// ---- lifecycle ----

void SlideScene::_start() {
    // Levels 1 to 6 and the levels above them have different music.
    if (main && main->soundMaster)
        main->soundMaster->playBGM(red_level_flg <= 6 ? "main1" : "main2");
    if (tapPanel)
        tapListener_ = tapPanel->addEventListener(rt::Event::MOUSE_DOWN,
                                                  [this](rt::Event& e) { _move_block(e); });
    // The id is tested so that a second _start does not run the loop twice a frame.
    if (!frameListener_)
        frameListener_ = rt::Runtime::get().addFrameListener([this] { play_loop(); });
    if (main && main->myClickManager && stop_btn)
        main->myClickManager->addEventListenerDown(stop_btn,
                                                   [this](rt::Event& e) { _stop_btn(e); });
    if (main && main->ad_fotter) main->ad_fotter->_start();
    if (main && main->ad_rectan540) main->ad_rectan540->_reload_sec_over();
    // The tutorial takes over the screen first, so both the board and the pause button are off.
    if (main && main->tutorial_flg == Main::TUTORIAL_SETUP) {
        if (tutorial_pop) tutorial_pop->_start();
        _button_stop(false);
        _eventEnd_btnStop();
    }
}

// Each id is set to 0 after its removal, so neither a second call nor the destructor removes the
// listener again.
void SlideScene::_remove() {
    if (frameListener_) {
        rt::Runtime::get().removeFrameListener(frameListener_);
        frameListener_ = 0;
    }
    if (tapListener_ && tapPanel) {
        tapPanel->removeEventListener(rt::Event::MOUSE_DOWN, tapListener_);
        tapListener_ = 0;
    }
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
    if (main && main->adManager) main->adManager->_adStopAll();
    if (main && main->soundMaster) main->soundMaster->stopBGM();
}

namespace {
/// Empties a plain clip's children (and their plain clip children) before it goes.
void emptyClip(rt::DisplayObjectContainer& c, int depth) {
    if (depth > 0) {
        // The inner clips are emptied first, as they can no longer be reached through c once its
        // children are removed. A depth of 1 empties c and its direct clip children.
        for (auto& ch : c.children())
            if (auto cc = std::dynamic_pointer_cast<rt::MovieClip>(ch)) emptyClip(*cc, depth - 1);
    }
    c.removeChildren();
}
}  // namespace

// Takes the scene apart in order: the pop-ups stop while they still exist, then the display list
// is emptied, then the grids and lists let go of their objects, and last the bare pointers and
// shared handles are cleared.
void SlideScene::_delete() {
    if (pouse_pop) pouse_pop->_remove();
    if (clear_pop) clear_pop->_remove();
    // Removing from the end leaves the indexes of the remaining children unchanged.
    while (numChildren() > 0) {
        auto ch = getChildAt(numChildren() - 1);
        if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(ch)) emptyClip(*mc, 1);
        removeChild(ch.get());
    }
    instancesPanelObj.clear();
    PanelYCheck.clear();
    PanelXCheck.clear();
    instancesGimObj.clear();
    instancesOniObj.clear();
    instancesShotObj.clear();
    moveAllRotation.clear();
    // 1 is the empty count of these lists, so loops from 1 to below the count do not run.
    oniCount = 1;
    shotCount = 1;
    player.reset();
    // These pointers own nothing, and the display list that held their objects has just been
    // emptied.
    panelBack = nullptr;
    hedder = nullptr;
    counter = nullptr;
    stop_btn = nullptr;
    ussura = nullptr;
    haikei = nullptr;
    tapPanel = nullptr;
    clear_pop = nullptr;
    pouse_pop = nullptr;
    tutorial_pop = nullptr;
    clearPopObj_.reset();
    pousePopObj_.reset();
    tutorialPopObj_.reset();
}

void SlideScene::_taiki() {}
void SlideScene::_fukki() {}
void SlideScene::_active() {}

void SlideScene::_chudan() {
    if (!main || main->tutorial_flg != Main::TUTORIAL_OFF) return;
    // Pausing while already paused would store STAT_PAUSE in tmpGameStat and lose the state to go
    // back to. After a clear or a game over there is no play left to pause.
    if (gameStat == STAT_CLEAR || gameStat == STAT_GAMEOVER || gameStat == STAT_PAUSE) return;
    openPause(false);
}

// ---- pause button ----

void SlideScene::_stop_btn(rt::Event&) { openPause(true); }

// Shared by the pause button, which clicks, and by _chudan, which opens the pause without a sound.
void SlideScene::openPause(bool withSound) {
    if (pousePopObj_) {
        pousePopObj_->mouseEnabled = true;
        if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pousePopObj_))
            c->mouseChildren = true;
        pousePopObj_->x = 0;
    }
    if (pouse_pop) pouse_pop->_start();
    if (withSound) playSe("click");
    // Saved before it is overwritten, as a pause can come during the start, play or a turn and
    // each must be resumed as it was.
    tmpGameStat = gameStat;
    gameStat = STAT_PAUSE;
    // The dim layer is shown before the pop-up is moved to the front, so the pop-up is not covered
    // by it.
    if (ussura) ussura->visible = true;
    if (pousePopObj_) {
        pousePopObj_->visible = true;
        addChild(pousePopObj_);  // to the top
    }
    _button_stop(false);
    _eventEnd_btnStop();
}

// Turns off the tap and dims the button together. openPause uses it too, so the button cannot be
// pressed again under the pop-up.
void SlideScene::_eventEnd_btnStop() {
    if (!main || !main->myClickManager || !stop_btn) return;
    main->myClickManager->setClickFlg(stop_btn, false);
    main->myClickManager->setDefaultMeido(stop_btn, -0.6);
}

// Called when the normal count-down ends; the route into tutorial play does not call it and leaves
// the button off.
void SlideScene::_eventEnd_btnPlay() {
    if (!main || !main->myClickManager || !stop_btn) return;
    main->myClickManager->setClickFlg(stop_btn, true);
    main->myClickManager->setDefaultMeido(stop_btn, 0);
}

// ---- clock ----

void SlideScene::_time_count_text() {
    // At max_time the clock stands still for the rest of the stage, and so does its text.
    if (time_max_byou >= max_time) return;
    ++time_count;
    // One second passes every MaxFps calls, so with 24 the text changes on every 24th counted
    // frame. Paused frames are not counted, as play_loop returns before this.
    if (time_count % MaxFps != 0) return;
    ++time_max_byou;
    time_count = 0;
    // The seconds have been counted by now, so the result is right even if there is no header to
    // show them.
    if (!hedder) return;
    // 83 seconds show as 01 and 23.
    if (auto t = hedder->child<rt::TextField>("time_hun")) t->text = twoDigits(time_max_byou / 60);
    if (auto t = hedder->child<rt::TextField>("time_byou")) t->text = twoDigits(time_max_byou % 60);
}

// ---- the frame loop ----

void SlideScene::play_loop() {
    // Cases that break go on to the tail below, which scans for collisions and fixes positions;
    // cases that return skip it.
    switch (gameStat) {
        case STAT_START:
            startSequence();
            break;
        case STAT_PLAY:
        case STAT_TURN:
            playFrame();
            break;
        case STAT_CLEAR:
            clearFrame();
            return;
        case STAT_GAMEOVER:
            gameOverFrame();
            break;
        case STAT_PAUSE:
            return;
        case STAT_ALLSPIN:
            // During the half turn of all panels only the clock and the turn itself move;
            // characters, drops and gimmicks wait.
            _time_count_text();
            _kaiten_all2();
            return;
        default:
            return;
    }
    // The state is read again because the step above may have changed it. A count-down that has
    // just ended gets its tail in the same frame, while a stage just cleared gets none. During the
    // start, the tail waits until the player has begun to appear.
    const bool tailNow = gameStat == STAT_PLAY || gameStat == STAT_TURN ||
                         gameStat == STAT_GAMEOVER ||
                         (gameStat == STAT_START && player->startFlg >= 1);
    if (tailNow) tail();
}

// Called on every frame in which the enemy counts as fallen. The hole's effect and sound are
// started once, guarded by respawnFlg; the position is set each time.
void SlideScene::respawnStep(Gim12& oni) {
    Gim* hole = gridAt(oni.respawnY, oni.respawnX);
    // If the enemy's respawn cell holds nothing or another kind of gimmick, the enemy is left as
    // it is.
    if (!hole || hole->shurui != KIND_RESPAWN) return;
    if (oni.respawnFlg == 0) {
        hole->_one_function(static_cast<int>(oni.x), static_cast<int>(oni.y), oni.myHeight,
                            oni.myWidth);
        playSe("respawn");
        oni.respawnFlg = 1;
    }
    oni.x = hole->respawnPosX;
    oni.y = hole->respawnPosY;
    // Otherwise the speed of the fall would still be there when the enemy moves again.
    oni.speedY = 0;
}

void SlideScene::startSequence() {
    if (startFlg == START_PLAYER) {
        // The cell must hold the player's hole: it is used without a null check.
        Gim* hole = gridAt(player->respawnY, player->respawnX);
        if (hole->startFlg == Gim::ONCE_OPENING) {
            // Read before the step, which may change the counter, so that the sound is played on
            // the first frame only.
            const bool first = hole->onceAnimFlg == 1;
            hole->_anim_once();
            if (first) playSe("hole");
        }
        if (hole->startFlg > Gim::ONCE_OPENING) {
            // The player comes out only when the hole has finished opening.
            player->_start_play_loop(hole->x, hole->y);
            hit_panel(*player);
        }
        if (player->startFlg > 0) {
            // Requests the close once. A hole already past that state is not set back, and the
            // call below keeps stepping it.
            if (hole->startFlg < Gim::ONCE_CLOSE_REQUEST) hole->startFlg = Gim::ONCE_CLOSE_REQUEST;
            hole->_anim_once();
        }
        // Both the player and the hole must be finished before the enemies begin.
        if (player->startFlg == 2 && hole->startFlg == Gim::ONCE_CLOSED) startFlg = START_ONI;
    } else if (startFlg == START_ONI) {
        if (oniCount == 1) {
            // No enemies: the goal starts opening on this same frame.
            startFlg = START_GOAL;
            openGoalStep();
            return;
        }
        for (int i = 1; i < oniCount; ++i) {
            Gim12& oni = *instancesOniObj[i];
            oni._start_play_loop();
            if (oni.hitFlg == MoveAI::HIT_FELL) {
                Gim* hole = gridAt(oni.respawnY, oni.respawnX);
                if (hole && hole->shurui == KIND_RESPAWN) {
                    // Only before the first respawnStep, which sets respawnFlg and moves the enemy
                    // to the hole.
                    if (oni.respawnFlg == 0) hit_panel(oni);
                    respawnStep(oni);
                    // playFrame, which normally runs the cell gimmicks, is not active during the
                    // start, so the hole is stepped here.
                    hole->_play_loop(panelOf(*hole));
                }
            }
        }
        if (instancesOniObj[oniCount - 1]->startFlg == 1) startFlg = START_GOAL;
    } else if (startFlg == START_GOAL) {
        openGoalStep();
    } else if (startFlg == START_COUNT) {
        countDownStep();
    }
}

// Steps the goal by one frame per call and moves on to the count once it has left the opening
// state. The goal cell must be filled, as there is no null check.
void SlideScene::openGoalStep() {
    Gim* goal = gridAt(goalY, goalX);
    if (goal->startFlg == Gim::ONCE_OPENING) {
        const bool first = goal->onceAnimFlg == 1;
        goal->_anim_once();
        if (first) playSe("hole");
    } else {
        startFlg = START_COUNT;
    }
}

void SlideScene::countDownStep() {
    Gim* goal = gridAt(goalY, goalX);
    switch (main->tutorial_flg) {
        case Main::TUTORIAL_OFF: {
            // Rounds up to whole seconds: 36 gives 59 / 24 = 2, 24 and 1 both give 1, and only 0
            // gives 0. Play therefore begins on the call after the 36th count-down frame.
            const int n = (startCnt + MaxFps - 1) / MaxFps;
            if (n == 0) {
                counter->visible = false;
                gameStat = STAT_PLAY;
                _eventEnd_btnPlay();
                _button_stop(true);
                return;
            }
            --startCnt;
            counter->visible = true;
            if (auto in = clipChild(counter, "_in")) in->nextFrame();
            counter->nextFrame();
            // Three beeps, 12 frames apart, on count-down frames 1, 13 and 25.
            const int marks[3] = {36, 24, 12};
            // startCnt has already been lowered here, so the first frame compares 35 with 36. The
            // index moves on with each beep, so no mark sounds twice.
            if (startCountSoundFlg < 3 && startCnt < marks[startCountSoundFlg]) {
                ++startCountSoundFlg;
                playSe("count");
            }
            return;
        }
        case Main::TUTORIAL_SETUP:
            if (tutorialPopObj_) tutorialPopObj_->visible = true;
            main->tutorial_flg = Main::TUTORIAL_INTRO;
            // The goal's animation is held while the intro is read; the move to tutorial play lets
            // it run on.
            if (goal && goal->onceAnim) goal->onceAnim->stop();
            return;
        case Main::TUTORIAL_INTRO:
            // Nothing in this method ends the intro; it stays here until main's tutorial_flg is
            // changed elsewhere.
            if (tutorial_pop) tutorial_pop->_play_loop();
            return;
        case Main::TUTORIAL_PLAY:
            // Tutorial play starts without a count-down. The pop-up stays on screen but gives up
            // the mouse, so taps reach the board under it.
            counter->visible = false;
            gameStat = STAT_PLAY;
            _button_stop(true);
            if (tutorialPopObj_) {
                auto pop = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(tutorialPopObj_);
                if (auto anten = pop ? pop->getChildByName("anten") : nullptr) {
                    anten->visible = false;
                    anten->mouseEnabled = false;
                }
                tutorialPopObj_->mouseEnabled = false;
                if (pop) pop->mouseChildren = false;
            }
            if (goal && goal->onceAnim) goal->onceAnim->play();
            return;
        default:
            return;
    }
}

// Runs one frame of play in a fixed order. Step 2 can end the stage, and the later steps then see
// the new gameStat: the enemies still move, but drops are not scanned again and gimmicks are not
// stepped.
void SlideScene::playFrame() {
    // 1. The clock.
    _time_count_text();

    // 2. The player, unless a turning panel holds it.
    if (player->kaidan_stop == 0) {
        player->play_loop(gameStat);
        warpShori(*player);
        // Tested before the hit, so a player who reaches the goal and is hit in the same frame has
        // cleared the stage.
        if (player->clearFlg == 1) {
            playSe("clearKurukuru");
            // After a clear the larger ad is used only if the display has 100 or more to spare;
            // after a game over it is always used.
            startResult(dis_height_sa >= TALL_AD_SPARE);
            gameStat = STAT_CLEAR;
            _button_stop(false);
            _eventEnd_btnStop();
        } else if (player->hitFlg > 0) {
            playSe("dead");
            startResult(true);
            gameStat = STAT_GAMEOVER;
            _button_stop(false);
            _eventEnd_btnStop();
        }
    }

    // 3. The player's panel.
    hit_panel(*player);

    // 4. The enemies; danger when one shares the player's panel.
    int danger = 0;
    for (int i = 1; i < oniCount; ++i) {
        Gim12& oni = *instancesOniObj[i];
        if (oni.kaidan_stop == 0) {
            oni_fusion_kaijo(oni);
            oni.play_loop(gameStat, player->myPanelY, player->x);
            warpShori(oni);
            if (oni.hitFlg == MoveAI::HIT_FELL) respawnStep(oni);
            // A panel of -1 means the player is on no panel, which must not match an enemy that is
            // on none either. The enemy's own panel is refreshed only after this test, so it is
            // the one from its last refresh.
            if (player->myPanelY != -1 && player->myPanelY == oni.myPanelY &&
                player->myPanelX == oni.myPanelX)
                danger = 1;
        }
        hit_panel(oni);
    }

    // 5. The background.
    haikei->play_loop(red_level_flg, danger);

    // 6. The poison drops.
    for (int i = 1; i < shotCount; ++i) {
        Gim20& s = *instancesShotObj[i];
        s.play_loop();
        // A requested scan waits until no panel is turning and the drop is still at or before its
        // waiting state. The request is cleared only here, so one made during a turn is not lost.
        if (gameStat == STAT_PLAY && s.collision_yoyaku == 1 && s.poisonStat <= Gim20::STAT_WAIT) {
            s.hit_bar.check(s, s.speedY, s.myHeight);
            shot_hit_obj(s);
            s.collision_yoyaku = 0;
        }
    }

    // 7. The cell gimmicks of every panel; a growing pole holds its panel.
    for (int py = 1; py <= panelMaxY; ++py) {
        for (int px = 1; px <= panelMaxX; ++px) {
            Panel& panel = *instancesPanelObj[py][px];
            bool held = false;
            // Each panel covers 4 by 4 cells: panel column 2 has grid columns 5 to 8.
            for (int c = 4 * px; c >= 4 * px - 3; --c) {
                // Rows are shifted down by panelMaxY. On a board three panels high, panel row 1
                // has grid rows 4 to 7.
                for (int r = panelMaxY + 4 * py; r >= panelMaxY + 4 * py - 3; --r) {
                    Gim* o = instancesGimObj[r][c].get();
                    // Empty cells and gimmicks that belong to no panel are passed over.
                    if (!o || o->myPanelX <= 0) continue;
                    // Asked again here because step 2 may have ended the stage in this very frame.
                    if (gameStat == STAT_PLAY || gameStat == STAT_TURN) o->_play_loop(panel);
                    if (o->shurui != KIND_POLE) continue;
                    if (o->pushOn == 0 && o->anim_endFlg == Gim::ANIM_END_NONE) held = true;
                    // The finished pole gives its walls to the panel once. Moving on to
                    // ANIM_END_WALL keeps this from running again, and as the pole is no longer at
                    // ANIM_END_NONE it stops holding the panel.
                    if (o->anim_endFlg == Gim::ANIM_END_DONE) {
                        panel.nobita_block(o->rotation(), o->isLeftFlg, o->isRightFlg);
                        player->nobiruFlg = 0;
                        o->anim_endFlg = Gim::ANIM_END_WALL;
                    }
                }
            }
            // Worked out anew each frame, so a single growing pole is enough to block the turn and
            // nothing has to release it.
            panel.spin_ok_flg = held ? 0 : 1;
        }
    }

    // 8. The quarter turn's own work.
    if (gameStat == STAT_TURN) _kaiten_frame();
}

// Prepares the result without showing it: clearFrame or gameOverFrame bring the pop-up to the
// front once the player's own animation is over.
void SlideScene::startResult(bool bigAd) {
    if (main) {
        // A reference to Main's own pointer, so the choice does not touch ownership.
        auto& ad = bigAd ? main->ad_rectan510 : main->ad_rectan450;
        if (ad) ad->_reload_sec_over();
    }
    if (clearPopObj_) {
        // Undoes the mouse setting made in bindChildren, so the pop-up's buttons can be tapped.
        clearPopObj_->mouseEnabled = true;
        if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(clearPopObj_))
            c->mouseChildren = true;
    }
    if (clear_pop) clear_pop->_start();
}

void SlideScene::tail() {
    // 1. A quarter turn carries the characters it holds.
    if (gameStat == STAT_TURN && panelMoveChecker == 1) {
        Panel& panel = *instancesPanelObj[moveNumberY][moveNumberX];
        auto carry = [&](MoveAI& c) {
            // Carries a character only if it is on the turning panel and is also warping or
            // stopped.
            if (c.myPanelY == moveNumberY && c.myPanelX == moveNumberX &&
                (c.warpCnt > 0 || c.stopCnt > 0))
                c._kaiten(panel);
        };
        carry(*player);
        for (int i = 1; i < oniCount; ++i) carry(*instancesOniObj[i]);
    }
    // 2. Enemies: sensor refresh, scan and position fix.
    for (int i = 1; i < oniCount; ++i) {
        Gim12& oni = *instancesOniObj[i];
        // A character that is warping or stopped is still scanned, but its position is not
        // corrected.
        const bool free = oni.warpFlg == 0 && oni.stopCnt <= 0;
        if (wall_update_ok(oni)) {
            // The sensors are brought to the current position first, the scan uses them, and the
            // position fix comes last.
            oni.play_loop_hitbar();
            hit_obj_oni(oni);
            if (free) oni.posCheck();
        } else if (free) {
            // While the walls may not be updated, the position is corrected first and the turn's
            // own scan follows.
            oni.posCheck_kaitenChu();
            hit_obj_kaiten(oni);
        }
    }
    // 3. The player.
    {
        Player& p = *player;
        const bool free = p.warpFlg == 0 && p.stopCnt <= 0;
        const bool ok = wall_update_ok(p);
        // A player with nobiruFlg at 1 gets the full scan even if wall updates are held back.
        // playFrame sets the flag to 0 when a pole is finished.
        if (ok || p.nobiruFlg == 1) {
            // Once hit, the player is no longer scanned, so no further contact is found during the
            // death animation.
            if (p.hitFlg == MoveAI::HIT_ALIVE) {
                p.play_loop_hitbar();
                hit_obj_player(p);
            }
            if (free) p.posCheck();
        } else if (free) {
            p.posCheck_kaitenChu();
            hit_obj_kaiten(p);
        }
    }
    // 4. A reserved all-panel half turn starts from play.
    if (gameStat == STAT_PLAY) _kaiten_all();
    // 5. Contact effects.
    if (player->hitFlg == MoveAI::HIT_ALIVE) hit_gimmick();
}

void SlideScene::clearFrame() {
    // The first part of a clear, until clearCnt has run out: the player spirals into the goal, and
    // the result waits.
    if (player->clearCnt > 0) {
        // The spiral heads for the last goal hole of the grid in reading order.
        Gim* goal = nullptr;
        // No break on a match, so a later goal replaces an earlier one.
        for (int r = 1; r <= gimMaxY - 1; ++r)
            for (int c = 1; c <= gimMaxX - 1; ++c)
                if (Gim* o = instancesGimObj[r][c].get(); o && o->shurui == KIND_GOAL) goal = o;
        if (goal) player->clearAction(goal->x, goal->y);
        // The spiral's radius reaches past the frame: the look stays on the board.
        player->keepLookInside(frameInside());
        return;
    }
    switch (main->tutorial_flg) {
        case Main::TUTORIAL_OFF: {
            // The first call asks the open goal to close, and the following ones step its closing
            // animation.
            if (Gim* goal = gridAt(goalY, goalX)) {
                if (goal->startFlg == Gim::ONCE_OPEN)
                    goal->startFlg = Gim::ONCE_CLOSE_REQUEST;
                else
                    goal->_anim_once();
            }
            player->visible = false;
            // Added again on each frame, which keeps the pop-up in front of everything else.
            if (clearPopObj_) addChild(clearPopObj_);
            if (clear_pop) clear_pop->play_loop(player->clearFlg, time_max_byou);
            return;
        }
        case Main::TUTORIAL_PLAY:
            // Sets the flag to TUTORIAL_CLEAR, so it runs once and the next frame goes to the
            // pop-up's own loop.
            tutorialEnd(true);
            return;
        case Main::TUTORIAL_CLEAR:
            if (tutorial_pop) tutorial_pop->_play_loop();
            return;
        default:
            return;
    }
}

// Reverses what the start of tutorial play did: the anten child is shown again and the pop-up
// takes the mouse back.
void SlideScene::tutorialEnd(bool cleared) {
    auto pop = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(tutorialPopObj_);
    if (pop) {
        if (auto anten = pop->getChildByName("anten")) {
            anten->visible = true;
            anten->mouseEnabled = true;
            if (auto ac = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(anten))
                ac->mouseChildren = true;
        }
        pop->mouseEnabled = true;
        pop->mouseChildren = true;
    }
    if (cleared) {
        // The flag is set even if the pop-up has no message clip, or clearFrame would call this on
        // every frame.
        main->tutorial_flg = Main::TUTORIAL_CLEAR;
        // The first clear message to come in is the one after this.
        if (auto moji = clipChild(pop.get(), "moji"))
            if (auto in = clipChild(moji, "_in")) in->gotoAndStop(TUTORIAL_CLEAR_MOJI);
    } else {
        // The next construction of the scene finds this value and starts the intro at its retry
        // message.
        main->tutorial_flg = Main::TUTORIAL_DEAD;
    }
}

void SlideScene::gameOverFrame() {
    // The death animation runs first and the result waits for HIT_DONE. play_loop still runs the
    // tail on these frames.
    if (player->hitFlg != MoveAI::HIT_DONE) {
        player->player_gameOver();
        return;
    }
    switch (main->tutorial_flg) {
        case Main::TUTORIAL_OFF:
            // No time is passed here, unlike after a clear.
            if (clear_pop) clear_pop->play_loop(player->clearFlg);
            if (clearPopObj_) addChild(clearPopObj_);
            return;
        case Main::TUTORIAL_PLAY:
            tutorialEnd(false);
            return;
        case Main::TUTORIAL_DEAD:
            if (tutorial_pop) tutorial_pop->_play_loop();
            return;
        default:
            return;
    }
}

// ---- small helpers ----

void SlideScene::playSe(const char* id) {
    // Asks for Main afresh instead of using the member, and stays silent if Main or its sound is
    // missing.
    if (Main* m = Main::getInstance(); m && m->soundMaster) m->soundMaster->playSE(id);
}

// The player comes first, then the enemies in list order. After _delete the player is null and the
// count is 1, so nothing is called.
void SlideScene::forEachChara(const std::function<void(MoveAI&)>& fn) {
    if (player) fn(*player);
    for (int i = 1; i < oniCount; ++i) fn(*instancesOniObj[i]);
}

const rt::DisplayObject& SlideScene::panelOf(const Gim& g) const {
    // The range is tested before the grid is indexed. A gimmick without a panel, such as one with
    // myPanelX 0, gets panelBack, which must not be null then.
    if (g.myPanelY >= 1 && g.myPanelY <= panelMaxY && g.myPanelX >= 1 && g.myPanelX <= panelMaxX)
        return *instancesPanelObj[g.myPanelY][g.myPanelX];
    return *panelBack;
}
