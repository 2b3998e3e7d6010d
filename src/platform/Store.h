#pragma once
// A named local key-value store, kept in <saveDir>/<name>.json. Reads happen at open;
// only flush writes, atomically (temporary file, sync, rename).
#include <memory>
#include <string>

#include "platform/Value.h"

namespace rt {

class Store {
public:
    /// The store of this name (one shared instance per name per run). An unreadable file
    /// is moved aside (a message on standard error) and the store starts empty.
    static std::shared_ptr<Store> getLocal(const std::string& name);
    /// Forget open stores (tests that change the save directory).
    static void closeAll();

    Value data;  ///< a record; values written are seen at once
    /// Writes data to the file. False (with the reason on standard error) on failure;
    /// the old file is then left as it was.
    bool flush();
    const std::string& path() const { return path_; }

    explicit Store(std::string path);
private:
    std::string path_;
};

}  // namespace rt
