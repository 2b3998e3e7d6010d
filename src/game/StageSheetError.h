#pragma once
// Raised by the board build for a stage sheet that cannot be played.
#include <stdexcept>
#include <string>

class StageSheetError : public std::runtime_error {
  public:
    /// stage: the stage number; line: the 1-based sheet line (0 when the sheet as a whole).
    StageSheetError(int stage, int line, const std::string& what);
    int stage;
    int line;
};
