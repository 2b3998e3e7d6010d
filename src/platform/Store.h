#pragma once
// A named local key-value store, kept in <saveDir>/<name>.json. Reads happen at open;
// only flush writes, atomically (temporary file, sync, rename).
#include <cstddef>
#include <memory>
#include <string>

#include "platform/Value.h"

namespace rt {

class Store {
  public:
    /// A larger file is unreadable: the game writes a few KiB.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;
    /// Deeper nesting of lists and records is unreadable: the game writes three levels.
    static constexpr int kMaxDepth = 64;

    /// The store of this name (one shared instance per name per run). An unreadable file
    /// (not a regular file, larger than kMaxFileSize, nested deeper than kMaxDepth, not a
    /// JSON record) is moved aside (a message on standard error) and the store starts empty.
    static std::shared_ptr<Store> getLocal(const std::string& name);
    /// Forget open stores (tests that change the save directory).
    static void closeAll();

    Value data;  ///< a record; values written are seen at once
    /// Writes data to the file. False (with the reason on standard error) on failure;
    /// the old file is then left as it was.
    bool flush();
    /// Copies the file as it is now to <path>.corrupt-<n> (first free n) and says so on
    /// standard error with `why` ("holds values out of range", ...). False when no copy
    /// could be made.
    bool keepCopy(const std::string& why) const;
    const std::string& path() const { return path_; }

    explicit Store(std::string path);

  private:
    std::string path_;
};

}  // namespace rt
