#pragma once
// Command-line options of the game for scripted runs: start on a stage (--stage), play a
// stage sheet from a file as stage 1 (--sheet) and write a per-tick trace (--trace).
#include <cstddef>
#include <string>

#include "game/TraceWriter.h"
#include "platform/App.h"

class Main;

class StageLauncher {
  public:
    /// The largest stage sheet file --sheet reads (a sheet is a few KiB).
    static constexpr std::size_t kMaxSheetFile = 1024 * 1024;

    /// Adds --stage, --sheet and --trace to the options.
    void addOptions(rt::AppOptions& opts);
    /// After Main is built: starts the trace and switches to the game scene if asked.
    void start(Main& main);

    int stage = 0;          ///< 0: the title as usual
    std::string sheetText;  ///< the sheet file's text, lines separated by "\r"
    std::string sheetPath;

  private:
    TraceWriter trace_;
    bool tracing_ = false;
};
