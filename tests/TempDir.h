#pragma once
// A fresh folder under /tmp, removed with all it holds when the owner goes. When no folder can
// be made the constructor throws, so a test or bench stops there instead of writing into (and
// later removing) a folder it did not make.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

struct TempDir {
    std::string path;

    /// `prefix` names the folder: /tmp/PREFIX-XXXXXX.
    explicit TempDir(const std::string& prefix = "kelvara-test") {
        std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("cannot make a temporary folder " + tmpl + ": " +
                                     std::strerror(errno));
        path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};
