#pragma once
// Reading a whole file that a player or developer names, without trusting it: only a
// regular file is opened (a FIFO or device would block or never end), and never more than
// a stated number of bytes is read.
#include <cstddef>
#include <string>

namespace rt {

/// Reads the regular file at `path` into `out` when it holds at most `limit` bytes. False,
/// with the reason in `err` (the file is not named there), when it cannot be opened, is no
/// regular file, is larger than `limit` or cannot be read; `out` is then left as it was.
bool readRegularFile(const std::string& path, std::size_t limit, std::string& out,
                     std::string& err);

/// "1 MiB", "64 KiB", "12 bytes": a limit as the messages state it.
std::string sizeText(std::size_t bytes);

}  // namespace rt
