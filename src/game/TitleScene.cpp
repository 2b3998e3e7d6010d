/*
 * Runs the title screen, with its buttons and a small demo board on which a player and an enemy
 * walk by themselves. The constructor loads the sheet, builds the board and takes the first
 * contacts; _start() then attaches the frame and tap handlers. A tap on a panel only records the
 * turn in moveNumberX, moveNumberY, moveRotation, panelMoveChecker and gameStat. play_loop()
 * carries that turn out over the following frames, moving the panel, its gimmicks and the
 * characters in a fixed order.
 */
#include "game/TitleScene.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/Angle.h"
#include "common/MyUtil.h"
#include "game/Main.h"
#include "game/Panel.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "game/TapPanel.h"
#include "game/noGameOni.h"
#include "game/noGamePlayer.h"
#include "gimim/Gim.h"
#include "gimim/Gim23.h"
#include "gimim/Gim24.h"
#include "lib/Pro.h"
#include "lib/SaveKey.h"
#include "lib/SoundMaster.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Store.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace {
// Sheet codes of the title sheet where the demo reads them otherwise than the game.
constexpr int BASE_NO_PAIR_WARP = 26;  ///< a warp without a pair colour: nothing is built
constexpr int BASE_START_HOLE = 27;    ///< on the title a mere picture of a start hole
constexpr int BASE_RESPAWN_HOLE = 28;  ///< on the title a mere picture of a respawn hole

/// The demo board always has the normal look.
constexpr int kDemoLook = 1;
/// A demo character's box side; it starts this far inside the corner of its panel.
constexpr int kCharaSize = 28;
/// The demo characters' sensors reach this far above, left and right of the board.
constexpr int kReach = 100;
}  // namespace

// The steps depend on each other: the board sizes are read after the title sheet is loaded, the
// grids need the sizes, and the first contact test needs the characters that stage_create() makes.
TitleScene::TitleScene() : BoardScene("TitleScene") {
    setClassName("TitleScene");
    main = Main::getInstance();
    bindChildren();

    // 1. Music off; the start button follows a quarter of a tall screen's spare height.
    main->soundMaster->stopBGM();
    dis_height_sa = main->displaynHeight - main->stageHeight;
    if (toSelect) toSelect->y += dis_height_sa / 4;

    // 2. Sound button look from the save.
    soundButtonLook();

    // 3. Board size and grids.
    main->pro->titleStageLoad();
    panelMaxX = main->pro->panelMaxX;
    panelMaxY = main->pro->panelMaxY;
    makeGrids();
    moveNumberX = moveNumberY = 0;
    if (logo) logo->mouseEnabled = false, logo->mouseChildren = false;
    if (haikeiAnim) haikeiAnim->mouseEnabled = false, haikeiAnim->mouseChildren = false;

    // 4. The demo board.
    stage_create();

    // 5. First contacts, so that the first frame starts standing.
    titleOni->play_loop_hitbar();
    titlePlayer->play_loop_hitbar();
    hit_obj(*titleOni);
    hit_obj(*titlePlayer);
}

const SceneClass& TitleScene::sceneClass() {
    static const SceneClass c{"TitleScene", [] { return std::make_shared<TitleScene>(); }};
    return c;
}

// The frame listener captures this and would otherwise call into a destroyed scene.
TitleScene::~TitleScene() { removeFrameHandler(); }

void TitleScene::bindChildren() {
    logo = child<rt::MovieClip>("logo").get();
    haikeiAnim = child<rt::MovieClip>("haikeiAnim").get();
    panelBack = child<rt::MovieClip>("panelBack").get();
    tapPanel = getChildByName("tapPanel").get();
    sound_btn = child<rt::MovieClip>("sound_btn").get();
    toSelect = child<rt::MovieClip>("toSelect").get();
    jisha_btn = child<rt::MovieClip>("jisha_btn").get();
    review_btn = child<rt::MovieClip>("review_btn").get();
}

void TitleScene::soundButtonLook() {
    if (!sound_btn) return;
    // Frame 1 shows sound on (soundNg 0), frame 2 sound off; _sound_btn() reads the current state
    // back from this frame.
    sound_btn->gotoAndStop(std::as_const(main->so->data)[SaveKey::soundNg].toInt() == 0 ? 1 : 2);
}

// ---------------------------------------------------------------------------------------
// Board build
// ---------------------------------------------------------------------------------------

void TitleScene::stage_create() {
    // An eighth of the spare height shifts the board: 160 spare gives 500 + 20 = 520. The
    // characters have to exist before buildBoard(), since placeStart() and placeEnemy()
    // dereference them.
    placeBoard(main->pro->playScale, 500 + dis_height_sa / 8, tapPanel);
    titlePlayer = std::make_shared<noGamePlayer>();
    titleOni = std::make_shared<noGameOni>();
    titlePlayer->noGravFlg = 0;
    titleOni->noGravFlg = 0;
    // The game's build with the demo's differences: the normal look, no walls, countdown
    // stairs that keep their first count, two passable steps per stairs for the demo's
    // push-out, and each stairs drawn over its steps.
    BuildRules rules;
    rules.look = kDemoLook;
    rules.walls = false;
    rules.countCodes = false;
    rules.passableSteps = true;
    rules.raiseStairs = true;
    buildBoard(main->pro->titleArr, rules);
    // The characters on top of everything on the board: the enemy, then the player.
    for (const rt::DisplayObjectPtr& c :
         {rt::DisplayObjectPtr(titleOni), rt::DisplayObjectPtr(titlePlayer)}) {
        // startChara() may already have put the character on the panel layer; then it is only
        // raised to the top. One that had no cell in the sheet is added here. The player comes
        // second and so ends up in front of the enemy.
        if (c->parent() == panelBack)
            panelBack->setChildIndex(c.get(), panelBack->numChildren() - 1);
        else
            panelBack->addChild(c);
    }
}

void TitleScene::startChara(noGameMoveAI& chara, const Cell& cell) {
    panelBack->addChild(chara.self());
    chara.x = cell.x;
    chara.y = cell.y;
}

void TitleScene::placeStart(const Cell& cell, bool facingLeft) {
    startChara(*titlePlayer, cell);
    if (facingLeft) titlePlayer->hanten = true;
    // The limits handed over are wider than the board on the left, the right and above, but not
    // below.
    titlePlayer->_start(main->fps, stageYmin - kReach, stageYmax, stageXmin - kReach,
                        stageXmax + kReach);
}

void TitleScene::placeEnemy(const Cell& cell, int base, int /*spin*/) {
    // One demo enemy, no respawn hole: the cell stays empty.
    startChara(*titleOni, cell);
    titleOni->_start(main->fps, stageYmin - kReach, stageYmax, stageXmin - kReach,
                     stageXmax + kReach);
    titleOni->myPanelY = cell.py;
    titleOni->myPanelX = cell.px;
    // Every code other than BASE_ENEMY_RIGHT makes the enemy face left.
    titleOni->muki = base == BASE_ENEMY_RIGHT ? noGameMoveAI::MUKI_RIGHT : noGameMoveAI::MUKI_LEFT;
}

TitleScene::GimPtr TitleScene::makeCellGimmick(int base, int level) {
    switch (base) {
        case BASE_NO_PAIR_WARP:
            return nullptr;
        case BASE_START_HOLE:
            return std::make_shared<Gim23>(level);
        case BASE_RESPAWN_HOLE:
            return std::make_shared<Gim24>(level);
        default:
            return makeCellGim(base, level);
    }
}

void TitleScene::cellPlaced(Gim& g, int base, const Cell& /*cell*/) {
    // hit_obj() skips gimmicks whose isHit is not 1, so the characters pass over these two.
    if (base == BASE_START_HOLE || base == BASE_RESPAWN_HOLE) g.isHit = 0;  // pictures only
}

void TitleScene::barsPlaced() {
    // The characters' start spots: the sheet cells decide only their facing and the enemy's
    // first panel.
    const Panel& first = *instancesPanelObj[1][1];
    const Panel& last = *instancesPanelObj[1][panelMaxX];
    const int half = panelSize / 2;
    // Panel positions are centres: with panelSize 200 and a first panel at x 100, the enemy stands
    // at 100 - 100 + 28 = 28. The enemy gets the top left corner of the board, the player the top
    // right one.
    titleOni->x = first.x - half + kCharaSize;
    titleOni->y = first.y - half + kCharaSize;
    titlePlayer->x = last.x + half - kCharaSize;
    titlePlayer->y = last.y - half + kCharaSize;
}

// ---------------------------------------------------------------------------------------
// Scene protocol
// ---------------------------------------------------------------------------------------

void TitleScene::addFrameHandler() {
    // Id 0 means not registered, so a second call does not add a second listener and run the loop
    // twice per frame.
    if (frameListener_ == 0)
        frameListener_ = rt::Runtime::get().addFrameListener([this] { play_loop(); });
}

void TitleScene::removeFrameHandler() {
    // The destructor can come here after the runtime is gone; then there is nothing to unregister
    // from, and the id is simply cleared.
    if (frameListener_ != 0 && rt::Runtime::exists())
        rt::Runtime::get().removeFrameListener(frameListener_);
    frameListener_ = 0;
}

void TitleScene::_start() {
    main->soundMaster->playBGM("title");
    addFrameHandler();
    auto* mc = main->myClickManager.get();
    // Missing children are skipped, so the button handlers can use their own clip without a null
    // test.
    auto onRelease = [mc](rt::DisplayObject* o, rt::Listener fn) {
        if (o) mc->addEventListener(o, std::move(fn));
    };
    onRelease(sound_btn, [this](rt::Event& e) { _sound_btn(e); });
    onRelease(toSelect, [this](rt::Event& e) { _toSelect(e); });
    onRelease(jisha_btn, [this](rt::Event& e) { _jisha_btn(e); });
    onRelease(review_btn, [this](rt::Event& e) { _review_btn(e); });
    // The board answers to the press itself, through a separate registration from the one used for
    // the buttons.
    if (tapPanel) mc->addEventListenerDown(tapPanel, [this](rt::Event& e) { _move_block(e); });
    main->sceneController->push_display();
    if (main->adManager->zengamenCnt == 0) main->adManager->_start_jishaZengamen();
}

void TitleScene::_remove() {
    removeFrameHandler();
    main->myClickManager->removeEventListenerAll(this);
    main->adManager->_adStopAll();
    main->soundMaster->stopBGM();
}

void TitleScene::_delete() {}

// Unlike _remove(), this keeps the tap listeners, which is why _fukki() only has to bring back the
// frame handler and the music.
void TitleScene::_taiki() {
    removeFrameHandler();
    main->adManager->_adStopAll();
    main->soundMaster->stopBGM();
}

void TitleScene::_fukki() {
    addFrameHandler();
    main->soundMaster->playBGM("main1");
}

void TitleScene::_chudan() {}
void TitleScene::_active() {}

// ---------------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------------

void TitleScene::_sound_btn(rt::Event&) {
    auto* sm = main->soundMaster.get();
    sm->playSE("click");
    // The frame shown tells the present state, so frame 1 means this tap mutes. The save is
    // changed before soundButtonLook(), which picks the new frame from it.
    if (sound_btn->currentFrame() == 1) {
        main->so->data[SaveKey::soundNg] = 1;
        sm->volOffBGM();
        sm->volOffSE();
    } else {
        main->so->data[SaveKey::soundNg] = 0;
        sm->volOnBGM();
        sm->volOnSE();
    }
    soundButtonLook();
}

void TitleScene::_toSelect(rt::Event&) {
    main->soundMaster->playSE("click");
    // A player who has not cleared a stage skips the stage list and goes straight to the game.
    if (main->pro->clearStageCnt > 0) {
        main->sceneController->toScene(SelectScene::sceneClass());
    } else {
        main->sceneController->toScene(SlideScene::sceneClass());
    }
}

void TitleScene::_jisha_btn(rt::Event&) {
    main->soundMaster->playSE("click");
    main->adManager->_start_jishaWall();
}

void TitleScene::_review_btn(rt::Event&) {
    MyUtil::_review();
    main->so->data[SaveKey::review_flg] = 2;
    main->so->flush();
}

// ---------------------------------------------------------------------------------------
// Taps and the quarter turn
// ---------------------------------------------------------------------------------------

void TitleScene::_button_stop(bool on) {
    // Despite its name, true makes the board accept taps again and false blocks them, by showing
    // or hiding the tap surface.
    if (!tapPanel) return;
    if (on && !tapPanel->visible) tapPanel->visible = true;
    if (!on && tapPanel->visible) tapPanel->visible = false;
}

void TitleScene::_move_block(rt::Event&) {
    auto& st = rt::Runtime::get().stage();
    const int px = static_cast<int>(st.mouseX), py = static_cast<int>(st.mouseY);
    const int row = collision.clickHitPanelY(*tapPanel, py, panelMaxY);
    const int col = collision.clickHitPanelX(*tapPanel, px, panelMaxX);
    // Zero or less means the tap hit no panel. Grid indices start at 1, so this test must precede
    // the lookup.
    if (row <= 0 || col <= 0) return;
    auto& panel = instancesPanelObj[row][col];
    if (panel->spin_ok_flg != 1) return;
    panelMoveChecker = 1;
    // The angle at the start of the turn is kept for the whole turn; the end angle, the gimmicks
    // and the stairs push are all worked out from it.
    moveRotation = static_cast<int>(panel->rotation());
    moveNumberY = row;
    moveNumberX = col;
    gameStat = STAT_TURN;
}

void TitleScene::_move_manager(Panel& panel, int kaitenMax) {
    int target = moveRotation + kaitenMax;
    // Rotation can be negative, so the comparison is made on 0 to 360. For a 90 degree turn from
    // -90 the target becomes 360; with a step of 15 the last frame goes from -15, counted as 345,
    // to 360 and ends the turn.
    if (target == 0) target = 360;
    const double before = panel.rotation();
    const int step = main->pro->kaiten_kakudo;
    panel.setRotation(before + step);
    const double angle = (before < 0 ? before + 360 : before) + step;
    if (angle >= target) panelMoveChecker = 0;
}

void TitleScene::play_loop() {
    // 1. The characters walk (the demo enemy never chases).
    titlePlayer->play_loop();
    titleOni->play_loop();
    // 2. Their panels.
    hit_panel(*titlePlayer);
    hit_panel(*titleOni);

    // 3. The running quarter turn.
    if (gameStat == STAT_TURN && moveNumberY > 0 && moveNumberX > 0) {
        // Hides the tap surface for the whole turn, so that another tap cannot overwrite the
        // recorded panel and angle.
        _button_stop(false);
        Panel& panel = *instancesPanelObj[moveNumberY][moveNumberX];
        if (panelMoveChecker == 1) {
            _move_manager(panel);
            for (int row = 0; row < gimMaxY; ++row) {
                for (int col = 0; col < gimMaxX; ++col) {
                    auto& g = instancesGimObj[row][col];
                    if (!g || g->myPanelX != moveNumberX || g->myPanelY != moveNumberY) continue;
                    // The panel has already taken its step, so its gimmicks follow the new angle
                    // within the same frame.
                    g->_kaiten(panel, panel.rotation(), moveRotation, STAT_TURN);
                    g->plus_kaiten();
                }
            }
            // Pushing comes after the stairs have moved, because it tests the characters against
            // the new positions.
            kaidan_osidashi_start(*titlePlayer, panel);
            kaidan_osidashi_start(*titleOni, panel);
            if (panelMoveChecker == 0) {
                // Runs once, in the frame that completes the turn; setting kaiten to 1 also starts
                // the short wait below.
                if (kaiten == 0) {
                    panel.okChange();
                    for (int row = 0; row < gimMaxY; ++row) {
                        for (int col = 0; col < gimMaxX; ++col) {
                            auto& g = instancesGimObj[row][col];
                            if (!g || g->myPanelX != moveNumberX || g->myPanelY != moveNumberY)
                                continue;
                            g->size_change();
                            g->bar_change();
                            g->div_change();
                        }
                    }
                    kaiten = 1;
                }
                // The closing push follows the gimmicks' size, bar and division updates.
                kaidan_oshidashi_end(*titlePlayer, panel);
                kaidan_oshidashi_end(*titleOni, panel);
            }
        } else if (kaiten < 4) {
            // The wait counts 2, 3, 4 over three frames; the fourth frame unlocks the board and
            // clears the turn.
            kaiten += 1;
        } else {
            _button_stop(true);
            kaiten = 0;
            moveNumberX = moveNumberY = 0;
            titlePlayer->kaiten_oshidashi = 0;
            // A stairs push set these flags, and hit_oni() ignores contacts until both are back to
            // 0.
            titlePlayer->kaidan_stop = 0;
            titleOni->kaidan_stop = 0;
            gameStat = STAT_WALK;
        }
    }

    // 4. Sensors and position fixes, the enemy first.
    for (noGameMoveAI* c : {static_cast<noGameMoveAI*>(titleOni.get()),
                            static_cast<noGameMoveAI*>(titlePlayer.get())}) {
        // Near a panel in motion the character keeps its last contacts and gets the reduced
        // position fix instead.
        if (wall_update_ok(*c)) {
            c->play_loop_hitbar();
            hit_obj(*c);
            c->posCheck();
        } else {
            c->posCheck_kaitenChu();
        }
    }

    // 5. A fresh hit of the player becomes its death, with the sound.
    if (titlePlayer->hitFlg == noGameMoveAI::HIT) {
        // Changing HIT to DEAD makes the sound play once. Step 6 sets HIT after this test, so the
        // sound comes in the next frame at the earliest.
        titlePlayer->hitFlg = noGameMoveAI::DEAD;
        main->soundMaster->playSE("dead");
    }

    // 6. Enemy contact.
    hit_oni();
}

// Tells whether contacts may be refreshed while a panel turns. With panel column 2, row 2 turning,
// columns 1 and 3 are refused in every row, and column 2 in rows 1 to 3; column 4 is accepted. A
// character off the board is refused during the turn as well.
bool TitleScene::wall_update_ok(noGameMoveAI& chara) {
    if (panelMoveChecker != 1) return true;
    if (chara.myPanelX == -1) return false;
    if (std::abs(chara.myPanelX - moveNumberX) == 1) return false;
    if (chara.myPanelX == moveNumberX && std::abs(chara.myPanelY - moveNumberY) <= 1) return false;
    return true;
}

void TitleScene::hit_panel(noGameMoveAI& chara) {
    if (chara.x < stageXmin || chara.x > stageXmax || chara.y < stageYmin || chara.y > stageYmax) {
        chara.myPanelX = chara.myPanelY = -1;
        return;
    }
    // Starts from the last row and takes the first one whose limit lies beyond the character.
    // Limits are exclusive: with limits 200 and 400, a y of 200 belongs to row 2. Columns work the
    // same way.
    chara.myPanelY = panelMaxY;
    for (int i = 1; i <= panelMaxY; ++i) {
        if (chara.y < PanelYCheck[i]) {
            chara.myPanelY = i;
            break;
        }
    }
    chara.myPanelX = panelMaxX;
    for (int i = 1; i <= panelMaxX; ++i) {
        if (chara.x < PanelXCheck[i]) {
            chara.myPanelX = i;
            break;
        }
    }
}

namespace {
/// A demo character as the four-side test reads it: its edges are whole numbers, its centre
/// exact.
struct DemoMover {
    const noGameMoveAI& m;
    double x() const { return m.x; }
    double y() const { return m.y; }
    double left() const { return m.get_hidari(); }
    double right() const { return m.get_migi(); }
    // The band is 5 px short at both ends: a head at 100 and feet at 140 give 105 to 135. Low
    // refers to the screen, so it is the larger y.
    double bandLow() const { return m.get_shita_ashiue() - 5; }
    double bandHigh() const { return m.get_ue() + 5; }
    bool standing() const { return m.speedY == 0; }
};
}  // namespace

void TitleScene::hit_obj(noGameMoveAI& m, int kaiten_flg) {
    HitObj& h = m.hit_bar;
    // The turn's push calls this repeatedly within a frame, so stops from the previous position
    // must be cleared first.
    if (kaiten_flg == 1) h.ue_stop_flg = h.shita_stop_flg = h.hidari_stop_flg = h.migi_stop_flg = 0;
    const DemoMover c{m};
    for (int row = 0; row < gimMaxY; ++row) {
        for (int col = 0; col < gimMaxX; ++col) {
            const auto& g = instancesGimObj[row][col];
            if (!g || g->isHit != 1) continue;
            const int r = Angle::norm360(g->rotation());
            // Outside the push, a gimmick counts only at angles kaiten_ok() accepts; the push
            // passes 1 to test it at any angle in the middle of a turn.
            if (kaiten_flg != 1 && !kaiten_ok(r)) continue;
            // The casts cut the edges to whole pixels: y 100.5 with a half height of 10 gives 90
            // and 110.
            h.offer(c, HitObj::Offer::of(*g, static_cast<int>(g->y - g->myHeightHalf),
                                         static_cast<int>(g->y + g->myHeightHalf),
                                         static_cast<int>(g->x - g->myWidthHalf),
                                         static_cast<int>(g->x + g->myWidthHalf), r));
        }
    }
}

void TitleScene::stairsPush(noGameMoveAI& chara, Panel& panel, int amount) {
    if (chara.myPanelY != moveNumberY || chara.myPanelX != moveNumberX) return;
    if (panel.kaidan_area != 1) return;
    chara.play_loop_hitbar();
    hit_obj(chara, 1);
    // Each push moves the character, so its sensors and contacts are renewed before the next test.
    // The loop ends when the stairs no longer touch it, or at the pass limit, which keeps a jammed
    // character from looping forever.
    for (int pass = 0; pass < kOshidashiMaxPass; ++pass) {
        if (chara._kaidan_collision(moveRotation, panel.kaidan_id) != 1) break;
        chara.kaidan_oshidashi(moveRotation, panel, amount);
        chara.kaidan_stop = 1;
        chara.play_loop_hitbar();
        hit_obj(chara, 1);
    }
}

void TitleScene::kaidan_osidashi_start(noGameMoveAI& chara, Panel& panel) {
    stairsPush(chara, panel, main->pro->kaiten_kakudo);
}

void TitleScene::kaidan_oshidashi_end(noGameMoveAI& chara, Panel& panel) {
    // Twice the distance per pass of the pushes during the turn: 30 instead of 15 for a step of
    // 15.
    stairsPush(chara, panel, main->pro->kaiten_kakudo * 2);
}

void TitleScene::hit_oni() {
    noGamePlayer& p = *titlePlayer;
    noGameOni& o = *titleOni;
    if (p.hitFlg != noGameMoveAI::ALIVE || p.kaidan_stop != 0 || o.kaidan_stop != 0) return;
    // Fractions are dropped before comparing, so a distance of 22.9 counts as 22.
    const int dx = static_cast<int>(std::fabs(p.x - o.x));
    const int dy = static_cast<int>(std::fabs(p.y - o.y));
    // A cheap test on distance before the exact one: with myWidth 14, a dx of 23 or more is
    // already too far.
    if (dx >= 2 * p.myWidth - 5 || dy >= 2 * p.myHeight - 5) return;
    const int side =
        collision.Hit_locationVader(p, p.myWidth, p.myHeight, o, o.myWidth - 5, o.myHeight - 5);
    if (side <= 0) return;
    // Contact is only looked for while the player is ALIVE, so this also stops further hits. The
    // side then decides which way the player is turned; a side without a case keeps the present
    // rotation.
    p.hitFlg = noGameMoveAI::HIT;
    switch (side) {
        case Collision::SIDE_BELOW:
            p.setRotation(270);
            break;
        case Collision::SIDE_ABOVE:
            p.setRotation(90);
            break;
        case Collision::SIDE_RIGHT:
            p.setRotation(180);
            break;
        default:
            break;
    }
}
