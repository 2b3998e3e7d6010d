#include "WallCut.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"

namespace {

using enum Gim::Kind;

/// The walker touches the goal when its centre comes within its half size (14 px) of the
/// goal's on both axes; a pixel more is allowed for rounding.
constexpr double kTouchMargin = 1;

int opposite(int d) { return (d + 2) % 4; }

/// The panel whose territory holds a point, as the game's panel index reads it: a point
/// before a row's (column's) bottom (right) edge is in it, the gap after it in the next.
int rowOf(const SlideScene& s, double y) {
    for (int i = 1; i <= s.panelMaxY; ++i)
        if (y < s.PanelYCheck[i]) return i;
    return s.panelMaxY;
}
int colOf(const SlideScene& s, double x) {
    for (int i = 1; i <= s.panelMaxX; ++i)
        if (x < s.PanelXCheck[i]) return i;
    return s.panelMaxX;
}

/// Panel index of a point, and the side it lies beyond when it is outside the panels.
int locate(const SlideScene& s, const WallCut::Board& b, double x, double y, int& side) {
    const double top = s.PanelYCheck[1] - s.panelSize;
    const double left = s.PanelXCheck[1] - s.panelSize;
    side = -1;
    if (y < top)
        side = WallCut::TOP;
    else if (y > s.PanelYCheck[s.panelMaxY])
        side = WallCut::BOTTOM;
    else if (x < left)
        side = WallCut::LEFT;
    else if (x > s.PanelXCheck[s.panelMaxX])
        side = WallCut::RIGHT;
    return b.index(rowOf(s, y), colOf(s, x));
}

/// For each side of the goal's panel, the least number of quarter turns of that panel after
/// which a walker whose centre lies in the side neighbour's territory may touch the goal: the
/// goal's centre swept round the panel's centre, every half degree.
void goalSweep(const SlideScene& s, const Gim& g, const Panel& p, int row, int col, int reach[4]) {
    const double reachX = s.player ? s.player->myWidthHalf + kTouchMargin : 15;
    const double reachY = s.player ? s.player->myHeightHalf + kTouchMargin : 15;
    // Territory of the neighbours: x from the panel's right edge on is the next column's,
    // x before the left neighbour's right edge is the left one's; alike for rows.
    const double right = s.PanelXCheck[col], bottom = s.PanelYCheck[row];
    const double left = col > 1 ? s.PanelXCheck[col - 1] : -1e9;
    const double top = row > 1 ? s.PanelYCheck[row - 1] : -1e9;
    const double dx = g.x - p.x, dy = g.y - p.y;
    for (int k = 0; k <= 3; ++k) {
        const double from = k == 0 ? 0 : 90.0 * (k - 1), to = 90.0 * k;
        for (double a = from; a <= to; a += 0.5) {
            // Clockwise on screen (y grows downwards).
            const double t = a * M_PI / 180;
            const double x = p.x + dx * std::cos(t) - dy * std::sin(t);
            const double y = p.y + dx * std::sin(t) + dy * std::cos(t);
            const bool at[4] = {y - reachY<top, x + reachX> right, y + reachY > bottom,
                                x - reachX < left};
            for (int d = 0; d < 4; ++d)
                if (at[d] && reach[d] > k) reach[d] = k;
        }
    }
}

}  // namespace

int WallCut::need(const PanelWalls& p, int d) {
    for (int k = 0; k < 4; ++k)
        if (!p.full[((d - k) % 4 + 4) % 4]) return k;
    return 4;
}

std::string WallCut::panelName(const Board& b, int i) {
    return std::to_string(i / b.cols + 1) + "," + std::to_string(i % b.cols + 1);
}

WallCut::Board WallCut::fromScene(const SlideScene& s) {
    Board b;
    b.rows = s.panelMaxY;
    b.cols = s.panelMaxX;
    b.panels.assign(b.rows * b.cols, PanelWalls{});
    for (int r = 1; r <= b.rows; ++r)
        for (int c = 1; c <= b.cols; ++c) {
            const Panel& p = *s.instancesPanelObj[r][c];
            PanelWalls& w = b.panels[b.index(r, c)];
            const int sides[4] = {p.ue_ok, p.migi_ok, p.shita_ok, p.hidari_ok};
            for (int d = 0; d < 4; ++d) {
                w.full[d] = sides[d] == Panel::WALL_FULL;
                w.half[d] = sides[d] == Panel::WALL_HALF_END || sides[d] == Panel::WALL_HALF_START;
            }
            if (p.kaidan_area == 1) w.mark = 'T';
        }
    bool haveGoal = false;
    for (int row = 1; row < static_cast<int>(s.instancesGimObj.size()); ++row)
        for (int col = 1; col < static_cast<int>(s.instancesGimObj[row].size()); ++col) {
            const Gim* g = s.gridAt(row, col);
            if (!g) continue;
            const bool onPanel = g->myPanelY >= 1 && g->myPanelY <= b.rows && g->myPanelX >= 1 &&
                                 g->myPanelX <= b.cols;
            const int at = onPanel ? b.index(g->myPanelY, g->myPanelX) : -1;
            auto mark = [&](char m) {
                if (at >= 0 && b.panels[at].mark == ' ') b.panels[at].mark = m;
            };
            switch (g->shurui) {
                case KIND_GOAL: {
                    haveGoal = true;
                    if (onPanel) {
                        b.goal = at;
                        b.goalSide = -1;
                        const Panel& p = *s.instancesPanelObj[g->myPanelY][g->myPanelX];
                        goalSweep(s, *g, p, g->myPanelY, g->myPanelX, b.goalReach);
                    } else {
                        int side = -1;
                        b.goal = locate(s, b, g->x, g->y, side);
                        b.goalSide = side;
                        for (int& k : b.goalReach) k = 4;
                    }
                    b.panels[b.goal].mark = 'G';
                    break;
                }
                case KIND_WARP: {
                    if (!onPanel) break;
                    b.panels[at].carries = true;
                    mark('W');
                    const Gim* to = s.gridAt(g->nextWarpY, g->nextWarpX);
                    if (to && to->myPanelY >= 1 && to->myPanelX >= 1)
                        b.warps.push_back({at, b.index(to->myPanelY, to->myPanelX)});
                    break;
                }
                case KIND_STICKY:
                    if (!onPanel) break;
                    b.panels[at].carries = true;
                    mark('K');
                    break;
                case KIND_POLE:
                    if (!onPanel) break;
                    b.panels[at].pole = true;
                    mark('P');
                    break;
                case KIND_SPIN_BUTTON:
                    if (!onPanel) break;
                    b.buttons.push_back(at);
                    mark('B');
                    break;
                case KIND_JUMP:
                    mark('J');
                    break;
                default:
                    break;
            }
        }
    if (!haveGoal) throw std::runtime_error("the board has no goal");
    for (int i = 1; i < s.oniCount; ++i) {
        const MoveAI& e = *s.instancesOniObj[i];
        if (e.myPanelY < 1 || e.myPanelX < 1) continue;
        const int at = b.index(e.myPanelY, e.myPanelX);
        b.enemies.push_back(at);
        if (b.panels[at].mark == ' ') b.panels[at].mark = 'E';
    }
    // The frame bars: the top ones in the bar line, the left and right ones in the line
    // after it; an open one is not solid. The bottom bars need no look: a walker that falls
    // out through one is below the board, where nothing lifts it back, so that only ends
    // routes.
    const int barLine = 5 * b.rows + 1;
    for (int k = 1; k <= b.cols; ++k) {
        const Gim* bar = s.gridAt(barLine, k);
        if (bar && bar->isHit == 0)
            b.openBars.push_back("top bar over column " + std::to_string(k));
    }
    for (int j = 1; j <= 2 * b.rows; ++j) {
        const Gim* bar = s.gridAt(barLine + 1, j);
        if (bar && bar->isHit == 0)
            b.openBars.push_back(j <= b.rows
                                     ? "left bar beside row " + std::to_string(j)
                                     : "right bar beside row " + std::to_string(j - b.rows));
    }
    if (!s.player) throw std::runtime_error("the board has no walker");
    int side = -1;
    b.start = locate(s, b, s.player->x, s.player->y, side);
    b.startSide = side;
    b.panels[b.start].mark = b.start == b.goal ? 'g' : 'S';
    return b;
}

WallCut::Board WallCut::fromStage(const StageRun::Options& stage) {
    StageRun run(stage);
    // The scene controller builds the scene on a later tick (after the loading screen); the
    // walker is still at its start while the start sequence runs.
    for (int i = 0; i < 400 && !run.scene(); ++i) run.step();
    if (!run.scene()) throw std::runtime_error("the stage has no game scene");
    return fromScene(*run.scene());
}

WallCut::Result WallCut::solve(const Board& b) {
    // Least total taps over simple routes of the walker, each panel on the route paying the
    // turns that open both the side it is entered by and the side it is left by (any route
    // an assignment of taps opens is such a route, and a route's panels so paid open it).
    // A Dijkstra over (panel, how it was entered): entered by side a, or freely (the start,
    // a warp's far end, a carry) as 4. The cost of a state is what the panels before it
    // paid; the panel itself pays when it is left or ends the route.
    const int n = b.rows * b.cols;
    constexpr int kFree = 4;
    constexpr int kInf = 1 << 28;
    auto entryNeed = [&](int p, int e) { return e == kFree ? 0 : need(b.panels[p], e); };
    auto neighbour = [&](int p, int d) {
        const int r = p / b.cols, c = p % b.cols;
        const int rr = r + (d == BOTTOM) - (d == TOP), cc = c + (d == RIGHT) - (d == LEFT);
        if (rr < 0 || rr >= b.rows || cc < 0 || cc >= b.cols) return -1;
        return rr * b.cols + cc;
    };

    struct Run {
        std::vector<int> dist, from;  ///< by state p * 5 + e; from: previous state, -1 none
        int best = kInf, bestState = -1;
        int finalPay = 0;    ///< what the last panel pays when the best route ends there
        int swingTurns = 0;  ///< the goal panel's turns a swing ending needs
        std::string how;
    };
    auto run = [&](const std::vector<std::pair<int, int>>& starts, bool toGoal) {
        Run R;
        R.dist.assign(n * 5, kInf);
        R.from.assign(n * 5, -1);
        using Item = std::pair<int, int>;  // cost, state
        std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
        for (auto [p, e] : starts) {
            R.dist[p * 5 + e] = 0;
            q.push({0, p * 5 + e});
        }
        std::vector<bool> isButton(n, false);
        for (int p : b.buttons) isButton[p] = true;
        auto relax = [&](int st, int cost, int to) {
            if (cost < R.dist[to]) {
                R.dist[to] = cost;
                R.from[to] = st;
                q.push({cost, to});
            }
        };
        auto finish = [&](int st, int total, int pay, int swingTurns, const char* how) {
            if (total < R.best) {
                R.best = total;
                R.bestState = st;
                R.finalPay = pay;
                R.swingTurns = std::max(0, swingTurns);
                R.how = how;
            }
        };
        while (!q.empty()) {
            auto [cost, st] = q.top();
            q.pop();
            if (cost != R.dist[st] || cost >= R.best) continue;
            const int p = st / 5, e = st % 5;
            const int in = entryNeed(p, e);
            if (in > 3) continue;  // a side that stays walled in every turn
            const PanelWalls& w = b.panels[p];
            if (isButton[p]) finish(st, cost + in, in, -1, "an all-spin button");
            if (toGoal) {
                if (p == b.goal && b.goalSide < 0) finish(st, cost + in, in, -1, "the goal");
                if (p == b.goal && b.goalSide >= 0) {
                    const int pay = std::max(in, need(w, b.goalSide));
                    if (pay <= 3) finish(st, cost + pay, pay, -1, "the goal outside");
                }
                // Beside the goal's panel: the walker comes to the shared side (its own
                // side there open) and the goal sweeps to it.
                for (int d = 0; d < 4 && b.goalSide < 0; ++d) {
                    if (p == b.goal || neighbour(p, d) != b.goal) continue;
                    const int k = b.goalReach[opposite(d)];
                    const int pay = std::max(in, need(w, d));
                    if (k <= 3 && pay <= 3)
                        finish(st, cost + pay + k, pay, k > 0 ? k : -1, "the goal swung past");
                }
            }
            for (int d = 0; d < 4; ++d) {
                const int q2 = neighbour(p, d);
                if (q2 < 0) continue;
                const int out = std::max(in, need(w, d));
                if (out <= 3) relax(st, cost + out, q2 * 5 + opposite(d));
                if (w.carries) relax(st, cost + std::max(in, 1), q2 * 5 + kFree);
                if (w.pole && d == TOP) relax(st, cost + in, q2 * 5 + kFree);
            }
            for (auto [a, z] : b.warps) {
                if (a == p) relax(st, cost + in, z * 5 + kFree);
                if (z == p) relax(st, cost + in, a * 5 + kFree);
            }
        }
        return R;
    };

    Result res;
    res.turns.assign(n, 0);
    if (!b.openBars.empty()) {
        // Out through an open bar the walker may reach an outside goal or drop into any
        // panel: no tap is sure to be needed.
        res.applies = false;
        res.reachable = true;
        res.how = "nothing: the frame is open";
        return res;
    }
    if (b.startSide >= 0 && b.goalSide >= 0) {
        // Both outside: the walker may walk to the goal along the top of the frame.
        res.reachable = true;
        res.how = "the goal outside, along the frame";
        return res;
    }
    std::vector<std::pair<int, int>> ws = {{b.start, b.startSide < 0 ? kFree : b.startSide}};
    Run best = run(ws, true);
    // An enemy on the all-spin button turns the whole board too: the taps of its route are
    // taps of the run as well.
    if (!b.buttons.empty() && !b.enemies.empty()) {
        std::vector<std::pair<int, int>> es;
        for (int p : b.enemies) es.push_back({p, kFree});
        Run e = run(es, false);
        if (e.best < best.best) {
            best = e;
            best.how = "an all-spin button, pressed by an enemy";
        }
    }
    if (best.best >= kInf) return res;
    res.reachable = true;
    res.bound = best.best;
    res.how = best.how;
    // The opening: walk back, each panel paying the turns of its entry and exit sides.
    int st = best.bestState;
    res.turns[st / 5] = std::max(res.turns[st / 5], best.finalPay);
    res.turns[b.goal] = std::max(res.turns[b.goal], best.swingTurns);
    while (best.from[st] >= 0) {
        const int prev = best.from[st];
        const int pay = best.dist[st] - best.dist[prev];
        res.turns[prev / 5] = std::max(res.turns[prev / 5], pay);
        st = prev;
    }
    return res;
}

std::string WallCut::picture(const Board& b, const Result* r) {
    // Each panel as 5 x 3 characters with its own sides: a full wall '-' or '|', a half
    // wall '.' or ':', its mark in the middle and the opening's taps beside it.
    std::ostringstream o;
    for (int row = 1; row <= b.rows; ++row) {
        std::string lines[3];
        for (int col = 1; col <= b.cols; ++col) {
            const int i = b.index(row, col);
            const PanelWalls& p = b.panels[i];
            auto hz = [&](int d) {
                return p.full[d] ? std::string("---") : p.half[d] ? std::string(" . ") : "   ";
            };
            auto vt = [&](int d) { return p.full[d] ? '|' : p.half[d] ? ':' : ' '; };
            const int t = r && r->reachable ? r->turns[i] : 0;
            lines[0] += "+" + hz(TOP) + "+";
            lines[1] +=
                std::string(1, vt(LEFT)) + " " + p.mark + (t ? char('0' + t) : ' ') + vt(RIGHT);
            lines[2] += "+" + hz(BOTTOM) + "+";
        }
        for (auto& l : lines) o << l << "\n";
    }
    return o.str();
}

std::string WallCut::report(const Board& b, const Result& r, const std::string& name) {
    std::ostringstream o;
    if (!r.applies) {
        o << name << ": wall cut: the cut does not apply, the frame is open (";
        for (std::size_t i = 0; i < b.openBars.size(); ++i) o << (i ? ", " : "") << b.openBars[i];
        o << "): the walker may leave the board there and come back in anywhere\n";
    } else if (!r.reachable) {
        o << name << ": wall cut: no turns of the panels open a way to the goal\n";
    } else {
        o << name << ": wall cut: at least " << r.bound << " tap" << (r.bound == 1 ? "" : "s")
          << " (walls alone; the opening reaches " << r.how << ")\n";
        o << "cheapest opening:";
        bool any = false;
        for (int i = 0; i < b.rows * b.cols; ++i)
            if (r.turns[i]) {
                o << " panel " << panelName(b, i) << " x" << r.turns[i];
                any = true;
            }
        o << (any ? "" : " no taps") << " (row,column: taps)\n";
    }
    static const char* const kSideName[4] = {"above", "right of", "below", "left of"};
    if (b.startSide >= 0)
        o << "the walker starts outside, " << kSideName[b.startSide] << " panel "
          << panelName(b, b.start) << "\n";
    if (b.goalSide >= 0)
        o << "the goal is outside, " << kSideName[b.goalSide] << " panel " << panelName(b, b.goal)
          << "\n";
    o << picture(b, &r);
    o << "key: - | full wall, . : half wall (open), S start, G goal, g both, W warp, K sticky "
         "pad,\n     P pole, B all-spin button, E enemy, J jump pad, T stairs; a digit: the "
         "opening's taps\n";
    return o.str();
}
