/*
 * Fills one page of six stage cards from the save data and moves the screen forward from a frame
 * loop. The constructor binds the clips, restores the last level and fills the page; _start then
 * connects the taps and the frame listener. Taps change state or refill the page, and play_loop
 * acts on that state: startFlg leads from browsing through the picked card's spiral to the scene
 * change, while kaihouFlg orders the notice, the opening lock and the pop-ups during browsing.
 * During an unlock, unLock_get runs ahead of the saved unLockData until the new level is written
 * and flushed.
 */
#include "game/SelectScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/MyUtil.h"
#include "game/Main.h"
#include "game/SlideScene.h"
#include "game/TitleScene.h"
#include "game/noGamePlayer.h"
#include "lib/Pro.h"
#include "lib/SaveKey.h"
#include "lib/SoundMaster.h"
#include "platform/Runtime.h"
#include "platform/Store.h"
#include "platform/TextField.h"
#include "system/Ad.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/MyMovie.h"
#include "system/SceneController.h"

namespace {
// Equals maxNainido * playStage (9 * 6). clearedCount scans up to here, so the three must change
// together.
constexpr int kLastStage = 54;
constexpr int kSlots = 5;  ///< rank bar slots of a card

// A null parent gives null, so lookups can be nested without a check at each level. The bare
// pointer does not keep the child alive; the display list has to.
rt::MovieClip* mc(const rt::DisplayObjectContainer* parent, const std::string& n) {
    return parent ? parent->child<rt::MovieClip>(n).get() : nullptr;
}
// Takes the result of mc() directly, so a clip that the art lacks is passed over.
void show(rt::MovieClip* c, int frame) {
    if (c) c->gotoAndStop(frame);
}
void setText(const rt::DisplayObjectContainer* parent, const std::string& n, const std::string& t) {
    if (!parent) return;
    if (auto tf = parent->child<rt::TextField>(n)) tf->text = t;
}
// Pads 7 to 07 and leaves 65 as it is. Negative values must be sorted out by the caller.
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string levelTitle(int level) {
    switch (level) {
        case 7:
            return "HARD";
        case 8:
            return "SUPER HARD";
        case 9:
            return "EXTREME";
        default:
            return "LEVEL" + std::to_string(level);
    }
}
}  // namespace

// Main and its save, sound and Pro objects must exist by now, as they are used here without a null
// check. Nothing is listened to yet; that waits for _start.
SelectScene::SelectScene() : rt::MovieClip("SelectScene") {
    setClassName("SelectScene");
    main = Main::getInstance();
    bindChildren();

    // 1. Tall screens: the cards and the lock by a quarter, bottom parts by a half.
    const double d = main->displaynHeight - main->stageHeight;
    for (rt::DisplayObject* o :
         {static_cast<rt::DisplayObject*>(stageAnim), static_cast<rt::DisplayObject*>(rockAnim)})
        if (o) o->y += d / 4;
    // The casts give the braced list a single element type, since clips and a text field are mixed
    // here.
    for (rt::DisplayObject* o :
         {static_cast<rt::DisplayObject*>(nanido_down_btn),
          static_cast<rt::DisplayObject*>(nanido_up_btn), static_cast<rt::DisplayObject*>(pageNum),
          static_cast<rt::DisplayObject*>(_fotter_back)})
        if (o) o->y += d / 2;

    // 2. Where the player left off.
    main->soundMaster->stopBGM();
    // Read through a const view: an absent key reads as 0 and stays absent.
    const rt::Value& data = std::as_const(main->so->data);
    // The level of the last stage started, written by play_loop just before it leaves for the
    // game.
    nanido_get = data[SaveKey::zenkai_nanido].toInt();
    // An absent key reads as 0 and so lands on level 1, as does a value past the last level.
    if (nanido_get < 1 || nanido_get > maxNainido) nanido_get = 1;
    unLock_get = data[SaveKey::unLockData].toInt();

    // 3-4. The page, pop-ups hidden, the lock open.
    _nanido_text();
    kaihouCnt = kaihouCntMax;
    for (rt::MovieClip* p : {next_pop, newPop, reviwPop})
        if (p) p->visible = false;
    show(rockAnim, rockAnimMax);

    // 5. The level-cleared notice, once per level and run.
    const int unlocked = data[SaveKey::unLockData].toInt();
    // With 2 levels open the notice needs 6 * 2 = 12 cleared stages and an unlock_nextFlg of 2 or
    // less. At level 9 there is no next level to announce.
    if (unlocked < maxNainido && main->pro->unlock_nextFlg <= unlocked &&
        clearedCount() >= playStage * unlocked) {
        // Has to be set before _start runs, which reads it to keep the main buttons off under the
        // notice.
        kaihouFlg = KAIHOU_NOTICE;
        // With 2 levels open this becomes 3, which fails the test above until level 3 is open as
        // well.
        main->pro->unlock_nextFlg = unlocked + 1;
        show(mc(next_pop, "unc_txt"), unlocked);
    }

    // 6. The walker paces without gravity and never meets an obstacle.
    if (selectPlayer) selectPlayer->_start(24, -1000, 1000, -1000, 1000);

    // 7. The share-video address, fetched again while unknown.
    if (main->myMovie && main->myMovie->movie_url.empty())
        main->myMovie->_get_movie_url(main->domain, main->appID);
}

// The record is made on first use and lasts until the program ends, so the reference stays valid.
// Its factory builds a fresh scene on every call.
const SceneClass& SelectScene::sceneClass() {
    static const SceneClass c{"SelectScene", [] { return std::make_shared<SelectScene>(); }};
    return c;
}

// The frame listener's lambda holds this object's address, so it must not outlive the scene. After
// _remove the id is 0 and the call does nothing.
SelectScene::~SelectScene() { removeFrameHandler(); }

// Must run before anything touches the members. A clip that is not found leaves a null pointer,
// which the routines below pass over.
void SelectScene::bindChildren() {
    stageAnim = mc(this, "stageAnim");
    rockAnim = mc(this, "rockAnim");
    next_pop = mc(this, "next_pop");
    newPop = mc(this, "newPop");
    reviwPop = mc(this, "reviwPop");
    newGim = mc(this, "newGim");
    nanido_back = mc(this, "nanido_back");
    pageNum = child<rt::TextField>("pageNum").get();
    toTitle = mc(this, "toTitle");
    jisha = mc(this, "jisha");
    nanido_down_btn = mc(this, "nanido_down_btn");
    nanido_up_btn = mc(this, "nanido_up_btn");
    _stage_select = mc(this, "_stage_select");
    haikeiAnim = mc(this, "haikeiAnim");
    _fotter_back = mc(this, "_fotter_back");
    _hedder_back = mc(this, "_hedder_back");
    scoreHyou = mc(this, "scoreHyou");
    // Without the card area the walker has no parent, and selectPlayer stays null.
    if (!stageAnim) return;
    // The walker must be the demo character class; a plain clip of its art is swapped for one.
    auto placed = stageAnim->getChildByName("selectPlayer");
    // The cast is null both for a missing child and for a plain clip; placed tells the two cases
    // apart below.
    selectPlayer = dynamic_cast<noGamePlayer*>(placed.get());
    if (!selectPlayer) {
        auto w = std::make_shared<noGamePlayer>();
        w->name = "selectPlayer";
        if (placed) {
            // The timeline keeps its own instance; it stays, hidden, under the walker.
            w->x = placed->x;
            w->y = placed->y;
            // Two children would otherwise share the name, and a lookup could return the hidden
            // one.
            placed->name.clear();
            placed->visible = false;
            // One index above the old clip keeps the walker at the depth the art gave it.
            stageAnim->addChildAt(w, stageAnim->getChildIndex(placed.get()) + 1);
        } else {
            stageAnim->addChild(w);
        }
        // stageAnim's child list now owns the walker; this pointer is valid only while it stays
        // there.
        selectPlayer = w.get();
    }
}

rt::MovieClip* SelectScene::card(int k) const { return mc(stageAnim, "stage" + std::to_string(k)); }

// For card 3 the tap target is stage3 and the picture is stage3_back, both placed directly in
// stageAnim.
rt::MovieClip* SelectScene::cardPicture(int k) const {
    return mc(stageAnim, "stage" + std::to_string(k) + "_back");
}

// Counts over all levels, not just the one shown. Callers compare the sum with playStage times the
// number of open levels, so one uncleared stage on an earlier page also holds back the next level.
// Only a flag of exactly 1 counts.
int SelectScene::clearedCount() const {
    const auto& sd = std::as_const(main->so->data)[SaveKey::stage_data];
    int n = 0;
    for (int s = 1; s <= kLastStage; ++s)
        if (sd[s][SaveKey::stageClear_Flg].toInt() == 1) ++n;
    return n;
}

// The flag becomes 1 when an unlock below the hard levels is saved and 2 when the request is
// answered, so this can hold only between the two, and only while sinsaCheck agrees.
bool SelectScene::reviewDue() const {
    return std::as_const(main->so->data)[SaveKey::review_flg].toInt() == 1 &&
           main->adManager->sinsaCheck();
}

// Changes the tap flag and the brightness together, so a control that ignores taps also looks
// dimmed.
void SelectScene::enableButton(rt::DisplayObject* b, bool on) {
    if (!b) return;
    main->myClickManager->setClickFlg(b, on);
    main->myClickManager->setDefaultMeido(b, on ? 0 : kDimmed);
}

// Leaves the cards alone: they are switched by setCardsEnabled, because a locked page needs its
// page buttons while its cards are off.
void SelectScene::button_seigyo(bool on) {
    for (rt::MovieClip* b : {toTitle, jisha, nanido_down_btn, nanido_up_btn}) enableButton(b, on);
}

// Only the tap flag changes; cards are not dimmed the way buttons are.
void SelectScene::setCardsEnabled(bool on) {
    for (int k = 1; k <= playStage; ++k)
        if (auto* c = card(k)) main->myClickManager->setClickFlg(c, on);
}

// ---------------------------------------------------------------------------------------
// Page fill
// ---------------------------------------------------------------------------------------

void SelectScene::scoreChange(rt::MovieClip& bottom, bool cleared, int b, bool hard) {
    // An uncleared stage puts all five slots on frame 1. When cleared with b = 3, slots 1 to 3 go
    // to frame 2 and slots 4 and 5 to frame 3.
    for (int i = 1; i <= kSlots; ++i) {
        rt::MovieClip* slot = mc(&bottom, "score" + std::to_string(i));
        if (!slot) continue;
        const int f = !cleared ? 1 : (i <= b ? 2 : 3);
        slot->gotoAndStop(f);
        // Looked up after the slot has moved, since a change of frame may change the slot's
        // children.
        if (f != 1) show(mc(slot, "_in"), hard ? 2 : 1);
    }
}

// Refills everything that depends on nanido_get. An open page gets its cards, a closed one gets
// the lock and may start the unlock sequence. pageOpen() compares unLock_get with nanido_get, so
// both must be up to date before the call.
void SelectScene::_nanido_text() {
    const int L = nanido_get;
    const bool hard = L >= hardLevel;
    const int look = hard ? 2 : 1;
    const rt::Value& data = std::as_const(main->so->data);
    const auto& sd = data[SaveKey::stage_data];
    Pro& pro = *main->pro;

    if (pageOpen()) {
        for (int k = 1; k <= playStage; ++k) {
            // Card 2 of level 3 is stage 2 + 6 * 2 = 14.
            const int s = k + playStage * (L - 1);
            if (rockAnim) {
                rockAnim->gotoAndStop(rockAnimMax);
                rockAnim->visible = false;
            }
            rt::MovieClip* pic = cardPicture(k);
            rt::MovieClip* in = mc(pic, "_in");
            rt::MovieClip* top = mc(in, "_top");
            rt::MovieClip* bottom = mc(in, "_bottom");
            const int t = sd[s][SaveKey::saisoku_time].toInt();
            const bool cleared = sd[s][SaveKey::stageClear_Flg].toInt() == 1;
            if (bottom) {
                // -1 marks a stage without a clear time. It must not reach the division, as -1 %
                // 60 is -1 and would print as 0-1.
                if (t == -1) {
                    setText(bottom, "_hun", "--");
                    setText(bottom, "_byou", "--");
                } else {
                    // 125 seconds become 02 and 05.
                    setText(bottom, "_hun", twoDigits(t / 60));
                    setText(bottom, "_byou", twoDigits(t % 60));
                }
                // barCheck is asked only about cleared stages; for the others scoreChange ignores
                // the bar count, so 0 will do.
                scoreChange(*bottom, cleared, cleared ? main->barCheck(t, s) : 0, hard);
            }
            if (top) {
                if (pro.stageNewRecord[s] != 0) {
                    top->gotoAndStop(1);
                    show(mc(top, "best_moji"), look);
                    show(mc(top, "best_light"), look);
                    // 2 means the badge has been shown. It still counts as nonzero, so the badge
                    // survives paging back and forth until play_loop resets it when a stage
                    // starts.
                    pro.stageNewRecord[s] = 2;
                } else {
                    top->gotoAndStop(2);
                }
                setText(top, "stageNum", std::to_string(s));
            }
            // Frame 1 is a cleared stage, 2 a cleared stage in the hard look, 3 a stage not
            // cleared in either look.
            const int partFrame = cleared ? look : 3;
            show(mc(top, "_in"), partFrame);
            show(bottom, partFrame);
            show(mc(in, "_haikei"), look);
            show(mc(in, "goal"), look);
            // Undoes the switch-off made by a locked page. The unlock sequence has to turn the
            // cards off again right after it calls this method.
            if (auto* c = card(k)) main->myClickManager->setClickFlg(c, true);
        }
    } else {
        const int unlocked = data[SaveKey::unLockData].toInt();
        // Only the page right after the last open level can unlock. With unLockData 3 that is page
        // 4, and it needs 6 * 3 = 18 cleared stages; any other closed page just shows its lock.
        if (L == unlocked + 1 && unlocked < maxNainido && clearedCount() >= playStage * unlocked) {
            kaihouCnt = kaihouCntMax;
            kaihouFlg = KAIHOU_UNLOCK;
            // play_loop takes nanido_get as the level being unlocked and finally saves it, so the
            // player must not change pages before the sequence ends.
            button_seigyo(false);
        }
        setCardsEnabled(false);
        if (rockAnim) {
            rockAnim->visible = true;
            // The closed lock; the unlock sequence steps on from here to rockAnimMax.
            rockAnim->gotoAndStop(1);
        }
        show(stageAnim, 1);
        std::string lockText;
        if (L <= 6) {
            // The lock names the level before this one: page 4 asks for LEVEL3. From page 8 on,
            // that level has a name in place of a number.
            lockText = "LEVEL" + std::to_string(L - 1) + " ALL CLEAR";
        } else if (L == 7) {
            lockText = "LEVEL6 ALL CLEAR";
        } else if (L == 8) {
            lockText = "HARD ALL CLEAR";
        } else {
            lockText = "SUPER HARD ALL CLEAR";
        }
        rt::MovieClip* bar = mc(rockAnim, "bar");
        show(bar, L <= 6 ? 1 : 2);
        setText(bar, "lockNum", lockText);
    }

    if (hard) {
        _level_hell();
    } else {
        _level_normal();
    }

    setText(nanido_back, "nanido", levelTitle(L));
    // Five per stage, with stageMax one above the number of stages: a stageMax of 55 gives 54 * 5
    // = 270.
    setText(mc(stageAnim, "_in"), "hikari",
            std::to_string(pro.hikariCnt) + "/" + std::to_string((pro.stageMax - 1) * 5));
    if (pageNum) pageNum->text = std::to_string(L) + "/" + std::to_string(maxNainido);
}

void SelectScene::_level_normal() { setLook(1); }
void SelectScene::_level_hell() { setLook(2); }

// Frame 1 is the normal look and 2 the hard one. Missing clips are skipped one by one, so partial
// art still gets the rest.
void SelectScene::setLook(int f) {
    for (rt::MovieClip* c : {_stage_select, haikeiAnim, nanido_back, _fotter_back, _hedder_back,
                             toTitle, scoreHyou, jisha})
        show(c, f);
    for (rt::MovieClip* a : {nanido_down_btn, nanido_up_btn}) {
        show(mc(a, "_yajirushi_sotai"), f);
        show(mc(a, "_yajirushi_light"), f);
    }
    show(mc(stageAnim, "_in"), f);
    show(mc(next_pop, "back"), f);
    show(mc(next_pop, "close_btn"), f);
    const bool open = pageOpen();
    if (!open) {
        // The lock is in view only on a closed page, so its parts are set only there.
        for (const char* n : {"_in", "bar", "lock_ue", "lock_shita"}) show(mc(rockAnim, n), f);
    }
    // Open levels 1 to 6 show their own frame; closed pages and hard levels share frame 7.
    show(newGim, open && nanido_get < hardLevel ? nanido_get : 7);
}

// ---------------------------------------------------------------------------------------
// Scene protocol
// ---------------------------------------------------------------------------------------

void SelectScene::addFrameHandler() {
    // An id of 0 means not registered. The test keeps _start and _fukki from running the loop
    // twice a frame.
    if (frameListener_ == 0)
        frameListener_ = rt::Runtime::get().addFrameListener([this] { play_loop(); });
}

void SelectScene::removeFrameHandler() {
    // The runtime may already be gone when the scene is destroyed at exit, and get() should not be
    // called then.
    if (frameListener_ != 0 && rt::Runtime::exists())
        rt::Runtime::get().removeFrameListener(frameListener_);
    frameListener_ = 0;
}

void SelectScene::_start() {
    main->soundMaster->playBGM("select");
    addFrameHandler();
    auto* m = main->myClickManager.get();
    auto onRelease = [m](rt::DisplayObject* o, rt::Listener fn) {
        if (o) m->addEventListener(o, std::move(fn));
    };
    onRelease(toTitle, [this](rt::Event& e) { _toTitle(e); });
    onRelease(jisha, [this](rt::Event& e) { _jisha_btn(e); });
    onRelease(nanido_down_btn, [this](rt::Event& e) { _nanido_down_btn(e); });
    onRelease(nanido_up_btn, [this](rt::Event& e) { _nanido_up_btn(e); });
    rt::MovieClip* newClose = mc(newPop, "close_btn");
    rt::MovieClip* noticeClose = mc(next_pop, "close_btn");
    rt::MovieClip* yes = mc(reviwPop, "_reviwOn");
    rt::MovieClip* no = mc(reviwPop, "_reviwOff");
    onRelease(newClose, [this](rt::Event& e) { _pop_close(e); });
    onRelease(noticeClose, [this](rt::Event& e) { _pop_close2(e); });
    onRelease(yes, [this](rt::Event& e) { _review_close(e); });
    onRelease(no, [this](rt::Event& e) { _review_close(e); });
    // A pop-up is about to come in, so the controls behind it stay off until it is closed.
    if (kaihouFlg == KAIHOU_NOTICE || reviewDue()) button_seigyo(false);
    // Pop-up buttons work only once their pop-up has fully come in; play_loop turns them on then.
    for (rt::MovieClip* b : {newClose, noticeClose, yes, no}) enableButton(b, false);
    for (int k = 1; k <= playStage; ++k) {
        rt::MovieClip* c = card(k);
        if (!c) continue;
        onRelease(c, [this](rt::Event& e) { _btn_up(e); });
        // _btn_up reads this key back to learn which card was tapped.
        m->setKey(c, k);
        m->setClickFlg(c, true);
    }
    if (main->ad_fotter) main->ad_fotter->_start();
}

// Releases what _start set up, including every tap listener registered for this scene.
void SelectScene::_remove() {
    removeFrameHandler();
    main->myClickManager->removeEventListenerAll(this);
    main->adManager->_adStopAll();
    main->soundMaster->stopBGM();
}

void SelectScene::_delete() {}

// Stops the loop, ads and music but keeps the tap listeners, so _fukki need not register them
// again.
void SelectScene::_taiki() {
    removeFrameHandler();
    main->adManager->_adStopAll();
    main->soundMaster->stopBGM();
}

void SelectScene::_fukki() {
    addFrameHandler();
    main->soundMaster->playBGM("main1");
}

void SelectScene::_chudan() {}
void SelectScene::_active() {}

// ---------------------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------------------

void SelectScene::play_loop() {
    // Each call does one frame of one phase. A phase that ends only sets the flag for the next,
    // which is acted on from the following frame.
    const int L = nanido_get;
    auto& data = main->so->data;
    if (startFlg == START_BROWSING) {
        if (selectPlayer) {
            noGamePlayer& w = *selectPlayer;
            w.play_loop();
            if (rt::MovieClip* panel = mc(stageAnim, "_in")) {
                // The height is worked out afresh from the panel each frame, whatever the walker's
                // own step did to it.
                w.y = panel->y + panel->height() / 3 - w.height() / 3;
                // With the panel at x 320 and 480 wide, the walker is held between 240 and 400. At
                // either limit it is put back on the line and hanten is set.
                const double right = panel->x + panel->width() / 6;
                const double left = panel->x - panel->width() / 6;
                if (w.x > right) {
                    w.x = right;
                    w.hanten = true;
                } else if (w.x < left) {
                    w.x = left;
                    w.hanten = true;
                }
            }
            // Comes after the position is corrected, so it works from the walker's final place in
            // this frame.
            w.play_loop_hitbar();
        }

        // These branches exclude one another. The notice comes first, then the review request, and
        // on an open page the cards wait at their current frame until both are dealt with.
        if (kaihouFlg == KAIHOU_NOTICE) {
            if (next_pop) {
                if (next_pop->currentFrame() < newPopAnimMax) {
                    next_pop->visible = true;
                    next_pop->nextFrame();
                } else {
                    enableButton(mc(next_pop, "close_btn"), true);
                }
            }
        } else if (kaihouFlg == KAIHOU_IDLE && reviewDue()) {
            if (reviwPop) {
                if (reviwPop->currentFrame() < newPopAnimMax) {
                    reviwPop->visible = true;
                    reviwPop->nextFrame();
                } else {
                    enableButton(mc(reviwPop, "_reviwOn"), true);
                    enableButton(mc(reviwPop, "_reviwOff"), true);
                }
            }
        } else if (kaihouFlg == KAIHOU_IDLE && pageOpen()) {
            if (stageAnim) {
                if (stageAnim->currentFrame() < stageAnimMax) {
                    stageAnim->nextFrame();
                } else {
                    if (nanido_down_btn) nanido_down_btn->visible = true;
                    if (nanido_up_btn) nanido_up_btn->visible = true;
                }
            }
        } else if (kaihouFlg == KAIHOU_UNLOCK) {
            // Waits 24 frames, plays the sound as the count reaches 0, and starts moving the lock
            // on the next frame.
            if (kaihouCnt > 0) {
                kaihouCnt -= 1;
                if (kaihouCnt == 0) main->soundMaster->playSE("stageUnlock");
            } else if (rockAnim && rockAnim->currentFrame() < rockAnimMax) {
                rockAnim->nextFrame();
            } else {
                // Set before the refill, because _nanido_text shows cards only if pageOpen() is
                // already true.
                unLock_get = L;
                // Allows the level-cleared notice for this level once its own stages are done.
                main->pro->unlock_nextFlg = L;
                show(stageAnim, 1);
                _nanido_text();
                // The refill has just turned the cards on; they stay off until the new level is
                // saved and any pop-up is closed.
                setCardsEnabled(false);
                show(mc(newPop, "_gimmick"), L);
                kaihouCnt = kaihouCntMax;
                kaihouFlg = KAIHOU_OPENED;
            }
        } else if (kaihouFlg == KAIHOU_OPENED) {
            // The cards come in first. Levels below hardLevel then wait 24 frames and bring in the
            // pop-up; hard levels have none and finish at once in the last branch.
            if (stageAnim && stageAnim->currentFrame() < stageAnimMax) {
                stageAnim->nextFrame();
            } else if (L < hardLevel && kaihouCnt > 0) {
                kaihouCnt -= 1;
            } else if (L < hardLevel) {
                if (newPop && newPop->currentFrame() < newPopAnimMax) {
                    newPop->visible = true;
                    newPop->nextFrame();
                    // Tested right after the step, so the save happens once, on the frame the
                    // pop-up arrives. If the game is closed before this, the level is still locked
                    // and the sequence plays again.
                    if (newPop->currentFrame() == newPopAnimMax) {
                        enableButton(mc(newPop, "close_btn"), true);
                        data[SaveKey::unLockData] = L;
                        // Only a flag of 0 moves to 1, so a player who has answered with 2 is not
                        // asked again.
                        if (data[SaveKey::review_flg].toInt() == 0) data[SaveKey::review_flg] = 1;
                        main->so->flush();
                    }
                }
            } else {
                kaihouCnt = 0;
                if (newPop) {
                    newPop->visible = false;
                    newPop->gotoAndStop(1);
                }
                kaihouFlg = KAIHOU_IDLE;
                kaihouCnt = kaihouCntMax;
                // Without a pop-up there is nothing to close, so the save and the return of the
                // controls happen here.
                data[SaveKey::unLockData] = L;
                main->so->flush();
                setCardsEnabled(true);
                button_seigyo(true);
            }
        }
    } else if (startFlg == START_PICKED) {
        rt::MovieClip* pic = cardPicture(startStageNum);
        rt::MovieClip* in = mc(pic, "_in");
        if (selectPlayer && pic) {
            // The picture breaks up over its frames while the walker spirals; if the picture ends
            // first, the branch below lets the walker go on alone.
            if (in && in->currentFrame() < shatterAnimMax) {
                in->nextFrame();
                selectPlayer->clearAction(pic->x, pic->y);
            } else if (selectPlayer->startFlg == 0) {
                selectPlayer->clearAction(pic->x, pic->y);
            }
            keepWalkerInSight();
            // Both must be finished: the walker's own startFlg is set and the picture is on its
            // last frame.
            if (selectPlayer->startFlg != 0 && !(in && in->currentFrame() < shatterAnimMax)) {
                startFlg = START_DONE;
                idouFlg = IDOU_DUE;
            }
        } else {
            // With no walker or no picture there is nothing to wait for.
            startFlg = START_DONE;
            idouFlg = IDOU_DUE;
        }
    } else if (startFlg == START_DONE && idouFlg == IDOU_DUE) {
        Pro& pro = *main->pro;
        pro.nextStage = startStageNum + playStage * (L - 1);
        // Clears only badges already shown. A record still at 1, on a page the player did not
        // open, keeps its badge for later.
        for (int s = 1; s < static_cast<int>(pro.stageNewRecord.size()); ++s)
            if (pro.stageNewRecord[s] == 2) pro.stageNewRecord[s] = 0;
        data[SaveKey::zenkai_nanido] = L;
        main->so->flush();
        // Keeps later frames from asking for the scene change a second time.
        idouFlg = IDOU_REQUESTED;
        main->sceneController->toScene(SlideScene::sceneClass());
    }
}

// ---------------------------------------------------------------------------------------
// Taps
// ---------------------------------------------------------------------------------------

void SelectScene::_btn_up(rt::Event& e) {
    // A second tap during the spiral must not change the picked card.
    if (startFlg != START_BROWSING) return;
    startStageNum = main->myClickManager->getKey(e);
    if (startStageNum < 1 || startStageNum > playStage) return;
    startStage = "stage" + std::to_string(startStageNum) + "_back";
    main->soundMaster->playSE("stageSelect");
    startFlg = START_PICKED;
    if (stageAnim) {
        // The highest index is the front, so the picture moves above the other cards and the
        // walker then above the picture.
        if (rt::MovieClip* pic = cardPicture(startStageNum))
            stageAnim->setChildIndex(pic, stageAnim->numChildren() - 1);
        if (selectPlayer) stageAnim->setChildIndex(selectPlayer, stageAnim->numChildren() - 1);
    }
    // Leaving or paging during the spiral would change the level that nextStage is worked out
    // from.
    button_seigyo(false);
}

// The level must be set before the refill. Frame 1 makes the cards come in again on an open page.
void SelectScene::showPage(int level) {
    main->soundMaster->playSE("stageMove");
    nanido_get = level;
    show(stageAnim, 1);
    _nanido_text();
}

// Paging wraps round: down from level 1 goes to 9, and up from 9 goes to 1.
void SelectScene::_nanido_down_btn(rt::Event&) {
    showPage(nanido_get <= 1 ? maxNainido : nanido_get - 1);
}

void SelectScene::_nanido_up_btn(rt::Event&) {
    showPage(nanido_get >= maxNainido ? 1 : nanido_get + 1);
}

void SelectScene::_toTitle(rt::Event&) {
    main->soundMaster->playSE("click");
    main->sceneController->toScene(TitleScene::sceneClass());
}

void SelectScene::_jisha_btn(rt::Event&) {
    main->soundMaster->playSE("click");
    main->adManager->_start_jishaWall();
}

void SelectScene::_pop_close2(rt::Event&) {
    main->soundMaster->playSE("close");
    if (next_pop) {
        next_pop->visible = false;
        next_pop->gotoAndStop(1);
    }
    kaihouFlg = KAIHOU_IDLE;
    // When a review request follows, the buttons stay off and _review_close turns them on.
    if (!reviewDue()) button_seigyo(true);
}

void SelectScene::_pop_close(rt::Event&) {
    main->soundMaster->playSE("close");
    if (newPop) {
        newPop->visible = false;
        newPop->gotoAndStop(1);
    }
    // Back to idle, so play_loop can go on to a review request that this unlock may have made due.
    kaihouFlg = KAIHOU_IDLE;
    kaihouCnt = kaihouCntMax;
    setCardsEnabled(true);
    if (!reviewDue()) button_seigyo(true);
}

// Serves both buttons of the request; whatever is not the yes button counts as no.
void SelectScene::_review_close(rt::Event& e) {
    rt::MovieClip* yes = mc(reviwPop, "_reviwOn");
    if (yes && e.target == yes) {
        MyUtil::_review();
    } else {
        main->soundMaster->playSE("close");
    }
    if (reviwPop) {
        reviwPop->visible = false;
        reviwPop->gotoAndStop(1);
    }
    kaihouFlg = KAIHOU_IDLE;
    kaihouCnt = kaihouCntMax;
    // Written for either answer, which makes reviewDue() false from here on.
    main->so->data[SaveKey::review_flg] = 2;
    main->so->flush();
    setCardsEnabled(true);
    button_seigyo(true);
}

void SelectScene::keepWalkerInSight() {
    const rt::DisplayObjectContainer* parent = selectPlayer ? selectPlayer->parent() : nullptr;
    if (!parent) return;
    // The design stage's width shows on every screen shape; the spiral never nears its top
    // or bottom.
    const rt::Point a = parent->globalToLocal({0, -10000});
    // The limits are converted to the parent's coordinates, as the card area may be moved or
    // scaled. min and abs then give a proper rectangle whichever way round the two corners come
    // out.
    const rt::Point b = parent->globalToLocal({640, 10000});
    selectPlayer->keepLookInside(
        {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
}
