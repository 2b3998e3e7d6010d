#pragma once
// Writes one JSON line per tick to a file: the tick, the current scene, and in the game
// scene its state, its clock and the player's position and life (for scripted runs).
#include <fstream>
#include <string>

#include "platform/Event.h"

class TraceWriter {
  public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Opens the file; false with a message in err when it cannot be written.
    bool open(const std::string& path, std::string& err);
    /// Starts writing, once per tick after every other per-frame handler of that tick. A
    /// line that cannot be written ends the run with status 1 and a message.
    void start();
    /// The line for the present state (no line break).
    static std::string line(long tick);

  private:
    std::ofstream out_;
    std::string path_;
    bool failed_ = false;
    rt::ListenerId listener_ = 0;
    void onTick();
};
