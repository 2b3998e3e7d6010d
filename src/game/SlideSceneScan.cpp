// The game scene's collision scans: the four-side obstacle test, the panel index, the
// player and enemy scans with their goal and warp-entry tests, and the secondary scans
// (turn, tap-time, enemy-to-enemy, drop floor) with the pass-through flags.
#include <cmath>
#include <cstdlib>

#include "common/Angle.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/SlideScene.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "gimim/Gim20.h"

namespace {
using enum Gim::Kind;
}  // namespace

namespace {
/// A character of the game as the four-side test reads it: exact positions.
struct GameMover {
    // Kept as a reference, so every accessor reads the character's present position; the wrapper
    // must not outlive the character.
    const MoveAI& m;
    double x() const { return m.x; }
    double y() const { return m.y; }
    double left() const { return m.x - m.myWidthHalf; }
    double right() const { return m.x + m.myWidthHalf; }
    // For a 28 px character: from 9 px above the centre to 2 px below it.
    double bandLow() const { return m.y + m.myHeightHalfHalf - 5; }
    double bandHigh() const { return m.y - m.myHeightHalf + 5; }
    // An exact comparison: a character with even a tiny vertical speed does not count as standing.
    bool standing() const { return m.speedY == 0; }
};
}  // namespace

// Copies the values the side test needs, so a later move or turn of the object does not change an
// Obstacle already taken.
SlideScene::Obstacle SlideScene::Obstacle::of(const Gim& g) {
    Obstacle o;
    o.x = g.x;
    o.y = g.y;
    o.myWidthHalf = g.myWidthHalf;
    o.myHeightHalf = g.myHeightHalf;
    o.rotation = g.rotation();
    o.shurui = g.shurui;
    o.myType = g.myType;
    o.gimmickID = g.gimmickID;
    o.ue_div = g.ue_div;
    o.shita_div = g.shita_div;
    o.hidari_div = g.hidari_div;
    o.migi_div = g.migi_div;
    return o;
}

SlideScene::Obstacle SlideScene::Obstacle::of(const MoveAI& c) {
    Obstacle o;
    o.x = c.x;
    o.y = c.y;
    o.myWidthHalf = c.myWidthHalf;
    o.myHeightHalf = c.myHeightHalf;
    // Characters are offered as upright boxes whatever their own rotation is, for example after
    // the push-out has set it to 90.
    o.rotation = 0;
    o.shurui = c.shurui;
    o.myType = c.myType;
    o.gimmickID = c.gimmickID;
    o.ue_div = c.ue_div;
    o.shita_div = c.shita_div;
    o.hidari_div = c.hidari_div;
    o.migi_div = c.migi_div;
    return o;
}

void SlideScene::hit_yonhen(MoveAI& m, const Obstacle& o) {
    // The edges come from the centre and the half sizes, and the angle is normalised first, so
    // callers may pass a raw rotation.
    const auto f =
        HitObj::Offer::of(o, o.y - o.myHeightHalf, o.y + o.myHeightHalf, o.x - o.myWidthHalf,
                          o.x + o.myWidthHalf, Angle::norm360(o.rotation));
    m.hit_bar.offer(GameMover{m}, f);
}

namespace {
/// Offers a grid object through the rotation filter (lifted when `anyRotation`).
void offer(MoveAI& m, const Gim& g, bool anyRotation) {
    // Only the wall offer is filtered here. The warp and goal tests in the scans run even when
    // this returns early.
    if (!anyRotation && !SlideScene::kaiten_ok(Angle::norm360(g.rotation()))) return;
    SlideScene::hit_yonhen(m, SlideScene::Obstacle::of(g));
}
}  // namespace

SlideScene::ScanRegion SlideScene::scan_region(const MoveAI& m) const {
    ScanRegion g;
    if (m.myPanelY >= 1 && m.myPanelX >= 1) {
        const Panel& p = *instancesPanelObj[m.myPanelY][m.myPanelX];
        if (m.x > p.x) {
            g.minX = m.myPanelX;
            g.maxX = m.myPanelX + 1;
        } else {
            g.minX = m.myPanelX - 1;
            g.maxX = m.myPanelX;
        }
        // The row choice looks one step ahead by the vertical speed: at y 100 with speed 3 and a
        // centre at 102, 103 > 102 already selects the row below. The column choice uses the
        // present x alone.
        if (m.y + m.speedY > p.y) {
            g.minY = m.myPanelY;
            g.maxY = m.myPanelY + 1;
        } else {
            g.minY = m.myPanelY - 1;
            g.maxY = m.myPanelY;
        }
        // At the board's edge the region shrinks instead of shifting: in the last column, right of
        // the centre, only that column remains.
        if (g.minX < 1) g.minX = 1;
        if (g.maxX > panelMaxX) g.maxX = panelMaxX;
        if (g.minY < 1) g.minY = 1;
        if (g.maxY > panelMaxY) g.maxY = panelMaxY;
        return g;
    }
    // Off the board: the row or column of panels the character is beside.
    if (m.y <= PanelYCheck[1]) {
        // The top test comes first, so it wins at the upper corners. PanelYCheck[1] is the lower
        // boundary of row 1, so a character beside the board at that height also gets the whole
        // top row.
        g = {1, 1, 1, panelMaxX};
    } else if (m.x <= PanelXCheck[1]) {
        g = {1, panelMaxY, 1, 1};
    } else if (m.x >= PanelXCheck[panelMaxX]) {
        g = {1, panelMaxY, panelMaxX, panelMaxX};
    } else if (m.y >= PanelYCheck[panelMaxY]) {
        g = {panelMaxY, panelMaxY, 1, panelMaxX};
    } else {
        g = {1, 1, 1, panelMaxX};
    }
    return g;
}

void SlideScene::hit_panel(MoveAI& chara) {
    // A held character keeps its last panel index. The turn needs this, because turningStep moves
    // held characters only if their index matches the turning panel.
    if (chara.stopCnt > 0) return;
    if (chara.x < stageXmin + spaceSize || chara.x > stageXmax - spaceSize ||
        chara.y < stageYmin + spaceSize || chara.y > stageYmax - spaceSize) {
        // Both indices become -1 together; scan_region and wall_update_ok rely on that to
        // recognise a character off the board. A point exactly on the margin line still counts as
        // on the board.
        chara.myPanelY = -1;
        chara.myPanelX = -1;
        return;
    }
    // A point on the last boundary itself belongs to the last row (column).
    int py = panelMaxY;
    // The boundaries must ascend, since the first one beyond the point wins. The comparison is
    // strict, so a y equal to PanelYCheck[1] gives row 2.
    for (int i = 1; i <= panelMaxY; ++i) {
        if (chara.y < PanelYCheck[i]) {
            py = i;
            break;
        }
    }
    int px = panelMaxX;
    for (int i = 1; i <= panelMaxX; ++i) {
        if (chara.x < PanelXCheck[i]) {
            px = i;
            break;
        }
    }
    chara.myPanelY = py;
    chara.myPanelX = px;
}

void SlideScene::goal_check(MoveAI& m, const Gim& goal) {
    // The goal counts as reached when its centre lies strictly inside the character's box; the
    // goal's own size plays no part. For a 28 px character the centres must be less than 14 px
    // apart on both axes. A clearFlg already above 0 is left alone.
    if (m.clearFlg <= 0 && std::abs(m.x - goal.x) < m.myWidthHalf &&
        std::abs(m.y - goal.y) < m.myHeightHalf)
        m.clearFlg = 1;
}

void SlideScene::warp_check(MoveAI& m, Gim& warp, int row, int column) {
    // A character already in a warp sequence cannot enter another one.
    if (m.warpFlg != 0) return;
    // A warp in the middle of a turn cannot be entered, only one standing at a right angle.
    if (Angle::norm360(warp.rotation()) % 90 != 0) return;
    double acrossM, acrossW, alongM, alongW;
    if (warp.nextRot == 0 || warp.nextRot == 180) {
        // Across is the x axis and along is the y axis in both branches; only the reach of the
        // boxes changes with nextRot. For a 28 px character and a warp with a half width of 20,
        // the centres must be within 7 + 5 = 12 px in x here, and within 1.75 + 10 = 11.75 px in
        // the other branch.
        acrossM = m.myWidthHalf / 2.0;
        acrossW = warp.myWidthHalf / 4.0;
        alongM = m.myHeight / 2.0;
        alongW = warp.myHeightHalf;
    } else {
        acrossM = m.myWidthHalf / 8.0;
        acrossW = warp.myWidthHalf / 2.0;
        alongM = m.myHeightHalf;
        alongW = warp.myHeightHalf / 2.0;
    }
    // Strict comparisons: boxes that merely touch do not count as overlapping.
    const bool across = m.x - acrossM < warp.x + acrossW && m.x + acrossM > warp.x - acrossW;
    const bool along = m.y - alongM < warp.y + alongW && m.y + alongM > warp.y - alongW;
    if (across && along) warpHit(m, warp, row, column);
}

namespace {
/// The panels of a scan region in reading order; for each, fn(panelY, panelX).
template <class F>
void eachRegionPanel(const SlideScene::ScanRegion& g, F fn) {
    for (int py = g.minY; py <= g.maxY; ++py)
        for (int px = g.minX; px <= g.maxX; ++px) fn(py, px);
}
}  // namespace

void SlideScene::hit_obj_player(MoveAI& chara, int kaiten_flg) {
    HitObj& s = chara.hit_bar;
    if (kaiten_flg == 1) {
        // A scan during a turn starts with all four sides released, dropping what wall_update_ok
        // raised, and accepts objects at any angle.
        s.ue_stop_flg = s.shita_stop_flg = s.hidari_stop_flg = s.migi_stop_flg = 0;
    }
    const bool anyRot = kaiten_flg == 1;
    const ScanRegion g = scan_region(chara);
    // Cells: cell columns right to left, each from the bottom up.
    eachRegionPanel(g, [&](int py, int px) {
        for (int c = 4 * px; c >= 4 * px - 3; --c) {
            // The first panelMaxY grid rows hold the wall slots, hence the offset. With panelMaxY
            // 3, panel row 2, column 1 covers cell rows 11 down to 8 and cell columns 4 down to 1.
            for (int r = panelMaxY + 4 * py; r >= panelMaxY + 4 * py - 3; --r) {
                Gim* o = instancesGimObj[r][c].get();
                if (!o || o->isHit != 1) continue;
                offer(chara, *o, anyRot);
                // Reached even if the rotation filter rejected the object as an obstacle;
                // warp_check makes its own angle test.
                if (o->shurui == KIND_WARP)
                    warp_check(chara, *o, r, c);
                else if (o->shurui == KIND_GOAL)
                    goal_check(chara, *o);
            }
        }
    });
    // Wall slots: right, left, bottom, top.
    eachRegionPanel(g, [&](int py, int px) {
        // Wall slots share the cell columns' numbering but use the panel row directly, four slots
        // to a panel.
        for (int c = 4 * px; c >= 4 * px - 3; --c) {
            Gim* o = instancesGimObj[py][c].get();
            if (o && o->isHit == 1) offer(chara, *o, anyRot);
        }
    });
    // Frame bars, corners and the outside row.
    for (int r = gimMaxY - 4; r <= gimMaxY - 1; ++r) {
        for (int c = 1; c <= gimMaxX - 1; ++c) {
            Gim* o = instancesGimObj[r][c].get();
            if (o && o->isHit == 1) offer(chara, *o, anyRot);
        }
    }
}

void SlideScene::hit_obj_oni(MoveAI& chara, int kaiten_flg) {
    HitObj& s = chara.hit_bar;
    if (kaiten_flg == 1) {
        s.ue_stop_flg = s.shita_stop_flg = s.hidari_stop_flg = s.migi_stop_flg = 0;
    }
    const bool anyRot = kaiten_flg == 1;
    const ScanRegion g = scan_region(chara);
    eachRegionPanel(g, [&](int py, int px) {
        for (int c = 4 * px; c >= 4 * px - 3; --c) {
            for (int r = panelMaxY + 4 * py; r >= panelMaxY + 4 * py - 3; --r) {
                Gim* o = instancesGimObj[r][c].get();
                if (!o) continue;
                // A goal hides itself and the cells above it from enemies.
                if (o->shurui == KIND_GOAL) break;
                // The goal test stands before this one, so a goal whose isHit is not 1 still ends
                // the column for enemies.
                if (o->isHit != 1) continue;
                offer(chara, *o, anyRot);
                if (o->shurui == KIND_WARP) warp_check(chara, *o, r, c);
            }
        }
    });
    eachRegionPanel(g, [&](int py, int px) {
        for (int c = 4 * px; c >= 4 * px - 3; --c) {
            Gim* o = instancesGimObj[py][c].get();
            if (o && o->isHit == 1) offer(chara, *o, anyRot);
        }
    });
    // Enemies never read the outside row (an outside goal or start hole).
    for (int r = gimMaxY - 4; r <= gimMaxY - 2; ++r) {
        for (int c = 1; c <= gimMaxX - 1; ++c) {
            Gim* o = instancesGimObj[r][c].get();
            if (o && o->isHit == 1) offer(chara, *o, anyRot);
        }
    }
}

void SlideScene::hit_obj_kaiten(MoveAI& chara) {
    // Covers the whole grid, not just the nearby panels, and ignores isHit. It offers no obstacles
    // and only tests warp entry.
    for (int r = 1; r <= gimMaxY - 1; ++r) {
        for (int c = 1; c <= gimMaxX - 1; ++c) {
            Gim* o = instancesGimObj[r][c].get();
            if (o && o->shurui == KIND_WARP) warp_check(chara, *o, r, c);
        }
    }
}

void SlideScene::mini_hit_obj(MoveAI& chara) {
    // Reads the walls of the whole board. _move_block refreshes the sensor just before calling
    // this, and the result has to last through the turn.
    for (int r = 1; r <= panelMaxY; ++r) {
        for (int c = 1; c <= gimMaxX - 1; ++c) {
            Gim* o = instancesGimObj[r][c].get();
            if (o && o->isHit == 1) offer(chara, *o, false);
        }
    }
    for (int r = panelMaxY + 1; r <= gimMaxY - 1; ++r) {
        for (int c = 1; c <= gimMaxX - 1; ++c) {
            Gim* o = instancesGimObj[r][c].get();
            if (!o || o->isHit != 1) continue;
            if (o->shurui == KIND_STEP || o->shurui == KIND_POLE || o->shurui == KIND_BAR_V ||
                o->shurui == KIND_BAR_H)
                offer(chara, *o, false);
        }
    }
    // Only enemies see other enemies here. Index 0 is unused, and an enemy skips itself by its
    // number.
    if (chara.moveType == 2 && chara.isHit == 1) {
        for (int i = 1; i < oniCount; ++i) {
            if (i == chara.myNum) continue;
            const MoveAI& f = *instancesOniObj[i];
            if (f.isHit == 1) hit_yonhen(chara, Obstacle::of(f));
        }
    }
}

void SlideScene::oni_fusion_kaijo(MoveAI& oni) {
    bool pushed = false;
    // 42 px for a 28 px character; the gap must be larger than this, not equal.
    const int room = static_cast<int>(1.5 * oni.myHeight);
    for (int i = 1; i < oniCount; ++i) {
        if (i == oni.myNum) continue;
        const MoveAI& f = *instancesOniObj[i];
        if (oni.isHit != 1 || f.isHit != 1) continue;
        // Offered before any push, so this enemy is measured from the position before the move,
        // and later ones from the position after it.
        hit_yonhen(oni, Obstacle::of(f));
        // Two enemies on the same point are pushed apart, one try per call, toward the
        // first side that had room at the last sensor refresh.
        if (gameStat == STAT_PLAY && !pushed && static_cast<int>(std::abs(f.x - oni.x)) == 0 &&
            static_cast<int>(std::abs(f.y - oni.y)) == 0) {
            // Set before the room tests, so the one try is spent even when no side has room. The
            // cast above drops fractions: 0.9 px apart still counts as the same point, 1.0 px does
            // not.
            pushed = true;
            if (oni.hit_bar.ue_kyori > room)
                oni.y -= oni.myHeight;
            else if (oni.hit_bar.hidari_kyori > room)
                oni.x -= oni.myWidthHalf;
            else if (oni.hit_bar.migi_kyori > room)
                oni.x += oni.myWidthHalf;
        }
    }
}

void SlideScene::shot_hit_obj(Gim20& shot) {
    const int c0 = 4 * (shot.myPanelX - 1) + 1;
    // First cell row of the shot's panel: with panelMaxY 3 and panel row 2 this is 4 + 3 + 1 = 8,
    // the same block the player scan reads from the other end.
    const int r0 = 4 * (shot.myPanelY - 1) + panelMaxY + 1;
    auto give = [&](const Gim& o) {
        shot.hit_bar.wall_hit(static_cast<int>(shot.y), static_cast<int>(shot.x), shot.myWidth,
                              shot.myHeight, static_cast<int>(o.y), static_cast<int>(o.x),
                              o.myWidth, o.myHeight);
    };
    // Runs from the shot's own panel down to the last grid row, so floors on lower panels in the
    // same panel column are found too.
    for (int r = r0; r <= gimMaxY - 1; ++r) {
        for (int c = c0; c <= c0 + 3; ++c) {
            Gim* o = instancesGimObj[r][c].get();
            if (!o || o->isHit != 1 || o->shurui == KIND_GOAL) continue;
            // The dripper the shot came from must not stop it.
            if (r == shot.oyaY && c == shot.oyaX) continue;
            give(*o);
        }
    }
    // Walls are given for every panel row of the column, including those above the shot.
    for (int r = 1; r <= panelMaxY; ++r) {
        for (int c = c0; c <= c0 + 3; ++c) {
            Gim* o = instancesGimObj[r][c].get();
            if (o && o->isHit == 1) give(*o);
        }
    }
}

void SlideScene::kaiten_kantsu_locationChange(MoveAI& chara) {
    auto open = [&](int py, int px, int Panel::*side) {
        // A neighbour beyond the board counts as closed. A character with index -1 therefore gets
        // 0 on all four sides.
        if (py < 1 || py > panelMaxY || px < 1 || px > panelMaxX) return 0;
        const Panel& p = *instancesPanelObj[py][px];
        return (p.kaidan_area == 0 && p.*side == 0) ? 1 : 0;
    };
    const int py = chara.myPanelY, px = chara.myPanelX;
    // Each neighbour is asked about the side that faces the character, so the panel above is
    // tested at its bottom. The turning panel's own sides are checked separately by
    // kaidan_osidashi_start.
    chara.ue_kantsu = open(py - 1, px, &Panel::shita_ok);
    chara.shita_kantsu = open(py + 1, px, &Panel::ue_ok);
    chara.hidari_kantsu = open(py, px - 1, &Panel::migi_ok);
    chara.migi_kantsu = open(py, px + 1, &Panel::hidari_ok);
}

bool SlideScene::wall_update_ok(MoveAI& chara) {
    // Outside a quarter-turn step the walls may update freely and no flag is touched.
    if (panelMoveChecker != 1) return true;
    if (chara.myPanelX == -1) return false;
    HitObj& s = chara.hit_bar;
    const int py = chara.myPanelY, px = chara.myPanelX;
    if (py == moveNumberY && px == moveNumberX) {
        // On the turning panel all four sides are frozen; a direct neighbour freezes only the side
        // facing it. With panel (2, 2) turning, a character on (1, 2) freezes its bottom side, and
        // one on the diagonal (1, 1) freezes nothing.
        s.ue_stop_flg = s.shita_stop_flg = s.hidari_stop_flg = s.migi_stop_flg = 1;
    } else if (py == moveNumberY - 1 && px == moveNumberX) {
        s.shita_stop_flg = 1;
    } else if (py == moveNumberY + 1 && px == moveNumberX) {
        s.ue_stop_flg = 1;
    } else if (py == moveNumberY && px == moveNumberX - 1) {
        s.migi_stop_flg = 1;
    } else if (py == moveNumberY && px == moveNumberX + 1) {
        s.hidari_stop_flg = 1;
    }
    // Flags are only raised here; quarterComplete clears them when the panel reaches its new
    // quarter.
    return true;
}
