#pragma once
// Small sheets under tests/fixtures for the solver's tests, and a search quick enough for them.
#include <fstream>
#include <sstream>
#include <string>

#include "TapSearch.h"

namespace solvetest {

/// The text of tests/fixtures/<name>.txt.
inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/" + name + ".txt",
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// A sheet text played as a stage with the source tree's assets.
inline StageRun::Options sheetOf(const std::string& text) {
    StageRun::Options o;
    o.assetDir = KELVARA_SOURCE_ASSETS;
    o.sheetText = text;
    return o;
}

/// A search of a small board: four processes and a small state table.
inline SearchOptions quick(double bound, int maxTaps) {
    SearchOptions s;
    s.boundSeconds = bound;
    s.maxTaps = maxTaps;
    s.threads = 4;
    s.tableBits = 16;
    return s;
}

}  // namespace solvetest
