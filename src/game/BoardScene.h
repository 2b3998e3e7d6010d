#pragma once
// A scene that shows a board of turning panels built from a stage sheet: the game scene and
// the title's demo board. It holds the board's geometry and grids and builds the board in
// the one way the game does; a scene states where its board differs through BuildRules and
// the hooks (the start, the enemies, what a cell's gimmick makes and what follows it).
#include <memory>
#include <string>
#include <vector>

#include "common/MyUtil.h"
#include "platform/MovieClip.h"

class Gim;
class Panel;

class BoardScene : public rt::MovieClip {
  public:
    using GimPtr = std::shared_ptr<Gim>;
    using GimGrid = std::vector<std::vector<GimPtr>>;

    /// Stage sheet codes the build reads.
    static constexpr int CODE_WALL = 3;        ///< wall band: full wall
    static constexpr int CODE_HALF_END = 4;    ///< wall band: half wall on the clockwise-end half
    static constexpr int CODE_HALF_START = 5;  ///< wall band: half wall on the clockwise-start half
    static constexpr int CODE_START_TOP = 2;   ///< on a top frame bar: outside start facing right
    static constexpr int CODE_START_BACK = 98;   ///< player's start, facing left
    static constexpr int CODE_START = 99;        ///< player's start, facing right
    static constexpr int CODE_GIM_MIN = 16;      ///< lowest cell gimmick code
    static constexpr int CODE_GIM_MAX = 100;     ///< highest cell gimmick code
    static constexpr int CODE_COUNT_BASE = 104;  ///< 104 and above: countdown stairs count
    static constexpr int CODE_EMPTY = 255;       ///< empty, rewritten to 0
    /// Base codes (a cell code folded to 15..30) the build treats apart.
    static constexpr int BASE_GOAL = 17;
    static constexpr int BASE_ENEMY_LEFT = 18;
    static constexpr int BASE_ENEMY_RIGHT = 19;
    static constexpr int BASE_DRIPPER = 25;

    explicit BoardScene(const std::string& symbolName);
    ~BoardScene() override;

    // ---- Board geometry (board pixels) ----
    int panelSize = 120;        ///< side of a panel
    int panelSideWallSize = 4;  ///< frame strip around the panels
    int panelSpace = 5;         ///< gap between panels, and panels to the strip
    int stageXmin = 0, stageXmax = 0, stageYmin = 0, stageYmax = 0;  ///< board back edges

    // ---- Grids (1-based; index 0 unused) ----
    int panelMaxY = 0, panelMaxX = 0;  ///< board size in panels (rows, columns)
    int gimMaxY = 0, gimMaxX = 0;      ///< gimmick grid size: 5Y + 5 rows, 5X + 1 columns
    std::vector<std::vector<std::shared_ptr<Panel>>> instancesPanelObj;  ///< [1..Y][1..X]
    GimGrid instancesGimObj;       ///< [row][column] as on the stage sheet; null = empty
    std::vector<int> PanelYCheck;  ///< [1..Y] bottom edge of each panel row
    std::vector<int> PanelXCheck;  ///< [1..X] right edge of each panel column

    rt::MovieClip* panelBack = nullptr;  ///< board clip; holds the back `_in` and the board

    /// Grid object at (row, column), or nullptr (empty or outside the grid).
    Gim* gridAt(int row, int column) const;
    /// A panel and the gap after it (125).
    int panelPitch() const;

    /// True for rotations (whole degrees, 0..359) of 0, 90, 180 or 270.
    static bool kaiten_ok(int r);
    /// Base code (15..30) and start rotation of a cell gimmick code (16..100).
    static void baseOf(int code, int& base, int& spin);
    /// The gimmick of a base code (not an enemy, not a start), or null for a code with none.
    static GimPtr makeCellGim(int base, int level);

  protected:
    /// Where a board differs from the game's.
    struct BuildRules {
        int look = 0;                ///< look level of every piece; 7 and above is the red look
        bool walls = true;           ///< the wall band's walls are built
        bool countCodes = true;      ///< countdown stairs read their count from codes >= 104
        bool passableSteps = false;  ///< two steps of each stairs get collision type 0
        bool raiseStairs = false;    ///< each stairs goes on top of the drawing order
    };
    /// One cell of the cell band while the board is built.
    struct Cell {
        int line = 0, column = 0;  ///< sheet line (grid row) and column
        int py = 0, px = 0;        ///< its panel
        double x = 0, y = 0;       ///< cell position (one px right of and below its centre)
        Panel* panel = nullptr;
    };

    /// Sizes the back `_in` to 125X + 13 by 125Y + 13, scales and places the board clip at
    /// (320, boardY), lays the tap surface (if any) over it and reads the back's edges.
    void placeBoard(double scale, double boardY, rt::DisplayObject* tapSurface);
    /// stageXmin..stageYmax of a back drawn `width` by `height` in the board clip (null: a
    /// back centred on the board's origin).
    void backEdges(const rt::DisplayObject* back, int width, int height);
    /// Sizes the panel grid, the row and column edges and the gimmick grid.
    void makeGrids();
    /// Panels with their walls and cell objects, frame bars, corners and the stairs pass.
    void buildBoard(StageSheet& sheet, const BuildRules& rules);
    /// Puts a cell object in its cell of the grid and starts it on its panel.
    void placeCell(const GimPtr& g, const Cell& cell, int spin);
    /// A sheet value as a number; false when missing or not a number.
    static bool sheetNumber(const StageSheet& sheet, int line, int column, double& v);
    /// sheetNumber, but a 255 reads as 0 and the sheet holds 0 there afterwards.
    static bool sheetCode(StageSheet& sheet, int line, int column, double& v);

    /// The board's area inside the frame bars (between their inner edges), in the board's
    /// units; valid once the bars are built.
    rt::Rect frameInside() const;

    // ---- Hooks of the build ----
    /// A player start (99, or 98 facing left) in a cell.
    virtual void placeStart(const Cell& cell, bool facingLeft) = 0;
    /// An enemy code (base 18 facing left, 19 facing right) in a cell.
    virtual void placeEnemy(const Cell& cell, int base, int spin) = 0;
    /// The object a cell's base code makes; the game's by default.
    virtual GimPtr makeCellGimmick(int base, int level);
    /// A cell object has been placed.
    virtual void cellPlaced(Gim& g, int base, const Cell& cell);
    /// A top frame bar over column `column` whose sheet value is `code`.
    virtual void topBarCode(int column, double code, const Gim& bar);
    /// Every frame bar has been placed.
    virtual void barsPlaced();

  private:
    int lastWallClass_ =
        0;  ///< class of the last wall built: a wall code other than 3..5 copies it
    /// Frame strip edges: the bars' lines above, below, left and right of the panels.
    double barTop_ = 0, barBottom_ = 0, barLeft_ = 0, barRight_ = 0;

    void buildPanel(StageSheet& sheet, const BuildRules& rules, int py, int px);
    void buildWall(StageSheet& sheet, const BuildRules& rules, Panel& panel, int py, int px, int c);
    void buildCell(StageSheet& sheet, const BuildRules& rules, Panel& panel, int line, int c,
                   int py, int px);
    void buildBars(StageSheet& sheet, const BuildRules& rules);
    void buildCorners(const BuildRules& rules);
    void stairsPass(const StageSheet& sheet, const BuildRules& rules);
    void fillStairs(const StageSheet& sheet, const BuildRules& rules, GimPtr stairs);
};
