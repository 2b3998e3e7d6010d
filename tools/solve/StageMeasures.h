#pragma once
// Whether a stage is a puzzle rather than a count, measured three ways:
//   order   - the recorded panels given to the recorded tap ticks in every other order: most
//             orders must fail (at most a third of the distinct orders may clear);
//   needs   - each gimmick kind on the board, its cells emptied: the least taps must change,
//             or no solution be left;
//   copies  - no two stages share a board (empty rows left out, or mirrored) or the panel
//             sequence of their solutions (on boards of one width, moved by whole rows, or
//             mirrored).
#include <string>
#include <vector>

#include "StageRun.h"
#include "TapSearch.h"

class StageMeasures {
  public:
    /// The order measure of one stage and solution.
    struct Order {
        bool applies = false;  ///< three taps or more
        int orders = 0;        ///< distinct orders of the solution's panels over its ticks
        int clearing = 0;      ///< of them, those that clear (the recorded one among them)
        /// A clearing order other than the recorded one, when there is one.
        std::vector<Tap> otherClearing;
        bool met() const { return !applies || 3 * clearing <= orders; }
    };
    /// Plays every distinct order of the taps' points over the taps' ticks. An order clears
    /// when it clears within `limit` with no press refused.
    static Order order(const StageRun::Options& stage, const std::vector<Tap>& taps, long limit,
                       int threads);

    /// What emptying one gimmick kind does to the least taps.
    struct Need {
        enum Verdict { CHANGED, UNCHANGED, UNDECIDED };
        std::string kind;
        Verdict verdict = UNDECIDED;
        std::string
            how;  ///< the reason, e.g. "walls need 4", "least 2", "none with up to 3 in 40 s"
        bool met() const { return verdict == CHANGED; }
    };
    /// Each kind the sheet lists, emptied, against `least` taps (the stage's proven least):
    /// the wall cut of the emptied board first (more taps than `least`, or no way at all,
    /// decides it in milliseconds), then whether the solution still clears (unchanged when
    /// it does and the walls need as many taps), then a search up to `least` taps bounded by
    /// the options' time limit (UNDECIDED when it runs out). With `noSearch` no search runs:
    /// what the cut and the replay leave open is UNDECIDED.
    static std::vector<Need> needs(const StageRun::Options& stage, const std::string& sheetText,
                                   const std::vector<Tap>& solution, int least,
                                   const SearchOptions& search, bool noSearch = false);

    /// A stage's board and solution as the near-copy measure compares them.
    struct Shape {
        std::string name;  ///< "stage N" or the sheet's file
        int cols = 0;
        /// The rows that hold a wall or a cell, each as a key of its panels' sides and cell
        /// kinds; as drawn, and mirrored left to right.
        std::vector<std::string> rows, mirroredRows;
        /// The solution's panels (col, row), compared with their rows counted from the top
        /// one tapped.
        std::vector<std::pair<int, int>> panels;
    };
    static Shape shape(const StageRun::Options& stage, const std::string& sheetText,
                       const std::vector<Tap>& solution, const std::string& name);
    /// Why two stages are near-copies ("the same board", "the same board mirrored", "the
    /// same panel sequence", "the same panel sequence mirrored"), or "" when they are not.
    static std::string copyOf(const Shape& a, const Shape& b);
    /// Every pair of near-copies among the shapes: one line each, "A and B: why".
    static std::vector<std::string> copies(const std::vector<Shape>& shapes);

    /// The gimmick drawn smallest on the screen: its kind and the larger side of what it
    /// shows, in screen pixels at the board's scale (looks and reading marks, not its box).
    struct Smallest {
        std::string kind;  ///< empty: the board has no cell gimmick
        double pixels = 0;
    };
    static Smallest smallestGimmick(const StageRun::Options& stage);

    /// The three measures of one stage of the set.
    struct Stage {
        int stage = 0;
        Order order;
        std::vector<Need> needs;
        std::vector<std::string> copies;  ///< "stage M: why" for each near-copy
        Smallest smallest;                ///< shown in the table, not a measure
        bool met() const;
        /// What is not met, one phrase each ("order 6 of 6 clear", "without poles: least 2").
        std::vector<std::string> failures() const;
        /// The table's cells: the order, the needs and the copies columns.
        std::string orderCell() const;
        std::string needsCell() const;
        std::string copiesCell() const;
        std::string smallestCell() const;
    };
};
