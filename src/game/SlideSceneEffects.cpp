// Contact effects of one frame (poison drops on the player, the characters' touch requests,
// enemies touching the player) and the scene's half of the warp cycle.
#include <cmath>

#include "common/Angle.h"
#include "game/Main.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "gimim/Gim20.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"

namespace {

// Kinds a touch request acts on.
using enum Gim::Kind;

/// An enemy's box is taken this much smaller for the contact test with the player.
constexpr int kOniShrink = 5;
/// Centres farther apart than this on either axis cannot touch (2 x 28 - 5).
constexpr int kOniNear = 2 * 28 - kOniShrink;
/// A countdown stairs step kills a player standing within this many px of its centre x.
constexpr int kTogeReach = 8;
/// A pole starts when the player's x is within this many px of the pole's x.
constexpr int kPoleReach = 15;

// warpFlg values.
constexpr int WARP_FREE = 0;
constexpr int WARP_IN = 1;
constexpr int WARP_JUMP = 2;
constexpr int WARP_OUT = 3;
constexpr int WARP_COOL = 4;
// warpCnt values.
constexpr int WARPCNT_START = 1;

}  // namespace

void SlideScene::hit_gimmick() {
    if (!player) return;
    Player& pl = *player;

    // 1. Poison drops touching the player.
    for (int i = 1; i < shotCount; ++i) {
        Gim20& d = *instancesShotObj[i];
        if (d.hit_reset_on != 1) continue;
        bool across = pl.x + pl.myWidthHalf > d.x - d.myWidthHalf &&
                      pl.x - pl.myWidthHalf < d.x + d.myWidthHalf;
        bool along = pl.y + pl.myHeightHalf > d.y - d.myHeightHalf &&
                     pl.y - pl.myHeightHalf < d.y + d.myHeightHalf;
        if (!across || !along) continue;
        playSe("poison");
        pl.poisonCnt = pl.poisonCntMax;
        if (pl.poisonFlg < 3) ++pl.poisonFlg;
        if (Gim* oya = gridAt(d.oyaY, d.oyaX))
            d.hit_reset(oya->x, oya->y, oya->myHeight, oya->myWidth, oya->rotation(), i % 2, MaxFps,
                        static_cast<int>(pl.y - pl.myHeightHalf));
    }

    // 2. The player's touch request.
    if (wall_update_ok(pl)) getGimmick(pl);

    // 3. The enemies: their touch requests, then whether one touches the player.
    for (int i = 1; i < oniCount; ++i) {
        Gim12& oni = *instancesOniObj[i];
        if (wall_update_ok(oni)) getGimmick(oni);
        if (oni.isHit != 1) continue;
        int side = Collision::SIDE_NONE;
        const int ow = oni.myWidth - kOniShrink, oh = oni.myHeight - kOniShrink;
        if (pl.kaidan_stop == 0) {
            if (oni.kaidan_stop != 0 || pl.isHit != 1 || pl.hitFlg != MoveAI::HIT_ALIVE) continue;
            int dx = static_cast<int>(std::fabs(pl.x - oni.x));
            int dy = static_cast<int>(std::fabs(pl.y - oni.y));
            if (dx >= kOniNear || dy >= kOniNear) continue;
            side = collision.Hit_locationVader(pl, pl.myWidth, pl.myHeight, oni, ow, oh);
        } else {
            // Pushed by a turning panel, the player dies by box contact alone.
            side = collision.Hit_locationVader(pl, pl.myWidth, pl.myHeight, oni, ow, oh);
        }
        if (side == Collision::SIDE_NONE) continue;
        pl.hitFlg = MoveAI::HIT_HIT;
        switch (side) {
            case Collision::SIDE_BELOW:  // the enemy is above the player
                pl.setRotation(270);
                break;
            case Collision::SIDE_ABOVE:  // below it
                pl.setRotation(90);
                break;
            case Collision::SIDE_RIGHT:  // on its left
                pl.setRotation(180);
                break;
            default:  // on its right: the rotation stays
                break;
        }
    }
}

void SlideScene::getGimmick(MoveAI& chara) {
    for (int row = 1; row < gimMaxY; ++row) {
        for (int col = 1; col < gimMaxX; ++col) {
            if (chara.getFlg != 1) return;
            Gim* g = gridAt(row, col);
            if (!g || g->gimmickID != chara.getID) continue;
            switch (g->shurui) {
                case KIND_STEP: {
                    // A countdown stairs at 0 shows its spike under a player standing on it.
                    if (chara.moveType != 1 || g->hari_deruFlg != 1) break;
                    Gim* stairs = gridAt(g->targetY, g->targetX);
                    if (!stairs || stairs->gimmick_cnt > 0) break;
                    int r = Angle::norm360(g->rotation());
                    if (r != 0 && r != 270) break;
                    if (std::fabs(chara.x - g->x) >= kTogeReach) break;
                    if (chara.y < g->y - g->myHeight || chara.speedY != 0) break;
                    g->_cnt_kaidan_toge();
                    chara.hitFlg = MoveAI::HIT_FELL;
                    chara.hitEnshutsuFlg = 1;
                    chara.setRotation(180);
                    break;
                }
                case KIND_STICKY: {
                    if (g->move_hitFlg != 0 || chara.stopCnt > 0 ||
                        chara.hit_gimmick_id == g->gimmickID)
                        break;
                    int r = Angle::norm360(g->rotation());
                    bool side = r == 90 || r == 270;
                    bool flat = (r == 0 || r == 180) && std::fabs(chara.x - g->x) < g->myWidthHalf;
                    if (!side && !flat) break;
                    playSe("nenchaku");
                    chara.stopCnt = chara.stopCntMax;
                    g->delete_cnt = chara.stopCntMax;
                    chara.getFlg = 0;
                    chara.hit_gimmick_id = g->gimmickID;
                    chara.stopTargetX = col;
                    chara.stopTargetY = row;
                    g->move_hitFlg = 1;
                    g->isHit = 0;
                    g->coolTime = 3 * chara.stopCntMax;
                    // Offsets in the pad's own turning frame: along the pad, then off it. A
                    // pad caught at 180 or 270 has its own frame reversed, so the offset along
                    // it is recorded reversed and the hold places the character where it was.
                    if (side) {
                        chara.nenchekuSetX = chara.y - g->y;
                        chara.nenchekuSetY = std::fabs(chara.x - g->x);
                    } else {
                        chara.nenchekuSetX = chara.x - g->x;
                        chara.nenchekuSetY = std::fabs(chara.y - g->y);
                    }
                    if (r == 180 || r == 270) chara.nenchekuSetX = -chara.nenchekuSetX;
                    break;
                }
                case KIND_JUMP:
                    g->pushOn = 1;
                    g->visibleChange(2);
                    chara.getFlg = 0;
                    playSe("jump");
                    break;
                case KIND_SPIN_BUTTON:
                    if (g->pushOn != 1) break;
                    playSe("button");
                    g->pushOn = 0;
                    g->visibleChange(2);
                    ++allspin_yoyaku;
                    // Pressed flat: 2 px across its short side.
                    if (g->myHeight < g->myWidth) {
                        g->myHeight = 2;
                    } else {
                        g->myWidth = 2;
                    }
                    g->_Re_size();
                    chara.getFlg = 0;
                    break;
                case KIND_POLE:
                    if (chara.moveType != 1 || g->rotation() != 0) break;
                    if (std::fabs(chara.x - g->x) > kPoleReach) break;
                    if (g->pushOn != 1 || g->anim_endFlg != Gim::ANIM_END_NONE) break;
                    g->pushOn = 0;
                    // Held from the trigger on: a press before the next frame's gimmick step
                    // would otherwise turn the panel and grow the pole sideways.
                    if (g->myPanelY > 0)
                        instancesPanelObj[g->myPanelY][g->myPanelX]->spin_ok_flg = 0;
                    if (g->_inAnime) g->_inAnime->gotoAndStop(2);  // its growth clip
                    chara.nobiruFlg = 1;
                    playSe("nobiru");
                    break;
                default:
                    break;
            }
        }
    }
}

void SlideScene::warpHit(MoveAI& chara, Gim& /*warp*/, int row, int column) {
    if (chara.warpFlg != WARP_FREE) return;
    chara.warpFlg = WARP_IN;
    chara.warpCnt = WARPCNT_START;
    chara.action_type = MoveAI::ACT_WARP;
    chara.speedY = 0;
    chara.ochiruCnt = 0;
    chara.startWarpX = column;
    chara.startWarpY = row;
    playSe("warp");
}

void SlideScene::warpShori(MoveAI& chara) {
    const int hw = chara.myWidthHalf, hh = chara.myHeightHalf;
    switch (chara.warpFlg) {
        case WARP_IN: {
            chara.speedY = 0;
            chara.ochiruCnt = 0;
            Gim* w = gridAt(chara.startWarpY, chara.startWarpX);
            if (!w) return;
            if (w->nextRot != 0 && w->nextRot != 90 && w->nextRot != 180 && w->nextRot != 270)
                return;
            // Drawn toward the warp's inner edge on its mouth's side (the top when the warp
            // is unturned), 1 px a frame; it waits there.
            const Angle::Side mouth = Angle::turned(Angle::TOP, w->nextRot);
            const bool across = mouth == Angle::LEFT || mouth == Angle::RIGHT;
            const int out = mouth == Angle::RIGHT || mouth == Angle::BOTTOM ? 1 : -1;
            double& pos = across ? chara.x : chara.y;
            const int charaEdge = static_cast<int>(pos + out * (across ? hw : hh));
            const int warpEdge = static_cast<int>(
                (across ? w->x : w->y) + out * (across ? w->myWidthHalf : w->myHeightHalf));
            int gap = out * (warpEdge - charaEdge);
            if (gap > 0) {
                pos += out;
                --gap;
            }
            chara.warpKaitenSukima = gap > 0 ? gap : 0;
            break;
        }
        case WARP_JUMP: {
            Gim* entry = gridAt(chara.startWarpY, chara.startWarpX);
            if (!entry) return;
            chara.nextWarpY = entry->nextWarpY;
            chara.nextWarpX = entry->nextWarpX;
            Gim* p = gridAt(chara.nextWarpY, chara.nextWarpX);
            if (!p) {
                // A warp without a partner gives the character back out of itself.
                chara.nextWarpY = chara.startWarpY;
                chara.nextWarpX = chara.startWarpX;
                p = entry;
            }
            chara.speedY = 0;
            chara.ochiruCnt = 0;
            switch (p->nextRot) {
                case 0:
                    chara.x = p->x;
                    chara.y = p->get_ue_kotei() + hh;
                    break;
                case 180:
                    chara.x = p->x;
                    chara.y = p->get_shita_kotei() - hh;
                    break;
                case 90:
                    chara.y = p->y;
                    chara.x = p->get_migi_kotei() - hw;
                    break;
                case 270:
                    chara.y = p->y;
                    chara.x = p->get_hidari_kotei() + hw;
                    break;
                default:
                    break;
            }
            chara.warpPosX = chara.x;
            chara.warpPosY = chara.y;
            chara.isHit = 0;
            chara.warpFlg = WARP_OUT;
            break;
        }
        case WARP_OUT: {
            Gim* p = gridAt(chara.nextWarpY, chara.nextWarpX);
            if (!p) return;
            if (chara.warp_end_check(p->y, p->x, p->myHeight, p->myWidth, p->rotation())) {
                chara.intervalCnt = MaxFps;
                chara.warpCnt = 0;
                chara.stopCnt = 0;
                chara.getFlg = 0;
                chara.warpFlg = WARP_COOL;
                chara.isHit = 1;
                chara.visibleChange(1);
                break;
            }
            chara.speedY = 0;
            chara.ochiruCnt = 0;
            // Pushed toward the partner's mouth, 1 px a frame.
            int gap = 0;
            switch (p->nextRot) {
                case 0:
                    chara.y += 1;
                    gap = p->get_shita_kotei() - static_cast<int>(chara.y + hh);
                    break;
                case 90:
                    chara.x -= 1;
                    gap = static_cast<int>(chara.x - hw) - p->get_hidari_kotei();
                    break;
                case 180:
                    chara.y -= 1;
                    gap = static_cast<int>(chara.y - hh) - p->get_ue_kotei();
                    break;
                case 270:
                    chara.x += 1;
                    gap = p->get_migi_kotei() - static_cast<int>(chara.x + hw);
                    break;
                default:
                    break;
            }
            chara.warpKaitenSukima = gap > 0 ? gap : 0;
            break;
        }
        default:
            break;
    }
}
