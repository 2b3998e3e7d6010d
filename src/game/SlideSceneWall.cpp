// Wall-end extension: panels stand 5 px apart, so two walls running in one line across the
// seam between neighbouring panels would show a gap. Each such wall lengthens its end at
// that corner by 3 px (a look only; collision boxes are unchanged).
#include "game/Panel.h"
#include "game/SlideScene.h"
#include "gimim/Gim.h"

namespace {

// Wall looks: 1 plain; 2..4 clockwise end lengthened 1..3 px; 5 plain and 6..8 clockwise
// start lengthened; 9 plain and 10..12 both ends lengthened.
constexpr int LOOK_PLAIN = 1;
constexpr int LOOK_END_FULL = 4;
constexpr int LOOK_START_FROM = 5;
constexpr int LOOK_START_FULL = 8;
constexpr int LOOK_BOTH_FROM = 9;
constexpr int LOOK_BOTH_FULL = 12;

}  // namespace

void SlideScene::bounobashi() {
    for (int py = 1; py <= panelMaxY; ++py) {
        for (int px = 1; px <= panelMaxX; ++px) {
            Panel& p = *instancesPanelObj[py][px];
            // Corner checks toward the board's edge are never computed and stay 0.
            if (py > 1) {
                const Panel& a = *instancesPanelObj[py - 1][px];
                p.ue_hidari_check =
                    nobashiHalf_ue_panel_check(a.shita_ok, p.ue_ok, p.hidari_ok, a.hidari_ok);
                p.ue_migi_check =
                    nobashiHalf_shita_panel_check(a.shita_ok, p.ue_ok, p.migi_ok, a.migi_ok);
            }
            if (py < panelMaxY) {
                const Panel& b = *instancesPanelObj[py + 1][px];
                p.shita_hidari_check =
                    nobashiHalf_shita_panel_check(b.ue_ok, p.shita_ok, p.hidari_ok, b.hidari_ok);
                p.shita_migi_check =
                    nobashiHalf_ue_panel_check(b.ue_ok, p.shita_ok, p.migi_ok, b.migi_ok);
            }
            if (px > 1) {
                const Panel& l = *instancesPanelObj[py][px - 1];
                p.hidari_ue_check =
                    nobashiHalf_shita_panel_check(l.migi_ok, p.hidari_ok, p.ue_ok, l.ue_ok);
                p.hidari_shita_check =
                    nobashiHalf_ue_panel_check(l.migi_ok, p.hidari_ok, p.shita_ok, l.shita_ok);
            }
            if (px < panelMaxX) {
                const Panel& r = *instancesPanelObj[py][px + 1];
                p.migi_ue_check =
                    nobashiHalf_ue_panel_check(r.hidari_ok, p.migi_ok, p.ue_ok, r.ue_ok);
                p.migi_shita_check =
                    nobashiHalf_shita_panel_check(r.hidari_ok, p.migi_ok, p.shita_ok, r.shita_ok);
            }

            if (p.kaidan_area == 1) continue;  // its walls were removed at the build
            if (py >= static_cast<int>(instancesGimObj.size())) continue;
            const auto& band = instancesGimObj[py];
            for (int c = 4 * px - 3; c <= 4 * px && c < static_cast<int>(band.size()); ++c) {
                Gim* w = band[c].get();
                if (!w || w->myPanelY != py || w->myPanelX != px) continue;
                // Each side's clockwise end first, then its clockwise start.
                if (w->shita_bar == 1) nobashi_anim(p.hidari_shita_check, p.migi_shita_check, *w);
                if (w->ue_bar == 1) nobashi_anim(p.migi_ue_check, p.hidari_ue_check, *w);
                if (w->migi_bar == 1) nobashi_anim(p.shita_migi_check, p.ue_migi_check, *w);
                if (w->hidari_bar == 1) nobashi_anim(p.ue_hidari_check, p.shita_hidari_check, *w);
            }
        }
    }
}

// d1, d2: the two sides facing each other across the seam (the neighbour's, then this
// panel's); m, t: the sides running into the corner in one line (this panel's, then the
// neighbour's). 1 when both seam sides are open at the corner and both in-line sides have
// wall there.
int SlideScene::nobashiHalf_ue_panel_check(int d1, int d2, int m, int t) {
    bool ok =
        (d1 == 0 || d1 == 3) && (d2 == 0 || d2 == 2) && (m == 1 || m == 2) && (t == 1 || t == 3);
    return ok ? 1 : 0;
}

int SlideScene::nobashiHalf_shita_panel_check(int d1, int d2, int m, int t) {
    bool ok =
        (d1 == 0 || d1 == 2) && (d2 == 0 || d2 == 3) && (m == 1 || m == 3) && (t == 1 || t == 2);
    return ok ? 1 : 0;
}

void SlideScene::nobashi_anim(int c1, int c2, Gim& wall) {
    int& target = wall.targetFrame;
    int& now = wall.nowFrame;
    if (c1 == 1 && c2 == 1) {
        if (target != LOOK_BOTH_FULL) {
            wall.bou_nobashi_effect_reset1();
            wall.bou_nobashi_effect_reset2();
        }
        target = LOOK_BOTH_FULL;
        if (now != LOOK_BOTH_FULL) {
            wall.visibleChange(LOOK_BOTH_FROM);
            now = LOOK_BOTH_FROM;
        }
    } else if (c1 == 1) {
        if (target == LOOK_BOTH_FULL) {
            // The start end drops back at once; the clockwise end stays lengthened.
            wall.visibleChange(LOOK_END_FULL);
            now = LOOK_END_FULL;
            target = LOOK_END_FULL;
            wall.bou_nobashi_effect_end1();
        } else {
            if (target != LOOK_END_FULL) wall.bou_nobashi_effect_reset2();
            target = LOOK_END_FULL;
            if (now != LOOK_END_FULL) {
                wall.visibleChange(LOOK_PLAIN);
                now = LOOK_PLAIN;
            }
        }
    } else if (c2 == 1) {
        if (target == LOOK_BOTH_FULL) {
            wall.visibleChange(LOOK_START_FULL);
            now = LOOK_START_FULL;
            target = LOOK_START_FULL;
            wall.bou_nobashi_effect_end2();
        } else {
            if (target != LOOK_START_FULL) wall.bou_nobashi_effect_reset1();
            target = LOOK_START_FULL;
            if (now != LOOK_START_FULL) {
                wall.visibleChange(LOOK_START_FROM);
                now = LOOK_START_FROM;
            }
        }
    } else {
        target = LOOK_PLAIN;
        wall.visibleChange(LOOK_PLAIN);
        now = LOOK_PLAIN;
        wall.bou_nobashi_effect_end1();
        wall.bou_nobashi_effect_end2();
    }
    // At the board build the wall shows its final look at once.
    if (gameStat == STAT_START) wall.nextAnim_start();
}
