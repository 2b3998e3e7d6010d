#pragma once
// Writing the files that lie beside the save, where someone else may have planted a link or
// a half-written file at a name: every temporary file is created anew (never opened through
// what is already there), written, synced and only then moved into place, so a crash leaves
// the old file or the new one whole and no write ever goes through a link.
#include <string>

namespace rt {

/// Replaces the file at `path` with `text` by way of the temporary file `tmp` beside it.
/// False, with the reason in `err`, when it could not; `path` is then left as it was.
bool replaceFile(const std::string& path, const std::string& tmp, const std::string& text,
                 std::string& err);

/// Writes `text` as a new file at `path` by way of `tmp`, never replacing what is there:
/// false with `taken` set when `path` already exists, false with the reason in `err` when
/// the write failed. Nothing is left at `path` but the whole text.
bool createFile(const std::string& path, const std::string& tmp, const std::string& text,
                std::string& err, bool& taken);

/// Renames `from` to `to` unless `to` exists: false with `taken` set then, false with the
/// reason in `err` when the rename failed.
bool renameNoReplace(const std::string& from, const std::string& to, std::string& err, bool& taken);

}  // namespace rt
