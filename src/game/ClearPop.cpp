/*
 * Runs the result of a finished stage as an animation stepped by hand. The constructor parks the
 * pop-up off the board. _start then fixes where the next button leads, hooks up the buttons and
 * brings the pop-up into place, so it has to come before the first play_loop. The first play_loop
 * scores, saves and picks the frames for the outcome, and each call also advances one tick of the
 * clear or game-over sequence. Progress lives in the clips' own current frames plus a few
 * counters, and child clips are looked up by name each time, with a missing one skipped.
 */
#include "game/ClearPop.h"

#include <utility>

#include "common/MyTweet.h"
#include "common/MyUtil.h"
#include "game/Main.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "lib/Pro.h"
#include "lib/SaveKey.h"
#include "lib/SoundMaster.h"
#include "platform/TextField.h"
#include "system/Ad.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/MyMovie.h"
#include "system/SceneController.h"

namespace {
constexpr int LIGHT_ON = 1;  // bar light frames
constexpr int LIGHT_OFF = 2;
constexpr int LOOK_RED = 2;     // frame of the red look in two-look clips
constexpr int AD_SLOT_450 = 1;  // ad frame layouts
constexpr int AD_SLOT_510 = 2;
constexpr int BTN_CLEAR = 2;  // retry button looks
constexpr int BTN_OVER = 3;
constexpr int PLAY_NEXT = 3;  // next button look
constexpr int BAR_OVER = 2;   // button bar look of the game over
/// The game-over ad frame starts to come in once the game-over animation is past this frame.
constexpr int kOverAdFrame = 47;
}  // namespace

// The target time is read here from the current stage number, so that number has to be set before
// the pop-up is built.
ClearPop::ClearPop() : rt::MovieClip("ClearPop") {
    setClassName("ClearPop");
    stop();
    main = Main::getInstance();
    if (main) {
        dis_height_sa = main->displaynHeight - Main::stageHeight;
        if (main->pro) jouken_byou = main->pro->targetTime(main->pro->nextStage);
    }
    // Parked far to the left and hidden; _start restores x, and only the first play_loop makes it
    // visible.
    x = -3000;
    y = 0;
    visible = false;
    // Half of the spare height: with 176 spare pixels the ad frame moves down by 88.
    if (auto* a = clip("ad_pop")) a->y += dis_height_sa / 2;
    // The menu button lives in the button bar, so its holders move down with the bar.
    for (const char* n : {"btn", "btn_select", "btn_select_over"})
        if (auto* b = clip(n)) b->y += dis_height_sa / 2;
    // These layers are only for show, so they and their children are kept out of mouse handling
    // and cannot take a tap meant for a button.
    for (const char* n : {"antenAnim", "rogoAnim", "gameOver", "ad_pop"}) {
        if (auto* c = clip(n)) {
            c->mouseEnabled = false;
            c->mouseChildren = false;
        }
    }
}

// The listeners added in registerButtons capture a raw this. The list here has to name the same
// buttons as that method.
ClearPop::~ClearPop() {
    if (registered_ && main && main->myClickManager) {
        for (auto* o : {clipIn(clip("btn_select"), "select_btn"),
                        clipIn(clip("btn_select_over"), "select_btn"),
                        clipIn(clipIn(clip("kekkaAnim"), "hedder_right"), "twitter_btn"),
                        clipIn(clip("btn"), "retry_btn"), clipIn(clip("btn"), "play_btn")})
            if (o) main->myClickManager->removeEventListener(o);
    }
}

// Gives null when the child is missing or is not a MovieClip, so callers test the result. The
// pointer does not own the clip.
rt::MovieClip* ClearPop::clip(const char* n) const {
    return dynamic_cast<rt::MovieClip*>(getChildByName(n).get());
}

// A null parent gives null, which lets lookups be nested with a single test at the end.
rt::MovieClip* ClearPop::clipIn(rt::MovieClip* parent, const char* n) {
    return parent ? dynamic_cast<rt::MovieClip*>(parent->getChildByName(n).get()) : nullptr;
}

// False as well when main or its ad manager is absent. The tick methods ask again on each tick
// instead of keeping the answer.
bool ClearPop::adsAllowed() const {
    return main && main->adManager && main->adManager->sinsaCheck();
}

bool ClearPop::red() const { return main && main->pro && main->pro->red_level_flg >= Pro::RED_ON; }

// Needs nextTarget to be set already, because the play button's handler is chosen here and does
// not look at it later.
void ClearPop::registerButtons() {
    if (!main || !main->myClickManager) return;
    auto& mc = *main->myClickManager;
    // The outcome is not known yet, so the select buttons of both the clear and the game-over
    // layout are hooked up; firstCall hides the one that does not apply.
    for (auto* sel :
         {clipIn(clip("btn_select"), "select_btn"), clipIn(clip("btn_select_over"), "select_btn")})
        if (sel) mc.addEventListener(sel, [this](rt::Event&) { onSelect(); });
    if (auto* tw = clipIn(clipIn(clip("kekkaAnim"), "hedder_right"), "twitter_btn"))
        mc.addEventListener(tw, [this](rt::Event&) { onShare(); });
    if (auto* r = clipIn(clip("btn"), "retry_btn"))
        mc.addEventListener(r, [this](rt::Event&) { onRetry(); });
    if (auto* p = clipIn(clip("btn"), "play_btn")) {
        if (nextTarget == NEXT_SELECT)
            mc.addEventListener(p, [this](rt::Event&) { onSelect(); });
        else
            mc.addEventListener(p, [this](rt::Event&) { onNext(); });
    }
    registered_ = true;
}

void ClearPop::_start() {
    if (!main) main = Main::getInstance();
    if (!scene && main && main->sceneController)
        scene = dynamic_cast<SlideScene*>(main->sceneController->getParentScene(this).get());
    nextTarget = NEXT_STAGE;
    if (main && main->pro && main->so) {
        const int S = main->pro->nextStage;
        const rt::Value& data = std::as_const(main->so->data);
        const int L = data[SaveKey::unLockData].toInt();
        const int K = main->pro->clearStageCnt;
        // Read before firstCall saves the clear, so both the clear count and this flag describe
        // the state without this run. With L = 2, stage 12 leads to the select screen; so does
        // stage 5 when 11 stages are cleared and it is not among them, since this clear makes 12.
        // If stage 5 was cleared before, the count stays 11 and the button leads to the next
        // stage.
        const int flg =
            data[SaveKey::stage_data][static_cast<size_t>(S)][SaveKey::stageClear_Flg].toInt();
        // Past the open levels, or this first clear completes them (a new level opens).
        if (S >= 6 * L || (K == 6 * L - 1 && flg == 0)) nextTarget = NEXT_SELECT;
    }
    registerButtons();
    adViewFlg = 0;
    x = 0;
}

void ClearPop::firstCall(int clearFlg, int time) {
    clearFlgSeen = clearFlg;
    visible = true;
    if (main && main->soundMaster) main->soundMaster->stopBGM();
    auto* btn = clip("btn");
    auto* retry = clipIn(btn, "retry_btn");
    auto* play = clipIn(btn, "play_btn");
    auto* bar = clipIn(btn, "btn_bar");
    // Each slot's frame of the ad frame holds its own inner clip: look it up once the
    // frame is chosen.
    auto adIn = [this] { return clipIn(clip("ad_pop"), "_in"); };
    if (clearFlg == 1) {
        clearByou = time;
        if (main && main->soundMaster) main->soundMaster->playBGM("clear");
        // Has to run before the record is updated below, because it compares this time with the
        // stored best.
        clearScore(time);
        if (main && main->so && main->pro) {
            auto& rec =
                main->so->data[SaveKey::stage_data][static_cast<size_t>(main->pro->nextStage)];
            // Only a first clear raises the count, so replaying a stage does not add to it.
            if (rec[SaveKey::stageClear_Flg].toInt() == 0) {
                rec[SaveKey::stageClear_Flg] = 1;
                main->pro->clearStageCnt += 1;
            }
            // A stored -1 means no time yet. An equal time leaves the record as it is.
            const int best = rec[SaveKey::saisoku_time].toInt();
            if (best == -1 || best > time) rec[SaveKey::saisoku_time] = time;
            main->so->flush();
        }
        // clearTick repeats this test to pick the ad and its holder, so the two must stay in step.
        if (auto* a = clip("ad_pop"))
            a->gotoAndStop(dis_height_sa >= bigAdSpare ? AD_SLOT_510 : AD_SLOT_450);
        if (auto* o = clip("btn_select_over")) o->visible = false;
        if (retry) retry->gotoAndStop(BTN_CLEAR);
        if (play) play->gotoAndStop(PLAY_NEXT);
        if (red()) {
            if (auto* b = clipIn(clipIn(clip("kekkaAnim"), "hedder_right"), "back"))
                b->gotoAndStop(LOOK_RED);
            if (auto* ab = clipIn(adIn(), "ad_back")) ab->gotoAndStop(LOOK_RED);
            for (auto* c : {retry, play, bar})
                if (auto* in = clipIn(c, "_in")) in->gotoAndStop(LOOK_RED);
            if (auto* s = clipIn(clip("btn_select"), "select_btn")) s->gotoAndStop(LOOK_RED);
            if (auto* in = clipIn(clip("newRecordAnim"), "_in")) in->gotoAndStop(LOOK_RED);
            if (auto* r = clip("rogoAnim")) r->gotoAndStop(LOOK_RED);
        }
    } else {
        if (main && main->soundMaster) main->soundMaster->playBGM("gameover");
        if (auto* a = clip("ad_pop")) a->gotoAndStop(AD_SLOT_510);
        if (bar) bar->gotoAndStop(BAR_OVER);
        // A game over offers no next stage: only retry and its own select button remain.
        if (play) play->visible = false;
        if (auto* s = clip("btn_select")) s->visible = false;
        if (retry) retry->gotoAndStop(BTN_OVER);
        if (auto* g = clip("gameOver")) g->gotoAndStop(2);
        if (red()) {
            if (auto* ab = clipIn(adIn(), "ad_back")) ab->gotoAndStop(LOOK_RED);
            for (auto* c : {retry, bar})
                if (auto* in = clipIn(c, "_in")) in->gotoAndStop(LOOK_RED);
            if (auto* s = clipIn(clip("btn_select_over"), "select_btn")) s->gotoAndStop(LOOK_RED);
        }
    }
}

// Compares this run with the stored best without writing the save; firstCall does that afterwards.
void ClearPop::clearScore(int t) {
    if (!main || !main->pro || !main->so) return;
    Pro& pro = *main->pro;
    const int S = pro.nextStage;
    const int stored =
        std::as_const(
            main->so->data)[SaveKey::stage_data][static_cast<size_t>(S)][SaveKey::saisoku_time]
            .toInt();
    const int before = stored == -1 ? 0 : Pro::rankBars(stored, jouken_byou);
    playScore = Pro::rankBars(t, jouken_byou);
    auto* kekka = clip("kekkaAnim");
    // Lights fill from the first: a score of 3 turns on score1 to score3 and turns off the other
    // two.
    for (int i = 1; i <= 5; ++i) {
        auto* light = clipIn(kekka, ("score" + std::to_string(i)).c_str());
        if (!light) continue;
        light->gotoAndStop(i <= playScore ? LIGHT_ON : LIGHT_OFF);
        if (pro.red_level_flg >= Pro::RED_ON)
            if (auto* in = clipIn(light, "_in")) in->gotoAndStop(LOOK_RED);
    }
    // Only the gain over the stored best is added: going from 3 bars to 5 adds 2, and a later run
    // with 4 adds nothing.
    if (playScore > before) pro.hikariCnt += playScore - before;
    if (auto* hr = clipIn(kekka, "hedder_right"))
        if (auto tf = hr->child<rt::TextField>("time_text"))
            tf->text = "RANK：" + (playScore < static_cast<int>(pro.clearMongon.size())
                                       ? pro.clearMongon[playScore]
                                       : std::string());
    // The same condition under which firstCall stores the time. The flag makes clearTick run the
    // badge.
    if (stored == -1 || stored > t) {
        if (S >= 0 && S < static_cast<int>(pro.stageNewRecord.size()))
            pro.stageNewRecord[S] = Pro::RECORD_NEW;
        newRecordFlg = 1;
    }
}

// Only the first call's arguments count; later ticks follow the outcome kept in clearFlgSeen.
void ClearPop::play_loop(int clearFlg, int time) {
    if (firstLoop) {
        firstLoop = false;
        firstCall(clearFlg, time);
    }
    if (clearFlgSeen == 1)
        clearTick();
    else
        gameOverTick();
}

// The chain runs the first phase that is not finished: logo, ad frame, result panel, then a pause
// and the buttons. A phase whose clip is missing is passed over.
void ClearPop::clearTick() {
    auto* rogoIn = clipIn(clip("rogoAnim"), "_in");
    auto* anten = clip("antenAnim");
    auto* adIn = clipIn(clip("ad_pop"), "_in");
    auto* kekka = clip("kekkaAnim");
    auto* btn = clip("btn");
    auto* btnSel = clip("btn_select");
    // The logo's second run, from frame 27 to 48, overlaps the ad and panel phases instead of
    // holding them up.
    auto stepLogo2 = [&] {
        if (rogoIn && rogoIn->currentFrame() < rogoAnim2Max) rogoIn->nextFrame();
    };
    if (rogoIn && rogoIn->currentFrame() < rogoAnimMax) {
        rogoIn->nextFrame();
        if (anten && anten->currentFrame() < antenAnimMax) anten->nextFrame();
    } else if (adIn && adIn->currentFrame() < adAnimMax) {
        if (anten && anten->currentFrame() < antenAnimMax) {
            anten->nextFrame();
        } else if (adsAllowed()) {
            adIn->visible = true;
            adIn->nextFrame();
        } else {
            // Jumping to the end frame finishes this phase at once, so the result panel starts on
            // the next tick without an ad.
            adIn->gotoAndStop(adAnimMax);
            adIn->visible = false;
        }
        stepLogo2();
    } else if (kekka && kekka->currentFrame() < kekkaAnimMax) {
        // The ad starts once, after its frame has fully opened. While ads are not allowed the flag
        // stays 0, so the question is asked again on each tick of the panel phase.
        if (adViewFlg == 0 && adsAllowed() && main) {
            const bool big = dis_height_sa >= bigAdSpare;
            auto& ad = big ? main->ad_rectan510 : main->ad_rectan450;
            if (ad) ad->_start(clipIn(adIn, big ? "ad_510" : "ad_450"));
            adViewFlg = 1;
        }
        kekka->nextFrame();
        stepLogo2();
    } else if (btn && btn->currentFrame() < btnAnimMax && animCnt >= nextAnimKankaku) {
        // animCnt climbs from 0 to 20 in the branch below, then this branch steps the buttons to
        // frame 10. After that the counter goes to 21 and both branches rest.
        btn->nextFrame();
        if (btnSel) btnSel->nextFrame();
    } else if (animCnt <= nextAnimKankaku) {
        ++animCnt;
    }
    // Outside the chain, so the badge runs alongside the pause and the buttons once the panel is
    // done. From frame 67 it returns to 36, which makes a loop of 32 frames.
    if (newRecordFlg == 1 && kekka && kekka->currentFrame() >= kekkaAnimMax) {
        if (auto* badge = clip("newRecordAnim")) {
            if (badge->currentFrame() >= newRecordAnimeMax)
                badge->gotoAndStop(newRecordLoopTiming);
            else
                badge->nextFrame();
        }
    }
}

// The game-over clip runs to its end first, with the darkening and the ad frame inside that time;
// buttons come afterwards.
void ClearPop::gameOverTick() {
    auto* over = clip("gameOver");
    auto* anten = clip("antenAnim");
    auto* adPop = clip("ad_pop");
    auto* adIn = clipIn(adPop, "_in");
    auto* btn = clip("btn");
    if (over && over->currentFrame() < gameOverAnimeMax) {
        over->nextFrame();
        if (anten && anten->currentFrame() < antenAnimMax) {
            anten->nextFrame();
        } else if (adsAllowed()) {
            // The clip has already been stepped this tick, so the ad frame first moves when the
            // clip shows 48. Starting from frame 1 it reaches 11 at clip frame 57, and the ad
            // itself starts at 58.
            if (over->currentFrame() > kOverAdFrame && adIn) {
                adIn->visible = true;
                if (adIn->currentFrame() < adAnimMax) {
                    adIn->nextFrame();
                } else if (adViewFlg == 0 && main && main->ad_rectan510) {
                    main->ad_rectan510->_start(clipIn(adIn, "ad_510"));
                    adViewFlg = 1;
                }
            }
        } else if (adPop) {
            adPop->visible = false;
        }
        // Holds back the buttons and the looping parts until a tick that finds the clip at its
        // last frame.
        return;
    }
    if (btn && btn->currentFrame() < btnAnimMax) {
        btn->nextFrame();
        if (auto* s = clip("btn_select_over")) s->nextFrame();
    }
    // These parts play on their own, unlike the clips stepped here, so they only need sending back
    // from frame 38 to 29.
    for (const char* n : {"tsuikaAnime1", "tsuikaAnime2", "tsuikaAnime3"})
        if (auto* part = clipIn(over, n); part && part->currentFrame() == tsuikaAnimeMax)
            part->gotoAndPlay(tsuikaAnimeLoop);
}

// The button handlers still work after this, since they fall back to Main::getInstance().
void ClearPop::_remove() {
    main = nullptr;
    scene = nullptr;
}

// Uses the time and score kept from the clear. The rank word stays empty when the score has no
// entry in the word list.
std::string ClearPop::shareText() const {
    int stage = (main && main->pro) ? main->pro->nextStage : 0;
    auto t = MyUtil::secToArray2(clearByou);
    std::string word;
    if (main && main->pro && playScore >= 0 &&
        playScore < static_cast<int>(main->pro->clearMongon.size()))
        word = main->pro->clearMongon[playScore];
    return "STAGE" + std::to_string(stage) + "を" + t[0] + "：" + t[1] + "でクリア " + "\n" +
           "RANK：" + word;
}

// The stage number is left unchanged, unlike in onNext.
void ClearPop::onRetry() {
    Main* m = main ? main : Main::getInstance();
    if (!m) return;
    if (m->soundMaster) m->soundMaster->playSE("click");
    if (m->sceneController) m->sceneController->toScene(SlideScene::sceneClass());
}

void ClearPop::onNext() {
    Main* m = main ? main : Main::getInstance();
    if (!m || !m->pro) return;
    if (m->soundMaster) m->soundMaster->playSE("click");
    Pro& pro = *m->pro;
    // Raised before the scene change, because a new ClearPop reads its target time from this
    // number.
    pro.nextStage += 1;
    // True on the first stage of a group of six: moving from 12 to 13 gives level (13 + 5) / 6 =
    // 3, which is saved as the last level only if it is unlocked.
    if (pro.nextStage % 6 == 1 && m->so) {
        const int level = (pro.nextStage + 5) / 6;
        if (level <= std::as_const(m->so->data)[SaveKey::unLockData].toInt()) {
            m->so->data[SaveKey::zenkai_nanido] = level;
            m->so->flush();
        }
    }
    if (m->sceneController) m->sceneController->toScene(SlideScene::sceneClass());
}

// Serves both select buttons, and the play button too when _start chose NEXT_SELECT.
void ClearPop::onSelect() {
    Main* m = main ? main : Main::getInstance();
    if (!m) return;
    if (m->soundMaster) m->soundMaster->playSE("click");
    if (m->sceneController) m->sceneController->toScene(SelectScene::sceneClass());
}

// Does nothing without the tweet object; without a movie the message goes out with an empty
// address.
void ClearPop::onShare() {
    Main* m = main ? main : Main::getInstance();
    if (!m || !m->myTW) return;
    m->myTW->_send_for_movie(shareText(), m->myMovie ? m->myMovie->movie_url : std::string());
}
