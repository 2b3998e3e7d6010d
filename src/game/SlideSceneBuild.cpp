// The board build from the stage sheet: back and layout, panels with their walls and cell
// gimmicks, characters and their holes, poison drops, frame bars and corners, the stairs
// pass, the drawing order and the warp pairing. A sheet that cannot be played is refused
// before anything is built.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "game/Haikei.h"
#include "game/Main.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "game/StageSheetError.h"
#include "game/TapPanel.h"
#include "gimim/Gim.h"
#include "gimim/Gim10.h"
#include "gimim/Gim11.h"
#include "gimim/Gim12.h"
#include "gimim/Gim14.h"
#include "gimim/Gim15.h"
#include "gimim/Gim16.h"
#include "gimim/Gim17.h"
#include "gimim/Gim18.h"
#include "gimim/Gim19.h"
#include "gimim/Gim2.h"
#include "gimim/Gim20.h"
#include "gimim/Gim22.h"
#include "gimim/Gim23.h"
#include "gimim/Gim24.h"
#include "gimim/Gim25.h"
#include "gimim/Gim26.h"
#include "gimim/Gim3.h"
#include "gimim/Gim4.h"
#include "gimim/Gim9.h"
#include "gimim/Gim96.h"
#include "gimim/Gim97.h"
#include "gimim/Gim98.h"
#include "lib/Pro.h"

namespace {

// Sheet codes.
constexpr int CODE_EMPTY = 255;
constexpr int CODE_WALL = 3;
constexpr int CODE_HALF_END = 4;
constexpr int CODE_HALF_START = 5;
constexpr int CODE_START = 99;              ///< player's start, facing right
constexpr int CODE_START_BACK = 98;         ///< player's start, facing left
constexpr int CODE_START_TOP = 2;           ///< on a top frame bar: outside start facing right
constexpr int CODE_COUNT_BASE = 104;        ///< 104 and above: countdown stairs count
constexpr int GIM_MIN = 16, GIM_MAX = 100;  ///< cell gimmick codes

using enum Gim::Kind;

/// Base code (15..30) and start rotation of a cell gimmick code.
void baseOf(int code, int& base, int& spin) {
    base = code;
    spin = 0;
    while (base > 30) {
        base -= 16;
        spin += 90;
    }
}

bool isGoalTopCode(int v) { return v == 17 || v == 33 || v == 49 || v == 65 || v == 81; }

/// One sheet value as a number; false when missing or not a number.
bool numberAt(const StageSheet& s, int line, int col, double& out) {
    if (line < 1 || line >= static_cast<int>(s.size())) return false;
    const auto& l = s[line];
    if (col < 1 || col >= static_cast<int>(l.size())) return false;
    const std::string& t = l[col];
    if (t.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (!end || *end != '\0' || std::isnan(v)) return false;
    out = v;
    return true;
}

int lineCount(const StageSheet& s) { return s.empty() ? 0 : static_cast<int>(s.size()) - 1; }
int valueCount(const StageSheet& s, int line) {
    if (line < 1 || line >= static_cast<int>(s.size())) return 0;
    return s[line].empty() ? 0 : static_cast<int>(s[line].size()) - 1;
}

/// A cell gimmick of a base code (not an enemy, not a start).
std::shared_ptr<Gim> makeCellGim(int base, int level) {
    switch (base) {
        case 15:
        case 21:
            return std::make_shared<Gim15>(level);
        case 16:
            return std::make_shared<Gim9>(level);
        case 17:
            return std::make_shared<Gim11>(level);
        case 20:
            return std::make_shared<Gim14>(level);
        case 22:
            return std::make_shared<Gim16>(level);
        case 23:
            return std::make_shared<Gim17>(level);
        case 24:
            return std::make_shared<Gim18>(level);
        case 25:
            return std::make_shared<Gim19>(level);
        case 26:
        case 27:
        case 28:
            return std::make_shared<Gim22>(level, base - 25);
        case 29:
            return std::make_shared<Gim25>(level);
        case 30:
            return std::make_shared<Gim26>(level);
        default:
            return nullptr;
    }
}

std::shared_ptr<Gim> makeWall(int wallClass, int level) {
    switch (wallClass) {
        case 2:
            return std::make_shared<Gim2>(level);
        case 3:
            return std::make_shared<Gim3>(level);
        case 4:
            return std::make_shared<Gim4>(level);
        default:
            return nullptr;
    }
}

/// Grid identity: the digits of the row followed by those of the column.
int idOf(int row, int column) { return std::stoi(std::to_string(row) + std::to_string(column)); }

}  // namespace

void SlideScene::backEdges(const rt::DisplayObject& back, int width, int height) {
    // From the back's own position and its exact size: a round trip through the scaled
    // board's matrices would leave an edge like -318.99999999999994, one pixel short once
    // truncated.
    const rt::Rect art = back.localBounds();
    const double left = art.width > 0 ? back.x + width * (art.x / art.width) : back.x;
    const double top = art.height > 0 ? back.y + height * (art.y / art.height) : back.y;
    stageXmin = static_cast<int>(left);
    stageXmax = static_cast<int>(left + width);
    stageYmin = static_cast<int>(top);
    stageYmax = static_cast<int>(top + height);
}

void SlideScene::checkSheet(const StageSheet& s, int stage) const {
    const int X = panelMaxX, Y = panelMaxY;
    const int lines = lineCount(s);
    if (lines != 5 * Y + 4)
        throw StageSheetError(stage, 0,
                              "the sheet has " + std::to_string(lines) + " lines; a board of " +
                                  std::to_string(Y) + " panel rows needs " +
                                  std::to_string(5 * Y + 4));
    // A band line may be short (an empty value ends a line): its missing slots stay empty.
    for (int line = 1; line <= 5 * Y; ++line) {
        const int n = valueCount(s, line);
        if (n > 4 * X)
            throw StageSheetError(stage, line,
                                  std::string(line <= Y ? "wall" : "cell") + " band line has " +
                                      std::to_string(n) + " values; a board of " +
                                      std::to_string(X) + " panel columns has " +
                                      std::to_string(4 * X));
    }
    if (valueCount(s, 5 * Y + 1) > 2 * X)
        throw StageSheetError(
            stage, 5 * Y + 1,
            "top and bottom frame line has more than " + std::to_string(2 * X) + " values");
    if (valueCount(s, 5 * Y + 2) > 2 * Y)
        throw StageSheetError(
            stage, 5 * Y + 2,
            "left and right frame line has more than " + std::to_string(2 * Y) + " values");

    // Walls: a code other than 3, 4 or 5 copies the class of the last wall built before it.
    bool wallSeen = false;
    bool start = false, goal = false;
    double v;
    for (int py = 1; py <= Y; ++py) {
        for (int px = 1; px <= X; ++px) {
            for (int c = 4 * px; c >= 4 * px - 3; --c) {
                if (numberAt(s, py, c, v) && v > 0 && v != CODE_EMPTY) {
                    if (v == CODE_WALL || v == CODE_HALF_END || v == CODE_HALF_START)
                        wallSeen = true;
                    else if (!wallSeen)
                        throw StageSheetError(stage, py,
                                              "wall code " + s[py][c] + " in value " +
                                                  std::to_string(c) +
                                                  " has no earlier wall to copy");
                }
                for (int line = Y + 4 * py; line >= Y + 4 * py - 3; --line) {
                    if (!numberAt(s, line, c, v) || v == CODE_EMPTY) continue;
                    if (v == CODE_START || v == CODE_START_BACK) {
                        start = true;
                        continue;
                    }
                    if (v < GIM_MIN || v > GIM_MAX || v != std::floor(v)) continue;
                    int base, spin;
                    baseOf(static_cast<int>(v), base, spin);
                    if (base == 17) goal = true;
                    if ((base == 16 || base == 24) && spin >= 360)
                        throw StageSheetError(stage, line,
                                              "stairs code " + s[line][c] + " in value " +
                                                  std::to_string(c) + " has a start rotation of " +
                                                  std::to_string(spin) +
                                                  ", which the stairs cannot take");
                }
            }
        }
    }
    for (int k = 1; k <= X; ++k) {
        if (!numberAt(s, 5 * Y + 1, k, v)) continue;
        if (isGoalTopCode(static_cast<int>(v)) && v == std::floor(v)) goal = true;
        if (v == CODE_START || v == CODE_START_BACK || v == CODE_START_TOP) start = true;
    }
    if (!start) throw StageSheetError(stage, 0, "the sheet has no start for the player");
    if (!goal) throw StageSheetError(stage, 0, "the sheet has no goal");
}

void SlideScene::blockIn() {
    Pro& pro = *main->pro;
    StageSheet& sheet = pro.gimArr;
    const int X = panelMaxX, Y = panelMaxY;
    const int level = red_level_flg;
    const int fps = main->fps;
    const double d = dis_height_sa;
    checkSheet(sheet, pro.nextStage);

    // A value that reads as 255 is empty, and the sheet holds 0 there afterwards.
    auto code = [&](int line, int col, double& v) {
        if (!numberAt(sheet, line, col, v)) return false;
        if (v == CODE_EMPTY) {
            sheet[line][col] = "0";
            if (pro.nextStage >= 1 && pro.nextStage < static_cast<int>(pro.stageArr.size())) {
                auto& stored = pro.stageArr[pro.nextStage];
                if (line < static_cast<int>(stored.size()) &&
                    col < static_cast<int>(stored[line].size()))
                    stored[line][col] = "0";
            }
            v = 0;
        }
        return true;
    };

    // Grids and lists.
    gimMaxY = 5 * Y + 5;
    gimMaxX = 5 * X + 1;
    instancesGimObj.assign(gimMaxY, std::vector<GimPtr>(gimMaxX));
    auto lengthen = [&](int row, int cols) {
        if (static_cast<int>(instancesGimObj[row].size()) < cols + 1)
            instancesGimObj[row].resize(cols + 1);
    };
    lengthen(5 * Y + 2, 2 * Y);
    lengthen(5 * Y + 3, 8);
    instancesPanelObj.assign(Y + 1, std::vector<std::shared_ptr<Panel>>(X + 1));
    PanelYCheck.assign(Y + 1, 0);
    PanelXCheck.assign(X + 1, 0);
    moveAllRotation.assign(Y + 1, std::vector<int>(X + 1, 0));
    {
        int onis = 0, shots = 0;
        double v;
        for (int line = 1; line <= 5 * Y + 4; ++line)
            for (int c = 1; c <= 5 * X; ++c) {
                if (!numberAt(sheet, line, c, v)) continue;
                const int n = static_cast<int>(v);
                if (n == 18 || n == 19 || n == 34 || n == 35 || n == 50 || n == 51 || n == 66 ||
                    n == 67)
                    ++onis;
                if (n == 25 || n == 41 || n == 57 || n == 73) shots += 2;
            }
        instancesOniObj.assign(1, nullptr);
        instancesOniObj.reserve(onis + 1);
        instancesShotObj.assign(1, nullptr);
        instancesShotObj.reserve(shots + 1);
        oniCount = 1;
        shotCount = 1;
    }
    player = std::make_shared<Player>();

    // 1. Board back and layout.
    auto back = panelBack->child<rt::DisplayObject>("_in");
    back->setWidth(125 * X + 13);
    back->setHeight(125 * Y + 13);
    counter->visible = false;
    counter->x = 320;
    counter->y = 480 + d / 4;
    panelBack->scaleX = panelBack->scaleY = playScale;
    panelBack->x = 320;
    panelBack->y = 500 + d / 4;
    tapPanel->setWidth(panelBack->width());
    tapPanel->setHeight(panelBack->height());
    tapPanel->x = panelBack->x;
    tapPanel->y = panelBack->y;
    backEdges(*back, 125 * X + 13, 125 * Y + 13);
    panelBack->mouseEnabled = false;
    panelBack->mouseChildren = false;

    // 2. Red look.
    if (level >= 7) {
        haikei->gotoAndStop(Haikei::animMax);
        hedder->gotoAndStop(2);
        if (stop_btn) stop_btn->gotoAndStop(2);
        if (auto in = counter->child<rt::MovieClip>("_in"))
            for (const char* n : {"_in1", "_in2", "_in3", "_in4"})
                if (auto p = in->child<rt::MovieClip>(n)) p->gotoAndStop(2);
    }

    auto add = [&](const rt::DisplayObjectPtr& o) { panelBack->addChild(o); };
    auto startPlayer = [&](Gim& hole, int row, int column) {
        add(player);
        player->x = hole.x;
        player->y = hole.y;
        player->respawnX = column;
        player->respawnY = row;
        player->_start(fps, stageYmin - 1000, stageYmax, stageXmin - 1000, stageXmax + 1000);
    };

    // 3. Panels in reading order; in each, slot columns right, left, bottom, top.
    int lastWallClass = 0;
    for (int py = 1; py <= Y; ++py) {
        for (int px = 1; px <= X; ++px) {
            auto panel = std::make_shared<Panel>(level);
            add(panel);
            panel->x = stageXmin + 69 + 125 * (px - 1);
            panel->y = stageYmin + 69 + 125 * (py - 1);
            instancesPanelObj[py][px] = panel;
            PanelYCheck[py] = static_cast<int>(panel->y) + 60;
            PanelXCheck[px] = static_cast<int>(panel->x) + 60;

            for (int c = 4 * px; c >= 4 * px - 3; --c) {
                double v;
                // Wall slot.
                if (code(py, c, v) && v > 0) {
                    int cls = v == CODE_WALL         ? 2
                              : v == CODE_HALF_END   ? 3
                              : v == CODE_HALF_START ? 4
                                                     : lastWallClass;
                    lastWallClass = cls;
                    auto wall = makeWall(cls, level);
                    add(wall);
                    instancesGimObj[py][c] = wall;
                    wall->gimmickID = idOf(py, c);
                    wall->myPanelY = py;
                    wall->myPanelX = px;
                    wall->x = panel->x;
                    wall->y = panel->y;
                    wall->_start_size_change();
                    static const int spinOfSlot[4] = {90, 0, 180, 270};  // by c mod 4
                    wall->startSpin = spinOfSlot[c % 4];
                    wall->_wall_start(*panel, panel->rotation());
                    wall->wall_move(*panel, panelSize);
                    panel->check(wall->myType, wall->rotation());
                }
                // The four cells of the column, from the panel's bottom cell row up.
                for (int line = Y + 4 * py; line >= Y + 4 * py - 3; --line) {
                    if (!code(line, c, v)) continue;
                    const int r = line - Y;  // cell band row
                    const double cellX = stageXmin + 5 + 30 * c - 15 + 5 * px;
                    const double cellY = stageYmin + 5 + 30 * r - 15 + 5 * py;
                    auto placeCell = [&](const std::shared_ptr<Gim>& g, int spin) {
                        add(g);
                        g->_start_size_change();
                        g->gimmickID = idOf(line, c);
                        g->x = cellX;
                        g->y = cellY;
                        g->startSpin = spin;
                        g->_start(*panel, panel->rotation(), panelSize);
                        g->myPanelY = py;
                        g->myPanelX = px;
                        instancesGimObj[line][c] = g;
                    };
                    if (v == CODE_START || v == CODE_START_BACK) {
                        auto hole = std::make_shared<Gim23>(level);
                        placeCell(hole, 0);
                        if (v == CODE_START_BACK) player->hanten = true;
                        startPlayer(*hole, line, c);
                        continue;
                    }
                    if (v < GIM_MIN || v > GIM_MAX || v != std::floor(v)) continue;
                    int base, spin;
                    baseOf(static_cast<int>(v), base, spin);
                    if (base == 18 || base == 19) {
                        auto oni = std::make_shared<Gim12>();
                        add(oni);
                        oni->x = cellX;
                        oni->y = line == Y + 4 * py ? cellY - 5 : cellY;
                        oni->_start(fps, stageYmin - 100, stageYmax, stageXmin - 100,
                                    stageXmax + 100);
                        oni->myPanelY = py;
                        oni->myPanelX = px;
                        oni->muki = base == 18 ? 2 : 1;
                        oni->start_muki = oni->muki;
                        oni->respawnX = c;
                        oni->respawnY = line;
                        oni->myNum = oniCount;
                        instancesOniObj.push_back(oni);
                        ++oniCount;
                        placeCell(std::make_shared<Gim24>(level), spin);
                        continue;
                    }
                    auto g = makeCellGim(base, level);
                    if (!g) continue;
                    placeCell(g, spin);
                    if (base == 16 || base == 24) panel->kaidan_area = 1;
                    if (base == 17) {
                        goalX = c;
                        goalY = line;
                    }
                    if (base == 25) {
                        for (int phase : {1, 0}) {
                            auto drop = std::make_shared<Gim20>();
                            add(drop);
                            drop->gimmickID = g->gimmickID;
                            drop->_start(g->x, g->y, g->myHeight, g->myWidth, g->rotation(), phase,
                                         MaxFps, stageYmax);
                            drop->oyaX = c;
                            drop->oyaY = line;
                            drop->myPanelY = g->myPanelY;
                            drop->myPanelX = g->myPanelX;
                            instancesShotObj.push_back(drop);
                            ++shotCount;
                        }
                    }
                }
            }
        }
    }

    // 4. Frame bars, 7 px outside the panels (gap 5 plus half the 4 px bar).
    const int out = panelSpace + panelSideWallSize / 2;
    double T = 0, B = 0, L = 0, R = 0;
    for (int k = 1; k <= 2 * X + 2 * Y; ++k) {
        std::shared_ptr<Gim> bar;
        double v = 1;
        bool known;
        if (k <= 2 * X) {
            bar = std::make_shared<Gim97>(level);
            known = code(5 * Y + 1, k, v);
            instancesGimObj[5 * Y + 1][k] = bar;
            const Panel& p = k <= X ? *instancesPanelObj[1][k] : *instancesPanelObj[Y][k - X];
            bar->x = p.x;
            bar->y = k <= X ? p.y - 60 - out : p.y + 60 + out;
            (k <= X ? T : B) = bar->y;
        } else {
            bar = std::make_shared<Gim98>(level);
            known = code(5 * Y + 2, k - 2 * X, v);
            instancesGimObj[5 * Y + 2][k - 2 * X] = bar;
            const int j = k - 2 * X;
            const Panel& p = j <= Y ? *instancesPanelObj[j][1] : *instancesPanelObj[j - Y][X];
            bar->x = j <= Y ? p.x - 60 - out : p.x + 60 + out;
            bar->y = p.y;
            (j <= Y ? L : R) = bar->x;
        }
        add(bar);
        if (k <= X && known) {
            const int n = static_cast<int>(v);
            if (v == std::floor(v) && isGoalTopCode(n)) {
                _gim_tsukuru(0, 0, 0, 0, 0, 5 * Y + 4, k, KIND_GOAL, bar->y, bar->x, 45, 45);
            } else if (n == CODE_START || n == CODE_START_TOP || n == CODE_START_BACK) {
                _player_shutugen(static_cast<int>(bar->y), static_cast<int>(bar->x), 5 * Y + 4, k,
                                 n == CODE_START_BACK);
            }
        }
        if (known && v <= 0) {
            bar->isHit = 0;
            bar->visibleChange(1);
        } else {
            bar->isHit = 1;
            bar->visibleChange(2);
        }
    }

    // 5. Corners.
    for (int i = 1; i <= 8; ++i) {
        auto corner = std::make_shared<Gim96>();
        add(corner);
        if (level >= 7) corner->gotoAndStop(2);
        instancesGimObj[5 * Y + 3][i] = corner;
        const int h = static_cast<int>(corner->width() / 4);
        const double cx[9] = {0, L + h, R - h, L + h, R - h, L, R, L, R};
        const double cy[9] = {0, T, T, B, B, T + h, T + h, B - h, B - h};
        corner->x = cx[i];
        corner->y = cy[i];
        corner->setRotation(i <= 4 ? 0 : 90);
    }

    // 6. Stairs pass: each stairs object fills its panel with its steps once.
    stairsPass(sheet);

    // Whatever else a stairs panel held is gone; the start and the goal must have stayed.
    if (Gim* g = gridAt(goalY, goalX); !g || g->shurui != KIND_GOAL)
        throw StageSheetError(pro.nextStage, goalY,
                              "the goal is in a stairs panel, which keeps nothing but its stairs");
    if (!gridAt(player->respawnY, player->respawnX))
        throw StageSheetError(pro.nextStage, player->respawnY,
                              "the start is in a stairs panel, which keeps nothing but its stairs");

    // A drop whose dripper the stairs pass removed has nothing to drip from: left armed it
    // would poison whoever stands in it on every frame.
    for (int i = 1; i < shotCount; ++i) {
        Gim20& drop = *instancesShotObj[i];
        const Gim* oya = gridAt(drop.oyaY, drop.oyaX);
        if (!oya || oya->shurui != KIND_DRIPPER || oya->gimmickID != drop.gimmickID) drop.disarm();
    }

    // 7. Wall-end extension.
    bounobashi();

    // 8. Drawing order.
    if (Gim* goal = gridAt(goalY, goalX)) panelBack->addChild(goal->self());
    for (int i = 1; i < shotCount; ++i) panelBack->addChild(instancesShotObj[i]);
    for (int i = 1; i < oniCount; ++i) panelBack->addChild(instancesOniObj[i]);
    panelBack->addChild(player);
    for (int row = Y; row <= 5 * Y + 4; ++row)
        for (int c = 1; c < static_cast<int>(instancesGimObj[row].size()); ++c)
            if (Gim* o = instancesGimObj[row][c].get();
                o && (o->shurui == KIND_STICKY || o->shurui == KIND_RESPAWN))
                panelBack->addChild(o->self());
    for (rt::DisplayObject* o :
         {static_cast<rt::DisplayObject*>(panelBack), static_cast<rt::DisplayObject*>(counter),
          static_cast<rt::DisplayObject*>(tapPanel), static_cast<rt::DisplayObject*>(ussura)})
        if (o) addChild(o->self());

    // 9. Warp pairing, scanning by columns.
    auto eachColumnFirst = [&](const std::function<void(int, int, Gim&)>& fn) {
        for (int c = 1; c <= 5 * X; ++c)
            for (int row = 1; row <= 5 * Y + 4; ++row)
                if (Gim* o = gridAt(row, c)) fn(row, c, *o);
    };
    eachColumnFirst([&](int row, int c, Gim& first) {
        if (first.shurui != KIND_WARP || first.warpNo != 0) return;
        first.warpNo = 1;
        eachColumnFirst([&](int row2, int c2, Gim& other) {
            if (&other == &first || other.warpType == 0 || other.warpType != first.warpType) return;
            other.warpNo = 2;
            other.nextWarpY = row;
            other.nextWarpX = c;
            first.nextWarpY = row2;
            first.nextWarpX = c2;
        });
    });
}

void SlideScene::stairsPass(const StageSheet& sheet) {
    const int Y = panelMaxY;
    std::set<Gim*> done;
    for (int row = 1; row <= 5 * Y + 4; ++row) {
        for (int col = 1; col <= 5 * panelMaxX; ++col) {
            Gim* s = gridAt(row, col);
            if (!s || (s->shurui != KIND_STAIRS && s->shurui != KIND_COUNTDOWN_STAIRS)) continue;
            if (!done.insert(s).second) continue;
            GimPtr stairs = instancesGimObj[row][col];
            const int py = s->myPanelY, px = s->myPanelX;
            Panel& panel = *instancesPanelObj[py][px];
            const int r0 = Y + 4 * py - 3, c0 = 4 * px - 3;  // block's top-left cell

            // The panel's wall slots go.
            for (int c = c0; c <= c0 + 3; ++c) {
                if (auto& w = instancesGimObj[py][c]) {
                    panelBack->removeChild(w.get());
                    w.reset();
                }
            }
            // Anchor cell, step cells and the extra step by the start rotation.
            int ax, ay, ex, ey;
            std::function<bool(int, int)> inStep;
            switch (s->startSpin) {
                case 0:
                    ax = 1, ay = 2, ex = 1, ey = 0;
                    inStep = [](int dx, int dy) { return dx <= dy; };
                    break;
                case 90:
                    ax = 1, ay = 1, ex = 3, ey = 1;
                    inStep = [](int dx, int dy) { return dx <= 3 - dy; };
                    break;
                case 180:
                    ax = 2, ay = 1, ex = 0, ey = 1;
                    inStep = [](int dx, int dy) { return dx >= dy; };
                    break;
                default:  // 270 (other rotations were refused with the sheet)
                    ax = 2, ay = 2, ex = 0, ey = 0;
                    inStep = [](int dx, int dy) { return dx >= 3 - dy; };
                    break;
            }
            panel.kaidan_check(panel.rotation());
            panel.kaidan_x = c0 + ax;
            panel.kaidan_y = r0 + ay;
            panel.kaidan_id = s->gimmickID;

            // Countdown count: 3, or from the last code of 104 or more in the block.
            int count = 3;
            const bool countdown = s->shurui == KIND_COUNTDOWN_STAIRS;
            if (countdown) {
                double v;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        if (numberAt(sheet, r0 + dy, c0 + dx, v) && v >= CODE_COUNT_BASE)
                            count = 1 + (static_cast<int>(v) - CODE_COUNT_BASE) / 16;
            }
            // Nothing but the stairs and their steps stays in the block.
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) instancesGimObj[r0 + dy][c0 + dx].reset();
            instancesGimObj[r0 + ay][c0 + ax] = stairs;

            auto makeStep = [&](double sx, double sy, int row2, int col2, int hari) {
                auto step = std::make_shared<Gim10>();
                panelBack->addChild(step);
                step->x = sx;
                step->y = sy;
                step->gimmickID = s->gimmickID;
                step->startSpin = s->startSpin;
                step->myPanelY = py;
                step->myPanelX = px;
                step->myType = s->myType;
                step->hari_deruFlg = hari;
                step->targetX = c0 + ax;
                step->targetY = r0 + ay;
                step->_start(panel, panel.rotation(), panelSize);
                step->myWidth = 30;
                step->myHeight = 30;
                step->_Re_size();
                instancesGimObj[row2][col2] = step;
            };
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    if (inStep(dx, dy) && !(dx == ax && dy == ay))
                        makeStep(s->x - 45 + 30 * dx, s->y - 45 + 30 * dy, r0 + dy, c0 + dx,
                                 countdown ? 1 : 0);
            makeStep(s->x - 45 + 30 * ax, s->y - 45 + 30 * ay, r0 + ey, c0 + ex, 0);

            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    if (auto& o = instancesGimObj[r0 + dy][c0 + dx]) o->myType = s->myType;
            if (countdown) {
                s->gimmick_cnt = count;
                s->plus_kaiten();
            }
        }
    }
}

void SlideScene::_player_shutugen(int posY, int posX, int row, int column, bool hanten) {
    auto hole = std::make_shared<Gim23>(red_level_flg);
    panelBack->addChild(hole);
    instancesGimObj[row][column] = hole;
    hole->x = posX;
    hole->y = posY - 60;
    hole->myPanelY = 0;
    hole->myPanelX = 0;
    player->hanten = hanten;
    panelBack->addChild(player);
    player->x = hole->x;
    player->y = hole->y;
    player->respawnX = column;
    player->respawnY = row;
    player->_start(main->fps, stageYmin - 1000, stageYmax, stageXmin - 1000, stageXmax + 1000);
}

SlideScene::GimPtr SlideScene::_gim_tsukuru(int startY, int startX, int panelY, int panelX,
                                            int kaiten_suu, int row, int column, int number,
                                            double posY, double posX, int changeHeight,
                                            int changeWidth) {
    (void)startY;
    (void)startX;
    GimPtr g;
    if (number == KIND_GOAL) {
        g = std::make_shared<Gim11>(red_level_flg);
    } else {
        int base = number;
        // Class numbers of the cell kinds map back to their base sheet codes.
        static const int baseOfKind[27] = {0,  0,  0,  0,  0,  0,  0, 0, 0,  16, 0, 17, 0, 0,
                                           20, 15, 22, 23, 24, 25, 0, 0, 26, 0,  0, 29, 30};
        if (number >= 0 && number < 27) base = baseOfKind[number];
        g = makeCellGim(base, red_level_flg);
    }
    if (!g) return nullptr;
    panelBack->addChild(g);
    instancesGimObj[row][column] = g;
    g->gimmickID = idOf(row, column);
    g->x = posX;
    g->y = posY - 2 * g->height();
    if (panelY > 0) {
        Panel& panel = *instancesPanelObj[panelY][panelX];
        g->_start(panel, panel.rotation(), panelSize);
        g->myPanelY = panelY;
        g->myPanelX = panelX;
    } else {
        if (changeWidth > 0) g->myWidth = changeWidth;
        if (changeHeight > 0) g->myHeight = changeHeight;
        g->_Re_size();
    }
    if (number == KIND_GOAL) {
        goalX = column;
        goalY = row;
    }
    for (int i = 0; i < kaiten_suu; ++i) {
        g->size_change();
        g->bar_change();
        g->div_change();
    }
    return g;
}
