#include "common/StageSheetError.h"

namespace {
std::string describe(int stage, int line, const std::string& what) {
    std::string s = "stage " + std::to_string(stage);
    if (line > 0) s += ", sheet line " + std::to_string(line);
    return s + ": " + what;
}
}  // namespace

StageSheetError::StageSheetError(int stage_, int line_, const std::string& what)
    : std::runtime_error(describe(stage_, line_, what)), stage(stage_), line(line_) {}
