/*
 * Runs the tutorial as a state machine that moves on by one small step per _play_loop call. The
 * constructor leaves the pop-up hidden and parked; _start then hooks up the taps, finds the game
 * scene and places the highlights. A tap merely sends the current message out: _next_message
 * starts that animation, and _play_loop brings in the next message once the clip rests on
 * MOJI_OUT. Main's tutorial_flg is the link to the game: it is set here to play and to off, and
 * read here to learn whether the stage ended in a death or a clear.
 */
#include "game/TutorialPop.h"

#include "common/MyUtil.h"
#include "game/Main.h"
#include "game/Panel.h"
#include "game/SlideScene.h"
#include "lib/SoundMaster.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace {
constexpr int BTN_SHOWN = 10;  // the button bar's frame when shown
constexpr int BAR_LOOK = 2;    // btn_bar look in the tutorial
constexpr int RETRY_LOOK = 3;  // retry button look in the tutorial
// Children lose their input in both cases. With self false the object stays a press target, which
// the darkening layer and the retry button need for their handlers.
void noInput(rt::DisplayObject* d, bool self = true) {
    if (!d) return;
    if (self) d->mouseEnabled = false;
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(d)) c->mouseChildren = false;
}
}  // namespace

TutorialPop::TutorialPop() : rt::MovieClip("TutorialPop") {
    setClassName("TutorialPop");
    stop();
    main = Main::getInstance();
    x = -3000;
    y = 0;
    visible = false;
    if (auto* m = clip("moji")) m->gotoAndStop(MOJI_START);
    noInput(clip("moji"));
    noInput(clip("light_panel_1"));
    noInput(clip("light_panel_2"));
    noInput(clip("anten"), false);
    if (auto* btn = clip("btn")) {
        for (const char* n : {"play_btn", "btn_bar"}) noInput(btn->getChildByName(n).get());
        noInput(btn->getChildByName("retry_btn").get(), false);
        noInput(btn->getChildByName("notTapbar").get(), false);
    }
}

TutorialPop::~TutorialPop() { dropTaps(); }

rt::MovieClip* TutorialPop::clip(const char* n) const {
    return dynamic_cast<rt::MovieClip*>(getChildByName(n).get());
}

rt::MovieClip* TutorialPop::mojiIn() const {
    auto* m = clip("moji");
    return m ? dynamic_cast<rt::MovieClip*>(m->getChildByName("_in").get()) : nullptr;
}

// Called by _remove and by the destructor, since the handlers capture this and must not outlive
// it. After _remove main is null, so the destructor's call does nothing.
void TutorialPop::dropTaps() {
    if (!main || !main->myClickManager) return;
    if (auto* a = clip("anten")) main->myClickManager->removeEventListener(a);
    if (auto* btn = clip("btn"))
        if (auto r = btn->getChildByName("retry_btn"))
            main->myClickManager->removeEventListener(r.get());
}

void TutorialPop::showLights(bool on) {
    if (auto* l = clip("light_panel_1")) l->visible = on;
    if (auto* l = clip("light_panel_2")) l->visible = on;
}

void TutorialPop::_start() {
    if (!main) main = Main::getInstance();
    if (!main) return;
    // The cast gives null when the parent is not a SlideScene; the highlights are then left
    // unplaced.
    if (!scene && main->sceneController)
        scene = dynamic_cast<SlideScene*>(main->sceneController->getParentScene(this).get());
    // The darkened board takes the presses that advance the messages.
    mouseEnabled = true;
    mouseChildren = true;
    if (main->myClickManager) {
        if (auto* a = clip("anten"))
            main->myClickManager->addEventListenerDown(a, [this](rt::Event&) { _next_message(); });
    }
    if (auto* btn = clip("btn")) {
        btn->gotoAndStop(BTN_SHOWN);
        if (auto bar = btn->child<rt::MovieClip>("btn_bar")) bar->gotoAndStop(BAR_LOOK);
        if (auto play = btn->getChildByName("play_btn")) play->visible = false;
        if (auto retry = btn->child<rt::MovieClip>("retry_btn")) {
            retry->gotoAndStop(RETRY_LOOK);
            if (main->myClickManager)
                main->myClickManager->addEventListener(retry.get(),
                                                       [this](rt::Event&) { _retry_btn(); });
        }
        // Stays hidden until the death branch of _play_loop shows it.
        btn->visible = false;
    }
    // Highlights over the panels of row 1, columns 1 and 2, in this pop-up's space (which
    // is the design area, like the stage's).
    if (scene) {
        for (int c = 1; c <= 2; ++c) {
            // Row and column are checked before indexing, and an empty cell is skipped; column 2
            // needs a row of at least three entries.
            if (static_cast<int>(scene->instancesPanelObj.size()) > 1 &&
                static_cast<int>(scene->instancesPanelObj[1].size()) > c &&
                scene->instancesPanelObj[1][c]) {
                rt::Point g = MyUtil::getGlobalPoint(*scene->instancesPanelObj[1][c]);
                rt::Point l = parent() ? parent()->globalToLocal(g) : g;
                (c == 1 ? light1Pos : light2Pos) = l;
                if (auto* light = clip(c == 1 ? "light_panel_1" : "light_panel_2")) {
                    // Subtracting the pop-up's own position turns the parent's coordinates into
                    // local ones. It uses x and y as they are now, so a later move of the pop-up
                    // carries the highlights along.
                    light->x = l.x - x;
                    light->y = l.y - y;
                    light->scaleX = light->scaleY = scene->playScale;
                }
            }
        }
    }
    showLights(false);
}

void TutorialPop::_play_loop() {
    auto* anten = clip("anten");
    auto* moji = clip("moji");
    auto* in = mojiIn();
    switch (shinkou_flg) {
        case SHINKOU_DARKEN:
            // The layer darkens by one frame per call, and the early return holds the state until
            // the darkest frame is reached.
            if (anten && anten->currentFrame() < anten_max) {
                anten->nextFrame();
                return;
            }
            shinkou_flg = SHINKOU_INTRO;
            if (moji) moji->gotoAndPlay(MOJI_START);
            return;
        case SHINKOU_INTRO:
            if (!moji || moji->currentFrame() != MOJI_OUT || moji->isPlaying()) return;
            // With the inner clip on frame 1, three messages sent out lead to frames 2, 3 and 4;
            // sending out the fourth falls through to the lightening below.
            if (in && in->currentFrame() < moji_max) {
                moji->gotoAndPlay(MOJI_NEXT);
                in->nextFrame();
                // The highlights come up with the last intro message and stay through the
                // lightening, until the first step of the play state.
                if (in->currentFrame() >= moji_max) showLights(true);
                return;
            }
            if (anten && anten->currentFrame() > anten_min) {
                anten->prevFrame();
                return;
            }
            shinkou_flg = SHINKOU_PLAY;
            // Set after the lightening has finished, so the tutorial play does not begin under a
            // dark board.
            if (main) main->tutorial_flg = Main::TUTORIAL_PLAY;
            return;
        case SHINKOU_PLAY:
            showLights(false);
            if (!main) return;
            if (main->tutorial_flg == Main::TUTORIAL_DEAD) {
                if (anten && anten->currentFrame() < anten_max) {
                    anten->nextFrame();
                    return;
                }
                if (auto* btn = clip("btn")) btn->visible = true;
                // _next_message ignores taps in this state, so the death message stays up.
                shinkou_flg = SHINKOU_DEAD;
                if (moji) moji->gotoAndPlay(MOJI_NEXT);
                // This is frame 5, set directly because a death can follow the intro at frame 4
                // and must not step through the clear messages.
                if (in) in->gotoAndStop(moji_max2 - 2);
            } else if (main->tutorial_flg == Main::TUTORIAL_CLEAR) {
                if (anten && anten->currentFrame() < anten_max) {
                    anten->nextFrame();
                    return;
                }
                if (!moji || moji->currentFrame() != MOJI_OUT || moji->isPlaying()) return;
                // From frame 5 the first pass shows message 6 and the next one 7; once 7 has gone
                // out, the state changes to lightening.
                if (in && in->currentFrame() < moji_max2) {
                    moji->gotoAndPlay(MOJI_NEXT);
                    in->nextFrame();
                } else {
                    shinkou_flg = SHINKOU_LIGHTEN;
                }
            }
            return;
        case SHINKOU_DEAD:
            return;
        case SHINKOU_LIGHTEN:
            if (anten && anten->currentFrame() > anten_min) {
                anten->prevFrame();
                return;
            }
            // The state is left as it is, so further calls just set the same two values again.
            if (main) main->tutorial_flg = Main::TUTORIAL_OFF;
            visible = false;
            return;
        default:
            return;
    }
}

void TutorialPop::_next_message() {
    if (!main) return;
    const bool ok = shinkou_flg == SHINKOU_INTRO ||
                    (shinkou_flg == SHINKOU_PLAY && main->tutorial_flg == Main::TUTORIAL_CLEAR);
    auto* moji = clip("moji");
    // A press counts when the message is at rest fully in. Presses during the animations are
    // dropped, so quick tapping cannot skip a message.
    if (ok && moji && moji->currentFrame() == MOJI_IN && !moji->isPlaying())
        moji->gotoAndPlay(MOJI_OUT_FROM);
}

void TutorialPop::_retry_btn() {
    Main* m = main ? main : Main::getInstance();
    if (!m) return;
    if (m->soundMaster) m->soundMaster->playSE("click");
    if (m->sceneController) m->sceneController->toScene(SlideScene::sceneClass());
}

void TutorialPop::_remove() {
    // Must run before main is cleared, because dropTaps reaches the click manager through it.
    dropTaps();
    main = nullptr;
    scene = nullptr;
}
