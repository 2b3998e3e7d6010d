/*
 * Runs the pause screen over a game scene: it waits hidden off-screen, and _start wires its
 * buttons, picks the look, fits the board into the free space and starts the ad if there is one.
 * Resuming undoes this and gives the scene its saved state back, while the other two buttons
 * switch scenes. The scene's board is borrowed, so its place is saved before it is moved.
 */
#include "game/PousePop.h"

#include <algorithm>

#include "game/Main.h"
#include "game/SelectScene.h"
#include "game/SlideScene.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "system/Ad.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace {
constexpr int LOOK_RED = 2;          // frame of the red look
constexpr double BOARD_MARGIN = 12;  // design px kept free around the board while paused
}  // namespace

PousePop::PousePop() : rt::MovieClip("PousePop") {
    setClassName("PousePop");
    stop();
    main = Main::getInstance();
    if (main) {
        dis_height_sa = main->displaynHeight - Main::stageHeight;
        if (main->soundMaster) main->soundMaster->stopBGM();
    }
    // These parts move down by half of the extra display height and the select button by a
    // quarter. With a height of 1136 the extra is 176, giving shifts of 88 and 44.
    for (const char* n : {"ad_pop", "ad", "btn_bar", "retry_btn", "play_btn"})
        if (auto c = getChildByName(n)) c->y += dis_height_sa / 2;
    if (auto c = getChildByName("select_btn")) c->y += dis_height_sa / 4;
    for (const char* n : {"ad_pop", "ad", "btn_bar"}) {
        if (auto c = getChildByName(n)) {
            c->mouseEnabled = false;
            if (auto cc = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(c))
                cc->mouseChildren = false;
        }
    }
    x = -3000;
    y = 0;
    visible = false;
}

PousePop::~PousePop() { dropButtons(); }

rt::MovieClip* PousePop::clip(const char* n) const {
    return dynamic_cast<rt::MovieClip*>(getChildByName(n).get());
}

void PousePop::dropButtons() {
    if (!main || !main->myClickManager) return;
    for (const char* n : {"select_btn", "retry_btn", "play_btn"})
        if (auto* c = clip(n)) main->myClickManager->removeEventListener(c);
}

void PousePop::_start() {
    if (!main) main = Main::getInstance();
    if (!main) return;
    if (!scene && main->sceneController)
        scene = dynamic_cast<SlideScene*>(main->sceneController->getParentScene(this).get());
    // Old listeners go first, so a second pause does not register a button twice. The new ones
    // capture this, which is why the destructor drops them too.
    dropButtons();
    if (main->myClickManager) {
        auto& mc = *main->myClickManager;
        if (auto* c = clip("select_btn"))
            mc.addEventListener(c, [this](rt::Event&) { onSelect(); });
        if (auto* c = clip("retry_btn")) mc.addEventListener(c, [this](rt::Event&) { onRetry(); });
        if (auto* c = clip("play_btn")) mc.addEventListener(c, [this](rt::Event&) { onResume(); });
    }
    if (main->pro && main->pro->red_level_flg >= Pro::RED_ON) {
        if (auto* c = clip("btn_bar")) c->gotoAndStop(LOOK_RED);
        for (const char* n : {"retry_btn", "play_btn"})
            if (auto* c = clip(n))
                if (auto in = c->child<rt::MovieClip>("_in")) in->gotoAndStop(LOOK_RED);
        if (auto* c = clip("select_btn")) c->gotoAndStop(LOOK_RED);
        if (auto* c = clip("ad_pop")) c->gotoAndStop(LOOK_RED);
    }
    const bool ads = main->adManager && main->adManager->sinsaCheck();
    fitBoard(ads);
    if (auto* c = clip("ad_pop")) c->visible = ads;
    if (ads && main->ad_rectan540) main->ad_rectan540->_start(getChildByName("ad").get());
}

void PousePop::fitBoard(bool behindAd) {
    // Measuring starts from the board's unpaused place; otherwise a repeated call would shrink an
    // already shrunken board and save that as the place to return to.
    restoreBoard();
    rt::DisplayObject* board = scene ? scene->panelBack : nullptr;
    auto sel = getChildByName("select_btn");
    auto bar = getChildByName("btn_bar");
    auto ad = getChildByName("ad");
    if (!board || !sel || !bar || (behindAd && !ad)) return;
    // The pop-up is shown at the scene's origin, so its space is the scene's.
    const rt::Rect r = board->getBounds(scene);
    if (r.height <= 0 || r.width <= 0) return;
    // Without the ad, left and right stay the board's own edges, so only the height can force a
    // smaller scale and the horizontal centre is kept.
    double top, bottom, left = r.x, right = r.x + r.width;
    if (behindAd) {
        // Wholly behind the ad, so no strip of it shows between the ad and the parts above.
        const rt::Rect a = ad->getBounds(this);
        top = a.y + BOARD_MARGIN;
        bottom = a.y + a.height - BOARD_MARGIN;
        left = a.x + BOARD_MARGIN;
        right = a.x + a.width - BOARD_MARGIN;
    } else {
        const rt::Rect s = sel->getBounds(this);
        const rt::Rect b = bar->getBounds(this);
        top = s.y + s.height + BOARD_MARGIN;
        bottom = b.y - BOARD_MARGIN;
    }
    if (bottom <= top || right <= left) return;
    if (r.y >= top && r.y + r.height <= bottom && r.x >= left && r.x + r.width <= right)
        return;  // the board is in place as it stands
    boardPlace_ = {true, board->x, board->y, board->scaleX, board->scaleY};
    // The 1.0 keeps the board from being enlarged. A board 600 high in a gap from 150 to 600 gets
    // k = 0.75.
    const double k = std::min({1.0, (bottom - top) / r.height, (right - left) / r.width});
    // Distance from the board's origin to the centre of its bounds. It shrinks with the board,
    // hence the factor k below: an offset of 300 at k = 0.75 becomes 225, so for a gap centred on
    // 375 the origin goes to y = 150.
    const double offsetY = r.y + r.height / 2 - board->y;
    const double offsetX = r.x + r.width / 2 - board->x;
    board->scaleX *= k;
    board->scaleY *= k;
    board->y = (top + bottom) / 2 - offsetY * k;
    board->x = (left + right) / 2 - offsetX * k;
}

void PousePop::restoreBoard() {
    if (!boardPlace_.moved) return;
    if (rt::DisplayObject* board = scene ? scene->panelBack : nullptr) {
        board->x = boardPlace_.x;
        board->y = boardPlace_.y;
        board->scaleX = boardPlace_.scaleX;
        board->scaleY = boardPlace_.scaleY;
    }
    boardPlace_.moved = false;
}

void PousePop::onResume() {
    if (!main) return;
    // Comes before the scene's state is given back, so play goes on with the board at its normal
    // place and size.
    restoreBoard();
    if (scene) {
        scene->gameStat = scene->tmpGameStat;
        // A turn or the start sequence turns board taps on itself when it ends.
        if (scene->gameStat == SlideScene::STAT_PLAY) scene->_button_stop(true);
        if (scene->ussura) scene->ussura->visible = false;
        scene->_eventEnd_btnPlay();  // enabled again, normal look
    }
    visible = false;
    x = -3000;
    if (main->ad_rectan540) main->ad_rectan540->_stop();
    dropButtons();
    mouseEnabled = false;
    mouseChildren = false;
}

// Unlike onResume, this leaves the board as fitted and the listeners registered; _remove drops the
// listeners.
void PousePop::onRetry() {
    if (!main) return;
    if (main->soundMaster) main->soundMaster->playSE("click");
    if (main->sceneController) main->sceneController->toScene(SlideScene::sceneClass());
}

void PousePop::onSelect() {
    if (!main) return;
    if (main->soundMaster) main->soundMaster->playSE("click");
    if (main->sceneController) main->sceneController->toScene(SelectScene::sceneClass());
}

void PousePop::_remove() {
    // Must come before main is cleared, since dropButtons reaches the click manager through it.
    // Afterwards the button handlers and the destructor's call do nothing, and a new _start would
    // look up both pointers again.
    dropButtons();
    main = nullptr;
    scene = nullptr;
}
