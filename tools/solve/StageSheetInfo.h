#pragma once
// What a stage sheet holds, read from its text: board size, look, the gimmicks by kind and
// which panels hold a wall or a gimmick; and the sheet with one kind's cells emptied.
#include <cstdint>
#include <string>
#include <vector>

class StageSheetInfo {
  public:
    /// One kind of gimmick as a designer names it, and the cell codes (start rotation 0..3
    /// quarters) that are of it.
    struct Kind {
        std::string name;
        std::vector<int> bases;  ///< base codes (16..30); empty for half walls
    };
    /// The kinds in the order the levels bring them.
    static const std::vector<Kind>& kinds();

    /// Parses a sheet text (lines split at CR or LF, values at commas). Throws
    /// std::runtime_error naming the problem when the text has no board shape.
    explicit StageSheetInfo(const std::string& text);

    int cols = 0, rows = 0;
    bool red = false;                  ///< the red look (30 panels or more)
    std::vector<std::string> present;  ///< names of the kinds on the board, in kinds() order
    uint64_t filledPanels = 0;         ///< panels with a wall or a gimmick, bit (r-1)*cols+(c-1)
    /// The sheet text with every cell (or wall slot) of the named kind emptied.
    std::string without(const std::string& kindName) const;
    /// A short digest of the sheet's values, to tell when a stored proof is out of date.
    std::string digest() const;
    /// The 16 cells of panel (row, col), 1-based, row by row, as kinds: a gimmick's base code
    /// (its start turn left out, warps of every pair colour alike), other codes as they are,
    /// 0 for an empty cell. Mirrored, each row of cells is read right to left and the
    /// walker's start faces the other way.
    std::vector<int> cellKinds(int row, int col, bool mirrored) const;

  private:
    std::vector<std::vector<std::string>> lines_;
    bool isKind(const Kind& k, int line, int value) const;
};
