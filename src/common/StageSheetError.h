#pragma once
// Raised for a stage sheet that cannot be played: by the board build, and by the sheet
// reader and the stage table for values out of range.
#include <stdexcept>
#include <string>

class StageSheetError : public std::runtime_error {
  public:
    /// stage: the stage number; line: the 1-based sheet line (0 when the sheet as a whole).
    StageSheetError(int stage, int line, const std::string& what);
    int stage;
    int line;
};
