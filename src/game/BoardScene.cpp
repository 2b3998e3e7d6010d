/*
 * Turns a stage sheet into a board of panels, walls, cell gimmicks, frame bars, corners and
 * stairs. With panelMaxX and panelMaxY set, placeBoard must first fix the edges that positions
 * count from and makeGrids must size the grids; buildBoard then fills them. The stages share
 * instancesGimObj, whose rows follow the sheet's lines: wall slots, then cells, then the bars,
 * with a corner row after them. Later stages read what earlier ones left there, so their order
 * matters.
 */
#include "game/BoardScene.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "game/Panel.h"
#include "gimim/Gim.h"
#include "gimim/Gim10.h"
#include "gimim/Gim11.h"
#include "gimim/Gim14.h"
#include "gimim/Gim15.h"
#include "gimim/Gim16.h"
#include "gimim/Gim17.h"
#include "gimim/Gim18.h"
#include "gimim/Gim19.h"
#include "gimim/Gim2.h"
#include "gimim/Gim22.h"
#include "gimim/Gim25.h"
#include "gimim/Gim26.h"
#include "gimim/Gim3.h"
#include "gimim/Gim4.h"
#include "gimim/Gim9.h"
#include "gimim/Gim96.h"
#include "gimim/Gim97.h"
#include "gimim/Gim98.h"

namespace {

using enum Gim::Kind;

constexpr int CODE_COUNT_STEP = 16;  ///< each 16 codes above 104 add one to the count
constexpr int BASE_MAX = 30;         ///< highest base code
constexpr int BASE_FOLD = 16;        ///< codes per quarter turn of start rotation

/// Countdown stairs start with this count unless a count code says otherwise.
constexpr int kCountdownStart = 3;
/// Side of a cell; a panel is 4 by 4 cells.
constexpr int kCell = 30;

std::shared_ptr<Gim> makeWall(int wallClass, int level) {
    switch (wallClass) {
        case KIND_WALL:
            return std::make_shared<Gim2>(level);
        case KIND_HALF_WALL_A:
            return std::make_shared<Gim3>(level);
        case KIND_HALF_WALL_B:
            return std::make_shared<Gim4>(level);
        default:
            return nullptr;
    }
}

/// Grid identity: the digits of the row followed by those of the column.
int idOf(int row, int column) { return std::stoi(std::to_string(row) + std::to_string(column)); }

/// The step cells, anchor and extra step of a stairs by its start rotation, in its panel's
/// 4 by 4 block counted from 0 at the top left.
struct StairsShape {
    int ax, ay;  ///< anchor cell: the stairs object itself
    // Lies outside the step triangle in all four rotations, so filing the extra step there never
    // replaces another step.
    int ex, ey;  ///< cell of the extra step
    // Whether a block cell belongs to the triangle of ten cells, the anchor included.
    std::function<bool(int, int)> inStep;
    int ox1, oy1, ox2, oy2;  ///< the two steps the demo board leaves passable
};

// At 0 the triangle's square corner is at the bottom left and its rows hold 1, 2, 3 and 4 cells
// from the top; each further 90 degrees moves that corner clockwise, to the top left, top right
// and bottom right. The two passable steps lie on the sloping edge.
StairsShape stairsShape(int startSpin) {
    switch (startSpin) {
        case 90:
            return {1, 1, 3, 1, [](int dx, int dy) { return dx <= 3 - dy; }, 0, 3, 1, 2};
        case 180:
            return {2, 1, 0, 1, [](int dx, int dy) { return dx >= dy; }, 0, 0, 1, 1};
        case 270:
            return {2, 2, 0, 0, [](int dx, int dy) { return dx >= 3 - dy; }, 3, 0, 2, 1};
        default:  // 0 (other rotations were refused with the sheet)
            return {1, 2, 1, 0, [](int dx, int dy) { return dx <= dy; }, 3, 3, 2, 2};
    }
}

}  // namespace

BoardScene::BoardScene(const std::string& symbolName) : rt::MovieClip(symbolName) {}

BoardScene::~BoardScene() = default;

// Null for an empty cell as well as for a position outside the grid. The column is checked against
// its own row, since rows differ in length. The grid keeps ownership of the result.
Gim* BoardScene::gridAt(int row, int column) const {
    if (row < 1 || row >= static_cast<int>(instancesGimObj.size())) return nullptr;
    const auto& line = instancesGimObj[row];
    if (column < 1 || column >= static_cast<int>(line.size())) return nullptr;
    return line[column].get();
}

// No folding takes place: 360 and -90 are refused.
bool BoardScene::kaiten_ok(int r) { return r == 0 || r == 90 || r == 180 || r == 270; }

// Takes off 16 per quarter turn until the base is 30 or less: 58 goes to 42, then 26, with spin
// 180. Codes up to 78 stay within 270 degrees, and bases below 15 come only unrotated.
void BoardScene::baseOf(int code, int& base, int& spin) {
    base = code;
    spin = 0;
    while (base > BASE_MAX) {
        base -= BASE_FOLD;
        spin += 90;
    }
}

// A base with no class here gives null, which buildCell takes as a cell to leave empty.
BoardScene::GimPtr BoardScene::makeCellGim(int base, int level) {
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
            return std::make_shared<Gim22>(level, base - 25);  // pair colour 1, 2, 3
        case 29:
            return std::make_shared<Gim25>(level);
        case 30:
            return std::make_shared<Gim26>(level);
        default:
            return nullptr;
    }
}

// Writes out only on success, so a caller's preset value survives a missing line, a missing column
// or a text that is no number.
bool BoardScene::sheetNumber(const StageSheet& s, int line, int col, double& out) {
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

// Changes the sheet itself: an empty code is stored back as "0", so whoever reads that place later
// sees 0 too. This is why the build takes the sheet as non-const.
bool BoardScene::sheetCode(StageSheet& sheet, int line, int col, double& v) {
    if (!sheetNumber(sheet, line, col, v)) return false;
    if (v == CODE_EMPTY) {
        sheet[line][col] = "0";
        v = 0;
    }
    return true;
}

void BoardScene::backEdges(const rt::DisplayObject* back, int width, int height) {
    // From the back's own position and its exact size: a round trip through the scaled
    // board's matrices would leave an edge like -318.99999999999994, one pixel short once
    // truncated.
    double left = -width / 2.0, top = -height / 2.0;
    if (back) {
        const rt::Rect art = back->localBounds();
        // Scales the art's own origin offset to the new width: art 100 wide starting at -50,
        // resized to 388, puts the left edge 194 left of the back's x.
        left = art.width > 0 ? back->x + width * (art.x / art.width) : back->x;
        top = art.height > 0 ? back->y + height * (art.y / art.height) : back->y;
    }
    stageXmin = static_cast<int>(left);
    stageXmax = static_cast<int>(left + width);
    stageYmin = static_cast<int>(top);
    stageYmax = static_cast<int>(top + height);
}

int BoardScene::panelPitch() const { return panelSize + panelSpace; }

void BoardScene::placeBoard(double scale, double boardY, rt::DisplayObject* tapSurface) {
    // A strip and a gap on each side of the panels, less the gap that follows the last one:
    // 125X + 13 by 125Y + 13.
    const int margin = 2 * panelSideWallSize + panelSpace;
    const int w = panelPitch() * panelMaxX + margin;
    const int h = panelPitch() * panelMaxY + margin;
    auto back = panelBack->child<rt::DisplayObject>("_in");
    if (back) {
        back->setWidth(w);
        back->setHeight(h);
    }
    panelBack->scaleX = panelBack->scaleY = scale;
    panelBack->x = 320;
    panelBack->y = boardY;
    // Has to follow the scale and position lines above, because it copies the results from
    // panelBack.
    if (tapSurface) {
        tapSurface->setWidth(panelBack->width());
        tapSurface->setHeight(panelBack->height());
        tapSurface->x = panelBack->x;
        tapSurface->y = panelBack->y;
    }
    // Uses the unscaled size, so the edges are in panelBack's own units, the ones its children are
    // placed in.
    backEdges(back.get(), w, h);
}

void BoardScene::makeGrids() {
    const int X = panelMaxX, Y = panelMaxY;
    // Slot 0, Y wall rows, 4Y cell rows, two bar rows, the corner row and one more. With Y = 3,
    // walls take rows 1 to 3, cells 4 to 15, top and bottom bars 16, side bars 17 and corners 18.
    gimMaxY = 5 * Y + 5;
    gimMaxX = 5 * X + 1;
    instancesGimObj.assign(gimMaxY, std::vector<GimPtr>(gimMaxX));
    // The side-bar row holds 2Y bars and the corner row eight corners, which may be more
    // than 5X.
    auto lengthen = [&](int row, int cols) {
        // Only ever grows a row: with X = 1 and Y = 3 the side bars need column 6, while a plain
        // row ends at 5.
        if (static_cast<int>(instancesGimObj[row].size()) < cols + 1)
            instancesGimObj[row].resize(cols + 1);
    };
    lengthen(5 * Y + 2, 2 * Y);
    lengthen(5 * Y + 3, 8);
    instancesPanelObj.assign(Y + 1, std::vector<std::shared_ptr<Panel>>(X + 1));
    PanelYCheck.assign(Y + 1, 0);
    PanelXCheck.assign(X + 1, 0);
}

// Bars take their positions from finished panels and corners from the bars' centre lines. Stairs
// come last because they clear walls and cells that must already be placed.
void BoardScene::buildBoard(StageSheet& sheet, const BuildRules& rules) {
    // Keeps a wall class from an earlier build out of this one.
    lastWallClass_ = 0;
    for (int py = 1; py <= panelMaxY; ++py)
        for (int px = 1; px <= panelMaxX; ++px) buildPanel(sheet, rules, py, px);
    buildBars(sheet, rules);
    buildCorners(rules);
    stairsPass(sheet, rules);
}

void BoardScene::buildPanel(StageSheet& sheet, const BuildRules& rules, int py, int px) {
    const int Y = panelMaxY;
    auto panel = std::make_shared<Panel>(rules.look);
    panelBack->addChild(panel);
    // The first panel's centre lies a strip, a gap and half a panel inside the back (69).
    const int first = panelSideWallSize + panelSpace + panelSize / 2;
    panel->x = stageXmin + first + panelPitch() * (px - 1);
    panel->y = stageYmin + first + panelPitch() * (py - 1);
    instancesPanelObj[py][px] = panel;
    // The panel's bottom edge, and on the next line its right edge, in board units; panels of one
    // row or column write the same value again.
    PanelYCheck[py] = static_cast<int>(panel->y) + panelSize / 2;
    PanelXCheck[px] = static_cast<int>(panel->x) + panelSize / 2;
    // Slot columns right, left, bottom, top; each wall slot, then the four cells of its
    // column from the panel's bottom cell row up.
    for (int c = 4 * px; c >= 4 * px - 3; --c) {
        buildWall(sheet, rules, *panel, py, px, c);
        for (int line = Y + 4 * py; line >= Y + 4 * py - 3; --line)
            buildCell(sheet, rules, *panel, line, c, py, px);
    }
}

void BoardScene::buildWall(StageSheet& sheet, const BuildRules& rules, Panel& panel, int py, int px,
                           int c) {
    double v;
    // sheetCode comes first, so an empty code is rewritten even when the rules build no walls.
    if (!sheetCode(sheet, py, c, v) || v <= 0 || !rules.walls) return;
    // Any other positive code repeats the class of the wall built last, even one from a previous
    // panel.
    const int cls = v == CODE_WALL         ? KIND_WALL
                    : v == CODE_HALF_END   ? KIND_HALF_WALL_A
                    : v == CODE_HALF_START ? KIND_HALF_WALL_B
                                           : lastWallClass_;
    lastWallClass_ = cls;
    auto wall = makeWall(cls, rules.look);
    panelBack->addChild(wall);
    instancesGimObj[py][c] = wall;
    wall->gimmickID = idOf(py, c);
    wall->myPanelY = py;
    wall->myPanelX = px;
    wall->x = panel.x;
    wall->y = panel.y;
    wall->_start_size_change();
    static const int spinOfSlot[4] = {90, 0, 180, 270};  // by c mod 4: right, top, bottom, left
    wall->startSpin = spinOfSlot[c % 4];
    wall->_wall_start(panel, panel.rotation());
    wall->wall_move(panel, panelSize);
    // Reads the wall's rotation last, after _wall_start and wall_move have run.
    panel.check(wall->myType, wall->rotation());
}

// Sends each code one of three ways: start positions to placeStart, the two enemy bases to
// placeEnemy, and the rest to a gimmick that goes into the grid. Unreadable codes, fractions and
// codes out of range leave the cell empty.
void BoardScene::buildCell(StageSheet& sheet, const BuildRules& rules, Panel& panel, int line,
                           int c, int py, int px) {
    double v;
    if (!sheetCode(sheet, line, c, v)) return;
    const int r = line - panelMaxY;  // cell band row
    Cell cell;
    cell.line = line;
    cell.column = c;
    cell.py = py;
    cell.px = px;
    // Counted from the strip's inner edge plus one pixel, with a gap for each panel: one pixel
    // right of and below the cell's exact centre.
    const int inset = panelSideWallSize + 1;
    // With the left edge at -194, column 1 of panel 1 gives -194 + 5 + 30 - 15 + 5 = -169, where
    // the exact centre is -170.
    cell.x = stageXmin + inset + kCell * c - kCell / 2 + panelSpace * px;
    cell.y = stageYmin + inset + kCell * r - kCell / 2 + panelSpace * py;
    cell.panel = &panel;
    if (v == CODE_START || v == CODE_START_BACK) {
        placeStart(cell, v == CODE_START_BACK);
        return;
    }
    // The range is checked before the cast to int below, and a fraction is dropped rather than
    // rounded to a neighbouring code.
    if (v < CODE_GIM_MIN || v > CODE_GIM_MAX || v != std::floor(v)) return;
    int base, spin;
    baseOf(static_cast<int>(v), base, spin);
    if (base == BASE_ENEMY_LEFT || base == BASE_ENEMY_RIGHT) {
        placeEnemy(cell, base, spin);
        return;
    }
    auto g = makeCellGimmick(base, rules.look);
    if (!g) return;
    placeCell(g, cell, spin);
    // Only marks the panel; the steps are added by fillStairs once the whole board stands.
    if (g->shurui == KIND_STAIRS || g->shurui == KIND_COUNTDOWN_STAIRS) panel.kaidan_area = 1;
    cellPlaced(*g, base, cell);
}

void BoardScene::placeCell(const GimPtr& g, const Cell& cell, int spin) {
    panelBack->addChild(g);
    g->_start_size_change();
    g->gimmickID = idOf(cell.line, cell.column);
    g->x = cell.x;
    g->y = cell.y;
    g->startSpin = spin;
    // Needs the position, startSpin and display parent set above, so it comes after them.
    g->_start(*cell.panel, cell.panel->rotation(), panelSize);
    g->myPanelY = cell.py;
    g->myPanelX = cell.px;
    instancesGimObj[cell.line][cell.column] = g;
}

BoardScene::GimPtr BoardScene::makeCellGimmick(int base, int level) {
    return makeCellGim(base, level);
}

// Called once a gimmick is started and in the grid; it does nothing here, nor do the two bar hooks
// below.
void BoardScene::cellPlaced(Gim& /*g*/, int /*base*/, const Cell& /*cell*/) {}

void BoardScene::topBarCode(int /*column*/, double /*code*/, const Gim& /*bar*/) {}

void BoardScene::barsPlaced() {}

void BoardScene::buildBars(StageSheet& sheet, const BuildRules& rules) {
    const int X = panelMaxX, Y = panelMaxY;
    // The bars' centre lines lie outside the panels by the gap plus half the strip.
    const int out = panelSpace + panelSideWallSize / 2;
    const int half = panelSize / 2;
    // Counts the top bars, then the bottom ones, then left and right. The first 2X fill one grid
    // row; the rest start again at column 1 of the next.
    for (int k = 1; k <= 2 * X + 2 * Y; ++k) {
        std::shared_ptr<Gim> bar;
        double v = 1;
        bool known;
        if (k <= 2 * X) {
            bar = std::make_shared<Gim97>(rules.look);
            known = sheetCode(sheet, 5 * Y + 1, k, v);
            instancesGimObj[5 * Y + 1][k] = bar;
            const Panel& p = k <= X ? *instancesPanelObj[1][k] : *instancesPanelObj[Y][k - X];
            bar->x = p.x;
            bar->y = k <= X ? p.y - half - out : p.y + half + out;
            (k <= X ? barTop_ : barBottom_) = bar->y;
        } else {
            bar = std::make_shared<Gim98>(rules.look);
            const int j = k - 2 * X;
            known = sheetCode(sheet, 5 * Y + 2, j, v);
            instancesGimObj[5 * Y + 2][j] = bar;
            const Panel& p = j <= Y ? *instancesPanelObj[j][1] : *instancesPanelObj[j - Y][X];
            bar->x = j <= Y ? p.x - half - out : p.x + half + out;
            bar->y = p.y;
            (j <= Y ? barLeft_ : barRight_) = bar->x;
        }
        panelBack->addChild(bar);
        // Runs for top bars with a readable code only, before the bar is made open or solid.
        if (k <= X && known) topBarCode(k, v, *bar);
        // A bar opens only on a readable code of 0 or less; a missing or unreadable one leaves it
        // solid.
        if (known && v <= 0) {
            bar->isHit = 0;
            bar->visibleChange(1);  // open: no bar shown
        } else {
            bar->isHit = 1;
            bar->visibleChange(2);  // solid
            if (k > X && k <= 2 * X) static_cast<Gim97&>(*bar).addFloorLip(panelSpace);
        }
    }
    barsPlaced();
}

// Takes half a strip off each bar's centre line, which leaves the area between the inner faces:
// 380 wide for three panel columns on a back of 388. Valid only after buildBars has set the four
// lines.
rt::Rect BoardScene::frameInside() const {
    const double bar = panelSideWallSize / 2.0;
    return {barLeft_ + bar, barTop_ + bar, barRight_ - barLeft_ - 2 * bar,
            barBottom_ - barTop_ - 2 * bar};
}

void BoardScene::buildCorners(const BuildRules& rules) {
    const double T = barTop_, B = barBottom_, L = barLeft_, R = barRight_;
    for (int i = 1; i <= 8; ++i) {
        auto corner = std::make_shared<Gim96>();
        panelBack->addChild(corner);
        if (rules.look >= 7) corner->gotoAndStop(2);  // the red look
        instancesGimObj[5 * panelMaxY + 3][i] = corner;
        // Measured after the frame is chosen, so it fits the look in use.
        const int h = static_cast<int>(corner->width() / 4);
        // Two pieces meet at each corner: 1 to 4 lie on the top and bottom lines, moved inward
        // sideways by h, and 5 to 8 lie on the side lines, moved inward vertically and turned by
        // 90.
        const double cx[9] = {0, L + h, R - h, L + h, R - h, L, R, L, R};
        const double cy[9] = {0, T, T, B, B, T + h, T + h, B - h, B - h};
        corner->x = cx[i];
        corner->y = cy[i];
        corner->setRotation(i <= 4 ? 0 : 90);
    }
}

void BoardScene::stairsPass(const StageSheet& sheet, const BuildRules& rules) {
    std::set<Gim*> done;
    for (int row = 1; row <= 5 * panelMaxY + 4; ++row) {
        for (int col = 1; col <= 5 * panelMaxX; ++col) {
            Gim* s = gridAt(row, col);
            if (!s || (s->shurui != KIND_STAIRS && s->shurui != KIND_COUNTDOWN_STAIRS)) continue;
            // fillStairs moves the stairs to its anchor cell, which this scan may reach later; the
            // set stops it from being filled twice.
            if (!done.insert(s).second) continue;
            fillStairs(sheet, rules, instancesGimObj[row][col]);
        }
    }
}

// Takes the pointer by value on purpose: the block's cells are reset below, and this copy keeps
// the stairs alive until it is put back at its anchor.
void BoardScene::fillStairs(const StageSheet& sheet, const BuildRules& rules, GimPtr stairs) {
    Gim* s = stairs.get();
    const int py = s->myPanelY, px = s->myPanelX;
    Panel& panel = *instancesPanelObj[py][px];
    // With Y = 3, panel row 2 and panel column 2 give row 8 and column 5.
    const int r0 = panelMaxY + 4 * py - 3, c0 = 4 * px - 3;  // block's top-left cell
    auto cellAt = [&](int dx, int dy) -> GimPtr& { return instancesGimObj[r0 + dy][c0 + dx]; };

    // The panel's wall slots go.
    for (int c = c0; c <= c0 + 3; ++c) {
        if (auto& w = instancesGimObj[py][c]) {
            // Resetting the slot drops only the grid's reference, so the wall must also leave the
            // display list.
            panelBack->removeChild(w.get());
            w.reset();
        }
    }
    const StairsShape shape = stairsShape(s->startSpin);
    panel.kaidan_check(panel.rotation());
    // Grid column and row of the anchor, where the stairs object itself is stored.
    panel.kaidan_x = c0 + shape.ax;
    panel.kaidan_y = r0 + shape.ay;
    panel.kaidan_id = s->gimmickID;

    // Countdown count: 3, or from the last code of 104 or more in the block.
    int count = kCountdownStart;
    const bool countdown = s->shurui == KIND_COUNTDOWN_STAIRS;
    if (countdown && rules.countCodes) {
        double v;
        // Scans row by row, a later code replacing an earlier one. 104 to 119 give 1, 120 to 135
        // give 2, and 136 gives 3.
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                if (sheetNumber(sheet, r0 + dy, c0 + dx, v) && v >= CODE_COUNT_BASE)
                    count = 1 + (static_cast<int>(v) - CODE_COUNT_BASE) / CODE_COUNT_STEP;
    }
    // Nothing but the stairs and their steps stays in the block.
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) cellAt(dx, dy).reset();
    cellAt(shape.ax, shape.ay) = stairs;

    // dx and dy say where the step is drawn, atX and atY which grid cell holds it; they differ
    // only for the extra step.
    auto makeStep = [&](int dx, int dy, int atX, int atY, int hari) {
        auto step = std::make_shared<Gim10>();
        panelBack->addChild(step);
        step->x = s->x - 45 + kCell * dx;  // 45: from the block's centre to its first cell's
        step->y = s->y - 45 + kCell * dy;
        step->gimmickID = s->gimmickID;
        step->startSpin = s->startSpin;
        step->myPanelY = py;
        step->myPanelX = px;
        step->myType = s->myType;
        step->hari_deruFlg = hari;
        // Points every step back to the stairs' own grid cell, as column and row.
        step->targetX = c0 + shape.ax;
        step->targetY = r0 + shape.ay;
        step->_start(panel, panel.rotation(), panelSize);
        step->myWidth = kCell;
        step->myHeight = kCell;
        step->_Re_size();
        cellAt(atX, atY) = step;
    };
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            if (shape.inStep(dx, dy) && !(dx == shape.ax && dy == shape.ay))
                makeStep(dx, dy, dx, dy, countdown ? 1 : 0);
    // Drawn on the anchor's place, but that cell already holds the stairs object, so the step is
    // filed in the spare cell. Its hari_deruFlg is 0 even for countdown stairs.
    makeStep(shape.ax, shape.ay, shape.ex, shape.ey, 0);

    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            auto& o = cellAt(dx, dy);
            if (!o) continue;
            const bool passable = rules.passableSteps && ((dx == shape.ox1 && dy == shape.oy1) ||
                                                          (dx == shape.ox2 && dy == shape.oy2));
            // The stairs object is in this loop too and its type is the source for the others.
            // That works because in no rotation is the anchor one of the two passable cells.
            o->myType = passable ? Gim::TYPE_NONE : s->myType;
        }
    }
    if (countdown) {
        // Stored before plus_kaiten runs, and after the steps are in place.
        s->gimmick_cnt = count;
        s->plus_kaiten();
    }
    // The steps were added after the stairs and would otherwise cover it.
    if (rules.raiseStairs) panelBack->setChildIndex(s, panelBack->numChildren() - 1);
}
