// The game's side of the board build: the sheet check, the characters' and drops' lists, the
// start hole and the player, the enemies and their holes, the goal, the poison drops, the
// outside goal and start on the top frame, and after the shared build the checks, the
// wall-end extension, the drawing order and the warp pairing. A sheet that cannot be played
// is refused before anything is built.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "common/MyUtil.h"
#include "common/StageSheetError.h"
#include "game/Haikei.h"
#include "game/Main.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "game/TapPanel.h"
#include "gimim/Gim.h"
#include "gimim/Gim11.h"
#include "gimim/Gim12.h"
#include "gimim/Gim20.h"
#include "gimim/Gim23.h"
#include "gimim/Gim24.h"
#include "lib/Pro.h"

namespace {

using enum Gim::Kind;

/// A player's sensor reaches this far above, left and right of the board.
constexpr int kPlayerReach = 1000;
/// An enemy's sensor reaches this far above, left and right of the board.
constexpr int kOniReach = 100;
/// An enemy in its panel's bottom cell row starts this much above its cell position.
constexpr int kOniLift = 5;
/// Side of the box of a goal on the top frame.
constexpr int kOutsideGoalSize = 45;
/// An outside start hole sits this far above its top bar.
constexpr int kOutsideStartAbove = 60;

bool isGoalTopCode(int v) { return v == 17 || v == 33 || v == 49 || v == 65 || v == 81; }
bool isEnemyCode(int n) {
    return n == 18 || n == 19 || n == 34 || n == 35 || n == 50 || n == 51 || n == 66 || n == 67;
}
bool isDripperCode(int n) { return n == 25 || n == 41 || n == 57 || n == 73; }

int lineCount(const StageSheet& s) { return s.empty() ? 0 : static_cast<int>(s.size()) - 1; }
int valueCount(const StageSheet& s, int line) {
    if (line < 1 || line >= static_cast<int>(s.size())) return 0;
    return s[line].empty() ? 0 : static_cast<int>(s[line].size()) - 1;
}

/// Grid identity: the digits of the row followed by those of the column.
int idOf(int row, int column) { return std::stoi(std::to_string(row) + std::to_string(column)); }

}  // namespace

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
                if (sheetNumber(s, py, c, v) && v > 0 && v != CODE_EMPTY) {
                    if (v == CODE_WALL || v == CODE_HALF_END || v == CODE_HALF_START)
                        wallSeen = true;
                    else if (!wallSeen)
                        throw StageSheetError(stage, py,
                                              "wall code " + s[py][c] + " in value " +
                                                  std::to_string(c) +
                                                  " has no earlier wall to copy");
                }
                for (int line = Y + 4 * py; line >= Y + 4 * py - 3; --line) {
                    if (!sheetNumber(s, line, c, v) || v == CODE_EMPTY) continue;
                    if (v == CODE_START || v == CODE_START_BACK) {
                        start = true;
                        continue;
                    }
                    if (v < CODE_GIM_MIN || v > CODE_GIM_MAX || v != std::floor(v)) continue;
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
        if (!sheetNumber(s, 5 * Y + 1, k, v)) continue;
        if (isGoalTopCode(static_cast<int>(v)) && v == std::floor(v)) goal = true;
        if (v == CODE_START || v == CODE_START_BACK || v == CODE_START_TOP) start = true;
    }
    if (!start) throw StageSheetError(stage, 0, "the sheet has no start for the player");
    if (!goal) throw StageSheetError(stage, 0, "the sheet has no goal");
}

void SlideScene::blockIn() {
    Pro& pro = *main->pro;
    StageSheet& sheet = *pro.gimArr;
    // Every sheet value the build turns into an int must fit one, whatever path led here.
    MyUtil::checkSheetNumbers(sheet, pro.nextStage);
    checkSheet(sheet, pro.nextStage);
    makeGrids();
    makeLists(sheet);
    player = std::make_shared<Player>();
    layoutBoard();
    redLook();
    BuildRules rules;
    rules.look = red_level_flg;
    buildBoard(sheet, rules);
    checkStartAndGoalKept();
    disarmOrphanDrops();
    bounobashi();
    drawingOrder();
    pairWarps();
}

void SlideScene::makeLists(const StageSheet& sheet) {
    const int X = panelMaxX, Y = panelMaxY;
    moveAllRotation.assign(Y + 1, std::vector<int>(X + 1, 0));
    int onis = 0, shots = 0;
    double v;
    for (int line = 1; line <= 5 * Y + 4; ++line)
        for (int c = 1; c <= 5 * X; ++c) {
            if (!sheetNumber(sheet, line, c, v)) continue;
            const int n = static_cast<int>(v);
            if (isEnemyCode(n)) ++onis;
            if (isDripperCode(n)) shots += 2;  // a dripper lets two drops fall in turn
        }
    instancesOniObj.assign(1, nullptr);
    instancesOniObj.reserve(onis + 1);
    instancesShotObj.assign(1, nullptr);
    instancesShotObj.reserve(shots + 1);
    oniCount = 1;
    shotCount = 1;
}

void SlideScene::layoutBoard() {
    const double d = dis_height_sa;
    counter->visible = false;
    counter->x = 320;
    counter->y = 480 + d / 4;  // the count-down follows a quarter of the spare height
    placeBoard(playScale, 500 + d / 4, tapPanel);
    panelBack->mouseEnabled = false;
    panelBack->mouseChildren = false;
}

void SlideScene::redLook() {
    if (red_level_flg < Pro::RED_ON) return;
    haikei->gotoAndStop(Haikei::animMax);
    hedder->gotoAndStop(2);
    if (stop_btn) stop_btn->gotoAndStop(2);
    if (auto in = counter->child<rt::MovieClip>("_in"))
        for (const char* n : {"_in1", "_in2", "_in3", "_in4"})
            if (auto p = in->child<rt::MovieClip>(n)) p->gotoAndStop(2);
}

void SlideScene::startPlayer(const Gim& hole, int row, int column) {
    panelBack->addChild(player);
    player->x = hole.x;
    player->y = hole.y;
    player->respawnX = column;
    player->respawnY = row;
    player->_start(main->fps, stageYmin - kPlayerReach, stageYmax, stageXmin - kPlayerReach,
                   stageXmax + kPlayerReach);
}

void SlideScene::placeStart(const Cell& cell, bool facingLeft) {
    auto hole = std::make_shared<Gim23>(red_level_flg);
    placeCell(hole, cell, 0);
    if (facingLeft) player->hanten = true;
    startPlayer(*hole, cell.line, cell.column);
}

void SlideScene::placeEnemy(const Cell& cell, int base, int spin) {
    auto oni = std::make_shared<Gim12>();
    panelBack->addChild(oni);
    oni->x = cell.x;
    oni->y = cell.line == panelMaxY + 4 * cell.py ? cell.y - kOniLift : cell.y;
    oni->_start(main->fps, stageYmin - kOniReach, stageYmax, stageXmin - kOniReach,
                stageXmax + kOniReach);
    oni->myPanelY = cell.py;
    oni->myPanelX = cell.px;
    oni->muki = base == BASE_ENEMY_LEFT ? MoveAI::MUKI_LEFT : MoveAI::MUKI_RIGHT;
    oni->start_muki = oni->muki;
    oni->respawnX = cell.column;
    oni->respawnY = cell.line;
    oni->myNum = oniCount;
    instancesOniObj.push_back(oni);
    ++oniCount;
    placeCell(std::make_shared<Gim24>(red_level_flg), cell, spin);
}

void SlideScene::cellPlaced(Gim& g, int base, const Cell& cell) {
    if (base == BASE_GOAL) {
        goalX = cell.column;
        goalY = cell.line;
    }
    if (base != BASE_DRIPPER) return;
    for (int phase : {1, 0}) {  // the first drop, then the second
        auto drop = std::make_shared<Gim20>();
        panelBack->addChild(drop);
        drop->gimmickID = g.gimmickID;
        drop->_start(g.x, g.y, g.myHeight, g.myWidth, g.rotation(), phase, MaxFps, stageYmax);
        drop->oyaX = cell.column;
        drop->oyaY = cell.line;
        drop->myPanelY = g.myPanelY;
        drop->myPanelX = g.myPanelX;
        instancesShotObj.push_back(drop);
        ++shotCount;
    }
}

void SlideScene::topBarCode(int column, double v, const Gim& bar) {
    const int n = static_cast<int>(v);
    const int Y = panelMaxY;
    if (v == std::floor(v) && isGoalTopCode(n)) {
        _gim_tsukuru(0, 0, 0, 0, 0, 5 * Y + 4, column, KIND_GOAL, bar.y, bar.x, kOutsideGoalSize,
                     kOutsideGoalSize);
    } else if (n == CODE_START || n == CODE_START_TOP || n == CODE_START_BACK) {
        _player_shutugen(static_cast<int>(bar.y), static_cast<int>(bar.x), 5 * Y + 4, column,
                         n == CODE_START_BACK);
    }
}

void SlideScene::checkStartAndGoalKept() const {
    // Whatever else a stairs panel held is gone; the start and the goal must have stayed.
    const int stage = main->pro->nextStage;
    if (Gim* g = gridAt(goalY, goalX); !g || g->shurui != KIND_GOAL)
        throw StageSheetError(stage, goalY,
                              "the goal is in a stairs panel, which keeps nothing but its stairs");
    if (!gridAt(player->respawnY, player->respawnX))
        throw StageSheetError(stage, player->respawnY,
                              "the start is in a stairs panel, which keeps nothing but its stairs");
}

void SlideScene::disarmOrphanDrops() {
    // A drop whose dripper the stairs pass removed has nothing to drip from: left armed it
    // would poison whoever stands in it on every frame.
    for (int i = 1; i < shotCount; ++i) {
        Gim20& drop = *instancesShotObj[i];
        const Gim* oya = gridAt(drop.oyaY, drop.oyaX);
        if (!oya || oya->shurui != KIND_DRIPPER || oya->gimmickID != drop.gimmickID) drop.disarm();
    }
}

void SlideScene::drawingOrder() {
    const int Y = panelMaxY;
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
}

void SlideScene::pairWarps() {
    // By columns: the first warp of a colour found is warp 1; every other of its colour
    // leads back to it, and it leads to the last one found.
    const int X = panelMaxX, Y = panelMaxY;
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

void SlideScene::_player_shutugen(int posY, int posX, int row, int column, bool hanten) {
    auto hole = std::make_shared<Gim23>(red_level_flg);
    panelBack->addChild(hole);
    instancesGimObj[row][column] = hole;
    hole->x = posX;
    hole->y = posY - kOutsideStartAbove;
    hole->myPanelY = 0;
    hole->myPanelX = 0;
    player->hanten = hanten;
    startPlayer(*hole, row, column);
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
