#pragma once
// A lower bound on the taps that any clearing run of a stage needs, from the full walls of
// the board the game builds: the walker crosses from one panel to a neighbour only where
// neither panel holds a full wall on their shared side, and a panel tapped T times can only
// stand in its start turn and the T turns after it. The least sum of T over the panels that
// lets the walker's panel connect to the goal's is a bound that no exhaustive search needs
// to confirm. tools/README.md lists what the model keeps and why it is sound.
#include <string>
#include <vector>

#include "StageRun.h"

class SlideScene;

class WallCut {
  public:
    /// Sides of a panel, clockwise from the top: a tap turns a panel clockwise, so the wall
    /// on side d after k taps is the one that stood on side (d - k) mod 4 at the start.
    enum Side { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3 };

    struct PanelWalls {
        bool full[4] = {false, false, false, false};  ///< a full wall on the side at the start
        bool half[4] = {false, false, false, false};  ///< a half wall (counted open)
        /// The panel carries a held walker (warp, sticky pad) when it turns: turned once or
        /// more, it lets the walker out to every side neighbour, walls or not.
        bool carries = false;
        bool pole = false;  ///< a pole lifts a rider: it may take it into the panel above
        char mark = ' ';    ///< for the picture: S start, G goal, W warp, B all-spin button, ...
    };

    struct Board {
        int rows = 0, cols = 0;
        std::vector<PanelWalls> panels;  ///< index (row - 1) * cols + (col - 1)
        int start = 0;                   ///< the walker's panel index
        int startSide = -1;  ///< side of `start` the walker enters from outside, -1 inside
        int goal = 0;        ///< the goal's panel (for an outside goal: the panel below it)
        int goalSide = -1;   ///< side of `goal` the walker leaves by to an outside goal, -1 inside
        /// While its panel turns the goal sweeps round the panel's centre, and a goal off the
        /// four centre cells sweeps close enough to a side for a walker beyond it to meet it:
        /// by side, the least turns of the goal's panel after which a walker in the side
        /// neighbour may touch the goal (0: at rest already; 4: never).
        int goalReach[4] = {4, 4, 4, 4};
        std::vector<std::pair<int, int>> warps;  ///< panels joined by a warp pair
        std::vector<int> buttons;                ///< panels holding an all-spin button
        std::vector<int> enemies;                ///< panels an enemy starts (and respawns) in
        /// Open top and side frame bars ("top bar over column 2"): the walker may leave the
        /// board there and come back in elsewhere (a jump pad throws it up onto the frame),
        /// which the cut does not model, so it claims nothing for such a board. An open bottom
        /// bar is not listed: what falls out there never comes back.
        std::vector<std::string> openBars;
        int index(int row, int col) const { return (row - 1) * cols + (col - 1); }
    };

    struct Result {
        bool applies = true;     ///< false: the board is one the cut does not model (bound 0)
        bool reachable = false;  ///< false: no turns at all connect the walker to the goal
        int bound = 0;           ///< least taps any clearing run needs
        std::vector<int> turns;  ///< one cheapest opening: taps per panel
        std::string how;         ///< what the opening reaches ("the goal", "an all-spin button")
    };

    /// The board of a built game scene, read from its panels' side wall types and its grid.
    static Board fromScene(const SlideScene& scene);
    /// Builds the stage with the game's classes (one StageRun) and reads its board.
    static Board fromStage(const StageRun::Options& stage);
    /// The bound, exhaustively: the least total of taps over every way of turning panels. On
    /// a board with open top or side bars the cut does not apply: reachable, bound 0.
    static Result solve(const Board& board);
    /// A text picture of the board: each panel's full walls ('-', '|') and half walls ('.',
    /// ':'), its mark, and with a result the taps of its opening as a digit.
    static std::string picture(const Board& board, const Result* result = nullptr);
    /// The `cut` command's text: the bound, one cheapest opening, the picture and its key.
    static std::string report(const Board& board, const Result& result, const std::string& name);
    /// "r,c" of a panel index (1-based row and column).
    static std::string panelName(const Board& board, int index);
    /// Least quarter turns (0..3, 4 for never) after which side d of p holds no full wall.
    static int need(const PanelWalls& p, int d);
};
