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
#include "gimim/Gim10.h"
#include "gimim/Gim11.h"
#include "gimim/Gim14.h"
#include "gimim/Gim15.h"
#include "gimim/Gim16.h"
#include "gimim/Gim17.h"
#include "gimim/Gim18.h"
#include "gimim/Gim19.h"
#include "gimim/Gim23.h"
#include "gimim/Gim24.h"
#include "gimim/Gim25.h"
#include "gimim/Gim26.h"
#include "gimim/Gim9.h"
#include "gimim/Gim96.h"
#include "gimim/Gim97.h"
#include "gimim/Gim98.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Store.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace {
// Sheet codes of the title sheet.
constexpr int CODE_EMPTY_ALT = 255;  ///< empty, rewritten to 0
constexpr int CODE_START_RIGHT = 99;
constexpr int CODE_START_LEFT = 98;
constexpr int BASE_ENEMY_LEFT = 18;
constexpr int BASE_ENEMY_RIGHT = 19;
constexpr int BASE_STAIRS = 16;
constexpr int BASE_COUNTDOWN_STAIRS = 24;
constexpr int BASE_START_HOLE = 27;  ///< on the title a mere picture of a start hole
constexpr int BASE_RESPAWN_HOLE = 28;

using enum Gim::Kind;

constexpr int kCharaSize = 28;  ///< a demo character's box side

/// The value at (line, column) of a sheet as a number; `ok` false when missing or no number.
int sheetValue(const std::vector<std::vector<std::string>>& sheet, int line, int col, bool* ok) {
    if (ok) *ok = false;
    if (line < 1 || line >= static_cast<int>(sheet.size())) return 0;
    const auto& l = sheet[line];
    if (col < 1 || col >= static_cast<int>(l.size())) return 0;
    const std::string& s = l[col];
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return 0;
    if (ok) *ok = true;
    return static_cast<int>(v);
}

void setSheetValue(std::vector<std::vector<std::string>>& sheet, int line, int col, int v) {
    if (line < 1 || line >= static_cast<int>(sheet.size())) return;
    auto& l = sheet[line];
    if (col < 1 || col >= static_cast<int>(l.size())) return;
    l[col] = std::to_string(v);
}

/// Title sheet cell codes: the game's mapping, but base 27 and 28 are the two hole pictures.
int kindOfBase(int base) {
    switch (base) {
        case 15:
        case 21:
            return 15;
        case 16:
            return 9;
        case 17:
            return 11;
        case 20:
            return 14;
        case 22:
            return 16;
        case 23:
            return 17;
        case 24:
            return 18;
        case 25:
            return 19;
        case BASE_START_HOLE:
            return 23;
        case BASE_RESPAWN_HOLE:
            return 24;
        case 29:
            return 25;
        case 30:
            return 26;
        default:
            return 0;  // 26 (a warp) and anything else: nothing the demo can build
    }
}

/// A board object of this kind with the demo's normal look.
std::shared_ptr<Gim> makeGim(int kind, int level) {
    switch (kind) {
        case 9:
            return std::make_shared<Gim9>(level);
        case 10:
            return std::make_shared<Gim10>();
        case 11:
            return std::make_shared<Gim11>(level);
        case 14:
            return std::make_shared<Gim14>(level);
        case 15:
            return std::make_shared<Gim15>(level);
        case 16:
            return std::make_shared<Gim16>(level);
        case 17:
            return std::make_shared<Gim17>(level);
        case 18:
            return std::make_shared<Gim18>(level);
        case 19:
            return std::make_shared<Gim19>(level);
        case 23:
            return std::make_shared<Gim23>(level);
        case 24:
            return std::make_shared<Gim24>(level);
        case 25:
            return std::make_shared<Gim25>(level);
        case 26:
            return std::make_shared<Gim26>(level);
        case 96:
            return std::make_shared<Gim96>();
        case 97:
            return std::make_shared<Gim97>(level);
        case 98:
            return std::make_shared<Gim98>(level);
        default:
            return nullptr;
    }
}

bool rightAngle(int r) { return r == 0 || r == 90 || r == 180 || r == 270; }

/// Two steps of each demo stairs are passable for the push-out test (collision type 0):
/// their block cells (dx, dy) by the stairs' start rotation.
struct OpenSteps {
    int dx1, dy1, dx2, dy2;
};
OpenSteps openStepsFor(int startSpin) {
    switch (startSpin) {
        case 90:
            return {0, 3, 1, 2};
        case 180:
            return {0, 0, 1, 1};
        case 270:
            return {3, 0, 2, 1};
        default:
            return {3, 3, 2, 2};
    }
}
}  // namespace

TitleScene::TitleScene() : rt::MovieClip("TitleScene") {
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
    instancesPanelObj.assign(panelMaxY + 1, std::vector<std::shared_ptr<Panel>>(panelMaxX + 1));
    PanelYCheck.assign(panelMaxY + 1, 0);
    PanelXCheck.assign(panelMaxX + 1, 0);
    gimMaxX = 5 * panelMaxX + 1;
    gimMaxY = 5 * panelMaxY + 5;
    instancesGimObj.assign(gimMaxY, std::vector<GimPtr>(gimMaxX));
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
    sound_btn->gotoAndStop(std::as_const(main->so->data)["soundNg"].toInt() == 0 ? 1 : 2);
}

// ---------------------------------------------------------------------------------------
// Board build
// ---------------------------------------------------------------------------------------

void TitleScene::stage_create() {
    auto& sheet = main->pro->titleArr;
    const int X = panelMaxX, Y = panelMaxY;
    const int fps = main->fps;

    // Size and place: inner area 125X + 13 by 125Y + 13, board back scaled and centred.
    auto in = panelBack->child<rt::MovieClip>("_in");
    if (in) {
        in->setWidth(125 * X + 13);
        in->setHeight(125 * Y + 13);
    }
    panelBack->scaleX = panelBack->scaleY = main->pro->playScale;
    panelBack->x = 320;
    panelBack->y = 500 + dis_height_sa / 8;
    if (tapPanel) {
        tapPanel->setWidth(panelBack->width());
        tapPanel->setHeight(panelBack->height());
        tapPanel->x = panelBack->x;
        tapPanel->y = panelBack->y;
    }
    rt::Rect b = in ? in->getBounds(panelBack) : rt::Rect{-65.5, -65.5, 131, 131};
    stageXmin = static_cast<int>(b.x);
    stageXmax = static_cast<int>(b.right());
    stageYmin = static_cast<int>(b.y);
    stageYmax = static_cast<int>(b.bottom());

    titlePlayer = std::make_shared<noGamePlayer>();
    titleOni = std::make_shared<noGameOni>();
    titlePlayer->noGravFlg = 0;
    titleOni->noGravFlg = 0;
    const int yMin = stageYmin - 100, yMax = stageYmax;
    const int xMin = stageXmin - 100, xMax = stageXmax + 100;

    auto cellX = [&](int c, int px) { return stageXmin + 5 + 30 * c - 15 + 5 * px; };
    auto cellY = [&](int r, int py) { return stageYmin + 5 + 30 * r - 15 + 5 * py; };

    // Panels with their cells. The wall band only loses its 255s: no wall is built.
    for (int py = 1; py <= Y; ++py) {
        for (int c = 1; c <= 4 * X; ++c) {
            bool ok = false;
            if (sheetValue(sheet, py, c, &ok) == CODE_EMPTY_ALT && ok)
                setSheetValue(sheet, py, c, 0);
        }
    }
    for (int py = 1; py <= Y; ++py) {
        for (int px = 1; px <= X; ++px) {
            auto panel = std::make_shared<Panel>(1);
            panelBack->addChild(panel);
            panel->x = stageXmin + 69 + 125 * (px - 1);
            panel->y = stageYmin + 69 + 125 * (py - 1);
            instancesPanelObj[py][px] = panel;
            PanelYCheck[py] = static_cast<int>(panel->y) + 60;
            PanelXCheck[px] = static_cast<int>(panel->x) + 60;

            for (int c : {4 * px, 4 * px - 1, 4 * px - 2, 4 * px - 3}) {
                for (int line : {Y + 4 * py, Y + 4 * py - 1, Y + 4 * py - 2, Y + 4 * py - 3}) {
                    bool ok = false;
                    int code = sheetValue(sheet, line, c, &ok);
                    if (!ok) continue;
                    if (code == CODE_EMPTY_ALT) {
                        setSheetValue(sheet, line, c, 0);
                        continue;
                    }
                    const int r = line - Y;
                    const double posX = cellX(c, px), posY = cellY(r, py);
                    if (code == CODE_START_RIGHT || code == CODE_START_LEFT) {
                        panelBack->addChild(titlePlayer);
                        titlePlayer->x = posX;
                        titlePlayer->y = posY;
                        if (code == CODE_START_LEFT) titlePlayer->hanten = true;
                        titlePlayer->_start(fps, yMin, yMax, xMin, xMax);
                        continue;
                    }
                    if (code < 16 || code > 100) continue;
                    int base = code, spin = 0;
                    while (base > 30) {
                        base -= 16;
                        spin += 90;
                    }
                    if (base == BASE_ENEMY_LEFT || base == BASE_ENEMY_RIGHT) {
                        panelBack->addChild(titleOni);
                        titleOni->x = posX;
                        titleOni->y = posY;
                        titleOni->_start(fps, yMin, yMax, xMin, xMax);
                        titleOni->myPanelY = py;
                        titleOni->myPanelX = px;
                        titleOni->muki = base == BASE_ENEMY_RIGHT ? noGameMoveAI::MUKI_RIGHT
                                                                  : noGameMoveAI::MUKI_LEFT;
                        continue;
                    }
                    int kind = kindOfBase(base);
                    if (kind == 0) continue;
                    GimPtr g = makeGim(kind, 1);
                    if (!g) continue;
                    panelBack->addChild(g);
                    g->_start_size_change();
                    g->gimmickID = std::stoi(std::to_string(line) + std::to_string(c));
                    g->x = posX;
                    g->y = posY;
                    g->startSpin = spin;
                    g->_start(*panel, panel->rotation(), panelSize);
                    g->myPanelY = py;
                    g->myPanelX = px;
                    if (base == BASE_START_HOLE || base == BASE_RESPAWN_HOLE) g->isHit = 0;
                    if (base == BASE_STAIRS || base == BASE_COUNTDOWN_STAIRS)
                        panel->kaidan_area = 1;
                    instancesGimObj[line][c] = g;
                }
            }
        }
    }

    // Frame bars, and the characters' start spots.
    const int barRowH = 5 * Y + 1, barRowV = 5 * Y + 2;
    double T = 0, B = 0, L = 0, R = 0;
    for (int k = 1; k <= 2 * X + 2 * Y; ++k) {
        GimPtr bar;
        int line, col;
        if (k <= 2 * X) {
            bar = makeGim(KIND_BAR_H, 0);
            line = barRowH;
            col = k;
        } else {
            bar = makeGim(KIND_BAR_V, 0);
            line = barRowV;
            col = k - 2 * X;
        }
        if (!bar) continue;
        panelBack->addChild(bar);
        const double off = panelSpace + panelSideWallSize / 2.0;
        if (k <= X) {
            auto& p = instancesPanelObj[1][k];
            bar->x = p->x;
            bar->y = p->y - panelSize / 2 - off;
            T = bar->y;
        } else if (k <= 2 * X) {
            auto& p = instancesPanelObj[Y][k - X];
            bar->x = p->x;
            bar->y = p->y + panelSize / 2 + off;
            B = bar->y;
        } else if (k <= 2 * X + Y) {
            auto& p = instancesPanelObj[k - 2 * X][1];
            bar->x = p->x - panelSize / 2 - off;
            bar->y = p->y;
            L = bar->x;
        } else {
            auto& p = instancesPanelObj[k - 2 * X - Y][X];
            bar->x = p->x + panelSize / 2 + off;
            bar->y = p->y;
            R = bar->x;
        }
        bool ok = false;
        int v = sheetValue(sheet, line, col, &ok);
        if (ok && v == CODE_EMPTY_ALT) {
            setSheetValue(sheet, line, col, 0);
            v = 0;
        }
        if (ok && v <= 0) {
            bar->isHit = 0;
            bar->visibleChange(1);
        } else {
            bar->isHit = 1;
            bar->visibleChange(2);
        }
        instancesGimObj[line][col] = bar;
    }
    {
        auto& p1 = instancesPanelObj[1][1];
        auto& pX = instancesPanelObj[1][X];
        titleOni->x = p1->x - panelSize / 2 + kCharaSize;
        titleOni->y = p1->y - panelSize / 2 + kCharaSize;
        titlePlayer->x = pX->x + panelSize / 2 - kCharaSize;
        titlePlayer->y = pX->y - panelSize / 2 + kCharaSize;
    }

    // Corners.
    for (int i = 1; i <= 8; ++i) {
        GimPtr cnr = makeGim(KIND_CORNER, 0);
        if (!cnr) continue;
        panelBack->addChild(cnr);
        const int h = static_cast<int>(cnr->width() / 4);
        switch (i) {
            case 1:
                cnr->x = L + h;
                cnr->y = T;
                break;
            case 2:
                cnr->x = R - h;
                cnr->y = T;
                break;
            case 3:
                cnr->x = L + h;
                cnr->y = B;
                break;
            case 4:
                cnr->x = R - h;
                cnr->y = B;
                break;
            case 5:
                cnr->x = L;
                cnr->y = T + h;
                break;
            case 6:
                cnr->x = R;
                cnr->y = T + h;
                break;
            case 7:
                cnr->x = L;
                cnr->y = B - h;
                break;
            default:
                cnr->x = R;
                cnr->y = B - h;
                break;
        }
        if (i >= 5) cnr->setRotation(90);
        instancesGimObj[5 * Y + 3][i] = cnr;
    }

    // Stairs: each fills its panel with its steps.
    for (int row = 1; row <= 5 * Y + 4 && row < gimMaxY; ++row) {
        for (int col = 1; col <= 5 * X && col < gimMaxX; ++col) {
            GimPtr st = instancesGimObj[row][col];
            if (!st || (st->shurui != KIND_STAIRS && st->shurui != KIND_COUNTDOWN_STAIRS)) continue;
            if (st->myPanelY < 1 || st->myPanelX < 1) continue;
            const int py = st->myPanelY, px = st->myPanelX;
            auto& panel = instancesPanelObj[py][px];
            if (panel->kaidan_x != 0) continue;  // this panel's stairs are built already
            const int spin = st->startSpin;
            int adx, ady, edx, edy;
            switch (spin) {
                case 90:
                    adx = 1;
                    ady = 1;
                    edx = 3;
                    edy = 1;
                    break;
                case 180:
                    adx = 2;
                    ady = 1;
                    edx = 0;
                    edy = 1;
                    break;
                case 270:
                    adx = 2;
                    ady = 2;
                    edx = 0;
                    edy = 0;
                    break;
                default:
                    adx = 1;
                    ady = 2;
                    edx = 1;
                    edy = 0;
                    break;
            }
            auto inTriangle = [&](int dx, int dy) {
                switch (spin) {
                    case 90:
                        return dx <= 3 - dy;
                    case 180:
                        return dx >= dy;
                    case 270:
                        return dx >= 3 - dy;
                    default:
                        return dx <= dy;
                }
            };
            const int row0 = Y + 4 * (py - 1) + 1, col0 = 4 * (px - 1) + 1;
            // Walls of a stairs panel: none are built on the title.
            for (int wc = 4 * px - 3; wc <= 4 * px; ++wc) {
                if (auto& w = instancesGimObj[py][wc]) {
                    panelBack->removeChild(w.get());
                    w.reset();
                }
            }
            panel->kaidan_check(panel->rotation());
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) instancesGimObj[row0 + dy][col0 + dx].reset();
            instancesGimObj[row0 + ady][col0 + adx] = st;
            panel->kaidan_x = col0 + adx;
            panel->kaidan_y = row0 + ady;
            panel->kaidan_id = st->gimmickID;
            const bool countdown = st->shurui == KIND_COUNTDOWN_STAIRS;
            auto makeStep = [&](double sx, double sy) {
                GimPtr s = makeGim(KIND_STEP, 0);
                panelBack->addChild(s);
                s->_start_size_change();
                s->x = sx;
                s->y = sy;
                s->gimmickID = st->gimmickID;
                s->startSpin = spin;
                s->myPanelY = py;
                s->myPanelX = px;
                s->myType = st->myType;
                s->hari_deruFlg = countdown ? 1 : 0;
                s->targetX = col0 + adx;
                s->targetY = row0 + ady;
                s->_start(*panel, panel->rotation(), panelSize);
                s->myWidth = s->myHeight = 30;
                s->_Re_size();
                return s;
            };
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    if (!inTriangle(dx, dy) || instancesGimObj[row0 + dy][col0 + dx]) continue;
                    instancesGimObj[row0 + dy][col0 + dx] =
                        makeStep(st->x - 45 + 30 * dx, st->y - 45 + 30 * dy);
                }
            }
            GimPtr extra = makeStep(st->x - 45 + 30 * adx, st->y - 45 + 30 * ady);
            extra->hari_deruFlg = 0;
            instancesGimObj[row0 + edy][col0 + edx] = extra;
            const OpenSteps open = openStepsFor(spin);
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    auto& g = instancesGimObj[row0 + dy][col0 + dx];
                    if (!g) continue;
                    const bool passable =
                        (dx == open.dx1 && dy == open.dy1) || (dx == open.dx2 && dy == open.dy2);
                    g->myType = passable ? 0 : st->myType;
                }
            }
            if (countdown) {
                st->gimmick_cnt = 3;
                st->plus_kaiten();
            }
            panelBack->setChildIndex(st.get(), panelBack->numChildren() - 1);
        }
    }

    // The characters on top of everything on the board.
    if (titleOni->parent() == panelBack)
        panelBack->setChildIndex(titleOni.get(), panelBack->numChildren() - 1);
    else
        panelBack->addChild(titleOni);
    if (titlePlayer->parent() == panelBack)
        panelBack->setChildIndex(titlePlayer.get(), panelBack->numChildren() - 1);
    else
        panelBack->addChild(titlePlayer);
}

// ---------------------------------------------------------------------------------------
// Scene protocol
// ---------------------------------------------------------------------------------------

void TitleScene::addFrameHandler() {
    if (frameListener_ == 0)
        frameListener_ = rt::Runtime::get().addFrameListener([this] { play_loop(); });
}

void TitleScene::removeFrameHandler() {
    if (frameListener_ != 0 && rt::Runtime::exists())
        rt::Runtime::get().removeFrameListener(frameListener_);
    frameListener_ = 0;
}

void TitleScene::_start() {
    main->soundMaster->playBGM("title");
    addFrameHandler();
    auto* mc = main->myClickManager.get();
    auto onRelease = [mc](rt::DisplayObject* o, rt::Listener fn) {
        if (o) mc->addEventListener(o, std::move(fn));
    };
    onRelease(sound_btn, [this](rt::Event& e) { _sound_btn(e); });
    onRelease(toSelect, [this](rt::Event& e) { _toSelect(e); });
    onRelease(jisha_btn, [this](rt::Event& e) { _jisha_btn(e); });
    onRelease(review_btn, [this](rt::Event& e) { _review_btn(e); });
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
    if (sound_btn->currentFrame() == 1) {
        main->so->data["soundNg"] = 1;
        sm->volOffBGM();
        sm->volOffSE();
    } else {
        main->so->data["soundNg"] = 0;
        sm->volOnBGM();
        sm->volOnSE();
    }
    soundButtonLook();
}

void TitleScene::_toSelect(rt::Event&) {
    main->soundMaster->playSE("click");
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
    main->so->data["review_flg"] = 2;
    main->so->flush();
}

// ---------------------------------------------------------------------------------------
// Taps and the quarter turn
// ---------------------------------------------------------------------------------------

void TitleScene::_button_stop(bool on) {
    if (!tapPanel) return;
    if (on && !tapPanel->visible) tapPanel->visible = true;
    if (!on && tapPanel->visible) tapPanel->visible = false;
}

void TitleScene::_move_block(rt::Event&) {
    auto& st = rt::Runtime::get().stage();
    const int px = static_cast<int>(st.mouseX), py = static_cast<int>(st.mouseY);
    const int row = collision.clickHitPanelY(*tapPanel, py, panelMaxY);
    const int col = collision.clickHitPanelX(*tapPanel, px, panelMaxX);
    if (row <= 0 || col <= 0) return;
    auto& panel = instancesPanelObj[row][col];
    if (panel->spin_ok_flg != 1) return;
    panelMoveChecker = 1;
    moveRotation = static_cast<int>(panel->rotation());
    moveNumberY = row;
    moveNumberX = col;
    gameStat = STAT_TURN;
}

void TitleScene::_move_manager(Panel& panel, int kaitenMax) {
    int target = moveRotation + kaitenMax;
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
        _button_stop(false);
        Panel& panel = *instancesPanelObj[moveNumberY][moveNumberX];
        if (panelMoveChecker == 1) {
            _move_manager(panel);
            for (int row = 0; row < gimMaxY; ++row) {
                for (int col = 0; col < gimMaxX; ++col) {
                    auto& g = instancesGimObj[row][col];
                    if (!g || g->myPanelX != moveNumberX || g->myPanelY != moveNumberY) continue;
                    g->_kaiten(panel, panel.rotation(), moveRotation, STAT_TURN);
                    g->plus_kaiten();
                }
            }
            kaidan_osidashi_start(*titlePlayer, panel);
            kaidan_osidashi_start(*titleOni, panel);
            if (panelMoveChecker == 0) {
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
                kaidan_oshidashi_end(*titlePlayer, panel);
                kaidan_oshidashi_end(*titleOni, panel);
            }
        } else if (kaiten < 4) {
            kaiten += 1;
        } else {
            _button_stop(true);
            kaiten = 0;
            moveNumberX = moveNumberY = 0;
            titlePlayer->kaiten_oshidashi = 0;
            titlePlayer->kaidan_stop = 0;
            titleOni->kaidan_stop = 0;
            gameStat = STAT_WALK;
        }
    }

    // 4. Sensors and position fixes, the enemy first.
    for (noGameMoveAI* c : {static_cast<noGameMoveAI*>(titleOni.get()),
                            static_cast<noGameMoveAI*>(titlePlayer.get())}) {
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
        titlePlayer->hitFlg = noGameMoveAI::DEAD;
        main->soundMaster->playSE("dead");
    }

    // 6. Enemy contact.
    hit_oni();
}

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

void TitleScene::hit_obj(noGameMoveAI& m, int kaiten_flg) {
    HitObj& h = m.hit_bar;
    if (kaiten_flg == 1) h.ue_stop_flg = h.shita_stop_flg = h.hidari_stop_flg = h.migi_stop_flg = 0;
    const int mTop = m.get_ue();
    const int mLeft = m.get_hidari(), mRight = m.get_migi();
    const double my = m.y, mx = m.x;
    const int bandLow = m.get_shita_ashiue() - 5;  // obstacle top must be above this
    const int bandHigh = mTop + 5;                 // obstacle bottom must be below this
    for (int row = 0; row < gimMaxY; ++row) {
        for (int col = 0; col < gimMaxX; ++col) {
            const auto& g = instancesGimObj[row][col];
            if (!g || g->isHit != 1) continue;
            const int r = Angle::norm360(g->rotation());
            if (kaiten_flg != 1 && !rightAngle(r)) continue;
            const int oTop = static_cast<int>(g->y - g->myHeightHalf);
            const int oBottom = static_cast<int>(g->y + g->myHeightHalf);
            const int oLeft = static_cast<int>(g->x - g->myWidthHalf);
            const int oRight = static_cast<int>(g->x + g->myWidthHalf);
            const bool lyingWall = g->myType >= 1 && g->myType <= 3 && (r == 0 || r == 180);
            if (h.ue_stop_flg == 0 && h.ue_stop < oBottom && oBottom < my && mLeft < oRight &&
                mRight > oLeft) {
                h.ue_stop = oBottom;
                h.ue_shurui = g->shurui;
                h.ue_rot = r;
                h.ue_div = g->ue_div;
                h.ue_type = g->myType;
                h.ue_id = g->gimmickID;
            }
            if (h.shita_stop_flg == 0 && h.shita_stop > oTop && oTop > my && mLeft + 2 < oRight &&
                mRight - 2 > oLeft) {
                h.shita_stop = oTop;
                h.shita_shurui = g->shurui;
                h.shita_rot = r;
                h.shita_div = g->shita_div;
                h.shita_type = g->myType;
                h.shita_id = g->gimmickID;
            }
            const bool band = oTop < bandLow && oBottom > bandHigh;
            if (h.hidari_stop_flg == 0 && h.hidari_stop < oRight && oRight < mx && band) {
                if (lyingWall) {
                    h.hidari_stop = h.hidari_startX;
                    h.hidari_shurui = -1;
                    h.hidari_rot = h.hidari_div = h.hidari_type = 0;
                } else {
                    h.hidari_stop = oRight;
                    h.hidari_shurui = g->shurui;
                    h.hidari_rot = r;
                    h.hidari_div = g->hidari_div;
                    h.hidari_type = g->myType;
                    h.hidari_id = g->gimmickID;
                    if (m.speedY == 0) h.hidari_ue_Y = oTop;
                }
            }
            if (h.migi_stop_flg == 0 && h.migi_stop > oLeft && oLeft > mx && band) {
                if (lyingWall) {
                    h.migi_stop = h.migi_startX;
                    h.migi_shurui = -1;
                    h.migi_rot = h.migi_div = h.migi_type = 0;
                } else {
                    h.migi_stop = oLeft;
                    h.migi_shurui = g->shurui;
                    h.migi_rot = r;
                    h.migi_div = g->migi_div;
                    h.migi_type = g->myType;
                    h.migi_id = g->gimmickID;
                    if (m.speedY == 0) h.migi_ue_Y = oTop;
                }
            }
        }
    }
}

void TitleScene::stairsPush(noGameMoveAI& chara, Panel& panel, int amount) {
    if (chara.myPanelY != moveNumberY || chara.myPanelX != moveNumberX) return;
    if (panel.kaidan_area != 1) return;
    chara.play_loop_hitbar();
    hit_obj(chara, 1);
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
    stairsPush(chara, panel, main->pro->kaiten_kakudo * 2);
}

void TitleScene::hit_oni() {
    noGamePlayer& p = *titlePlayer;
    noGameOni& o = *titleOni;
    if (p.hitFlg != noGameMoveAI::ALIVE || p.kaidan_stop != 0 || o.kaidan_stop != 0) return;
    const int dx = static_cast<int>(std::fabs(p.x - o.x));
    const int dy = static_cast<int>(std::fabs(p.y - o.y));
    if (dx >= 2 * p.myWidth - 5 || dy >= 2 * p.myHeight - 5) return;
    const int side =
        collision.Hit_locationVader(p, p.myWidth, p.myHeight, o, o.myWidth - 5, o.myHeight - 5);
    if (side <= 0) return;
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
