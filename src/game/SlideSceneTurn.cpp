// Quarter turns and board taps, the push-out of characters by a turning panel, and the
// all-panel half turn.
#include <cmath>

#include "common/Angle.h"
#include "game/Main.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "game/TapPanel.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "gimim/Gim20.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/Runtime.h"

namespace {

// Kinds the push-out treats apart.
using enum Gim::Kind;

/// A character's box side, px (all characters are 28 x 28).
constexpr int kCharaBox = 28;
/// A pole at least this wide and high is carried slightly outward instead of inward.
constexpr int kHalfPanel = 60;
/// Upper bound of stairs push passes in one call. A pass turns the character at least
/// 2 degrees about the panel's centre and moves it about 1 px outward (up to 55 px), so
/// about a hundred passes always clear it of the steps; at the bound it stays put.
constexpr int kStairsPassMax = 400;
/// Settle-frame count on which a quarter turn finishes (frames 1..3 step the wall looks).
constexpr int kQuarterFinish = 4;
/// Settle-frame count on which the half turn finishes (frames 0..3 step the wall looks).
constexpr int kHalfFinish = 4;
/// The half turn, degrees.
constexpr int kHalfTurn = 180;

void clearStopFlags(HitObj& h) {
    h.ue_stop_flg = 0;
    h.shita_stop_flg = 0;
    h.hidari_stop_flg = 0;
    h.migi_stop_flg = 0;
}

/// Refreshes a character's sensor and fills it with its own kind's scan.
void rescan(SlideScene& s, MoveAI& chara, int kaiten_flg) {
    chara.play_loop_hitbar();
    if (chara.moveType == 1) {
        s.hit_obj_player(chara, kaiten_flg);
    } else {
        s.hit_obj_oni(chara, kaiten_flg);
    }
}

/// Walks the character around the stairs panel's centre until no step of its stairs
/// touches it; amount is the angle step's base (15 in the turn, 30 after it).
void stairsPush(SlideScene& s, MoveAI& chara, Panel& panel, int amount) {
    rescan(s, chara, 1);
    for (int pass = 0; pass < kStairsPassMax; ++pass) {
        if (chara._kaidan_collision(s.moveRotation, panel.kaidan_id) != 1) break;
        chara.kaidan_oshidashi(s.moveRotation, panel, amount);
        chara.kaidan_stop = 1;
        rescan(s, chara, 1);
    }
}

/// Puts a character that is inside a warp back into it after its panel turned.
void replaceInWarp(const SlideScene& s, MoveAI& chara) {
    Gim* warp = chara.warpFlg >= 3 ? s.gridAt(chara.nextWarpY, chara.nextWarpX)
                                   : s.gridAt(chara.startWarpY, chara.startWarpX);
    if (warp) chara.warp_pos(*warp, warp->myHeight, warp->myWidth);
}

/// Every wall steps its extension look one frame toward its target.
void stepWallLooks(SlideScene& s) {
    for (int r = 1; r <= s.panelMaxY && r < static_cast<int>(s.instancesGimObj.size()); ++r) {
        for (auto& g : s.instancesGimObj[r]) {
            if (g) g->nextAnim();
        }
    }
}

/// Turn step, degrees a frame.
constexpr int kaitenKakudo() { return Pro::kaiten_kakudo; }

}  // namespace

// ---- board taps and the quarter turn ----

void SlideScene::_move_block(rt::Event& e) {
    if (!tapPanel || !tapPanel->visible) return;  // board taps are off
    double sx = rt::Runtime::get().stage().mouseX;
    double sy = rt::Runtime::get().stage().mouseY;
    if (auto* me = dynamic_cast<rt::MouseEvent*>(&e)) {
        sx = me->stageX;
        sy = me->stageY;
    }
    // The pointer in the tap surface's parent space (the scene's: design-stage pixels).
    rt::Point p{sx, sy};
    if (const rt::DisplayObject* space = tapPanel->parent()) p = space->globalToLocal(p);
    int px = static_cast<int>(std::trunc(p.x));
    int py = static_cast<int>(std::trunc(p.y));
    int row = collision.clickHitPanelY(*tapPanel, py, panelMaxY);
    int col = collision.clickHitPanelX(*tapPanel, px, panelMaxX);
    if (row <= 0 || col <= 0 || row > panelMaxY || col > panelMaxX) return;
    Panel& panel = *instancesPanelObj[row][col];
    if (panel.spin_ok_flg != 1) return;  // an extending pole on it is growing

    panelMoveChecker = 1;
    _button_stop(false);
    moveRotation = static_cast<int>(std::lround(panel.rotation()));
    moveNumberY = row;
    moveNumberX = col;
    // Characters on the panel keep the walls they see now through the whole turn.
    if (player && player->myPanelY == row && player->myPanelX == col) {
        player->play_loop_hitbar();
        mini_hit_obj(*player);
    }
    for (int i = 1; i < oniCount; ++i) {
        MoveAI& oni = *instancesOniObj[i];
        if (oni.myPanelY == row && oni.myPanelX == col) {
            oni.play_loop_hitbar();
            mini_hit_obj(oni);
        }
    }
    gameStat = STAT_TURN;
}

void SlideScene::_button_stop(bool on) {
    if (!tapPanel) return;
    if (on && !tapPanel->visible) {
        tapPanel->visible = true;
    } else if (!on && tapPanel->visible) {
        tapPanel->visible = false;
    }
}

void SlideScene::_move_manager(Panel& panel, int kaitenMax) {
    const int step = kaitenKakudo();
    int target = moveRotation + kaitenMax;
    if (target == 0) target = 360;
    double before = panel.rotation();
    panel.setRotation(before + step);
    // The angle counted 0..360 from the rotation read before the step.
    double angle = (before < 0 ? before + 360 : before) + step;
    if (angle >= target) panelMoveChecker = 0;
}

void SlideScene::_kaiten_frame() {
    if (moveNumberY <= 0 || moveNumberX <= 0) return;
    Panel& panel = *instancesPanelObj[moveNumberY][moveNumberX];
    if (panelMoveChecker == 1) {
        turningStep(panel);
        if (panelMoveChecker == 0) quarterComplete(panel);
        return;
    }
    forEachChara([&](MoveAI& c) { kaidan_oshidashi_end(c, panel); });
    if (kaiten < kQuarterFinish) {
        // A settle frame: the wall looks take one more step.
        stepWallLooks(*this);
        ++kaiten;
        return;
    }
    finishTurn();
}

bool SlideScene::onTurningPanel(const MoveAI& c) const {
    return c.myPanelY == moveNumberY && c.myPanelX == moveNumberX;
}

void SlideScene::forEachTurningGim(const std::function<void(Gim&)>& fn) {
    for (int r = 1; r < gimMaxY; ++r) {
        for (int c = 1; c < gimMaxX; ++c) {
            Gim* g = instancesGimObj[r][c].get();
            if (g && g->myPanelY == moveNumberY && g->myPanelX == moveNumberX) fn(*g);
        }
    }
}

void SlideScene::turningStep(Panel& panel) {
    _move_manager(panel, 90);
    const double rot = panel.rotation();
    forEachTurningGim([&](Gim& g) {
        g._kaiten(panel, rot, moveRotation, gameStat);
        g.plus_kaiten();
    });
    for (int i = 1; i < shotCount; ++i) {
        Gim20& d = *instancesShotObj[i];
        if (d.myPanelY == moveNumberY && d.myPanelX == moveNumberX)
            d._kaiten(static_cast<int>(rot), panel);
    }
    forEachChara([&](MoveAI& c) {
        if (!onTurningPanel(c) || c.stopCnt <= 0) return;
        if (Gim* pad = gridAt(c.stopTargetY, c.stopTargetX))
            c._nenchaku_kaiten(*pad, pad->myWidth, pad->myHeight);
    });
    forEachChara([&](MoveAI& c) { kaidan_osidashi_start(c, panel); });
}

void SlideScene::quarterComplete(Panel& panel) {
    // The panel stands at its new quarter.
    panel.okChange();
    forEachTurningGim([&](Gim& g) {
        g.size_change();
        g.bar_change();
        g.div_change();
        if (g.shurui == KIND_COUNTDOWN_STAIRS) g.cnt_down();
    });
    reaimTurnedDrops();
    bounobashi();
    forEachChara([&](MoveAI& c) {
        clearStopFlags(c.hit_bar);
        if (!onTurningPanel(c)) return;
        c.getFlg = 0;
        if (c.warpCnt > 0) replaceInWarp(*this, c);
    });
    kaiten = 1;
}

void SlideScene::reaimTurnedDrops() {
    // The turned panel's drops aim under their dripper's new side; every drop in its column
    // at or above it looks for its floor again.
    for (int i = 1; i < shotCount; ++i) {
        Gim20& d = *instancesShotObj[i];
        if (d.myPanelY != moveNumberY || d.myPanelX != moveNumberX) continue;
        Gim* oya = gridAt(d.oyaY, d.oyaX);
        if (oya && oya->gimmickID == d.gimmickID)
            d.kaiten_set(oya->x, oya->y, oya->myHeight, oya->myWidth, oya->rotation(), i % 2,
                         MaxFps);
    }
    for (int i = 1; i < shotCount; ++i) {
        Gim20& d = *instancesShotObj[i];
        if (d.myPanelX != moveNumberX || d.myPanelY > moveNumberY) continue;
        d.hit_bar.check(d, d.speedY, d.myHeight);
        shot_hit_obj(d);
        if (d.poisonStat >= Gim20::STAT_FALL) d.collision_yoyaku = 1;
    }
}

void SlideScene::finishTurn() {
    kaiten = 0;
    moveNumberX = 0;
    moveNumberY = 0;
    forEachChara([&](MoveAI& c) {
        c.kaiten_oshidashi = 0;
        c.kaidan_stop = 0;
    });
    _button_stop(true);
    gameStat = STAT_PLAY;
}

// ---- push-out ----

void SlideScene::kaidan_osidashi_start(MoveAI& chara, Panel& panel) {
    if (chara.myPanelY != moveNumberY || chara.myPanelX != moveNumberX) return;
    if (panel.kaidan_area == 1) {
        stairsPush(*this, chara, panel, kaitenKakudo());
        return;
    }
    const int row0 = panelMaxY + 4 * moveNumberY;  // the panel's bottom cell row
    const int col0 = 4 * moveNumberX;              // its rightmost cell column
    for (int r = row0; r > row0 - 4; --r) {
        for (int c = col0; c > col0 - 4; --c) {
            Gim* g = gridAt(r, c);
            if (!g || g->oshidashiFlg != 1 || g->isHit != 1) continue;
            int side = collision.Hit_locationVader(chara, kCharaBox, kCharaBox, *g,
                                                   g->oshidashi_witdh, g->oshidashi_height);
            if (side == Collision::SIDE_NONE) continue;

            // Which way the gimmick's dangerous face points, 0..359.
            int facing = static_cast<int>(g->rotation());
            if (g->shurui == KIND_SIDE_SPIKE) facing += 90;
            if (g->shurui == KIND_SPIKE_STRIP || g->shurui == KIND_DRIPPER) facing += 180;
            facing = Angle::norm360(facing);
            const bool pole = g->shurui == KIND_POLE;

            // One refresh while the sides are still frozen, so the scan starts from what
            // they held.
            chara.kaidan_stop = 1;
            chara.play_loop_hitbar();
            clearStopFlags(chara.hit_bar);
            if (chara.moveType == 1) {
                hit_obj_player(chara, 0);
            } else {
                hit_obj_oni(chara, 0);
            }
            kaiten_kantsu_locationChange(chara);

            // Push-through: the panel side that comes to the contact side when the turn
            // ends must be open, and so must the neighbour beyond it.
            switch (side) {
                case Collision::SIDE_BELOW:
                    if (panel.migi_ok == 0 && chara.shita_kantsu == 1 && facing >= 180 &&
                        facing <= 270)
                        chara.kaiten_oshidashi = 1;
                    if (pole) chara.kaiten_oshidashi = 0;
                    break;
                case Collision::SIDE_ABOVE:
                    if (panel.hidari_ok == 0 && chara.ue_kantsu == 1 && facing >= 0 && facing <= 90)
                        chara.kaiten_oshidashi = 2;
                    if (pole) chara.kaiten_oshidashi = 0;
                    break;
                case Collision::SIDE_RIGHT:
                    if (panel.ue_ok == 0 && chara.migi_kantsu == 1 && facing >= 90 && facing <= 180)
                        chara.kaiten_oshidashi = 3;
                    if (facing != 0) chara.muki = 1;
                    break;
                case Collision::SIDE_LEFT: {
                    int f = facing == 0 ? 360 : facing;
                    if (panel.shita_ok == 0 && chara.hidari_kantsu == 1 && f >= 270 && f <= 360)
                        chara.kaiten_oshidashi = 4;
                    if (facing != 0) chara.muki = 2;
                    break;
                }
                default:
                    break;
            }

            if (chara.kaiten_oshidashi == 0 && !pole) {
                chara.kaidan_shori_oshidashi(panel, g->checkDistance);
                if (chara.moveType == 1 && side == Collision::SIDE_LEFT &&
                    (g->shurui == KIND_SPIKE_STRIP || g->shurui == KIND_DRIPPER)) {
                    chara.hitFlg = MoveAI::HIT_HIT;
                    chara.setRotation(90);
                }
            } else if (chara.kaiten_oshidashi == 0) {
                // A pole carries the character around without pushing it through.
                bool big = g->myWidth >= kHalfPanel && g->myHeight >= kHalfPanel;
                chara.kaidan_shori_oshidashi(panel,
                                             big ? MoveAI::PUSH_SET_OUT : MoveAI::PUSH_DRAW_IN);
            } else {
                chara.collision_bui_shori(chara.kaiten_oshidashi, *g, g->oshidashi_witdh,
                                          g->oshidashi_height);
                if (side == Collision::SIDE_LEFT &&
                    chara.hit_bar.hidari_stop > chara.x - chara.myWidthHalf)
                    chara.kaidan_shori_oshidashi(panel, g->checkDistance);
            }
        }
    }
}

void SlideScene::kaidan_oshidashi_end(MoveAI& chara, Panel& panel) {
    if (chara.myPanelY != moveNumberY || chara.myPanelX != moveNumberX) return;
    if (panel.kaidan_area == 1) {
        stairsPush(*this, chara, panel, kaitenKakudo() * 2);
        return;
    }
    const int row0 = panelMaxY + 4 * moveNumberY;
    const int col0 = 4 * moveNumberX;
    for (int r = row0; r > row0 - 4; --r) {
        for (int c = col0; c > col0 - 4; --c) {
            Gim* g = gridAt(r, c);
            if (!g || g->oshidashiFlg != 1 || g->isHit != 1) continue;
            if (collision.Hit_locationVader(chara, kCharaBox, kCharaBox, *g, g->myWidth,
                                            g->myHeight) == Collision::SIDE_NONE)
                continue;
            if (chara.kaiten_oshidashi != 0) {
                chara.collision_bui_shori(chara.kaiten_oshidashi, *g, g->oshidashi_witdh,
                                          g->oshidashi_height);
            } else if (g->shurui == KIND_POLE) {
                chara.kaidan_shori_oshidashi(panel, MoveAI::PUSH_SET_OUT);
            } else {
                chara.kaidan_shori_oshidashi(panel, g->checkDistance);
            }
        }
    }
}

// ---- all-panel half turn ----

void SlideScene::_kaiten_all() {
    if (allspin_yoyaku <= 0) return;
    moveAllRotation.assign(panelMaxY + 1, std::vector<int>(panelMaxX + 1, 0));
    for (int py = 1; py <= panelMaxY; ++py) {
        for (int px = 1; px <= panelMaxX; ++px)
            moveAllRotation[py][px] =
                static_cast<int>(std::lround(instancesPanelObj[py][px]->rotation()));
    }
    panelMoveChecker = kHalfTurn;
    playSe("allSpin");
    gameStat = STAT_ALLSPIN;
    _button_stop(false);
    --allspin_yoyaku;
}

void SlideScene::_move_manager2(Panel& panel, int row, int column, int kaitenMax) {
    const int step = kaitenKakudo();
    if (panel.rotation() <= moveAllRotation[row][column] + kaitenMax - step)
        panel.setRotation(panel.rotation() + step);
}

void SlideScene::_kaiten_all2() {
    auto reaimDrop = [&](int i) {
        Gim20& d = *instancesShotObj[i];
        Gim* oya = gridAt(d.oyaY, d.oyaX);
        if (oya && oya->gimmickID == d.gimmickID)
            d.kaiten_set(oya->x, oya->y, oya->myHeight, oya->myWidth, oya->rotation(), i % 2,
                         MaxFps);
    };
    auto holdOnPad = [&](MoveAI& c) {
        if (c.stopCnt <= 0) return;
        if (Gim* pad = gridAt(c.stopTargetY, c.stopTargetX))
            c._nenchaku_kaiten(*pad, pad->myWidth, pad->myHeight);
    };

    if (panelMoveChecker > 0) {
        for (int py = 1; py <= panelMaxY; ++py) {
            for (int px = 1; px <= panelMaxX; ++px) {
                Panel& panel = *instancesPanelObj[py][px];
                moveNumberY = py;
                moveNumberX = px;
                _move_manager2(panel, py, px, kHalfTurn);
                const double rot = panel.rotation();
                for (int r = 1; r < gimMaxY; ++r) {
                    for (int c = 1; c < gimMaxX; ++c) {
                        Gim* g = instancesGimObj[r][c].get();
                        if (!g || g->myPanelY != py || g->myPanelX != px) continue;
                        g->_kaiten(panel, rot, moveAllRotation[py][px], STAT_TURN, 1);
                        g->plus_kaiten();
                    }
                }
                for (int i = 1; i < shotCount; ++i) {
                    if (instancesShotObj[i]->myPanelY == py && instancesShotObj[i]->myPanelX == px)
                        reaimDrop(i);
                }
                auto here = [&](const MoveAI& c) { return c.myPanelY == py && c.myPanelX == px; };
                forEachChara([&](MoveAI& c) {
                    if (here(c)) holdOnPad(c);
                });
                forEachChara([&](MoveAI& c) {
                    if (c.myPanelY > 0 && here(c)) c._kaiten(panel);
                });
            }
        }
        panelMoveChecker -= kaitenKakudo();
        if (panelMoveChecker % 90 == 0) {
            // Each right angle: the board's side data catch up with the panels.
            for (int i = 1; i < shotCount; ++i) {
                Gim20& d = *instancesShotObj[i];
                d.hit_bar.check(d, d.speedY, d.myHeight);
                shot_hit_obj(d);
                d.collision_yoyaku = 1;
            }
            for (int py = 1; py <= panelMaxY; ++py) {
                for (int px = 1; px <= panelMaxX; ++px) instancesPanelObj[py][px]->okChange();
            }
            for (int r = 1; r < gimMaxY; ++r) {
                for (int c = 1; c < gimMaxX; ++c) {
                    if (Gim* g = instancesGimObj[r][c].get()) {
                        g->size_change();
                        g->bar_change();
                        g->div_change();
                    }
                }
            }
            for (int i = 1; i < shotCount; ++i) reaimDrop(i);
            forEachChara(holdOnPad);
            bounobashi();
            forEachChara([&](MoveAI& c) {
                clearStopFlags(c.hit_bar);
                c.getFlg = 0;
                if (c.warpCnt > 0) replaceInWarp(*this, c);
            });
        }
        return;
    }
    if (kaiten < kHalfFinish) {
        stepWallLooks(*this);
        ++kaiten;
        return;
    }
    kaiten = 0;
    moveNumberY = 0;
    moveNumberX = 0;
    forEachChara([&](MoveAI& c) {
        c.kaiten_oshidashi = 0;
        c.kaidan_stop = 0;
        if (c.moveType == 1) c.nobiruFlg = 0;
        c.play_loop_hitbar();
    });
    _button_stop(true);
    gameStat = STAT_PLAY;
}
